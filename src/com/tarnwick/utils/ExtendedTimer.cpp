/*
 * Counts periods of a fixed delay from the frame ticker's clock, so one frame can cover several
 * periods or none. start subscribes to frames, onFrame works out the periods passed and sends the
 * events, and stop, pause and reset unsubscribe. Each unsubscription raises _generation, which
 * tells a running onFrame that a listener interfered. A shared list of plain pointers serves
 * pauseAllTimers and resumeAllTimers.
 */
#include "com/tarnwick/utils/ExtendedTimer.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "com/tarnwick/core/SingletonRegistry.h"

namespace tarnwick::utils {
namespace {

// Never destroyed: a timer held by a singleton can leave it while the program's statics go, after
// a list of its own would be gone.
std::vector<ExtendedTimer*>& runningList() {
    static auto& list = *new std::vector<ExtendedTimer*>;
    static const bool registered = [] {
        core::SingletonRegistry::add("ExtendedTimer", [] { runningList().clear(); });
        return true;
    }();
    (void)registered;
    return list;
}

void join(ExtendedTimer* t) {
    if (std::find(runningList().begin(), runningList().end(), t) == runningList().end())
        runningList().push_back(t);
}

void leave(ExtendedTimer* t) {
    std::erase(runningList(), t);
}

void checkDelay(double delay) {
    // Written as !(delay > 0) so that NaN is refused too.
    if (!(delay > 0) || !std::isfinite(delay)) {
        throw std::invalid_argument("[ExtendedTimer] delay must be a number above 0.");
    }
}

}  // namespace

ExtendedTimer::ExtendedTimer(double delay, int repeatCount, core::FrameTicker* ticker)
    : _ticker(ticker ? ticker : &core::FrameTicker::current()), _delay(delay), _repeatCount(repeatCount) {
    checkDelay(delay);
}

ExtendedTimer::~ExtendedTimer() {
    // The list does not own its timers, so a destroyed one must leave it.
    leave(this);
}

void ExtendedTimer::listen() {
    if (!_frameSub.active()) _frameSub = _ticker->onFrame([this] { onFrame(); });
}

void ExtendedTimer::unlisten() {
    _frameSub.cancel();
    ++_generation;
}

void ExtendedTimer::start() {
    join(this);
    if (_done || _frameSub.active()) return;
    double now = _ticker->nowMs();
    if (!_everStopped) {
        _startTime = now;
        _lastTime = now;
    } else {
        // Both times move on by the length of the break: stopped at 1300 and started at 2000, they
        // shift by 700, and the part of a period already run still counts.
        _startTime += now - _stopTime;
        _lastTime += now - _stopTime;
    }
    listen();
}

void ExtendedTimer::stop() {
    // Recorded only while running, so a second stop does not move the stop time.
    if (!_done && _frameSub.active()) {
        _stopTime = _ticker->nowMs();
        _everStopped = true;
    }
    unlisten();
    leave(this);
}

void ExtendedTimer::reset() {
    _done = false;
    _paused = false;
    _count = 0;
    _stopTime = 0;
    _everStopped = false;
    unlisten();
}

void ExtendedTimer::pause() {
    if (_done || _paused) return;
    _paused = true;
    if (_frameSub.active()) {
        _stopTime = _ticker->nowMs();
        _everStopped = true;
    }
    // Unlike stop, this keeps the timer in the list, where resumeAllTimers finds it.
    unlisten();
}

void ExtendedTimer::resume() {
    if (_done || !_paused) return;
    _paused = false;
    start();
}

void ExtendedTimer::pauseAllTimers() {
    for (auto* t : runningTimers()) t->pause();
}

void ExtendedTimer::resumeAllTimers() {
    for (auto* t : runningTimers()) t->resume();
}

std::vector<ExtendedTimer*> ExtendedTimer::runningTimers() {
    return runningList();
}

void ExtendedTimer::setDelay(double delay) {
    checkDelay(delay);
    _delay = delay;
    // The count starts over and the timer stands still until start is called again.
    reset();
}

void ExtendedTimer::slowDown(double factor) {
    setDelay(std::trunc(_delay * factor));
}

void ExtendedTimer::speedUp(double factor) {
    // The result is cut to a whole number: 5 / 2 gives 2, while 5 / 10 gives 0, which checkDelay
    // refuses with an exception.
    setDelay(std::trunc(_delay / factor));
}

void ExtendedTimer::onFrame() {
    if (_done) return;
    std::uint64_t generation = _generation;
    auto alive = _life.weak();
    // True when a listener destroyed, stopped or reset the timer.
    auto interrupted = [&] { return !alive || generation != _generation; };
    double now = _ticker->nowMs();
    double reference = now;
    double endTime = 0;
    if (_repeatCount > 0) {
        endTime = std::trunc(_startTime + _delay * _repeatCount);
        // Caps the count at the end: with delay 5, 40 repeats and start 1000, a frame at 1210
        // counts up to 1200.
        reference = std::min(now, endTime);
    }
    auto periods = static_cast<std::int64_t>(std::max(0.0, std::floor((reference - _lastTime) / _delay)));
    // Advances by whole periods, so the rest carries over: 16 ms at delay 5 is 3 periods with 1 ms
    // left. Done before the events, since a listener may reset the timer.
    _lastTime += static_cast<double>(periods) * _delay;

    // For 3 periods this sends three events with counts 1, 2 and 3; the other branch sends one
    // event with the count at 3.
    if (makeUpTimerEvents) {
        for (std::int64_t i = 0; i < periods; ++i) {
            ++_count;
            dispatchEventWith(TimerEvent::TIMER);
            if (interrupted()) return;
        }
    } else if (periods >= 1) {
        _count += static_cast<int>(periods);
        dispatchEventWith(TimerEvent::TIMER);
        if (interrupted()) return;
    }

    if (_repeatCount > 0 && now >= endTime) {
        // The state is final before the event goes out and nothing follows it, so a listener can
        // reset and start the timer again.
        _done = true;
        unlisten();
        leave(this);
        dispatchEventWith(TimerEvent::TIMER_COMPLETE);
    }
}

}  // namespace tarnwick::utils
