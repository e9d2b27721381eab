/*
 * Moves a simulated clock and turns its wall time into calendar fields. Elapsed time is one
 * microsecond counter, from which the wall clock is derived, so both move together. The machine's
 * time zone plays no part.
 */
#include "runtime/tween/ManualClock.h"

#include <chrono>
#include <cmath>
#include <stdexcept>

namespace rt {

void ManualClock::advance(double seconds) {
    if (seconds < 0) throw std::invalid_argument("[ManualClock] time does not go back");
    _elapsedMicros += static_cast<int64_t>(std::llround(seconds * 1e6));
}

LocalDateTime ManualClock::localDateTime() const {
    return toDateTime(wallClockMillis(), _utcOffsetMinutes);
}

LocalDateTime ManualClock::toDateTime(int64_t ms, int offsetMinutes) {
    using namespace std::chrono;
    // The offset goes in before the split into day and time, so it can change the date: 23:30 UTC
    // with offset 60 gives 00:30 on the next day.
    sys_time<milliseconds> t{milliseconds(ms) + minutes(offsetMinutes)};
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
