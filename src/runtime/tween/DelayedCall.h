#pragma once

// Calls a function after a delay, `repeatCount` times (0 = until cancelled), once for every whole
// delay that passed. Cancelling (or removing it from its juggler) stops it before the next call.

#include <functional>

#include "runtime/tween/Animatable.h"

namespace rt {

class DelayedCall : public Animatable {
public:
    DelayedCall(std::function<void()> call, double delay, int repeatCount = 1);

    void advanceTime(double seconds) override;
    bool isComplete() const override { return _complete; }
    void cancel() { _complete = true; }

    double delay() const { return _delay; }
    int repeatCount() const { return _repeatCount; }
    int callCount() const { return _calls; }
    double currentTime() const { return _currentTime; }

private:
    std::function<void()> _call;
    double _delay;
    int _repeatCount;
    int _calls = 0;
    double _currentTime = 0;
    bool _complete = false;
};

}  // namespace rt
