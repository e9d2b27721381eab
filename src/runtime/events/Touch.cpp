/*
 * Resolves a touch's target and converts its stored stage positions on demand.
 */
#include "runtime/events/Touch.h"

#include "runtime/display/DisplayObjectContainer.h"

namespace rt {

Touch::Touch(int id, TouchPhase phase, Point global, Point previousGlobal, DisplayObject* target)
    : _id(id), _phase(phase), _global(global), _previous(previousGlobal) {
    if (target) {
        _target = target->weak_from_this();
        // An object without a shared owner yields an empty weak pointer, which reads as expired.
        // It is kept as a raw pointer instead and must outlive the touch.
        if (_target.expired()) _plainTarget = target;
    }
}

DisplayObject* Touch::target() const {
    return _plainTarget ? _plainTarget : _target.lock().get();
}

Point Touch::getLocation(const DisplayObject* space) const {
    return space ? space->globalToLocal(_global) : _global;
}

Point Touch::getPreviousLocation(const DisplayObject* space) const {
    return space ? space->globalToLocal(_previous) : _previous;
}

Point Touch::getMovement(const DisplayObject* space) const {
    // Both points are converted before subtracting: in a space drawn at twice its size, 10 on the
    // stage gives 5.
    return getLocation(space) - getPreviousLocation(space);
}

bool Touch::isTouching(const DisplayObject* object) const {
    DisplayObject* t = target();
    if (!t || !object) return false;
    if (t == object) return true;
    auto* c = dynamic_cast<const DisplayObjectContainer*>(object);
    return c && c->contains(t);
}

}  // namespace rt
