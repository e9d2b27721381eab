#pragma once

// The base of everything on the display list. An object has a transform (pivot, scale, skew and
// rotation, translation, applied in that order), an alpha kept exactly as set (tweens may pass
// through values outside [0, 1]; it is clamped only when drawn), visibility, touchability, a name,
// one filter slot and a blend mode (unset = inherited from the parent).
//
// Ownership: a container owns its children through shared_ptr and a child knows its parent by a
// plain pointer. Objects are made with std::make_shared; bubbling keeps them alive while an event
// travels through them.
//
// Events: ADDED and REMOVED bubble from the object when it changes parent; ADDED_TO_STAGE and
// REMOVED_FROM_STAGE reach every object of a subtree that joins or leaves the stage (the stage is
// still reachable in the removed handler).
//
// `dispose` releases the object's listeners, the subscriptions it keeps in `subscriptions()`, its
// filter and, for containers, its children. The destructor disposes if nobody did. Removing an
// object from the stage with dispose also ends the stage juggler's tweens on its subtree; any other
// tween stops by itself once its target is gone.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "runtime/display/Matrix.h"
#include "runtime/display/Point.h"
#include "runtime/display/Rect.h"
#include "runtime/events/EventDispatcher.h"
#include "runtime/render/FragmentFilter.h"
#include "runtime/render/RenderBackend.h"

namespace rt {

class DisplayObjectContainer;
class Painter;
class Stage;
class Texture;

class DisplayObject : public EventDispatcher, public std::enable_shared_from_this<DisplayObject> {
public:
    DisplayObject();
    ~DisplayObject() override;

    float x() const { return _x; }
    void setX(float v);
    float y() const { return _y; }
    void setY(float v);
    void setPosition(float x, float y);
    float pivotX() const { return _pivotX; }
    void setPivotX(float v);
    float pivotY() const { return _pivotY; }
    void setPivotY(float v);
    float scaleX() const { return _scaleX; }
    void setScaleX(float v);
    float scaleY() const { return _scaleY; }
    void setScaleY(float v);
    // Reads scaleX; sets both.
    float scale() const { return _scaleX; }
    void setScale(float v);
    float skewX() const { return _skewX; }
    void setSkewX(float radians);
    float skewY() const { return _skewY; }
    void setSkewY(float radians);
    float rotation() const { return _rotation; }
    void setRotation(float radians);
    // As set, unclamped.
    float alpha() const { return _alpha; }
    void setAlpha(float v);
    bool visible() const { return _visible; }
    void setVisible(bool v);
    bool touchable() const { return _touchable; }
    void setTouchable(bool v) { _touchable = v; }
    // Desktop only: the mouse shows a hand while it hovers this object or a descendant.
    bool useHandCursor() const { return _useHandCursor; }
    void setUseHandCursor(bool on) { _useHandCursor = on; }
    const std::string& name() const { return _name; }
    void setName(std::string name) { _name = std::move(name); }

    // The size of the bounds in the parent's space; setting one changes the scale on that axis.
    float width() const;
    void setWidth(float v);
    float height() const;
    void setHeight(float v);

    DisplayObjectContainer* parent() const { return _parent; }
    // The topmost ancestor (this object when it has no parent).
    DisplayObject* root();
    const DisplayObject* root() const;
    // The stage this object is on, or nullptr.
    Stage* stage() const;

    // Local space to the parent's.
    Matrix transformationMatrix() const;
    // Local space to `targetSpace` (nullptr: the global space, i.e. the stage's). Throws when the
    // target is in another tree.
    Matrix getTransformationMatrix(const DisplayObject* targetSpace) const;
    // The bounds in `targetSpace` (nullptr: global).
    virtual Rect getBounds(const DisplayObject* targetSpace) const;
    Point localToGlobal(Point local) const;
    Point globalToLocal(Point global) const;
    // The product of this object's scale and that of its ancestors.
    float concatenatedScaleX() const;
    float concatenatedScaleY() const;

    // The object hit at a point in local space, or nullptr. Invisible and untouchable objects are
    // never hit; alpha plays no part.
    virtual DisplayObject* hitTest(Point local);

    const std::shared_ptr<FragmentFilter>& filter() const { return _filter; }
    // Replaces the old filter (nullptr removes it).
    void setFilter(std::shared_ptr<FragmentFilter> filter);
    std::optional<BlendMode> blendMode() const { return _blendMode; }
    void setBlendMode(std::optional<BlendMode> mode);

    void dispose();
    bool isDisposed() const { return _disposed; }
    void removeFromParent(bool dispose = false);

    template <class T>
    bool is() const {
        return dynamic_cast<const T*>(this) != nullptr;
    }

    // Subscriptions this object made on others; emptied by dispose.
    SubscriptionBag& subscriptions() { return _subs; }

    // Emits this object's quads (and its children's) into the painter, in local space. The painter
    // has already applied the transform, alpha, blend mode and filter. Called by Painter::drawObject.
    virtual void render(Painter& painter);

    // Changes whenever something changes the way this object's content looks in its own space
    // (its own content, or anything about its descendants). Used to keep filter results.
    uint64_t contentStamp() const { return _contentStamp; }

    // Cached output of this object's filter, kept by the painter.
    struct FilterCache {
        uint64_t contentStamp = 0;
        uint64_t filterVersion = 0;
        const FragmentFilter* filter = nullptr;
        std::shared_ptr<Texture> texture;
        Rect localRect;
    };
    FilterCache& filterCache() { return _filterCache; }

protected:
    // Hooks with empty defaults, called by the base: no override needs to call up.
    virtual void onDispose() {}
    // Just before this object's ADDED_TO_STAGE / REMOVED_FROM_STAGE listeners run.
    virtual void onAddedToStage() {}
    virtual void onRemovedFromStage() {}
    // Call when the content changes (texture, colour, size, children).
    void contentChanged();
    // Call when something only the parent's content depends on changes (transform, alpha, visibility).
    void appearanceChanged();
    // The bounds of a rect given in local space, in `targetSpace`.
    Rect boundsOfLocalRect(const Rect& local, const DisplayObject* targetSpace) const;

    EventDispatcher* bubbleParent() const override;
    std::shared_ptr<const void> keepAlive() const override;
    void onListenedTypeChanged(std::string_view type, bool listened) override;

    SubscriptionBag _subs;

private:
    friend class DisplayObjectContainer;
    // To the global space, through every ancestor.
    Matrix globalMatrix() const;
    // Adds to the count of ENTER_FRAME listeners of this object's subtree and its ancestors'.
    void addEnterFrameListeners(int delta);

    float _x = 0, _y = 0, _pivotX = 0, _pivotY = 0, _scaleX = 1, _scaleY = 1;
    float _skewX = 0, _skewY = 0, _rotation = 0, _alpha = 1;
    bool _visible = true, _touchable = true, _disposed = false, _removing = false;
    // Told it is on the stage (its last stage event was ADDED_TO_STAGE).
    bool _onStage = false;
    bool _useHandCursor = false;
    // This object listens for ENTER_FRAME; objects of this subtree that do (this one included).
    // The frame's broadcast walks only the branches where the count is not 0.
    bool _listensEnterFrame = false;
    int _enterFrameSubtree = 0;
    std::string _name;
    DisplayObjectContainer* _parent = nullptr;
    std::shared_ptr<FragmentFilter> _filter;
    std::optional<BlendMode> _blendMode;
    uint64_t _contentStamp = 0;
    FilterCache _filterCache;
};

}  // namespace rt
