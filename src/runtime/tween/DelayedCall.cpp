#include "runtime/tween/DelayedCall.h"

#include <algorithm>
#include <stdexcept>

namespace rt {

DelayedCall::DelayedCall(std::function<void()> call, double delay, int repeatCount)
    : _call(std::move(call)), _delay(std::max(0.0, delay)), _repeatCount(std::max(0, repeatCount)) {
    if (!_call) throw std::invalid_argument("[DelayedCall] needs a function");
}

void DelayedCall::advanceTime(double seconds) {
    if (_complete) return;
    _currentTime += std::max(0.0, seconds);
    // A zero delay calls once per advance; otherwise once per whole delay passed.
    while (!_complete && _currentTime >= _delay) {
        _currentTime -= _delay;
        ++_calls;
        if (_repeatCount != 0 && _calls >= _repeatCount) _complete = true;
        auto call = _call;
        call();
        if (_delay <= 0) break;
    }
}

}  // namespace rt
