#pragma once

// A timer driven by frames: it counts the time of each advance (put it in a juggler; the juggler
// holds it weakly, so keep it in a shared_ptr) and ticks at most once a frame.
//   - `delay` in ms; `repeatCount` 0 = endless;
//   - a frame that covers several delays advances `currentCount` by all of them and raises one
//     "timer" event;
//   - after delay × repeatCount of running time it raises "timerComplete" and stops;
//   - `stop` keeps the time already run, so `start` resumes the rest; `start` after completion
//     starts over;
//   - `reset` stops and clears the count; setting `delay` clears the count and the time run;
//   - `pauseAll` / `resumeAll` hold every timer (time passing meanwhile is not counted).
// Listeners may stop, reset or restart the timer.

#include <string_view>

#include "runtime/events/EventDispatcher.h"
#include "runtime/tween/Animatable.h"

namespace rt {

class FrameTimer : public EventDispatcher, public Animatable {
public:
    static constexpr std::string_view TIMER = "timer";
    static constexpr std::string_view TIMER_COMPLETE = "timerComplete";

    explicit FrameTimer(double delayMs, int repeatCount = 0);

    double delay() const { return _delay; }
    void setDelay(double delayMs);
    int repeatCount() const { return _repeatCount; }
    void setRepeatCount(int count);
    int currentCount() const { return _currentCount; }
    bool running() const { return _running; }
    // Milliseconds run towards the next tick.
    double elapsedInDelay() const { return _elapsed; }

    void start();
    void stop() { _running = false; }
    void reset();

    void advanceTime(double seconds) override;
    bool keptWeakly() const override { return true; }

    static void pauseAll() { pausedAll() = true; }
    static void resumeAll() { pausedAll() = false; }
    static bool allPaused() { return pausedAll(); }

private:
    static bool& pausedAll();
    bool completed() const { return _repeatCount > 0 && _currentCount >= _repeatCount; }

    double _delay;
    int _repeatCount;
    int _currentCount = 0;
    double _elapsed = 0;
    bool _running = false;
};

}  // namespace rt
