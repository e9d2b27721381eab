/*
 * Checks the build bar of the town HUD against a real town engine: which buttons each mode shows
 * and where, and what selecting a row, selling, storing and opening the shop do to the town. Tests
 * put objects in the town, select them through the engine, click a button and then read the bar,
 * the popup, the town, the HUD's mode or the calls sent to the server. An object's view and its
 * record are set up separately, by put() and record() on the same cell, and selling or storing
 * needs both. Time moves only through pass(), so popups and tweens advance when a test says so.
 * The last tests follow the realms map button as it rises, waits and falls.
 */
#include "qlm/iso/IsoHUDBuildBar.h"

#include <gtest/gtest.h>

#include <pugixml.hpp>

#include "com/tarnwick/conf/PellSettings.h"
#include "com/tarnwick/iso/IsoTileLibrary.h"
#include "com/tarnwick/ui/AnimText.h"
#include "com/tarnwick/ui/StageContext.h"
#include "com/tarnwick/ui/UiLibraries.h"
#include "com/tarnwick/utils/Localization.h"
#include "qlm/QLMStage.h"
#include "qlm/iso/IsoHUDEvent.h"
#include "qlm/iso/IsoHUDNeighbours.h"
#include "qlm/iso/QLMIsoObjectTile.h"
#include "qlm/iso/QLMIsoObjectTileInfo.h"
#include "qlm/iso/TownHudFixture.h"
#include "qlm/model/UserManager.h"
#include "qlm/services/DatabaseService.h"
#include "qlm/ui/GenericSmallPopup.h"
#include "qlm/ui/QLMPopupManager.h"
#include "runtime/anim/Movie.h"
#include "runtime/render/ColorMatrixFilter.h"
#include "runtime/render/GlowFilter.h"
#include "support/CompiledContent.h"
#include "support/FakeRemoteEndpoint.h"
#include "support/RecordingLinkPopups.h"

namespace qlm::iso {
namespace {

using tarnwick::iso::IsoTileView;
using ui::QLMButton;

// Adds a placed bar to the town fixture. When the base reports its content missing, no bar is
// made, which is why TearDown checks for null.
class IsoHUDBuildBarTest : public qlmtest::iso::TownHudFixture {
protected:
    void SetUp() override {
        TownHudFixture::SetUp();
        if (missing) return;
        bar = std::make_shared<IsoHUDBuildBar>();
        stage.addChild(bar->asset());
        bar->reposition(stage.stageWidth(), stage.stageHeight());
    }
    void TearDown() override {
        if (bar) bar->dispose();
        bar.reset();
        TownHudFixture::TearDown();
    }

    std::shared_ptr<IsoHUDBuildBar> bar;
};

// The cases run in order on one bar and build on each other: the last expects the set left by the
// one before it.
TEST_F(IsoHUDBuildBarTest, EachModeLaysOutItsButtons105ApartAndCentred) {
    auto lone = put("stonePath", 4, 4);
    auto bench = put("bench", 6, 6);
    auto* b = bar.get();
    const std::vector<QLMButton*> pathSet{b->shopBtn.get(),  b->moveBtn.get(), b->rowBtn.get(),
                                          b->storeBtn.get(), b->sellBtn.get(), b->doneBtn.get()};
    const std::vector<QLMButton*> moveSet{b->shopBtn.get(), b->rotateBtn.get(), b->storeBtn.get(),
                                          b->sellBtn.get(), b->doneBtn.get()};
    const std::vector<QLMButton*> placeSet{b->cancelBtn.get(), b->shopBtn.get(), b->doneBtn.get()};
    const struct {
        const char* name;
        std::function<void()> call;
        std::vector<QLMButton*> shown;
    } cases[] = {
        {"place", [&] { bar->placeMode(); }, placeSet},
        {"construction", [&] { bar->constructionMode(); }, placeSet},
        {"path", [&] { bar->pathMode(); }, pathSet},
        {"move with a lone path",
         [&] {
             // A single selected path gets the path set even in move mode, so that the row button
             // is on offer.
             town->setSelection(lone);
             bar->moveMode();
         },
         pathSet},
        {"move with another object",
         [&] {
             town->setSelection(bench);
             bar->moveMode();
         },
         moveSet},
        {"move with a row of one path",
         [&] {
             town->setSelection(lone);
             // The row holds just one path, yet the bar shows the move set: having a
             // multi-selection decides, not its size.
             town->setMultiselection(QLMIsoEngine::TileViews{lone});
             bar->moveMode();
         },
         moveSet},
        {"selection changes nothing on a device", [&] { bar->selectionMode(); }, moveSet},
    };
    const float w = b->cancelBtn->asset()->width();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.call();
        EXPECT_EQ(bar->activeButtons(), c.shown);
        const double n = static_cast<double>(c.shown.size());
        for (size_t k = 0; k < c.shown.size(); ++k) {
            auto& asset = *c.shown[k]->asset();
            // The slots are 105 wide and centred on 0, and each button stands half a width into
            // its slot. With 3 buttons 80 wide, the slots start at -157.5, -52.5 and 52.5, so the
            // buttons stand at -117.5, -12.5 and 92.5.
            EXPECT_NEAR(asset.x(), -(105 * n) / 2 + 105 * static_cast<double>(k) + w / 2, 1e-3);
        }
        for (const auto& v : {bar->activeButtons()})
            for (auto* shown : v) {
                const auto& label = bar->labelOf(shown);
                ASSERT_NE(label, nullptr);
            }
    }
}

TEST_F(IsoHUDBuildBarTest, LabelsMoveWithTheirButtons) {
    // The gap between label and button is measured before any mode has moved them. Done is third
    // of 3 in place mode and sixth of 6 in path mode, so it moves 157.5 to the right in between,
    // and the label has to move just as far.
    float before = bar->labelOf(bar->doneBtn.get())->x() - bar->doneBtn->asset()->x();
    bar->placeMode();
    float placed = bar->labelOf(bar->doneBtn.get())->x() - bar->doneBtn->asset()->x();
    bar->pathMode();
    float path = bar->labelOf(bar->doneBtn.get())->x() - bar->doneBtn->asset()->x();
    EXPECT_FLOAT_EQ(placed, before);
    EXPECT_FLOAT_EQ(path, before);
    EXPECT_FALSE(bar->labelOf(bar->doneBtn.get())->visible());
    bar->doneBtn->dispatchEventWith(tarnwick::ui::AnimButtonEvent::BUTTON_ENTER);
    EXPECT_TRUE(bar->labelOf(bar->doneBtn.get())->visible());
}

TEST_F(IsoHUDBuildBarTest, TheWebBuildHasItsOwnSetsAndAGlowForMove) {
    // The bar is already built at this point, so the sets below show that it looks at the build on
    // each mode call and not once when made.
    QLMStage::VERSION = "FACEBOOK";
    auto* b = bar.get();
    bar->placeMode();
    // The web's place set has no Done button, unlike the device's.
    EXPECT_EQ(bar->activeButtons(), (std::vector<QLMButton*>{b->cancelBtn.get(), b->shopBtn.get()}));
    bar->constructionMode();
    EXPECT_EQ(bar->activeButtons(),
              (std::vector<QLMButton*>{b->moveBtn.get(), b->shopBtn.get(), b->doneBtn.get()}));
    bar->selectionMode();
    // A copy, because the next mode call is compared with it.
    auto selection = bar->activeButtons();
    EXPECT_EQ(selection, (std::vector<QLMButton*>{b->shopBtn.get(), b->moveBtn.get(), b->rotateBtn.get(),
                                                  b->storeBtn.get(), b->sellBtn.get(), b->doneBtn.get()}));
    bar->moveMode();
    EXPECT_EQ(bar->activeButtons(), selection) << "the set stays";
    // With the set unchanged, the glow on the move button is what tells move mode from selection
    // mode here.
    EXPECT_NE(dynamic_cast<rt::GlowFilter*>(b->moveBtn->asset()->filter().get()), nullptr);
    bar->placeMode();
    EXPECT_EQ(b->moveBtn->asset()->filter(), nullptr) << "the next mode takes the glow off";
}

TEST_F(IsoHUDBuildBarTest, EveryModeCallBringsDoneBackInColour) {
    // Setting the buttons directly is in the list too, so the reset isn't tied to the named modes.
    const std::function<void()> modes[] = {[&] { bar->placeMode(); }, [&] { bar->constructionMode(); },
                                           [&] { bar->pathMode(); }, [&] { bar->moveMode(); },
                                           [&] { bar->setActiveButtons({bar->doneBtn.get()}); }};
    for (const auto& mode : modes) {
        // Locked anew for each call, since the call before has just unlocked it. The lock shows
        // twice, in the disabled flag and in the colour filter, and both must go.
        bar->disableDone();
        EXPECT_TRUE(bar->doneBtn->disabled());
        EXPECT_NE(dynamic_cast<rt::ColorMatrixFilter*>(bar->doneBtn->asset()->filter().get()), nullptr);
        mode();
        EXPECT_FALSE(bar->doneBtn->disabled());
        EXPECT_EQ(bar->doneBtn->asset()->filter(), nullptr);
    }
    // The HUD-wide lock is another way into the same state, and a mode call has to undo it as
    // well.
    bar->disableButtons();
    EXPECT_TRUE(bar->doneBtn->disabled());
    EXPECT_FALSE(bar->shopBtn->disabled()) << "shop is never locked";
    bar->placeMode();
    EXPECT_FALSE(bar->doneBtn->disabled()) << "also after a HUD-wide lock";
}

// From the selected path the search goes up z until a cell holds no path, then down z, and tries x
// in the same way only if z gave nothing. In the second case it takes (5, 6) and (5, 7), stops at
// the bench on (5, 8), then takes (5, 4) and (5, 3), although (5, 3) was put down first.
TEST_F(IsoHUDBuildBarTest, SelectRowTakesTheZRowFirstThenTheXRow) {
    const struct {
        const char* name;
        std::vector<std::pair<int, int>> paths;  // the first is the selection
        std::vector<std::pair<int, int>> row;
    } cases[] = {
        {"the z row wins over a longer x row",
         {{5, 5}, {5, 6}, {5, 4}, {6, 5}, {7, 5}, {8, 5}},
         {{5, 5}, {5, 6}, {5, 4}}},
        {"along z, near to far each way",
         {{5, 5}, {5, 6}, {5, 7}, {5, 3}, {5, 4}},
         {{5, 5}, {5, 6}, {5, 7}, {5, 4}, {5, 3}}},
        {"the x row when z has none", {{5, 5}, {6, 5}, {7, 5}, {4, 5}}, {{5, 5}, {6, 5}, {7, 5}, {4, 5}}},
        {"a lone path", {{5, 5}, {7, 7}}, {{5, 5}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        town->deselect();
        // Walks a copy, because removeIso changes the list the views come from. The selection is
        // dropped first so that it doesn't point at a removed view.
        for (const auto& v : std::vector(objects().tileViews())) town->removeIso(v);
        for (auto [x, z] : c.paths) put("stonePath", x, z);
        put("bench", 5, 8);  // not a path: ends a run
        town->setSelection(objects().getTileViewByCoords(c.paths[0].first, c.paths[0].second));
        click(bar->rowBtn.get());
        // Even a lone path becomes a multi-selection, of one member. The assertion guards the
        // dereference below.
        ASSERT_TRUE(town->multiSelection().has_value());
        std::vector<std::pair<int, int>> cells;
        for (const auto& v : *town->multiSelection()) cells.emplace_back(v->model()->x(), v->model()->z());
        EXPECT_EQ(cells, c.row);
    }
}

TEST_F(IsoHUDBuildBarTest, SelectRowDoesNothingWithoutALonePath) {
    auto path = put("stonePath", 5, 5);
    // Gives the path a neighbour, so that a row could be found. If nothing changes, it is because
    // the click was refused and not because there was nothing to take.
    put("stonePath", 5, 6);
    auto bench = put("bench", 7, 7);
    const struct {
        const char* name;
        std::function<void()> setUp;
    } cases[] = {
        {"no selection", [&] { town->deselect(); }},
        {"a selection that is no path", [&] { town->setSelection(bench); }},
        {"a multi-selection already",
         [&] {
             town->setSelection(path);
             // The row has one member while two paths lie side by side, so a search that did run
             // would show as a size of 2.
             town->setMultiselection(QLMIsoEngine::TileViews{path});
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.setUp();
        auto before = town->multiSelection();
        click(bar->rowBtn.get());
        EXPECT_EQ(town->multiSelection().has_value(), before.has_value());
        if (before) {
            EXPECT_EQ(town->multiSelection()->size(), before->size());
        }
    }
}

// Gold counts for a fifth of its price, 125 giving 25 and 10 giving 2, and the 3 roses count for
// 354. The row therefore asks 25 + 354 + 2 = 381.
TEST_F(IsoHUDBuildBarTest, TheSellQuestionNamesTheSumOfTheSellValuesInGold) {
    const struct {
        const char* name;
        std::vector<std::pair<int, int>> prices;  // gold, roses of each selected path
        // Empty means that the popup has no price text at all, as opposed to one that reads zero.
        std::optional<std::string> amount;
    } cases[] = {
        {"gold 125", {{125, 0}}, "25"},
        {"roses 3", {{0, 3}}, "354"},
        {"a row", {{125, 0}, {0, 3}, {10, 0}}, "381"},
        {"no value", {{0, 0}}, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        town->deselect();
        for (const auto& v : std::vector(objects().tileViews())) town->removeIso(v);
        // The cases reuse the same cells, so records left from the case before would add their
        // prices to this one.
        model::UserManager::instance().user()->townTiles.clear();
        QLMIsoEngine::TileViews row;
        for (size_t i = 0; i < c.prices.size(); ++i) {
            // The paths lie side by side from (5, 5) along z, and each record goes on its path's
            // cell, which is what ties a price to an object.
            int z = 5 + static_cast<int>(i);
            row.push_back(put("stonePath", 5, z));
            record(5, z, c.prices[i].first, c.prices[i].second);
        }
        town->setSelection(row[0]);
        // A single path stays a plain selection, so the first two cases cover the sale without a
        // row.
        if (row.size() > 1) town->setMultiselection(row);
        click(bar->sellBtn.get());
        auto popup = bar->confirmation();
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->titleTxt()->text(), text("SELL"));
        if (c.amount) {
            ASSERT_NE(popup->priceTxt(), nullptr);
            EXPECT_EQ(popup->priceTxt()->text(), *c.amount);
        } else {
            EXPECT_EQ(popup->priceTxt(), nullptr);
        }
        // Closes the question without an answer and lets a second pass, so that a sale started by
        // the closing would show up in the check below.
        ui::QLMPopupManager::instance().closeAllPopups();
        pass(1);
        EXPECT_NE(objects().getTileViewByCoords(5, 5), nullptr) << "closed without yes: nothing sold";
    }
}

TEST_F(IsoHUDBuildBarTest, YesToTheSellQuestionSellsAndReturnsToTheTown) {
    auto bench = put("bench", 5, 5);
    // Without this record the click would end the selection instead of asking.
    record(5, 5, 125);
    town->setSelection(bench);
    click(bar->sellBtn.get());
    auto popup = bar->confirmation();
    ASSERT_NE(popup, nullptr);
    pass(1);
    click(popup->continueBtn());
    pass(1);
    EXPECT_EQ(objects().getTileViewByCoords(5, 5), nullptr);
    // One call for the one object; a second would mean that a single yes sold twice.
    EXPECT_EQ(remote.sentCount("sellTownTile"), 1u);
    EXPECT_EQ(hud->mode(), "iso");
}

TEST_F(IsoHUDBuildBarTest, ABeaconIsNeverSoldButMayBeStored) {
    // The refusal uses the same kind of popup as the question, so the test tells them apart by
    // title and by the missing price. Its Continue button must leave the tower standing.
    auto tower = put("tower", 5, 5);
    record(5, 5, 500, 0, "TOWER_NAME");
    town->setSelection(tower);
    click(bar->sellBtn.get());
    auto notice = bar->confirmation();
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->titleTxt()->text(), text("CANT_SELL_BEACONS"));
    EXPECT_EQ(notice->priceTxt(), nullptr);
    pass(1);
    click(notice->continueBtn());
    pass(1);
    EXPECT_NE(objects().getTileViewByCoords(5, 5), nullptr);

    // The refused sale has left the tower selected, so storing can be asked for without selecting
    // it again.
    click(bar->storeBtn.get());
    auto question = bar->confirmation();
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(question->titleTxt()->text(), text("STORE"));
    std::string name = text("TOWER_NAME");
    // The message starts with a space that belongs to the expected text, and the name in it is the
    // localized form of the record's key.
    EXPECT_EQ(question->messageTxt()->text(), " " + tarnwick::utils::Localization::instance().getString(
                                                        "DO_YOU_WANT_TO_STORE", {{"name", name}}));
    // The cast gives null if the child isn't found or is no movie, so the pointer is checked
    // before its frame is read.
    auto* flair = dynamic_cast<rt::anim::Movie*>(
        tarnwick::core::AnimMovieWrapper::findChild(*question->asset(), "FlairGraphics").get());
    ASSERT_NE(flair, nullptr);
    EXPECT_EQ(flair->currentFrame(), 11);
    EXPECT_EQ(question->priceTxt(), nullptr);
    pass(1);
    click(question->continueBtn());
    pass(1);
    EXPECT_EQ(objects().getTileViewByCoords(5, 5), nullptr) << "stored";
    EXPECT_EQ(hud->mode(), "iso");
}

// All three cases must end alike for both buttons: no popup, the HUD back in "iso" and both
// objects still in the town.
TEST_F(IsoHUDBuildBarTest, SellAndStoreWithoutARecordOrSelectionEndAsWithoutSelection) {
    auto bench = put("bench", 5, 5);
    auto path = put("stonePath", 6, 6);
    record(6, 6, 50);  // the bench has no record yet
    const struct {
        const char* name;
        std::function<void()> select;
    } cases[] = {
        {"no selection", [&] { town->deselect(); }},
        {"a selection without its record", [&] { town->setSelection(bench); }},
        {"a row with one member without its record",
         [&] {
             town->setSelection(path);
             // The path has its record and the bench has none. One such member is enough to refuse
             // the whole row, so it is never sold or stored in part.
             town->setMultiselection(QLMIsoEngine::TileViews{path, bench});
         }},
    };
    for (const auto& c : cases)
        for (QLMButton* button : {bar->sellBtn.get(), bar->storeBtn.get()}) {
            SCOPED_TRACE(std::string(c.name) + (button == bar->sellBtn.get() ? " / sell" : " / store"));
            c.select();
            // Set to "build" before each click, so that "iso" afterwards can only come from the
            // click.
            hud->setMode("build");
            click(button);
            EXPECT_EQ(bar->confirmation(), nullptr);
            EXPECT_EQ(ui::QLMPopupManager::instance().currentPopup(), nullptr);
            EXPECT_EQ(hud->mode(), "iso");
            EXPECT_NE(objects().getTileViewByCoords(5, 5), nullptr);
            EXPECT_NE(objects().getTileViewByCoords(6, 6), nullptr);
        }
}

TEST_F(IsoHUDBuildBarTest, TheShopDuringAPurchaseOpensTheShopOnThatObjectAndEndsThePlacement) {
    std::vector<std::string> heard;
    // Listens on the stage, above the bar, so the event has to travel up to it. A missing id is
    // written as "-", which tells an event without an object from no event.
    auto sub = stage.addEventListener(IsoHUDEvent::SHOP_CLICK, [&](rt::Event& e) {
        heard.push_back(dynamic_cast<IsoHUDEvent&>(e).isoID.value_or("-"));
    });
    town->startPlacement("bench");
    // Makes sure that something is being placed, otherwise the null check after the click would
    // prove nothing.
    ASSERT_NE(town->placementController()->tileToPlaceView(), nullptr);
    hud->setMode("build");
    click(bar->shopBtn.get());
    EXPECT_EQ(heard, (std::vector<std::string>{"bench"}));
    EXPECT_EQ(town->placementController()->tileToPlaceView(), nullptr);
    EXPECT_EQ(hud->mode(), "iso");
}

// The frame's part the engine reaches: the mode calls go to the bar.
class BarHud : public qlmtest::iso::RecordingHud {
public:
    // Keeps only a reference, so the engine must let go of this HUD before the bar is destroyed.
    explicit BarHud(IsoHUDBuildBar& bar) : _bar(bar) {}
    void buildBarPathMode() override { _bar.pathMode(); }
    void buildBarSelectionMode() override { _bar.selectionMode(); }
    void buildBarMoveMode() override { _bar.moveMode(); }
    void buildBarConstructionMode() override { _bar.constructionMode(); }

private:
    IsoHUDBuildBar& _bar;
};

TEST_F(IsoHUDBuildBarTest, TheEngineFitsTheBarToWhatIsSelected) {
    auto frame = std::make_shared<BarHud>(*bar);
    town->setHud(frame);
    auto path = put("stonePath", 4, 4);
    auto bench = put("bench", 6, 6);
    // Built by hand because the build state is set before the object enters the town. The model
    // goes into the world and its view into the world view; the lookup below finds the view.
    auto underConstruction = std::make_shared<QLMIsoObjectTile>(
        8, 8, tarnwick::iso::IsoTileLibrary::instance().getTileInfo("bench"));
    underConstruction->inBuildState = true;
    world->addTile(underConstruction);
    town->worldView()->addTileView(
        tarnwick::iso::IsoEngine::tileFactory().makeTileViewFromModel(underConstruction, 1), objects());
    auto building = objects().getTileViewByCoords(8, 8);
    ASSERT_NE(building, nullptr);
    auto* b = bar.get();
    town->setSelection(path);
    EXPECT_EQ(bar->activeButtons(),
              (std::vector<QLMButton*>{b->shopBtn.get(), b->moveBtn.get(), b->rowBtn.get(), b->storeBtn.get(),
                                       b->sellBtn.get(), b->doneBtn.get()}));
    town->setSelection(building);
    EXPECT_EQ(bar->activeButtons(),
              (std::vector<QLMButton*>{b->cancelBtn.get(), b->shopBtn.get(), b->doneBtn.get()}));
    town->setSelection(bench);
    // The three buttons are still those of the object under construction, selected just before.
    EXPECT_EQ(bar->activeButtons().size(), 3u) << "any other object leaves a device's bar as it was";
    town->moveSelected();
    EXPECT_EQ(bar->activeButtons(),
              (std::vector<QLMButton*>{b->shopBtn.get(), b->rotateBtn.get(), b->storeBtn.get(),
                                       b->sellBtn.get(), b->doneBtn.get()}));
    // Ends the move and then hands the engine its usual HUD again, because the local one refers to
    // the bar, which TearDown destroys before the base fixture is taken down.
    town->stopPlacement();
    town->setHud(hud);
}

class IsoHUDBuildBarRiseTest : public IsoHUDBuildBarTest {
protected:
    rt::DisplayObject& art() const { return *bar->realmsMapBtn->realmsBtn()->asset(); }
    float up = 0;
    void SetUp() override {
        IsoHUDBuildBarTest::SetUp();
        if (missing) return;
        ASSERT_TRUE(bar->isRealmsMap());
        // The height the button should reach, 200 above its resting place, as y grows downwards.
        // It is taken before any rise, so the tests can check both ends: up at the top and up +
        // 200 at rest.
        up = art().y() - 200;
    }
};

// In total time: still rising at 0.7 s, up and called back by 0.8 s, still up at 5.6 s, and back
// at rest and unlocked by 6.65 s.
TEST_F(IsoHUDBuildBarRiseTest, TheMapButtonRisesCallsBackWaitsAndFalls) {
    int calls = 0;
    bar->tweenRealmUp([&] { ++calls; });
    pass(0.7);
    EXPECT_EQ(calls, 0);
    EXPECT_GT(art().y(), up);
    pass(0.1);
    EXPECT_EQ(calls, 1) << "called back once up";
    EXPECT_FLOAT_EQ(art().y(), up);
    pass(4.8);
    EXPECT_FLOAT_EQ(art().y(), up) << "still waiting";
    pass(0.3 + 0.75);
    EXPECT_FLOAT_EQ(art().y(), up + 200);
    EXPECT_FALSE(bar->riseLocked());
}

// The two waits move the fall in opposite directions. After 1 s the second call comes at 1.8 s and
// the button is down by 4.8 s, when a single rise would still be waiting. After 4.5 s it comes at
// 5.3 s and the button is still up at 7.2 s, when a single rise would have ended.
TEST_F(IsoHUDBuildBarRiseTest, ACompletionWhileItWaitsMovesTheFallTo2sAfterIt) {
    for (double waited : {1.0, 4.5}) {
        SCOPED_TRACE(waited);
        int calls = 0;
        bar->tweenRealmUp([&] { ++calls; });
        pass(0.8);
        pass(waited);
        bar->tweenRealmUp([&] { ++calls; });
        // Checked before any time passes: the button is already up, so the second callback needs
        // no rise to wait for.
        EXPECT_EQ(calls, 2) << "the second flies at once";
        pass(1.9);
        EXPECT_FLOAT_EQ(art().y(), up);
        pass(0.2 + 0.8);
        EXPECT_FLOAT_EQ(art().y(), up + 200);
        EXPECT_FALSE(bar->riseLocked());
    }
}

TEST_F(IsoHUDBuildBarRiseTest, ACompletionWhileItRisesIsDropped) {
    int first = 0, second = 0;
    bar->tweenRealmUp([&] { ++first; });
    pass(0.3);
    bar->tweenRealmUp([&] { ++second; });
    // Longer than a whole rise, wait and fall, so a second callback that was only put off would
    // have been counted by now.
    pass(8);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
}

}  // namespace
}  // namespace qlm::iso
