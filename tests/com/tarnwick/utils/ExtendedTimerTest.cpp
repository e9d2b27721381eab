/*
 * Drives ExtendedTimer with a manual clock on which one advance is one frame, and checks which
 * ticks each frame yields and when the timer completes. Listeners write each event with its clock
 * time into a shared list that the tests compare. Beyond plain counting, the tests cover pausing,
 * stopping, resetting, changing the delay, the class-wide list of running timers, and listeners
 * that stop or destroy the timer during a tick.
 */
#include "com/tarnwick/utils/ExtendedTimer.h"

#include <gtest/gtest.h>

#include "com/tarnwick/core/Props.h"
#include "support/FreshState.h"

namespace tarnwick::utils {
namespace {

using core::ManualFrameTicker;

// The clock is a member and the timers are locals of the tests, so each timer is destroyed before
// the clock it points to.
class ExtendedTimerTest : public qlmtest::FreshState {
protected:
    // Records "T<count>" for each TIMER and "C" for TIMER_COMPLETE, with the clock time.
    void record(ExtendedTimer& t) {
        _subs.push_back(t.addEventListener(std::string(TimerEvent::TIMER), [this, &t](rt::Event&) {
            events.push_back("T" + std::to_string(t.currentCount()) + "@" +
                             core::numberToText(clock.nowMs()));
        }));
        _subs.push_back(t.addEventListener(std::string(TimerEvent::TIMER_COMPLETE), [this](rt::Event&) {
            events.push_back("C@" + core::numberToText(clock.nowMs()));
        }));
    }
    void frames(std::initializer_list<double> steps) {
        for (double s : steps) clock.advance(s);
    }
    ManualFrameTicker clock;
    std::vector<std::string> events;
    std::vector<rt::Subscription> _subs;
};

TEST_F(ExtendedTimerTest, FramesCountWholePeriods) {
    struct Case {
        const char* name;
        double delay;
        int repeat;
        bool makeUp;
        std::vector<double> steps;
        std::vector<std::string> expected;
    } cases[] = {
        {"long frame collapses into one tick", 1000, 3, false, {3500}, {"T3@3500", "C@3500"}},
        {"long frame with make-up ticks", 1000, 3, true, {3500}, {"T1@3500", "T2@3500", "T3@3500", "C@3500"}},
        {"ordinary frames", 25, 0, false, {10, 10, 10, 30, 24}, {"T1@30", "T2@60", "T3@84"}},
        {"short frames never skip a period",
         1000,
         2,
         false,
         {999, 1, 999, 1},
         {"T1@1000", "T2@2000", "C@2000"}},
        {"a period left over counts later", 1000, 0, false, {1500, 400, 100}, {"T1@1500", "T2@2000"}},
        {"fractional end time is cut", 33.4, 3, false, {100.5}, {"T2@100.5", "C@100.5"}},
        {"endless timer never completes", 10, 0, false, {100000}, {"T10000@100000"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        events.clear();
        _subs.clear();
        ExtendedTimer t(c.delay, c.repeat, &clock);
        // The clock runs on from case to case, so the expected times, written from 0, are shifted
        // by this start.
        double origin = clock.nowMs();
        t.makeUpTimerEvents = c.makeUp;
        record(t);
        t.start();
        for (double s : c.steps) clock.advance(s);
        std::vector<std::string> expected;
        for (const auto& e : c.expected) {
            auto at = e.find('@');
            expected.push_back(e.substr(0, at + 1) +
                               core::numberToText(origin + std::stod(e.substr(at + 1))));
        }
        EXPECT_EQ(events, expected) << "times are counted from the start of the case";
        // The listeners refer to t, which ends with this pass of the loop, so they are dropped
        // first.
        _subs.clear();
    }
}

TEST_F(ExtendedTimerTest, PausedAndStoppedSpansDoNotCount) {
    ExtendedTimer paused(1000, 2, &clock);
    ExtendedTimer stopped(1000, 2, &clock);
    record(paused);
    paused.start();
    stopped.start();
    clock.advance(500);
    paused.pause();
    stopped.stop();
    EXPECT_TRUE(paused.paused());
    clock.advance(10000);
    EXPECT_TRUE(events.empty());
    paused.resume();
    stopped.start();
    // Both timers had 500 ms behind them. The first frame brings them to 1500 and one tick, the
    // second to 2000 and the end. A start after stop() therefore continues the count; from zero,
    // the stopped timer would reach only 1.
    frames({1000, 500});
    EXPECT_EQ(events, (std::vector<std::string>{"T1@11500", "T2@12000", "C@12000"}))
        << "the 10 s pause moves every tick 10 s later";
    EXPECT_EQ(stopped.currentCount(), 2);
    EXPECT_FALSE(stopped.running());
}

TEST_F(ExtendedTimerTest, FinishedTimerWaitsForReset) {
    ExtendedTimer t(100, 1, &clock);
    record(t);
    // running() tells that the timer has not finished, not that it has been started.
    EXPECT_TRUE(t.running()) << "running before the first start";
    t.start();
    clock.advance(100);
    EXPECT_FALSE(t.running());
    // Has no effect on a finished timer: the next 500 ms add no events until reset() is called.
    t.start();
    clock.advance(500);
    EXPECT_EQ(events, (std::vector<std::string>{"T1@100", "C@100"}));
    t.reset();
    EXPECT_TRUE(t.running());
    EXPECT_EQ(t.currentCount(), 0);
    t.start();
    clock.advance(100);
    EXPECT_EQ(events.back(), "C@700") << "after reset the timer starts afresh from now";
}

TEST_F(ExtendedTimerTest, SettingTheDelayResetsAndNeedsANewStart) {
    ExtendedTimer t(100, 10, &clock);
    t.start();
    clock.advance(250);
    EXPECT_EQ(t.currentCount(), 2);
    // Counted in whole periods: (10 - 2) x 100 = 800, although 250 of the 1000 ms have passed.
    EXPECT_DOUBLE_EQ(t.timeLeft(), 800);
    t.setDelay(50);
    EXPECT_EQ(t.currentCount(), 0);
    clock.advance(500);
    EXPECT_EQ(t.currentCount(), 0) << "not started again";
    t.slowDown(2.5);
    EXPECT_DOUBLE_EQ(t.delay(), 125);
    t.speedUp(3);
    // 125 / 3 = 41.67 is cut to 41. By the same rule 41 / 100 becomes 0, which is refused below
    // just as setDelay(0) is.
    EXPECT_DOUBLE_EQ(t.delay(), 41);
    EXPECT_THROW(t.setDelay(0), std::invalid_argument);
    EXPECT_THROW(ExtendedTimer(-5, 1, &clock), std::invalid_argument);
    EXPECT_THROW(t.speedUp(100), std::invalid_argument) << "a delay cut to 0 would never end a frame's count";
}

TEST_F(ExtendedTimerTest, PauseAllAndResumeAllWalkTheRunningTimers) {
    // idle is not started, so it is not in the list and pauseAllTimers() passes it by.
    ExtendedTimer a(100, 0, &clock), b(100, 0, &clock), idle(100, 0, &clock);
    a.start();
    b.start();
    EXPECT_EQ(ExtendedTimer::runningTimers().size(), 2u);
    ExtendedTimer::pauseAllTimers();
    EXPECT_TRUE(a.paused() && b.paused());
    EXPECT_FALSE(idle.paused());
    EXPECT_EQ(ExtendedTimer::runningTimers().size(), 2u) << "paused timers stay listed";
    clock.advance(1000);
    ExtendedTimer::resumeAllTimers();
    // The second spent paused does not count, so this frame completes the first period.
    clock.advance(100);
    EXPECT_EQ(a.currentCount(), 1);
    b.stop();
    EXPECT_EQ(ExtendedTimer::runningTimers(), std::vector<ExtendedTimer*>{&a});
    {
        ExtendedTimer gone(10, 0, &clock);
        gone.start();
    }
    EXPECT_EQ(ExtendedTimer::runningTimers().size(), 1u) << "a destroyed timer leaves the list";
}

TEST_F(ExtendedTimerTest, ListenerThatStopsTheTimerEndsTheFramesTicks) {
    ExtendedTimer t(100, 5, &clock);
    t.makeUpTimerEvents = true;
    int ticks = 0;
    auto sub = t.addEventListener(std::string(TimerEvent::TIMER), [&](rt::Event&) {
        if (++ticks == 2) t.stop();
    });
    t.start();
    // The frame covers all five periods, but the stop in the second tick holds back the other
    // three and takes the timer off the clock.
    clock.advance(1000);
    EXPECT_EQ(ticks, 2);
    EXPECT_TRUE(t.running()) << "stopped, not finished";
    EXPECT_FALSE(clock.hasFrameListeners());
}

TEST_F(ExtendedTimerTest, ListenerMayDestroyTheTimer) {
    auto t = std::make_unique<ExtendedTimer>(100, 3, &clock);
    t->makeUpTimerEvents = true;
    int ticks = 0;
    auto sub = t->addEventListener(TimerEvent::TIMER, [&](rt::Event&) {
        ++ticks;
        // Destroys the timer while it is still dispatching. It may not touch its own members after
        // this, so the remaining make-up ticks are dropped. The subscription outlives its timer
        // here and is released only when the test ends.
        t.reset();
    });
    t->start();
    clock.advance(1000);
    EXPECT_EQ(ticks, 1);
    EXPECT_EQ(t, nullptr);
    EXPECT_TRUE(ExtendedTimer::runningTimers().empty());
    // One more frame shows that the clock holds no listener of the destroyed timer.
    clock.advance(1000);
}

}  // namespace
}  // namespace tarnwick::utils
