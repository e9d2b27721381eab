/*
 * Times become text by shifting them to the wanted offset, splitting them into a day number and a
 * time of day, and turning the day number into a calendar date. Parsing runs the other way and
 * subtracts the offset found in the text. Both directions rest on a pair of integer conversions
 * that count years from March, which puts the leap day at the end of the year.
 */
#include "runtime/io/DateText.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace rt {

namespace {

constexpr std::array<const char*, 7> DAYS{"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
constexpr std::array<const char*, 12> MONTHS{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                             "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
constexpr double MS_PER_DAY = 86400000.0;

unsigned daysInMonth(int64_t year, unsigned month) {
    static constexpr unsigned LENGTHS[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : LENGTHS[month - 1];
}

template <size_t N>
int indexOf(const std::array<const char*, N>& names, const std::string& word) {
    for (size_t i = 0; i < N; ++i)
        if (word == names[i]) return static_cast<int>(i);
    return -1;
}

// `digits` 0 accepts any length from 1 to 9; nine digits fit even a 32-bit long. The digit check
// matters because strtol alone would take signs and leading spaces.
bool readInt(const std::string& text, size_t digits, long& out) {
    if (text.empty() || (digits != 0 && text.size() != digits) || text.size() > 9) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    out = std::strtol(text.c_str(), nullptr, 10);
    return true;
}

}  // namespace

std::string DateText::format(double epochMs, int offsetMinutes) {
    // Rounding down, not toward zero, keeps times before 1970 right: -1 ms becomes -1000, which is
    // day -1 at 23:59:59. Milliseconds are dropped.
    double local = std::floor(epochMs / 1000.0) * 1000.0 + offsetMinutes * 60000.0;
    auto days = static_cast<int64_t>(std::floor(local / MS_PER_DAY));
    auto msOfDay = static_cast<int64_t>(local - static_cast<double>(days) * MS_PER_DAY);
    DateText::Civil c = DateText::civilFromDays(days);
    // The remainder of a negative day number can be as low as -6; 11 is 4 for Thursday plus 7 to
    // keep the sum positive. Day 0 gives 4 (Thu), day -1 gives 3 (Wed).
    int weekday = static_cast<int>(((days % 7) + 11) % 7);  // 1970-01-01 was a Thursday
    int64_t secs = msOfDay / 1000;
    int absOffset = std::abs(offsetMinutes);
    char buf[96];
    std::snprintf(buf, sizeof buf, "%s %s %u %02d:%02d:%02d GMT%c%02d%02d %04lld", DAYS[weekday],
                  MONTHS[c.month - 1], c.day, static_cast<int>(secs / 3600), static_cast<int>(secs / 60 % 60),
                  static_cast<int>(secs % 60), offsetMinutes < 0 ? '-' : '+', absOffset / 60, absOffset % 60,
                  static_cast<long long>(c.year));
    return buf;
}

std::string DateText::formatDay(double epochMs, int offsetMinutes) {
    double local = epochMs + offsetMinutes * 60000.0;
    DateText::Civil c = DateText::civilFromDays(static_cast<int64_t>(std::floor(local / MS_PER_DAY)));
    return std::to_string(c.day) + " " + MONTHS[c.month - 1] + " " + std::to_string(c.year);
}

std::optional<double> DateText::parse(std::string_view text) {
    std::istringstream in{std::string(text)};
    std::string day, month, dom, clock, zone, year, extra;
    // Exactly six words, with any whitespace between them; a seventh makes the text invalid.
    if (!(in >> day >> month >> dom >> clock >> zone >> year) || (in >> extra)) return std::nullopt;
    if (indexOf(DAYS, day) < 0) return std::nullopt;
    int monthIndex = indexOf(MONTHS, month);
    if (monthIndex < 0) return std::nullopt;
    long d = 0, y = 0, hh = 0, mm = 0, ss = 0, oh = 0, om = 0;
    if (dom.size() > 2 || !readInt(dom, 0, d) || !readInt(year, 4, y)) return std::nullopt;
    if (clock.size() != 8 || clock[2] != ':' || clock[5] != ':' || !readInt(clock.substr(0, 2), 2, hh) ||
        !readInt(clock.substr(3, 2), 2, mm) || !readInt(clock.substr(6, 2), 2, ss))
        return std::nullopt;
    if (zone.size() != 8 || zone.rfind("GMT", 0) != 0 || (zone[3] != '+' && zone[3] != '-') ||
        !readInt(zone.substr(4, 2), 2, oh) || !readInt(zone.substr(6, 2), 2, om))
        return std::nullopt;
    auto m = static_cast<unsigned>(monthIndex + 1);
    // The month is already known to be valid, as `daysInMonth` needs for its table lookup. A
    // seconds value of 60 is refused.
    if (d < 1 || static_cast<unsigned>(d) > daysInMonth(y, m) || hh > 23 || mm > 59 || ss > 59 || oh > 23 ||
        om > 59)
        return std::nullopt;
    long offset = (oh * 60 + om) * (zone[3] == '-' ? -1 : 1);
    double days = static_cast<double>(DateText::daysFromCivil(y, m, static_cast<unsigned>(d)));
    // The clock shows local time, so the offset comes off: 09:05:07 at GMT+0100 is 08:05:07 UTC.
    return days * MS_PER_DAY + static_cast<double>((hh * 3600 + mm * 60 + ss) * 1000) -
           static_cast<double>(offset) * 60000.0;
}

int64_t DateText::daysBetween(double fromMs, double toMs) {
    // Rounds down, so 36 hours give 1 and the same span reversed gives -2.
    return static_cast<int64_t>(std::floor((toMs - fromMs) / MS_PER_DAY));
}

DateText::Civil DateText::civilFromDays(int64_t z) {
    // Moves day 0 to 1 March of year 0. Day 0 of 1970 becomes 719468: era 4, day 135080 of the
    // era, year 369 of it, day 306 of a year begun in March, which is 1 January, and the last line
    // turns 1969 into 1970.
    z += 719468;
    // An era is 400 years, or 146097 days. Division truncates toward zero, so negative values are
    // shifted first to round down.
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const auto doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t y = static_cast<int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    return {y + (m <= 2), m, d};
}

int64_t DateText::daysFromCivil(int64_t y, unsigned m, unsigned d) {
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const auto yoe = static_cast<unsigned>(y - era * 400);
    // For months after February the -3 wraps in unsigned arithmetic and still yields m - 3: March
    // is 0, January 10, February 11.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

}  // namespace rt
