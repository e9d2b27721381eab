// The frame ticker of a running game: it follows the stage's ENTER_FRAME. The time is the given
// clock's milliseconds since the start, or without a clock the sum of the frames' passed time,
// so timers and the display list share one clock (a headless run that steps frames by hand steps
// the timers with them).
#pragma once

#include "com/tarnwick/core/FrameTicker.h"
#include "runtime/events/EventDispatcher.h"

namespace rt {
class Clock;
class Stage;
}  // namespace rt

namespace tarnwick::core {

class StageFrameTicker : public FrameTicker {
public:
    // The stage must outlive the ticker.
    explicit StageFrameTicker(rt::Stage& stage, const rt::Clock* clock = nullptr);

    double nowMs() const override;
    rt::Subscription onFrame(std::function<void()> fn) override;

private:
    const rt::Clock* _clock;
    double _now = 0;
    rt::EventDispatcher _frames;
    rt::Subscription _enterFrame;
};

}  // namespace tarnwick::core
