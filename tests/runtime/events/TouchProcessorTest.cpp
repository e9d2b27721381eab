/*
 * Feeds pointer, wheel and key input to a TouchProcessor over a small display tree and checks
 * which object hears of it, in what phase and in what order. The fixture nests a button in a panel
 * on a stage, so a point over the button targets the button and bubbles up, while a point over
 * nothing targets the stage. Input mostly goes through test::TouchDriver; wheel, keys and
 * cancelling call the processor directly. Listeners write short text logs that the tests compare
 * whole, and their subscriptions must be held for as long as events are expected.
 */
#include "runtime/events/TouchProcessor.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "runtime/display/Quad.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/Stage.h"
#include "runtime/events/KeyboardEvent.h"
#include "runtime/events/WheelEvent.h"
#include "support/EventRecorder.h"
#include "support/TouchDriver.h"

namespace rt {
namespace {

// The switch has no default, so a compiler that warns about unhandled enumerators can point out a
// phase added later. The last return covers values outside the enum.
const char* phaseName(TouchPhase p) {
    switch (p) {
        case TouchPhase::Hover:
            return "hover";
        case TouchPhase::Began:
            return "began";
        case TouchPhase::Moved:
            return "moved";
        case TouchPhase::Stationary:
            return "stationary";
        case TouchPhase::Ended:
            return "ended";
    }
    return "?";
}

// Stage 200x200 with a 50x50 button at (10, 10) inside a panel.
class TouchTest : public ::testing::Test {
protected:
    // The button covers 10 to 60 on both axes: (20, 20) is on it and (150, 150) is over the bare
    // stage. The names matter, because the logs identify targets by them.
    void SetUp() override {
        stage.setName("stage");
        panel->setName("panel");
        button->setName("button");
        button->setPosition(10, 10);
        panel->addChild(button);
        stage.addChild(panel);
    }
    // Records "phase@target" for every touch this object sees over it.
    void watch(DisplayObject& o, std::vector<std::string>& log) {
        // The listener keeps references to the object and the log, so both must still exist
        // whenever a touch is dispatched.
        subs += o.addEventListener(TouchEvent::TOUCH, [&o, &log](Event& e) {
            auto& te = static_cast<TouchEvent&>(e);
            // An event may arrive with no touch over this object, as when a hover leaves it; the
            // loop then logs nothing.
            for (auto& t : te.getTouches(&o))
                log.push_back(std::to_string(t.id()) + ":" + phaseName(t.phase()) + "@" +
                              (t.target() ? t.target()->name() : "null"));
        });
    }
    Stage stage{200, 200};
    std::shared_ptr<Sprite> panel = std::make_shared<Sprite>();
    std::shared_ptr<Quad> button = std::make_shared<Quad>(50, 50);
    // Built from `stage`, so it has to be declared after it.
    test::TouchDriver driver{stage};
    // Declared last and therefore destroyed first, which removes the listeners before the objects
    // they refer to.
    SubscriptionBag subs;
};

TEST_F(TouchTest, TargetIsFixedAtBeganEvenWhenPointerLeaves) {
    std::vector<std::string> log;
    watch(*button, log);
    driver.began({20, 20});
    driver.moved({150, 150});  // off the button
    driver.ended({160, 160});
    EXPECT_EQ(log, (std::vector<std::string>{"0:began@button", "0:moved@button", "0:ended@button"}));
}

TEST_F(TouchTest, TouchBubblesFromTargetToStageInOrder) {
    test::EventRecorder rec;
    rec.listen(*button, TouchEvent::TOUCH);
    rec.listen(*panel, TouchEvent::TOUCH);
    rec.listen(stage, TouchEvent::TOUCH);
    driver.began({20, 20});
    // Each entry reads type, target, current target: the target stays the button while the current
    // target climbs. Taking the entries also empties the recorder, so the next check sees only the
    // release.
    EXPECT_EQ(rec.take(),
              (std::vector<std::string>{"touch button button", "touch button panel", "touch button stage"}));
    // Added after the recorder's own listener on the panel, so the panel is still recorded before
    // the stop; only the stage above it is cut off.
    Subscription stop = panel->addEventListener(TouchEvent::TOUCH, [](Event& e) { e.stopPropagation(); });
    driver.ended({20, 20});
    EXPECT_EQ(rec.take(), (std::vector<std::string>{"touch button button", "touch button panel"}));
}

TEST_F(TouchTest, NothingTouchableHitGivesTheStage) {
    // The panel has nothing else to hit at that point, so it is not a target either and the touch
    // falls through to the stage.
    button->setTouchable(false);
    std::vector<std::string> log;
    watch(stage, log);
    driver.tap({20, 20});
    EXPECT_EQ(log, (std::vector<std::string>{"0:began@stage", "0:ended@stage"}));
}

TEST_F(TouchTest, ThreeSimultaneousTouchesKeepTheirIdsAndOthersAreStationary) {
    auto other = std::make_shared<Quad>(50, 50);
    other->setName("other");
    other->setPosition(100, 100);
    stage.addChild(other);
    // One row for each event, holding all the touches that event carries and not just the one that
    // changed.
    std::vector<std::vector<std::pair<int, TouchPhase>>> events;
    Subscription s = stage.addEventListener(TouchEvent::TOUCH, [&](Event& e) {
        std::vector<std::pair<int, TouchPhase>> row;
        for (auto& t : static_cast<TouchEvent&>(e).touches()) row.push_back({t.id(), t.phase()});
        events.push_back(row);
    });
    driver.began({20, 20}, 1);
    driver.began({120, 120}, 2);
    driver.began({180, 10}, 3);
    EXPECT_EQ(driver.processor().activeTouches(), 3);
    driver.moved({125, 125}, 2);
    // Three presses and one move. This must be an ASSERT because events[3] is read next.
    ASSERT_EQ(events.size(), 4u);
    using P = TouchPhase;
    // Only touch 2 moved; the other fingers are still listed, as stationary, under the ids they
    // began with.
    EXPECT_EQ(events[3],
              (std::vector<std::pair<int, P>>{{1, P::Stationary}, {2, P::Moved}, {3, P::Stationary}}));
    driver.ended({125, 125}, 2);
    EXPECT_EQ(driver.processor().activeTouches(), 2);
    EXPECT_FALSE(driver.processor().isDown(2));
}

TEST_F(TouchTest, GetTouchFiltersByTargetAndPhaseAndMovementIsInTheGivenSpace) {
    panel->setScale(2);  // button now covers 20..120
    // Copied out of the event so that it can be examined after the dispatch is over.
    std::optional<Touch> moved;
    Subscription s = button->addEventListener(TouchEvent::TOUCH, [&](Event& e) {
        auto& te = static_cast<TouchEvent&>(e);
        EXPECT_FALSE(te.getTouch(button.get(), TouchPhase::Ended));
        if (auto t = te.getTouch(button.get(), TouchPhase::Moved)) moved = t;
    });
    driver.began({30, 30});
    driver.moved({50, 40});
    ASSERT_TRUE(moved.has_value());
    EXPECT_EQ(moved->getMovement(nullptr), (Point{20, 10}));
    // The global movement (20, 10) is halved by the panel's scale of 2. The location goes from
    // (50, 40) to (25, 20) in the panel, and less the button's position (10, 10) that is (15, 10).
    EXPECT_EQ(moved->getMovement(button.get()), (Point{10, 5}));
    EXPECT_EQ(moved->getLocation(button.get()), (Point{15, 10}));
    EXPECT_EQ(moved->previousGlobal(), (Point{30, 30}));
}

TEST_F(TouchTest, HoverEntersAndLeavesObjects) {
    std::vector<std::string> buttonLog;
    int buttonEvents = 0;
    watch(*button, buttonLog);
    Subscription s = button->addEventListener(TouchEvent::TOUCH, [&](Event&) { ++buttonEvents; });
    driver.hover({20, 20});
    driver.hover({25, 25});
    driver.hover({150, 150});  // leaves: the button hears about it without a touch over it
    EXPECT_EQ(buttonLog, (std::vector<std::string>{"0:hover@button", "0:hover@button"}));
    // Three events but two log lines: the third hover is over the stage, and the button gets that
    // event only to learn that it was left.
    EXPECT_EQ(buttonEvents, 3);
    EXPECT_EQ(driver.processor().hoverTarget(), &stage);
    driver.hover({20, 20});
    driver.began({20, 20});  // pressing turns the hover into a touch
    EXPECT_EQ(buttonLog.back(), "0:began@button");
    EXPECT_EQ(driver.processor().hoverTarget(), nullptr);
}

TEST_F(TouchTest, HandCursorOverObjectsThatAskForIt) {
    // Set on the panel while the pointer's target is the button, so the answer has to take the
    // target's parents into account.
    panel->setUseHandCursor(true);
    driver.hover({20, 20});
    EXPECT_TRUE(driver.processor().wantsHandCursor()) << "asked by the button's parent";
    driver.began({20, 20});
    EXPECT_TRUE(driver.processor().wantsHandCursor()) << "still while pressed";
    driver.ended({20, 20});
    driver.hover({150, 150});
    EXPECT_FALSE(driver.processor().wantsHandCursor());
}

TEST_F(TouchTest, WheelGoesToObjectUnderPointerAndBubbles) {
    std::vector<float> deltas;
    Subscription s = stage.addEventListener(WheelEvent::MOUSE_WHEEL, [&](Event& e) {
        auto& w = static_cast<WheelEvent&>(e);
        EXPECT_EQ(e.target(), button.get());
        EXPECT_EQ(w.global(), (Point{20, 30}));
        deltas.push_back(w.delta());
    });
    // No hover comes first, so the target must be found from the position passed here and not from
    // an earlier pointer state.
    driver.processor().wheel(-1, {20, 30});
    EXPECT_EQ(deltas, std::vector<float>{-1});
}

TEST_F(TouchTest, KeysGoToTheStage) {
    std::vector<uint32_t> keys;
    Subscription s = stage.addEventListener(
        KeyboardEvent::KEY_DOWN, [&](Event& e) { keys.push_back(static_cast<KeyboardEvent&>(e).keyCode()); });
    driver.processor().keyDown(KeyboardEvent::BACKQUOTE);
    driver.processor().keyDown(KeyboardEvent::ENTER);
    driver.processor().keyUp(KeyboardEvent::ENTER);
    // The two key codes in the order pressed; the release of ENTER must not show up as another
    // KEY_DOWN.
    EXPECT_EQ(keys, (std::vector<uint32_t>{192, 13}));
}

TEST_F(TouchTest, TargetRemovedDuringTouchIsNotTouchedAgain) {
    int events = 0;
    Subscription s = button->addEventListener(TouchEvent::TOUCH, [&](Event&) { ++events; });
    std::weak_ptr<Quad> weak = button;
    driver.began({20, 20});
    button->removeFromParent();
    button.reset();
    s.release();
    // The panel and the fixture have both let go, so an expired pointer shows that the processor
    // does not keep a pressed target alive between events.
    EXPECT_TRUE(weak.expired());
    driver.moved({30, 30});
    driver.ended({30, 30});
    EXPECT_EQ(events, 1);
}

TEST_F(TouchTest, EveryReleaseOfAPressRaisesTheNativeReleaseBeforeEnded) {
    std::vector<std::string> log;
    Subscription native = stage.addEventListener(Stage::NATIVE_RELEASE, [&](Event& e) {
        // The event's data has to hold exactly a Touch, since the cast to a reference throws for
        // any other type.
        const auto& t = std::any_cast<const Touch&>(e.data());
        log.push_back("native " + std::to_string(t.id()) + "@" + (t.target() ? t.target()->name() : "null") +
                      " " + std::to_string(static_cast<int>(t.globalX())));
    });
    watch(*button, log);
    driver.began({20, 20});
    driver.ended({150, 150});  // released off the button: still the native release of its press
    driver.tap({180, 180});    // on the bare stage
    driver.began({20, 20}, 2);
    driver.processor().cancelAll();  // focus lost: ends the touch but is no release
    // Touch 0 gives its native release before its end, although it was let go at x 150. The tap on
    // the stage gives only a native line, as the log watches the button. Touch 2 is cancelled and
    // so ends without one.
    EXPECT_EQ(log, (std::vector<std::string>{"0:began@button", "native 0@button 150", "0:ended@button",
                                             "native 0@stage 180", "2:began@button", "2:ended@button"}));
}

// The button's exit handler takes a second object off the panel, and with it its last owner, just
// before the pointer's next target gets its event: the processor must keep that target alive.
TEST_F(TouchTest, ObjectRemovedByAHoverExitHandlerStaysAliveForItsOwnEvent) {
    struct Row {
        const char* name;
        bool press;  // press on the second object instead of hovering it
    };
    const Row rows[] = {{"HoverExitRemovesTheNewHoverTarget", false},
                        {"HoverExitRemovesThePressedObject", true}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // A driver for each row, so that no hover or press carries over from the row before.
        test::TouchDriver local{stage};
        auto other = std::make_shared<Quad>(50, 50);
        other->setName("other");
        other->setPosition(100, 100);
        panel->addChild(other);
        std::weak_ptr<Quad> weakOther = other;
        std::vector<std::string> seen;
        // Whether the target still has a parent tells if the removal came before this event or
        // after it.
        Subscription otherTouches = other->addEventListener(TouchEvent::TOUCH, [&seen](Event& e) {
            auto* target = static_cast<DisplayObject*>(e.target());
            seen.push_back(target->name() + (target->parent() ? " on the panel" : " removed"));
        });
        otherTouches.release();  // the listener goes with the object
        // Leaves the panel as the only owner, so that taking the object off the panel would
        // destroy it if nobody else held it.
        other.reset();
        Subscription exit = button->addEventListener(TouchEvent::TOUCH, [&](Event& e) {
            // Returns while the pointer is still on the button, so the removal happens only on the
            // event that reports the exit.
            if (static_cast<TouchEvent&>(e).interactsWith(button.get())) return;
            if (auto o = weakOther.lock()) o->removeFromParent();
        });
        local.hover({20, 20});
        ASSERT_EQ(local.processor().hoverTarget(), button.get()) << "fixture: the button must be hovered";
        if (row.press) {
            local.began({120, 120});
        } else {
            local.hover({120, 120});
        }
        EXPECT_EQ(seen, (std::vector<std::string>{"other removed"}));
        EXPECT_TRUE(weakOther.expired()) << "kept only for the length of the dispatch";
        // Carries on with the pointer after its target has died: the release and the next hover
        // must cope with an object that no longer exists.
        if (row.press) local.ended({120, 120});
        local.hover({150, 10});
    }
}

}  // namespace
}  // namespace rt
