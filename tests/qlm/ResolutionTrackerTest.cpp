/*
 * Checks the ratios ResolutionTracker derives from the screen's and the stage's sizes, and its
 * full-screen query. Tests call setScreen with a stage and the screen's size, then setStageSize,
 * and read the static results after both. As that state is shared by the whole process, the
 * fixture resets the registry before and after each test.
 */
#include "qlm/ResolutionTracker.h"

#include <gtest/gtest.h>

#include "com/tarnwick/core/SingletonRegistry.h"
#include "runtime/display/Stage.h"

namespace {

using qlm::ResolutionTracker;

class ResolutionTrackerTest : public ::testing::Test {
protected:
    void SetUp() override { tarnwick::core::SingletonRegistry::resetAll(); }
    // Tests hand the tracker the address of a stage on their own stack, which is gone by now; this
    // reset runs before another test can query the tracker.
    void TearDown() override { tarnwick::core::SingletonRegistry::resetAll(); }
};

// Heights set the scale. In the second row 1440 / 768 is 1.875, so the 1024 wide stage grows to
// 1920 and leaves (2560 - 1920) / 2 = 320 at each side. With no screen known, the stage-to-screen
// ratio is 0 and the resize ratio is 1, not a division by zero.
TEST_F(ResolutionTrackerTest, TheRatiosFollowTheStageAndTheScreen) {
    struct Row {
        const char* name;
        double screenWidth, screenHeight, stageWidth, stageHeight;
        double aspect, artToStage, stageToScreen, resize, frame;
    } rows[] = {
        {"a stage of half the screen", 2048, 1536, 1024, 768, 1024.0 / 768, 768 / 1042.0, 0.5, 2, 0},
        {"a wider screen: bands at the sides", 2560, 1440, 1024, 768, 1024.0 / 768, 768 / 1042.0,
         768 / 1440.0, 1440 / 768.0, (2560 - 1024 * (1440 / 768.0)) / 2},
        {"the art's own height", 1389, 1042, 1389, 1042, 1389 / 1042.0, 1, 1, 1, 0},
        {"no screen known", 0, 0, 800, 600, 800 / 600.0, 600 / 1042.0, 0, 1, 0},
    };
    rt::Stage stage{1024, 768};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        ResolutionTracker::setScreen(&stage, row.screenWidth, row.screenHeight);
        ResolutionTracker::setStageSize(row.stageWidth, row.stageHeight);
        EXPECT_DOUBLE_EQ(ResolutionTracker::STAGE_WIDTH, row.stageWidth);
        EXPECT_DOUBLE_EQ(ResolutionTracker::STAGE_HEIGHT, row.stageHeight);
        EXPECT_DOUBLE_EQ(ResolutionTracker::ASPECT_RATIO, row.aspect);
        EXPECT_DOUBLE_EQ(ResolutionTracker::ART_TO_STAGE_RATIO, row.artToStage);
        EXPECT_DOUBLE_EQ(ResolutionTracker::STAGE_TO_SCREEN_RATIO, row.stageToScreen);
        EXPECT_DOUBLE_EQ(ResolutionTracker::resizeRatio(), row.resize);
        EXPECT_DOUBLE_EQ(ResolutionTracker::frameWidth(), row.frame);
    }
}

// A size with a zero height or a negative width is ignored as a whole, so the height and ratios of
// the last good call stay in force.
TEST_F(ResolutionTrackerTest, AStageWithoutHeightLeavesTheRatiosAsTheyWere) {
    rt::Stage stage{1024, 768};
    ResolutionTracker::setScreen(&stage, 2048, 1536);
    ResolutionTracker::setStageSize(1024, 768);
    ResolutionTracker::setStageSize(1024, 0);
    ResolutionTracker::setStageSize(-5, 768);
    EXPECT_DOUBLE_EQ(ResolutionTracker::STAGE_HEIGHT, 768);
    EXPECT_DOUBLE_EQ(ResolutionTracker::ASPECT_RATIO, 1024.0 / 768);
    EXPECT_DOUBLE_EQ(ResolutionTracker::resizeRatio(), 2);
}

TEST_F(ResolutionTrackerTest, FullScreenIsEitherFullScreenState) {
    EXPECT_FALSE(ResolutionTracker::FULLSCREEN()) << "no stage known";
    rt::Stage stage{1024, 768};
    ResolutionTracker::setScreen(&stage, 2048, 1536);
    struct Row {
        rt::FullScreenState state;
        bool full;
    } rows[] = {{rt::FullScreenState::Normal, false},
                {rt::FullScreenState::FullScreen, true},
                {rt::FullScreenState::FullScreenInteractive, true}};
    for (const auto& row : rows) {
        // Changed after setScreen on purpose: the tracker must look at the stage on each query, as
        // a state remembered from setScreen would stay at Normal.
        stage.setFullScreenState(row.state);
        EXPECT_EQ(ResolutionTracker::FULLSCREEN(), row.full) << static_cast<int>(row.state);
    }
}

}  // namespace
