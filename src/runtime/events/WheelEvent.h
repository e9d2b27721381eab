#pragma once

// The mouse wheel turned over a point of the stage: dispatched on the object under the pointer and
// bubbling to the stage. `delta` is positive when the wheel turns away from the user (scrolling
// up), one per notch.

#include <string_view>

#include "runtime/display/Point.h"
#include "runtime/events/Event.h"

namespace rt {

class WheelEvent : public Event {
public:
    static constexpr std::string_view MOUSE_WHEEL = "mouseWheel";

    WheelEvent(float delta, Point global)
        : Event(std::string(MOUSE_WHEEL), true), _delta(delta), _global(global) {}

    float delta() const { return _delta; }
    Point global() const { return _global; }
    float stageX() const { return _global.x; }
    float stageY() const { return _global.y; }

    std::unique_ptr<Event> clone() const override { return std::make_unique<WheelEvent>(_delta, _global); }

private:
    float _delta;
    Point _global;
};

}  // namespace rt
