// The find mode on a fake view and display with a manual clock: listing, refills, the end of a
// play, scripted lists, swaps, scores and misclick runs.
#include "com/tarnwick/hog/FindMode.h"

#include <gtest/gtest.h>

#include <pugixml.hpp>

#include "com/tarnwick/core/FrameTicker.h"
#include "com/tarnwick/hog/HiddenObjectEvent.h"
#include "com/tarnwick/hog/HiddenObjectGameEvent.h"
#include "com/tarnwick/hog/HiddenObjectScene.h"
#include "support/FreshState.h"
#include "support/HogFakes.h"

namespace tarnwick::hog {
namespace {

// Each test calls play() to build a fresh view, display, scene and mode, then drives finds through
// the view and lands their flights through the display. A find and its landing are separate steps,
// so a test can look at the state between them.
class FindModeTest : public qlmtest::FreshState {
protected:
    void SetUp() override {
        FreshState::SetUp();
        qlmtest::useKeysAsNames();
    }
    // A scene of `singles` single-copy groups "G0".."Gn" plus the given extra entries.
    FindMode& play(int singles, int findCount, std::vector<std::string> extra = {},
                   std::optional<std::vector<std::string>> names = std::nullopt, uint64_t seed = 3) {
        // The old mode holds plain pointers to the old view and display, so it has to go before
        // they are replaced. Completions and the misclick counters are not cleared here; a test
        // that plays several times resets them itself.
        subs.clear();
        mode.reset();
        view = std::make_unique<qlmtest::FakeSceneView>();
        display = std::make_unique<qlmtest::FakeObjectDisplay>();
        std::vector<std::string> entries;
        for (int i = 0; i < singles; ++i)
            entries.push_back("G" + std::to_string(i) + "|ho_g" + std::to_string(i));
        entries.insert(entries.end(), extra.begin(), extra.end());
        for (const auto& e : entries) {
            // The texture name lies between the first and second bar: "Dice|ho_die|3" gives
            // "ho_die". Without a second bar the length overshoots and substr stops at the end of
            // the entry. The view therefore learns the base name only, not the numbered copies.
            auto from = e.find('|') + 1;
            view->names.push_back(e.substr(from, e.find('|', from) - from));
        }
        doc.load_string(qlmtest::itemsXml(entries).c_str());
        // The scene borrows the view and the mode owns the scene. The fixed seed makes the same
        // call list the same groups on every run.
        auto scene = std::make_unique<HiddenObjectScene>("scnrabbithole", doc.document_element(), view.get(),
                                                         seededRandomSource(seed));
        mode = std::make_unique<FindMode>(std::move(scene), findCount, display.get(), &clock);
        subs += mode->addEventListener(HiddenObjectGameEvent::GAME_COMPLETE, [this](rt::Event& e) {
            auto& g = static_cast<HiddenObjectGameEvent&>(e);
            completions.push_back(g.gameMode().value_or("?") + " " + g.sceneName());
        });
        subs += mode->addEventListener(HiddenObjectGameEvent::MISCLICK, [this](rt::Event&) { ++misclicks; });
        subs += mode->addEventListener(HiddenObjectGameEvent::MISCLICKS_EXCEEDED,
                                       [this](rt::Event&) { ++exceeded; });
        mode->start(names);
        return *mode;
    }
    // Taps the first listed object of the display's first filled slot.
    void findOne() {
        auto active = mode->scene()->activeObjects();
        // A failed assertion leaves only this helper; the calling test runs on.
        ASSERT_FALSE(active.empty());
        view->hit(active.front()->textureName());
    }
    // Counts groups, not objects: three listed copies of one thing count once.
    int listedGroups() const {
        return static_cast<int>(mode->scene()->getGroups(mode->scene()->activeObjects()).size());
    }

    // Members are destroyed from the last to the first, so the subscriptions and the mode go
    // before the display, view, document and clock they use. Keep this order when adding members.
    core::ManualFrameTicker clock;
    pugi::xml_document doc;
    std::unique_ptr<qlmtest::FakeSceneView> view;
    std::unique_ptr<qlmtest::FakeObjectDisplay> display;
    std::unique_ptr<FindMode> mode;
    rt::SubscriptionBag subs;
    std::vector<std::string> completions;
    int misclicks = 0;
    int exceeded = 0;
};

TEST_F(FindModeTest, RandomPlayRefillsForTheFirstSixCompletionsAndEndsOnTheDisplaysWord) {
    play(20, 12);
    // Six groups are listed and 12 - 6 = 6 are still to be brought in.
    EXPECT_EQ(display->calls.front(), "init 6 6");
    EXPECT_EQ(listedGroups(), 6);
    for (int n = 1; n <= 12; ++n) {
        SCOPED_TRACE(n);
        display->calls.clear();
        findOne();
        ASSERT_EQ(display->calls.size(), 1u);
        const std::string& line = display->calls[0];
        // Finds 1 to 6 each bring in one of the six waiting groups. Finds 7 to 11 bring in
        // nothing, and the twelfth sends the display its closing call.
        if (n <= 6) {
            EXPECT_NE(line.find(" next "), std::string::npos) << line;
            EXPECT_EQ(listedGroups(), 6);  // the new group is findable at once
        } else if (n < 12) {
            EXPECT_EQ(line.find(" next "), std::string::npos) << line;
        } else {
            EXPECT_NE(line.find(" unfound"), std::string::npos) << line;
        }
        EXPECT_TRUE(completions.empty());
        // The last flight is left in the air, so the checks below see a play with nothing left to
        // find, its timer still running and no completion sent.
        if (n < 12) display->landAll();
    }
    EXPECT_EQ(mode->numLeft(), 0);
    EXPECT_TRUE(mode->bonusTimer()->running());
    display->landAll();
    EXPECT_EQ(completions, (std::vector<std::string>{"FIND scnrabbithole"}));
}

TEST_F(FindModeTest, ShortFindCountEndsWithListedGroupsUnfound) {
    play(10, 4);
    // 4 - 6 = -2: the list is still filled with six groups, so the number to bring in drops below
    // zero.
    EXPECT_EQ(display->calls.front(), "init 6 -2");
    for (int n = 0; n < 4; ++n) {
        findOne();
        display->landAll();
    }
    EXPECT_EQ(completions.size(), 1u);
    // Six single-copy groups less four finds leaves two listed.
    EXPECT_EQ(mode->scene()->activeObjects().size(), 2u);
}

TEST_F(FindModeTest, ScriptedListOfThreeBringsNothingInAndEndsWithTheThree) {
    play(10, 12, {}, std::vector<std::string>{"ho_g4", "ho_g1", "ho_g7"});
    EXPECT_EQ(display->calls.front(), "init 3 0");
    // The scripted list overrides the find count of 12: nothing is to be brought in, and the three
    // named groups are all that is left.
    EXPECT_EQ(mode->numToFind(), 0);
    EXPECT_EQ(mode->numLeft(), 3);
    for (const char* name : {"ho_g7", "ho_g1", "ho_g4"}) {
        view->hit(name);
        display->landAll();
    }
    // Call 0 is the init line. The exact text also shows that no next group was named.
    EXPECT_EQ(display->calls[1], "found ho_g7");
    EXPECT_EQ(completions.size(), 1u);
}

TEST_F(FindModeTest, OneCopyOfThreeChangesNeitherCount) {
    play(0, 12, {"Dice|ho_die|3", "A|ho_a", "B|ho_b", "C|ho_c", "D|ho_d", "E|ho_e", "F|ho_f", "G|ho_g"});
    // Only six of the eight groups are listed, so this guards that the seed's draw includes the
    // dice; another seed may need another choice.
    ASSERT_TRUE(mode->scene()->getObjectById("ho_die2")->active());
    int toFind = mode->numToFind();
    // Two copies of the die stay unfound, so its group is not complete and both counts must hold.
    view->hit("ho_die2");
    EXPECT_EQ(display->calls.back(), "found ho_die2");
    EXPECT_EQ(mode->numLeft(), 12);
    EXPECT_EQ(mode->numToFind(), toFind);
}

TEST_F(FindModeTest, RefillThatDrawsNothingEndsThePlayWithTheListedGroups) {
    // Seven groups for a find count of 12: the second refill draws nothing.
    play(7, 12);
    // The first find brings in the seventh group, the second finds none to draw. Five groups are
    // then still listed, so the play ends after 2 + 5 = 7 finds instead of 12.
    for (int n = 0; n < 7; ++n) {
        findOne();
        if (n < 6) display->landAll();
    }
    EXPECT_EQ(mode->numLeft(), 0);
    EXPECT_NE(display->calls.back().find(" unfound"), std::string::npos) << display->calls.back();
    display->landAll();
    EXPECT_EQ(completions.size(), 1u);
}

TEST_F(FindModeTest, SwapDrawsWhatSlotsAndGroupsLeftAllow) {
    // The draw is held by the free slots, the groups left to find and the groups that can be
    // drawn. After nine finds 12 - 9 = 3 is the limit. With 8 groups, 3 found and 1 kept, 4
    // remain, and groups on the list before the swap may be drawn again.
    struct Case {
        const char* name;
        int groups;
        int findsBefore;  // completions before the swap (find count 12)
        int keepEntries;  // 0, 1 (a flight of a partly found group) or 2 (a flight with its next group)
        std::size_t drawn;
    } cases[] = {
        {"nine left, no flights", 30, 3, 0, 6},
        {"one flight with its next group", 30, 3, 2, 5},
        {"one flight of a partly found group", 30, 3, 1, 6},
        {"three left", 30, 9, 0, 3},
        {"fewer drawable groups than asked", 8, 3, 1, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        completions.clear();
        play(c.groups, 12);
        for (int n = 0; n < c.findsBefore; ++n) {
            findOne();
            display->landAll();
        }
        GroupSet keep;
        auto listed = mode->scene()->getGroups(mode->scene()->activeObjects());
        for (int k = 0; k < c.keepEntries; ++k) keep.insert(listed[static_cast<std::size_t>(k)]);
        // Drops the calls of the finds, so the swap's single update is all that is compared.
        display->calls.clear();
        mode->swapUnfoundItems(keep);
        EXPECT_EQ(display->calls, (std::vector<std::string>{"update " + std::to_string(c.drawn)}));
        EXPECT_TRUE(mode->waitingGroups().empty());
    }
}

TEST_F(FindModeTest, ScoresFromTheGroupsStillToBringIn) {
    play(20, 12);
    // Six groups are still to come in: 1300 * 6 = 7800. The maximum is 1300 * 21, where 21 = 1 + 2
    // + 3 + 4 + 5 + 6.
    EXPECT_EQ(mode->getMinScore(1300), 7800);
    EXPECT_EQ(mode->getMaxScore(1300), 27300);
    mode.reset();
    play(20, 6);
    // A find count of 6 is covered by the first list, so no group remains to score. The base mode
    // below answers -1 instead, which keeps "no score" apart from 0.
    EXPECT_EQ(mode->getMinScore(1300), 0);
    EXPECT_EQ(mode->getMaxScore(1300), 0);
    AbstractHOGMode base(nullptr, "FIND", nullptr, &clock);
    EXPECT_EQ(base.getMinScore(1300), -1);
    EXPECT_EQ(base.getMaxScore(1300), -1);
}

TEST_F(FindModeTest, MisclickRunsExceedTheLimitWithinTheWindow) {
    // The fifth misclick of a run reports the limit and sets the run back to 0, so ten make two
    // reports. A pause of 1.2 s starts a new run with the late misclick as its first, while the
    // total keeps counting.
    struct Case {
        const char* name;
        std::vector<double> gaps;  // ms before each misclick
        int exceeded;
        int runAfter;
    } cases[] = {
        {"five 0.5 s apart", {0, 500, 500, 500, 500}, 1, 0},
        {"four, a pause of 1.2 s, a fifth", {0, 500, 500, 500, 1200}, 0, 1},
        {"ten 0.5 s apart", {0, 500, 500, 500, 500, 500, 500, 500, 500, 500}, 2, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        misclicks = exceeded = 0;
        play(10, 12);
        for (double gap : c.gaps) {
            clock.advance(gap);
            view->misclick();
        }
        EXPECT_EQ(misclicks, static_cast<int>(c.gaps.size()));
        EXPECT_EQ(exceeded, c.exceeded);
        EXPECT_EQ(mode->misclickCount(), c.runAfter);
        EXPECT_EQ(mode->misclickTotal(), static_cast<int>(c.gaps.size()));
    }
}

TEST_F(FindModeTest, PlayClockCountsWholeSecondsAndStopsAtTheEnd) {
    play(6, 1);
    clock.advance(2500);
    // 2500 ms hold two whole seconds; the started third is not counted.
    EXPECT_EQ(mode->bonusTimer()->currentCount(), 2);
    findOne();
    display->landAll();
    clock.advance(5000);
    EXPECT_EQ(mode->bonusTimer()->currentCount(), 2);
}

}  // namespace
}  // namespace tarnwick::hog
