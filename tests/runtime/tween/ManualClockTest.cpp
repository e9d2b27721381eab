/*
 * Moves a clock by hand and checks that application time, wall time and local date all advance
 * together by the same amount.
 */
#include "runtime/tween/ManualClock.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace rt {
namespace {

TEST(ManualClock, MovesOnlyWhenToldAndGivesAllTimes) {
    ManualClock c(86'400'000LL * 365, 120);  // 1971-01-01 00:00 UTC, local UTC+2
    EXPECT_EQ(c.millisSinceStart(), 0);
    c.advance(1.5);
    c.advanceMillis(250);
    EXPECT_DOUBLE_EQ(c.applicationSeconds(), 1.75);
    EXPECT_EQ(c.millisSinceStart(), 1750);
    EXPECT_EQ(c.wallClockMillis(), 86'400'000LL * 365 + 1750);
    LocalDateTime t = c.localDateTime();
    EXPECT_EQ(t.year, 1971);
    EXPECT_EQ(t.month, 1);
    EXPECT_EQ(t.day, 1);
    // Midnight UTC plus the offset of 120 minutes is two o'clock; the 1.75 s passed show as second
    // 1.
    EXPECT_EQ(t.hour, 2);
    EXPECT_EQ(t.second, 1);
    EXPECT_EQ(t.weekday, 5);  // a Friday
    EXPECT_THROW(c.advance(-1), std::invalid_argument);
}

}  // namespace
}  // namespace rt
