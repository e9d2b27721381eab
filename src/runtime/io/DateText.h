#pragma once

// Dates as text, both ways, in the form "Ddd Mmm D HH:MM:SS GMT+hhmm YYYY" (English day and month
// names, day of month without a leading zero, 24-hour clock, the offset from UTC with its sign, the
// year in four digits): "Mon Mar 3 09:05:07 GMT+0100 2014". Times are milliseconds since 1970-01-01 UTC;
// formatting takes the offset to show in minutes (0 by default, so a round trip is exact), parsing honours
// the offset written in the text. `formatDay` gives the short day-only text of messages, "3 Mar 2014".

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace rt {

class DateText {
public:
    static std::string format(double epochMs, int offsetMinutes = 0);
    // None for text not in the form above or naming an impossible date or time.
    static std::optional<double> parse(std::string_view text);
    static std::string formatDay(double epochMs, int offsetMinutes = 0);

    // Whole days and real hours between two times, as the game counts them.
    static int64_t daysBetween(double fromMs, double toMs);
    static double hoursBetween(double fromMs, double toMs) { return (toMs - fromMs) / 3600000.0; }
    // Civil dates (proleptic Gregorian; month 1 to 12) and days since 1970-01-01, both ways.
    struct Civil {
        int64_t year;
        unsigned month;
        unsigned day;
    };
    static int64_t daysFromCivil(int64_t year, unsigned month, unsigned day);
    static Civil civilFromDays(int64_t days);
};

}  // namespace rt
