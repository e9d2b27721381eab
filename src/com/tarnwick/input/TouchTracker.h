// Turns raw touches into taps, one-finger drags and two-finger pinches. The owner feeds every
// touch of its touch events by phase (began, moved, ended); the tracker follows each touch by id
// with its starting and current sample and its motion: the sum over its moves of the larger of
// the horizontal and vertical step.
//
// Events: TAPPED (touch) when a followed touch ends with motion below MOTION_TAP_THRESHOLD, also
// at the end of a pinch; PINCH_BEGAN (first, second) when a second touch begins; PINCH_MOVED
// (first, second) on a move while exactly two are followed; PINCH_ENDED (first = the remaining
// touch, second = the ended one) when one of two ends; SWIPE_MOVED (touch) when the only
// followed touch moves. A third finger starts no pinch; ending one of three ends none.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "com/tarnwick/core/Dispatcher.h"

namespace tarnwick::input {

// One touch as the stage reports it: its id and its stage position.
struct TouchSample {
    int id = 0;
    double x = 0;
    double y = 0;
};

struct TouchTrackerEvent {
    std::string type;
    TouchSample touch;
    TouchSample first;
    TouchSample second;
};

class TouchTracker : public core::Dispatcher<TouchTrackerEvent> {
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

    void began(const TouchSample& touch);
    void moved(const TouchSample& touch);
    void ended(const TouchSample& touch);
    std::size_t numTouches() const { return _touches.size(); }
    const std::vector<Followed>& touches() const { return _touches; }

private:
    std::vector<Followed> _touches;
};

}  // namespace tarnwick::input
