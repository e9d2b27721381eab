/*
 * Checks DateText's conversions between millisecond times and text. The first test runs each row
 * both ways, so format and parse are held to one form. The second lists texts that parse must turn
 * down, and the third covers day text and the spans between two times.
 */
#include "runtime/io/DateText.h"

#include <gtest/gtest.h>

#include <cmath>

namespace rt {
namespace {

// 2014-03-03 08:05:07 UTC.
constexpr double MARCH_3 = 1393833907000.0;

TEST(DateText, FormatsWithTheGivenOffset) {
    struct Row {
        double ms;
        int offset;
        const char* text;
    };
    // Offsets are minutes east of UTC: 60 turns 08:05:07 into 09:05:07 with GMT+0100, and -330
    // gives 02:35:07 with GMT-0530.
    const Row rows[] = {
        {MARCH_3, 60, "Mon Mar 3 09:05:07 GMT+0100 2014"},
        {MARCH_3, 0, "Mon Mar 3 08:05:07 GMT+0000 2014"},
        {MARCH_3, -330, "Mon Mar 3 02:35:07 GMT-0530 2014"},
        {MARCH_3 + 999, 0, "Mon Mar 3 08:05:07 GMT+0000 2014"},
        {0, 0, "Thu Jan 1 00:00:00 GMT+0000 1970"},
        {-1000, 0, "Wed Dec 31 23:59:59 GMT+0000 1969"},
        {951782400000.0, 0, "Tue Feb 29 00:00:00 GMT+0000 2000"},
        // Years before 1000 keep their four digits, which is what the reader takes.
        {-61720070093000.0, 0, "Mon Mar 3 08:05:07 GMT+0000 0014"},
        {-30636460493000.0, 0, "Sun Mar 3 08:05:07 GMT+0000 0999"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(DateText::format(row.ms, row.offset), row.text);
        // The text carries whole seconds, so parsing gives the input floored to a second: MARCH_3
        // + 999 comes back as MARCH_3.
        EXPECT_EQ(DateText::parse(row.text), std::optional<double>(std::floor(row.ms / 1000) * 1000));
    }
}

TEST(DateText, RefusesTextOutOfForm) {
    // Feb 30 checks the day against its month, while 9:05:07, GMT+01 and the year 14 show that
    // digits may not be dropped.
    const char* bad[] = {"",
                         "Mon Mar 3 09:05:07 2014",
                         "Mon Mar 3 09:05:07 GMT+0100 2014 extra",
                         "Xyz Mar 3 09:05:07 GMT+0100 2014",
                         "Mon Mrz 3 09:05:07 GMT+0100 2014",
                         "Mon Feb 30 09:05:07 GMT+0100 2014",
                         "Mon Mar 3 24:05:07 GMT+0100 2014",
                         "Mon Mar 3 9:05:07 GMT+0100 2014",
                         "Mon Mar 3 09:05:07 UTC+0100 2014",
                         "Mon Mar 3 09:05:07 GMT+01 2014",
                         "Mon Mar -3 09:05:07 GMT+0100 2014",
                         "Mon Mar 3 09:05:07 GMT+0100 14"};
    for (const char* text : bad) EXPECT_FALSE(DateText::parse(text)) << text;
}

TEST(DateText, DayTextAndIntervals) {
    EXPECT_EQ(DateText::formatDay(MARCH_3), "3 Mar 2014");
    EXPECT_EQ(DateText::daysBetween(0, 86400000.0 - 1), 0);
    EXPECT_EQ(DateText::daysBetween(0, 86400000.0 * 2.5), 2);
    EXPECT_EQ(DateText::daysBetween(0, -1), -1) << "days are floored, not truncated";
    EXPECT_DOUBLE_EQ(DateText::hoursBetween(0, 5400000.0), 1.5);
}

}  // namespace
}  // namespace rt
