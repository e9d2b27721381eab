/*
 * Checks how a group of town tiles is moved, turned, confirmed and cancelled as one, and how a
 * single purchase goes through the same controller. A test selects a row of paths with moveRow,
 * which starts a move and leaves one ghost per path; updateFromPoint then carries the ghosts to a
 * new anchor cell, and confirming or cancelling settles the move. Results are read from the
 * ghosts' cells, the events the controller raises, the popups and the layers. The town is built
 * with two test classes, one that exposes the steering and one that notes the cancelled tiles.
 */
#include "qlm/iso/QLMMultiIsoPlacementController.h"

#include <gtest/gtest.h>

#include <pugixml.hpp>
#include <stdexcept>
#include <utility>

#include "com/tarnwick/iso/IsoTileLibrary.h"
#include "com/tarnwick/utils/Localization.h"
#include "qlm/iso/TownEngineFixture.h"
#include "qlm/model/GameNeighbours.h"

namespace qlm::iso {
namespace {

using tarnwick::iso::IsoCell;
using tarnwick::iso::IsoTileEvent;
using tarnwick::iso::IsoTileView;
using Cells = std::vector<std::pair<int, int>>;

// Lets the test move the group to a cell as the pointer would.
class SteerableController : public QLMMultiIsoPlacementController {
public:
    using QLMMultiIsoPlacementController::QLMMultiIsoPlacementController;
    using QLMMultiIsoPlacementController::updateFromPoint;
};

// Records the order in which a cancelled move hands its objects back.
class RecordingTown : public QLMIsoEngine {
public:
    using QLMIsoEngine::QLMIsoEngine;
    void cancelMove(const std::shared_ptr<IsoTileView>& view) override {
        // The cell is noted before the base class acts, so the list shows what the view's own
        // model held when it was handed back.
        cancelled.push_back({view->model()->x(), view->model()->z()});
        QLMIsoEngine::cancelMove(view);
    }
    Cells cancelled;
};

class QLMMultiIsoPlacementControllerTest : public qlmtest::iso::TownEngineFixture {
protected:
    void SetUp() override {
        // The engine builds its controller through this static hook, so it has to be set before
        // the town is shown; the cast in controller() relies on getting this class. TearDown
        // empties it because it would outlive the test.
        QLMIsoEngine::TOWN_PLACEMENT_CONTROLLER_CLASS = [](tarnwick::iso::IsoEngine& e) {
            return std::make_shared<SteerableController>(e);
        };
        TownEngineFixture::SetUp();
        pugi::xml_document strings;
        strings.load_string(
            "<Strings context='en-us'><String id='CANT_EXPAND_TITLE'>Not your land</String>"
            "<String id='CANT_EXPAND_MAIN'>Buy this land first.</String></Strings>");
        tarnwick::utils::Localization::instance().loadXML(strings);
        model::GameNeighbours::instance().hooks.showSmallPopup = [this](const std::string& title,
                                                                        const std::string& body, bool) {
            popups.push_back(title + ": " + body);
        };
        showTown(20, 12, 1);
    }
    void TearDown() override {
        QLMIsoEngine::TOWN_PLACEMENT_CONTROLLER_CLASS = nullptr;
        TownEngineFixture::TearDown();
    }
    std::shared_ptr<QLMIsoEngine> makeTown() override {
        // A typed pointer is kept beside the returned base pointer so that tests can read the
        // cancelled list.
        recording = std::make_shared<RecordingTown>(container, stage);
        return recording;
    }
    SteerableController& controller() const {
        return static_cast<SteerableController&>(*town->placementController());
    }
    // Paths at the cells, selected as one row through the first; the move begins.
    void moveRow(const Cells& cells) {
        QLMIsoEngine::TileViews row;
        for (auto [x, z] : cells) {
            place(road, x, z);
            row.push_back(objects().getTileViewByCoords(x, z));
        }
        // The first cell becomes the anchor, the piece that follows the pointer while the others
        // keep their distance from it. Both selections must stand before moveSelected, which makes
        // the ghosts from them.
        town->setSelection(row.front());
        town->setMultiselection(row);
        town->moveSelected();
        ASSERT_EQ(controller().tilesToPlaceViews().size(), cells.size());
    }
    Cells ghostCells() const {
        Cells out;
        for (const auto& g : controller().tilesToPlaceViews())
            out.push_back({g->model()->x(), g->model()->z()});
        return out;
    }
    // The controller's events in order, as "type x,z".
    void recordEvents() {
        for (auto type : {IsoTileEvent::TILE_PLACED, IsoTileEvent::TILE_MOVED, IsoTileEvent::FLAIR_REMOVED,
                          IsoTileEvent::PLACED_ON_UNOWNED_LAND})
            subs += controller().addEventListener(type, [this](rt::Event& e) {
                auto& event = static_cast<IsoTileEvent&>(e);
                // An event may carry no tile, as with unowned land; it is then recorded by its
                // type alone.
                std::string at = event.tile() ? " " + std::to_string(event.tile()->x()) + "," +
                                                    std::to_string(event.tile()->z())
                                              : "";
                events.push_back(e.type() + at);
            });
    }
    static rt::Point layerPoint(double x, double z) {
        // Cells are 100 by 50 diamonds, so a step in x goes right and down and a step in z left
        // and down. Cell (8, 2) lands at 50 * 6 = 300 and 25 * 10 = 250.
        return {static_cast<float>(50 * (x - z)), static_cast<float>(25 * (x + z))};
    }

    std::shared_ptr<RecordingTown> recording;
    std::vector<std::string> events, popups;
    // Being declared last, it is destroyed before the vectors its listeners write to.
    rt::SubscriptionBag subs;
};

TEST_F(QLMMultiIsoPlacementControllerTest, ARowFollowsItsAnchorWithItsOffsetsFramedByTheArrows) {
    moveRow({{5, 5}, {5, 6}, {5, 7}});
    controller().updateFromPoint({8, 2});
    EXPECT_EQ(ghostCells(), (Cells{{8, 2}, {8, 3}, {8, 4}}));
    auto arrows = controller().arrows();
    ASSERT_EQ(arrows.size(), 4u);
    // The arrows stand at the middle of the group's edges. The row covers z 2 to 4 at x 8, so two
    // arrows take its ends, while the other two share the centre cell (8, 3) because the row is
    // one cell wide.
    const struct {
        const char* name;
        double x, z;
    } expected[] = {{"IsoMoveArrow_NE", 8, 2},
                    {"IsoMoveArrow_SW", 8, 4},
                    {"IsoMoveArrow_NW", 8, 3},
                    {"IsoMoveArrow_SE", 8, 3}};
    for (size_t i = 0; i < arrows.size(); ++i) {
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(arrows[i]->name(), expected[i].name);
        EXPECT_FALSE(arrows[i]->touchable());
        rt::Point at = layerPoint(expected[i].x, expected[i].z);
        EXPECT_FLOAT_EQ(arrows[i]->x(), at.x);
        EXPECT_FLOAT_EQ(arrows[i]->y(), at.y);
        EXPECT_EQ(arrows[i]->parent(), &objects());
    }
    town->stopPlacement();
    for (const auto& a : arrows) EXPECT_EQ(a->parent(), nullptr);
}

TEST_F(QLMMultiIsoPlacementControllerTest, FourQuarterTurnsAboutTheAnchorComeBackToTheStart) {
    moveRow({{5, 5}, {5, 6}, {5, 7}});
    // Each turn maps an offset (dx, dz) from the anchor to (dz, -dx). The last piece starts at (0,
    // 2), goes to (2, 0) and so stands on (7, 5), then on (5, 3), (3, 5) and (5, 7) again.
    const Cells turns[] = {{{5, 5}, {6, 5}, {7, 5}},
                           {{5, 5}, {5, 4}, {5, 3}},
                           {{5, 5}, {4, 5}, {3, 5}},
                           {{5, 5}, {5, 6}, {5, 7}}};
    for (size_t i = 0; i < std::size(turns); ++i) {
        SCOPED_TRACE("turn " + std::to_string(i + 1));
        town->rotateSelected();
        EXPECT_EQ(ghostCells(), turns[i]);
        for (const auto& g : controller().tilesToPlaceViews())
            EXPECT_FALSE(g->model()->flipped()) << "paths never flip";
    }
}

TEST_F(QLMMultiIsoPlacementControllerTest, APieceOnATakenCellCommitsNothingAndTurnsGrey) {
    place(lamp, 9, 3);
    moveRow({{5, 5}, {5, 6}, {5, 7}});
    recordEvents();
    // The pieces now cover (9, 2), (9, 3) and (9, 4), and the lamp holds the middle one. Just that
    // ghost gets a filter, yet the confirm refuses the whole group, so a row is never split.
    controller().updateFromPoint({9, 2});
    const auto& ghosts = controller().tilesToPlaceViews();
    EXPECT_EQ(ghosts[0]->filter(), nullptr);
    EXPECT_NE(ghosts[1]->filter(), nullptr);
    EXPECT_EQ(ghosts[2]->filter(), nullptr);
    controller().confirmPlacement();
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(popups.empty()) << "owned but taken land is refused without a word";
    EXPECT_TRUE(controller().inPlacement());
}

TEST_F(QLMMultiIsoPlacementControllerTest, APieceOnUnownedLandRaisesOnlyThatAndThePopup) {
    moveRow({{5, 5}, {5, 6}, {5, 7}});
    recordEvents();
    // The row would cover (11, 10) to (11, 12). One event stands for the whole group, however many
    // pieces lie outside the player's land.
    controller().updateFromPoint({11, 10});
    controller().confirmPlacement();
    EXPECT_EQ(events, (std::vector<std::string>{"IsoTileEvent:PLACED_ON_UNOWNED_LAND"}));
    EXPECT_EQ(popups, (std::vector<std::string>{"Not your land: Buy this land first."}));
    EXPECT_TRUE(controller().inPlacement()) << "the ghosts stay";
}

TEST_F(QLMMultiIsoPlacementControllerTest, FlairBesideEachPieceIsSweptBeforeThatPiecesMove) {
    moveRow({{5, 5}, {5, 6}, {5, 7}});
    place(daisy, 10, 1);  // one cell beyond the first piece's footprint
    place(daisy, 10, 5);  // one cell beyond the third
    place(daisy, 6, 6);   // far from every piece
    recordEvents();
    controller().updateFromPoint({9, 2});
    controller().confirmPlacement();
    // Sweeping is done piece by piece, not once for the group: (10, 1) touches the first piece at
    // a corner and (10, 5) the third, so each removal comes directly before its own piece's move.
    // The daisy on (6, 6) borders the cells the row left, so its survival shows that the sweep
    // goes by the target cells.
    EXPECT_EQ(events, (std::vector<std::string>{
                          "IsoPlacementEvent:FLAIR_REMOVED 10,1", "IsoPlacementEvent:TILE_MOVED 9,2",
                          "IsoPlacementEvent:TILE_MOVED 9,3", "IsoPlacementEvent:FLAIR_REMOVED 10,5",
                          "IsoPlacementEvent:TILE_MOVED 9,4"}));
    EXPECT_NE(objects().getTileViewByCoords(6, 6), nullptr);
    EXPECT_FALSE(controller().inPlacement()) << "a move ends with its confirm";
    EXPECT_EQ(town->currentSelection(), objects().getTileViewByCoords(9, 4))
        << "the last piece stays selected";
    ASSERT_TRUE(town->multiSelection().has_value());
    EXPECT_TRUE(town->multiSelection()->empty()) << "the row is no longer selected";
}

TEST_F(QLMMultiIsoPlacementControllerTest, CancellingPutsEveryPieceBackInGroupOrder) {
    moveRow({{5, 5}, {5, 6}, {5, 7}});
    controller().updateFromPoint({8, 2});
    town->cancelSelected();
    // The ghosts had already gone to (8, 2), yet the original cells come back, since the steering
    // changes the ghosts and not the tiles being moved.
    EXPECT_EQ(recording->cancelled, (Cells{{5, 5}, {5, 6}, {5, 7}}));
    for (auto [x, z] : Cells{{5, 5}, {5, 6}, {5, 7}}) {
        EXPECT_NE(objects().getTileViewByCoords(x, z), nullptr);
        EXPECT_NE(world->getLayer("object")->getTileByCoords(x, z), nullptr);
    }
    EXPECT_FALSE(controller().inPlacement());
    EXPECT_EQ(hud->mode(), "iso");
}

TEST_F(QLMMultiIsoPlacementControllerTest, AShopPurchaseDuringARowMoveKeepsTheMovedPaths) {
    moveRow({{5, 5}, {5, 6}, {5, 7}});
    // Starting a purchase first puts the row back, then sets up a group of one with no original
    // tile, as nothing is being moved.
    town->startPlacement("hut");
    for (auto [x, z] : Cells{{5, 5}, {5, 6}, {5, 7}}) EXPECT_NE(objects().getTileViewByCoords(x, z), nullptr);
    EXPECT_EQ(controller().tilesToPlaceViews().size(), 1u);
    EXPECT_EQ(controller().originalTile(), nullptr);
    EXPECT_TRUE(controller().arrows().empty()) << "a group of one has no shared arrows";
}

TEST_F(QLMMultiIsoPlacementControllerTest, AnAnchorPastTheGroupIsRefusedAfterTheListsAreStored) {
    auto info = tarnwick::iso::IsoTileLibrary::instance().getTileInfo("road");
    controller().setPlacementTile(info, nullptr, false);
    try {
        // Two tiles allow anchors 0 and 1, so 2 is refused. The throw comes after the lists are
        // stored but before the flag is, so the list has two entries while the flag keeps the
        // false set above.
        controller().setPlacementTiles({info, info}, std::nullopt, 2, true);
        ADD_FAILURE() << "no error";
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "Placement idx out of range");
    }
    EXPECT_EQ(controller().tilesToPlaceInfo().size(), 2u);
    EXPECT_FALSE(controller().singlePlacement()) << "the flag is left as it was";
}

TEST_F(QLMMultiIsoPlacementControllerTest, ARepeatedPurchaseCommitsACopyAndKeepsItsGhost) {
    recordEvents();
    town->startPlacement("lamp");
    controller().updateFromPoint({3, 3});
    controller().confirmPlacement();
    controller().updateFromPoint({4, 3});
    controller().confirmPlacement();
    EXPECT_EQ(events, (std::vector<std::string>{"IsoPlacementEvent:TILE_PLACED 3,3",
                                                "IsoPlacementEvent:TILE_PLACED 4,3"}));
    EXPECT_TRUE(controller().inPlacement());
    // The tile on (3, 3) is a different view from the ghost, which lives on for the next purchase
    // until endPlacement drops it.
    EXPECT_NE(objects().getTileViewByCoords(3, 3), controller().tileToPlaceView());
    controller().endPlacement();
    EXPECT_FALSE(controller().inPlacement());
    EXPECT_EQ(controller().tileToPlaceInfo(), nullptr);
    EXPECT_FALSE(controller().singlePlacement()) << "the last set-up's flag stays";
}

}  // namespace
}  // namespace qlm::iso
