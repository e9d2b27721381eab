// A power-up's count and recharge on the manual clock: the countdown and ice frames as tables, the
// pause that holds a recharge but not the one after the last unit, a recharge time changed during
// a recharge, and a use the magnifier declines.
#include <gtest/gtest.h>

#include "com/tarnwick/core/FrameTicker.h"
#include "qlm/hog/HintRecharge.h"

namespace qlm::hog {
namespace {

// Runs HintRecharge without any movie, on a clock that moves only when a test advances it. Tests
// set a quantity, press, advance by whole steps and read the state or the view between steps, so
// each expectation belongs to an exact step number. A step is 20 ms, which makes a 10000 ms
// recharge 500 steps.
class HintRechargeTest : public ::testing::Test {
protected:
    // Advances one step at a time rather than in one jump of n steps.
    void steps(int n) {
        for (int i = 0; i < n; ++i) clock.advance(HintRecharge::STEP_MS);
    }
    tarnwick::core::ManualFrameTicker clock;
};

TEST_F(HintRechargeTest, TheCountdownShowsTheWholeSecondsLeftPlusOne) {
    HintRecharge button(10000, 11, &clock);
    button.setQuantity(3);
    int uses = 0, readies = 0;
    button.onUse = [&] { ++uses; };
    button.onReady = [&] { ++readies; };
    ASSERT_TRUE(button.press());
    EXPECT_EQ(uses, 1);
    EXPECT_EQ(button.quantity(), 2);
    EXPECT_EQ(button.steps(), 500);
    EXPECT_EQ(button.view().iceFrame, 10) << "the ice shows on its last frame";
    EXPECT_FALSE(button.press()) << "not ready while it recharges";
    // Step 50 leaves 9000 ms, so 9 + 1 gives "10"; step 51 leaves 8980 ms, so 8 + 1 gives "9". The
    // last second reads "1" and never "0".
    struct Case {
        int step;
        const char* countdown;
    } cases[] = {{1, "10"}, {50, "10"}, {51, "9"}, {450, "2"}, {451, "1"}, {499, "1"}};
    // The table holds absolute steps, so each case advances only by the difference from the one
    // before; its rows must stay in rising order.
    int at = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.step);
        steps(c.step - at);
        at = c.step;
        EXPECT_EQ(button.view().countdown, c.countdown);
        EXPECT_FALSE(button.ready());
    }
    steps(1);
    EXPECT_TRUE(button.ready());
    EXPECT_EQ(readies, 1);
    EXPECT_EQ(button.view().countdown, "");
    EXPECT_FALSE(button.view().iceShown);
}

TEST_F(HintRechargeTest, TheIceRunsDownOverTheFirstTwentiethAndUpOverTheLast) {
    HintRecharge button(10000, 11, &clock);
    button.setQuantity(1);
    button.press();
    // A twentieth of 500 steps is 25, over which the ice covers frames 10 to 0. At step 12, 10 *
    // 13 / 25 is 5.2, shown as 5; at step 490, 15 steps into the last stretch, 10 * 15 / 25 is 6.
    struct Case {
        int step;
        int frame;
    } cases[] = {{1, 9}, {12, 5}, {24, 0}, {25, 0}, {200, 0}, {476, 0}, {480, 2}, {490, 6}, {499, 9}};
    int at = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.step);
        steps(c.step - at);
        at = c.step;
        EXPECT_EQ(button.view().iceFrame, c.frame);
    }
}

TEST_F(HintRechargeTest, APauseHoldsARechargeButNotTheOneAfterTheLastUnit) {
    for (int units : {2, 1}) {
        SCOPED_TRACE(units);
        HintRecharge button(5000, 5, &clock);
        button.setQuantity(units);
        button.press();
        steps(100);
        button.pause();
        // The recharge is 250 steps with 100 done. Held, it still needs 150 after the resume; not
        // held, it ends during these 300.
        steps(300);
        bool held = !button.ready();
        button.resume();
        EXPECT_EQ(held, units > 1);
        steps(150);
        // Also true after the last unit: ready() here tells that the recharge is over, not that a
        // unit is left.
        EXPECT_TRUE(button.ready());
    }
}

TEST_F(HintRechargeTest, ANewRechargeTimeLetsTheRunningRechargeEndAndServesFromTheNextUse) {
    HintRecharge button(10000, 5, &clock);
    button.setQuantity(2);
    button.press();
    steps(10);
    button.setCooldown(100);
    // Brings the total to 499, one short of the old 500, although the new time of 100 ms has long
    // passed.
    steps(489);
    EXPECT_FALSE(button.ready());
    steps(1);
    EXPECT_TRUE(button.ready()) << "the running recharge ends on its own time";
    ASSERT_TRUE(button.press());
    // 100 ms at 20 ms a step.
    EXPECT_EQ(button.steps(), 5);
    steps(5);
    EXPECT_TRUE(button.ready());
}

TEST_F(HintRechargeTest, AUseThatIsDeclinedSpendsNothing) {
    HintRecharge button(5000, 5, &clock);
    button.setQuantity(2);
    int uses = 0;
    button.onUse = [&] { ++uses; };
    // The callback decides before anything is spent: on false the press fails, onUse stays silent
    // and no recharge starts.
    EXPECT_FALSE(button.press([] { return false; }));
    EXPECT_EQ(button.quantity(), 2);
    EXPECT_TRUE(button.ready());
    EXPECT_EQ(uses, 0);
    steps(300);
    EXPECT_TRUE(button.ready());
    EXPECT_TRUE(button.press([] { return true; }));
    EXPECT_EQ(button.quantity(), 1);
}

// A button that was never given units is not ready even though no recharge is running.
TEST_F(HintRechargeTest, WithNoneLeftAPressIsRefused) {
    HintRecharge button(5000, 5, &clock);
    EXPECT_FALSE(button.press());
    EXPECT_FALSE(button.ready());
}

}  // namespace
}  // namespace qlm::hog
