#pragma once

// A clock for tests: it starts at application time 0 and at the given wall-clock time and moves
// only when told to. Its local time is the wall clock shifted by a fixed offset (UTC by default).

#include <cstdint>

#include "runtime/tween/Clock.h"

namespace rt {

class ManualClock : public Clock {
public:
    explicit ManualClock(int64_t wallClockStartMillis = 1'700'000'000'000, int utcOffsetMinutes = 0)
        : _wallStart(wallClockStartMillis), _utcOffsetMinutes(utcOffsetMinutes) {}

    void advance(double seconds);
    void advanceMillis(int64_t ms) { _elapsedMicros += ms * 1000; }
    void setWallClockMillis(int64_t ms) { _wallStart = ms - _elapsedMicros / 1000; }
    void setUtcOffsetMinutes(int minutes) { _utcOffsetMinutes = minutes; }

    double applicationSeconds() const override { return static_cast<double>(_elapsedMicros) / 1e6; }
    int64_t millisSinceStart() const override { return _elapsedMicros / 1000; }
    int64_t wallClockMillis() const override { return _wallStart + _elapsedMicros / 1000; }
    LocalDateTime localDateTime() const override;

    // The calendar fields of a UTC instant shifted by an offset.
    static LocalDateTime toDateTime(int64_t wallClockMillis, int utcOffsetMinutes);

private:
    int64_t _elapsedMicros = 0;
    int64_t _wallStart;
    int _utcOffsetMinutes;
};

}  // namespace rt
