// The game root's roads in the town against quillmere-server on loopback, headless, on a manual
// clock with scripted touches: an object taken in the shop or from its satchel tab follows the
// pointer, is placed, reaches the server and stands in the town after a restart; level-ups earned
// while a scene's results show and behind the town's loading screen appear once, on the town.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "RootFixture.h"
#include "qlm/events/UserEvent.h"
#include "qlm/hog/HOGEntryScreen.h"
#include "qlm/hog/HOGResultsScreen.h"
#include "qlm/iso/IsoHUD.h"
#include "qlm/iso/IsoHUDBottom.h"
#include "qlm/popups/LevelUpPopup.h"
#include "qlm/popups/ShopPopup.h"
#include "qlm/popups/components/ShopIsoPanel.h"
#include "qlm/popups/components/ShopSubgroupMenu.h"

namespace qlmtest {
namespace {

using qlm::QLMStage;
using qlm::ui::QLMPopupManager;

class TownRoadsEndToEnd : public RootFixture {
protected:
    void shot(const std::string& name) { RootFixture::shot("town_roads_" + name); }
    // A newcomer past the first scene, the tutorial done, signed in again: a returning player.
    void returningPlayer() {
        ASSERT_NO_FATAL_FAILURE(newcomerInTheTown());
        closeWhatTheTownShows();
        ASSERT_NO_FATAL_FAILURE(finishTheTutorial());
        // The tutorial's quest completed on the server, as the tutorial's end forces it: the next
        // login loads what the tutorial does without.
        ASSERT_TRUE(_root->questEngine()->getQuestByID("c1_tutorial_1")->tryToClaimReward());
        ASSERT_NO_FATAL_FAILURE(settle());
        runFor(600);
        closeWhatTheTownShows();
        userId = qlm::model::UserManager::instance().user()->userId;
    }
    double userId = 0;
};

TEST_F(TownRoadsEndToEnd, WhatTheShopAndItsSatchelHandOverIsPlacedAndStaysAfterARestart) {
    ASSERT_NO_FATAL_FAILURE(returningPlayer());
    // A pine tree in the satchel, for the shop's owned-objects tab.
    control("seedTown", {userId, rt::Value::array({}), rt::Value::array({}),
                         rt::Value::array({rt::Value::object({{"itemId", "pineTree"}, {"quantity", 1}})}),
                         rt::Value::object({})});
    ASSERT_NO_FATAL_FAILURE(restartIntoTheTown());
    runFor(600);
    closeWhatTheTownShows();

    struct Case {
        const char* tab;
        const char* object;
        std::string_view mode;
        const char* operation;
    };
    const Case cases[] = {
        {"decoration", "oakTree", qlm::iso::QLMIsoEngine::PURCHASE, "buyAndPlaceTownTile"},
        {"inventory", "pineTree", qlm::iso::QLMIsoEngine::INVENTORY, "placeStoredTile"},
    };
    std::vector<std::pair<std::string, std::pair<int, int>>> placed;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.object);
        panToTheStartingLand();
        auto* shop = openTheShopAt(c.tab);
        ASSERT_NE(shop, nullptr);
        shot(std::string("shop_") + c.tab);
        auto* panel = shop->getAnimPanelForIso(c.object);
        ASSERT_NE(panel, nullptr) << "not on the tab's first page";
        tapButton(panel->placeBtn()->asset().get());
        ASSERT_TRUE(runUntil([&] { return current<qlm::popups::ShopPopup>() == nullptr; }, 300));
        runFor(600);
        auto& engine = *_root->isoGame()->isoEngine();
        EXPECT_EQ(_root->isoHUD()->mode(), qlm::iso::IsoHUD::BUILD_MODE);
        EXPECT_EQ(engine.placementMode, c.mode);
        auto cell = dragTheGhostToAFreeCell();
        ASSERT_TRUE(cell) << "no free cell on the starting land";
        shot(std::string("placing_") + c.object);
        ASSERT_NO_FATAL_FAILURE(tapDone());
        ASSERT_NO_FATAL_FAILURE(settle());
        EXPECT_EQ(idAt(cell->first, cell->second), c.object);
        auto log = serverLog();
        EXPECT_EQ(std::count(log.begin(), log.end(), c.operation), 1) << ::testing::PrintToString(log);
        placed.emplace_back(c.object, *cell);
        engine.setSelection(nullptr);
        _root->isoHUD()->setMode(std::string(qlm::iso::IsoHUD::ISO_MODE));
        closeWhatTheTownShows();
    }

    ASSERT_NO_FATAL_FAILURE(restartIntoTheTown());
    runFor(600);
    shot("after_restart");
    for (const auto& [object, cell] : placed) {
        SCOPED_TRACE(object);
        EXPECT_EQ(idAt(cell.first, cell.second), object) << "the town lost it in the restart";
    }
}

TEST_F(TownRoadsEndToEnd, LevelUpsDuringTheResultsAndBehindTheTownsLoadingScreenShowOnceOnTheTown) {
    ASSERT_NO_FATAL_FAILURE(returningPlayer());
    auto& users = qlm::model::UserManager::instance();
    std::vector<std::string> heard;
    auto levelUps = users.addEventListener(qlm::events::UserEvent::LEVEL_UP, [&](rt::Event&) {
        heard.push_back(std::string(_root->hogController() ? "scene" : "town") +
                        (QLMStage::loadingScreen()->isLoading() ? " loading" : ""));
    });
    ASSERT_NO_FATAL_FAILURE(mapWayToTheScene());
    ASSERT_NO_FATAL_FAILURE(tapPlayOnTheEntryScreen());
    ASSERT_TRUE(runUntil([&] { return _root->hogController() && _root->hogController()->hog(); }));
    runFor(1000);
    winTheScene();
    ASSERT_TRUE(runUntil([&] { return current<qlm::hog::HOGResultsScreen>() != nullptr; }));
    users.dispatchEventWith(qlm::events::UserEvent::LEVEL_UP);
    runFor(200);
    EXPECT_EQ(shown<qlm::popups::LevelUpPopup>(), 0) << "a level-up over the results";
    ASSERT_NO_FATAL_FAILURE(waitForTheResults());
    ASSERT_NO_FATAL_FAILURE(tapTheStripsClose());
    ASSERT_TRUE(runUntil([&] { return _root->hogController() == nullptr; }))
        << "the strip's close did nothing: the entry screen left it off";
    ASSERT_TRUE(QLMStage::loadingScreen()->isLoading())
        << "fixture: the town came without its loading screen";
    users.dispatchEventWith(qlm::events::UserEvent::LEVEL_UP);
    runFor(20);
    EXPECT_EQ(shown<qlm::popups::LevelUpPopup>(), 0) << "a level-up over the loading screen";
    ASSERT_TRUE(runUntil([&] { return inTheTown(); }));
    runFor(1000);
    shot("level_up");
    EXPECT_EQ(shown<qlm::popups::LevelUpPopup>(), 1) << ::testing::PrintToString(heard);
}

}  // namespace
}  // namespace qlmtest
