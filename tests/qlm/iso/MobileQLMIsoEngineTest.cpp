/*
 * Exercises the touch version of the town, where tapping an object takes it out of the town as a
 * ghost that is dragged and then confirmed or put back. The first fixture drives a bare engine
 * with fake touches and recording doubles for the HUD, the overlays and the popups. The second
 * builds the engine through the stage canvas with a logged-in player and checks the calls sent to
 * the server. In both, an object is lifted by selecting it, moved as a ghost, and settled by
 * doneSelected(), cancelSelected() or another tap.
 */
#include "qlm/iso/MobileQLMIsoEngine.h"

#include <gtest/gtest.h>

#include <pugixml.hpp>

#include "com/tarnwick/iso/IsoTileLibrary.h"
#include "com/tarnwick/iso/IsoZoomController.h"
#include "com/tarnwick/utils/ExtendedTimer.h"
#include "com/tarnwick/utils/Localization.h"
#include "qlm/iso/MobileIsoPlacementController.h"
#include "qlm/iso/QLMIsoObjectTile.h"
#include "qlm/iso/QLMIsoObjectTileInfo.h"
#include "qlm/iso/QLMStageIsoCanvas.h"
#include "qlm/iso/TownEngineFixture.h"
#include "qlm/model/GameNeighbours.h"
#include "qlm/model/UserManager.h"
#include "runtime/amf/RecordType.h"
#include "support/ModelFixture.h"

namespace qlm::iso {
namespace {

using tarnwick::iso::IsoTileView;
using Cell = std::pair<int, int>;

// The HUD double with the build bar's sets.
class BarHud : public qlmtest::iso::RecordingHud {
public:
    void buildBarMoveMode() override { bar.push_back("move"); }
    void buildBarConstructionMode() override { bar.push_back("construction"); }
    // Modes in the order they were asked for, so a repeated request shows up as a second entry.
    std::vector<std::string> bar;
};

// The construction overlays as the touch town drives them, by the cells of the views.
class RecordingOverlays : public PlacementOverlays {
public:
    // The cell is written out at the time of the call, as in "6,5", so moving the view later does
    // not change what was recorded.
    static std::string at(const std::shared_ptr<IsoTileView>& v) {
        return std::to_string(v->model()->x()) + "," + std::to_string(v->model()->z());
    }
    void attach(const std::shared_ptr<IsoTileView>& v) override { calls.push_back("attach " + at(v)); }
    void place(const std::shared_ptr<IsoTileView>& v) override { calls.push_back("place " + at(v)); }
    void handOver(const std::shared_ptr<IsoTileView>& from, const std::shared_ptr<IsoTileView>& to) override {
        calls.push_back("handOver " + at(from) + " > " + at(to));
        handedTo = to;
    }
    void hideBuildTimer(const std::shared_ptr<IsoTileView>& v) override { calls.push_back("hide " + at(v)); }
    std::vector<std::string> calls;
    // Kept as a pointer because the text holds only cells, and two views on the same cell would
    // look alike in it.
    std::shared_ptr<IsoTileView> handedTo;
};

class MobileQLMIsoEngineTest : public qlmtest::iso::TownEngineFixture {
protected:
    void SetUp() override {
        // Assigned before the base SetUp runs, so that whatever it sets up finds this HUD.
        hud = barHud;
        TownEngineFixture::SetUp();
        qlmtest::iso::AtlasBuilder art;
        art.add("beacon0001", 100, 80);
        serve("beaconArt", art.build());
        beacon = std::make_shared<QLMIsoObjectTileInfo>("object", "beacon", "Beacon", "", 1, 100, false, 10,
                                                        5, 0, 1, 1, std::vector<std::string>{"beacon"}, 2);
        tarnwick::iso::IsoTileLibrary::instance().addTileInfo(beacon);
        pugi::xml_document strings;
        strings.load_string(
            "<Strings context='en-us'><String id='CANT_EXPAND_TITLE'>Not your land</String>"
            "<String id='CANT_EXPAND_MAIN'>Buy this land first.</String></Strings>");
        tarnwick::utils::Localization::instance().loadXML(strings);
        // Only the title is kept, which is what the tests compare with the strings loaded above.
        model::GameNeighbours::instance().hooks.showSmallPopup =
            [this](const std::string& title, const std::string&, bool) { popups.push_back(title); };
        mobile()->setPlacementOverlays(overlays);
        showTown(20, 12, 1);
    }
    std::shared_ptr<QLMIsoEngine> makeTown() override {
        // Called before the engine is made, as the canvas fixture below also does before it builds
        // its own.
        MobileQLMIsoEngine::useOnTouchBuilds();
        return std::make_shared<MobileQLMIsoEngine>(container, stage);
    }
    // The cast needs no check, because makeTown() creates no other type.
    MobileQLMIsoEngine* mobile() const { return static_cast<MobileQLMIsoEngine*>(town.get()); }
    MobileIsoPlacementController& controller() const { return *mobile()->mobileController(); }
    // A town object of the town's own kind; `building` leaves it under construction.
    std::shared_ptr<QLMIsoObjectTile> placeObject(const std::shared_ptr<tarnwick::iso::IsoTileInfo>& info,
                                                  int x, int z, bool building = false) {
        // An object needs both halves: the model in the world and a view in the object layer. at()
        // searches the views, so a model alone would not be found.
        auto tile = std::make_shared<QLMIsoObjectTile>(x, z, info);
        tile->inBuildState = building;
        world->addTile(tile);
        auto v = tarnwick::iso::IsoEngine::tileFactory().makeTileViewFromModel(tile, 1);
        town->worldView()->addTileView(v, objects());
        return tile;
    }
    // Null when no view stands on the cell, which is how the tests tell that an object has been
    // lifted.
    std::shared_ptr<IsoTileView> at(int x, int z) const { return objects().getTileViewByCoords(x, z); }
    std::shared_ptr<IsoTileView> ghost() const { return controller().tileToPlaceView(); }
    Cell ghostCell() const { return {ghost()->model()->x(), ghost()->model()->z()}; }
    // Drags the ghost by whole cells, the finger starting on its picture at its own cell.
    void dragGhostBy(int dx, int dz) {
        auto [x, z] = ghostCell();
        rt::Point from = screenOf(x, z);
        // A drag that starts beside the ghost pans the map instead. A failed ASSERT leaves only
        // this helper, not the test, so some callers check the ghost's cell afterwards.
        ASSERT_TRUE(ghost()->checkIn(from)) << "the ghost's picture covers its cell";
        rt::Point to = screenOf(x + dx, z + dz);
        touch.drag(from, to, 6);
    }

    std::shared_ptr<BarHud> barHud = std::make_shared<BarHud>();
    std::shared_ptr<RecordingOverlays> overlays = std::make_shared<RecordingOverlays>();
    std::shared_ptr<QLMIsoObjectTileInfo> beacon;
    std::vector<std::string> popups;
};

// The bar shows the construction set for an object still being built, and also for a beacon whose
// build flag is off but which still lacks its staff.
TEST_F(MobileQLMIsoEngineTest, ATapLiftsTheObjectAndTheBuildBarShowsItsSet) {
    const struct {
        const char* name;
        bool building, staffed;
        const char* bar;
    } cases[] = {{"a finished object", false, true, "move"},
                 {"one under construction", true, true, "construction"},
                 {"a beacon waiting for its staff", false, false, "construction"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Cancelling puts the object back on 4,4, so each case starts from a newly shown town
        // before it uses that cell again.
        showTown(20, 12, 1);
        barHud->bar.clear();
        placeObject(c.staffed ? lamp : beacon, 4, 4, c.building);
        tapCell(4, 4);
        EXPECT_EQ(at(4, 4), nullptr) << "taken out of the town";
        ASSERT_NE(ghost(), nullptr);
        EXPECT_EQ(ghostCell(), Cell(4, 4));
        EXPECT_EQ(hud->mode(), "build");
        EXPECT_EQ(barHud->bar, std::vector<std::string>{c.bar});
        EXPECT_TRUE(town->mouseInteractionsEnabled()) << "taps and pans go on";
        town->cancelSelected();
        EXPECT_NE(at(4, 4), nullptr) << "cancel puts it back";
        EXPECT_EQ(hud->mode(), "iso");
    }
}

TEST_F(MobileQLMIsoEngineTest, ADragMovesTheGhostCellByCellWhilePanAndPinchStillWork) {
    placeObject(lamp, 4, 4);
    tapCell(4, 4);
    // The position of the view stands for the camera; it must stay the same while the ghost is
    // dragged and change when the ground is.
    float camX = town->worldView()->x(), camY = town->worldView()->y();
    // From 4,4 by two and one cells gives 6,5.
    dragGhostBy(2, 1);
    EXPECT_EQ(ghostCell(), Cell(6, 5));
    EXPECT_FLOAT_EQ(town->worldView()->x(), camX) << "a drag on the ghost does not pan";
    EXPECT_FLOAT_EQ(town->worldView()->y(), camY);
    EXPECT_TRUE(controller().inPlacement()) << "the touch that ends a drag confirms nothing";
    EXPECT_FALSE(controller().dragMode());
    EXPECT_EQ(overlays->calls.back(), "place 6,5") << "the overlays follow the ghost";
    touch.tap(screenOf(6, 5));
    EXPECT_TRUE(controller().inPlacement()) << "nor does a tap on the ghost";
    EXPECT_EQ(ghostCell(), Cell(6, 5));

    rt::Point empty = screenOf(10, 1);
    // Starts on a cell away from the ghost at 6,5, so the same gesture now moves the map.
    touch.drag(empty, {empty.x + 120, empty.y + 40}, 6);
    EXPECT_NE(town->worldView()->x(), camX) << "a drag on the ground pans";
    EXPECT_EQ(ghostCell(), Cell(6, 5));
    EXPECT_TRUE(controller().inPlacement());

    double zoom = tarnwick::iso::IsoZoomController::instance().currentZoom();
    // The fingers start 200 apart and end 100 apart, so the zoom must go down. Both touches are
    // ended, leaving none open, and the ghost must survive the pinch.
    touch.began({540, 400}, 1);
    touch.began({740, 400}, 2);
    touch.moved({640, 400}, 2);
    touch.ended({640, 400}, 2);
    touch.ended({540, 400}, 1);
    EXPECT_LT(tarnwick::iso::IsoZoomController::instance().currentZoom(), zoom) << "a pinch zooms";
    EXPECT_TRUE(controller().inPlacement());
}

TEST_F(MobileQLMIsoEngineTest, DoneConfirmsAMoveWhereTheGhostWasDragged) {
    placeObject(lamp, 4, 4);
    tapCell(4, 4);
    dragGhostBy(2, 0);
    town->doneSelected();
    EXPECT_FALSE(controller().inPlacement());
    ASSERT_NE(at(6, 4), nullptr);
    EXPECT_EQ(at(4, 4), nullptr);
    EXPECT_EQ(town->currentSelection(), nullptr) << "the moved object is not selected";
    EXPECT_EQ(hud->mode(), "iso");
}

TEST_F(MobileQLMIsoEngineTest, SelectingAnotherObjectSettlesTheMoveThenLiftsTheNewOne) {
    const struct {
        const char* name;
        // The first case drags by three cells to a free cell; the second drags by four and four
        // onto the other lamp, which makes the move invalid.
        Cell dragTo, lampEndsAt;
    } cases[] = {{"a valid move is confirmed", {7, 4}, {7, 4}},
                 {"an invalid one is put back", {8, 8}, {4, 4}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        showTown(20, 12, 1);
        placeObject(lamp, 4, 4);
        placeObject(lamp, 8, 8);
        placeObject(hut, 2, 8);
        tapCell(4, 4);
        dragGhostBy(c.dragTo.first - 4, c.dragTo.second - 4);
        ASSERT_EQ(ghostCell(), c.dragTo);
        // One tap does two things in order: it settles the lamp's move, then lifts the hut.
        tapCell(2, 8);
        EXPECT_NE(at(c.lampEndsAt.first, c.lampEndsAt.second), nullptr);
        ASSERT_NE(ghost(), nullptr);
        EXPECT_EQ(ghost()->model()->info(), hut) << "the hut is lifted now";
        EXPECT_EQ(at(2, 8), nullptr);
        // Puts the hut back so that no placement is open when the next case shows its town.
        town->cancelSelected();
    }
}

TEST_F(MobileQLMIsoEngineTest, TappingTheGroundConfirmsAValidMoveAndPutsBackAnInvalidOne) {
    placeObject(lamp, 4, 4);
    placeObject(lamp, 8, 8);
    tapCell(4, 4);
    // 4,4 plus four each way is 8,8, where the second lamp stands, so the tap on the ground must
    // return the ghost to 4,4.
    dragGhostBy(4, 4);
    tapCell(10, 2);
    EXPECT_NE(at(4, 4), nullptr) << "over another object: back to its place";
    EXPECT_FALSE(controller().inPlacement());
    EXPECT_EQ(hud->mode(), "iso");
    tapCell(4, 4);
    // One cell along is free, so this time the same tap confirms and the lamp stays on 5,4.
    dragGhostBy(1, 0);
    tapCell(10, 2);
    EXPECT_NE(at(5, 4), nullptr);
    EXPECT_EQ(at(4, 4), nullptr);
}

// Unlike a lifted object, a bought one has no place to return to, and taps on objects or on the
// ground leave it where it is.
TEST_F(MobileQLMIsoEngineTest, ABoughtObjectStartsUnderTheScreenCentreAndOnlyDoneConfirmsIt) {
    placeObject(lamp, 2, 2);
    town->startPlacement("hut");
    auto* view = town->worldView();
    // Taking away the view's own position turns the screen point 640,400 into a point inside the
    // view, from which the nearest tile is found.
    auto centre = town->getClosestTile({640 - view->x(), 400 - view->y()});
    ASSERT_NE(ghost(), nullptr);
    EXPECT_EQ(ghostCell(), Cell(centre.x, centre.z));
    // Compared as a whole list: the overlays are attached once, then placed once, both on the
    // starting cell.
    EXPECT_EQ(overlays->calls, (std::vector<std::string>{
                                   "attach " + std::to_string(centre.x) + "," + std::to_string(centre.z),
                                   "place " + std::to_string(centre.x) + "," + std::to_string(centre.z)}));
    tapCell(2, 2);
    EXPECT_NE(at(2, 2), nullptr) << "a tap on an object changes nothing";
    EXPECT_EQ(town->currentSelection(), nullptr);
    tapCell(9, 1);
    ASSERT_TRUE(controller().inPlacement()) << "nor does a tap on the ground";
    EXPECT_EQ(ghostCell(), Cell(centre.x, centre.z));
    town->doneSelected();
    EXPECT_FALSE(controller().inPlacement());
    ASSERT_NE(at(centre.x, centre.z), nullptr);
    EXPECT_EQ(at(centre.x, centre.z)->model()->info(), hut);
    EXPECT_EQ(hud->mode(), "iso");
}

// In all three cases Done is refused and the ghost stays on the cell it was dragged to; they
// differ in whether a popup explains it.
TEST_F(MobileQLMIsoEngineTest, DoneOnSnowExplainsUnlessTheTutorialRunsAndDoneOverAnObjectDoesNothing) {
    const struct {
        const char* name;
        Cell to;
        bool tutorial;
        std::vector<std::string> popups;
    } cases[] = {{"onto snow", {11, 13}, false, {"Not your land"}},
                 {"onto snow in the tutorial", {11, 13}, true, {}},
                 {"over another object", {8, 8}, false, {}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        showTown(20, 12, 1);
        popups.clear();
        // The first hook answers whether the tutorial is running, and it reads the flag of the
        // current case.
        town->setSceneryHooks({[&c] { return c.tutorial; }, nullptr, nullptr, nullptr, nullptr});
        placeObject(lamp, 4, 4);
        placeObject(lamp, 8, 8);
        tapCell(4, 4);
        dragGhostBy(c.to.first - 4, c.to.second - 4);
        ASSERT_EQ(ghostCell(), c.to);
        town->doneSelected();
        EXPECT_EQ(popups, c.popups);
        EXPECT_TRUE(controller().inPlacement()) << "the ghost stays";
        EXPECT_EQ(ghostCell(), c.to);
        // The refused Done leaves the placement open, so it has to be ended before the next case.
        town->cancelSelected();
    }
}

TEST_F(MobileQLMIsoEngineTest, ABuildingMovedUnderConstructionKeepsItsTimerAndOverlays) {
    auto tile = placeObject(hut, 4, 4, true);
    // The test keeps hold of this timer through the tile, so the pointer comparison below proves
    // the countdown was carried over and not started again.
    tile->buildTimer = std::make_shared<tarnwick::utils::ExtendedTimer>(1000, 60);
    tapCell(4, 4);
    EXPECT_EQ(overlays->calls, (std::vector<std::string>{"attach 4,4", "place 4,4"}));
    dragGhostBy(3, 0);
    town->doneSelected();
    ASSERT_NE(at(7, 4), nullptr);
    auto* moved = dynamic_cast<QLMIsoObjectTile*>(at(7, 4)->model().get());
    ASSERT_NE(moved, nullptr);
    EXPECT_TRUE(moved->inBuildState);
    EXPECT_EQ(moved->buildTimer, tile->buildTimer) << "the same countdown runs on";
    EXPECT_EQ(overlays->handedTo, at(7, 4));
    // Both cells read 7,4 because the ghost and the view that replaces it stand on the same cell
    // at the moment of the handover.
    EXPECT_EQ(overlays->calls.back(), "handOver 7,4 > 7,4");
    EXPECT_NE(std::find(overlays->calls.begin(), overlays->calls.end(), "hide 7,4"), overlays->calls.end())
        << "Done hides the build timer of the ghost";
}

TEST_F(MobileQLMIsoEngineTest, ARowIsLiftedTogetherAndAMoveInProgressIsPutBackFirst) {
    for (int z = 4; z <= 6; ++z) placeObject(road, 4, z);
    tapCell(4, 4);
    // Left unconfirmed on purpose: the first road is now a ghost on 5,4 while the other two still
    // stand on 4,5 and 4,6.
    dragGhostBy(1, 0);
    QLMIsoEngine::TileViews row{at(4, 5), at(4, 6)};
    // The bar's row: the selection first, then the run.
    town->setMultiselection(QLMIsoEngine::TileViews{town->currentSelection(), row[0], row[1]});
    EXPECT_EQ(controller().tilesToPlaceViews().size(), 3u);
    for (int z = 4; z <= 6; ++z) EXPECT_EQ(at(4, z), nullptr) << "the whole row is lifted, z " << z;
    // One entry comes from the tap and one from lifting the row.
    EXPECT_EQ(barHud->bar, (std::vector<std::string>{"move", "move"}));
    dragGhostBy(2, 0);
    town->doneSelected();
    // The row ends on 6 because the first road was put back to 4 before the lift, and 4 plus 2 is
    // 6. Had its earlier drag been kept, it would have ended on 7, out of line with the others.
    for (int z = 4; z <= 6; ++z) EXPECT_NE(at(6, z), nullptr) << "z " << z;
    EXPECT_EQ(hud->mode(), "iso");
}

TEST_F(MobileQLMIsoEngineTest, TheZoomReachesOnePointSix) {
    auto& zoom = tarnwick::iso::IsoZoomController::instance();
    // 2 lies above the limit and is cut to it; the touch town allows 1.6.
    zoom.setAndLimitZoom(2);
    EXPECT_DOUBLE_EQ(zoom.currentZoom(), 1.6);
}

// The touch town on the town canvas, the game-server link on the fake endpoint.
class MobileTownCallsTest : public qlmtest::ModelFixture {
protected:
    void SetUp() override {
        ModelFixture::SetUp();
        qlmtest::iso::loadShippedConfig();
        qlmtest::iso::addBaseTypes();
        // No atlas is ever supplied, so these tests run without tile art and look only at cells
        // and calls.
        tarnwick::iso::TileAssetProvider::setAtlasSource([](const std::string&, bool) { return nullptr; });
        auto& lib = tarnwick::iso::IsoTileLibrary::instance();
        for (const char* id : {"barn", "Expansion"})
            lib.addTileInfo(std::make_shared<QLMIsoObjectTileInfo>(
                "object", id, id, "", 1, 10, false, 5, 1, 0, 1, 1, std::vector<std::string>{"building"}));
        startLink();
        login(fixturePlayer());
        auto& user = *model::UserManager::instance().user();
        persist::UserTownTile barn;
        barn.id = 501;
        barn.x = barn.z = 4;
        barn.completedDate = rt::Date{2000};
        barn.isoTile = persist::RemoteIsoTile{};
        barn.isoTile->item = persist::RemoteItem{};
        barn.isoTile->item->internalId = "barn";
        barn.isoTile->item->type = "ISO";
        user.townTiles = {barn};
        // The land starts as a copy of the barn's record and changes only the item id and the
        // cells, 2,2 and 5,5, which keeps it off the cells 3,4 and 4,4 that the barn moves
        // between.
        persist::UserTownTile land = barn;
        land.isoTile->item->internalId = "Expansion";
        land.x = land.z = 2;
        user.expansionTiles = {land, land};
        user.expansionTiles[1].x = user.expansionTiles[1].z = 5;
        // Must come before the canvas is built, since the canvas makes the engine; the test
        // asserts that it got the touch type.
        MobileQLMIsoEngine::useOnTouchBuilds();
        QLMStageIsoCanvas::Hooks hooks;
        hooks.grayMap = [] { return std::make_shared<tarnwick::iso::IsoWorld>(63, 63); };
        hooks.hud = hud;
        canvas = std::make_shared<QLMStageIsoCanvas>(stage, hooks);
        stage.addChild(canvas->asset());
        canvas->Init();
        canvas->goHome();
        // Drops the calls made during login and while the town came up, so a test sees only its
        // own.
        remote.sent.clear();
    }
    void TearDown() override {
        // The canvas is released before the base fixture takes down what it was built on.
        canvas->dispose();
        canvas.reset();
        ModelFixture::TearDown();
    }
    QLMIsoEngine& town() const { return *canvas->isoEngine(); }
    // Writes each call as its name and arguments separated by spaces, for example "moveTownTile
    // 501 3 4 false", so a whole sequence compares as a list of strings.
    std::vector<std::string> sent() const {
        std::vector<std::string> out;
        for (const auto& s : remote.sent) {
            std::string line = s.name;
            for (const auto& a : s.args) line += " " + a.toString();
            out.push_back(line);
        }
        return out;
    }

    rt::Stage stage{1280, 800};
    std::shared_ptr<BarHud> hud = std::make_shared<BarHud>();
    std::shared_ptr<QLMStageIsoCanvas> canvas;
};

// The move always carries the flip flag, and after a rotate a separate flip call follows it.
TEST_F(MobileTownCallsTest, DoneSendsTheMoveAndAfterARotateTheFlip) {
    ASSERT_NE(dynamic_cast<MobileQLMIsoEngine*>(&town()), nullptr) << "the canvas builds the touch engine";
    const struct {
        const char* name;
        bool rotate;
        std::vector<std::string> sent;
    } cases[] = {{"a move", false, {"moveTownTile 501 3 4 false"}},
                 {"a move after a rotate", true, {"moveTownTile 501 3 4 true", "flipTownTile 501 true"}}};
    int from = 4;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Also removes the calls from the previous case's move back to the start.
        remote.sent.clear();
        auto* objects = town().worldView()->getLayerView("object");
        // Selecting through the engine lifts the barn just as a tap would, with no need for a
        // screen position.
        town().setSelection(objects->getTileViewByCoords(from, 4));
        auto* controller = dynamic_cast<MobileIsoPlacementController*>(town().placementController());
        ASSERT_NE(controller, nullptr);
        ASSERT_TRUE(controller->inPlacement());
        if (c.rotate) town().rotateSelected();
        auto ghost = controller->tileToPlaceView();
        // The ghost is moved by setting its model's cell, because the subject here is the calls
        // and not the dragging.
        ghost->model()->setX(3);
        town().doneSelected();
        // The flip follows the move's answer.
        settle();
        EXPECT_EQ(sent(), c.sent);
        ASSERT_NE(objects->getTileViewByCoords(3, 4), nullptr);
        // Back to where the next case starts.
        town().setSelection(objects->getTileViewByCoords(3, 4));
        controller->tileToPlaceView()->model()->setX(from);
        town().doneSelected();
        settle();
    }
}

}  // namespace
}  // namespace qlm::iso
