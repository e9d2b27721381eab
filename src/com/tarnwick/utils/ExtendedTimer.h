// The game's timer: counts whole periods of `delay` milliseconds on the frame loop and the
// millisecond clock, so it can be paused and resumed without losing time.
//
// Each frame it counts the periods elapsed since the last counted one (with a repeat count, up to
// the end time start + delay x repeatCount, cut to whole milliseconds) and sends TIMER: one per
// period with makeUpTimerEvents, otherwise one per frame for all of them. With a repeat count it
// then sends TIMER_COMPLETE once the end time is reached and stops. Stopped and paused spans do
// not count. A repeat count of 0 never completes.
//
// Timers that were started and not stopped or finished are listed in runningTimers(), which
// pauseAllTimers() and resumeAllTimers() walk. A listener may stop, reset, restart or destroy the
// timer.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "com/tarnwick/core/FrameTicker.h"
#include "runtime/events/EventDispatcher.h"
#include "runtime/events/LifeToken.h"

namespace tarnwick::utils {

// The types of the timer's plain events.
struct TimerEvent {
    static constexpr std::string_view TIMER = "timer";
    static constexpr std::string_view TIMER_COMPLETE = "timerComplete";
};

class ExtendedTimer : public rt::EventDispatcher {
public:
    // A delay that is not above 0 throws std::invalid_argument. Without a ticker the current one
    // serves; the ticker must outlive the timer.
    explicit ExtendedTimer(double delay, int repeatCount = 0, core::FrameTicker* ticker = nullptr);
    ~ExtendedTimer();
    ExtendedTimer(const ExtendedTimer&) = delete;
    ExtendedTimer& operator=(const ExtendedTimer&) = delete;

    bool makeUpTimerEvents = false;

    void start();
    void stop();
    void reset();
    void pause();
    void resume();
    static void pauseAllTimers();
    static void resumeAllTimers();
    static std::vector<ExtendedTimer*> runningTimers();

    bool paused() const { return _paused; }
    int currentCount() const { return _count; }
    // True until finished, also before the first start.
    bool running() const { return !_done; }
    double timeLeft() const { return (_repeatCount - _count) * _delay; }
    double delay() const { return _delay; }
    // Sets the delay and resets the timer (it must be started again).
    void setDelay(double delay);
    int repeatCount() const { return _repeatCount; }
    void setRepeatCount(int count) { _repeatCount = count; }
    // The delay becomes the whole part of delay x factor (or / factor), through setDelay.
    void slowDown(double factor);
    void speedUp(double factor);

private:
    void onFrame();
    void listen();
    void unlisten();

    core::FrameTicker* _ticker;
    double _delay;
    int _repeatCount;
    double _startTime = 0;
    double _lastTime = 0;
    int _count = 0;
    bool _done = false;
    bool _paused = false;
    double _stopTime = 0;
    bool _everStopped = false;
    std::uint64_t _generation = 0;
    rt::Subscription _frameSub;
    rt::LifeToken _life;
};

}  // namespace tarnwick::utils
