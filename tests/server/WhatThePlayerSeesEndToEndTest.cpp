// What a player sees and taps in the game root, through the front door: the daily-bonus page over
// the loading screen against quillmere-server (its banner pictures and its five days), and the
// town's taps with the game server scripted in process: the build bar's Done during a purchase's
// placement, and a finished building's construction picture against its completion button; the
// daily sale's contents in their boxes.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "RootFixture.h"
#include "com/tarnwick/iso/IsoLayerView.h"
#include "com/tarnwick/iso/IsoPlacementController.h"
#include "com/tarnwick/iso/IsoTileInfo.h"
#include "com/tarnwick/iso/IsoTileTypes.h"
#include "com/tarnwick/iso/IsoTileView.h"
#include "com/tarnwick/iso/IsoWorldView.h"
#include "qlm/RootLoadingScreen.h"
#include "qlm/iso/IsoHUD.h"
#include "qlm/iso/IsoHUDBottom.h"
#include "qlm/iso/IsoHUDBuildBar.h"
#include "qlm/iso/QLMIsoEngine.h"
#include "qlm/iso/QLMIsoObjectTile.h"
#include "qlm/iso/QLMIsoObjectTileView.h"
#include "qlm/iso/QLMStageIsoCanvas.h"
#include "qlm/persist/RemoteUser.h"
#include "qlm/popups/NewspaperPopup.h"
#include "qlm/popups/SalesPackPopup.h"
#include "qlm/popups/ShopPopup.h"
#include "qlm/popups/components/DailyRewardUI.h"
#include "qlm/popups/components/ShopIsoPanel.h"
#include "qlm/popups/components/ShopSubgroupMenu.h"
#include "qlm/ui/QLMButton.h"
#include "qlm/ui/QLMLoadingScreen.h"
#include "runtime/anim/Movie.h"
#include "runtime/display/Image.h"

namespace qlmtest {
namespace {

class WhatThePlayerSees : public RootFixture {
protected:
    void shot(const std::string& name) { RootFixture::shot("what_the_player_sees_" + name); }
    // A returning player with the starting land, on the scripted game server whose clock stands an
    // hour after the records' dates, in the town past the enter button.
    template <class Edit>
    void enterTheTownWith(Edit edit) {
        ASSERT_NO_FATAL_FAILURE(enterTheTownAs([this, edit](qlm::persist::RemoteUser& u) {
            _fake->always("getCurrentTime", rt::Value(rt::Date{1.7e12 + 3.6e6}));
            u.gameCurrency = 5000;
            for (auto [x, z] :
                 {std::pair{land(3), land(3)}, {land(6), land(3)}, {land(3), land(6)}, {land(6), land(6)}})
                u.expansionTiles.push_back(placedObject("Expansion", x, z, true));
            edit(u);
        }));
        closeWhatTheTownShows();
    }
    qlm::iso::QLMIsoEngine& engine() const { return *_root->isoGame()->isoEngine(); }
    std::shared_ptr<qlm::iso::QLMIsoObjectTileView> objectView(const std::string& id) const {
        auto* layer = engine().worldView()->getLayerView(tarnwick::iso::IsoTileTypes::OBJECT);
        if (!layer) return nullptr;
        for (const auto& view : layer->tileViews())
            if (view && view->model() && view->model()->info() && view->model()->info()->tileId() == id)
                return std::dynamic_pointer_cast<qlm::iso::QLMIsoObjectTileView>(view);
        return nullptr;
    }
    bool placing() const {
        auto* controller = engine().placementController();
        return controller && controller->inPlacement();
    }
    qlm::iso::IsoHUDBuildBar& buildBar() const { return *_root->isoHUD()->buildHUDBottom(); }
    // The frame label the button's face shows ("up", "off", ...).
    static std::string face(const qlm::ui::QLMButton& button) {
        auto* movie = dynamic_cast<rt::anim::Movie*>(button.asset().get());
        if (!movie) return "";
        for (const auto& label : movie->labelsAt(movie->currentFrame()))
            if (label != rt::anim::Movie::FIRST_FRAME && label != rt::anim::Movie::LAST_FRAME) return label;
        return "";
    }
};

// A returning player's daily-bonus page: every banner's picture arrives and the one shown fills
// the banner's box, and the five days show with their gold and sun-gem pictures.
TEST_F(WhatThePlayerSees, TheDailyBonusPageShowsItsBannersAndItsDays) {
    ASSERT_NO_FATAL_FAILURE(newcomerInTheTown());
    ASSERT_NO_FATAL_FAILURE(finishTheTutorial());
    stopRoot();
    _storage = std::make_unique<rt::LocalStorage>(_dir / "storage.json");
    startRoot();
    ASSERT_TRUE(runUntil([&] {
        auto screen = qlm::QLMStage::loadingScreen();
        return screen && screen->enterButtonVisible();
    })) << "the town's loading screen never offered its enter button";
    auto* cover = dynamic_cast<qlm::LibraryLoadingScreen*>(qlm::QLMStage::loadingScreen());
    ASSERT_NE(cover, nullptr) << "fixture: the root's loading screen is not the loader library's";
    auto* page = dynamic_cast<qlm::popups::NewspaperPopup*>(cover->screen().newspaper());
    ASSERT_NE(page, nullptr) << "the loading screen shows no newspaper";
    ASSERT_TRUE(runUntil(
        [&] {
            for (size_t k = 0; k < page->marqueeInfo().size(); ++k)
                if (!page->marqueePicture(k)) return false;
            return !page->marqueeInfo().empty();
        },
        500))
        << "the page has " << page->marqueeInfo().size() << " banners, not all with their pictures";
    runFor(1000);
    ASSERT_TRUE(page->shownPicture());
    auto box = page->child("ImgPlaceHolder");
    ASSERT_NE(box, nullptr);
    rt::Rect banner = page->shownPicture()->getBounds(nullptr), frame = box->getBounds(nullptr);
    EXPECT_NEAR(banner.x, frame.x, 1);
    EXPECT_NEAR(banner.width, frame.width, 1);
    EXPECT_TRUE(page->shownPicture()->visible() && page->shownPicture()->stage());
    ASSERT_EQ(page->dayViews().size(), 5u);
    for (size_t d = 0; d < page->dayViews().size(); ++d) {
        SCOPED_TRACE("day " + std::to_string(d + 1));
        const auto& day = *page->dayViews()[d];
        EXPECT_TRUE(day.asset()->visible()) << "the day's slot stays hidden";
        auto gold = day.child("goldCoins");
        ASSERT_NE(gold, nullptr);
        EXPECT_TRUE(gold->visible()) << "no gold picture";
        EXPECT_FALSE(day.goldText()->text().empty());
    }
    shot("daily_bonus");
}

// The daily sale offered as the player enters the town: each content shows its picture inside its
// own box, the town object among them at the box's size.
TEST_F(WhatThePlayerSees, TheDailySalesContentsShowInTheirBoxes) {
    ASSERT_NO_FATAL_FAILURE(enterTheTownAs([this](qlm::persist::RemoteUser&) {
        _fake->always("getCurrentTime", rt::Value(rt::Date{1.7e12 + 3.6e6}));
        _fake->answer("getDailySale", FakeRemoteEndpoint::envelope("NONE", rt::Value("DailySaleExplorer")));
    }));
    ASSERT_TRUE(runUntil([&] { return current<qlm::popups::SalesPackPopup>() != nullptr; }, 300))
        << "the daily sale was never offered";
    runFor(1000);
    auto* pack = current<qlm::popups::SalesPackPopup>();
    for (int slot = 1; slot <= qlm::popups::SalesPackPopup::SLOTS; ++slot) {
        SCOPED_TRACE("slot " + std::to_string(slot));
        auto picture = pack->townObjectIn(slot) ? pack->townObjectPicture(slot) : pack->icon(slot);
        ASSERT_NE(picture, nullptr) << "an empty box";
        auto box = pack->child("SalePack" + std::to_string(slot));
        ASSERT_NE(box, nullptr);
        rt::Rect shown = picture->getBounds(nullptr), frame = box->getBounds(nullptr);
        rt::Point middle{shown.x + shown.width / 2, shown.y + shown.height / 2};
        EXPECT_TRUE(frame.contains(middle)) << "the picture's middle lies outside its box";
        EXPECT_LE(shown.width, frame.width * 1.6f) << "the picture overflows its box";
        EXPECT_LE(shown.height, frame.height * 1.6f) << "the picture overflows its box";
    }
    EXPECT_TRUE(pack->townObjectIn(2)) << "fixture: the pack's second content is the fountain";
    shot("daily_sale");
}

// During a purchase's placement Done stands lit and in colour from the start, as every mode of the
// build bar leaves it, and a tap at its place on the stage puts the tree down where it stands.
TEST_F(WhatThePlayerSees, DoneIsLitFromThePlacementsStartAndATapOnItPlaces) {
    ASSERT_NO_FATAL_FAILURE(enterTheTownWith([](qlm::persist::RemoteUser&) {}));
    ASSERT_NO_FATAL_FAILURE(finishTheTutorial());
    panToTheStartingLand();
    auto* shop = openTheShopAt("decoration");
    ASSERT_NE(shop, nullptr);
    auto* panel = shop->getAnimPanelForIso("oakTree");
    ASSERT_NE(panel, nullptr) << "no oak tree on the decorations' first page";
    tapButton(panel->placeBtn()->asset().get());
    ASSERT_TRUE(runUntil([&] { return current<qlm::popups::ShopPopup>() == nullptr; }, 300));
    runFor(600);
    ASSERT_TRUE(placing()) << "nothing follows the finger";
    auto& done = *buildBar().doneBtn;
    EXPECT_TRUE(done.asset()->visible());
    EXPECT_FALSE(done.disabled()) << "Done is off before any cell was touched";
    EXPECT_EQ(done.asset()->filter(), nullptr) << "Done is greyed";
    EXPECT_EQ(face(done), "up");
    shot("placement_done");
    auto& ghost = *engine().placementController()->tileToPlaceView()->model();
    int x = ghost.x(), z = ghost.z();
    ASSERT_TRUE(engine().placementController()->placementIsValid(ghost))
        << "fixture: the ghost under the middle of the screen cannot stand there";
    // The server's record of the tree, as it answers the purchase.
    _fake->answer("buyAndPlaceTownTile",
                  FakeRemoteEndpoint::envelope("NONE", rt::toValue(placedObject("oakTree", x, z, true))));
    size_t bought = _fake->sentCount("buyAndPlaceTownTile");
    ASSERT_NO_FATAL_FAILURE(tapDone());
    EXPECT_EQ(idAt(x, z), "oakTree");
    EXPECT_EQ(_fake->sentCount("buyAndPlaceTownTile"), bought + 1);
}

// A finished building shows its construction picture and its completion button. A tap on the
// picture selects the building as a tap on any object does: it is lifted to be moved, the build
// bar in its construction mode, and nothing is completed; only the completion button completes.
TEST_F(WhatThePlayerSees, AFinishedBuildingsPictureLiftsItAndItsButtonCompletesIt) {
    ASSERT_NO_FATAL_FAILURE(enterTheTownWith([](qlm::persist::RemoteUser& u) {
        u.townTiles.push_back(placedObject("cottage", land(3), land(3), false));
    }));
    ASSERT_NO_FATAL_FAILURE(finishTheTutorial());
    panToTheStartingLand();
    runFor(600);
    auto cottage = objectView("cottage");
    ASSERT_TRUE(cottage && cottage->buildAsset() && cottage->buildButton())
        << "the finished cottage shows no construction picture and completion button";
    shot("finished_building");

    // The picture: the middle of what is drawn of it.
    rt::Rect site = cottage->buildAsset()->getBounds(nullptr);
    rt::Point crane{site.x + site.width / 2, site.y + site.height / 2};
    ASSERT_TRUE(onTheStage(crane));
    touch.tap(crane);
    runFor(600);
    EXPECT_TRUE(placing()) << "the tap on the construction picture did not lift the building";
    EXPECT_EQ(_root->isoHUD()->mode(), qlm::iso::IsoHUD::BUILD_MODE);
    auto shown = buildBar().activeButtons();
    EXPECT_EQ(shown, (std::vector<qlm::ui::QLMButton*>{buildBar().cancelBtn.get(), buildBar().shopBtn.get(),
                                                       buildBar().doneBtn.get()}))
        << "the build bar is not in its construction mode";
    EXPECT_EQ(_fake->sentCount("completeTownTile"), 0u) << "the picture's tap completed the building";
    shot("finished_building_lifted");
    tapButton(buildBar().cancelBtn->asset().get());
    runFor(600);
    EXPECT_FALSE(placing());

    // The completion button.
    cottage = objectView("cottage");
    ASSERT_TRUE(cottage && cottage->buildButton()) << "the cancelled move lost the completion button";
    auto model = std::dynamic_pointer_cast<qlm::iso::QLMIsoObjectTile>(cottage->model());
    ASSERT_TRUE(model && model->inBuildState);
    rt::Rect b = cottage->buildButton()->asset()->getBounds(nullptr);
    rt::Point press{b.x + b.width / 2, b.y + b.height / 2};
    ASSERT_TRUE(reaches(*cottage->buildButton()->asset(), press)) << whatIsHitAt(press);
    touch.tap(press);
    runFor(600);
    EXPECT_EQ(_fake->sentCount("completeTownTile"), 1u);
    EXPECT_FALSE(model->inBuildState);
    EXPECT_FALSE(cottage->isBuildState());
    shot("finished_building_completed");
}

}  // namespace
}  // namespace qlmtest
