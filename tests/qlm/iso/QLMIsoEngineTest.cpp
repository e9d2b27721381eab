#include "qlm/iso/QLMIsoEngine.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "com/tarnwick/iso/IsoTileLibrary.h"
#include "qlm/iso/QLMIsoObjectTileInfo.h"
#include "qlm/iso/TownEngineFixture.h"
#include "qlm/model/GameNeighbours.h"
#include "qlm/model/UserManager.h"
#include "runtime/tween/Juggler.h"

namespace qlm::iso {
namespace {

using qlmtest::iso::RecordingHud;
using tarnwick::iso::IsoTileView;
using tarnwick::iso::IsoWorld;

class QLMIsoEngineTest : public qlmtest::iso::TownEngineFixture {};

TEST_F(QLMIsoEngineTest, TownLandIsOwnedInBlocksOfThree) {
    EXPECT_EQ(IsoWorld::EXPANSION_SIZE, 3);
}

TEST_F(QLMIsoEngineTest, SnowStandsAwayFromOwnedLandAndEachTownKeepsItsOwn) {
    showTown(20, 9, 77);
    auto first = town->snowLayout();
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(genericViews(), first.size());
    for (const auto& v : objects().tileViews()) {
        int x = v->model()->x(), z = v->model()->z();
        SCOPED_TRACE(std::to_string(x) + "," + std::to_string(z));
        EXPECT_GE(x, 1);
        EXPECT_GE(z, 1);
        for (int dx = -1; dx <= 1; ++dx)
            for (int dz = -1; dz <= 1; ++dz) EXPECT_FALSE(world->isOwned(x + dx, z + dz));
    }
    showTown(20, 9, 77);
    EXPECT_EQ(town->snowLayout(), first) << "the same owner, the same scenery";
    showTown(20, 9, 78);
    EXPECT_NE(town->snowLayout(), first);
}

TEST_F(QLMIsoEngineTest, ABoughtBlockClearsTheSnowOnItAndItsRingOnly) {
    showTown(20, 3, 5);
    auto before = town->snowLayout();
    std::set<std::pair<int, int>> snowy;
    for (const auto& s : before) snowy.insert({s.x, s.z});
    tarnwick::iso::IsoCell keep{9, 9};
    for (int z = 5; z <= 9 && snowy.count({keep.x, keep.z}); ++z) keep = {9, z};
    ASSERT_FALSE(snowy.count({keep.x, keep.z}));
    place(lamp, keep.x, keep.z);
    town->addExpansion({8, 8});
    // The scenery fades out before it leaves.
    stage.juggler().advanceTime(QLMIsoEngine::FADE_SECONDS);
    EXPECT_TRUE(world->isOwned(6, 6));
    EXPECT_TRUE(world->isOwned(8, 8));
    size_t cleared = 0;
    for (const auto& s : before) {
        bool inRing = s.x >= 5 && s.x <= 9 && s.z >= 5 && s.z <= 9;
        bool gone = objects().getTileViewByCoords(s.x, s.z) == nullptr;
        SCOPED_TRACE(std::to_string(s.x) + "," + std::to_string(s.z));
        EXPECT_EQ(gone, inRing);
        cleared += gone;
        EXPECT_EQ(world->getLayer("object")->getTileByCoords(s.x, s.z) == nullptr, inRing);
    }
    EXPECT_EQ(genericViews(), before.size() - cleared);
    EXPECT_NE(objects().getTileViewByCoords(keep.x, keep.z), nullptr) << "objects other than scenery stay";
}

TEST_F(QLMIsoEngineTest, TapsSelectOwnedObjectsOnly) {
    showTown(20, 9, 1);
    place(lamp, 3, 3);
    place(daisy, 5, 5);
    place(hut, 7, 7);
    auto lampView = objects().getTileViewByCoords(3, 3);
    tapCell(3, 3);
    EXPECT_EQ(town->currentSelection(), lampView);
    EXPECT_EQ(hud->mode(), "build");
    tapCell(3, 3);
    EXPECT_EQ(town->currentSelection(), lampView) << "a second tap keeps it";
    tapCell(5, 5);
    EXPECT_EQ(town->currentSelection(), nullptr) << "flair is never selected";
    EXPECT_EQ(hud->mode(), "iso");
    tapCell(7, 7);
    EXPECT_EQ(town->currentSelection(), objects().getTileViewByCoords(7, 7));
}

TEST_F(QLMIsoEngineTest, EmptyGroundClearsTheSelection) {
    showTown(20, 9, 1);
    place(lamp, 7, 7);
    tapCell(7, 7);
    EXPECT_EQ(town->currentSelection(), objects().getTileViewByCoords(7, 7));
    tapCell(9, 9);
    EXPECT_EQ(town->currentSelection(), nullptr);
    EXPECT_EQ(hud->modes, (std::vector<std::string>{"build", "iso"}));
}

TEST_F(QLMIsoEngineTest, NothingIsSelectedOnUnownedLandInAFriendsTownOrWhileDisabled) {
    showTown(20, 9, 1);
    place(lamp, 3, 3);
    place(lamp, 14, 14);
    tapCell(14, 14);
    EXPECT_EQ(town->currentSelection(), nullptr);
    town->disabled = true;
    tapCell(3, 3);
    EXPECT_EQ(town->currentSelection(), nullptr);
    town->disabled = false;
    model::UserManager::instance().neighborTown = std::vector<persist::UserTownTile>{};
    tapCell(3, 3);
    EXPECT_EQ(town->currentSelection(), nullptr);
    EXPECT_TRUE(hud->modes.empty());
}

TEST_F(QLMIsoEngineTest, TheHitTestSkipsScenery) {
    showTown(20, 9, 1);
    place(tarnwick::iso::IsoTileLibrary::instance().getTileInfo("snowRock"), 4, 4);
    tapCell(4, 4);
    EXPECT_EQ(town->currentSelection(), nullptr);
    rt::Point p = screenOf(4, 4);
    EXPECT_EQ(town->getOver(p, {4, 4}), nullptr);
    place(lamp, 6, 6);
    EXPECT_EQ(town->getOver(screenOf(6, 6), {6, 6}), objects().getTileViewByCoords(6, 6));
}

TEST_F(QLMIsoEngineTest, APurchaseStartedDuringAMoveFirstPutsTheMovedObjectBack) {
    showTown(20, 9, 1);
    place(lamp, 3, 3);
    auto lampView = objects().getTileViewByCoords(3, 3);
    tapCell(3, 3);
    town->moveSelected();
    EXPECT_EQ(objects().getTileViewByCoords(3, 3), nullptr) << "the moved object is the ghost";
    EXPECT_EQ(world->getLayer("object")->getTileByCoords(3, 3), nullptr);
    town->startPlacement("hut");
    EXPECT_EQ(objects().getTileViewByCoords(3, 3), lampView);
    EXPECT_NE(world->getLayer("object")->getTileByCoords(3, 3), nullptr);
    EXPECT_TRUE(town->placementController()->inPlacement());
    EXPECT_EQ(town->placementController()->originalTile(), nullptr);
    EXPECT_TRUE(town->placementController()->singlePlacement());
}

TEST_F(QLMIsoEngineTest, DecorationsAndPathsArePlacedAgainWithEachConfirm) {
    showTown(20, 9, 1);
    const struct {
        const char* id;
        bool single;
    } cases[] = {{"lamp", false}, {"road", false}, {"hut", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        town->startPlacement(c.id);
        EXPECT_EQ(town->placementController()->singlePlacement(), c.single);
        town->stopPlacement();
        EXPECT_FALSE(town->placementController()->inPlacement());
    }
}

TEST_F(QLMIsoEngineTest, FlairNeverLandsOnFlair) {
    for (const char* id : {"flowerPatch2", "flowerPatch3", "leafPile1", "leafPile2", "bushWhite", "bushPink",
                           "bushSmall", "rockCluster1", "rockCluster2"})
        qlmtest::iso::addObject(id, 1, 1, {"flair"});
    showTown(20, 3, 42);
    town->addExpansion({6, 6});
    stage.juggler().advanceTime(QLMIsoEngine::FADE_SECONDS);
    for (int i = 0; i < 40; ++i) town->addFlairObjectsAtPoint({6, 6});
    size_t flairTiles = 0, flairViews = 0;
    for (const auto& t : world->getLayer("object")->tiles())
        if (t->info()->belongsToSubgroup("flair")) {
            ++flairTiles;
            EXPECT_EQ(objects().getTileViewByCoords(t->x(), t->z())->model(), t);
        }
    for (const auto& v : objects().tileViews()) flairViews += v->model()->info()->belongsToSubgroup("flair");
    EXPECT_EQ(flairTiles, 9u) << "the block fills up, one flair per cell";
    EXPECT_EQ(flairViews, 9u);
}

// The realms-map button of the build bar: raised in 0.75 s, then it calls back.
struct RealmButtonDouble {
    std::vector<std::function<void()>> waiting;
    int raises = 0;
    void raise(std::function<void()> arrived) {
        ++raises;
        waiting.push_back(std::move(arrived));
    }
    void arrive() {
        auto w = std::move(waiting);
        waiting.clear();
        for (auto& f : w) f();
    }
};

class QLMIsoEngineFlyOffTest : public QLMIsoEngineTest {
protected:
    void SetUp() override {
        QLMIsoEngineTest::SetUp();
        popups = std::make_shared<rt::Sprite>();
        popups->addChild(std::make_shared<rt::Quad>(300, 300, 0xffffff));  // an open popup
        stage.addChild(popups);
        TownFlyOffHooks hooks;
        hooks.tweenRealmUp = [this](std::function<void()> arrived) { button.raise(std::move(arrived)); };
        hooks.realmsButtonBounds = [] { return rt::Rect{900, 700, 90, 80}; };
        hooks.popupLayer = popups;
        town->setFlyOffHooks(hooks);
        model::GameNeighbours::instance().hooks.questDispatch = [this](rt::Event& e) {
            quest.push_back(e.type());
        };
        statue = std::make_shared<QLMIsoObjectTileInfo>("object", "statue", "Statue", "", 1, 100, false, 15,
                                                        40, 0, 1, 1, std::vector<std::string>{"decoration"});
        tarnwick::iso::IsoTileLibrary::instance().addTileInfo(statue);
    }
    std::shared_ptr<rt::Sprite> popups;
    RealmButtonDouble button;
    std::vector<std::string> quest;
    std::shared_ptr<QLMIsoObjectTileInfo> statue;
};

TEST_F(QLMIsoEngineFlyOffTest, ACompletionFliesItsAppealToTheRealmsButtonBeneathThePopups) {
    showTown(20, 9, 1);
    place(statue, 3, 3);
    std::vector<std::string> raised;
    auto sub =
        town->addEventListener(BuildEvent::BUILD_COMPLETE, [&](rt::Event& e) { raised.push_back(e.type()); });
    town->onBuildCompleteClick(objects().getTileViewByCoords(3, 3));
    EXPECT_EQ(quest, (std::vector<std::string>{"BuildEvent:BUILD_COMPLETE_CLICK"}));
    EXPECT_EQ(raised, (std::vector<std::string>{"BuildEvent:BUILD_COMPLETE"}));
    EXPECT_EQ(popups->numChildren(), 1) << "nothing flies before the button is up";
    button.arrive();
    ASSERT_EQ(popups->numChildren(), 2);
    auto label = popups->getChildAt(0);
    EXPECT_EQ(label->name(), "+15");
    stage.juggler().advanceTime(1.0);
    EXPECT_EQ(label->parent(), popups.get());
    stage.juggler().advanceTime(1.0);
    EXPECT_FLOAT_EQ(label->x(), 900 - 30);
    EXPECT_FLOAT_EQ(label->y(), 700 + 10);
    stage.juggler().advanceTime(0.1);
    EXPECT_EQ(popups->numChildren(), 1) << "the label is gone after its flight";
}

TEST_F(QLMIsoEngineFlyOffTest, TwoCompletionsWithinTheSlideGiveOneFlight) {
    showTown(20, 9, 1);
    place(statue, 3, 3);
    place(statue, 5, 5);
    town->onBuildCompleteClick(objects().getTileViewByCoords(3, 3));
    town->onBuyBuildComplete(objects().getTileViewByCoords(5, 5));
    button.arrive();
    EXPECT_EQ(button.raises, 2);
    EXPECT_EQ(popups->numChildren(), 2) << "one label and the popup";
}

TEST_F(QLMIsoEngineFlyOffTest, TheButtonsCallBackDoesNotOutliveTheEngine) {
    showTown(20, 9, 1);
    place(statue, 3, 3);
    town->onBuildCompleteClick(objects().getTileViewByCoords(3, 3));
    town->dispose();
    town.reset();
    engine.reset();
    engine = std::make_shared<tarnwick::iso::IsoEngine>(std::make_shared<rt::Sprite>(), stage);
    button.arrive();
    EXPECT_EQ(popups->numChildren(), 1);
}

}  // namespace
}  // namespace qlm::iso
