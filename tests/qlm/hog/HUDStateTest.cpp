// The scene HUD's state as tables: slot texts, the swap's refresh, the count-up, the combo bar's
// frames, the combo text's changes and the strips' scales.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "com/tarnwick/hog/HiddenObject.h"
#include "com/tarnwick/hog/HiddenObjectGroup.h"
#include "qlm/hog/HUDState.h"

namespace qlm::hog {
namespace {

using tarnwick::hog::HiddenObject;
using tarnwick::hog::HiddenObjectGroup;

// Owns the objects and groups that the tests pass around as raw pointers. Both vectors hold
// unique_ptr, so a vector that grows moves the pointers but not what they point to, and a group
// made earlier stays valid while later ones are added.
class HUDStateTest : public ::testing::Test {
protected:
    // Objects come out chosen and active but not yet found, the state of a listed object at the
    // start of a play. The index keeps the first argument distinct within a group, as in
    // ho_Teacup0 to ho_Teacup3, while all share the name that the slot shows.
    HiddenObjectGroup* group(const std::string& name, int objects) {
        auto g = std::make_unique<HiddenObjectGroup>();
        for (int i = 0; i < objects; ++i) {
            _objects.push_back(std::make_unique<HiddenObject>("ho_" + name + std::to_string(i), name, 1));
            _objects.back()->setChosen(true);
            _objects.back()->setActive(true);
            g->objects.push_back(_objects.back().get());
        }
        _groups.push_back(std::move(g));
        return _groups.back().get();
    }
    std::vector<std::unique_ptr<HiddenObject>> _objects;
    std::vector<std::unique_ptr<HiddenObjectGroup>> _groups;
};

TEST_F(HUDStateTest, SlotTextsCountTheObjectsNotYetFound) {
    auto* one = group("Key", 1);
    auto* four = group("Teacup", 4);
    EXPECT_EQ(HUDSlots::getGroupText(one), "Key");
    const char* expected[] = {"Teacup x 4", "Teacup x 3", "Teacup x 2", "Teacup"};
    // The text is checked before the next object is marked found, so round 0 sees four left and
    // round 3 sees one, where the count is dropped and the bare name remains.
    for (int found = 0; found < 4; ++found) {
        SCOPED_TRACE(found);
        EXPECT_EQ(HUDSlots::getGroupText(four), expected[found]);
        four->objects[found]->setFound(true);
    }
    HUDSlots slots;
    slots.initialize({one, four});
    EXPECT_EQ(slots.text(0), "Key");
    EXPECT_EQ(slots.item(2), nullptr);
    EXPECT_EQ(slots.text(5), "");
}

TEST_F(HUDStateTest, ASwapKeepsTheGroupsInFlightByTheSlotsGroupNotItsText) {
    auto* hat = group("Hat", 1);
    auto* hatStand = group("Hat stand", 1);  // its text contains the name of a group kept
    auto* cup = group("Cup", 1);
    auto* pen = group("Pen", 1);
    HUDSlots slots;
    slots.initialize({hat, hatStand, cup, nullptr, pen});
    auto* a = group("Apple", 1);
    auto* b = group("Bell", 1);
    auto* c = group("Clock", 1);
    // New groups are dealt in slot order to the slots that hold a group not in the kept list. Slot
    // 0 is kept, Apple goes to 1, Bell to 2, slot 3 is passed over without using up a group, and
    // Clock goes to 4, which makes three swaps.
    auto swaps = slots.refresh({a, b, c}, 6, {hat});
    ASSERT_EQ(swaps.size(), 3u);
    EXPECT_EQ(slots.item(0), hat) << "the flight's group stays";
    EXPECT_EQ(slots.item(1), a) << "a name that contains the kept name is no reason to stay";
    EXPECT_EQ(slots.item(2), b);
    EXPECT_EQ(slots.item(3), nullptr) << "an empty slot stays empty";
    EXPECT_EQ(slots.item(4), c);
    EXPECT_EQ(slots.text(1), "Hat stand") << "the text changes when the fade ends";
    // refresh changes a slot's group at once but leaves its text, so until finishSwap the two
    // disagree on purpose: the old name is still fading out.
    for (auto& s : swaps) slots.finishSwap(s.slot);
    EXPECT_EQ(slots.text(1), "Apple");
}

TEST_F(HUDStateTest, ASwapWithFewerNewGroupsThanSlotsStopsAtTheirEnd) {
    auto* x = group("X", 1);
    auto* y = group("Y", 1);
    auto* z = group("Z", 1);
    HUDSlots slots;
    slots.initialize({x, y, z});
    auto* a = group("A", 1);
    // With one new group for three slots, the unmatched slots keep their old groups instead of
    // being emptied.
    auto swaps = slots.refresh({a}, 6, {});
    ASSERT_EQ(swaps.size(), 1u);
    EXPECT_EQ(slots.item(0), a);
    EXPECT_EQ(slots.item(1), y);
    EXPECT_EQ(slots.item(2), z);
}

TEST_F(HUDStateTest, TwoLandingsOnOneSlotShowTheGroupItStandsForWhenTheFadeEnds) {
    auto* done = group("Done", 1);
    auto* next = group("Next", 1);
    HUDSlots slots;
    slots.initialize({done});
    done->objects[0]->setFound(true);
    slots.updateSlot(0, next);  // the landing that completed the group hands the slot on
    slots.setText(0, "Done");   // a fade still running shows the old name
    // finishSwap takes the text from the group the slot holds at that moment, not from a name
    // remembered when the fade began. That is why two overlapping fades cannot leave an outdated
    // name behind.
    slots.finishSwap(0);
    EXPECT_EQ(slots.text(0), "Next");
    slots.updateSlot(0, nullptr);
    slots.setText(0, "Next");
    slots.finishSwap(0);
    EXPECT_EQ(slots.text(0), "");
}

TEST_F(HUDStateTest, TwoFindsOfOneGroupLandOneByOne) {
    for (bool withNext : {true, false}) {
        SCOPED_TRACE(withNext);
        auto* pair = group("Boot", 2);
        auto* next = withNext ? group("Lamp", 1) : nullptr;
        HUDSlots slots;
        slots.initialize({pair});
        FlightList flights;
        pair->objects[0]->setFound(true);  // clicked objects count as found at once
        int first = flights.begin({pair->objects[0], pair, next});
        pair->objects[1]->setFound(true);
        int second = flights.begin({pair->objects[1], pair, next});
        // Both flights name the same groups, so locked() counts different groups, not flights:
        // Boot and Lamp make two, and a null next group adds nothing.
        EXPECT_EQ(flights.locked().size(), withNext ? 2u : 1u);

        ASSERT_TRUE(flights.land(first));
        // The flight must be landed before carries() is asked, or it would count itself. Here the
        // answer is true because of the second flight alone, so the slot stays with Boot although
        // both boots are already found.
        auto l1 = slots.land(pair, next, flights.carries(pair));
        EXPECT_EQ(l1.slot, 0);
        EXPECT_EQ(l1.closingText, "Boot");
        EXPECT_EQ(l1.sound, "");
        EXPECT_EQ(slots.item(0), pair);

        ASSERT_TRUE(flights.land(second));
        EXPECT_EQ(flights.inAir(), 0u);
        // No flight carries Boot any more, so the slot is handed on to Lamp, or is emptied with
        // the closing sound when there is no next group.
        auto l2 = slots.land(pair, next, flights.carries(pair));
        EXPECT_EQ(l2.closingText, withNext ? "Lamp" : "");
        EXPECT_EQ(l2.sound, withNext ? "HOG_SHUTTER_SLIDE" : "HOG_SHUTTER_DONE");
        EXPECT_EQ(slots.item(0), next);
        EXPECT_FALSE(flights.land(second)) << "landed once";
    }
}

TEST_F(HUDStateTest, TheMagnifierPicksAnUnfoundObjectOfAnIncompleteSlottedGroupOrNothing) {
    auto* done = group("Done", 1);
    auto* open = group("Open", 2);
    done->objects[0]->setFound(true);
    open->objects[0]->setFound(true);
    HUDSlots slots;
    slots.initialize({done, open});
    // Done is complete and Open has one object left, so a picker that takes the last index has a
    // single candidate to land on.
    EXPECT_EQ(slots.magnifierTarget([](std::size_t n) { return n - 1; }), open->objects[1]);
    open->objects[1]->setFound(true);
    EXPECT_EQ(slots.magnifierTarget({}), nullptr) << "nothing to circle: the use is declined";
}

// The step is the remaining distance divided by 50 and rounded up: 1300 / 50 = 26. A tick gives
// the text to show, or nullopt when there is nothing more to write.
TEST(ScoreCountUp, CountsUpInFiftyStepsAndRetargetsFromTheShownScore) {
    ScoreCountUp count;
    EXPECT_EQ(count.tick(0), "0") << "the first tick writes the score";
    EXPECT_EQ(count.tick(0), std::nullopt);
    count.retarget(1300);
    EXPECT_EQ(count.increment(), 26);
    EXPECT_EQ(count.tick(1300), "26");
    EXPECT_EQ(count.tick(1300), "52");
    // Two ticks came before and 47 run here, which leaves 49 * 26 = 1274 shown. The 50th tick
    // reaches 1300, and one more repeats it before the count falls silent.
    for (int i = 2; i < 49; ++i) count.tick(1300);
    EXPECT_EQ(count.tick(1300), "1,300") << "after 50 ticks";
    EXPECT_EQ(count.tick(1300), "1,300") << "the 51st";
    EXPECT_EQ(count.tick(1300), std::nullopt);
    count.retarget(2600);
    for (int i = 0; i < 10; ++i) count.tick(2600);
    // Ten ticks of 26 have brought the shown score from 1300 to 1560. The new step is (5200 -
    // 1560) / 50 = 72.8, rounded up to 73.
    count.retarget(5200);  // a second landing during the count-up
    EXPECT_EQ(count.increment(), static_cast<int>(std::ceil((5200 - count.shown()) / 50.0)));
    // 50 steps of 73 would make 3650, ten more than the distance, so the last step must stop at
    // 5200 exactly. The 51st tick repeats the final text, as before.
    int ticks = 0;
    while (count.tick(5200)) ++ticks;
    EXPECT_EQ(ticks, 51);
    EXPECT_EQ(count.shown(), 5200);
}

TEST(ComboBar, RefillsOverTheFirstTenthThenDrainsAndSoundsOnce) {
    ComboBar bar;
    struct Case {
        double ratio;
        int frame;
        bool sound;
    } cases[] = {{0.05, 5, false}, {0.1, 0, false},  {0.55, 5, true},
                 {0.7, 7, false},  {1.0, 10, false}, {1.5, 10, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ratio);
        auto t = bar.update(c.ratio, 11);
        EXPECT_EQ(t.frame, c.frame);
        EXPECT_EQ(t.drainSound, c.sound);
    }
    // The last ratio was 1.5, so the refill has to start from empty. The change also rearms the
    // drain sound, which had already played at 0.55 and was silent at 0.7.
    bar.comboChanged();
    EXPECT_DOUBLE_EQ(bar.startFillRatio(), 0) << "changed on an empty bar";
    EXPECT_TRUE(bar.update(0.2, 11).drainSound) << "again for the new value";
}

TEST(ComboTextChange, EachChangeOfTheShownValue) {
    struct Case {
        // The rules depend on both ends of the step. Only 0 to 1 pops the text in; 0 to 2, the
        // multiplier's jump, does not and shows no bar. A bar is named just where a colour begins,
        // at 1, 7 and 12, and stays empty for steps within a colour.
        int from, to;
        const char* text;
        bool popIn, drop, startSound;
        const char* bar;
    } cases[] = {
        {0, 1, "1x", true, false, true, "ComboBar_Yellow"},
        {1, 2, "2x", false, false, true, ""},
        {6, 7, "7x", false, false, true, "ComboBar_Orange"},
        {11, 12, "12x", false, false, true, "ComboBar_Red"},
        {12, 13, "13x", false, false, true, ""},
        {0, 2, "2x", false, false, true, ""},
        {5, 0, "", false, true, false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " to " + std::to_string(c.to));
        auto t = ComboTextChange::between(c.from, c.to);
        EXPECT_TRUE(t.changes);
        EXPECT_EQ(t.text, c.text);
        EXPECT_EQ(t.popIn, c.popIn);
        EXPECT_EQ(t.drop, c.drop);
        EXPECT_EQ(t.startSound, c.startSound);
        EXPECT_EQ(t.bar, c.bar);
    }
    EXPECT_FALSE(ComboTextChange::between(3, 3).changes);
}

// pause() and resume() answer whether the state really changed: true for the step from 0 to 1 and
// for the step back to 0. An unmatched resume must not take the depth below zero, or the next
// pause would go unnoticed.
TEST(PauseCount, OnlyTheResumeThatClosesTheLastPauseResumes) {
    PauseCount pauses;
    EXPECT_FALSE(pauses.resume()) << "no pause open";
    EXPECT_TRUE(pauses.pause());   // the leave prompt
    EXPECT_FALSE(pauses.pause());  // the background
    EXPECT_FALSE(pauses.resume()) << "the root's resume while the prompt is still open";
    EXPECT_TRUE(pauses.resume());
    EXPECT_EQ(pauses.depth(), 0);
}

TEST(StripScales, ByStageWidthTimesTheUiScale) {
    // The width ratio is width / 1031, capped at 1, and the UI scale multiplies the result. At
    // 721.7 the ratio is 0.7 and all four scales use it; at 722 it is about 0.7003, so the top
    // follows the ratio while the bottom switches to its fixed 0.75 by 0.7.
    struct Case {
        double width, uiScale, topX, bottomX, bottomY;
    } cases[] = {{1031, 1, 1, 0.75, 0.7},
                 {1400, 2, 2, 1.5, 1.4},
                 {721.7, 1, 0.7, 0.7, 0.7},
                 {722, 1, 722 / 1031.0, 0.75, 0.7},
                 {700, 1, 700 / 1031.0, 700 / 1031.0, 700 / 1031.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        auto s = StripScales::forStage(c.width, c.uiScale);
        EXPECT_NEAR(s.topX, c.topX, 1e-9);
        EXPECT_NEAR(s.topY, c.topX, 1e-9);
        EXPECT_NEAR(s.bottomX, c.bottomX, 1e-9);
        EXPECT_NEAR(s.bottomY, c.bottomY, 1e-9);
    }
}

}  // namespace
}  // namespace qlm::hog
