// What the game root shows as the player arrives in the town, with the game server scripted in
// process: the reward for playing on another platform on the first town of a session, the
// reminder of the other platform on the town's return after a scene (unless the free refill shows
// instead), the town engine on the HUD of the moment and its appeal fly-offs, the town's name on the HUD at
// home and on a visit, and the console's sale pack.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>

#include "RootFixture.h"
#include "com/tarnwick/debug/Console.h"
#include "com/tarnwick/iso/IsoLayerView.h"
#include "com/tarnwick/iso/IsoTileTypes.h"
#include "com/tarnwick/iso/IsoTileView.h"
#include "com/tarnwick/iso/IsoWorldView.h"
#include "qlm/QLMConfig.h"
#include "qlm/RootLoadingScreen.h"
#include "qlm/iso/IsoHUD.h"
#include "qlm/iso/IsoHUDEvent.h"
#include "qlm/iso/IsoHUDTopCenter.h"
#include "qlm/iso/IsoHUDVisitBar.h"
#include "qlm/iso/QLMIsoEngine.h"
#include "qlm/iso/QLMStageIsoCanvas.h"
#include "qlm/model/UserManager.h"
#include "qlm/persist/RecordAliases.h"
#include "qlm/persist/RemoteUser.h"
#include "qlm/popups/FirstTimeEnergyRefillPopup.h"
#include "qlm/popups/PlatformSwitchEnergyRefillPopup.h"
#include "qlm/popups/PlatformSwitchReminder.h"
#include "qlm/popups/SalesPackPopup.h"
#include "qlm/ui/QLMTextField.h"

namespace qlmtest {
namespace {

using qlm::QLMStage;
using qlm::ui::QLMPopupManager;

// Every test enters through enterAs and then drives _root directly, counting popups with shown.
// Entry goes through the fixture's enterTheTownAs, whose second argument is a step run before the
// player enters the town, and that step is where the newspaper's popups are counted.
class TownArrivalEndToEnd : public RootFixture {
protected:
    // A returning player whose record `edit` changes, in the town: what showed over the
    // newspaper is counted and closed before the player enters.
    template <class Edit>
    void enterAs(Edit edit) {
        // The count must come before closeAllPopups, which would leave nothing to count. The run
        // after it lets the closing finish before the town comes up, so a popup counted later in a
        // test belongs to the town itself.
        enterTheTownAs(edit, [this] {
            rewardsOverTheNewspaper = shown<qlm::popups::PlatformSwitchEnergyRefillPopup>();
            if (rewardsOverTheNewspaper) shot("town_arrival_platform_reward");
            QLMPopupManager::instance().closeAllPopups(true);
            runFor(600);
        });
    }
    // The placeholder keeps a missing HUD from crashing the test: a search for a name in it fails,
    // and the assertion prints the placeholder as the reason.
    std::string townName() const {
        if (!_root->isoHUD() || !_root->isoHUD()->topCenter()) return "(no town HUD)";
        const auto& text = _root->isoHUD()->topCenter()->townTxt();
        return text ? text->text() : std::string();
    }
    int rewardsOverTheNewspaper = 0;
};

TEST_F(TownArrivalEndToEnd, TheOtherPlatformsRewardShowsOnTheSessionsFirstTownOnly) {
    for (bool received : {false, true}) {
        SCOPED_TRACE(received ? "received" : "not received");
        stopRoot();
        // Each round starts a new root on a storage file of its own, n.json and then r.json, so
        // nothing the first round kept locally can decide what the second one shows.
        _storage = std::make_unique<rt::LocalStorage>(_dir / (received ? "r.json" : "n.json"));
        ASSERT_NO_FATAL_FAILURE(
            enterAs([&](qlm::persist::RemoteUser& u) { u.platformRefillReceived = received; }));
        // The reward follows the record's platformRefillReceived flag: one popup when it is set,
        // none when it is not. It shows over the newspaper, so the town itself must have none in
        // either round.
        EXPECT_EQ(rewardsOverTheNewspaper, received ? 1 : 0);
        EXPECT_EQ(shown<qlm::popups::PlatformSwitchEnergyRefillPopup>(), 0);
        // The town's return after a scene is no first town.
        _root->reloadIso();
        runFor(600);
        EXPECT_EQ(shown<qlm::popups::PlatformSwitchEnergyRefillPopup>(), 0);
    }
}

TEST_F(TownArrivalEndToEnd, BackFromASceneShortOfInkTheFreeRefillComesBeforeTheReminder) {
    ASSERT_NO_FATAL_FAILURE(enterAs([](qlm::persist::RemoteUser& u) {
        u.platformRefillAvailable = true;
        u.showCrossPlatformReminder = true;
    }));
    auto& users = qlm::model::UserManager::instance();
    // One return to the town: the state the player comes back with, and how many reminders and
    // free refills must show for it.
    struct Case {
        const char* name;
        int ink;
        bool freeRefill;
        bool wantsReminders;
        int reminders, refills;
    };
    // The first two rows fix the limit: 9 ink brings the reminder, 10 does not. The last row has 3
    // ink and wants reminders, so the reminder would be due as well, and its 0 and 1 prove that
    // the free refill takes its place.
    for (const Case& c :
         {Case{"short of ink", 9, false, true, 1, 0}, Case{"a scene's ink", 10, false, true, 0, 0},
          Case{"reminders refused", 9, false, false, 0, 0}, Case{"free refill due", 3, true, true, 0, 1}}) {
        SCOPED_TRACE(c.name);
        // The state is set on the live player model before reloadIso, because the town's return is
        // what reads it; the record given at entry only opens the way for reminders.
        users.user()->setEnergy(c.ink);
        users.user()->showCrossPlatformReminder = c.wantsReminders;
        users.showFreeEnergyRefillPopupOnHogClose = c.freeRefill;
        _root->reloadIso();
        runFor(600);
        EXPECT_EQ(shown<qlm::popups::PlatformSwitchReminder>(), c.reminders);
        EXPECT_EQ(shown<qlm::popups::FirstTimeEnergyRefillPopup>(), c.refills);
        if (c.reminders) shot("town_arrival_reminder");
        // Closing here lets the next row count from zero; a popup left over would be counted again
        // as its result.
        QLMPopupManager::instance().closeAllPopups(true);
        runFor(600);
    }
}

TEST_F(TownArrivalEndToEnd, TheTownEngineWorksWithTheHudOnShow) {
    ASSERT_NO_FATAL_FAILURE(enterAs([](qlm::persist::RemoteUser&) {}));
    // A cancel in the town puts the HUD the engine works with back in town mode.
    for (const char* town : {"the session's first town", "the town's return"}) {
        SCOPED_TRACE(town);
        auto& engine = *_root->isoGame()->isoEngine();
        // The HUD is first put in build mode, so that town mode afterwards can only come from the
        // engine's cancel. An engine holding another HUD would leave this one in build mode.
        _root->isoHUD()->setMode(std::string(qlm::iso::IsoHUD::BUILD_MODE));
        engine.cancelSelected();
        EXPECT_EQ(_root->isoHUD()->mode(), qlm::iso::IsoHUD::ISO_MODE) << "the engine has another HUD";
        _root->reloadIso();
        runFor(600);
    }
}

TEST_F(TownArrivalEndToEnd, AFinishedBuildingsAppealFliesOverThePopupsToTheMapButton) {
    ASSERT_NO_FATAL_FAILURE(enterAs([](qlm::persist::RemoteUser& u) {
        u.townTiles.push_back(placedObject("teapotHouse", 30, 30, false));
    }));
    auto& engine = *_root->isoGame()->isoEngine();
    auto* layer = engine.worldView()->getLayerView(tarnwick::iso::IsoTileTypes::OBJECT);
    ASSERT_NE(layer, nullptr);
    std::shared_ptr<tarnwick::iso::IsoTileView> house;
    // The view is found by its tile id, passing over views that have no model or info. Cell 30, 30
    // lies inside the starting land of 28 .. 33.
    for (const auto& view : layer->tileViews())
        if (view->model() && view->model()->info() && view->model()->info()->tileId() == "teapotHouse")
            house = view;
    ASSERT_NE(house, nullptr) << "the town shows no teapot house";
    // The layer may already hold children, so the test compares with the count before the call and
    // does not expect an exact number. The engine is told directly that the building is finished;
    // no timer has to run.
    int before = _root->popupLayer()->numChildren();
    engine.onBuyBuildComplete(house);
    EXPECT_TRUE(runUntil([&] { return _root->popupLayer()->numChildren() > before; }, 150))
        << "no appeal flew over the popups";
    shot("town_arrival_appeal_flyoff");
}

TEST_F(TownArrivalEndToEnd, TheHudNamesTheTownOfTheFriendVisitedAndThePlayersAtHome) {
    ASSERT_NO_FATAL_FAILURE(enterAs([](qlm::persist::RemoteUser&) {}));
    // This must hold before the visit, or the later check that Ada's name is gone would prove
    // nothing.
    ASSERT_NE(townName().find("Ada"), std::string::npos) << townName();
    qlm::persist::QLMFriend bo;
    bo.id = 88;
    bo.firstName = "Bo";
    bo.displayName = "Bo B";
    _root->onVisitFriend(bo);
    runFor(600);
    EXPECT_NE(townName().find("Bo"), std::string::npos) << townName();
    EXPECT_EQ(townName().find("Ada"), std::string::npos) << townName();
    shot("town_arrival_visit_name");
    QLMPopupManager::instance().closeAllPopups(true);
    runFor(600);
    // The home button hangs on the visit bar, and neither need exist as soon as the visit starts,
    // so the wait asks for the bar first and then for its button.
    ASSERT_TRUE(runUntil(
        [&] { return _root->isoHUD()->visitHUDBottom() && _root->isoHUD()->visitHUDBottom()->homeBtn(); },
        300));
    ASSERT_NO_FATAL_FAILURE(tapButton(_root->isoHUD()->visitHUDBottom()->homeBtn()->asset().get()));
    runFor(600);
    EXPECT_NE(townName().find("Ada"), std::string::npos) << townName();
}

TEST_F(TownArrivalEndToEnd, TheConsoleShowsTheSalePackItNames) {
    // Debug builds only; the local server's address names no debug host.
    struct DebugOn {
        DebugOn() { qlm::QLMConfig::DEBUG_MODE = true; }
        ~DebugOn() { qlm::QLMConfig::DEBUG_MODE = false; }
    };
    // The flag is global to the process. Tying it to an object owned by the test switches it off
    // again even when a failed assertion leaves the test early.
    std::unique_ptr<DebugOn> debug;
    // Debug mode is switched on inside the record's edit, so it takes effect during the entry and
    // not before it.
    ASSERT_NO_FATAL_FAILURE(enterAs([&](qlm::persist::RemoteUser&) { debug = std::make_unique<DebugOn>(); }));
    QLMPopupManager::instance().closeAllPopups(true);
    runFor(600);
    _fake->answer("getDailySale", FakeRemoteEndpoint::envelope("NONE", rt::Value("DailySaleExplorer")));
    // The entry may have asked for the daily sale already, so only the difference from this count
    // belongs to the console's command.
    size_t before = _fake->sentCount("getDailySale");
    tarnwick::debug::Console::instance().runLine("showPack 3");
    ASSERT_TRUE(runUntil([&] { return current<qlm::popups::SalesPackPopup>() != nullptr; }, 300))
        << "the console's pack was never offered";
    ASSERT_EQ(_fake->sentCount("getDailySale") - before, 1u);
    // The search runs from the newest call backwards and so finds the console's own. The count
    // checked just above guarantees that there is one to find.
    auto sent = std::find_if(_fake->sent.rbegin(), _fake->sent.rend(),
                             [](const auto& call) { return call.name == "getDailySale"; });
    ASSERT_EQ(sent->args.size(), 1u);
    EXPECT_EQ(sent->args[0].toNumber(), 3);
    ASSERT_TRUE(_root->packItem().has_value());
    // The number 3 only goes out as the argument; the pack on offer is the one named by the
    // scripted answer.
    EXPECT_EQ(_root->packItem()->internalId, "DailySaleExplorer");
}

}  // namespace
}  // namespace qlmtest
