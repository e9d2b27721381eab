#include "com/tarnwick/core/StageFrameTicker.h"

#include <gtest/gtest.h>

#include "com/tarnwick/utils/ExtendedTimer.h"
#include "runtime/display/Stage.h"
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
    stage.advanceFrame(0.040, nullptr);
    EXPECT_DOUBLE_EQ(ticker->nowMs(), 40);
    EXPECT_EQ(timer.currentCount(), 1);
    stage.advanceFrame(0.060, nullptr);
    EXPECT_EQ(timer.currentCount(), 4);
    EXPECT_EQ(completions, 1);
}

}  // namespace
}  // namespace tarnwick::core
