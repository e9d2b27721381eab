/*
 * Reads elapsed time from the steady clock, which does not jump when the system time is changed,
 * and calendar time from the system clock, which can.
 */
#include "runtime/tween/SystemClock.h"

#include <ctime>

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
    // Years are stored from 1900 and months from 0, so both are shifted to calendar numbers.
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, tm.tm_wday};
}

}  // namespace rt
