/*
 * Replays scripted finger movements through a TouchTracker and compares the gesture events it
 * sends with an exact, ordered list of strings. The table test drives began, moved and ended
 * directly through run, which turns each event into text with describe. Two further tests cover
 * touches that arrive as the display owner's touch events, and a listener that destroys the
 * tracker in the middle of a dispatch.
 */
#include "com/tarnwick/input/TouchTracker.h"

#include <gtest/gtest.h>

#include "runtime/display/Quad.h"
#include "runtime/events/TouchEvent.h"

namespace tarnwick::input {
namespace {

// A scripted touch: phase letter (b, m, e), id and stage position.
struct Step {
    char phase;
    int id;
    double x, y;
};

// %g drops trailing zeros, so 5.0 prints as "5" and the expected strings stay short. The longest
// possible result is 41 characters with its terminator, which fits the buffer.
std::string describe(const TouchSample& t) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "%d(%g,%g)", t.id, t.x, t.y);
    return buf;
}

std::vector<std::string> run(const std::vector<Step>& script) {
    TouchTracker tracker;
    std::vector<std::string> heard;
    // Holds the subscriptions while the script runs. The listeners write to heard by reference, so
    // heard is declared before the bag and outlives it.
    rt::SubscriptionBag subs;
    for (auto type : {TouchTracker::TAPPED, TouchTracker::SWIPE_MOVED}) {
        subs += tracker.addEventListener(type, [&](rt::Event& event) {
            auto& e = static_cast<TouchTrackerEvent&>(event);
            // Cutting the first 13 characters of the type leaves the bare name that the tables
            // expect, such as "TAPPED".
            heard.push_back(e.type().substr(13) + " " + describe(e.touch()));
        });
    }
    // Pinch events carry a pair of touches, so they need their own listener that prints both in
    // the order the event gives them.
    for (auto type : {TouchTracker::PINCH_BEGAN, TouchTracker::PINCH_MOVED, TouchTracker::PINCH_ENDED}) {
        subs += tracker.addEventListener(type, [&](rt::Event& event) {
            auto& e = static_cast<TouchTrackerEvent&>(event);
            heard.push_back(e.type().substr(13) + " " + describe(e.first()) + " " + describe(e.second()));
        });
    }
    for (const auto& s : script) {
        TouchSample t{s.id, s.x, s.y};
        if (s.phase == 'b') tracker.began(t);
        if (s.phase == 'm') tracker.moved(t);
        if (s.phase == 'e') tracker.ended(t);
    }
    EXPECT_EQ(tracker.numTouches(), 0u) << "every script lifts all its fingers";
    return heard;
}

// Motion is summed along the path, not measured from start to end: 8 right and 8 back make 16 and
// no tap, while a single move to (14,3), about 14.3 long, still taps. When a lifted finger both
// taps and ends a pinch, TAPPED comes first. PINCH_ENDED names the finger still down before the
// lifted one, hence "2(10,0) 1(0,0)" when finger 1 leaves first.
TEST(TouchTracker, GesturesFromScriptedTouches) {
    struct Case {
        const char* name;
        std::vector<Step> script;
        std::vector<std::string> heard;
    } cases[] = {
        {"still touch is a tap", {{'b', 1, 5, 5}, {'e', 1, 5, 5}}, {"TAPPED 1(5,5)"}},
        {"14 pixels is still a tap",
         {{'b', 1, 0, 0}, {'m', 1, 14, 3}, {'e', 1, 14, 3}},
         {"SWIPE_MOVED 1(14,3)", "TAPPED 1(14,3)"}},
        {"10 right then 10 up is motion 20, no tap",
         {{'b', 1, 0, 0}, {'m', 1, 10, 0}, {'m', 1, 10, -10}, {'e', 1, 10, -10}},
         {"SWIPE_MOVED 1(10,0)", "SWIPE_MOVED 1(10,-10)"}},
        {"back and forth adds up",
         {{'b', 1, 0, 0}, {'m', 1, 8, 0}, {'m', 1, 0, 0}, {'e', 1, 0, 0}},
         {"SWIPE_MOVED 1(8,0)", "SWIPE_MOVED 1(0,0)"}},
        {"pinch",
         {{'b', 1, 0, 0}, {'b', 2, 100, 0}, {'m', 2, 150, 0}, {'e', 2, 150, 0}, {'e', 1, 0, 0}},
         {"PINCH_BEGAN 1(0,0) 2(100,0)", "PINCH_MOVED 1(0,0) 2(150,0)", "PINCH_ENDED 1(0,0) 2(150,0)",
          "TAPPED 1(0,0)"}},
        {"still second finger taps at the end of a pinch",
         {{'b', 1, 0, 0}, {'b', 2, 100, 0}, {'e', 2, 100, 0}, {'e', 1, 0, 0}},
         {"PINCH_BEGAN 1(0,0) 2(100,0)", "TAPPED 2(100,0)", "PINCH_ENDED 1(0,0) 2(100,0)", "TAPPED 1(0,0)"}},
        {"three fingers: no pinch for the third, none ended when one of three lifts",
         {{'b', 1, 0, 0},
          {'b', 2, 50, 0},
          {'b', 3, 90, 0},
          {'m', 3, 120, 0},
          {'e', 3, 120, 0},
          {'e', 2, 50, 0},
          {'e', 1, 0, 0}},
         {"PINCH_BEGAN 1(0,0) 2(50,0)", "TAPPED 2(50,0)", "PINCH_ENDED 1(0,0) 2(50,0)", "TAPPED 1(0,0)"}},
        {"end of an unseen touch does nothing", {{'e', 9, 1, 1}}, {}},
        {"move of an unseen touch during a pinch still moves it",
         {{'b', 1, 0, 0}, {'b', 2, 10, 0}, {'m', 7, 3, 3}, {'e', 1, 0, 0}, {'e', 2, 10, 0}},
         {"PINCH_BEGAN 1(0,0) 2(10,0)", "PINCH_MOVED 1(0,0) 2(10,0)", "TAPPED 1(0,0)",
          "PINCH_ENDED 2(10,0) 1(0,0)", "TAPPED 2(10,0)"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Comparing whole vectors also fails on an extra, missing or reordered event, so silence,
        // such as no swipe during a pinch, is checked too.
        EXPECT_EQ(run(c.script), c.heard);
    }
}

TEST(TouchTracker, FedFromTheOwnersTouchEvents) {
    auto owner = std::make_shared<rt::Quad>(100, 100);
    auto other = std::make_shared<rt::Quad>(10, 10);
    TouchTracker tracker;
    std::vector<std::string> heard;
    auto sub = tracker.addEventListener(TouchTracker::TAPPED, [&](rt::Event& e) {
        heard.push_back("tap " + describe(static_cast<TouchTrackerEvent&>(e).touch()));
    });
    // Wraps the touches in one event and names the owner, whose address the tracker needs to pick
    // out its own touches.
    auto feed = [&](std::vector<rt::Touch> touches) {
        tracker.handle(rt::TouchEvent(std::move(touches)), owner.get());
    };
    feed({rt::Touch(1, rt::TouchPhase::Began, {5, 5}, {5, 5}, owner.get()),
          rt::Touch(2, rt::TouchPhase::Began, {50, 50}, {50, 50}, other.get())});
    EXPECT_EQ(tracker.numTouches(), 1u) << "a touch on another object is not the owner's";
    feed({rt::Touch(1, rt::TouchPhase::Stationary, {5, 5}, {5, 5}, owner.get())});
    // Four pixels of motion keep the touch a tap, which is then reported at its last position,
    // (9,5).
    feed({rt::Touch(1, rt::TouchPhase::Moved, {9, 5}, {5, 5}, owner.get())});
    feed({rt::Touch(1, rt::TouchPhase::Ended, {9, 5}, {9, 5}, owner.get())});
    EXPECT_EQ(heard, std::vector<std::string>{"tap 1(9,5)"});
    EXPECT_EQ(tracker.numTouches(), 0u);
}

// Two fingers are down, so lifting the second would normally send PINCH_ENDED right after TAPPED.
// Here the tap listener has already deleted the tracker, so ended must not use its members once
// that dispatch returns. The subscription also outlives the tracker it came from.
TEST(TouchTracker, TapListenerMayDestroyTheTracker) {
    auto tracker = std::make_unique<TouchTracker>();
    auto sub = tracker->addEventListener(TouchTracker::TAPPED, [&](rt::Event&) { tracker.reset(); });
    tracker->began({1, 0, 0});
    tracker->began({2, 50, 0});
    tracker->ended({2, 50, 0});
    EXPECT_EQ(tracker, nullptr);
}

}  // namespace
}  // namespace tarnwick::input
