/*
 * Drives a town engine by taps, hovers, direct calls and hand-advanced clocks, then reads back the
 * world's tiles, the views on screen and the recorded HUD modes. showTown takes the town's size,
 * the width of its owned corner and the owner's id, while place puts an object into the town as
 * both tile and view. The plain fixture is extended twice: once with a popup layer and a button
 * whose callback is held back, once with scenery hooks and scripted random draws. Fades, flights
 * and flurries progress when a test advances the juggler or the ticker, so time must be moved on
 * before their results are checked.
 */
#include "qlm/iso/QLMIsoEngine.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "com/tarnwick/conf/PellSettings.h"
#include "com/tarnwick/core/FrameTicker.h"
#include "com/tarnwick/iso/IsoConfig.h"
#include "com/tarnwick/iso/IsoTileLibrary.h"
#include "com/tarnwick/iso/IsoZoomController.h"
#include "com/tarnwick/utils/ExtendedTimer.h"
#include "qlm/iso/QLMIsoObjectTile.h"
#include "qlm/iso/QLMIsoObjectTileInfo.h"
#include "qlm/iso/TownEngineFixture.h"
#include "qlm/model/GameNeighbours.h"
#include "qlm/model/UserManager.h"
#include "qlm/ui/Flyoff.h"
#include "runtime/display/Image.h"
#include "runtime/particles/ParticleSystem.h"
#include "runtime/tween/Juggler.h"

namespace qlm::iso {
namespace {

using qlmtest::iso::RecordingHud;
using tarnwick::iso::IsoTileView;
using tarnwick::iso::IsoWorld;

class QLMIsoEngineTest : public qlmtest::iso::TownEngineFixture {};

TEST_F(QLMIsoEngineTest, TownLandIsOwnedInBlocksOfThree) {
    // The town engine sets the block size itself: no helper that sets it is used here.
    auto w = makeWorld(20, 3);
    // The fixture's world is set by hand because showTown, which the other tests rely on for it,
    // is not called here.
    world = w;
    town->addWorld(w, std::nullopt, 5);
    // Any cell of a block buys the whole block: 8 / 3 is 2 in whole numbers, so the block starts
    // at 2 * 3 = 6 and covers 6 to 8 on both axes.
    town->addExpansion({8, 8});
    stage.juggler().advanceTime(QLMIsoEngine::FADE_SECONDS);
    // The scan reaches a full block beyond the bought one on every side, so a block bought one
    // step off would show up as well.
    for (int x = 3; x <= 11; ++x)
        for (int z = 3; z <= 11; ++z) {
            SCOPED_TRACE(std::to_string(x) + "," + std::to_string(z));
            EXPECT_EQ(world->isOwned(x, z), x >= 6 && x <= 8 && z >= 6 && z <= 8);
        }
    // The starting corner of 3 x 3 cells must still be owned after the purchase.
    EXPECT_TRUE(world->isOwned(0, 0));
    EXPECT_TRUE(world->isOwned(2, 2));
}

TEST_F(QLMIsoEngineTest, SnowStandsAwayFromOwnedLandAndEachTownKeepsItsOwn) {
    showTown(20, 9, 77);
    auto first = town->snowLayout();
    ASSERT_FALSE(first.empty());
    // Nothing has been placed yet, so the object layer should hold exactly the scenery of the
    // layout.
    EXPECT_EQ(genericViews(), first.size());
    for (const auto& v : objects().tileViews()) {
        int x = v->model()->x(), z = v->model()->z();
        SCOPED_TRACE(std::to_string(x) + "," + std::to_string(z));
        // Scenery keeps off row 0 and column 0, which also keeps the neighbour cells read below at
        // 0 or above.
        EXPECT_GE(x, 1);
        EXPECT_GE(z, 1);
        // All nine cells around and including the piece must be unowned, so a piece that touches
        // owned land at a corner fails too.
        for (int dx = -1; dx <= 1; ++dx)
            for (int dz = -1; dz <= 1; ++dz) EXPECT_FALSE(world->isOwned(x + dx, z + dz));
    }
    showTown(20, 9, 77);
    EXPECT_EQ(town->snowLayout(), first) << "the same owner, the same scenery";
    // The size and owned land are the same as before, so the owner's id is the one input that can
    // change the layout.
    showTown(20, 9, 78);
    EXPECT_NE(town->snowLayout(), first);
}

TEST_F(QLMIsoEngineTest, ABoughtBlockClearsTheSnowOnItAndItsRingOnly) {
    showTown(20, 3, 5);
    auto before = town->snowLayout();
    std::set<std::pair<int, int>> snowy;
    for (const auto& s : before) snowy.insert({s.x, s.z});
    // Looks for a cell of column 9 without snow. That column lies in the ring around the block 6
    // to 8 but outside the block itself. If (9, 9) is snowy the loop tries (9, 5), (9, 6) and so
    // on, and the assertion stops the test when the whole stretch is taken.
    tarnwick::iso::IsoCell keep{9, 9};
    for (int z = 5; z <= 9 && snowy.count({keep.x, keep.z}); ++z) keep = {9, z};
    ASSERT_FALSE(snowy.count({keep.x, keep.z}));
    // The lamp stands inside the area about to be cleared, to show that clearing goes by the kind
    // of object and not by the cell alone.
    place(lamp, keep.x, keep.z);
    town->addExpansion({8, 8});
    // The scenery fades out before it leaves.
    stage.juggler().advanceTime(QLMIsoEngine::FADE_SECONDS);
    EXPECT_TRUE(world->isOwned(6, 6));
    EXPECT_TRUE(world->isOwned(8, 8));
    size_t cleared = 0;
    for (const auto& s : before) {
        // The block covers 6 to 8, and one cell more on each side gives 5 to 9.
        bool inRing = s.x >= 5 && s.x <= 9 && s.z >= 5 && s.z <= 9;
        bool gone = objects().getTileViewByCoords(s.x, s.z) == nullptr;
        SCOPED_TRACE(std::to_string(s.x) + "," + std::to_string(s.z));
        EXPECT_EQ(gone, inRing);
        cleared += gone;
        // The model has to lose the tile along with the view, otherwise an invisible rock would go
        // on filling the cell.
        EXPECT_EQ(world->getLayer("object")->getTileByCoords(s.x, s.z) == nullptr, inRing);
    }
    // The lamp is not part of this count, which covers scenery views.
    EXPECT_EQ(genericViews(), before.size() - cleared);
    EXPECT_NE(objects().getTileViewByCoords(keep.x, keep.z), nullptr) << "objects other than scenery stay";
}

TEST_F(QLMIsoEngineTest, TapsSelectOwnedObjectsOnly) {
    showTown(20, 9, 1);
    place(lamp, 3, 3);
    place(daisy, 5, 5);
    place(hut, 7, 7);
    // Selection is compared by view, so the view is fetched before the tap and must remain the
    // same object afterwards.
    auto lampView = objects().getTileViewByCoords(3, 3);
    tapCell(3, 3);
    EXPECT_EQ(town->currentSelection(), lampView);
    EXPECT_EQ(hud->mode(), "build");
    tapCell(3, 3);
    EXPECT_EQ(town->currentSelection(), lampView) << "a second tap keeps it";
    tapCell(5, 5);
    EXPECT_EQ(town->currentSelection(), nullptr) << "flair is never selected";
    // Tapping flair drops the earlier selection too, which takes the HUD back from "build" to
    // "iso".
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
    // The full history is compared, so a mode set twice in a row would fail as well.
    EXPECT_EQ(hud->modes, (std::vector<std::string>{"build", "iso"}));
}

TEST_F(QLMIsoEngineTest, NothingIsSelectedOnUnownedLandInAFriendsTownOrWhileDisabled) {
    showTown(20, 9, 1);
    place(lamp, 3, 3);
    // The owned corner spans 0 to 8, so (14, 14) holds an object but lies on unowned land.
    place(lamp, 14, 14);
    tapCell(14, 14);
    EXPECT_EQ(town->currentSelection(), nullptr);
    town->disabled = true;
    tapCell(3, 3);
    EXPECT_EQ(town->currentSelection(), nullptr);
    town->disabled = false;
    // Holding a neighbour's town is what blocks selection here, even when its tile list is empty.
    // The lamp at (3, 3) is still on screen and on owned land.
    model::UserManager::instance().neighborTown = std::vector<persist::UserTownTile>{};
    tapCell(3, 3);
    EXPECT_EQ(town->currentSelection(), nullptr);
    // No tap in any of the three situations may have touched the HUD, not even to set "iso" again.
    EXPECT_TRUE(hud->modes.empty());
}

// An object view that records the pointer passing over it.
class HoverView : public IsoTileView {
public:
    using IsoTileView::IsoTileView;
    // Overrides the view's pointer callback to log the call, so the test can check the order and
    // number of calls as well as the final state.
    void onMouseOver(const rt::Touch&) override { calls.push_back("over"); }
    void onMouseOut(const rt::Touch&) override { calls.push_back("out"); }
    std::vector<std::string> calls;
};

TEST_F(QLMIsoEngineTest, AHoveringPointerMarksTheObjectBeneathItAndTapsTakeIt) {
    showTown(20, 9, 1);
    std::vector<std::shared_ptr<HoverView>> views;
    // The tile and its view are added by hand because the view has to be a HoverView. It needs the
    // position of its cell, since the hover test works with points on the screen.
    for (auto [x, z] : {std::pair{3, 3}, std::pair{6, 6}}) {
        auto tile = std::make_shared<tarnwick::iso::IsoTile>(x, z, lamp);
        world->addTile(tile);
        auto view = std::make_shared<HoverView>(tile);
        rt::Point at = town->getTilePosition({x, z});
        view->setPosition(at.x, at.y);
        town->worldView()->addTileView(view, objects());
        views.push_back(view);
    }
    // The second hover over the same object must not repeat "over". Moving to (6, 6) gives the
    // first view its "out" and the second its "over", and the empty cell (10, 2) then gives the
    // second its "out".
    touch.hover(screenOf(3, 3));
    touch.hover(screenOf(3, 3));
    touch.hover(screenOf(6, 6));
    touch.hover(screenOf(10, 2));
    EXPECT_EQ(views[0]->calls, (std::vector<std::string>{"over", "out"}));
    EXPECT_EQ(views[1]->calls, (std::vector<std::string>{"over", "out"}));
    // Makes the second view the hovered object again, so that it is the current target when it is
    // removed below.
    touch.hover(screenOf(6, 6));
    town->disabled = true;
    touch.hover(screenOf(3, 3));
    EXPECT_EQ(views[0]->calls.size(), 2u) << "no hover while disabled";
    town->disabled = false;
    // Removed while still hovered: a tap that trusted the remembered target would select a view
    // that has left the town.
    town->removeIso(views[1]);
    tapCell(10, 2);
    EXPECT_EQ(town->currentSelection(), nullptr) << "an object gone from the town is no hover target";
}

TEST_F(QLMIsoEngineTest, TheHitTestSkipsScenery) {
    showTown(20, 9, 1);
    // The rock is put on owned land, so ownership cannot be the reason why the tap selects
    // nothing.
    place(tarnwick::iso::IsoTileLibrary::instance().getTileInfo("snowRock"), 4, 4);
    tapCell(4, 4);
    EXPECT_EQ(town->currentSelection(), nullptr);
    rt::Point p = screenOf(4, 4);
    // Asks the hit test directly, since a null selection alone would not tell whether the object
    // was missed or was found and then refused.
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
    // During a move the object leaves both the view list and the model, so its old cell counts as
    // free.
    EXPECT_EQ(objects().getTileViewByCoords(3, 3), nullptr) << "the moved object is the ghost";
    EXPECT_EQ(world->getLayer("object")->getTileByCoords(3, 3), nullptr);
    town->startPlacement("hut");
    // The very same view comes back, not a new one built for the tile.
    EXPECT_EQ(objects().getTileViewByCoords(3, 3), lampView);
    EXPECT_NE(world->getLayer("object")->getTileByCoords(3, 3), nullptr);
    EXPECT_TRUE(town->placementController()->inPlacement());
    // A purchase has no original tile. A leftover from the move would tie the new hut to the
    // lamp's old place.
    EXPECT_EQ(town->placementController()->originalTile(), nullptr);
    EXPECT_TRUE(town->placementController()->singlePlacement());
}

TEST_F(QLMIsoEngineTest, DecorationsAndPathsArePlacedAgainWithEachConfirm) {
    showTown(20, 9, 1);
    const struct {
        const char* id;
        bool single;
    } cases[] = {{"lamp", false}, {"road", false}, {"hut", true}};
    // One engine runs through all cases, so the single flag must be set afresh by each
    // startPlacement and not carried over from the case before.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        town->startPlacement(c.id);
        EXPECT_EQ(town->placementController()->singlePlacement(), c.single);
        town->stopPlacement();
        EXPECT_FALSE(town->placementController()->inPlacement());
    }
}

TEST_F(QLMIsoEngineTest, FlairNeverLandsOnFlair) {
    // Registers the flair ids as 1 x 1 objects of the "flair" subgroup, so that whichever of them
    // is drawn has a description and fills exactly one cell.
    for (const char* id : {"flowerPatch2", "flowerPatch3", "leafPile1", "leafPile2", "bushWhite", "bushPink",
                           "bushSmall", "rockCluster1", "rockCluster2"})
        qlmtest::iso::addObject(id, 1, 1, {"flair"});
    showTown(20, 3, 42);
    town->addExpansion({6, 6});
    stage.juggler().advanceTime(QLMIsoEngine::FADE_SECONDS);
    // Forty calls for nine cells: far more than fit, so the later ones meet an occupied or full
    // block and must add nothing there.
    for (int i = 0; i < 40; ++i) town->addFlairObjectsAtPoint({6, 6});
    // Tiles and views are counted separately, because flair doubled in just one of the two lists
    // would otherwise go unnoticed.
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
    // Callbacks wait here until arrive(), which lets a test check the state while the button is
    // still sliding.
    std::vector<std::function<void()>> waiting;
    int raises = 0;
    void raise(std::function<void()> arrived) {
        ++raises;
        waiting.push_back(std::move(arrived));
    }
    void arrive() {
        // The list is taken out before any callback runs, so a callback that raises the button
        // again queues for the next arrive() and does not alter the vector being walked. The
        // clear() is there because a moved-from vector has no guaranteed content.
        auto w = std::move(waiting);
        waiting.clear();
        for (auto& f : w) f();
    }
};

// Adds what a fly-off needs: a layer that already holds one popup, the button double with fixed
// bounds, a log of quest events and a "statue" worth 15 appeal and 40 experience.
class QLMIsoEngineFlyOffTest : public QLMIsoEngineTest {
protected:
    void SetUp() override {
        QLMIsoEngineTest::SetUp();
        popups = std::make_shared<rt::Sprite>();
        popups->addChild(std::make_shared<rt::Quad>(300, 300, 0xffffff));  // an open popup
        stage.addChild(popups);
        TownFlyOffHooks hooks;
        hooks.tweenRealmUp = [this](std::function<void()> arrived) { button.raise(std::move(arrived)); };
        // A fixed rectangle, from which the tests derive where the label's flight must end.
        hooks.realmsButtonBounds = [] { return rt::Rect{900, 700, 90, 80}; };
        hooks.popupLayer = popups;
        town->setFlyOffHooks(hooks);
        // Records the type of each event sent to the quests, separately from the events raised on
        // the town itself.
        model::GameNeighbours::instance().hooks.questDispatch = [this](rt::Event& e) {
            quest.push_back(e.type());
        };
        // Appeal 15 and experience 40 differ on purpose from each other and from the cost of 100,
        // so a label showing "+15" or "+40" tells which value was used.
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
    // One click is reported twice under different names: the quests receive the click event, while
    // listeners on the town receive BUILD_COMPLETE.
    EXPECT_EQ(quest, (std::vector<std::string>{"BuildEvent:BUILD_COMPLETE_CLICK"}));
    EXPECT_EQ(raised, (std::vector<std::string>{"BuildEvent:BUILD_COMPLETE"}));
    EXPECT_EQ(popups->numChildren(), 1) << "nothing flies before the button is up";
    button.arrive();
    ASSERT_EQ(popups->numChildren(), 2);
    // Index 0 is drawn first, so the label passes beneath the popup that was already there.
    auto label = popups->getChildAt(0);
    EXPECT_EQ(label->name(), "+15");
    // Halfway through a flight of two seconds the label must still be attached.
    stage.juggler().advanceTime(1.0);
    EXPECT_EQ(label->parent(), popups.get());
    stage.juggler().advanceTime(1.0);
    // The flight ends relative to the button's corner at (900, 700): 30 to the left and 10 down,
    // which is (870, 710).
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
    // The second completion comes through another entry point, so the rule of one flight must hold
    // across both methods. Both raise the button, and both callbacks then run in the same
    // arrive().
    town->onBuyBuildComplete(objects().getTileViewByCoords(5, 5));
    button.arrive();
    EXPECT_EQ(button.raises, 2);
    EXPECT_EQ(popups->numChildren(), 2) << "one label and the popup";
}

// The notes over the objects of the overlay layer, as text.
std::vector<std::string> notesOver(tarnwick::iso::IsoWorldView& world) {
    std::vector<std::string> out;
    // Notes are returned in child order, so the callers' expected lists also fix the order in
    // which they were added. Children that are not a Flyoff are skipped.
    auto* overlay = world.getLayerView("overlay");
    for (int i = 0; i < overlay->numChildren(); ++i)
        if (auto note = std::dynamic_pointer_cast<ui::Flyoff>(overlay->getChildAt(i)))
            out.push_back(note->text()->text());
    return out;
}

TEST_F(QLMIsoEngineFlyOffTest, SellingARowShowsEachPathsOwnPriceOverIt) {
    auto& library = tarnwick::iso::IsoTileLibrary::instance();
    // The two costs differ so that a single price used for the whole row would be caught. Selling
    // pays a fifth: 10 / 5 = 2 and 25 / 5 = 5.
    for (auto [id, cost] : {std::pair{"dirtPath", 10}, std::pair{"stonePath", 25}})
        library.addTileInfo(std::make_shared<QLMIsoObjectTileInfo>(
            "object", id, id, "", 1, cost, false, 0, 1, 0, 1, 1, std::vector<std::string>{"path"}));
    showTown(20, 9, 1);
    place(library.getTileInfo("dirtPath"), 3, 3);
    place(library.getTileInfo("stonePath"), 3, 4);
    auto first = objects().getTileViewByCoords(3, 3), second = objects().getTileViewByCoords(3, 4);
    // The row needs both settings: the single selection, and the list of views that is sold
    // together. Both must be empty after the sale.
    town->setSelection(first);
    town->setMultiselection(QLMIsoEngine::TileViews{first, second});
    town->sellSelected();
    EXPECT_EQ(notesOver(*town->worldView()), (std::vector<std::string>{"+2", "+5"}));
    EXPECT_EQ(objects().getTileViewByCoords(3, 4), nullptr);
    EXPECT_EQ(town->currentSelection(), nullptr);
    EXPECT_FALSE(town->multiSelection().has_value());
    stage.juggler().advanceTime(ui::Flyoff::RISE_SECONDS);
    // A small extra step past the end of the rise gives the notes time to be taken off the layer.
    stage.juggler().advanceTime(0.01);
    EXPECT_TRUE(notesOver(*town->worldView()).empty()) << "the notes leave after their rise";
}

TEST_F(QLMIsoEngineFlyOffTest, APurchasesExperienceRisesLowerOverAFinishedObject) {
    const struct {
        const char* mode;
        bool building;
        std::vector<std::string> notes;
    } cases[] = {{"purchase", false, {"+40"}}, {"purchase", true, {"+40"}}};
    std::vector<float> rise;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.mode) + (c.building ? " building" : ""));
        showTown(20, 9, 1);
        bool building = c.building;
        // Forces the build state when the tile is placed. The note's height depends on that state,
        // so this has to happen before the note is positioned.
        auto sub = town->addEventListener(tarnwick::iso::IsoTileEvent::TILE_PLACED, [building](rt::Event& e) {
            auto& placed = static_cast<tarnwick::iso::IsoTileEvent&>(e);
            if (auto* tile = dynamic_cast<QLMIsoObjectTile*>(placed.tile().get()))
                tile->inBuildState = building;
        });
        town->placementMode = c.mode;
        town->startPlacement("statue");
        tapCell(4, 4);
        EXPECT_EQ(notesOver(*town->worldView()), c.notes);
        auto view = objects().getTileViewByCoords(4, 4);
        ASSERT_NE(view, nullptr);
        auto* overlay = town->worldView()->getLayerView("overlay");
        // The note's height is taken relative to its object. As y grows downwards, a larger value
        // means a lower note.
        if (!c.notes.empty()) rise.push_back(overlay->getChildAt(0)->y() - view->y());
        // Leaves placement mode so that the next case starts from a clean state.
        town->stopPlacement();
    }
    ASSERT_EQ(rise.size(), 2u);
    // rise[0] belongs to the finished object and rise[1] to the one under construction, so a
    // positive difference means the finished one's note is lower, here by more than NOTE_LOWERING.
    EXPECT_GT(rise[0] - rise[1], QLMIsoEngine::NOTE_LOWERING) << "a finished object's note starts lower";
}

TEST_F(QLMIsoEngineFlyOffTest, TheButtonsCallBackDoesNotOutliveTheEngine) {
    showTown(20, 9, 1);
    place(statue, 3, 3);
    town->onBuildCompleteClick(objects().getTileViewByCoords(3, 3));
    // The callback is still waiting in the button double at this point. The town is disposed and
    // both pointers are dropped, so that nothing in the fixture keeps the engine alive.
    town->dispose();
    town.reset();
    engine.reset();
    // A plain engine fills the slot, so the fixture is not left with a null engine.
    engine = std::make_shared<tarnwick::iso::IsoEngine>(std::make_shared<rt::Sprite>(), stage);
    // The late callback must notice that its engine is gone: it may neither touch it nor add a
    // label, so the popup stays the layer's one child.
    button.arrive();
    EXPECT_EQ(popups->numChildren(), 1);
}

// The town's scenery on screen: the ground, the edge pieces, the flurries and the tutorial flair,
// on a manual clock and a scripted random source.
class QLMIsoEngineSceneryTest : public QLMIsoEngineTest {
protected:
    void SetUp() override {
        QLMIsoEngineTest::SetUp();
        // The manual ticker has to be current before a town is shown, because the snow timer
        // should run on it and not on real time.
        tarnwick::core::FrameTicker::setCurrent(ticker);
        // Supplies a small picture for every edge texture name, so the border pieces can be built
        // without the real artwork.
        qlmtest::iso::AtlasBuilder edge;
        for (const char* name :
             {"EdgeOfWorld", "EdgeOfWorldNE", "EdgeOfWorldNW", "EdgeOfWorldSE", "EdgeOfWorldSW",
              "EdgeOfWorldN", "EdgeOfWorldS", "EdgeOfWorldW", "EdgeOfWorldE"})
            edge.add(name, 8, 8);
        serve("EdgeOfWorld", edge.build());
        model::User user;
        // Flurries need a user with animations switched on. Tests turn this off again to check the
        // opposite.
        user.animationsEnabled = true;
        model::UserManager::instance().setUser(user);
        TownSceneryHooks hooks;
        hooks.tutorialActive = [this] { return tutorial; };
        hooks.sceneActive = [this] { return scene; };
        hooks.makeFlurry = [this] {
            ++flurriesMade;
            return std::make_shared<rt::particles::ParticleSystem>(
                rt::particles::ParticleDescription{}, rt::Texture::fromBitmap(rt::Bitmap(4, 4, 0xFFFFFFFF)),
                7);
        };
        // The size of 64 x 32 matters: the texture window test divides by these numbers.
        hooks.backgroundTexture = [] { return rt::Texture::fromBitmap(rt::Bitmap(64, 32, 0xFF204060)); };
        // Draws are used up from the front, and 0.99 is returned once the list is empty. On the
        // 63-cell town that gives cell 60, since 63 * 0.99 / 3 is 20.79, cut to 20 and multiplied
        // by 3, which is far from the owned corner.
        hooks.random = [this] {
            double r = draws.empty() ? 0.99 : draws.front();
            if (!draws.empty()) draws.erase(draws.begin());
            return r;
        };
        town->setSceneryHooks(hooks);
        // Ids already in the library keep their description; the others are added so that any
        // drawn flair can be placed.
        for (const auto& id : TownScenery::FLAIR_OBJECTS)
            if (!tarnwick::iso::IsoTileLibrary::instance().hasTileInfo(std::string(id)))
                qlmtest::iso::addObject(std::string(id), 1, 1, {"flair"});
    }
    void TearDown() override {
        QLMIsoEngineTest::TearDown();
        // The user manager is a singleton and would otherwise carry this user into the next test.
        model::UserManager::instance().setUser(std::nullopt);
    }
    // One call with the default moves the clock by exactly one snow interval.
    void tick(double ms = QLMIsoEngine::SNOW_TICK_MS) { ticker->advance(ms); }
    // Cells come in view order, so comparing two results also compares the order in which the
    // flair was added.
    std::vector<std::pair<int, int>> flairCells() const {
        std::vector<std::pair<int, int>> out;
        for (const auto& v : objects().tileViews())
            if (v->model()->info()->belongsToSubgroup("flair"))
                out.push_back({v->model()->x(), v->model()->z()});
        return out;
    }

    std::shared_ptr<tarnwick::core::ManualFrameTicker> ticker =
        std::make_shared<tarnwick::core::ManualFrameTicker>();
    // The hooks read these through the fixture at the time of the call, so a test can switch them
    // while the town is running.
    bool tutorial = false, scene = false;
    int flurriesMade = 0;
    std::vector<double> draws;
};

TEST_F(QLMIsoEngineSceneryTest, TheGroundsTextureWindowFollowsTheCameraAndTheZoom) {
    showTown(20, 9, 1);
    auto* ground = dynamic_cast<rt::Image*>(town->background().get());
    ASSERT_NE(ground, nullptr);
    EXPECT_EQ(container->getChildAt(0), town->background()) << "beneath everything";
    EXPECT_EQ(ground->blendMode(), rt::BlendMode::None);
    EXPECT_TRUE(ground->touchable());
    const struct {
        float x, y;
        double zoom;
    } cameras[] = {{0, 0, 1}, {640, 50, 1}, {-128, 64, 1}, {640, 50, 0.5}, {-320, -160, 0.5}};
    auto& zoom = tarnwick::iso::IsoZoomController::instance();
    for (const auto& c : cameras) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y) + " zoom " + std::to_string(c.zoom));
        // The zoom is set before the position, so whatever zooming does to the world's place, the
        // camera ends at the x and y of the table.
        zoom.setZoom(c.zoom, rt::Point{640, 400});
        town->worldView()->setPosition(c.x, c.y);
        town->updateBackgroundUVs();
        // Screen pixels become texture repeats: for x 640, y 50 and zoom 0.5, left is -640 / 0.5 /
        // 64 = -20 and top is -50 / 0.5 / 32 = -3.125. The 1280 x 800 stage then spans 40 repeats
        // across and 50 down.
        float left = -c.x / static_cast<float>(c.zoom) / 64, top = -c.y / static_cast<float>(c.zoom) / 32;
        float across = 1280.f / 64 / static_cast<float>(c.zoom),
              down = 800.f / 32 / static_cast<float>(c.zoom);
        // The order follows the quad's vertices: top left, top right, bottom left, bottom right.
        const rt::Point corners[] = {
            {left, top}, {left + across, top}, {left, top + down}, {left + across, top + down}};
        for (int v = 0; v < 4; ++v) {
            EXPECT_FLOAT_EQ(ground->texCoords(v).x, corners[v].x) << "corner " << v;
            EXPECT_FLOAT_EQ(ground->texCoords(v).y, corners[v].y) << "corner " << v;
        }
    }
}

TEST_F(QLMIsoEngineSceneryTest, TheEdgeOfTheWorldIsBuiltAnewOnEachLoadAndTextureReload) {
    showTown(20, 9, 1);
    auto& config = tarnwick::iso::IsoConfig::instance();
    // The border follows the town size in the configuration, not the 20 cells passed to showTown.
    auto expected = EdgeOfWorld::pieces(config.townWidth(), config.townDepth());
    const auto& pieces = town->edgePieces();
    ASSERT_EQ(pieces.size(), expected.size());
    auto* top = town->worldView()->getLayerView("topBorder");
    EXPECT_EQ(top->numChildren(), static_cast<int>(expected.size()));
    // Samples the first, the sixth and the last piece.
    for (size_t i : {size_t{0}, size_t{5}, expected.size() - 1}) {
        SCOPED_TRACE(i);
        auto at = EdgeOfWorld::position(expected[i], config.tileWidth(), config.tileHeight());
        EXPECT_EQ(pieces[i]->name(), expected[i].texture);
        EXPECT_FLOAT_EQ(pieces[i]->x(), static_cast<float>(at.x));
        EXPECT_FLOAT_EQ(pieces[i]->y(), static_cast<float>(at.y));
        EXPECT_FLOAT_EQ(pieces[i]->scaleX(), 1.25f);
        EXPECT_EQ(top->getChildAt(static_cast<int>(i)), pieces[i]) << "in drawing order";
    }
    town->reloadTextures();
    EXPECT_EQ(top->numChildren(), static_cast<int>(expected.size())) << "rebuilt, not added twice";
    showTown(20, 9, 1);
    // The layer view is fetched again because the second load shows a new world; the old pointer
    // belongs to the former one.
    EXPECT_EQ(town->worldView()->getLayerView("topBorder")->numChildren(), static_cast<int>(expected.size()));
}

TEST_F(QLMIsoEngineSceneryTest, AFlurryFallsOnlyOnUnownedLandAndLeavesWhenItIsDone) {
    showTown(20, 9, 1);
    // Cells are multiples of 3 across the shipped 63 x 63 town.
    draws = {0.05, 0.05};  // (3, 3), owned
    tick();
    EXPECT_EQ(flurriesMade, 0) << "owned land gets no flurry";
    // The first draw picks x and the second z: 63 * 0.5 / 3 is 10.5, cut to 10, giving 30, and 63
    // * 0.7 / 3 is 14.7, cut to 14, giving 42.
    draws = {0.5, 0.7};  // (30, 42)
    tick();
    ASSERT_EQ(town->flurriesInFlight(), 1u);
    auto* objectsLayer = town->worldView()->getLayerView("object");
    // The flurry was added last, so it is the top child. Holding the pointer keeps it alive, which
    // allows its parent to be checked after removal.
    auto flurry = objectsLayer->getChildAt(objectsLayer->numChildren() - 1);
    int x = static_cast<int>(63 * 0.5 / 3) * 3, z = static_cast<int>(63 * 0.7 / 3) * 3;
    // Isometric projection of the cell: x is 50 * (30 - 42) = -600 and y is 25 * (30 + 42) = 1800.
    EXPECT_FLOAT_EQ(flurry->x(), 50.f * (x - z));
    EXPECT_FLOAT_EQ(flurry->y(), 25.f * (x + z));
    for (int i = 0; i < 20; ++i) stage.juggler().advanceTime(0.1);
    EXPECT_EQ(town->flurriesInFlight(), 0u);
    EXPECT_EQ(flurry->parent(), nullptr) << "gone from the layer once complete";
}

TEST_F(QLMIsoEngineSceneryTest, NoFlurriesWhileAnimationsAreOffOrASceneIsPlayed) {
    showTown(20, 9, 1);
    scene = true;
    // The draws name an unowned cell, so a missing flurry can be put down to the scene and not to
    // the land. They are set again before the next two ticks for the same reason.
    draws = {0.5, 0.7};
    tick();
    scene = false;
    model::UserManager::instance().user()->animationsEnabled = false;
    draws = {0.5, 0.7};
    tick();
    EXPECT_EQ(flurriesMade, 0);
    town->stopSnow();
    model::UserManager::instance().user()->animationsEnabled = true;
    draws = {0.5, 0.7};
    tick();
    EXPECT_EQ(flurriesMade, 0) << "stopped in the background";
    town->startSnow();
    // The timer must work again after a stop, with the scene over and animations on.
    tick();
    EXPECT_EQ(flurriesMade, 1);
}

TEST_F(QLMIsoEngineSceneryTest, ASecondLoadMakesNoSecondTimerNorTutorialFlair) {
    model::UserManager::instance().setUser(std::nullopt);  // no purchases go out
    tutorial = true;
    showTown(20, 9, 5);
    auto first = flairCells();
    EXPECT_FALSE(first.empty());
    for (auto [x, z] : first) EXPECT_TRUE(world->isOwned(x, z));
    EXPECT_TRUE(town->snowRunning());
    // Counted after the first load. The second load must leave the number unchanged, and dispose()
    // must lower it by exactly one.
    auto timers = tarnwick::utils::ExtendedTimer::runningTimers().size();
    showTown(20, 9, 5);
    EXPECT_TRUE(flairCells().empty()) << "the tutorial flair comes once per engine";
    EXPECT_EQ(tarnwick::utils::ExtendedTimer::runningTimers().size(), timers);
    town->dispose();
    EXPECT_EQ(tarnwick::utils::ExtendedTimer::runningTimers().size(), timers - 1);
}

TEST_F(QLMIsoEngineSceneryTest, TheSameOwnerGetsTheSameTutorialFlair) {
    model::UserManager::instance().setUser(std::nullopt);  // no purchases go out
    tutorial = true;
    showTown(20, 9, 5);
    auto first = flairCells();
    town->dispose();
    // A new engine is needed, because the tutorial flair is placed once per engine and a second
    // load would show none.
    town = std::make_shared<QLMIsoEngine>(container, stage);
    engine = town;
    TownSceneryHooks hooks;
    hooks.tutorialActive = [] { return true; };
    town->setSceneryHooks(hooks);
    showTown(20, 9, 5);
    EXPECT_EQ(flairCells(), first);
}

TEST_F(QLMIsoEngineSceneryTest, TheFlairOfABoughtBlockFadesInAfterItsDelay) {
    model::UserManager::instance().setUser(std::nullopt);  // no purchases go out
    showTown(20, 3, 5);
    town->addExpansion({5, 5});
    // Lets the fade started by the expansion finish first, so it does not mix with the flair's own
    // timing below.
    stage.juggler().advanceTime(QLMIsoEngine::FADE_SECONDS);
    // A call may add nothing, so it is repeated up to 20 times until flair appears. Stopping there
    // leaves exactly one piece to follow.
    for (int i = 0; i < 20 && flairCells().empty(); ++i) town->addFlairObjectsAtPoint({5, 5}, true);
    ASSERT_EQ(flairCells().size(), 1u);
    auto [x, z] = flairCells().front();
    auto flair = objects().getTileViewByCoords(x, z);
    EXPECT_FLOAT_EQ(flair->alpha(), 0);
    stage.juggler().advanceTime(QLMIsoEngine::FLAIR_FADE_DELAY);
    // The whole delay has passed but the fade has only just begun, so the piece is still
    // invisible.
    EXPECT_FLOAT_EQ(flair->alpha(), 0) << "still waiting";
    stage.juggler().advanceTime(QLMIsoEngine::FADE_SECONDS / 2);
    EXPECT_NEAR(flair->alpha(), 0.5, 1e-3);
    stage.juggler().advanceTime(QLMIsoEngine::FADE_SECONDS / 2);
    EXPECT_FLOAT_EQ(flair->alpha(), 1);
}

TEST_F(QLMIsoEngineSceneryTest, OverlaysKeepTheirSizeOnScreenAcrossZooms) {
    showTown(20, 9, 1);
    place(lamp, 3, 3);
    auto note = std::make_shared<rt::Sprite>();
    auto view = objects().getTileViewByCoords(3, 3);
    town->addOverlay(*view, note);
    EXPECT_EQ(note->parent(), town->worldView()->getLayerView("overlay"));
    EXPECT_FLOAT_EQ(note->x(), view->x());
    // The overlay sits at the top edge of the object: its y less its own height.
    EXPECT_FLOAT_EQ(note->y(), view->y() - view->getBounds(view.get()).height);
    // A static setting shared by all tests, hence the reset at the end. Failed EXPECT checks do
    // not leave the test, so that reset is still reached.
    tarnwick::conf::PellSettings::uiScale = 1.5;
    tarnwick::iso::IsoZoomController::instance().setZoom(0.5, rt::Point{640, 400});
    // The overlay undoes the world's zoom and applies the interface scale: 1.5 / 0.5 = 3.
    EXPECT_FLOAT_EQ(note->scaleX(), 3.f);
    EXPECT_FLOAT_EQ(note->scaleY(), 3.f);
    tarnwick::conf::PellSettings::uiScale = 1;
}

}  // namespace
}  // namespace qlm::iso
