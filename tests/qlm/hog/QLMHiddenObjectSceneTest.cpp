// The game's draw: the mastery limit, the debug order and the forced next object, and a play that
// runs out of drawable groups.
#include "qlm/hog/QLMHiddenObjectScene.h"

#include <gtest/gtest.h>

#include <pugixml.hpp>

#include "com/tarnwick/debug/Console.h"
#include "com/tarnwick/hog/HiddenObjectGameEvent.h"
#include "qlm/QLMConfig.h"
#include "qlm/data/SceneLibrary.h"
#include "qlm/hog/QLMFindMode.h"
#include "qlm/model/UserManager.h"
#include "support/HogFakes.h"
#include "support/ModelFixture.h"

namespace qlm::hog {
namespace {

using tarnwick::hog::HiddenObjectGroup;

// The fixture owns the record, the document and the view that a scene is built from, so they
// outlive any scene held in a test body.
class QLMHiddenObjectSceneTest : public qlmtest::ModelFixture {
protected:
    void SetUp() override {
        ModelFixture::SetUp();
        // The login has to come before any call of masteryPoints, which writes straight into the
        // logged-in user.
        login(fixturePlayer());
        qlmtest::useKeysAsNames();
        record.internalID = "scnrabbithole";
        record.findCount = 12;
        // These are the point totals at which each mastery level begins: 0 points is level 0, 2500
        // passes the first two and is level 2, and 9000 passes all five.
        record.level1 = 1000;
        record.level2 = 2000;
        record.level3 = 3000;
        record.level4 = 4000;
        record.level5 = 5000;
    }
    // The key must equal record.internalID, or the points would go to a different scene and leave
    // this one's limit unchanged.
    void masteryPoints(double points) {
        model::UserManager::instance().user()->getSceneMastery("scnrabbithole").sumPoints = points;
    }
    // Each call parses its entries into the one shared document and so replaces the nodes of the
    // call before. The default random source has a fixed seed, which makes a draw repeatable.
    std::unique_ptr<QLMHiddenObjectScene> make(
        const std::vector<std::string>& entries,
        tarnwick::hog::RandomSource random = tarnwick::hog::seededRandomSource(5)) {
        doc.load_string(qlmtest::itemsXml(entries).c_str());
        return std::make_unique<QLMHiddenObjectScene>(record, doc.document_element(), &view,
                                                      std::move(random));
    }
    static std::vector<std::string> names(const std::vector<HiddenObjectGroup*>& groups) {
        std::vector<std::string> out;
        for (auto* g : groups) out.push_back(g->displayName());
        return out;
    }
    // One group per difficulty 1..6, named D1..D6.
    const std::vector<std::string> ladder = {"D1|ho_d1||1", "D2|ho_d2||2", "D3|ho_d3||3", "D4|ho_d4||4",
                                             "D5|ho_d5||5", "D6|ho_d6||6", "D7|ho_d7||7"};
    data::Scene record;
    pugi::xml_document doc;
    qlmtest::FakeSceneView view;
};

TEST_F(QLMHiddenObjectSceneTest, MasteryLimitsTheDifficultiesOffered) {
    // The highest difficulty offered is the mastery level plus one: level 0 gives D1 alone, level
    // 2 gives D1 to D3, and level 5 gives D1 to D6, with D7 still left out.
    struct Case {
        const char* name;
        double points;
        std::size_t offered;
    } cases[] = {{"level 0", 0, 1}, {"level 2", 2500, 3}, {"level 5", 9000, 6}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        masteryPoints(c.points);
        auto scene = make(ladder);
        // Seven is the whole ladder, so the number drawn is set by the mastery limit and not by
        // the request.
        auto drawn = scene->chooseRandomObjects(7);
        EXPECT_EQ(drawn.size(), c.offered);
        for (auto* g : drawn) EXPECT_LE(g->objects[0]->difficulty(), static_cast<int>(c.offered));
    }
}

TEST_F(QLMHiddenObjectSceneTest, NextObjectIsForcedByShownOrTextureNameAndClearedOnlyOnAMatch) {
    // With no mastery the limit is difficulty 1. D1 can be forced by either of its names, D4
    // matches a pool object but is over the limit, and ho_none matches nothing, so its request
    // stays in place.
    struct Case {
        const char* name;
        std::string next;
        std::vector<std::string> firstGroups;
        std::string nextAfter;
    } cases[] = {
        {"by shown name", "D1", {"D1"}, ""},
        {"by texture name", "ho_d1", {"D1"}, ""},
        {"over the limit: cleared, not taken", "D4", {}, ""},
        {"no pool object", "ho_none", {}, "ho_none"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        masteryPoints(0);
        QLMConfig::NEXT_HO = c.next;
        auto scene = make(ladder);
        // A count of 0 draws nothing by itself, so whatever comes back was put there by the forced
        // name.
        auto drawn = scene->chooseRandomObjects(0);
        EXPECT_EQ(names(drawn), c.firstGroups);
        EXPECT_EQ(QLMConfig::NEXT_HO, c.nextAfter);
    }
    QLMConfig::NEXT_HO = "ho_d2";
    // The limit is raised well past D2 so that only its absence from the pool can explain why the
    // name is kept.
    masteryPoints(9000);
    auto scene = make(ladder);
    scene->getObjectById("ho_d2")->setActive(true);  // listed: not in the pool
    scene->chooseRandomObjects(1);
    EXPECT_EQ(QLMConfig::NEXT_HO, "ho_d2");
}

TEST_F(QLMHiddenObjectSceneTest, DebugOrderRunsFromTheStartText) {
    masteryPoints(0);
    QLMConfig::HO_ALPHA = true;
    // The lower-case apple shows two different comparisons. Sorting ignores case, so apple
    // precedes Bell. The start text is consistent with a case-sensitive test: 'a' has a higher
    // character code than 'M', so with start M apple belongs to the leading part, and Bell and
    // Kiwi wrap round to the end.
    const std::vector<std::string> entries = {"Pear|ho_pear", "apple|ho_apple", "Melon|ho_melon",
                                              "Kiwi|ho_kiwi", "Zebra|ho_zebra", "Bell|ho_bell"};
    struct Case {
        const char* start;
        std::vector<std::string> order;
    } cases[] = {
        {"A", {"apple", "Bell", "Kiwi", "Melon", "Pear", "Zebra"}},
        {"M", {"apple", "Melon", "Pear", "Zebra", "Bell", "Kiwi"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.start);
        QLMConfig::HO_ALPHA_START = c.start;
        qlmtest::ScriptedRandom numbers;
        auto scene = make(entries, numbers.source());
        EXPECT_EQ(names(scene->chooseRandomObjects(6)), c.order);
        // The debug order must not consume random numbers at all.
        EXPECT_EQ(numbers.taken(), 0);
    }
}

TEST_F(QLMHiddenObjectSceneTest, MasteryZeroPlayOnSevenEasyGroupsFinishes) {
    masteryPoints(0);
    std::vector<std::string> entries;
    // Seven groups lie within the limit of a player without mastery and twenty lie above it. The
    // mode is asked for 12 finds, so it has to finish when the seven run out instead of waiting
    // for five more.
    for (int i = 0; i < 7; ++i)
        entries.push_back("E" + std::to_string(i) + "|ho_e" + std::to_string(i) + "||1");
    for (int i = 0; i < 20; ++i)
        entries.push_back("H" + std::to_string(i) + "|ho_h" + std::to_string(i) + "||2");
    qlmtest::FakeObjectDisplay display;
    tarnwick::core::ManualFrameTicker clock;
    QLMFindMode mode(make(entries), 12, &display, &clock);
    int complete = 0;
    auto sub = mode.addEventListener(tarnwick::hog::HiddenObjectGameEvent::GAME_COMPLETE,
                                     [&](rt::Event&) { ++complete; });
    mode.start();
    // The bound of seven ends the loop even if completion never comes, and the count below then
    // fails the test.
    for (int n = 0; n < 7 && !complete; ++n) {
        auto active = mode.scene()->activeObjects();
        ASSERT_FALSE(active.empty());
        EXPECT_EQ(active.front()->difficulty(), 1);
        view.hit(active.front()->textureName());
        display.landAll();
    }
    EXPECT_EQ(complete, 1);
}

TEST_F(QLMHiddenObjectSceneTest, MisclicksAfterTheLastGroupCountForNothing) {
    masteryPoints(0);
    qlmtest::FakeObjectDisplay display;
    tarnwick::core::ManualFrameTicker clock;
    // One find is asked for, and without mastery D1 is the one group that can be drawn, so the
    // single hit below is the last. That find is never landed on the display, so the rule already
    // holds while it is in flight.
    QLMFindMode mode(make(ladder), 1, &display, &clock);
    int misclicks = 0;
    auto sub = mode.addEventListener(tarnwick::hog::HiddenObjectGameEvent::MISCLICK,
                                     [&](rt::Event&) { ++misclicks; });
    mode.start();
    view.misclick();
    view.hit("ho_d1");
    for (int i = 0; i < 6; ++i) view.misclick();
    EXPECT_EQ(misclicks, 1);
    EXPECT_EQ(mode.misclickTotal(), 1);
}

TEST_F(QLMHiddenObjectSceneTest, VerifyPrintsObjectsWithoutImagesAndImagesWithoutObjects) {
    // One mismatch in each direction: ho_d2 has an object but no image, and ho_stray has an image
    // but no object. ho_d1 has both.
    view.names = {"ho_d1", "ho_stray"};
    auto scene = make({"D1|ho_d1", "D2|ho_d2"});
    auto& console = tarnwick::debug::Console::instance();
    console.init(std::string(), tarnwick::debug::Console::DEFAULT_TOGGLE_KEY, 200);
    scene->verify();
    std::string out = console.outputText();
    EXPECT_NE(out.find("Could not find D2's texture name:  ho_d2\n"), std::string::npos) << out;
    EXPECT_NE(out.find("Could not find hidden object for ho texture:  ho_stray\n"), std::string::npos) << out;
}

}  // namespace
}  // namespace qlm::hog
