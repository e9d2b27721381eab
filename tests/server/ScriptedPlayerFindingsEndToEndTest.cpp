// What the scripted player found, each on its own road: the game root on the scripted game link,
// headless, on a manual clock, with taps at the buttons' places.
#include <gtest/gtest.h>

#include "RootFixture.h"
#include "com/tarnwick/hog/HiddenObjectGroup.h"
#include "com/tarnwick/iso/IsoPlacementController.h"
#include "com/tarnwick/loading/GlobalLoader.h"
#include "qlm/hog/HOGEntryScreen.h"
#include "qlm/hog/HOGResultsScreen.h"
#include "qlm/hog/HiddenObjectHUD.h"
#include "qlm/iso/IsoHUD.h"
#include "qlm/iso/IsoHUDBottom.h"
#include "qlm/iso/IsoHUDBuildBar.h"
#include "qlm/iso/QLMIsoEngine.h"
#include "qlm/iso/QLMStageIsoCanvas.h"
#include "qlm/model/UserManager.h"
#include "qlm/popups/ConnectionLostPopup.h"
#include "qlm/popups/FirstTimeSelectionPopup.h"
#include "qlm/popups/LoadingErrorPopup.h"
#include "qlm/popups/RealmsMapPopup.h"
#include "qlm/popups/ShopPopup.h"
#include "qlm/popups/components/MapSceneButton.h"
#include "qlm/popups/components/ShopIsoPanel.h"
#include "runtime/device/Random.h"

namespace qlmtest {
namespace {

class ScriptedPlayerFindings : public RootFixture {
protected:
    // The server stopped; later started again on the same data folder and port.
    void stopTheServer() {
        _port = _server->port();
        _server->stop();
    }
    void startTheServerAgain() {
        auto args = serverArgs();
        args.insert(args.end(), {"--port", std::to_string(_port)});
        _server = qlmtest::startServer(
            qlmtest::serverOptions(binaryDir() + "/server/quillmere-server", std::move(args)));
        ASSERT_EQ(_server->port(), _port) << "fixture: the server came back on another port";
    }
    // The connection-lost screen, once it offers its Retry button; null when it does not.
    std::shared_ptr<qlm::popups::ConnectionLostPopup> retryOffered(int frames = 1500) {
        runUntil(
            [&] {
                auto screen = qlm::popups::ConnectionLostPopup::current();
                return screen && screen->retryBtn() && screen->retryBtn()->asset()->visible();
            },
            frames);
        auto screen = qlm::popups::ConnectionLostPopup::current();
        return screen && screen->retryBtn() && screen->retryBtn()->asset()->visible() ? screen : nullptr;
    }
    // The day's claim button on the newspaper over the loading screen, when one shows.
    rt::DisplayObject* claimOffered() const {
        auto loading = qlm::QLMStage::loadingScreen();
        auto screen = loading ? loading->display() : nullptr;
        return screen ? visibleNamed(screen.get(), "claim_btn") : nullptr;
    }
    static rt::DisplayObject* visibleNamed(rt::DisplayObject* root, const std::string& name) {
        if (!root || !root->visible()) return nullptr;
        if (root->name() == name) return root;
        auto* box = dynamic_cast<rt::DisplayObjectContainer*>(root);
        for (int i = 0; box && i < box->numChildren(); ++i)
            if (auto* found = visibleNamed(box->getChildAt(i).get(), name)) return found;
        return nullptr;
    }
    // The client started again on the same device, up to its loading screen's enter button, and
    // `ms` more.
    void restartToTheEnterButton(double ms = 1000) {
        restartRoot();
        ASSERT_TRUE(runUntil([&] {
            auto loading = qlm::QLMStage::loadingScreen();
            return loading && loading->enterButtonVisible();
        })) << "the town's loading screen never offered its enter button";
        runFor(ms);
    }
    int _port = 0;
};

// The tutorial over and the game closed before the first quest was claimed: the next start brings
// the town with the shop's library, and the shop opens.
TEST_F(ScriptedPlayerFindings, AfterTheTutorialAndBeforeAnyClaimTheShopOpensOnTheNextStart) {
    ASSERT_NO_FATAL_FAILURE(enterTheTownAs([](qlm::persist::RemoteUser& record) {
        record.tutorialComplete = true;
        record.completedQuests.clear();
    }));
    ASSERT_TRUE(
        runUntil([&] { return !tarnwick::loading::GlobalLoader::instance().areAnimAssetsPending(); }));
    EXPECT_TRUE(tarnwick::loading::GlobalLoader::instance().hasAnimLibrary("SHOP_UI"));
    closeWhatTheTownShows();
    tapButton(_root->isoHUD()->bottom()->shopBtn()->asset().get());
    EXPECT_TRUE(runUntil([&] { return current<qlm::popups::ShopPopup>() != nullptr; }, 300))
        << "the shop never opened";
}

// The scene's interface library cannot be had while a scene starts: the loading-error notice, and
// nothing is built from the missing library.
TEST_F(ScriptedPlayerFindings, ASceneWhoseInterfaceLibraryCannotBeHadEndsAtTheNotice) {
    ASSERT_NO_FATAL_FAILURE(enterTheTown());
    auto map = nlohmann::json::parse(readBytes(_content / "asset_map.json"));
    std::vector<std::string> rules;
    for (const char* logical : {"art/ui/HogGuiUncompressedAssets.zip", "art/ui/HogGui_atf.zip"})
        if (map.contains(logical)) rules.push_back("/" + map[logical].get<std::string>() + "=error:503");
    ASSERT_FALSE(rules.empty()) << "fixture: the scene interface library is not in the compiled content";
    ASSERT_NO_FATAL_FAILURE(serverFaults(rules));
    // The realms map's scene, tapped: the scene's screens load.
    closeWhatTheTownShows();
    tapButton(_root->isoHUD()->bottom()->realmBtn()->realmsBtn()->asset().get());
    ASSERT_TRUE(runUntil([&] { return current<qlm::popups::RealmsMapPopup>() != nullptr; }, 300))
        << "the map never opened";
    auto* sceneButton = current<qlm::popups::RealmsMapPopup>()->content()->getButton("scnrabbithole");
    ASSERT_NE(sceneButton, nullptr);
    ASSERT_FALSE(sceneButton->locked()) << "fixture: the scene was to be open";
    tapButton(sceneButton->asset().get());
    EXPECT_TRUE(runUntil([&] { return current<qlm::popups::LoadingErrorPopup>() != nullptr; }))
        << "no loading-error notice for the scene's interface";
    EXPECT_EQ(shown<qlm::hog::HOGEntryScreen>(), 0) << "an entry screen waits behind the notice";
    runFor(2000);
}

// A group drawn in comes into its slot when the flight of the find before it lands, but its
// objects are there to find from the draw on. A player quick enough finds them before the slot
// shows them: the group drawn after them still comes in, every object found leaves the list and
// the play ends in its results.
TEST_F(ScriptedPlayerFindings, ObjectsFoundBeforeTheirSlotShowsThemLeaveTheListAndThePlayEnds) {
    ASSERT_NO_FATAL_FAILURE(enterTheTown());
    // The scene mastered, so that every object can be drawn (its groups of several objects too),
    // in the order of a fixed draw.
    qlm::model::UserManager::instance().user()->getSceneMastery("scnrabbithole").sumPoints = 1e8;
    rt::Random::shared().reseed(2);
    ASSERT_NO_FATAL_FAILURE(mapWayToTheScene());
    ASSERT_NO_FATAL_FAILURE(tapPlayOnTheEntryScreen());
    ASSERT_TRUE(runUntil([&] {
        return _root->hogController() && _root->hogController()->hud() &&
               _root->hogController()->hudContainer()->visible() &&
               !qlm::QLMStage::loadingScreen()->isLoading();
    })) << "play did not start";
    runFor(500);
    auto& controller = *_root->hogController();
    auto* hud = dynamic_cast<qlm::hog::HiddenObjectHUD*>(controller.hud());
    ASSERT_NE(hud, nullptr);
    int beforeTheirSlot = 0;
    auto found = findEveryObjectByTaps({}, [&](const tarnwick::hog::HiddenObject& object) {
        beforeTheirSlot += hud->slotItems().slotOf(controller.scene()->getGroupByObject(&object)) < 0;
    });
    ASSERT_GT(beforeTheirSlot, 0) << "fixture: every object was found in its slot";
    EXPECT_TRUE(runUntil([&] { return current<qlm::hog::HOGResultsScreen>() != nullptr; }, 600))
        << "the play never ended";
    if (!_root->hogController()) return;
    for (const auto& name : found) {
        auto* object = controller.scene()->findHiddenObjectById(name);
        EXPECT_TRUE(object && !object->active()) << name << " was found and is still on the list";
    }
}

// The server gone at the start, then back while its answers are lost: the connection-lost screen's
// Retry sends the call again and every attempt of it is lost on the way. Once the link gives the call
// up, the screen does not stay over the start with a Retry that sends nothing: the player is told
// (the loading error), or a Retry sends the call again and the start goes on.
TEST_F(ScriptedPlayerFindings, ACallGivenUpAfterTheConnectionCameBackLeavesNoDeadRetry) {
    stopTheServer();
    startRoot();
    auto screen = retryOffered();
    ASSERT_NE(screen, nullptr) << "fixture: no connection-lost screen while the server is down";
    ASSERT_NO_FATAL_FAILURE(startTheServerAgain());
    ASSERT_NO_FATAL_FAILURE(serverFaults({"getSettings=lose*4"}));
    tapCentreOf(*screen->retryBtn()->asset());
    // Every attempt the Retry sent is lost; the screen either goes or offers a Retry that works.
    for (int i = 0; i < 3 && qlm::popups::ConnectionLostPopup::isInstantiated(); ++i) {
        runUntil(
            [&] { return !qlm::popups::ConnectionLostPopup::isInstantiated() || retryOffered(1) != nullptr; },
            3000);
        if (auto again = retryOffered(1)) {
            auto& link = qlm::services::DatabaseService::instance();
            tapCentreOf(*again->retryBtn()->asset());
            runFor(100);
            EXPECT_TRUE(link.pendingCalls() > 0 || !qlm::popups::ConnectionLostPopup::isInstantiated())
                << "Retry sent nothing and the screen stays (" << again->trackedDBOperations()
                << " game calls followed)";
        }
    }
    EXPECT_TRUE(runUntil(
        [&] {
            return !qlm::popups::ConnectionLostPopup::isInstantiated() &&
                   (current<qlm::popups::LoadingErrorPopup>() != nullptr ||
                    current<qlm::popups::FirstTimeSelectionPopup>() != nullptr);
        },
        3000))
        << "the start ended neither at its notice nor at the first-login prompt";
}

// A returning player at the loading screen's enter button while the server restarts: the store's
// list asked of the platform meanwhile cannot be sent, and the connection-lost screen offers Retry.
// Once Retry has sent it again, the screen closes when the answer comes, over the enter button.
// When the platform refuses the request Retry sent (a fault it answered, on every attempt), that is
// its answer too: the screen goes, over the enter button, instead of waiting for good.
TEST_F(ScriptedPlayerFindings, RetryOfAPlatformRequestEndsTheScreenWhenItsAnswerOrItsRefusalComes) {
    for (bool refused : {false, true}) {
        SCOPED_TRACE(refused ? "the platform refuses it" : "the platform answers it");
        if (!refused) {
            ASSERT_NO_FATAL_FAILURE(newcomerInTheTown());
            ASSERT_NO_FATAL_FAILURE(finishTheTutorial());
        }
        // The store's list is asked for as the button shows.
        ASSERT_NO_FATAL_FAILURE(restartToTheEnterButton(0));
        stopTheServer();
        runFor(4000);
        ASSERT_NO_FATAL_FAILURE(startTheServerAgain());
        if (refused) {
            ASSERT_NO_FATAL_FAILURE(serverFaults({"getBuyableItems=error:Server.Processing*4"}));
        }
        auto screen = retryOffered();
        ASSERT_NE(screen, nullptr) << "fixture: nothing waited on the connection-lost screen";
        ASSERT_GT(screen->trackedPlatformOperations(), 0u)
            << "fixture: the screen follows no platform request";
        tapCentreOf(*screen->retryBtn()->asset());
        EXPECT_TRUE(runUntil([&] { return !qlm::popups::ConnectionLostPopup::isInstantiated(); }, 1500))
            << "the answer came and the screen stayed";
        EXPECT_TRUE(qlm::QLMStage::loadingScreen()->enterButtonVisible());
        ASSERT_NO_FATAL_FAILURE(serverFaults({}));
    }
}

// The day's reward offered on the newspaper, and refused when claimed: the server holds today's
// reward as taken (its day is the one the last claim was made on, as after a claim on another
// device). The strip then shows what the server holds, with no claim to tap, instead of offering
// the refused claim again at every tap.
TEST_F(ScriptedPlayerFindings, AClaimTheServerRefusesIsNotOfferedAgain) {
    ASSERT_NO_FATAL_FAILURE(newcomerInTheTown());
    ASSERT_NO_FATAL_FAILURE(finishTheTutorial());
    ASSERT_NO_FATAL_FAILURE(restartToTheEnterButton());
    auto* claim = claimOffered();
    ASSERT_NE(claim, nullptr) << "fixture: the first day's reward is not offered";
    tapCentreOf(*claim);
    ASSERT_NO_FATAL_FAILURE(settle());
    control("advanceClock", {24.0 * 3600 * 1000});
    ASSERT_NO_FATAL_FAILURE(restartToTheEnterButton());
    claim = claimOffered();
    ASSERT_NE(claim, nullptr) << "fixture: the next day's reward is not offered";
    // The server's day goes back to the one already claimed.
    control("advanceClock", {-24.0 * 3600 * 1000});
    int gold = qlm::model::UserManager::instance().user()->gameCurrency;
    tapCentreOf(*claim);
    ASSERT_NO_FATAL_FAILURE(settle());
    runFor(1000);
    EXPECT_EQ(claimOffered(), nullptr) << "the strip offers again the claim the server refused";
    EXPECT_EQ(qlm::model::UserManager::instance().user()->gameCurrency, gold) << "a refused claim paid";
    EXPECT_TRUE(qlm::QLMStage::loadingScreen()->enterButtonVisible());
}

// A decoration bought is placed again and again: Done puts a copy down and the ghost stays where it
// stood, over that copy, the build bar up for the next one. Done there buys nothing more; Cancel at
// its place ends the placement, keeps the copy and brings the town's bar back.
TEST_F(ScriptedPlayerFindings, AfterADecorationsCopyDoneKeepsTheBarAndCancelLeavesIt) {
    ASSERT_NO_FATAL_FAILURE(enterTheTownAs([this](qlm::persist::RemoteUser& u) {
        _fake->always("getCurrentTime", rt::Value(rt::Date{1.7e12 + 3.6e6}));
        u.gameCurrency = 5000;
        for (auto [x, z] :
             {std::pair{land(3), land(3)}, {land(6), land(3)}, {land(3), land(6)}, {land(6), land(6)}})
            u.expansionTiles.push_back(placedObject("Expansion", x, z, true));
    }));
    closeWhatTheTownShows();
    ASSERT_NO_FATAL_FAILURE(finishTheTutorial());
    panToTheStartingLand();
    auto* shop = openTheShopAt("decoration");
    ASSERT_NE(shop, nullptr);
    auto* panel = shop->getAnimPanelForIso("oakTree");
    ASSERT_TRUE(panel && panel->placeBtn()) << "no oak tree on the decorations' first page";
    tapButton(panel->placeBtn()->asset().get());
    ASSERT_TRUE(runUntil([&] { return current<qlm::popups::ShopPopup>() == nullptr; }, 300));
    runFor(600);
    auto cell = dragTheGhostToAFreeCell();
    ASSERT_TRUE(cell) << "no free cell on the starting land took the tree";
    auto [x, z] = *cell;
    _fake->answer("buyAndPlaceTownTile",
                  FakeRemoteEndpoint::envelope("NONE", rt::toValue(placedObject("oakTree", x, z, true))));
    size_t bought = _fake->sentCount("buyAndPlaceTownTile");
    auto& hud = *_root->isoHUD();
    auto placing = [&] {
        auto* controller = _root->isoGame()->isoEngine()->placementController();
        return controller && controller->inPlacement();
    };

    ASSERT_NO_FATAL_FAILURE(tapDone());
    EXPECT_EQ(idAt(x, z), "oakTree");
    EXPECT_EQ(_fake->sentCount("buyAndPlaceTownTile"), bought + 1);
    EXPECT_TRUE(placing()) << "the decoration's placement ended with its first copy";
    EXPECT_EQ(hud.mode(), qlm::iso::IsoHUD::BUILD_MODE);

    ASSERT_NO_FATAL_FAILURE(tapDone());
    EXPECT_EQ(_fake->sentCount("buyAndPlaceTownTile"), bought + 1) << "Done bought a copy on a taken cell";
    EXPECT_EQ(hud.mode(), qlm::iso::IsoHUD::BUILD_MODE);

    tapButton(hud.buildHUDBottom()->cancelBtn->asset().get());
    runFor(600);
    EXPECT_FALSE(placing()) << "Cancel left the ghost following the finger";
    EXPECT_EQ(hud.mode(), qlm::iso::IsoHUD::ISO_MODE) << "Cancel left the build bar up";
    EXPECT_EQ(idAt(x, z), "oakTree") << "Cancel took the copy placed away";
}

}  // namespace
}  // namespace qlmtest
