// A newcomer's first ten minutes against quillmere-server on loopback, headless, on a manual clock
// with scripted touches, the tutorial left out (the test does what its end does): the prompt, the
// first scene found by taps, its results, the town, the first quest claimed, an oak tree bought in
// the shop, dragged onto the player's land and placed, the social connection the friends button
// offers taken, the guide's town visited from the friends screen and home again,
// and a second scene from the realms map, whose level-up shows once on the town and whose quest is
// claimed. The display tree is checked at each stop and a screenshot written there; the server's
// log holds what each step sent, and its figures agree with the player's at the end.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>
#include <vector>

#include "RootFixture.h"
#include "com/tarnwick/iso/IsoLayerView.h"
#include "com/tarnwick/iso/IsoPlacementController.h"
#include "com/tarnwick/iso/IsoTileInfo.h"
#include "com/tarnwick/iso/IsoTileView.h"
#include "com/tarnwick/iso/IsoWorldView.h"
#include "com/tarnwick/loading/AssetKeys.h"
#include "com/tarnwick/ui/UiLibraries.h"
#include "dev/DevServices.h"
#include "qlm/QLMConstants.h"
#include "qlm/hog/HOGEntryScreen.h"
#include "qlm/hog/HOGResultsScreen.h"
#include "qlm/hog/QLMFindMode.h"
#include "qlm/hog/QLMHiddenObjectGame.h"
#include "qlm/hog/QLMHiddenObjectScene.h"
#include "qlm/iso/IsoHUD.h"
#include "qlm/iso/IsoHUDBottom.h"
#include "qlm/iso/IsoHUDEvent.h"
#include "qlm/iso/IsoHUDVisitBar.h"
#include "qlm/iso/QLMIsoEngine.h"
#include "qlm/iso/QLMStageIsoCanvas.h"
#include "qlm/iso/RealmMapButton.h"
#include "qlm/model/UserManager.h"
#include "qlm/popups/BuyRosePopup.h"
#include "qlm/popups/FacebookUpsell.h"
#include "qlm/popups/FriendsPopup.h"
#include "qlm/popups/LevelUpPopup.h"
#include "qlm/popups/LoadingMessagePopup.h"
#include "qlm/popups/PermissionRequestPopup.h"
#include "qlm/popups/QuestConversationPopup.h"
#include "qlm/popups/RealmsMapPopup.h"
#include "qlm/popups/ShopPopup.h"
#include "qlm/popups/components/FriendsPanel.h"
#include "qlm/popups/components/MapContent.h"
#include "qlm/popups/components/MapSceneButton.h"
#include "qlm/popups/components/ShopIsoPanel.h"
#include "qlm/popups/components/ShopSubgroupMenu.h"
#include "qlm/popups/events/QuestDetailsSelectEvent.h"
#include "qlm/quest/QLMQuestEngine.h"
#include "qlm/ui/QLMPopupManager.h"
#include "qlm/ui/TopBarController.h"

namespace qlmtest {
namespace {

using qlm::QLMStage;
using qlm::ui::QLMPopupManager;

class NewcomerEndToEnd : public RootFixture {
protected:
    void shot(const std::string& name) { RootFixture::shot("newcomer_" + name); }
    std::string popupName() const {
        auto& p = QLMPopupManager::instance().currentPopup();
        return p ? typeid(*p).name() : "none";
    }
    size_t count(const std::vector<std::string>& log, const std::string& op) const {
        return static_cast<size_t>(std::count(log.begin(), log.end(), op));
    }
};

// The first scene comes before the shop's library, and the results screen's strip offers the
// currency lists built on it: the list waits for the library behind a notice, opens, and gives the
// results screen back when it closes.
TEST_F(NewcomerEndToEnd, TheFirstResultsScreensPlusButtonsOpenTheirListsBeforeTheShopIsLoaded) {
    using Button = std::unique_ptr<qlm::ui::QLMButton> qlm::ui::TopBarController::*;
    struct Row {
        const char* name;
        Button button;
        bool (*isTheList)(const qlm::ui::QLMPopup*);
    } rows[] = {
        {"roses", &qlm::ui::TopBarController::addRosesBtn,
         [](const qlm::ui::QLMPopup* p) {
             return dynamic_cast<const qlm::popups::BuyRosePopup*>(p) != nullptr;
         }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        stopRoot();
        _storage = std::make_unique<rt::LocalStorage>(_dir / (std::string(row.name) + ".json"));
        ASSERT_NO_FATAL_FAILURE(playTheFirstSceneWithoutTheTutorial(500));
        _root->hogController()->cheatWin(1000);
        ASSERT_NO_FATAL_FAILURE(waitForTheResults());
        auto* results = current<qlm::hog::HOGResultsScreen>();
        ASSERT_FALSE(tarnwick::ui::UiLibraries::library(tarnwick::loading::AssetKeys::SHOP_UI))
            << "fixture: the shop's library was to be missing still";
        auto* bar = QLMPopupManager::instance().currentTopBar();
        ASSERT_NE(bar, nullptr);
        ASSERT_NE(bar->*row.button, nullptr);
        tapCentreOf(*(bar->*row.button)->asset());
        bool noticeShown = false;
        ASSERT_TRUE(runUntil([&] {
            noticeShown = noticeShown || current<qlm::popups::LoadingMessagePopup>() != nullptr;
            return row.isTheList(current<qlm::ui::QLMPopup>());
        })) << "the list never opened; now "
            << popupName();
        EXPECT_TRUE(noticeShown) << "nothing told the player to wait";
        runFor(600);
        auto* listBar = QLMPopupManager::instance().currentTopBar();
        ASSERT_TRUE(listBar && listBar->closeBtn) << "the list has no close button";
        tapCentreOf(*listBar->closeBtn->asset());
        EXPECT_TRUE(runUntil([&] { return current<qlm::hog::HOGResultsScreen>() == results; }, 300))
            << "the results screen did not come back; now " << popupName();
    }
}

TEST_F(NewcomerEndToEnd, TheFirstTenMinutes) {
    const auto wallBegan = std::chrono::steady_clock::now();
    const double manualBegan = ticker.nowMs();
    useTheSocialStandIn();
    // The first scene, found by taps.
    ASSERT_NO_FATAL_FAILURE(playTheFirstSceneWithoutTheTutorial(1500));
    EXPECT_FALSE(_root->isoLayer()->visible());
    EXPECT_TRUE(_root->hogController()->hudContainer()->visible());
    shot("01_first_scene");
    auto found = findEveryObjectByTaps();
    EXPECT_FALSE(found.empty());

    // Its results, then the town.
    ASSERT_NO_FATAL_FAILURE(waitForTheResults());
    shot("02_results");
    ASSERT_NO_FATAL_FAILURE(leaveTheResultsForTheTown());
    runFor(1000);
    EXPECT_EQ(_root->isoHUD()->mode(), qlm::iso::IsoHUD::ISO_MODE);
    shot("03_town");
    closeWhatTheTownShows();
    auto& user = *qlm::model::UserManager::instance().user();
    ASSERT_NO_FATAL_FAILURE(finishTheTutorial());

    // The first quest claimed on the quest road: its outro, and the server pays it.
    auto* quest = _root->questEngine()->getQuestByID("c1_tutorial_1");
    ASSERT_NE(quest, nullptr);
    int xp = user.xp;
    qlm::popups::events::QuestDetailsSelectEvent claim(
        qlm::popups::events::QuestDetailsSelectEvent::SUBGROUP_CLAIM, "c1_tutorial_1", true);
    _root->isoHUD()->asset()->dispatchEvent(claim);
    ASSERT_TRUE(runUntil([&] { return current<qlm::popups::QuestConversationPopup>() != nullptr; }, 500))
        << "no outro; on screen: " << popupName();
    runFor(600);
    EXPECT_FALSE(current<qlm::popups::QuestConversationPopup>()->playsIntro());
    EXPECT_TRUE(quest->completed());
    shot("04_quest_outro");
    for (int page = 0; page < 10 && current<qlm::popups::QuestConversationPopup>(); ++page) {
        auto* talk = current<qlm::popups::QuestConversationPopup>();
        tapButton(talk->nextBtn() && talk->nextBtn()->asset()->visible() ? talk->nextBtn()->asset().get()
                                                                         : talk->closeBtn()->asset().get());
        runFor(600);
    }
    closeWhatTheTownShows();
    EXPECT_EQ(user.xp, xp + 20);
    ASSERT_NO_FATAL_FAILURE(settle());
    EXPECT_EQ(control("userState", {user.userId}).get("xp").toInt(), user.xp) << "the server paid otherwise";
    EXPECT_TRUE(_root->questEngine()->getQuestByID("c1intro")->enabled()) << "the next quest did not open";

    // The shop from the HUD's build button: an oak tree taken, following the pointer, placed on
    // the player's own land.
    panToTheStartingLand();
    shot("05_own_land");
    auto* shop = openTheShopAt("decoration");
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->subgroup(), "decoration");
    shot("06_shop");
    auto* panel = shop->getAnimPanelForIso("oakTree");
    ASSERT_NE(panel, nullptr) << "no oak tree on the decorations' first page";
    int gold = user.gameCurrency;
    tapButton(panel->placeBtn()->asset().get());
    ASSERT_TRUE(runUntil([&] { return current<qlm::popups::ShopPopup>() == nullptr; }, 300));
    runFor(600);
    auto& engine = *_root->isoGame()->isoEngine();
    ASSERT_NE(engine.placementController(), nullptr);
    ASSERT_TRUE(engine.placementController()->inPlacement()) << "nothing follows the pointer";
    EXPECT_EQ(engine.placementMode, qlm::iso::QLMIsoEngine::PURCHASE);
    EXPECT_EQ(_root->isoHUD()->mode(), qlm::iso::IsoHUD::BUILD_MODE);
    auto cell = dragTheGhostToAFreeCell();
    ASSERT_TRUE(cell) << "no free cell on the starting land";
    shot("07_placement");
    ASSERT_NO_FATAL_FAILURE(tapDone());
    EXPECT_EQ(idAt(cell->first, cell->second), "oakTree");
    EXPECT_EQ(user.gameCurrency, gold - 50);
    shot("08_placed");
    closeWhatTheTownShows();
    engine.setSelection(nullptr);
    _root->isoHUD()->setMode(std::string(qlm::iso::IsoHUD::ISO_MODE));
    runFor(600);

    // The friends button of a device player offers the social connection; connected, the player
    // taps it again for the friends screen (the friends permission asked on the way).
    auto* friendsBtn = _root->isoHUD()->bottom()->friendsBtn()->asset().get();
    ASSERT_TRUE(user.socialId.empty()) << "fixture: a device player";
    ASSERT_NO_FATAL_FAILURE(nextSocialLogin(qlmserver::dev::DevServices::TEST_USER_ADA));
    ASSERT_NO_FATAL_FAILURE(tapButton(friendsBtn));
    ASSERT_TRUE(runUntil([&] { return current<qlm::popups::FacebookUpsell>() != nullptr; }, 500))
        << "the friends button offered no connection; on screen: " << popupName();
    runFor(600);
    shot("08b_connect");
    ASSERT_NO_FATAL_FAILURE(tapButton(current<qlm::popups::FacebookUpsell>()->facebookBtn()->asset().get()));
    ASSERT_TRUE(runUntil([&] { return user.socialId == qlmserver::dev::DevServices::TEST_USER_ADA; }, 1000))
        << "the connection never reached the game";
    runFor(1000);
    closeWhatTheTownShows();

    // The guide's town from the friends screen, and home again.
    ASSERT_NO_FATAL_FAILURE(tapButton(friendsBtn));
    ASSERT_TRUE(runUntil(
        [&] {
            return current<qlm::popups::PermissionRequestPopup>() != nullptr ||
                   current<qlm::popups::FriendsPopup>() != nullptr;
        },
        500))
        << "the friends button opened neither the question nor the friends screen; on screen: "
        << popupName();
    if (auto* ask = current<qlm::popups::PermissionRequestPopup>()) {
        runFor(600);
        ASSERT_NO_FATAL_FAILURE(tapButton(ask->yesBtn()->asset().get()));
    }
    ASSERT_TRUE(runUntil([&] { return current<qlm::popups::FriendsPopup>() != nullptr; }, 500))
        << "the friends screen never opened; on screen: " << popupName();
    runFor(600);
    auto panels = current<qlm::popups::FriendsPopup>()->friendPanels();
    ASSERT_FALSE(panels.empty()) << "the guide is not on the friends screen";
    EXPECT_TRUE(panels.front()->isGuide());
    shot("09_friends");
    tapButton(panels.front()->visitButton()->asset().get());
    ASSERT_TRUE(runUntil([&] { return _root->isoGame()->curNeighbor().has_value(); }, 500))
        << "the visit never started";
    runFor(1500);
    EXPECT_EQ(_root->isoHUD()->mode(), qlm::iso::IsoHUD::VISIT_MODE);
    EXPECT_EQ(_root->isoGame()->curNeighbor()->id, qlm::QLMConstants::FAKE_FRIEND_ID);
    shot("10_visit");
    closeWhatTheTownShows();
    tapButton(_root->isoHUD()->visitHUDBottom()->homeBtn()->asset().get());
    ASSERT_TRUE(runUntil([&] { return current<qlm::popups::FriendsPopup>() != nullptr; }, 500))
        << "the friends screen did not open again at home";
    EXPECT_FALSE(_root->isoGame()->curNeighbor().has_value());
    EXPECT_EQ(_root->isoHUD()->mode(), qlm::iso::IsoHUD::ISO_MODE);
    EXPECT_EQ(idAt(cell->first, cell->second), "oakTree") << "home is the player's own town";
    runFor(600);
    shot("11_home_friends");
    current<qlm::popups::FriendsPopup>()->close();
    runFor(600);
    closeWhatTheTownShows();

    // The second scene from the realms map: its entry screen, play, found by taps, results, town.
    tapButton(_root->isoHUD()->bottom()->realmBtn()->realmsBtn()->asset().get());
    ASSERT_TRUE(runUntil([&] { return current<qlm::popups::RealmsMapPopup>() != nullptr; }, 300))
        << "the map never opened; on screen: " << popupName();
    runFor(1000);
    shot("12_map");
    auto* sceneButton = current<qlm::popups::RealmsMapPopup>()->content()->getButton("scnrabbithole");
    ASSERT_NE(sceneButton, nullptr);
    EXPECT_FALSE(sceneButton->locked());
    tapButton(sceneButton->asset().get());
    ASSERT_TRUE(runUntil([&] { return current<qlm::hog::HOGEntryScreen>() != nullptr; }))
        << "the entry screen never opened; on screen: " << popupName();
    runFor(1000);
    shot("13_entry");
    int ink = user.energy();
    tapButton(current<qlm::hog::HOGEntryScreen>()->playButton()->asset().get());
    ASSERT_TRUE(runUntil([&] {
        return _root->hogController() && _root->hogController()->hog() &&
               _root->hogController()->hudContainer()->visible() && !QLMStage::loadingScreen()->isLoading();
    })) << "the second scene never started";
    runFor(1500);
    EXPECT_LT(user.energy(), ink) << "the scene took no ink";
    shot("14_second_scene");
    EXPECT_FALSE(findEveryObjectByTaps().empty());
    {
        SCOPED_TRACE("the second scene");
        ASSERT_NO_FATAL_FAILURE(waitForTheResults());
    }
    shot("15_second_results");
    EXPECT_EQ(user.level(), 2) << "fixture: the second scene was to bring the second level";
    EXPECT_EQ(shown<qlm::popups::LevelUpPopup>(), 0) << "a level-up over the results";
    {
        SCOPED_TRACE("back from the second scene");
        ASSERT_NO_FATAL_FAILURE(leaveTheResultsForTheTown());
    }
    runFor(1000);
    // The level the results brought, once, on the town.
    EXPECT_EQ(shown<qlm::popups::LevelUpPopup>(), 1);
    shot("16_level_up");
    closeWhatTheTownShows();
    shot("17_town_again");
    EXPECT_EQ(idAt(cell->first, cell->second), "oakTree");
    auto* next = _root->questEngine()->getQuestByID("c1intro");
    ASSERT_FALSE(next->children().empty());
    for (const auto& task : next->children())
        EXPECT_TRUE(task->completed()) << task->id() << ": the map's scene did not count for the quest";

    // That quest claimed too: its outro, and the next quest opens.
    closeWhatTheTownShows();
    xp = user.xp;
    qlm::popups::events::QuestDetailsSelectEvent claimNext(
        qlm::popups::events::QuestDetailsSelectEvent::SUBGROUP_CLAIM, "c1intro", true);
    _root->isoHUD()->asset()->dispatchEvent(claimNext);
    ASSERT_TRUE(runUntil([&] { return current<qlm::popups::QuestConversationPopup>() != nullptr; }, 500))
        << "no outro; on screen: " << popupName();
    runFor(600);
    shot("18_second_quest_outro");
    EXPECT_TRUE(next->completed());
    EXPECT_TRUE(_root->questEngine()->getQuestByID("c1s2")->enabled());
    closeWhatTheTownShows();
    EXPECT_EQ(user.xp, xp + 50);

    ASSERT_NO_FATAL_FAILURE(settle());
    auto log = serverLog();
    EXPECT_TRUE(inOrder(log, {"login", "startScene", "completeScene", "completeTutorial", "completeQuest",
                              "buyAndPlaceTownTile", "login", "FacebookLoginReward", "visitFriend",
                              "startScene", "completeScene", "completeQuest"}))
        << ::testing::PrintToString(log);
    EXPECT_EQ(count(log, "login"), 2u) << "the device's sign-in and the social connection's";
    EXPECT_EQ(count(log, "completeQuest"), 2u);
    auto server = control("userState", {user.userId});
    EXPECT_EQ(server.get("xp").toInt(), user.xp);
    EXPECT_EQ(server.get("gameCurrency").toInt(), user.gameCurrency);
    // The server recharges ink on its own clock, which runs in real time, the client on the test's
    // manual clock: each recharge interval by which the two clocks parted (a loaded machine makes the
    // real one run far ahead) may give one side an ink more; half a minute covers the start-up.
    double wallMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - wallBegan).count();
    double parted = std::abs(wallMs - (ticker.nowMs() - manualBegan));
    int recharges = static_cast<int>(
        std::ceil((parted + 30000) / (qlm::model::UserManager::RECHARGE_INTERVAL_S * 1000.0)));
    EXPECT_LE(std::abs(server.get("energy").toInt() - user.energy()), recharges)
        << "server " << server.get("energy").toInt() << ", client " << user.energy() << ", clocks "
        << parted / 1000 << " s apart";
    EXPECT_EQ(count(log, "buyAndPlaceTownTile"), 1u);
}

}  // namespace
}  // namespace qlmtest
