// The frame loop and millisecond clock as the library's timers see them: the time now, and a
// call on every frame. The application installs one that follows the display list's frame
// event; ManualFrameTicker is stepped by hand (tests, headless runs).
#pragma once

#include <functional>
#include <memory>

#include "runtime/events/EventDispatcher.h"
#include "runtime/events/Subscription.h"

namespace tarnwick::core {

class FrameTicker {
public:
    virtual ~FrameTicker() = default;
    // Milliseconds since an origin of the ticker's choosing.
    virtual double nowMs() const = 0;
    [[nodiscard]] virtual rt::Subscription onFrame(std::function<void()> fn) = 0;

    // The ticker that timers use when given none; a ManualFrameTicker until one is installed.
    static FrameTicker& current();
    static void setCurrent(std::shared_ptr<FrameTicker> ticker);
};

class ManualFrameTicker : public FrameTicker {
public:
    double nowMs() const override { return _now; }
    rt::Subscription onFrame(std::function<void()> fn) override;
    // Moves the clock on by ms, then runs one frame.
    void advance(double ms);
    // Runs one frame without moving the clock.
    void frame();
    bool hasFrameListeners() const { return _frames.hasEventListener("frame"); }

private:
    double _now = 0;
    rt::EventDispatcher _frames;
};

}  // namespace tarnwick::core
