/*
 * Drives a BuildController inside a small town and checks which construction state each object
 * ends up in after a load, a staffing refresh, a placement, a move or a bought completion. Tests
 * add server records to the user, call start() to log the user in and show the town, and put()
 * objects into the world; then they call the controller directly. Results are read from the views,
 * from the events the town dispatched (heard) and from the traced sound warnings. Time comes from
 * a fixed clock value and a manually advanced ticker, so no test waits.
 */
#include "qlm/iso/engine/BuildController.h"

#include <gtest/gtest.h>

#include "../TownEngineFixture.h"
#include "com/tarnwick/core/FrameTicker.h"
#include "com/tarnwick/iso/IsoTileLibrary.h"
#include "com/tarnwick/ui/UiLibraries.h"
#include "com/tarnwick/utils/ExtendedTimer.h"
#include "qlm/data/StaffingLibrary.h"
#include "qlm/iso/BuildTimer.h"
#include "qlm/iso/QLMIsoObjectTile.h"
#include "qlm/iso/QLMIsoObjectTileInfo.h"
#include "qlm/iso/QLMIsoObjectTileView.h"
#include "qlm/iso/StaffingMeter.h"
#include "qlm/iso/engine/events/BuildInformationLoadedEvent.h"
#include "qlm/model/UserManager.h"
#include "support/CompiledContent.h"

namespace qlm::iso::engine {
namespace {

using events::BuildEvent;
using events::BuildInformationLoadedEvent;

// Milliseconds, as rt::Date takes them; record() is given seconds and multiplies by 1000.
constexpr double NOW = 1'800'000'000'000;

// A requirement for the given beacon with n staff already bought. The meter shows this n against
// the number in the tile info, so n = 2 for "tower" reads "2 / 5".
persist::StaffingRequirement staffed(const std::string& beacon, int n) {
    persist::StaffingRequirement req;
    req.isoTile.emplace();
    req.isoTile->item.emplace();
    req.isoTile->item->internalId = beacon;
    for (int i = 0; i < n; ++i) req.boughtStaff.push_back(persist::BoughtStaff{i + 1, i, rt::Date{1}});
    return req;
}

class BuildControllerTest : public qlmtest::iso::TownEngineFixture {
protected:
    void SetUp() override {
        TownEngineFixture::SetUp();
        // Installed as the current ticker so that countdowns move only when a test calls
        // advance(). TearDown sets it back to null, or later tests would inherit this fixture's
        // ticker.
        tarnwick::core::FrameTicker::setCurrent(ticker);
        if (qlmtest::compiledContentExists())
            tarnwick::ui::UiLibraries::setLibrary("ISO_HUD",
                                                  qlmtest::compiledLibrary("art/ui/IsoHud_atf.zip"));
        qlmtest::iso::AtlasBuilder art;
        art.frames("Const1x1", 2, 64, 48);
        serve("sites", art.build());
        auto& lib = tarnwick::iso::IsoTileLibrary::instance();
        auto add = [&lib](const std::string& id, std::vector<std::string> groups, int seconds,
                          int friends = 0) {
            lib.addTileInfo(std::make_shared<QLMIsoObjectTileInfo>(
                "object", id, id, "", 1, 100, false, 10, 5, seconds, 1, 1, std::move(groups), friends));
        };
        // One object for each way of being built: the bakery takes 60 seconds, the bench has
        // neither time nor staff, and the tower has no time but needs 5 friends.
        add("bakery", {"building"}, 60);
        add("bench", {"decoration"}, 0);
        add("tower", {"beacon"}, 0, 5);
        user.animationsEnabled = true;
    }
    void TearDown() override {
        // The listeners capture this fixture, so they are dropped before the user is cleared and
        // the base fixture is torn down; nothing fired during the teardown can then write to
        // heard.
        subs.clear();
        model::UserManager::instance().setUser(std::nullopt);
        TownEngineFixture::TearDown();
        tarnwick::core::FrameTicker::setCurrent(nullptr);
    }
    // A record of the server's at the cell: created that many seconds before NOW, completed or not.
    void record(int x, int z, double createdAgo, bool completed = false) {
        persist::UserTownTile r;
        // Gives each cell its own id as long as z stays below 100: (11, 11) becomes 1111.
        r.id = x * 100 + z;
        r.x = x;
        r.z = z;
        r.createdDate = rt::Date{NOW - createdAgo * 1000};
        if (completed) r.completedDate = rt::Date{NOW};
        user.townTiles.push_back(r);
    }
    // Adds the model to the world and its view to the object layer without telling the controller.
    // The object therefore has no timer, meter or button until the test calls one of the
    // controller's methods.
    std::shared_ptr<QLMIsoObjectTileView> put(const std::string& id, int x, int z) {
        auto tile = std::make_shared<QLMIsoObjectTile>(
            x, z, tarnwick::iso::IsoTileLibrary::instance().getTileInfo(id), false, std::nullopt, true);
        world->addTile(tile);
        auto view = std::dynamic_pointer_cast<QLMIsoObjectTileView>(
            tarnwick::iso::IsoEngine::tileFactory().makeTileViewFromModel(tile, 1));
        town->worldView()->addTileView(view, objects());
        return view;
    }
    void start() {
        // The user is handed over before the town is shown, so records have to be added before
        // start().
        model::UserManager::instance().setUser(user);
        showTown(20, 20, 1);
        for (auto type : {BuildEvent::BUILD_COMPLETE, BuildEvent::BUY_BUILD_COMPLETE,
                          BuildEvent::STAFFING_CLICK, BuildInformationLoadedEvent::BUILD_INFO_LOADED})
            subs += town->addEventListener(type, [this](rt::Event& e) {
                // The load event carries no tile view, hence the cast and the null check. An entry
                // is the event type, followed by a space and the tile id if there is a view, as in
                // "BuildEvent:BUILD_COMPLETE bench".
                auto* build = dynamic_cast<BuildEvent*>(&e);
                heard.push_back(e.type() + (build && build->tileView()
                                                ? " " + build->tileView()->model()->info()->tileId()
                                                : std::string()));
            });
    }
    BuildController& controller() const { return *town->buildController(); }
    int sounds(const std::string& key) const {
        int n = 0;
        // No sounds are loaded here, so each attempt to play one leaves a warning in the trace,
        // and counting those lines counts the plays. The comparison adds 1 for a match and 0
        // otherwise.
        for (const auto& line : traced()) n += line == "[SoundManager : Warning] Sound not loaded: " + key;
        return n;
    }

    model::User user;
    std::shared_ptr<tarnwick::core::ManualFrameTicker> ticker =
        std::make_shared<tarnwick::core::ManualFrameTicker>();
    rt::SubscriptionBag subs;
    std::vector<std::string> heard;
};

TEST_F(BuildControllerTest, RemainingSecondsCutTheElapsedTimeTowardZero) {
    // 30.999 s elapsed counts as 30, which leaves 60 - 30 = 30.
    EXPECT_EQ(BuildController::remainingSeconds(rt::Date{0}, rt::Date{30'999}, 60), 30);
    EXPECT_EQ(BuildController::remainingSeconds(rt::Date{0}, rt::Date{60'000}, 60), 0);
    // A start later than the clock gives -10.5 s elapsed, cut to -10, so 60 + 10 = 70 remain.
    // Rounding down instead would give 71.
    EXPECT_EQ(BuildController::remainingSeconds(rt::Date{10'500}, rt::Date{0}, 60), 70) << "not capped";
}

TEST_F(BuildControllerTest, TheLoadPutsEachObjectInTheStateItsRecordAndTheServerClockGive) {
    record(1, 1, 30);          // 30 of 60 s gone
    record(3, 3, 60);          // ends right now
    record(5, 5, 3600);        // ran out while away
    record(7, 7, 3600, true);  // completed
    record(11, 11, 10);        // beacon waiting for staff
    record(13, 13, 10);        // beacon fully staffed, never completed
    record(15, 15, 10, true);  // beacon completed
    record(17, 17, 10);        // a decoration
    data::StaffingLibrary::instance().setReqs(std::vector<persist::StaffingRequirement>{staffed("tower", 2)});
    start();
    auto counting = put("bakery", 1, 1), endsNow = put("bakery", 3, 3), away = put("bakery", 5, 5);
    auto done = put("bakery", 7, 7), noRecord = put("bakery", 9, 9);
    auto waiting = put("tower", 11, 11), staffedBeacon = put("tower", 13, 13),
         builtBeacon = put("tower", 15, 15);
    auto bench = put("bench", 17, 17);
    // Set on the tile itself because the library's entry for "tower" has only 2 staff. With 5 of 5
    // this beacon is ready to complete, while the one at (11, 11) still shows its meter.
    staffedBeacon->objectTile()->staffingRequirement = staffed("tower", 5);

    controller().applyBuildStatesAt(rt::Date{NOW});

    ASSERT_TRUE(counting->buildTimer());
    EXPECT_EQ(counting->buildTimer()->timeShown(), "0 m 30 s");
    EXPECT_EQ(counting->objectTile()->buildTimer->repeatCount(), 30);
    // Nothing is left to wait for here: 60 - 60 = 0 s, 60 - 3600 below zero, and a full staff.
    // Running out does not complete an object; it gets a button that the player has to press.
    for (const auto& v : {endsNow, away, staffedBeacon}) {
        SCOPED_TRACE(v->model()->x());
        EXPECT_TRUE(v->buildAsset());
        EXPECT_TRUE(v->buildButton());
        EXPECT_FALSE(v->buildTimer());
    }
    ASSERT_TRUE(waiting->staffingMeter());
    EXPECT_EQ(waiting->staffingMeter()->meterShown(), "2 / 5");
    // An object with no record counts as finished, and so does the bench, although its record has
    // no completion date: it has nothing to build.
    for (const auto& v : {done, noRecord, builtBeacon, bench}) {
        SCOPED_TRACE(v->model()->x());
        EXPECT_FALSE(v->isBuildState());
        EXPECT_FALSE(v->staffingMeter());
    }
    EXPECT_EQ(heard, std::vector<std::string>{"BuildInfoLoadedEvent"});
    // The sum is 11. A listener added twice, or one left on a finished object, would change it.
    EXPECT_EQ(controller().listenerCount(), 2u + 2 + 2 + 3 + 2);
}

TEST_F(BuildControllerTest, AStaffingRefreshMovesTheMeterWithoutANewListener) {
    record(11, 11, 10);
    data::StaffingLibrary::instance().setReqs(std::vector<persist::StaffingRequirement>{staffed("tower", 2)});
    start();
    auto beacon = put("tower", 11, 11);
    auto unrecorded = put("tower", 12, 12);
    controller().applyBuildStatesAt(rt::Date{NOW});
    // Taken after the load so that the refresh can be shown to add nothing. The meter must also
    // stay the same object, with only its figures changed from 2 to 3.
    size_t listeners = controller().listenerCount();
    auto meter = beacon->staffingMeter();
    data::StaffingLibrary::instance().setReqs(std::vector<persist::StaffingRequirement>{staffed("tower", 3)});
    town->updateStaffingStates();
    EXPECT_EQ(beacon->staffingMeter(), meter);
    EXPECT_EQ(meter->meterShown(), "3 / 5");
    EXPECT_EQ(controller().listenerCount(), listeners);
    EXPECT_FALSE(unrecorded->staffingMeter()) << "no meter is made by a refresh";
    // The staff click reaches the engine through the controller.
    BuildEvent click(std::string(BuildEvent::STAFFING_CLICK), beacon);
    beacon->dispatchEvent(click);
    EXPECT_EQ(heard.back(), "BuildEvent:STAFFING_CLICK tower");
}

TEST_F(BuildControllerTest, PlacedObjectsCompleteAtOnceOrStartTheirConstruction) {
    start();
    auto bench = put("bench", 2, 2);
    controller().handleTilePlaced(bench);
    EXPECT_EQ(sounds("ISO_DECORATION_PLACED"), 1);
    // The bench has no build time and no staff, so placing it dispatches the completion straight
    // away.
    EXPECT_EQ(heard, std::vector<std::string>{"BuildEvent:BUILD_COMPLETE bench"});
    EXPECT_FALSE(bench->objectTile()->inBuildState);

    heard.clear();
    auto bakery = put("bakery", 4, 4);
    controller().handleTilePlaced(bakery);
    EXPECT_EQ(sounds("BUILD_BEGIN_SFX"), 1);
    ASSERT_TRUE(bakery->objectTile()->buildTimer);
    EXPECT_EQ(bakery->objectTile()->buildTimer->repeatCount(), 60) << "a fresh purchase takes the whole time";
    auto beacon = put("tower", 6, 6);
    controller().handleTilePlaced(beacon);
    EXPECT_TRUE(beacon->staffingMeter());
    // heard was cleared after the bench, so this shows that starting a timed or a staffed
    // construction announces no completion.
    EXPECT_TRUE(heard.empty());
}

TEST_F(BuildControllerTest, AMovedBuildingKeepsItsRemainingTimeOrItsCompletionButton) {
    start();
    auto running = put("bakery", 2, 2);
    controller().handleTilePlaced(running);
    // Twenty steps of one second take the 60 s countdown down to the 40 s expected after the move.
    for (int i = 0; i < 20; ++i) ticker->advance(1000);
    auto moved = put("bakery", 8, 8);
    // A move makes a new tile, and the running countdown is passed on to it as the same timer
    // object. The old view then drops its display, and handleTileMoved builds a new one from what
    // the tile carries.
    moved->objectTile()->buildTimer = running->objectTile()->buildTimer;
    moved->objectTile()->inBuildState = true;
    running->removeBuildTimer();
    controller().handleTileMoved(moved);
    ASSERT_TRUE(moved->buildTimer());
    EXPECT_EQ(moved->buildTimer()->timeShown(), "0 m 40 s");

    auto over = put("bakery", 12, 12);
    // In build state but without a timer: the controller takes this as a construction whose time
    // is over.
    over->objectTile()->inBuildState = true;
    controller().handleTileMoved(over);
    EXPECT_TRUE(over->buildButton()) << "no countdown left: ready to complete";
    auto finished = put("bench", 14, 14);
    controller().handleTileMoved(finished);
    EXPECT_FALSE(finished->isBuildState());
}

TEST_F(BuildControllerTest, ABoughtCompletionReachesTheEngineOnceAndNoClickIsHeard) {
    record(1, 1, 10);
    start();
    auto bakery = put("bakery", 1, 1);
    controller().applyBuildStatesAt(rt::Date{NOW});
    heard.clear();
    ASSERT_TRUE(bakery->buildTimer());
    // The event leaves the timer panel without a view. The controller hears it and dispatches it
    // on with the bakery's view, which is why the entry in heard ends in "bakery".
    BuildEvent bought(std::string(BuildEvent::BUY_BUILD_COMPLETE), nullptr);
    bakery->buildTimer()->dispatchEvent(bought);
    // The exact list also rules out a BUILD_COMPLETE beside the bought one; a second event could
    // make the engine complete the building twice.
    EXPECT_EQ(heard, std::vector<std::string>{"BuildEvent:BUY_BUILD_COMPLETE bakery"});
    EXPECT_TRUE(tracedLine("heard in BuildController, dispatching further"));
    EXPECT_FALSE(bakery->isBuildState());
    EXPECT_EQ(sounds("BUILD_COMPLETE_SFX"), 1) << "completed once";
}

}  // namespace
}  // namespace qlm::iso::engine
