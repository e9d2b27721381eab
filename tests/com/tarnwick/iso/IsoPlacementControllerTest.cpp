/*
 * Checks the placement controller from the ghost under the pointer to the confirmed, refused or
 * cancelled tile. Gestures enter through the simulated touches; outcomes are read from the
 * recorded events, the world's object layer and the matching view layer, which have to agree. A
 * new object starts with startPlacement(), whereas a move takes the old object out, hands its view
 * to setPlacementTile() and then calls beginPlacement(). A tap confirms, and a drag or a pinch
 * must not.
 */
#include "com/tarnwick/iso/IsoPlacementController.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "com/tarnwick/iso/IsoEngineFixture.h"
#include "support/EventRecorder.h"

namespace {

using namespace tarnwick::iso;

class IsoPlacementControllerTest : public qlmtest::iso::IsoEngineFixture {
protected:
    // The base SetUp comes first because the world and the controller hang on its engine. The
    // world is larger than the owned land, so cells such as 16,10 exist but can't be built on.
    void SetUp() override {
        IsoEngineFixture::SetUp();
        show(makeWorld(20, 15));  // cells 0 .. 14 owned
        for (auto type : {IsoTileEvent::TILE_PLACED, IsoTileEvent::TILE_MOVED, IsoTileEvent::FLAIR_REMOVED,
                          IsoTileEvent::PLACED_ON_UNOWNED_LAND}) {
            listen(controller(), type);
        }
    }
    // Asks the engine at each call, so tests don't hold on to a controller across a change of
    // world.
    IsoPlacementController& controller() { return *engine->placementController(); }
    // Keeps the type of each event in order of arrival and a copy of those that are tile events,
    // because the reference is good for the length of the handler alone. The two lists share
    // indexes as long as just tile events arrive.
    void listen(rt::EventDispatcher& d, std::string_view type) {
        _subs += d.addEventListener(type, [this](rt::Event& e) {
            events.push_back(e.type());
            if (auto* t = dynamic_cast<IsoTileEvent*>(&e)) tiles.push_back(*t);
        });
    }
    int count(std::string_view type) const {
        return static_cast<int>(std::count(events.begin(), events.end(), type));
    }
    // Takes a placed object out of the world and its view out of its layer, as a mover does.
    std::shared_ptr<IsoTileView> pickUp(int x, int z) {
        // A view must stand at the cell, as the result is used unchecked. The view is fetched
        // before anything is removed: it supplies the model for the world and is the caller's
        // handle on the object afterwards.
        auto view = objects().getTileViewByCoords(x, z);
        world->removeTile(*view->model());
        objects().removeTileView(*view);
        return view;
    }

    std::vector<std::string> events;
    std::vector<IsoTileEvent> tiles;
    // Declared last and so destroyed first: the handlers write into the two vectors above.
    rt::SubscriptionBag _subs;
};

// The anchor is the highest cell, and both loops count down from it with x outside and z inside.
// Flipping swaps width and depth, so a 3 x 1 object at 10,10 runs along z: 10, 9, 8.
TEST(IsoFootprint, CellsAreVisitedFromTheAnchorBackwards) {
    struct Row {
        const char* name;
        int w, d;
        bool flipped;
        std::vector<std::pair<int, int>> cells;
    } rows[] = {
        {"2 x 2", 2, 2, false, {{10, 10}, {10, 9}, {9, 10}, {9, 9}}},
        {"3 x 1 flipped", 3, 1, true, {{10, 10}, {10, 9}, {10, 8}}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        std::vector<std::pair<int, int>> seen;
        IsoFootprint::of(10, 10, row.w, row.d, row.flipped).forEachCell([&](int x, int z) {
            seen.push_back({x, z});
        });
        EXPECT_EQ(seen, row.cells);
    }
}

TEST_F(IsoPlacementControllerTest, PlacingClearsTheFlairRingBeforeItAnnouncesTheTile) {
    // Flair on 5 x 5 cells, so that the cleared 3 x 3 block around 10,10 leaves a border. The nine
    // removals include the daisy under the lamp itself.
    for (int x = 8; x <= 12; ++x)
        for (int z = 8; z <= 12; ++z) place(daisy, x, z);
    engine->startPlacement("lamp");
    tapCell(10, 10);
    ASSERT_EQ(count(IsoTileEvent::TILE_PLACED), 1) << "the lamp over flair must be placed";
    EXPECT_EQ(count(IsoTileEvent::FLAIR_REMOVED), 9);
    // The tile event has to come last, so a listener finds the flair already gone.
    EXPECT_EQ(events.back(), IsoTileEvent::TILE_PLACED);
    EXPECT_EQ(objects().getTileViewByCoords(11, 11), nullptr) << "the diagonal of the ring is cleared";
    EXPECT_EQ(objects().getTileViewByCoords(10, 10)->model()->info()->tileId(), "lamp");
    EXPECT_NE(objects().getTileViewByCoords(12, 10), nullptr) << "two cells away stays";
    // World and view layer are checked separately, since clearing just one would leave an
    // invisible tile or a view without a tile.
    EXPECT_NE(world->getLayer("object")->getTileByCoords(12, 10), nullptr);
    EXPECT_EQ(world->getLayer("object")->getTileByCoords(9, 9), nullptr);
    EXPECT_FALSE(controller().inPlacement()) << "a single placement ends with its confirmation";
}

// A filter on the ghost marks a spot where the object can't go. Flair doesn't block because
// placing clears it.
TEST_F(IsoPlacementControllerTest, GhostGreysOverTakenCellsButNotOverFlair) {
    place(daisy, 5, 5);
    place(lamp, 8, 8);
    engine->startPlacement("hut");
    touch.hover(screenOf(5, 5));
    ASSERT_NE(controller().tileToPlaceView(), nullptr);
    EXPECT_EQ(controller().tileToPlaceView()->filter(), nullptr) << "flair inside the footprint";
    // The anchor cell 8,9 is free, but the hut reaches back over 8,8, so the whole footprint has
    // to be tested. The last hover shows that the filter comes off again.
    touch.hover(screenOf(8, 9));
    EXPECT_NE(controller().tileToPlaceView()->filter(), nullptr) << "a lamp inside the footprint";
    touch.hover(screenOf(3, 3));
    EXPECT_EQ(controller().tileToPlaceView()->filter(), nullptr);
}

TEST_F(IsoPlacementControllerTest, TakenCellsRefuseSilentlyAndUnownedLandSaysSo) {
    place(hut, 6, 6);
    engine->startPlacement("lamp");
    // The hut is anchored at 6,6 and covers 5,5 as well. A refusal leaves the placement running,
    // so the player can try another cell.
    tapCell(5, 5);
    EXPECT_TRUE(events.empty()) << "a cell under a neighbour's hut refuses without a word";
    EXPECT_TRUE(controller().inPlacement());
    tapCell(16, 10);
    EXPECT_EQ(events, (std::vector<std::string>{std::string(IsoTileEvent::PLACED_ON_UNOWNED_LAND)}));
    EXPECT_TRUE(controller().inPlacement());
}

// The old and new footprints overlap. The move succeeds because pickUp() has freed the old cells;
// left in the world, the hut would block itself. beginPlacement() is given 6,6, the cell the event
// later reports as the old position.
TEST_F(IsoPlacementControllerTest, MoveOntoItsOwnOldCellsCarriesTheOldPosition) {
    place(hut, 6, 6);
    auto view = pickUp(6, 6);
    controller().setPlacementTile(view->model()->info(), view, true);
    controller().beginPlacement(6, 6);
    tapCell(7, 6);
    ASSERT_EQ(count(IsoTileEvent::TILE_MOVED), 1);
    const auto& moved = tiles.back();
    EXPECT_EQ(moved.tile()->x(), 7);
    EXPECT_EQ(moved.tile()->z(), 6);
    ASSERT_TRUE(moved.oldPosition());
    EXPECT_EQ(*moved.oldPosition(), (IsoCell{6, 6}));
    EXPECT_NE(objects().getTileViewByCoords(7, 6), nullptr);
}

// Roads keep the placement open after each tap, and each tap must yield a tile object of its own.
// Stopping also brings back single placement, so the next object doesn't inherit the repeating
// mode.
TEST_F(IsoPlacementControllerTest, RoadsArePlacedAgainAndAgain) {
    engine->startPlacement("road");
    tapCell(3, 3);
    tapCell(5, 5);
    ASSERT_EQ(count(IsoTileEvent::TILE_PLACED), 2);
    EXPECT_NE(tiles[0].tile(), tiles[1].tile());
    EXPECT_TRUE(controller().inPlacement());
    engine->stopPlacement();
    EXPECT_FALSE(controller().inPlacement());
    EXPECT_TRUE(controller().singlePlacement());
}

// The drag starts on a free cell, so its release would be a valid spot. The tap that follows shows
// the drag didn't end the placement either.
TEST_F(IsoPlacementControllerTest, ReleaseAfterACameraDragPlacesNothing) {
    engine->startPlacement("lamp");
    rt::Point p = screenOf(4, 4);
    touch.drag(p, {p.x + 120, p.y + 40});
    EXPECT_EQ(count(IsoTileEvent::TILE_PLACED), 0);
    tapCell(4, 4);
    EXPECT_EQ(count(IsoTileEvent::TILE_PLACED), 1);
}

// Lifting the fingers of a pinch used to confirm the placement (a zoom could buy an object).
TEST_F(IsoPlacementControllerTest, PinchConfirmsNothing) {
    engine->startPlacement("lamp");
    rt::Point p = screenOf(4, 4);
    // The first finger stays on a free cell throughout, so its release must be told from a tap by
    // the second finger having been down.
    touch.began(p, 1);
    touch.began({p.x + 150, p.y}, 2);
    touch.moved({p.x + 160, p.y}, 2);
    touch.ended({p.x + 160, p.y}, 2);
    touch.ended(p, 1);
    EXPECT_EQ(count(IsoTileEvent::TILE_PLACED), 0);
    EXPECT_TRUE(controller().inPlacement());
}

TEST_F(IsoPlacementControllerTest, CancelPutsAMovedTileBackOnlyWhenAsked) {
    // Without the restore the hut stays out of both the world and the view layer. Either way the
    // placement ends and object taps are enabled again.
    for (bool restore : {true, false}) {
        SCOPED_TRACE(restore);
        place(hut, 6, 6);
        auto view = pickUp(6, 6);
        controller().setPlacementTile(view->model()->info(), view, true);
        controller().beginPlacement(6, 6);
        controller().cancelPlacement(restore);
        EXPECT_EQ(world->getLayer("object")->getTileByCoords(6, 6) != nullptr, restore);
        EXPECT_EQ(objects().getTileViewByCoords(6, 6) != nullptr, restore);
        EXPECT_FALSE(controller().inPlacement());
        EXPECT_TRUE(engine->mouseInteractionsEnabled());
        // The restored hut has to go, or the second pass would place another one on the same
        // cells.
        if (restore) pickUp(6, 6);
    }
}

// Replacing the world used to leave a running placement's click handler on the shared container.
TEST_F(IsoPlacementControllerTest, ReplacingTheWorldEndsARunningPlacement) {
    engine->startPlacement("lamp");
    auto oldGhost = controller().tileToPlaceView();
    ASSERT_NE(oldGhost, nullptr);
    // Listens on the engine as well, so a placement announced there after the change of world is
    // also caught.
    listen(*engine, IsoTileEvent::TILE_PLACED);
    show(makeWorld(20, 15));
    EXPECT_EQ(oldGhost->parent(), nullptr);
    EXPECT_TRUE(engine->mouseInteractionsEnabled()) << "object taps are back";
    // A handler left over from the old placement would react to this tap and put a lamp into the
    // new world.
    tapCell(4, 4);
    EXPECT_EQ(count(IsoTileEvent::TILE_PLACED), 0);
    EXPECT_TRUE(world->getLayer("object")->tiles().empty());
    EXPECT_FALSE(engine->placementController()->inPlacement());
}

}  // namespace
