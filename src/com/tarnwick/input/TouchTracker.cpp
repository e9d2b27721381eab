/*
 * Keeps a list of the touches now down and derives gestures from its length and from how far each
 * touch has travelled. handle() sorts touches by phase into began(), moved() and ended(), which
 * update the list first and then send events, so listeners see the new state.
 */
#include "com/tarnwick/input/TouchTracker.h"

#include <algorithm>
#include <cmath>

#include "runtime/events/TouchEvent.h"

namespace tarnwick::input {

void TouchTracker::send(std::string_view type, TouchSample touch, TouchSample first, TouchSample second) {
    TouchTrackerEvent e(type, touch, first, second);
    dispatchEvent(e);
}

void TouchTracker::handle(const rt::TouchEvent& event, const rt::DisplayObject* owner) {
    for (const rt::Touch& t : event.getTouches(owner)) {
        TouchSample sample{t.id(), t.globalX(), t.globalY()};
        switch (t.phase()) {
            case rt::TouchPhase::Began:
                began(sample);
                break;
            case rt::TouchPhase::Moved:
                moved(sample);
                break;
            case rt::TouchPhase::Ended:
                ended(sample);
                break;
            default:
                break;
        }
    }
}

void TouchTracker::began(const TouchSample& touch) {
    _touches.push_back({touch, touch, 0});
    if (_touches.size() == 2) {
        send(PINCH_BEGAN, {}, _touches[0].current, _touches[1].current);
    }
}

void TouchTracker::moved(const TouchSample& touch) {
    auto it = std::find_if(_touches.begin(), _touches.end(),
                           [&](const Followed& f) { return f.start.id == touch.id; });
    bool followed = it != _touches.end();
    if (followed) {
        // Motion adds up and never shrinks: steps of (3, 4) and (-6, 2) give 4 + 6 = 10, still a
        // tap, even if the finger returns to its start.
        it->motion += std::max(std::fabs(touch.x - it->current.x), std::fabs(touch.y - it->current.y));
        it->current = touch;
    }
    if (followed && _touches.size() == 1) {
        send(SWIPE_MOVED, touch);
    } else if (_touches.size() == 2) {
        send(PINCH_MOVED, {}, _touches[0].current, _touches[1].current);
    }
}

void TouchTracker::ended(const TouchSample& touch) {
    auto it = std::find_if(_touches.begin(), _touches.end(),
                           [&](const Followed& f) { return f.start.id == touch.id; });
    if (it == _touches.end()) return;
    // Copied out because erase() invalidates the iterator.
    double motion = it->motion;
    _touches.erase(it);
    auto alive = _life.weak();
    if (motion < MOTION_TAP_THRESHOLD) send(TAPPED, touch);
    // A TAPPED listener may have destroyed the tracker, so _touches must not be read before this
    // check.
    if (!alive) return;
    if (_touches.size() == 1) send(PINCH_ENDED, {}, _touches[0].current, touch);
}

}  // namespace tarnwick::input
