// Turns raw touches into taps, one-finger drags and two-finger pinches. The owner feeds every
// touch of its touch events by phase (began, moved, ended); the tracker follows each touch by id
// with its starting and current sample and its motion: the sum over its moves of the larger of
// the horizontal and vertical step.
//
// Events: TAPPED (touch) when a followed touch ends with motion below MOTION_TAP_THRESHOLD, also
// at the end of a pinch; PINCH_BEGAN (first, second) when a second touch begins; PINCH_MOVED
// (first, second) on a move while exactly two are followed; PINCH_ENDED (first = the remaining
// touch, second = the ended one) when one of two ends; SWIPE_MOVED (touch) when the only
// followed touch moves. A third finger starts no pinch; ending one of three ends none. A listener
// may destroy the tracker (a tap that closes its screen).
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/events/EventDispatcher.h"
#include "runtime/events/LifeToken.h"

namespace rt {
class DisplayObject;
class TouchEvent;
}  // namespace rt

namespace tarnwick::input {

// One touch as the stage reports it: its id and its stage position.
struct TouchSample {
    int id = 0;
    double x = 0;
    double y = 0;
};

// A gesture event: `touch` for taps and swipes, `first` and `second` for pinches.
class TouchTrackerEvent : public rt::Event {
public:
    TouchTrackerEvent(std::string_view type, TouchSample touch, TouchSample first = {},
                      TouchSample second = {})
        : rt::Event(std::string(type)), _touch(touch), _first(first), _second(second) {}
    const TouchSample& touch() const { return _touch; }
    const TouchSample& first() const { return _first; }
    const TouchSample& second() const { return _second; }
    std::unique_ptr<rt::Event> clone() const override {
        return std::make_unique<TouchTrackerEvent>(type(), _touch, _first, _second);
    }

private:
    TouchSample _touch, _first, _second;
};

class TouchTracker : public rt::EventDispatcher {
public:
    static constexpr double MOTION_TAP_THRESHOLD = 15;
    static constexpr std::string_view TAPPED = "TouchTracker:TAPPED";
    static constexpr std::string_view PINCH_BEGAN = "TouchTracker:PINCH_BEGAN";
    static constexpr std::string_view PINCH_MOVED = "TouchTracker:PINCH_MOVED";
    static constexpr std::string_view PINCH_ENDED = "TouchTracker:PINCH_ENDED";
    static constexpr std::string_view SWIPE_MOVED = "TouchTracker:SWIPE_MOVED";

    struct Followed {
        TouchSample start;
        TouchSample current;
        double motion = 0;
    };

    // Feeds the touches of a touch event that concern the owner (over it or inside it), by
    // phase, at their stage positions; hovering and stationary touches are not fed.
    void handle(const rt::TouchEvent& event, const rt::DisplayObject* owner);

    void began(const TouchSample& touch);
    void moved(const TouchSample& touch);
    void ended(const TouchSample& touch);
    std::size_t numTouches() const { return _touches.size(); }
    const std::vector<Followed>& touches() const { return _touches; }

private:
    void send(std::string_view type, TouchSample touch, TouchSample first = {}, TouchSample second = {});

    std::vector<Followed> _touches;
    rt::LifeToken _life;
};

}  // namespace tarnwick::input
