#pragma once

// Where the time comes from. The application reads the real clocks (SystemClock); tests use a
// ManualClock and step it themselves, so nothing ever waits on real time.

#include <chrono>
#include <cstdint>
#include <ctime>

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

// Starts at application time 0 and at the given wall-clock time; moves only when told to. Its
// local time is the wall clock shifted by a fixed offset (UTC by default).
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
