// The settings bar's and the idle arrow's timing on the manual clock.
#include <gtest/gtest.h>

#include "com/tarnwick/core/FrameTicker.h"
#include "qlm/hog/HUDControls.h"

namespace qlm::hog {
namespace {

// The clock is a fixture member and gtest builds a new fixture for each test, so time starts
// afresh every time and moves only when a test calls seconds().
class HUDControlsTest : public ::testing::Test {
protected:
    // Advances in 100 ms steps instead of one jump, so timers see the time in between. Adding 0.5
    // before the cast rounds to the nearest step: 4.9 s gives 49 steps even if the product falls a
    // hair below 49.
    void seconds(double s) {
        for (int i = 0; i < static_cast<int>(s * 10 + 0.5); ++i) clock.advance(100);
    }
    tarnwick::core::ManualFrameTicker clock;
};

TEST_F(HUDControlsTest, TheSettingsBarSlidesByPlatformVersion) {
    struct Case {
        const char* version;
        double distance;
        bool fullScreen;
    } cases[] = {
        {"ANDROID", 100, false}, {"IOS", 100, false}, {"AMAZON", 100, false}, {"FACEBOOK", 140, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.version);
        SettingsBarState bar(c.version, &clock);
        std::vector<double> moves;
        bar.onSlide = [&](double d) { moves.push_back(d); };
        bar.toggle();
        bar.toggle();
        // Opening reports a positive distance and closing the same distance negated, so the moves
        // add up to zero and the bar returns to where it began.
        EXPECT_EQ(moves, (std::vector<double>{c.distance, -c.distance}));
        EXPECT_EQ(bar.hasFullScreenButton(), c.fullScreen);
    }
}

TEST_F(HUDControlsTest, TheSettingsBarClosesFiveSecondsAfterItsLastChange) {
    SettingsBarState bar("ANDROID", &clock);
    bar.toggle();
    seconds(4.9);
    EXPECT_TRUE(bar.isOpen());
    seconds(0.1);
    EXPECT_FALSE(bar.isOpen()) << "left alone";

    bar.toggle();
    seconds(4);
    // The switch at 4 s moves the closing from 5 s to 9 s after the opening, so 4.9 s later, at
    // 8.9 s, the bar is still open.
    bar.switched();
    seconds(4.9);
    EXPECT_TRUE(bar.isOpen()) << "a switch at 4 s keeps it 5 s more";
    seconds(0.1);
    EXPECT_FALSE(bar.isOpen());

    bar.toggle();
    bar.touchEnded(true);
    EXPECT_TRUE(bar.isOpen()) << "a touch on its own controls";
    bar.touchEnded(false);
    EXPECT_FALSE(bar.isOpen()) << "a tap on the picture";
    bar.touchEnded(false);
    EXPECT_FALSE(bar.isOpen()) << "a closed bar stays closed";
}

TEST_F(HUDControlsTest, TheIdleArrowShowsTenSecondsAfterItIsAskedOnlyWithAMagnifyingGlass) {
    for (bool holds : {true, false}) {
        SCOPED_TRACE(holds);
        IdleHintArrow arrow([&] { return holds; }, &clock);
        seconds(20);
        EXPECT_FALSE(arrow.shown()) << "not before it is asked for";
        arrow.suggest();
        seconds(9.9);
        EXPECT_FALSE(arrow.shown());
        seconds(0.1);
        EXPECT_EQ(arrow.shown(), holds);
        arrow.findOrUse();
        EXPECT_FALSE(arrow.shown()) << "a find hides it";
        arrow.pause();
        seconds(30);
        EXPECT_FALSE(arrow.shown()) << "paused with the play";
        arrow.resume();
        seconds(10);
        // No time ran between the find and the pause, so the full 10 s are still due after the
        // resume; the 30 s spent paused count for nothing.
        EXPECT_EQ(arrow.shown(), holds) << "10 s after the find";
    }
}

}  // namespace
}  // namespace qlm::hog
