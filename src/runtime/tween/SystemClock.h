#pragma once

// The real clocks: a steady clock since construction for application time, the system clock for
// wall-clock time, and the machine's time zone for local time.

#include <chrono>

#include "runtime/tween/Clock.h"

namespace rt {

class SystemClock : public Clock {
public:
    SystemClock();
    double applicationSeconds() const override;
    int64_t millisSinceStart() const override;
    int64_t wallClockMillis() const override;
    LocalDateTime localDateTime() const override;

private:
    std::chrono::steady_clock::time_point _start;
};

}  // namespace rt
