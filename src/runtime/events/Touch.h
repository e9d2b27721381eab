#pragma once

// One finger or the mouse at one moment: an id (the mouse is 0), a phase, the position on the stage
// now and before the last change, and the object it was first over (fixed when the touch began or,
// for the mouse without a button, when it started hovering there).

#include <memory>

#include "runtime/display/Point.h"

namespace rt {

class DisplayObject;

enum class TouchPhase { Hover, Began, Moved, Stationary, Ended };

class Touch {
public:
    // `target` is held weakly when it is owned by a shared_ptr (the stage may not be).
    Touch(int id, TouchPhase phase, Point global, Point previousGlobal, DisplayObject* target);

    int id() const { return _id; }
    TouchPhase phase() const { return _phase; }
    float globalX() const { return _global.x; }
    float globalY() const { return _global.y; }
    Point global() const { return _global; }
    float previousGlobalX() const { return _previous.x; }
    float previousGlobalY() const { return _previous.y; }
    Point previousGlobal() const { return _previous; }
    // nullptr once the target is gone.
    DisplayObject* target() const;

    // The position in the space of `space` (nullptr: stage).
    Point getLocation(const DisplayObject* space) const;
    Point getPreviousLocation(const DisplayObject* space) const;
    // The movement since the last change, in the space of `space`.
    Point getMovement(const DisplayObject* space) const;
    // True when the target is `object` or inside it.
    bool isTouching(const DisplayObject* object) const;

private:
    int _id;
    TouchPhase _phase;
    Point _global, _previous;
    std::weak_ptr<DisplayObject> _target;
    DisplayObject* _plainTarget = nullptr;
};

}  // namespace rt
