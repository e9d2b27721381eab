/*
 * Owns an ordered list of children and sends the events that go with moving them in and out of the
 * tree. Adding links the child first and then tells it; removing tells it first and unlinks it
 * afterwards, so handlers can still reach the stage. Handlers may edit the tree themselves, so the
 * code holds owning pointers across each dispatch and looks at the state again afterwards. Counts
 * of ENTER_FRAME listeners are carried along with a child, which lets the frame's collection skip
 * quiet branches.
 */
#include "runtime/display/DisplayObjectContainer.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "runtime/display/Stage.h"
#include "runtime/render/Painter.h"

namespace rt {

// Marks a container as being walked for as long as the guard lives, early returns and exceptions
// included. It counts rather than sets a flag, so walks of the same container can nest. A copy
// would lower the count without having raised it, hence no copying.
class DisplayObjectContainer::TraversalGuard {
public:
    explicit TraversalGuard(DisplayObjectContainer& c) : _c(c) { ++_c._traversals; }
    ~TraversalGuard() { --_c._traversals; }
    TraversalGuard(const TraversalGuard&) = delete;
    TraversalGuard& operator=(const TraversalGuard&) = delete;

private:
    DisplayObjectContainer& _c;
};

// Gathers the subtree into owning pointers before telling anyone, because a handler may move or
// drop objects still waiting their turn. An object is told before its descendants. Its _onStage
// flag changes before its hook and listeners run, so a nested move started by one of them does not
// announce the same thing twice.
void DisplayObjectContainer::raiseStageEvents(DisplayObject& child, bool added) {
    std::vector<std::shared_ptr<DisplayObject>> targets;
    if (auto self = child.weak_from_this().lock()) targets.push_back(std::move(self));
    if (auto* c = dynamic_cast<DisplayObjectContainer*>(&child)) c->collect(targets);
    auto inSubtree = [&child](const DisplayObject* o) {
        for (; o; o = o->_parent)
            if (o == &child) return true;
        return false;
    };
    for (auto& o : targets) {
        if (added) {
            // A handler may have taken it off the stage, or moved it and told it already.
            if (o->_onStage || !o->stage()) continue;
            o->_onStage = true;
            o->onAddedToStage();
            o->dispatchEventWith(Event::ADDED_TO_STAGE);
        } else {
            // One a handler moved out of the leaving subtree had its own events on the way.
            if (!o->_onStage || child._parent != this || !inSubtree(o.get())) continue;
            o->_onStage = false;
            o->onRemovedFromStage();
            o->dispatchEventWith(Event::REMOVED_FROM_STAGE);
        }
    }
}

// True while this container or an ancestor is being removed. The stage is still reachable then, so
// addChildAt asks this to avoid telling a new child that it joined a stage its branch is about to
// leave.
bool DisplayObjectContainer::isLeaving() const {
    for (const DisplayObject* o = this; o; o = o->_parent)
        if (o->_removing) return true;
    return false;
}

// Clears the flags of a whole subtree without sending events. A flag left true would make
// raiseStageEvents skip ADDED_TO_STAGE when the object is added to a stage again.
void DisplayObjectContainer::forgetStage(DisplayObject& root) {
    root._onStage = false;
    if (auto* c = dynamic_cast<DisplayObjectContainer*>(&root))
        for (auto& child : c->_children) forgetStage(*child);
}

DisplayObjectContainer::~DisplayObjectContainer() {
    for (auto& child : _children) {
        // A child held by another shared_ptr outlives this container, and its plain parent pointer
        // would otherwise dangle.
        child->_parent = nullptr;
        forgetStage(*child);
    }
}

// Erasing or inserting during a walk could invalidate the references the walk holds. The test
// exists only in builds without NDEBUG; elsewhere this does nothing.
void DisplayObjectContainer::checkNotTraversing() const {
#ifndef NDEBUG
    if (_traversals > 0)
        throw std::logic_error("[DisplayObjectContainer] children changed while being drawn or hit tested");
#endif
}

DisplayObject& DisplayObjectContainer::addChild(std::shared_ptr<DisplayObject> child) {
    int index = numChildren();
    // A child already here is moved, not added, so the top index is one lower: among 3 children it
    // is 2, not 3.
    if (child && child->_parent == this) --index;
    return addChildAt(std::move(child), index);
}

DisplayObject& DisplayObjectContainer::addChildAt(std::shared_ptr<DisplayObject> child, int index) {
    if (!child) throw std::invalid_argument("[DisplayObjectContainer] cannot add a null child");
    if (child.get() == this)
        throw std::invalid_argument("[DisplayObjectContainer] cannot add an object to itself");
    // Placing an ancestor below itself would close a loop of parent pointers, and walks up to the
    // root would not end.
    if (auto* c = dynamic_cast<DisplayObjectContainer*>(child.get()); c && c->contains(this))
        throw std::invalid_argument("[DisplayObjectContainer] cannot add an ancestor as a child");
    checkNotTraversing();
    if (child->_parent == this) {
        // A move within the same container sends no events. An index past the end means the top
        // here, while a negative one makes setChildIndex throw.
        setChildIndex(child.get(), std::min(index, numChildren() - 1));
        return *child;
    }
    if (index < 0 || index > numChildren())
        throw std::out_of_range("[DisplayObjectContainer] child index " + std::to_string(index) +
                                " out of range");
    if (child->_parent) {
        child->removeFromParent();
        // A removed handler may have changed this container meanwhile.
        index = std::min(index, numChildren());
        if (child->_parent) return *child;  // a handler re-parented it; leave it where it went
    }
    _children.insert(_children.begin() + index, child);
    child->_parent = this;
    // The child brings the listeners of its whole subtree: a count of 2 raises this container and
    // each ancestor by 2.
    if (child->_enterFrameSubtree != 0) addEnterFrameListeners(child->_enterFrameSubtree);
    contentChanged();
    child->dispatchEventWith(Event::ADDED, true);
    // ADDED handlers have run by now and may have moved the child or taken this container off the
    // stage, so both are checked again.
    if (stage() && child->_parent == this && !isLeaving()) raiseStageEvents(*child, true);
    return *child;
}

// Unlinks without sending events. The caller must hold its own pointer to the child, since the
// erase drops the one in the list.
void DisplayObjectContainer::detach(std::vector<std::shared_ptr<DisplayObject>>::iterator it) {
    DisplayObject& child = **it;
    if (child._enterFrameSubtree != 0) addEnterFrameListeners(-child._enterFrameSubtree);
    child._parent = nullptr;
    _children.erase(it);
    contentChanged();
}

std::shared_ptr<DisplayObject> DisplayObjectContainer::removeChild(DisplayObject* child, bool dispose) {
    int index = getChildIndex(child);
    if (index < 0) return nullptr;
    return removeChildAt(index, dispose);
}

std::shared_ptr<DisplayObject> DisplayObjectContainer::removeChildAt(int index, bool dispose) {
    if (index < 0 || index >= numChildren())
        throw std::out_of_range("[DisplayObjectContainer] child index " + std::to_string(index) +
                                " out of range");
    checkNotTraversing();
    std::shared_ptr<DisplayObject> child = _children[index];
    auto self = weak_from_this().lock();  // a handler may drop the last reference to this container
    if (child->_removing) {
        // A removed handler moves the child on: its removed event is already out. It leaves the
        // stage here, while the stage is still reachable, and is no longer being removed from here.
        if (stage()) raiseStageEvents(*child, false);
        child->_removing = false;
        auto it = std::find(_children.begin(), _children.end(), child);
        if (it == _children.end()) return child;
        detach(it);
        return child;
    }
    // Set while the handlers run, so a removal that one of them starts takes the branch above and
    // sends no second REMOVED.
    child->_removing = true;
    child->dispatchEventWith(Event::REMOVED, true);
    if (child->_parent == this && stage()) raiseStageEvents(*child, false);
    child->_removing = false;
    // Handlers may have moved the child or reordered the children: look it up again.
    auto it = std::find(_children.begin(), _children.end(), child);
    if (it == _children.end()) return child;  // a handler took it elsewhere: leave it alone there
    // Read after the handlers, so it is null if one of them took this container off the stage.
    Stage* wasOn = stage();
    detach(it);
    if (dispose) {
        // Disposing also ends the tweens the stage's juggler runs on the subtree.
        if (wasOn) {
            // The subtree is gathered before the dispose below, which empties the containers in it
            // and would leave their former children unreachable from here.
            std::vector<std::shared_ptr<DisplayObject>> subtree{child};
            if (auto* c = dynamic_cast<DisplayObjectContainer*>(child.get())) c->collect(subtree);
            for (auto& o : subtree) wasOn->juggler().removeTweens(o);
        }
        child->dispose();
    }
    return child;
}

void DisplayObjectContainer::removeChildren(int begin, int end, bool dispose) {
    if (end < 0 || end >= numChildren()) end = numChildren() - 1;
    // `end` is inclusive, and a negative or too large one was set to the last child. Removal stays
    // at `begin` because the later children move down: for 1 to 2, index 1 is removed twice,
    // taking the old 1 and 2. The second condition stops the loop if handlers have shortened the
    // list.
    for (int i = begin; i <= end && begin < numChildren(); ++i) removeChildAt(begin, dispose);
}

const std::shared_ptr<DisplayObject>& DisplayObjectContainer::getChildAt(int index) const {
    if (index < 0 || index >= numChildren())
        throw std::out_of_range("[DisplayObjectContainer] child index " + std::to_string(index) +
                                " out of range");
    return _children[index];
}

std::shared_ptr<DisplayObject> DisplayObjectContainer::getChildByName(std::string_view name) const {
    for (auto& c : _children)
        if (c->name() == name) return c;
    return nullptr;
}

// Follows names separated by slashes, one level per step: "menu/play" finds "menu" here and then
// "play" inside it. The result is null if a step is not found or if a step before the last is not
// a container. Among children of the same name the first in the list is taken.
std::shared_ptr<DisplayObject> DisplayObjectContainer::getChildByPath(std::string_view path) const {
    const DisplayObjectContainer* at = this;
    std::shared_ptr<DisplayObject> found;
    while (true) {
        size_t slash = path.find('/');
        std::string_view step = path.substr(0, slash);
        if (!at) return nullptr;
        found = at->getChildByName(step);
        if (!found || slash == std::string_view::npos) return found;
        path.remove_prefix(slash + 1);
        at = dynamic_cast<const DisplayObjectContainer*>(found.get());
    }
}

bool DisplayObjectContainer::hasChildWithName(std::string_view name) const {
    // Objects start with an empty name, so without this test an empty query would match the first
    // unnamed child.
    return !name.empty() && getChildByName(name) != nullptr;
}

int DisplayObjectContainer::getChildIndex(const DisplayObject* child) const {
    for (int i = 0; i < numChildren(); ++i)
        if (_children[i].get() == child) return i;
    return -1;
}

void DisplayObjectContainer::setChildIndex(const DisplayObject* child, int index) {
    int old = getChildIndex(child);
    if (old < 0) throw std::invalid_argument("[DisplayObjectContainer] not a child of this container");
    if (index < 0 || index >= numChildren())
        throw std::out_of_range("[DisplayObjectContainer] child index " + std::to_string(index) +
                                " out of range");
    checkNotTraversing();
    if (old == index) return;
    auto keep = _children[old];
    _children.erase(_children.begin() + old);
    // `index` is the final position, counted after the child was taken out: moving A to 2 in A, B,
    // C gives B, C, A. `keep` holds the child alive between the two steps.
    _children.insert(_children.begin() + index, std::move(keep));
    contentChanged();
}

void DisplayObjectContainer::swapChildren(const DisplayObject* a, const DisplayObject* b) {
    int ia = getChildIndex(a), ib = getChildIndex(b);
    if (ia < 0 || ib < 0)
        throw std::invalid_argument("[DisplayObjectContainer] not a child of this container");
    swapChildrenAt(ia, ib);
}

void DisplayObjectContainer::swapChildrenAt(int a, int b) {
    if (a < 0 || b < 0 || a >= numChildren() || b >= numChildren())
        throw std::out_of_range("[DisplayObjectContainer] child index out of range");
    checkNotTraversing();
    std::swap(_children[a], _children[b]);
    contentChanged();
}

void DisplayObjectContainer::sortChildren(
    const std::function<bool(const DisplayObject&, const DisplayObject&)>& less) {
    checkNotTraversing();
    // Stable, so children that compare equal keep their drawing order and do not swap depth from
    // one sort to the next.
    std::stable_sort(_children.begin(), _children.end(),
                     [&](const auto& a, const auto& b) { return less(*a, *b); });
    contentChanged();
}

// An object counts as containing itself, which addChildAt relies on in its ancestor check; null
// gives false.
bool DisplayObjectContainer::contains(const DisplayObject* object) const {
    for (const DisplayObject* o = object; o; o = o->parent())
        if (o == this) return true;
    return false;
}

void DisplayObjectContainer::setClipRect(std::optional<Rect> stageRect) {
    _clipRect = stageRect;
    contentChanged();
}

Rect DisplayObjectContainer::getBounds(const DisplayObject* target) const {
    Rect bounds;
    if (_children.empty()) {
        // An empty container still has a place: its bounds are a rect of no size at its own
        // origin, seen from the target.
        Point p = getTransformationMatrix(target).transformPoint({0, 0});
        bounds = {p.x, p.y, 0, 0};
    } else {
        bounds = _children[0]->getBounds(target);
        for (size_t i = 1; i < _children.size(); ++i) bounds = bounds.united(_children[i]->getBounds(target));
    }
    if (_clipRect) {
        // The clip rect is kept in global coordinates, so it has to be brought into the target's
        // space before it can cut the bounds there.
        Matrix stageToTarget = target ? target->getTransformationMatrix(nullptr).inverted() : Matrix{};
        bounds = bounds.intersection(stageToTarget.transformRect(*_clipRect));
    }
    return bounds;
}

DisplayObject* DisplayObjectContainer::hitTest(Point local) {
    if (!visible() || !touchable()) return nullptr;
    if (_clipRect && !_clipRect->contains(localToGlobal(local))) return nullptr;
    TraversalGuard guard(*this);
    // Later children are drawn over earlier ones, so the search runs backwards and the first hit
    // is the topmost. The container does not return itself: a point between its children hits
    // nothing.
    for (int i = numChildren() - 1; i >= 0; --i) {
        DisplayObject& child = *_children[i];
        if (!child.visible() || !child.touchable()) continue;
        Matrix m = child.transformationMatrix();
        if (m.a * m.d - m.b * m.c == 0) continue;  // scaled to nothing: nothing to hit
        Point inChild = m.inverted().transformPoint(local);
        if (DisplayObject* hit = child.hitTest(inChild)) return hit;
    }
    return nullptr;
}

void DisplayObjectContainer::render(Painter& painter) {
    TraversalGuard guard(*this);
    if (_clipRect) {
        painter.intersectClip(*_clipRect);
        if (painter.clippedAway()) return;
    }
    for (auto& child : _children) painter.drawObject(*child);
}

// Appends descendants depth first, each one ahead of its own children, and leaves out this
// container; callers that need it add it themselves.
void DisplayObjectContainer::collect(std::vector<std::shared_ptr<DisplayObject>>& out) {
    for (auto& child : _children) {
        out.push_back(child);
        if (auto* c = dynamic_cast<DisplayObjectContainer*>(child.get())) c->collect(out);
    }
}

// Objects owned by a shared_ptr go to `out`, which keeps them alive while they are told. A
// container without such an owner cannot be held that way and goes to `unowned` as a plain
// pointer.
void DisplayObjectContainer::collectEnterFrameListeners(std::vector<std::shared_ptr<DisplayObject>>& out,
                                                        std::vector<DisplayObject*>& unowned) {
    if (_enterFrameSubtree == 0) return;
    if (_listensEnterFrame) {
        if (auto self = weak_from_this().lock())
            out.push_back(std::move(self));
        else
            unowned.push_back(this);
    }
    for (auto& child : _children) {
        if (child->_enterFrameSubtree == 0) continue;
        if (auto* c = dynamic_cast<DisplayObjectContainer*>(child.get()))
            c->collectEnterFrameListeners(out, unowned);
        else
            out.push_back(child);
    }
}

void DisplayObjectContainer::broadcast(const std::function<void(DisplayObject&)>& fn) {
    std::vector<std::shared_ptr<DisplayObject>> targets;
    if (auto self = weak_from_this().lock()) targets.push_back(self);
    collect(targets);
    // Without a shared_ptr owner this container is missing from the list, so it is called
    // directly, still ahead of its descendants. The list is complete before the first call, so an
    // object that `fn` removes is still visited and one it adds is not.
    if (targets.empty() || targets.front().get() != this) fn(*this);
    for (auto& t : targets) fn(*t);
}

void DisplayObjectContainer::onDispose() {
    // The list is moved out first, so code that runs during a child's dispose finds this container
    // empty and cannot disturb the loop.
    auto children = std::move(_children);
    _children.clear();
    for (auto& child : children) {
        // Taken off in one go before the link is cut; afterwards, changes in the child's count no
        // longer climb to this container.
        if (child->_enterFrameSubtree != 0) addEnterFrameListeners(-child->_enterFrameSubtree);
        child->_parent = nullptr;
        forgetStage(*child);
        child->dispose();
    }
}

}  // namespace rt
