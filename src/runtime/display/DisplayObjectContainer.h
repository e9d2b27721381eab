#pragma once

// A display object with children, drawn and hit-tested in order (index 0 at the bottom; hit tests
// go front to back). Owns its children.
//
// Events: adding a child raises ADDED on it (bubbling), then ADDED_TO_STAGE on every object of its
// subtree when the container is on the stage. Removing raises REMOVED (bubbling), then
// REMOVED_FROM_STAGE on the subtree while the stage is still reachable, then detaches the child.
// Moving a child to another container raises removed then added; re-adding it to its own parent
// only moves it to the top and raises nothing. Adding an object to itself or to a descendant throws.
// Broadcasts collect their targets first, so handlers may change the tree: every object is told of
// the stage once per visit, only while it is really there (added-to-stage when it is on the stage
// and was not told yet, removed-from-stage while it still is and was told), so the two stay
// balanced. A child added to a subtree that is being removed raises no stage event.
//
// `clipRect` is a rectangle in stage coordinates; drawing and hit tests of the subtree keep inside
// it, nested clips intersect. Changing the children while this container is being drawn or hit
// tested is a programming error, reported in debug builds.

#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "runtime/display/DisplayObject.h"

namespace rt {

class DisplayObjectContainer : public DisplayObject {
public:
    DisplayObjectContainer() = default;
    ~DisplayObjectContainer() override;

    DisplayObject& addChild(std::shared_ptr<DisplayObject> child);
    DisplayObject& addChildAt(std::shared_ptr<DisplayObject> child, int index);
    // Returns the child (nullptr when it was not a child of this container).
    std::shared_ptr<DisplayObject> removeChild(DisplayObject* child, bool dispose = false);
    std::shared_ptr<DisplayObject> removeChild(const std::shared_ptr<DisplayObject>& child,
                                               bool dispose = false) {
        return removeChild(child.get(), dispose);
    }
    std::shared_ptr<DisplayObject> removeChildAt(int index, bool dispose = false);
    // Removes the children with indices in [begin, end]; end -1 means the last one.
    void removeChildren(int begin = 0, int end = -1, bool dispose = false);

    int numChildren() const { return static_cast<int>(_children.size()); }
    const std::shared_ptr<DisplayObject>& getChildAt(int index) const;
    // The first direct child with that name, or nullptr.
    std::shared_ptr<DisplayObject> getChildByName(std::string_view name) const;
    // Follows direct children by names separated by '/' ("panel/buttons/ok"); nullptr when a step fails.
    std::shared_ptr<DisplayObject> getChildByPath(std::string_view path) const;
    // True when a direct child has that (non-empty) name.
    bool hasChildWithName(std::string_view name) const;
    // -1 when not a direct child.
    int getChildIndex(const DisplayObject* child) const;
    void setChildIndex(const DisplayObject* child, int index);
    void swapChildren(const DisplayObject* a, const DisplayObject* b);
    void swapChildrenAt(int a, int b);
    // Stable sort by `less`.
    void sortChildren(const std::function<bool(const DisplayObject&, const DisplayObject&)>& less);
    // True for this object and every descendant.
    bool contains(const DisplayObject* object) const;
    const std::vector<std::shared_ptr<DisplayObject>>& children() const { return _children; }

    const std::optional<Rect>& clipRect() const { return _clipRect; }
    void setClipRect(std::optional<Rect> stageRect);

    Rect getBounds(const DisplayObject* targetSpace) const override;
    DisplayObject* hitTest(Point local) override;
    void render(Painter& painter) override;

    // Calls `fn` on this object and every descendant, collected before the first call.
    void broadcast(const std::function<void(DisplayObject&)>& fn);
    // The objects of this subtree listening for ENTER_FRAME, in display-list order (this one first);
    // visits only the branches that hold one. Objects not owned by a shared_ptr (a stage made on
    // the stack) go to `unowned`.
    void collectEnterFrameListeners(std::vector<std::shared_ptr<DisplayObject>>& out,
                                    std::vector<DisplayObject*>& unowned);

protected:
    void onDispose() override;

private:
    class TraversalGuard;
    // Tells the objects of `child`'s subtree that they joined or are leaving the stage.
    void raiseStageEvents(DisplayObject& child, bool added);
    // True while this container or an ancestor is being removed.
    bool isLeaving() const;
    // Forgets the stage on a subtree detached without events (dispose, destruction).
    static void forgetStage(DisplayObject& root);
    void checkNotTraversing() const;
    // Takes the child out of the list and forgets it as its parent.
    void detach(std::vector<std::shared_ptr<DisplayObject>>::iterator it);
    void collect(std::vector<std::shared_ptr<DisplayObject>>& out);

    std::vector<std::shared_ptr<DisplayObject>> _children;
    std::optional<Rect> _clipRect;
    int _traversals = 0;
};

}  // namespace rt
