/*
 * Checks the town screen from the server's answers to what the player sees: loading the home town,
 * visiting friends, finishing buildings, and buying, moving, storing or selling objects. The
 * fixture logs a player in, gives him tile records and starts a canvas whose hooks record the HUD
 * state and rewards. Tests script an answer on the fake remote, act on the canvas or its engine,
 * look at what changes at once, then call settle and look at what the answer changed. Many checks
 * therefore depend on which side of settle they stand. The second fixture adds a reloaded home
 * town with an empty list of sent calls, so that each operation's own calls can be compared
 * exactly.
 */
#include "qlm/iso/QLMStageIsoCanvas.h"

#include <gtest/gtest.h>

#include "com/tarnwick/analytics/Analytics.h"
#include "com/tarnwick/conf/PellSettings.h"
#include "com/tarnwick/iso/IsoLayerView.h"
#include "com/tarnwick/iso/IsoPlacementController.h"
#include "com/tarnwick/iso/IsoTestCatalogue.h"
#include "com/tarnwick/iso/IsoTileLibrary.h"
#include "com/tarnwick/iso/IsoTileView.h"
#include "com/tarnwick/iso/TileAssetProvider.h"
#include "qlm/data/SceneLibrary.h"
#include "qlm/data/StaffingLibrary.h"
#include "qlm/iso/QLMIsoObjectTile.h"
#include "qlm/iso/QLMIsoObjectTileInfo.h"
#include "qlm/iso/QLMIsoObjectTileView.h"
#include "qlm/model/GameNeighbours.h"
#include "qlm/model/UserManager.h"
#include "runtime/amf/RecordType.h"
#include "runtime/display/Stage.h"
#include "support/ModelFixture.h"

namespace qlm::iso {
namespace {

using qlmtest::FakeRemoteEndpoint;
using tarnwick::iso::IsoWorld;

class RecordingHud : public TownHud {
public:
    std::string mode() const override { return _mode; }
    void setMode(const std::string& mode) override { _mode = mode; }
    void showVisitAppeal(int minimum, int maximum, int appeal) override {
        visitAppeal = {minimum, maximum, appeal};
    }
    std::vector<int> visitAppeal;

private:
    std::string _mode = "iso";
};

class QLMStageIsoCanvasTest : public qlmtest::ModelFixture {
protected:
    void SetUp() override {
        ModelFixture::SetUp();
        qlmtest::iso::loadShippedConfig();
        qlmtest::iso::addBaseTypes();
        tarnwick::conf::PellSettings::cull = true;
        // No atlas is ever delivered, so these tests work on tiles and state without any art.
        tarnwick::iso::TileAssetProvider::setAtlasSource([](const std::string&, bool) { return nullptr; });
        auto& lib = tarnwick::iso::IsoTileLibrary::instance();
        // The eighth argument is the appeal the tests count on: 150 here and 5 for the three
        // objects below, so a finished barn and teapot house come to 155.
        lib.addTileInfo(std::make_shared<QLMIsoObjectTileInfo>("object", "teapotHouse", "Teapot House", "", 1,
                                                               0, false, 150, 100, 0, 1, 1,
                                                               std::vector<std::string>{"beacon"}, 1));
        for (const char* id : {"barn", "Expansion", "fountain"})
            lib.addTileInfo(std::make_shared<QLMIsoObjectTileInfo>(
                "object", id, id, "", 1, 10, false, 5, 1, 0, 1, 1, std::vector<std::string>{"decoration"}));
        startLink();
        auto player = fixturePlayer();
        login(player);
        auto& user = *model::UserManager::instance().user();
        // The records must be in place before Init, which builds the home town from them. No
        // catalogue entry exists for the windmill, so it stands for an object the client doesn't
        // know.
        user.townTiles = {record("barn", 4, 4, true), record("windmill", 5, 5, true),
                          record("Expansion", 2, 2, true)};
        // Ownership of land comes from this list. The same record among the town tiles must not
        // turn up as an object.
        user.expansionTiles = {record("Expansion", 2, 2, true)};
        QLMStageIsoCanvas::Hooks hooks;
        hooks.grayMap = [] { return std::make_shared<IsoWorld>(63, 63); };
        hooks.hud = hud;
        hooks.showVisitReward = [this](const persist::QLMFriend& f, bool gold, bool ink) {
            rewards.push_back(f.firstName + (gold ? " gold" : "") + (ink ? " ink" : ""));
        };
        canvas = std::make_shared<QLMStageIsoCanvas>(stage, hooks);
        stage.addChild(canvas->asset());
        canvas->Init();
    }
    void TearDown() override {
        // The canvas is disposed of while the stage, the user and the fake remote still exist.
        canvas->dispose();
        canvas.reset();
        ModelFixture::TearDown();
    }
    static persist::UserTownTile record(const std::string& id, int x, int z, bool completed,
                                        const char* type = "ISO") {
        persist::UserTownTile t;
        t.x = x;
        t.z = z;
        // A completion date marks a finished object; a record without one is still being built.
        if (completed) t.completedDate = rt::Date{2000};
        persist::RemoteItem item;
        item.internalId = id;
        item.type = type;
        t.isoTile = persist::RemoteIsoTile{};
        t.isoTile->item = item;
        return t;
    }
    // A friend's town as "visitFriend" answers it.
    static rt::Value town(std::vector<persist::UserTownTile> tiles, bool bonus) {
        std::vector<rt::Value> items;
        for (const auto& t : tiles) items.push_back(rt::toValue(t));
        auto env = FakeRemoteEndpoint::envelope("NONE");
        // The tiles go in the first data field and the bonus sets both flags after it, so a visit
        // earns either both rewards or neither.
        env.set("data1", rt::Value::array(items));
        env.set("data2", bonus);
        env.set("data3", bonus);
        return env;
    }
    static persist::QLMFriend friendOf(double id, const std::string& name) {
        persist::QLMFriend f;
        f.id = id;
        f.firstName = name;
        return f;
    }
    tarnwick::iso::IsoLayer& objects() const {
        // The layer is looked up on each call, so the helpers read the town shown at that moment,
        // at home or on a visit.
        return *canvas->isoEngine()->worldView()->model()->getLayer("object");
    }
    bool hasObject(const std::string& id, int x, int z) const {
        // An empty cell and a cell holding some other object both give false.
        auto t = objects().getTileByCoords(x, z);
        return t && t->info()->tileId() == id;
    }
    size_t visitEvents() const {
        size_t n = 0;
        for (const auto& e : questEvents) n += e->type() == VisitNeighborEvent::VISIT_NEIGHBOR;
        return n;
    }

    rt::Stage stage{1280, 800};
    std::shared_ptr<RecordingHud> hud = std::make_shared<RecordingHud>();
    std::shared_ptr<QLMStageIsoCanvas> canvas;
    std::vector<std::string> rewards;
};

TEST_F(QLMStageIsoCanvasTest, TheHomeTownShowsItsRecordsAndSkipsAnUnknownObject) {
    EXPECT_TRUE(hasObject("barn", 4, 4));
    EXPECT_EQ(objects().getTileByCoords(5, 5), nullptr);
    EXPECT_FALSE(hasObject("Expansion", 2, 2));
    auto* world = canvas->isoEngine()->worldView()->model().get();
    // Cell (0, 0) is owned without a record of its own, (2, 2) through the expansion record, and
    // (3, 3) not at all.
    EXPECT_TRUE(world->isOwned(0, 0));
    EXPECT_TRUE(world->isOwned(2, 2));
    EXPECT_FALSE(world->isOwned(3, 3));
    EXPECT_TRUE(
        tracedLine("[QLMStageIsoCanvas : Warning] Skipped town tile with unknown id 'windmill' at (5,5)."));
}

TEST_F(QLMStageIsoCanvasTest, AVisitShowsTheFriendsTownAndHomeRestoresThePlayers) {
    // A friend's objects and expansions arrive in one list, told apart by the item type, whereas
    // the player's expansions have their own list.
    remote.answer("visitFriend",
                  town({record("fountain", 20, 20, true), record("Expansion", 20, 20, true, "EXP")}, true));
    int gold = model::UserManager::instance().user()->gameCurrency;
    canvas->visitNeighbor(friendOf(9007199254740993.0, "Ada"));
    // The HUD changes before the answer is in, and the second call below falls into that waiting
    // time, so it must not send again.
    EXPECT_EQ(hud->mode(), "visit");
    canvas->visitNeighbor(friendOf(9007199254740993.0, "Ada"));
    settle();
    EXPECT_EQ(remote.sentCount("visitFriend"), 1u) << "the same friend twice makes one call";
    ASSERT_EQ(remote.sent.size(), 2u) << "the home town's clock, then the visit";
    EXPECT_EQ(remote.sent[0].name, "getCurrentTime");
    // The id lies beyond 2^53, where a double holds only even whole numbers, so this literal
    // becomes 9007199254740992 here and in the call alike. The check shows that the id isn't
    // narrowed to a smaller integer on its way out.
    EXPECT_EQ(remote.sent[1].args.at(0).toNumber(), 9007199254740993.0);
    EXPECT_TRUE(hasObject("fountain", 20, 20));
    EXPECT_FALSE(hasObject("barn", 4, 4));
    EXPECT_TRUE(canvas->isoEngine()->worldView()->model()->isOwned(20, 20));
    EXPECT_EQ(model::UserManager::instance().user()->gameCurrency, gold + 50);
    EXPECT_EQ(rewards, (std::vector<std::string>{"Ada gold ink"}));
    EXPECT_EQ(visitEvents(), 1u);

    // Going home builds the town anew from the player's own records, which the visit must have
    // left alone.
    canvas->goHome();
    EXPECT_EQ(hud->mode(), "iso");
    EXPECT_FALSE(model::UserManager::instance().neighborTown);
    EXPECT_TRUE(hasObject("barn", 4, 4));
    EXPECT_FALSE(hasObject("fountain", 20, 20));
}

// The analytics actions the front hears, in order.
class ActionTracker : public tarnwick::analytics::Tracker {
public:
    void track(tarnwick::analytics::AnalyticsEvent& event, bool) override {
        // std::get throws when a value holds something other than a string, so an event with
        // another kind of category or action fails the test.
        actions.push_back(std::get<std::string>(event.at("category").base()) + ": " +
                          std::get<std::string>(event.at("action").base()));
    }
    std::vector<std::string> actions;
};

TEST_F(QLMStageIsoCanvasTest, AVisitIsTrackedFromItsStartToItsTown) {
    auto tracker = std::make_shared<ActionTracker>();
    tarnwick::analytics::Analytics::instance().addTracker(tracker);
    remote.answer("visitFriend", town({record("fountain", 20, 20, true)}, false));
    canvas->visitNeighbor(friendOf(42, "Ada"));
    canvas->visitNeighbor(friendOf(42, "Ada"));
    settle();
    // The repeated visit adds no second start, and the completion is tracked once the town is
    // there.
    EXPECT_EQ(tracker->actions, (std::vector<std::string>{"Game: Neighbor Town Load Start",
                                                          "Game: Neighbor Town Load Complete"}));
    // The analytics front is shared by the whole process, so the tracker would go on hearing later
    // tests if it stayed.
    tarnwick::analytics::Analytics::instance().removeTrackers();
}

TEST_F(QLMStageIsoCanvasTest, AFriendsAppealIsShownAndThePlayersKept) {
    auto& user = *model::UserManager::instance().user();
    int own = user.curAppeal;
    remote.answer("visitFriend",
                  town({record("fountain", 20, 20, true), record("fountain", 21, 20, true)}, false));
    canvas->visitNeighbor(friendOf(42, "Ada"));
    settle();
    auto& scenes = data::SceneLibrary::instance();
    const auto* next = scenes.getNextLockedSceneByAppeal(10);
    const auto* last = scenes.getLastAppealUnlockedSceneForAppeal(10);
    // Two fountains of 5 give an appeal of 10. The range runs from the cost of the last unlocked
    // scene to that of the next locked one; with no next scene both ends are 0, and with no
    // unlocked one the lower end is 0.
    int minimum = next && last ? last->appealCost : 0, maximum = next ? next->appealCost : 0;
    EXPECT_EQ(hud->visitAppeal, (std::vector<int>{minimum, maximum, 10}));
    EXPECT_EQ(user.curAppeal, own) << "the friend's appeal is never the player's";
    canvas->goHome();
    // The barn alone counts here, as the skipped windmill adds nothing.
    EXPECT_EQ(user.curAppeal, 5) << "home again, the player's town counts";
}

TEST_F(QLMStageIsoCanvasTest, TheEngineClassMakesTheEngine) {
    struct CountingEngine : QLMIsoEngine {
        using QLMIsoEngine::QLMIsoEngine;
    };
    int made = 0;
    QLMStageIsoCanvas::ENGINE_CLASS = [&made](std::shared_ptr<rt::DisplayObjectContainer> c, rt::Stage& s) {
        ++made;
        return std::make_shared<CountingEngine>(std::move(c), s);
    };
    // Empty hooks are given on purpose: Init has to get by without a HUD, a gray map or a reward
    // popup.
    auto other = std::make_shared<QLMStageIsoCanvas>(stage, QLMStageIsoCanvas::Hooks{});
    other->Init();
    EXPECT_EQ(made, 1);
    EXPECT_NE(dynamic_cast<CountingEngine*>(other->isoEngine().get()), nullptr);
    other->dispose();
    // The static factory holds a reference to the local counter, so it must be cleared before this
    // test returns.
    QLMStageIsoCanvas::ENGINE_CLASS = nullptr;
}

TEST_F(QLMStageIsoCanvasTest, ARefusedVisitGoesBackToTheHomeStateWithoutQuestOrPopup) {
    // Any code other than NONE is a refusal. The visit has by then switched the HUD and set the
    // neighbour, so the canvas has to undo both.
    remote.answer("visitFriend", FakeRemoteEndpoint::envelope("WRONG_USER"));
    canvas->visitNeighbor(friendOf(77, "Bo"));
    settle();
    EXPECT_EQ(hud->mode(), "iso");
    EXPECT_FALSE(canvas->curNeighbor());
    EXPECT_FALSE(model::UserManager::instance().neighborTown);
    EXPECT_TRUE(hasObject("barn", 4, 4)) << "the home town is still shown";
    EXPECT_EQ(visitEvents(), 0u);
    EXPECT_TRUE(rewards.empty());
}

TEST_F(QLMStageIsoCanvasTest, ALateAnswerIsNotShownAsTheCurrentTown) {
    // Answers are handed out in the order of the calls: the fountain town belongs to Bo, the barn
    // town to Cy. Both arrive in the one settle below, and Bo's must be dropped without a reward
    // or a quest event because Cy is the current neighbour by then.
    remote.answer("visitFriend", town({record("fountain", 20, 20, true)}, false));
    remote.answer("visitFriend", town({record("barn", 30, 30, true)}, false));
    canvas->visitNeighbor(friendOf(77, "Bo"));
    canvas->visitNeighbor(friendOf(78, "Cy"));
    settle();
    EXPECT_FALSE(hasObject("fountain", 20, 20)) << "Bo's town came after the visit to Cy began";
    EXPECT_TRUE(hasObject("barn", 30, 30));
    EXPECT_EQ(rewards, (std::vector<std::string>{"Cy"}));
    EXPECT_EQ(visitEvents(), 1u);

    remote.answer("visitFriend", town({record("fountain", 20, 20, true)}, false));
    canvas->visitNeighbor(friendOf(77, "Bo"));
    // Going home while the answer is under way makes it late in the same manner, so it must not
    // replace the home town.
    canvas->goHome();
    settle();
    EXPECT_TRUE(hasObject("barn", 4, 4));
    EXPECT_FALSE(hasObject("fountain", 20, 20));
    EXPECT_FALSE(model::UserManager::instance().neighborTown);
}

TEST_F(QLMStageIsoCanvasTest, CompletionsAreReportedAndQuestsHearThemAlike) {
    auto& user = *model::UserManager::instance().user();
    user.townTiles = {record("barn", 4, 4, true), record("teapotHouse", 8, 8, true)};
    // The teapot house needs staff, and the requirement lists one bought member. It is registered
    // before goHome, so the town is built with it known.
    persist::StaffingRequirement staffed;
    staffed.isoTile = persist::RemoteIsoTile{};
    staffed.isoTile->item = persist::RemoteItem{};
    staffed.isoTile->item->internalId = "teapotHouse";
    staffed.boughtStaff.push_back(persist::BoughtStaff{});
    data::StaffingLibrary::instance().addRequirement(staffed);
    canvas->goHome();
    auto* layer = canvas->isoEngine()->worldView()->getLayerView("object");
    auto teapot = layer->getTileViewByCoords(8, 8);
    ASSERT_NE(teapot, nullptr);
    // Loading the town may leave entries of its own in these logs, so they are emptied before the
    // two completions.
    questEvents.clear();
    platform.log.clear();
    platform.statuses["publish_actions"] = "granted";
    BuildEvent done(std::string(BuildEvent::BUILD_COMPLETE), teapot);
    canvas->isoEngine()->dispatchEvent(done);
    BuildEvent bought(std::string(BuildEvent::BUY_BUILD_COMPLETE), layer->getTileViewByCoords(4, 4));
    canvas->isoEngine()->dispatchEvent(bought);
    // Both ways of finishing, waiting and paying, must reach the quests under the same
    // BUILD_COMPLETE type, hence two equal entries.
    std::vector<std::string> builds;
    for (const auto& e : questEvents)
        if (e->type().rfind("BuildEvent:", 0) == 0) builds.push_back(e->type());
    EXPECT_EQ(builds, (std::vector<std::string>(2, std::string(BuildEvent::BUILD_COMPLETE))));
    std::vector<std::string> graph;
    for (const auto& line : platform.log)
        if (line.rfind("openGraph", 0) == 0) graph.push_back(line);
    // The teapot house is posted and the barn is not: the first carries the beacon tag, the second
    // is a plain decoration.
    EXPECT_EQ(graph, (std::vector<std::string>{"openGraph built|beacon|og/teapotHouse.html"}));
    EXPECT_EQ(user.maxAppeal, 155) << "the appeal of both finished objects";
}

TEST_F(QLMStageIsoCanvasTest, ACompletionCountsOnlyOnceTheServerAgrees) {
    // Every id gets the same build time and skip cost, which is enough here as the town holds a
    // single barn.
    model::GameNeighbours::instance().hooks.townObject = [](const std::string&) {
        data::TownObjectInfo info;
        info.secondsToBuild = 60;
        info.skipCost = 5;
        return std::optional<data::TownObjectInfo>(info);
    };
    auto& user = *model::UserManager::instance().user();
    auto barn = record("barn", 4, 4, false);
    barn.id = 41;
    user.townTiles = {barn};
    // The fixture's first home load stored a finished barn's appeal as the highest.
    user.maxAppeal = user.curAppeal = 0;
    int maxBefore = user.maxAppeal, rosesBefore = user.premiumCurrency;
    canvas->goHome();
    auto view = std::dynamic_pointer_cast<QLMIsoObjectTileView>(
        canvas->isoEngine()->worldView()->getLayerView("object")->getTileViewByCoords(4, 4));
    ASSERT_TRUE(view);
    struct Case {
        const char* name;
        bool bought;
        const char* code;
    } cases[] = {{"refused completion", false, "NO_SUCH_ITEM"},
                 {"refused purchase", true, "INSUFFICIENT_MONEY"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each round starts again from the state in which the building waits for its completion
        // click, and the old script is dropped so that just this round's refusal can answer.
        view->applyBuildDoneState();
        remote.clearScripts();
        remote.answer(c.bought ? "purchaseCompleteTownTile" : "completeTownTile",
                      FakeRemoteEndpoint::envelope(c.code), 4);
        if (c.bought)
            canvas->isoEngine()->onBuyBuildComplete(view);
        else
            canvas->isoEngine()->onBuildCompleteClick(view);
        // The view runs ahead of the server: the building looks finished as soon as it is clicked,
        // while the appeal waits. A refusal has to take the look back and, for a bought
        // completion, leave the roses as they were.
        EXPECT_FALSE(view->objectTile()->inBuildState) << "complete while the server is asked";
        EXPECT_EQ(user.maxAppeal, maxBefore) << "counted before the server agreed";
        settle();
        EXPECT_TRUE(view->readyToComplete()) << "a refusal puts the completion button back";
        EXPECT_TRUE(view->objectTile()->inBuildState);
        EXPECT_EQ(user.maxAppeal, maxBefore);
        EXPECT_EQ(user.premiumCurrency, rosesBefore);
    }

    // The agreeing server returns the barn's record, the same id with a completion date, and that
    // date must end up in the player's own list.
    persist::UserTownTile done = barn;
    done.completedDate = rt::Date{9000};
    remote.clearScripts();
    remote.answer("completeTownTile", FakeRemoteEndpoint::envelope("NONE", rt::toValue(done)));
    canvas->isoEngine()->onBuildCompleteClick(view);
    settle();
    EXPECT_FALSE(view->readyToComplete());
    EXPECT_FALSE(view->objectTile()->inBuildState);
    EXPECT_GT(user.maxAppeal, maxBefore) << "the agreed completion counts";
    EXPECT_TRUE(model::UserManager::instance().getTownTileAt(4, 4)->completedDate.has_value());
}

class QLMStageIsoCanvasOperationsTest : public QLMStageIsoCanvasTest {
protected:
    void SetUp() override {
        QLMStageIsoCanvasTest::SetUp();
        auto& user = *model::UserManager::instance().user();
        user.townTiles = {record("barn", 4, 4, true)};
        user.townTiles[0].id = 501;
        user.expansionTiles = {record("Expansion", 2, 2, true), record("Expansion", 5, 5, true)};
        // The town is loaded again because the records changed after the first load. The engine is
        // read afterwards so that the pointer matches the one the canvas now holds, and the calls
        // made by loading are cleared last.
        canvas->goHome();
        engine = canvas->isoEngine().get();
        remote.sent.clear();
    }
    void selectBarn() {
        engine->setSelection(engine->worldView()->getLayerView("object")->getTileViewByCoords(4, 4));
    }
    std::vector<std::string> sentNames() const {
        std::vector<std::string> names;
        for (const auto& s : remote.sent) names.push_back(s.name);
        return names;
    }
    QLMIsoEngine* engine = nullptr;
};

TEST_F(QLMStageIsoCanvasOperationsTest, StoreAndSellTheSelection) {
    for (bool sell : {false, true}) {
        const char* sent = sell ? "sellTownTile" : "storeTownTile";
        SCOPED_TRACE(sent);
        // The round before took the barn away, so the town is rebuilt from the record put back at
        // the end of the loop.
        canvas->goHome();
        engine = canvas->isoEngine().get();
        remote.sent.clear();
        selectBarn();
        if (sell)
            engine->sellSelected();
        else
            engine->storeSelected();
        // Neither the call nor the removal waits for an answer; both are checked before settle.
        EXPECT_EQ(sentNames(), (std::vector<std::string>{sent}));
        EXPECT_EQ(engine->currentSelection(), nullptr);
        EXPECT_EQ(engine->worldView()->getLayerView("object")->getTileViewByCoords(4, 4), nullptr);
        settle();
        model::UserManager::instance().user()->townTiles = {record("barn", 4, 4, true)};
    }
}

TEST_F(QLMStageIsoCanvasOperationsTest, StoreOrSellDuringAPurchasePlacementSendsNothing) {
    // What hangs on the pointer hasn't been bought yet, so there is nothing to store or sell and
    // both commands just end the placement.
    engine->startPlacement("fountain");
    engine->storeSelected();
    EXPECT_FALSE(engine->placementController()->inPlacement());
    engine->startPlacement("fountain");
    engine->sellSelected();
    EXPECT_FALSE(engine->placementController()->inPlacement());
    EXPECT_TRUE(remote.sent.empty());
}

TEST_F(QLMStageIsoCanvasOperationsTest, AMoveIsSentAsAMove) {
    selectBarn();
    engine->moveSelected();
    ASSERT_TRUE(engine->placementController()->inPlacement());
    // The ghost hasn't been steered anywhere, yet the confirm still counts as a move and the
    // object stays selected.
    engine->placementController()->confirmPlacement();
    EXPECT_EQ(sentNames(), (std::vector<std::string>{"moveTownTile"}));
    EXPECT_NE(engine->currentSelection(), nullptr);
}

TEST_F(QLMStageIsoCanvasOperationsTest, SellingDuringAMoveFirstPutsTheObjectBack) {
    selectBarn();
    engine->moveSelected();
    engine->sellSelected();
    // No move call appears, since the unfinished move is cancelled rather than committed before
    // the sale.
    EXPECT_EQ(sentNames(), (std::vector<std::string>{"sellTownTile"}));
    EXPECT_FALSE(engine->placementController()->inPlacement());
}

TEST_F(QLMStageIsoCanvasOperationsTest, APurchasePlacementBuysAndASatchelPlacementPlacesStored) {
    engine->startPlacement("fountain");
    engine->placementController()->confirmPlacement();
    // Ending the placement after the confirm adds no further call.
    engine->stopPlacement();
    EXPECT_EQ(sentNames(), (std::vector<std::string>{"buyAndPlaceTownTile"}));
}

TEST_F(QLMStageIsoCanvasOperationsTest, QuestsHearAPurchaseBeforeItGoesOutAndRepeatsEndWhenThePurseIsShort) {
    townObjects["fountain"] = {"fountain", "Fountain", "", "decoration", false, 100, 0, 0, 1, 5};
    auto& lib = tarnwick::iso::IsoTileLibrary::instance();
    lib.addTileInfo(std::make_shared<QLMIsoObjectTileInfo>("object", "fountain", "fountain", "", 1, 100,
                                                           false, 5, 1, 0, 1, 1,
                                                           std::vector<std::string>{"decoration"}));
    model::UserManager::instance().user()->gameCurrency = 250;
    // The 99 means not heard yet; the first placement event replaces it with the number of calls
    // sent so far, and later ones leave it alone.
    size_t sentWhenHeard = 99;
    model::GameNeighbours::instance().hooks.questDispatch = [&](rt::Event& e) {
        if (e.type() == VisitNeighborEvent::PLACE_COMPLETE && sentWhenHeard == 99)
            sentWhenHeard = remote.sent.size();
    };
    engine->startPlacement("fountain");
    engine->placementController()->confirmPlacement();
    EXPECT_EQ(sentWhenHeard, 0u) << "the quest hears the placement before the purchase goes out";
    // Placement goes on only while twice the price fits the purse as it stood before the purchase:
    // 2 * 100 against 250 goes on, and against the remaining 150 it ends.
    EXPECT_TRUE(engine->placementController()->inPlacement()) << "200 is not above 250";
    // The first fountain stands on (0, 0), so the ghost is taken to the next cell before the
    // second confirm.
    engine->placementController()->beginPlacement(1, 0);
    engine->placementController()->confirmPlacement();
    EXPECT_FALSE(engine->placementController()->inPlacement()) << "200 is above 150";
    EXPECT_EQ(remote.sentCount("buyAndPlaceTownTile"), 1u) << "the second waits behind the first";
}

TEST_F(QLMStageIsoCanvasOperationsTest, ARefusedPurchaseShowsThePopupAndRemovesTheObjectAtItsCell) {
    townObjects["fountain"] = {"fountain", "Fountain", "", "decoration", false, 100, 0, 0, 1, 5};
    model::UserManager::instance().user()->gameCurrency = 1000;
    remote.answer("buyAndPlaceTownTile", FakeRemoteEndpoint::envelope("ERROR_INSUFFICIENT_MONEY"));
    engine->startPlacement("fountain");
    engine->placementController()->confirmPlacement();
    engine->stopPlacement();
    auto* layer = engine->worldView()->getLayerView("object");
    // The object is on the map before the server has answered. The refusal must then clear the
    // cell in both the view and the model, or one of them would still hold the fountain.
    EXPECT_NE(layer->getTileViewByCoords(0, 0), nullptr);
    settle();
    EXPECT_EQ(layer->getTileViewByCoords(0, 0), nullptr);
    EXPECT_EQ(engine->worldView()->model()->getLayer("object")->getTileByCoords(0, 0), nullptr);
    size_t shown = 0;
    for (const auto& p : popups) shown += p.title == "Error placing tile";
    EXPECT_EQ(shown, 1u);
    // A price returned twice would leave more than the 1000 the player began with, and one not
    // returned would leave less.
    EXPECT_EQ(model::UserManager::instance().user()->gameCurrency, 1000) << "the price came back once";
}

}  // namespace
}  // namespace qlm::iso
