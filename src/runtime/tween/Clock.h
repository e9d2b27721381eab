#pragma once

// Where the time comes from. The application reads the real clocks (SystemClock); tests use a
// ManualClock and step it themselves, so nothing ever waits on real time.

#include <cstdint>

namespace rt {

struct LocalDateTime {
    int year = 1970, month = 1, day = 1;  // month 1..12
    int hour = 0, minute = 0, second = 0;
    int weekday = 4;  // 0 = Sunday
};

class Clock {
public:
    virtual ~Clock() = default;
    // Seconds since the application started.
    virtual double applicationSeconds() const = 0;
    // Milliseconds since the application started.
    virtual int64_t millisSinceStart() const = 0;
    // Milliseconds since 1970-01-01 UTC.
    virtual int64_t wallClockMillis() const = 0;
    virtual LocalDateTime localDateTime() const = 0;
};

}  // namespace rt
