/*
 * Reads time from two kinds of clock. One takes differences from a steady start point and asks the
 * system for calendar time; the other adds up microseconds it is told to add. Calendar fields come
 * from localtime_r in the first and from chrono arithmetic with a fixed offset in the second.
 */
#include "runtime/tween/Clock.h"

#include <cmath>
#include <stdexcept>

namespace rt {

SystemClock::SystemClock() : _start(std::chrono::steady_clock::now()) {}

double SystemClock::applicationSeconds() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - _start).count();
}

int64_t SystemClock::millisSinceStart() const {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - _start)
        .count();
}

int64_t SystemClock::wallClockMillis() const {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

LocalDateTime SystemClock::localDateTime() const {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    // tm counts years from 1900 and months from 0, while LocalDateTime wants month 1..12; the
    // weekday already has 0 as Sunday.
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, tm.tm_wday};
}

void ManualClock::advance(double seconds) {
    if (seconds < 0) throw std::invalid_argument("[ManualClock] time does not go back");
    // Each step is rounded to a whole microsecond: 0.0166667 adds 16667.
    _elapsedMicros += static_cast<int64_t>(std::llround(seconds * 1e6));
}

LocalDateTime ManualClock::localDateTime() const {
    return toDateTime(wallClockMillis(), _utcOffsetMinutes);
}

LocalDateTime ManualClock::toDateTime(int64_t ms, int offsetMinutes) {
    using namespace std::chrono;
    sys_time<milliseconds> t{milliseconds(ms) + minutes(offsetMinutes)};
    // Rounding down keeps times before 1970 on the right day: ms 0 with offset -180 gives
    // 1969-12-31 21:00, weekday 3.
    auto days = floor<std::chrono::days>(t);
    year_month_day ymd{days};
    hh_mm_ss hms{floor<seconds>(t - days)};
    weekday wd{days};
    return {static_cast<int>(ymd.year()),
            static_cast<int>(static_cast<unsigned>(ymd.month())),
            static_cast<int>(static_cast<unsigned>(ymd.day())),
            static_cast<int>(hms.hours().count()),
            static_cast<int>(hms.minutes().count()),
            static_cast<int>(hms.seconds().count()),
            static_cast<int>(wd.c_encoding())};
}

}  // namespace rt
