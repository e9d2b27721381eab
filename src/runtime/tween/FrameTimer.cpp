/*
 * Turns frame time into timer ticks. Each advance adds to the elapsed milliseconds, takes out the
 * whole delays and updates the count before any event goes out. Listeners therefore see settled
 * state and may change it.
 */
#include "runtime/tween/FrameTimer.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace rt {

namespace {
void checkDelay(double ms) {
    // The negated test also rejects NaN.
    if (!(ms > 0) || !std::isfinite(ms)) throw std::invalid_argument("[FrameTimer] delay must be positive");
}
}  // namespace

bool& FrameTimer::pausedAll() {
    static bool paused = false;
    return paused;
}

FrameTimer::FrameTimer(double delayMs, int repeatCount)
    : _delay(delayMs), _repeatCount(std::max(0, repeatCount)) {
    checkDelay(delayMs);
}

void FrameTimer::setDelay(double delayMs) {
    checkDelay(delayMs);
    _delay = delayMs;
    _currentCount = 0;
    _elapsed = 0;
}

void FrameTimer::setRepeatCount(int count) {
    _repeatCount = std::max(0, count);
}

void FrameTimer::start() {
    if (completed()) reset();
    _running = true;
}

void FrameTimer::reset() {
    _running = false;
    _currentCount = 0;
    _elapsed = 0;
}

void FrameTimer::advanceTime(double seconds) {
    if (!_running || pausedAll() || seconds <= 0) return;
    _elapsed += seconds * 1000.0;
    // A hair of tolerance so that 40 frames of 25 ms make 1000 ms, not 999.9999.
    auto whole = static_cast<long long>(std::floor(_elapsed / _delay + 1e-9));
    if (whole <= 0) return;
    // The remainder carries over: 250 ms at a delay of 100 gives two ticks and leaves 50. The
    // clamp covers a tick counted early by the tolerance.
    _elapsed = std::max(0.0, _elapsed - static_cast<double>(whole) * _delay);
    if (_repeatCount > 0) whole = std::min<long long>(whole, _repeatCount - _currentCount);
    _currentCount += static_cast<int>(whole);
    bool done = completed();
    if (done) {
        _running = false;
        _elapsed = 0;
    }
    dispatchEventWith(TIMER);
    // A listener of the first event may have reset or restarted the timer, so completion is
    // checked again.
    if (done && !_running && completed()) dispatchEventWith(TIMER_COMPLETE);
}

}  // namespace rt
