/*
 * Moves a property from the value it has when the tween starts to an end value, by hand-fed frame
 * times, and checks values, callbacks and lifetime. A tween waits out its delay, reads the start
 * value, eases towards the end, and then reports completion and hands over to the next tween of
 * its chain, if there is one. Tests can advance a tween directly, but leaving the list, replacing
 * other tweens and running a chain are watched through a juggler. Many expected values come from
 * linear easing, so they can be worked out from the share of time passed.
 */
#include "runtime/tween/Tween.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "runtime/display/Quad.h"
#include "runtime/tween/Juggler.h"

namespace rt {
namespace {

// A plain property with getter and setter, so that the values can be read without a display
// object.
struct Box {
    float x = 0;
    float getX() const { return x; }
    void setX(float v) { x = v; }
};

TEST(Tween, LinearByDefaultWithDelayOnTheFrameClock) {
    auto box = std::make_shared<Box>();
    auto t = std::make_shared<Tween>(box, 2.0);
    t->animate(box.get(), &Box::getX, &Box::setX, 100);
    t->setDelay(1);
    Juggler j;
    j.add(t);
    struct Step {
        double dt;
        float x;
    };
    // The first second is delay. After that two seconds cover 100 units, so half a second is worth
    // 25.
    const Step steps[] = {{0.5, 0}, {0.5, 0}, {0.5, 25}, {1.0, 75}, {0.5, 100}};
    for (const auto& s : steps) {
        j.advanceTime(s.dt);
        EXPECT_FLOAT_EQ(box->x, s.x) << "at " << j.elapsedTime() << " s";
    }
    EXPECT_TRUE(t->isComplete());
    EXPECT_FALSE(j.contains(t.get()));
}

TEST(Tween, EasingByName) {
    struct Row {
        const char* name;
        float at25, at50;
    };
    // The figures follow from the powers: at 0.25 ease-in gives 0.25 * 0.25 = 0.0625 and ease-out
    // gives 1 - 0.75 * 0.75 = 0.4375. The names ease-out, ease-out-quad and easeOut lead to the
    // same curve.
    const Row rows[] = {
        {"linear", 0.25f, 0.5f},
        {"ease-in", 0.0625f, 0.25f},
        {"ease-out", 0.4375f, 0.75f},
        {"ease-out-quad", 0.4375f, 0.75f},
        {"ease-in-out", 0.125f, 0.5f},
        {"ease-in-cubic", 0.015625f, 0.125f},
        {"ease-out-cubic", 0.578125f, 0.875f},
        {"ease-in-out-cubic", 0.0625f, 0.5f},
        {"ease-in-out-sine", 0.14644661f, 0.5f},
        {"easeOut", 0.4375f, 0.75f},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        auto f = Transitions::get(r.name);
        EXPECT_NEAR(f(0.25f), r.at25, 1e-5);
        EXPECT_NEAR(f(0.5f), r.at50, 1e-5);
        EXPECT_NEAR(f(0), 0, 1e-6);
        EXPECT_NEAR(f(1), 1, 1e-6);
    }
    // Elastic curves swing past their range on the way, so just their two ends are pinned down
    // here.
    for (const char* elastic : {"ease-out-elastic", "ease-in-out-elastic", "ease-in-elastic"}) {
        SCOPED_TRACE(elastic);
        auto f = Transitions::get(elastic);
        EXPECT_NEAR(f(0), 0, 1e-6);
        EXPECT_NEAR(f(1), 1, 1e-6);
    }
    EXPECT_GT(Transitions::get("ease-out-elastic")(0.2f), 1.0f) << "elastic out overshoots early";
    EXPECT_THROW(Transitions::get("bogus"), std::invalid_argument);
}

TEST(Tween, CallbacksRunInOrderAndCanBeCleared) {
    // The tween gets a bare address and no shared target, so it cannot notice the box going away.
    // The box is declared first so that it outlives the tween.
    Box box;
    auto t = std::make_shared<Tween>(1.0);
    t->animate(&box, &Box::getX, &Box::setX, 10);
    std::vector<std::string> calls;
    t->setOnStart([&] { calls.push_back("start"); });
    t->setOnUpdate([&] { calls.push_back("update " + std::to_string(static_cast<int>(box.x))); });
    t->setOnComplete([&] { calls.push_back("complete"); });
    t->advanceTime(0.5);
    // Clearing the callback takes effect at once: the last frame completes the tween without a
    // second update entry.
    t->setOnUpdate(nullptr);
    t->advanceTime(0.6);
    EXPECT_EQ(calls, (std::vector<std::string>{"start", "update 5", "complete"}));
}

TEST(Tween, DelayCanBeReadAndChangedWhileWaiting) {
    Box box;
    Tween t(1.0);
    t.animate(&box, &Box::getX, &Box::setX, 10);
    t.setDelay(2);
    t.advanceTime(1);
    EXPECT_DOUBLE_EQ(t.delay(), 2);
    // The new delay is measured from the tween's start, so the second already waited still counts.
    t.setDelay(t.delay() + 2);  // now waits 4 s from its start: 3 more
    t.advanceTime(2.5);
    EXPECT_FLOAT_EQ(box.x, 0);
    EXPECT_FALSE(t.isStarted());
    t.advanceTime(1);
    // Of this second, 0.5 s finish the delay and 0.5 s run the tween, which is half of the way to
    // 10.
    EXPECT_FLOAT_EQ(box.x, 5);
}

TEST(Tween, StartValueIsReadWhenDelayEnds) {
    Box box;
    Tween t(1.0);
    t.animate(&box, &Box::getX, &Box::setX, 10);
    t.setDelay(1);
    t.advanceTime(0.5);
    box.x = 6;  // changed while the tween waited
    t.advanceTime(1.0);
    // The run starts at 6, not at the 0 found when animate was called: half of the way from 6 to
    // 10 is 8.
    EXPECT_FLOAT_EQ(box.x, 8);
}

TEST(Tween, ChainRunsEachLinkWithItsOwnDelayCarryingOverTime) {
    Box box;
    auto first = std::make_shared<Tween>(1.0);
    first->animate(&box, &Box::getX, &Box::setX, 10);
    auto second = std::make_shared<Tween>(1.0);
    second->animate(&box, &Box::getX, &Box::setX, 0);
    second->setDelay(0.5);
    first->setNextTween(second);
    Juggler j;
    j.add(first);
    j.advanceTime(1.25);  // first done; 0.25 s of second's delay gone
    EXPECT_FLOAT_EQ(box.x, 10);
    EXPECT_TRUE(j.contains(second.get()));
    j.advanceTime(0.75);  // 0.5 s into second
    // The 0.75 s first use up the 0.25 s of delay that remain; the other 0.5 s take the second
    // tween half of the way from 10 to 0.
    EXPECT_FLOAT_EQ(box.x, 5);
    j.advanceTime(0.5);
    EXPECT_FLOAT_EQ(box.x, 0);
    EXPECT_EQ(j.size(), 0);
}

TEST(Tween, RewindJumpToEndAndRewindAndDrop) {
    struct Row {
        const char* name;
        int action;  // 0 rewind, 1 jump to end, 2 rewind and drop
        float x;
        bool complete;
        int completions;
    };
    // All three start half way at x = 5. Rewinding and dropping puts the start value back yet
    // marks the tween complete, so it leaves the juggler without calling the completion callback.
    const Row rows[] = {
        {"RewindRestoresStartAndWaitsAgain", 0, 0, false, 0},
        {"JumpToEndFinishesAsIfTimeWereUp", 1, 10, true, 1},
        {"RewindAndDropCompletesSilently", 2, 0, true, 0},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        Box box;
        auto t = std::make_shared<Tween>(2.0);
        t->animate(&box, &Box::getX, &Box::setX, 10);
        int completions = 0;
        t->setOnComplete([&] { ++completions; });
        Juggler j;
        j.add(t);
        j.advanceTime(1);
        ASSERT_FLOAT_EQ(box.x, 5) << "fixture: the tween must be half way";
        if (r.action == 0) t->rewind();
        if (r.action == 1) t->jumpToEnd();
        if (r.action == 2) t->rewindAndDrop();
        EXPECT_FLOAT_EQ(box.x, r.x);
        EXPECT_EQ(t->isComplete(), r.complete);
        EXPECT_EQ(completions, r.completions);
        j.advanceTime(0.5);
        // The juggler drops a finished tween when it next advances, so the check comes after a
        // further frame.
        EXPECT_EQ(j.contains(t.get()), !r.complete);
        if (r.action == 0) {
            // Playing again from 0, half a second of the two gives a quarter of 10.
            EXPECT_FLOAT_EQ(box.x, 2.5f) << "a rewound tween plays again";
        }
    }
}

TEST(Tween, JumpToEndCompletesAtOnceHoweverLittleTimeHasPassed) {
    struct Row {
        const char* name;
        double delay, duration, passed;
    };
    // Times that do not add up exactly in binary: the jump must not fall short of the end.
    const Row rows[] = {
        {"NothingPassedYet", 0.5, 0.1, 0},
        {"PartOfTheDelay", 2.0, 0.3, 1.0 / 60},
        {"MostOfTheDelay", 0.7, 0.1, 0.05},
        {"NoDelay", 0, 0.3, 1.0 / 60},
        {"ALongTweenJustAfterItsDelay", 0.25, 1.0, 0.1},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        Box box;
        auto t = std::make_shared<Tween>(r.duration);
        t->animate(&box, &Box::getX, &Box::setX, 10);
        t->setDelay(r.delay);
        int completions = 0;
        t->setOnComplete([&] { ++completions; });
        Juggler j;
        j.add(t);
        if (r.passed > 0) j.advanceTime(r.passed);
        // The jump has to cover the rest of the delay as well as the duration, whatever rounding
        // is left in the time passed so far.
        t->jumpToEnd();
        EXPECT_TRUE(t->isComplete());
        EXPECT_EQ(completions, 1);
        EXPECT_FLOAT_EQ(box.x, 10);
        EXPECT_DOUBLE_EQ(t->progress(), 1.0);
        // One more frame lets the juggler drop the tween, and must not complete it a second time.
        j.advanceTime(0.1);
        EXPECT_FALSE(j.contains(t.get()));
        EXPECT_EQ(completions, 1);
    }
}

TEST(Tween, TheFrameThatEndsItsTimeCompletesIt) {
    Box box;
    auto t = std::make_shared<Tween>(0.1);
    t->animate(&box, &Box::getX, &Box::setX, 10);
    t->setDelay(0.5);
    Juggler j;
    j.add(t);
    j.advanceTime(0.6);  // -0.5 + 0.6 falls just short of 0.1 in binary
    // 0.6 - 0.5 gives 0.09999999999999998 in doubles. A strict comparison with 0.1 would keep the
    // tween running for another frame, just short of 10.
    EXPECT_TRUE(t->isComplete());
    EXPECT_FLOAT_EQ(box.x, 10);
}

TEST(Tween, ZeroDurationCompletesOnItsFirstAdvance) {
    struct Row {
        const char* name;
        double delay;
        double firstStep;
        int updatesAfterFirst;
    };
    // Without a delay the first frame finishes it; with one, the frame that ends the delay does.
    const Row rows[] = {{"NoDelay", 0, 0.016, 1}, {"WithDelay", 0.5, 0.25, 0}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        Box box;
        auto t = std::make_shared<Tween>(0.0);
        t->animate(&box, &Box::getX, &Box::setX, 10);
        t->setDelay(r.delay);
        int updates = 0, completions = 0;
        // -1 lies outside the range from 0 to 10, so it shows that no update has come yet.
        float seenOnUpdate = -1;
        t->setOnUpdate([&] {
            ++updates;
            seenOnUpdate = box.x;
        });
        t->setOnComplete([&] { ++completions; });
        Juggler j;
        j.add(t);
        j.advanceTime(r.firstStep);
        EXPECT_EQ(updates, r.updatesAfterFirst);
        j.advanceTime(0.5);
        // In the first row this second frame comes after completion and must add nothing. A zero
        // duration must also avoid dividing by zero when the progress is worked out, and go
        // straight to the end value.
        EXPECT_EQ(updates, 1) << "one update, with the end values";
        EXPECT_FLOAT_EQ(seenOnUpdate, 10);
        EXPECT_EQ(completions, 1);
        EXPECT_TRUE(t->isComplete());
        EXPECT_FALSE(j.contains(t.get()));
    }
}

TEST(Tween, RewoundChainReplaysFromTheStart) {
    Box box;
    auto first = std::make_shared<Tween>(1.0);
    first->animate(&box, &Box::getX, &Box::setX, 10);
    auto second = std::make_shared<Tween>(1.0);
    // This link starts from where the first one ends, so it runs from 10 to 20.
    second->animate(&box, &Box::getX, &Box::setX, 20);
    first->setNextTween(second);
    Juggler j;
    j.add(first);
    j.advanceTime(1);
    j.advanceTime(1);
    ASSERT_FLOAT_EQ(box.x, 20);
    first->rewind();
    // Rewinding the first link returns to its own start value, 0, and not to the 10 from which the
    // second began.
    EXPECT_FLOAT_EQ(box.x, 0);
    // The finished chain has left the juggler, so it must be added again to play.
    j.add(first);
    j.advanceTime(1);
    j.advanceTime(0.5);
    // One second brings the first link to 10, and half a second of the second adds 5. The second
    // had completed before, so it must be made ready again to play here.
    EXPECT_FLOAT_EQ(box.x, 15);
}

TEST(Tween, ChainRewoundWhileItsSecondLinkRunsReplaysFromTheStart) {
    Box box;
    auto first = std::make_shared<Tween>(1.0);
    first->animate(&box, &Box::getX, &Box::setX, 10);
    auto second = std::make_shared<Tween>(1.0);
    second->animate(&box, &Box::getX, &Box::setX, 20);
    first->setNextTween(second);
    Juggler j;
    j.add(first);
    j.advanceTime(1);
    j.advanceTime(0.5);
    ASSERT_TRUE(j.contains(second.get())) << "fixture: the second link must be running";
    ASSERT_FLOAT_EQ(box.x, 15);
    first->rewind();
    EXPECT_FLOAT_EQ(box.x, 0);
    // The second link was still in the juggler when the chain was rewound. If it kept running
    // beside the first, both would write to x in the same frames.
    j.add(first);
    std::vector<float> xs;
    std::vector<int> running;
    for (int i = 0; i < 4; ++i) {
        j.advanceTime(0.5);
        xs.push_back(box.x);
        running.push_back(j.size());
    }
    // The second link takes over within the frame that ends the first, so the list holds one entry
    // until the last frame empties it.
    EXPECT_EQ(xs, (std::vector<float>{5, 10, 15, 20}));
    EXPECT_EQ(running, (std::vector<int>{1, 1, 1, 0})) << "one link at a time";
    EXPECT_TRUE(second->isComplete());
    EXPECT_EQ(j.size(), 0);
}

TEST(Tween, ChainLoopingBackRunsEndlesslyAndRewindsSafely) {
    Box box;
    auto there = std::make_shared<Tween>(1.0);
    there->animate(&box, &Box::getX, &Box::setX, 10);
    auto back = std::make_shared<Tween>(1.0);
    back->animate(&box, &Box::getX, &Box::setX, 0);
    there->setNextTween(back);
    // The two tweens now own each other, and each has to start afresh when its turn comes round
    // again.
    back->setNextTween(there);
    Juggler j;
    j.add(there);
    std::vector<float> xs;
    for (int i = 0; i < 10; ++i) {
        j.advanceTime(0.5);
        xs.push_back(box.x);
    }
    // Each link takes two steps: 5 and 10 on the way out, 5 and 0 on the way back. The tenth step
    // ends the third way out.
    EXPECT_EQ(xs, (std::vector<float>{5, 10, 5, 0, 5, 10, 5, 0, 5, 10}));
    EXPECT_EQ(j.size(), 1);
    // Following the next links without remembering where the walk began would never end here.
    there->rewind();  // must not go round the loop for ever
    j.purge();
    back->setNextTween(nullptr);  // the loop holds itself: whoever made it breaks it
}

TEST(Tween, StopsWhenItsTargetDies) {
    auto q = std::make_shared<Quad>(1, 1);
    // Passing the shared pointer to the constructor is what lets the tween notice that its target
    // is gone; the address given to animate could not tell it.
    auto t = std::make_shared<Tween>(q, 1.0);
    t->animate(q.get(), &DisplayObject::x, &DisplayObject::setX, 100);
    Juggler j;
    j.add(t);
    j.advanceTime(0.5);
    EXPECT_FLOAT_EQ(q->x(), 50);
    q.reset();
    j.advanceTime(0.1);  // must not touch the dead quad
    // The tween is taken out of the list, not left there idle until its second is over.
    EXPECT_EQ(j.size(), 0);
}

TEST(Tween, SeveralTweensOnOneTargetUnlessOverwrite) {
    auto q = std::make_shared<Quad>(1, 1);
    Juggler j;
    auto moveX = std::make_shared<Tween>(q, 1.0);
    moveX->animate(q.get(), &DisplayObject::x, &DisplayObject::setX, 10);
    auto moveY = std::make_shared<Tween>(q, 1.0);
    moveY->animate(q.get(), &DisplayObject::y, &DisplayObject::setY, 10);
    j.add(moveX);
    j.add(moveY);
    j.advanceTime(0.5);
    EXPECT_FLOAT_EQ(q->x(), 5);
    EXPECT_FLOAT_EQ(q->y(), 5);
    auto takeOver = std::make_shared<Tween>(q, 1.0);
    takeOver->animate(q.get(), &DisplayObject::alpha, &DisplayObject::setAlpha, 0);
    // The flag must be set before the tween is added, since the others are removed during add: the
    // size is already 1 with no frame in between.
    takeOver->setOverwrite(true);
    j.add(takeOver);
    // Sharing the target is enough to be replaced: x and y stop too, although the new tween
    // changes alpha.
    EXPECT_EQ(j.size(), 1);
    EXPECT_TRUE(j.contains(takeOver.get()));
}

TEST(Tween, PausedTweenKeepsItsPlace) {
    Box box;
    Tween t(1.0);
    t.animate(&box, &Box::getX, &Box::setX, 10);
    t.advanceTime(0.5);
    t.setPaused(true);
    t.advanceTime(10);
    EXPECT_FLOAT_EQ(box.x, 5);
    t.setPaused(false);
    t.advanceTime(0.25);
    // The ten paused seconds do not count: 0.5 + 0.25 of one second gives 7.5.
    EXPECT_FLOAT_EQ(box.x, 7.5f);
}

}  // namespace
}  // namespace rt
