/*
 * Advances a juggler by chosen frame times and checks which of its objects run, in what order, and
 * when they leave. Entries run in the order they were added, and the list may be changed from
 * inside a running object: additions wait for the next frame and removals take effect at once.
 * Delayed and repeating calls, tweens and nested jugglers share this one list and the ids it gives
 * out. An object is normally kept alive by its entry, unless it asks to be held weakly.
 */
#include "runtime/tween/Juggler.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace rt {
namespace {

// A minimal animated object that counts its frames; the hook lets a test change the juggler in the
// middle of an advance.
struct Counter : Animatable {
    int advances = 0;
    std::function<void()> onAdvance;
    void advanceTime(double) override {
        ++advances;
        if (onAdvance) onAdvance();
    }
};

TEST(Juggler, ObjectAddedDuringAdvanceStartsNextFrame) {
    Juggler j;
    auto a = std::make_shared<Counter>();
    auto late = std::make_shared<Counter>();
    a->onAdvance = [&] { j.add(late); };
    j.add(a);
    j.advanceTime(0.1);
    EXPECT_EQ(late->advances, 0);
    j.advanceTime(0.1);
    EXPECT_EQ(late->advances, 1);
}

TEST(Juggler, RemovalDuringAdvanceSkipsTheRemovedAndKeepsOrder) {
    Juggler j;
    std::vector<std::string> order;
    auto a = std::make_shared<Counter>(), b = std::make_shared<Counter>(), c = std::make_shared<Counter>();
    Counter* rawA = a.get();
    // The function uses a raw pointer to its own object because a shared one would make the object
    // keep itself alive, and weakA below could never expire.
    a->onAdvance = [&j, &order, &b, rawA] {
        order.push_back("a");
        j.remove(b.get());
        j.remove(rawA);  // removing itself while running is safe
    };
    b->onAdvance = [&] { order.push_back("b"); };
    c->onAdvance = [&] { order.push_back("c"); };
    j.add(a);
    j.add(b);
    j.add(c);
    std::weak_ptr<Counter> weakA = a;
    // From here the juggler's entry is what keeps the object alive, including while its own
    // function removes it.
    a.reset();
    j.advanceTime(0.1);
    // b was still waiting for its turn when a removed it, so it must not run in this frame; c
    // keeps its place.
    EXPECT_EQ(order, (std::vector<std::string>{"a", "c"}));
    EXPECT_TRUE(weakA.expired()) << "released after the advance";
    EXPECT_EQ(j.size(), 1);
}

TEST(Juggler, IdsIdentifyObjectsAndRemoveByIdCancels) {
    Juggler j;
    int calls = 0;
    uint32_t first = j.delayCall([&] { ++calls; }, 0.25);
    // Adding 10 instead of 1 shows in the total which of the two calls ran.
    uint32_t second = j.delayCall([&] { calls += 10; }, 0.25);
    EXPECT_NE(first, second);
    EXPECT_TRUE(j.removeByID(second));
    EXPECT_FALSE(j.removeByID(second));
    j.advanceTime(0.2);
    EXPECT_EQ(calls, 0);
    j.advanceTime(0.05);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(j.containsID(first)) << "a finished call leaves the juggler";
    auto c = std::make_shared<Counter>();
    uint32_t id = j.add(c);
    // Adding the same object again returns its existing id, so it is not advanced twice per frame.
    EXPECT_EQ(j.add(c), id) << "adding twice keeps one entry";
}

TEST(Juggler, RepeatCallFiresForEveryIntervalUntilCountOrRemoval) {
    Juggler j;
    int calls = 0;
    j.repeatCall([&] { ++calls; }, 0.1, 3);
    // Ten frames offer ten intervals, but the count of 3 ends the call after the third.
    for (int i = 0; i < 10; ++i) j.advanceTime(0.1);
    EXPECT_EQ(calls, 3);
    int endless = 0;
    uint32_t id = j.repeatCall([&] { ++endless; }, 0.5);
    j.advanceTime(1.6);  // three whole intervals in one long frame
    // Unlike a timer tick, the function runs once per whole interval: 1.6 / 0.5 gives three runs
    // with 0.1 s left over.
    EXPECT_EQ(endless, 3);
    j.removeByID(id);
    j.advanceTime(5);
    EXPECT_EQ(endless, 3);
}

TEST(Juggler, RepeatingCallRemovedInsideItsOwnCallIsNotCalledAgain) {
    struct Row {
        const char* name;
        int how;  // 0 by id, 1 by object, 2 purge
    };
    const Row rows[] = {{"RemovedById", 0}, {"RemovedAsObject", 1}, {"Purged", 2}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        Juggler j;
        int calls = 0;
        uint32_t id = 0;
        // The function refers to call and id by reference before they have their values; this
        // works because it first runs in advanceTime, after both are set.
        std::shared_ptr<DelayedCall> call = std::make_shared<DelayedCall>(
            [&] {
                ++calls;
                if (r.how == 0) j.removeByID(id);
                if (r.how == 1) j.remove(call.get());
                if (r.how == 2) j.purge();
            },
            0.1, 0);
        id = j.add(call);
        j.advanceTime(0.55);  // five intervals in one frame
        // The removal has to be noticed between two intervals of the same frame, or the other four
        // would still be called.
        EXPECT_EQ(calls, 1);
        j.advanceTime(0.5);
        EXPECT_EQ(calls, 1);
        EXPECT_FALSE(j.containsID(id));
        call.reset();  // the call's function refers to itself
    }
}

TEST(Juggler, PurgeKillsTweensAndCallsEvenDuringAdvance) {
    Juggler j;
    int calls = 0;
    j.delayCall([&] { j.purge(); }, 0.1);
    // This call is due in the same frame as the purge, but it was added later and so is gone
    // before its turn.
    j.delayCall([&] { ++calls; }, 0.1);
    auto t = std::make_shared<Tween>(1.0);
    j.add(t);
    j.advanceTime(0.1);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(j.size(), 0);
}

TEST(Juggler, RemoveTweensOfOneTarget) {
    Juggler j;
    auto a = std::make_shared<int>(0), b = std::make_shared<int>(0);
    j.add(std::make_shared<Tween>(a, 1.0));
    j.add(std::make_shared<Tween>(a, 2.0));
    j.add(std::make_shared<Tween>(b, 1.0));
    j.add(std::make_shared<Counter>());
    EXPECT_TRUE(j.containsTweens(a));
    j.removeTweens(a);
    EXPECT_FALSE(j.containsTweens(a));
    EXPECT_TRUE(j.containsTweens(b));
    // The tween on b and the counter remain; an object that is not a tween is passed over.
    EXPECT_EQ(j.size(), 2);
}

TEST(Juggler, KeepsWeaklyHeldObjectsOnlyWhileAlive) {
    struct Clip : Counter {
        bool keptWeakly() const override { return true; }
    };
    Juggler j;
    auto clip = std::make_shared<Clip>();
    j.add(clip);
    j.advanceTime(0.1);
    EXPECT_EQ(clip->advances, 1);
    // This was the last owner, as the juggler did not keep the clip alive. Its entry is cleared by
    // the next advance.
    clip.reset();
    j.advanceTime(0.1);
    EXPECT_EQ(j.size(), 0);
}

TEST(Juggler, AWeaklyHeldObjectGoneBeforeTheNextFrameIsSkippedByTheTweenQueries) {
    struct Clip : Counter {
        bool keptWeakly() const override { return true; }
    };
    Juggler j;
    auto a = std::make_shared<int>(0);
    auto clip = std::make_shared<Clip>();
    j.add(clip);
    j.add(std::make_shared<Tween>(a, 1.0));
    clip.reset();  // gone while its entry still stands
    // No frame has run since the clip died, so the search has to step over its dead entry to reach
    // the tween behind it.
    EXPECT_TRUE(j.containsTweens(a));
    j.removeTweens(a);
    EXPECT_FALSE(j.containsTweens(a));
}

TEST(Juggler, NestedJugglerAdvancesItsObjects) {
    Juggler outer;
    auto inner = std::make_shared<Juggler>();
    int calls = 0;
    inner->delayCall([&] { ++calls; }, 0.3);
    outer.add(inner);
    outer.advanceTime(0.2);
    // The inner juggler adds up the time passed on to it: 0.2 + 0.2 passes the 0.3 s wait.
    outer.advanceTime(0.2);
    EXPECT_EQ(calls, 1);
    EXPECT_THROW(outer.add(nullptr), std::invalid_argument);
}

}  // namespace
}  // namespace rt
