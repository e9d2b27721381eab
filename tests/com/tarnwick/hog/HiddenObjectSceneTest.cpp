// The scene model: reading the items file into objects and groups, the engine's draws, the scripted
// choice, and the view's reports turned into finds.
#include "com/tarnwick/hog/HiddenObjectScene.h"

#include <gtest/gtest.h>

#include <pugixml.hpp>

#include "com/tarnwick/hog/HiddenObjectEvent.h"
#include "com/tarnwick/hog/HiddenObjectGameEvent.h"
#include "com/tarnwick/utils/Localization.h"
#include "support/EventRecorder.h"
#include "support/FreshState.h"
#include "support/HogFakes.h"

namespace tarnwick::hog {
namespace {

using qlmtest::itemsXml;

// Tests describe a scene as entries of the form "key|texture|quantity|difficulty", where trailing
// fields may be left out. The key stands as the display name, so groups can be compared by key
// unless a test loads strings of its own.
class HiddenObjectSceneTest : public qlmtest::FreshState {
protected:
    void SetUp() override {
        FreshState::SetUp();
        qlmtest::useKeysAsNames();
    }
    std::unique_ptr<HiddenObjectScene> make(const std::vector<std::string>& entries,
                                            RandomSource random = {}) {
        // Loading replaces the document's tree, so nodes taken from it for an earlier scene are
        // gone after this. Finish with one scene before making the next.
        doc.load_string(itemsXml(entries).c_str());
        return std::make_unique<HiddenObjectScene>("scnrabbithole", doc.document_element(), &view,
                                                   random ? random : seededRandomSource(7));
    }
    static std::vector<std::string> names(const std::vector<HiddenObject*>& objects) {
        std::vector<std::string> out;
        for (auto* o : objects) out.push_back(o->textureName());
        return out;
    }
    static std::vector<std::string> names(const std::vector<HiddenObjectGroup*>& groups) {
        std::vector<std::string> out;
        for (auto* g : groups) out.push_back(g->displayName());
        return out;
    }
    pugi::xml_document doc;
    qlmtest::FakeSceneView view;
};

// Both attributes are cut to whole numbers, so 2.7 gives 2, and absent, empty, zero or unreadable
// text gives 1. They part at the ends: -2 makes no copies but stays a difficulty of -2, and a huge
// value is capped at MAX_COPIES for copies only.
TEST_F(HiddenObjectSceneTest, ReadsQuantityAndDifficultyAsWholeNumbers) {
    struct Case {
        const char* name;
        const char* value;  // "" leaves the attribute out, "<empty>" writes it empty
        int copies;         // objects from quantity = value
        int difficulty;     // difficulty of an object from difficulty = value
    } cases[] = {
        {"absent", "", 1, 1},
        {"empty", "<empty>", 1, 1},
        {"zero", "0", 1, 1},
        {"fraction", "2.7", 2, 2},
        {"word", "many", 1, 1},
        {"three", "3", 3, 3},
        {"negative", "-2", 0, -2},
        {"beyond what a scene holds", "2000000000", HiddenObjectScene::MAX_COPIES, 2000000000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The value sits in the third field with the fourth empty; below it is the other way
        // round, so each scene tests one attribute alone.
        auto byQuantity = make({std::string("k|ho_x|") + c.value + "|"});
        EXPECT_EQ(static_cast<int>(byQuantity->allObjects().size()), c.copies);
        auto byDifficulty = make({std::string("k|ho_x||") + c.value});
        ASSERT_EQ(byDifficulty->allObjects().size(), 1u);
        EXPECT_EQ(byDifficulty->allObjects()[0]->difficulty(), c.difficulty);
    }
}

TEST_F(HiddenObjectSceneTest, CopiesShareOneGroupAndTakeNumberedNames) {
    auto scene = make({"Dice|ho_game_die|3|1", "Ball|ho_ball||2"});
    ASSERT_EQ(scene->hiddenObjectGroups().size(), 2u);
    // The first copy keeps the bare name and numbering starts at 2.
    EXPECT_EQ(names(scene->hiddenObjectGroups()[0]->objects),
              (std::vector<std::string>{"ho_game_die", "ho_game_die2", "ho_game_die3"}));
    EXPECT_EQ(names(scene->allObjects()),
              (std::vector<std::string>{"ho_game_die", "ho_game_die2", "ho_game_die3", "ho_ball"}));
    EXPECT_EQ(scene->getObjectById("ho_game_die3")->difficulty(), 1);
}

TEST_F(HiddenObjectSceneTest, GroupsByLocalisedTextOrByTheKeyWhenTheStringsLackIt) {
    // Two different keys share the text "Hat" and so fall into one group. The key that the strings
    // lack becomes its own display name, and both of its entries meet under it. Groups keep the
    // order in which they first appear in the entries.
    pugi::xml_document strings;
    strings.load_string(
        "<Strings context='en-us'><String id='HO_HAT'>Hat</String><String id='HO_TOPHAT'>Hat</String>"
        "</Strings>");
    utils::Localization::instance().loadXML(strings);
    auto scene = make({"HO_HAT|ho_hat", "HO_MISSING|ho_odd", "HO_TOPHAT|ho_tophat", "HO_MISSING|ho_odd_b"});
    EXPECT_EQ(names(scene->hiddenObjectGroups()), (std::vector<std::string>{"Hat", "HO_MISSING"}));
    EXPECT_EQ(names(scene->hiddenObjectGroups()[0]->objects),
              (std::vector<std::string>{"ho_hat", "ho_tophat"}));
    EXPECT_EQ(names(scene->hiddenObjectGroups()[1]->objects),
              (std::vector<std::string>{"ho_odd", "ho_odd_b"}));
}

// The count asks for objects, the result holds groups. Six of 4 + 1 + 1 = 6 objects is an exact
// fit without a warning; ten of eight takes them all. An empty scene cuts a count of 3 down to 0
// and warns just as a request for 0 does.
TEST_F(HiddenObjectSceneTest, DrawWarnsAndReturnsShortResults) {
    struct Case {
        const char* name;
        std::vector<std::string> entries;
        int count;
        std::size_t groups;
        const char* warning;  // nullptr: no warning
    } cases[] = {
        {"six of six objects in three groups", {"A|ho_a|4", "B|ho_b", "C|ho_c"}, 6, 3, nullptr},
        {"ten of eight objects",
         {"A|ho_a|4", "B|ho_b|4"},
         10,
         2,
         "[HOGScene : Warning] Activating all objects"},
        {"zero", {"A|ho_a"}, 0, 0, "[HOGScene : Warning] Activating 0 objects"},
        {"empty file", {}, 3, 0, "[HOGScene : Warning] Activating 0 objects"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The trace adds up over the cases, so an earlier warning would be counted again.
        clearTrace();
        auto scene = make(c.entries);
        EXPECT_EQ(scene->chooseRandomObjects(c.count).size(), c.groups);
        std::vector<std::string> warnings;
        for (const auto& line : traced())
            if (line.find("[HOGScene") != std::string::npos) warnings.push_back(line);
        EXPECT_EQ(warnings, c.warning ? std::vector<std::string>{c.warning} : std::vector<std::string>{});
    }
}

TEST_F(HiddenObjectSceneTest, DrawPicksOnePositionPerNumberAndPassesOverChosenCopies) {
    // A number of 0.0 picks the first position still in the pool, so the draw walks the pool in
    // order and uses one number per position.
    qlmtest::ScriptedRandom numbers({0.0, 0.0, 0.0, 0.0});
    auto scene = make({"Dice|ho_die|3", "Key|ho_key"}, numbers.source());
    // Pool: die, die2, die3, key. 0 takes the die's group; the next two land on chosen copies and
    // are dropped; the fourth takes the key.
    auto drawn = scene->chooseRandomObjects(2);
    EXPECT_EQ(names(drawn), (std::vector<std::string>{"Dice", "Key"}));
    EXPECT_EQ(numbers.taken(), 4);
    // Every object is chosen by now, so the pool is empty and the draw ends without taking a
    // number.
    EXPECT_TRUE(scene->chooseRandomObjects(2).empty());
    EXPECT_EQ(numbers.taken(), 4);
}

// A draw picks objects, not groups: the die holds 3 of the 4 positions, so it comes first with a
// chance of 0.75. Over 400 runs the standard deviation is about 0.022, so 0.06 leaves nearly three
// of them. The seeds are fixed, so the outcome does not vary between runs.
TEST_F(HiddenObjectSceneTest, ThreeCopyGroupComesFirstInAboutThreeDrawsOfFour) {
    int first = 0;
    const int runs = 400;
    for (int seed = 1; seed <= runs; ++seed) {
        auto scene = make({"One|ho_one", "Dice|ho_die|3"}, seededRandomSource(static_cast<uint64_t>(seed)));
        auto drawn = scene->chooseRandomObjects(2);
        ASSERT_EQ(drawn.size(), 2u);
        if (drawn[0]->displayName() == "Dice") ++first;
    }
    EXPECT_NEAR(static_cast<double>(first) / runs, 0.75, 0.06);
}

// Unlike a random draw, which chooses all copies of a group, a scripted list chooses just the copy
// it names. An unknown name is traced and passed over, and the names after it are still handled.
TEST_F(HiddenObjectSceneTest, ScriptedChoiceMarksOnlyTheNamedCopies) {
    auto scene = make({"Key|ho_key|2", "Lantern|ho_lantern"});
    auto groups = scene->chooseObjects({"ho_lantern", "ho_nothing", "ho_key"});
    EXPECT_EQ(names(groups), (std::vector<std::string>{"Lantern", "Key"}));  // order of first mention
    EXPECT_TRUE(scene->getObjectById("ho_key")->chosen());
    EXPECT_FALSE(scene->getObjectById("ho_key2")->chosen());
    EXPECT_TRUE(
        tracedLine("[HiddenObjectScene : Warning] Unable to retrieve HiddenObject for id: ho_nothing"));
}

// An object reads as found when it is chosen and not active, so one that waits for its turn looks
// the same as one the player found. The separate complete flag is what tells them apart.
TEST_F(HiddenObjectSceneTest, FoundIsChosenAndNotActiveAndResetKeepsComplete) {
    auto scene = make({"Dice|ho_die|2"});
    auto* group = scene->hiddenObjectGroups()[0];
    auto* die = group->objects[0];
    die->setChosen(true);
    EXPECT_TRUE(die->found());  // waiting reads as found
    die->setActive(true);
    EXPECT_FALSE(die->found());
    group->setFound(die);
    EXPECT_TRUE(die->complete);
    // The second copy is still open, and a group is complete only with all its copies.
    EXPECT_FALSE(group->complete());
    group->setFound(group->objects[1]);
    EXPECT_TRUE(tracedLine("Warning: setting found on non-chosen object"));
    // Clears the choice, but complete survives, so finds are remembered after a reset.
    scene->reset();
    EXPECT_FALSE(die->chosen());
    EXPECT_TRUE(die->complete);
    die->setActive(true);
    die->setActive(true);
    EXPECT_TRUE(
        tracedLine("[HiddenObject : Warning] Attempted to activate hidden object that is already active"));
}

TEST_F(HiddenObjectSceneTest, HitReportsBecomeFindsAndMisclicksGoOn) {
    auto scene = make({"Key|ho_key|2"});
    // Collects both kinds of event in one list, so their order is checked too. The suffixes appear
    // only when the flags are set, so the plain "ho_key2 clicked" also shows that the event does
    // not bubble.
    std::vector<std::string> seen;
    auto s1 = scene->addEventListener(HiddenObjectEvent::OBJECT_FOUND, [&](rt::Event& e) {
        auto& f = static_cast<HiddenObjectEvent&>(e);
        seen.push_back(f.hiddenObject()->textureName() + (f.wasClicked() ? " clicked" : "") +
                       (f.bubbles() ? " bubbles" : ""));
    });
    auto s2 = scene->addEventListener(HiddenObjectGameEvent::MISCLICK, [&](rt::Event& e) {
        auto at = static_cast<HiddenObjectGameEvent&>(e).clickLocation().value();
        seen.push_back("misclick " + std::to_string(int(at.x)) + "," + std::to_string(int(at.y)));
    });
    view.hit("ho_key2");
    // A name that the scene does not know yields neither a find nor a misclick.
    view.hit("ho_unknown");
    view.misclick({30, 40});
    EXPECT_EQ(seen, (std::vector<std::string>{"ho_key2 clicked", "misclick 30,40"}));
}

TEST_F(HiddenObjectSceneTest, VisibleDrawTakesSingleObjectsAmongShownImages) {
    view.names = {"ho_a", "ho_b", "ho_b2", "ho_c"};
    view.hidden = {"ho_c"};
    qlmtest::ScriptedRandom numbers({0.0, 0.0, 0.0});
    auto scene = make({"A|ho_a", "B|ho_b|2", "C|ho_c"}, numbers.source());
    auto* a = scene->getObjectById("ho_a");
    // The count is in objects here as well. ho_a is excluded and ho_c is not shown, which leaves
    // ho_b and ho_b2: two objects, but only one group.
    auto groups = scene->chooseRandomVisibleObjects(2, std::vector<HiddenObject*>{a});
    EXPECT_EQ(names(groups), (std::vector<std::string>{"B"}));
    EXPECT_TRUE(scene->getObjectById("ho_b")->chosen());
    EXPECT_TRUE(scene->getObjectById("ho_b2")->chosen());
    EXPECT_FALSE(a->chosen());
}

}  // namespace
}  // namespace tarnwick::hog
