/*
 * Checks that a timer follows the frames of a stage, with time taken from the frame lengths or,
 * when one is given, from a clock.
 */
#include "com/tarnwick/core/StageFrameTicker.h"

#include <gtest/gtest.h>

#include "com/tarnwick/utils/ExtendedTimer.h"
#include "runtime/display/Stage.h"
#include "runtime/tween/ManualClock.h"
#include "support/FreshState.h"

namespace tarnwick::core {
namespace {

class StageFrameTickerTest : public qlmtest::FreshState {};

TEST_F(StageFrameTickerTest, TimersRunOnTheStagesFrames) {
    rt::Stage stage(320, 240);
    auto ticker = std::make_shared<StageFrameTicker>(stage);
    FrameTicker::setCurrent(ticker);
    utils::ExtendedTimer timer(25, 4);
    int completions = 0;
    auto sub = timer.addEventListener(utils::TimerEvent::TIMER_COMPLETE, [&](rt::Event&) { ++completions; });
    timer.start();
    // At 40 ms one interval of 25 has passed and 15 ms are left over. The next frame brings the
    // total to 100, so the three remaining counts come in a single frame and completion is raised
    // once.
    stage.advanceFrame(0.040, nullptr);
    EXPECT_DOUBLE_EQ(ticker->nowMs(), 40);
    EXPECT_EQ(timer.currentCount(), 1);
    stage.advanceFrame(0.060, nullptr);
    EXPECT_EQ(timer.currentCount(), 4);
    EXPECT_EQ(completions, 1);
}

TEST_F(StageFrameTickerTest, TimeComesFromTheClockWhenThereIsOne) {
    rt::Stage stage(320, 240);
    rt::ManualClock clock;
    StageFrameTicker ticker(stage, &clock);
    utils::ExtendedTimer timer(1000, 0, &ticker);
    timer.start();
    // Two whole intervals of 1000 fit into 2500 ms; the frame's own 16 ms would give no count.
    clock.advanceMillis(2500);
    stage.advanceFrame(0.016, nullptr);
    EXPECT_DOUBLE_EQ(ticker.nowMs(), 2500);
    EXPECT_EQ(timer.currentCount(), 2) << "a long frame counts the clock's time, not the frame's";
}

}  // namespace
}  // namespace tarnwick::core
