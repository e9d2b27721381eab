/*
 * Feeds a timer with frame times in seconds, while its delay is in milliseconds, and checks the
 * count and the events that come out. A frame adds every whole delay that has passed to the count
 * but sends at most one tick, and reaching the repeat count sends the completion and stops the
 * timer. A timer counts after start(), whether it is advanced by hand or by a juggler. Pausing all
 * timers is a shared switch, so it must be undone within the test.
 */
#include "runtime/tween/FrameTimer.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "runtime/tween/Juggler.h"

namespace rt {
namespace {

// The handlers keep the addresses of the log and of the timer, so neither may move or go away
// while the timer can still send events.
struct TimerLog {
    std::vector<int> ticks;  // currentCount at each tick
    int completes = 0;
    SubscriptionBag subs;
    void watch(FrameTimer& t) {
        subs +=
            t.addEventListener(FrameTimer::TIMER, [this, &t](Event&) { ticks.push_back(t.currentCount()); });
        subs += t.addEventListener(FrameTimer::TIMER_COMPLETE, [this](Event&) { ++completes; });
    }
};

TEST(FrameTimer, AtMostOneTickPerFrameCountingEveryWholeDelay) {
    FrameTimer t(20, 0);
    TimerLog log;
    log.watch(t);
    t.start();
    t.advanceTime(0.015);
    EXPECT_TRUE(log.ticks.empty());
    t.advanceTime(0.010);  // 25 ms: one tick
    t.advanceTime(0.070);  // 95 ms: four whole delays passed, one event
    EXPECT_EQ(log.ticks, (std::vector<int>{1, 4}));
    // 95 ms less four delays of 20 ms leaves 15 ms towards the next tick.
    EXPECT_NEAR(t.elapsedInDelay(), 15, 1e-6);
}

TEST(FrameTimer, CompletesAfterDelayTimesRepeatOfRunningTime) {
    auto t = std::make_shared<FrameTimer>(25, 400);
    TimerLog log;
    log.watch(*t);
    Juggler j;
    j.add(t);
    t->start();
    for (int i = 0; i < 599; ++i) j.advanceTime(1.0 / 60);  // 9.983 s
    EXPECT_EQ(log.completes, 0);
    // 9983 ms hold 399 whole delays of 25 ms; the 400th ends exactly at 10 s.
    EXPECT_EQ(t->currentCount(), 399);
    j.advanceTime(1.0 / 60);  // 10 s
    EXPECT_EQ(log.completes, 1);
    EXPECT_EQ(t->currentCount(), 400);
    EXPECT_FALSE(t->running());
    j.advanceTime(1);
    EXPECT_EQ(log.completes, 1);
}

TEST(FrameTimer, StopResumesResetAndDelayChangeClear) {
    FrameTimer t(100, 3);
    TimerLog log;
    log.watch(t);
    t.start();
    t.advanceTime(0.06);
    t.stop();
    t.advanceTime(5);  // stopped: not counted
    t.start();
    t.advanceTime(0.04);  // 60 + 40 = one delay
    EXPECT_EQ(log.ticks, std::vector<int>{1});
    t.reset();
    EXPECT_FALSE(t.running());
    EXPECT_EQ(t.currentCount(), 0);
    t.start();
    t.advanceTime(0.05);
    t.setDelay(200);  // clears the count and the time run, keeps running
    // The 50 ms run before the change are dropped. Had they been kept, the next 150 ms would have
    // filled the new delay of 200 ms and ticked too early.
    EXPECT_TRUE(t.running());
    t.advanceTime(0.15);
    EXPECT_EQ(log.ticks, std::vector<int>{1});
    t.advanceTime(0.05);
    EXPECT_EQ(log.ticks, (std::vector<int>{1, 1}));
    EXPECT_THROW(t.setDelay(0), std::invalid_argument);
}

TEST(FrameTimer, LongFrameCompletesWithOneTickAndStartAfterCompletionStartsOver) {
    FrameTimer t(500, 3);
    TimerLog log;
    log.watch(t);
    t.start();
    t.advanceTime(10);
    // Ten seconds hold twenty delays of 500 ms, but the count is cut at 3.
    EXPECT_EQ(log.ticks, std::vector<int>{3}) << "the count never passes repeatCount";
    EXPECT_EQ(log.completes, 1);
    t.start();
    EXPECT_EQ(t.currentCount(), 0);
    t.advanceTime(0.5);
    EXPECT_EQ(t.currentCount(), 1);
}

TEST(FrameTimer, PauseAllHoldsEveryTimer) {
    FrameTimer a(10), b(10);
    a.start();
    b.start();
    FrameTimer::pauseAll();
    a.advanceTime(1);
    b.advanceTime(1);
    // The second advanced during the pause is lost, not made up afterwards, so the next 10 ms give
    // a count of 1.
    FrameTimer::resumeAll();
    EXPECT_EQ(a.currentCount(), 0);
    a.advanceTime(0.01);
    EXPECT_EQ(a.currentCount(), 1);
}

TEST(FrameTimer, ListenerMayStopTheTimerOnTick) {
    FrameTimer t(10, 0);
    Subscription s = t.addEventListener(FrameTimer::TIMER, [&](Event&) { t.stop(); });
    t.start();
    t.advanceTime(0.01);
    t.advanceTime(0.01);
    EXPECT_EQ(t.currentCount(), 1);
}

}  // namespace
}  // namespace rt
