/*
 * Drives the views of town objects through construction, staffing, hovering, selection and texture
 * reloads, and checks what they draw, announce and play. The fixture serves a small drawn atlas,
 * fills the tile catalogue and opens a 20 x 20 town; put() then places a model with its view and
 * logs the view's build events. Time stands still unless a test advances the ticker, the juggler
 * or the replaced clock. Panels and buttons are looked for in the town's overlay layer, not among
 * the view's own children. Several tests skip themselves when the compiled sample content is
 * absent.
 */
#include "qlm/iso/QLMIsoObjectTileView.h"

#include <gtest/gtest.h>

#include "TownEngineFixture.h"
#include "com/tarnwick/core/FrameTicker.h"
#include "com/tarnwick/iso/IsoConfig.h"
#include "com/tarnwick/iso/IsoTileLibrary.h"
#include "com/tarnwick/ui/AnimButton.h"
#include "com/tarnwick/ui/UiLibraries.h"
#include "com/tarnwick/utils/ExtendedTimer.h"
#include "qlm/QLMStage.h"
#include "qlm/iso/BuildTimer.h"
#include "qlm/iso/IsoTileLoader.h"
#include "qlm/iso/QLMIsoObjectTile.h"
#include "qlm/iso/QLMIsoObjectTileInfo.h"
#include "qlm/iso/StaffingMeter.h"
#include "qlm/iso/TownPlacementOverlays.h"
#include "qlm/model/UserManager.h"
#include "qlm/persist/StaffingRequirement.h"
#include "qlm/ui/QLMButton.h"
#include "runtime/display/MovieClip.h"
#include "runtime/render/GlowFilter.h"
#include "runtime/tween/Juggler.h"
#include "support/CompiledContent.h"

namespace qlm::iso {
namespace {

using engine::events::BuildEvent;
using tarnwick::iso::IsoConfig;

class QLMIsoObjectTileViewTest : public qlmtest::iso::TownEngineFixture {
protected:
    // Order matters: the ticker is current before any view can count down, and both atlas and
    // catalogue are filled before showTown(), since put() later looks its tiles up by id.
    void SetUp() override {
        TownEngineFixture::SetUp();
        tarnwick::core::FrameTicker::setCurrent(ticker);
        // Without compiled content no ISO_HUD library is registered. Tests that need the panels'
        // real art skip themselves; the others have to hold either way.
        if (qlmtest::compiledContentExists())
            tarnwick::ui::UiLibraries::setLibrary("ISO_HUD",
                                                  qlmtest::compiledLibrary("art/ui/IsoHud_atf.zip"));
        // Picture names carry a four-digit frame number, so the catalogue id "bakery" finds
        // "bakery0001".
        qlmtest::iso::AtlasBuilder art;
        art.add("bakery0001", 80, 100)
            .add("bench0001", 30, 30)
            .add("lane0001", 64, 32)
            .add("wand0001", 20, 20);
        art.add("tower0001", 60, 120).add("palace0001", 250, 260);
        // Each construction site gets two frames, enough for a test to see its clip move on. 3 x 3
        // is the largest site, which the 5 x 5 palace has to make do with.
        art.frames("Const1x1", 2, 64, 48).frames("Const2x3", 2, 160, 96).frames("Const3x3", 2, 192, 120);
        art.add("griddingEffect", 24, 14).add("SelectOver", 20, 12);
        serve("town", art.build());
        auto& lib = tarnwick::iso::IsoTileLibrary::instance();
        // Exposes the values the tests vary: footprint as width then depth, groups, appeal, build
        // seconds and, for beacons, the number of friends. The other constructor arguments are the
        // same for all objects.
        auto add = [&lib](const std::string& id, int w, int d, std::vector<std::string> groups, int appeal,
                          int seconds, int friends = 0) {
            lib.addTileInfo(std::make_shared<QLMIsoObjectTileInfo>("object", id, id + " name", "", 1, 100,
                                                                   false, appeal, 5, seconds, w, d,
                                                                   std::move(groups), friends, "", 0, 6));
        };
        // The bakery is the one footprint with unequal sides, so it is the object on which
        // flipping makes a visible difference.
        add("bakery", 2, 3, {"building"}, 12, 90);
        add("palace", 5, 5, {"building"}, 40, 600);
        add("bench", 1, 1, {"decoration"}, 12, 0);
        add("lane", 1, 1, {"path"}, 1, 0);
        // The wand serves two rules: its appeal of 0 must suppress the appeal panel, and its two
        // groups show which placing sound wins.
        add("wand", 1, 1, {"magical", "decoration"}, 0, 0);
        // The 5 friends are the full staff: the meter reads "2 / 5" with two bought, and the
        // beacon is ready at five.
        add("tower", 1, 1, {"beacon"}, 20, 0, 5);
        // Animations are switched on for the user, so a path that keeps still in the test of path
        // rules does so in spite of this setting.
        model::User user;
        user.animationsEnabled = true;
        model::UserManager::instance().setUser(user);
        showTown(20, 20, 1);
    }
    // Some listeners hold references to locals of a test body that has already returned, so the
    // subscriptions are emptied before the base class takes the town down.
    void TearDown() override {
        for (auto& sub : subs) sub = {};
        model::UserManager::instance().setUser(std::nullopt);
        TownEngineFixture::TearDown();
        tarnwick::core::FrameTicker::setCurrent(nullptr);
    }
    // Places an object as the town does: the model joins the world, the installed engine's factory
    // makes the view, and the view joins the object layer. Listening starts only after that, so
    // nothing announced during placing lands in heard.
    std::shared_ptr<QLMIsoObjectTileView> put(const std::string& id, int x, int z, bool flipped = false) {
        auto tile = std::make_shared<QLMIsoObjectTile>(
            x, z, tarnwick::iso::IsoTileLibrary::instance().getTileInfo(id), flipped, std::nullopt, true);
        world->addTile(tile);
        auto view = std::dynamic_pointer_cast<QLMIsoObjectTileView>(
            tarnwick::iso::IsoEngine::tileFactory().makeTileViewFromModel(tile, 1));
        town->worldView()->addTileView(view, objects());
        for (auto type : {BuildEvent::BUILD_TIMER_DONE, BuildEvent::BUILD_COMPLETE_CLICK,
                          BuildEvent::BUY_BUILD_COMPLETE, BuildEvent::STAFFING_CLICK})
            subs.push_back(view->addEventListener(type, [this](rt::Event& e) {
                // The cast holds because the loop subscribes to BuildEvent types only. An entry
                // reads "BuildEvent:STAFFING_CLICK tower", with "-" in place of the id when the
                // event carries no view.
                auto& b = static_cast<BuildEvent&>(e);
                heard.push_back(e.type() + " " +
                                (b.tileView() ? b.tileView()->model()->info()->tileId() : "-"));
            }));
        return view;
    }
    rt::DisplayObjectContainer& overlay() const {
        return *town->worldView()->getLayerView(tarnwick::iso::IsoTileTypes::OVERLAY);
    }
    // Null counts as not shown, and only a direct child of the overlay layer counts as shown.
    bool inOverlay(const std::shared_ptr<rt::DisplayObject>& o) const {
        return o && o->parent() == &overlay();
    }
    // Advances in separate steps of 1000 ms instead of one jump, so a countdown meets every second
    // on its way.
    void seconds(int n) {
        for (int i = 0; i < n; ++i) ticker->advance(1000);
    }
    // The tests load no sounds, so each attempt to play one leaves a warning in the trace, and
    // counting those exact lines counts the attempts. The count runs from the last clearTrace(),
    // so it grows within a test.
    int sounds(const std::string& key) const {
        int n = 0;
        for (const auto& line : traced()) n += line == "[SoundManager : Warning] Sound not loaded: " + key;
        return n;
    }
    // Bounds taken with a null target space are in the coordinates that touch.tap() and checkIn()
    // are given throughout these tests.
    static rt::Point centre(const rt::DisplayObject& o) {
        rt::Rect r = o.getBounds(nullptr);
        return {r.x + r.width / 2, r.y + r.height / 2};
    }

    std::shared_ptr<tarnwick::core::ManualFrameTicker> ticker =
        std::make_shared<tarnwick::core::ManualFrameTicker>();
    // Keeps the listeners alive for the length of the test; a subscription that is not stored here
    // would end at once.
    std::vector<rt::Subscription> subs;
    // Build events in the order they arrived. Nothing clears it during a test, so comparing the
    // whole vector also proves that no other event came.
    std::vector<std::string> heard;
};

TEST_F(QLMIsoObjectTileViewTest, TheConstructionPictureTakesThePicturesPlaceMirroredForFlippedObjects) {
    struct Case {
        const char* name;
        const char* id;
        bool flipped;
        bool mirrored;
    } cases[] = {{"2 x 3", "bakery", false, false},
                 {"2 x 3 flipped", "bakery", true, true},
                 {"1 x 1", "bench", false, false},
                 {"5 x 5, on the largest site", "palace", false, false}};
    rt::Juggler clock;
    // Views share this one clock. It has to be set before the first construction picture is shown,
    // so that the clip joins a juggler the test can advance.
    tarnwick::iso::IsoTileView::setAnimationClock(&clock);
    int x = 2;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto view = put(c.id, x, 2, c.flipped);
        x += 4;
        // Fetched before the construction picture goes up, so the test can check that this very
        // picture lost its parent.
        auto picture = view->container();
        view->showConstructionAsset();
        view->showConstructionAsset();
        auto site = std::dynamic_pointer_cast<rt::MovieClip>(view->buildAsset());
        ASSERT_TRUE(site);
        EXPECT_EQ(picture->parent(), nullptr) << "the picture makes way";
        int sites = 0;
        for (const auto& child : view->children()) sites += child->is<rt::MovieClip>();
        EXPECT_EQ(sites, 1) << "a second call replaces the picture";
        EXPECT_EQ(site->scaleX() < 0, c.mirrored);
        // The site is centred on the view's origin. The 2 x 3 art is 160 wide, so it starts at x =
        // -80; mirrored, it is drawn leftwards from its x and must start at +80 to cover the same
        // span. For y, a 96 high site over a 32 high tile would stand at -(48 - 16) = -32.
        float half = std::abs(site->width()) / 2;
        EXPECT_FLOAT_EQ(site->x(), c.mirrored ? half : -half);
        EXPECT_FLOAT_EQ(site->y(), -(site->height() / 2 - IsoConfig::instance().tileHeight() / 2.0f));
        EXPECT_TRUE(view->isBuildState());
        // A clip of several frames plays on the town's animation clock.
        EXPECT_TRUE(site->isPlaying());
        int before = site->currentFrame();
        // Exactly one frame's duration; with two frames in the clip this must land on the other
        // one.
        clock.advanceTime(1.0 / site->fps());
        EXPECT_NE(site->currentFrame(), before);
        // Hit by its bounds alone: a corner of the picture's box where no pixel of the art lies counts.
        rt::Rect b = view->getBounds(nullptr);
        EXPECT_TRUE(view->checkIn({b.x + 1, b.y + 1}));
    }
    tarnwick::iso::IsoTileView::setAnimationClock(nullptr);
}

TEST_F(QLMIsoObjectTileViewTest, ATimedBuildingCountsDownThenOffersItsCompletion) {
    if (!qlmtest::compiledContentExists()) GTEST_SKIP() << "the sample content is not compiled";
    auto view = put("bakery", 5, 5);
    // Follows 90 seconds to the end: one second, then 88, leaves one to go and nothing announced;
    // the 90th announces BUILD_TIMER_DONE and swaps the panel for the button.
    view->applyBuildState(90);
    auto panel = view->buildTimer();
    ASSERT_TRUE(panel);
    EXPECT_TRUE(inOverlay(panel->asset()));
    // The panel exists from the start of the countdown but stays hidden until the object is
    // hovered.
    EXPECT_FALSE(panel->visible());
    EXPECT_EQ(panel->timeShown(), "1 m 30 s") << "the first update follows at once";
    EXPECT_FLOAT_EQ(panel->asset()->x(), view->x());
    // The panel hangs above the object by half the height of the construction picture, so that
    // picture has to be in place before the panel is positioned.
    EXPECT_FLOAT_EQ(panel->asset()->y(), view->y() - view->buildAsset()->height() / 2);
    seconds(1);
    EXPECT_EQ(panel->timeShown(), "1 m 29 s");
    EXPECT_NEAR(panel->progressShown(), 1.0 / 90, 1e-9);
    seconds(88);
    EXPECT_TRUE(heard.empty());
    seconds(1);
    EXPECT_EQ(heard, std::vector<std::string>{"BuildEvent:BUILD_TIMER_DONE bakery"});
    EXPECT_FALSE(view->buildTimer());
    EXPECT_TRUE(view->readyToComplete());
    auto button = view->buildButton();
    ASSERT_TRUE(button);
    EXPECT_TRUE(inOverlay(button->asset()));
    // The end of the countdown does not finish the object: the model stays in its build state
    // until completeBuild() runs.
    EXPECT_TRUE(view->objectTile()->inBuildState);

    // The tap merely announces BUILD_COMPLETE_CLICK. Finishing is left to whoever listens, which
    // is why the test calls completeBuild() itself.
    touch.tap(centre(*button->asset()));
    EXPECT_EQ(heard.back(), "BuildEvent:BUILD_COMPLETE_CLICK bakery");
    view->completeBuild();
    EXPECT_FALSE(view->isBuildState());
    EXPECT_EQ(view->container()->parent(), view.get()) << "the picture is back";
    EXPECT_FALSE(view->objectTile()->inBuildState);
    EXPECT_FALSE(view->objectTile()->buildTimer);
    EXPECT_FALSE(inOverlay(button->asset()));
    EXPECT_EQ(sounds("BUILD_COMPLETE_SFX"), 1);
}

// completeBuild() makes the view let go of its button while that button is still dispatching the
// click, so something must keep the button alive until its dispatch returns.
TEST_F(QLMIsoObjectTileViewTest, ACompletionDoneInsideTheButtonsOwnClickLeavesTheButtonSound) {
    if (!qlmtest::compiledContentExists()) GTEST_SKIP() << "the sample content is not compiled";
    auto view = put("bakery", 5, 5);
    view->showConstructionAsset();
    view->applyBuildDoneState();
    subs.push_back(view->addEventListener(BuildEvent::BUILD_COMPLETE_CLICK,
                                          [&view](rt::Event&) { view->completeBuild(); }));
    ASSERT_TRUE(view->buildButton());
    touch.tap(centre(*view->buildButton()->asset()));
    EXPECT_FALSE(view->buildButton());
    EXPECT_FALSE(view->isBuildState());
}

TEST_F(QLMIsoObjectTileViewTest, ACountdownEndingInAFriendsTownOnlyRemovesItsPanel) {
    auto view = put("bakery", 5, 5);
    view->applyBuildState(2);
    // Set after the countdown has begun: what counts is whose town is open when the time runs out.
    // There the end brings neither an event nor a completion button.
    model::UserManager::instance().neighborTown.emplace();
    seconds(2);
    EXPECT_FALSE(view->buildTimer());
    EXPECT_FALSE(view->buildButton());
    EXPECT_TRUE(heard.empty());
    // The user manager is a singleton, so the visit is ended here instead of being left to later
    // tests.
    model::UserManager::instance().neighborTown.reset();
}

TEST_F(QLMIsoObjectTileViewTest, ABoughtCompletionFinishesTheObjectAndStopsItsCountdown) {
    auto view = put("bakery", 5, 5);
    view->applyBuildState(60);
    // Kept in a local because the finished model gives up its timer, and the test still has to ask
    // that timer about its listeners.
    auto timer = view->objectTile()->buildTimer;
    BuildEvent bought(std::string(BuildEvent::BUY_BUILD_COMPLETE), nullptr);
    // The panel's event carries no view, yet heard shows "bakery" and not "-": the view announces
    // the purchase again in its own name, and finishes the object without a call from outside.
    view->buildTimer()->dispatchEvent(bought);
    EXPECT_EQ(heard, std::vector<std::string>{"BuildEvent:BUY_BUILD_COMPLETE bakery"});
    EXPECT_FALSE(view->isBuildState());
    EXPECT_FALSE(view->buildTimer());
    EXPECT_FALSE(timer->hasEventListener(tarnwick::utils::TimerEvent::TIMER));
    seconds(61);
    EXPECT_EQ(heard.size(), 1u) << "no timer done after the purchase";
}

TEST_F(QLMIsoObjectTileViewTest, OnlyAVisiblePanelCountsAsATouchOfTheObject) {
    auto view = put("bakery", 5, 5);
    view->applyBuildState(60);
    auto panel = view->buildTimer();
    // A point of the panel's area well away from the object's own picture.
    panel->asset()->setY(panel->asset()->y() - 400);
    rt::Point onPanel = centre(*panel->asset());
    // Each point is tried in the state it was measured in: onPanel with the panel hidden, p with
    // it shown.
    panel->setVisible(true);
    rt::Point p = centre(*panel->asset());
    panel->setVisible(false);
    EXPECT_FALSE(view->checkIn(onPanel)) << "hidden";
    panel->setVisible(true);
    EXPECT_TRUE(view->checkIn(p)) << "shown";
    view->showHover();
    view->hideHover();
    EXPECT_FALSE(panel->visible()) << "a pointer-out after a pointer-over hides it again";
}

TEST_F(QLMIsoObjectTileViewTest, ABeaconWaitsForStaffThenOffersItsCompletion) {
    auto view = put("tower", 4, 4);
    auto tile = view->objectTile();
    // Makes a requirement with n bought staff, each with different numbers, to be set on the model
    // as a whole.
    auto staffed = [](int n) {
        persist::StaffingRequirement req;
        for (int i = 0; i < n; ++i) req.boughtStaff.push_back(persist::BoughtStaff{i + 1, i, rt::Date{1}});
        return req;
    };
    tile->staffingRequirement = staffed(2);
    view->applyStaffingState();
    auto meter = view->staffingMeter();
    ASSERT_TRUE(meter);
    EXPECT_EQ(meter->meterShown(), "2 / 5");
    EXPECT_TRUE(inOverlay(meter->asset()));
    // The click is checked only if the meter has a button; the counts below must hold without one
    // too.
    if (meter->staffBtn()) {
        tarnwick::ui::AnimButtonEvent click(std::string(tarnwick::ui::AnimButtonEvent::BUTTON_CLICK));
        meter->staffBtn()->dispatchEvent(click);
        EXPECT_EQ(heard, std::vector<std::string>{"BuildEvent:STAFFING_CLICK tower"});
    }
    // The view reads its count from the model, so the model is changed first and
    // updateStaffingState() called after.
    tile->staffingRequirement = staffed(3);
    view->updateStaffingState();
    EXPECT_EQ(view->staffingMeter(), meter) << "the same meter takes the new count";
    EXPECT_EQ(meter->meterShown(), "3 / 5");
    EXPECT_FALSE(view->isFullyStaffed());
    // Five of five friends: the meter goes and the completion button takes its place, the same end
    // a countdown has.
    tile->staffingRequirement = staffed(5);
    view->updateStaffingState();
    EXPECT_FALSE(view->staffingMeter());
    EXPECT_TRUE(view->buildButton());
    EXPECT_TRUE(view->isFullyStaffed());
}

// The appeal panel needs both an appeal other than 0 and a finished object. The bakery has appeal
// 12 like the bench, so only its construction keeps the panel away.
TEST_F(QLMIsoObjectTileViewTest, TheAppealPanelShowsOverFinishedObjectsWithAppeal) {
    if (!qlmtest::compiledContentExists()) GTEST_SKIP() << "the sample content is not compiled";
    auto bench = put("bench", 2, 2);
    auto wand = put("wand", 4, 4);
    auto bakery = put("bakery", 8, 8);
    bakery->applyBuildState(60);
    bench->showHover();
    ASSERT_TRUE(bench->enchantmentHover());
    EXPECT_TRUE(inOverlay(bench->enchantmentHover()));
    // A raw pointer into the panel, so the text is read before hideHover() drops the panel.
    auto* appeal = dynamic_cast<rt::DisplayObjectContainer&>(*bench->enchantmentHover())
                       .getChildByName("appealText")
                       .get();
    ASSERT_NE(appeal, nullptr);
    EXPECT_EQ(dynamic_cast<rt::TextField*>(appeal)->text(), "+12");
    bench->hideHover();
    EXPECT_FALSE(bench->enchantmentHover());
    wand->showHover();
    EXPECT_FALSE(wand->enchantmentHover()) << "appeal 0";
    bakery->showHover();
    EXPECT_FALSE(bakery->enchantmentHover()) << "under construction";
    EXPECT_TRUE(bakery->buildTimer()->visible()) << "the timer panel shows instead";
}

TEST_F(QLMIsoObjectTileViewTest, TheBorderRunsAndArrowsFollowTheFootprint) {
    if (!qlmtest::compiledContentExists()) GTEST_SKIP() << "the sample content is not compiled";
    float tw = static_cast<float>(IsoConfig::instance().tileWidth());
    float th = static_cast<float>(IsoConfig::instance().tileHeight());
    struct Case {
        const char* name;
        const char* id;
        bool flipped;
        // As floats they keep the fractions in the arrow formulas: (2 - 1) / 4 is 0.25, where
        // integers would give 0.
        float a, b;  // depth and width as the border reads them
    } cases[] = {{"1 x 1", "bench", false, 1, 1},
                 {"2 x 3", "bakery", false, 3, 2},
                 {"2 x 3 flipped", "bakery", true, 2, 3},
                 {"5 x 5", "palace", false, 5, 5}};
    int x = 2;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto view = put(c.id, x, 2, c.flipped);
        x += 4;
        view->grid();
        ASSERT_TRUE(view->front() && view->back());
        // The back border is the first child and the front border the last, so the object's
        // picture is drawn between the two.
        EXPECT_EQ(view->getChildIndex(view->back().get()), 0);
        EXPECT_EQ(view->getChildIndex(view->front().get()), view->numChildren() - 1);
        EXPECT_FLOAT_EQ(view->front()->y(), 42);
        // One piece more at both ends of every side, then two arrows on each sprite.
        int pieces = static_cast<int>(c.a + 2 + c.b + 2);
        // The unflipped bakery has (3 + 2) + (2 + 2) = 9 pieces and so 11 children with the
        // arrows; the bench has 6 + 2 = 8 and the palace 14 + 2 = 16.
        EXPECT_EQ(view->front()->numChildren(), pieces + 2);
        EXPECT_EQ(view->back()->numChildren(), pieces + 2);
        auto arrow = [&](const std::shared_ptr<rt::Sprite>& s, const char* n) {
            return s->getChildByName(n);
        };
        auto sw = arrow(view->front(), "IsoMoveArrow_SW");
        auto ne = arrow(view->back(), "IsoMoveArrow_NE");
        ASSERT_TRUE(sw && ne);
        // All offsets vanish for 1 x 1. For the unflipped bakery (a = 3, b = 2) on 64 x 32 tiles,
        // the SW arrow sits at x = -16 and the NE arrow at x = -(16 - 64) = 48, raised by 8 + 32 =
        // 40 on top of half its own height.
        EXPECT_FLOAT_EQ(sw->x(), -(c.b - 1) / 4 * tw);
        EXPECT_FLOAT_EQ(sw->y(), -(sw->height() / 2 + 7) - (c.b - 1) / 4 * th);
        EXPECT_FLOAT_EQ(ne->x(), -((c.b - 1) / 4 * tw - (c.a - 1) / 2 * tw));
        EXPECT_FLOAT_EQ(ne->y(), -ne->height() / 2 - ((c.b - 1) / 4 * th + (c.a - 1) / 2 * th));
        view->ungrid();
        EXPECT_FALSE(view->front());
    }
}

TEST_F(QLMIsoObjectTileViewTest, SelectionGlowsAndItsSoundPlaysAtMostOnceASecond) {
    auto tile = std::make_shared<QLMIsoObjectTile>(
        2, 2, tarnwick::iso::IsoTileLibrary::instance().getTileInfo("bench"));
    world->addTile(tile);
    // Built directly as the plain view, since put() takes whichever form the installed factory
    // makes and the touch form draws no selection.
    auto view = std::make_shared<QLMIsoObjectTileView>(tile);
    town->worldView()->addTileView(view, objects());
    double now = 5000;
    // The clock and the time of the last sound are shared by all views. Setting both gives a known
    // start: the first select() at 5000 ms plays, the one at 5600 is too early, and the one at
    // 6100 is 1100 ms after the last sound and plays again.
    QLMIsoObjectTileView::Clock = [&now] { return now; };
    QLMIsoObjectTileView::lastSound() = 0;
    view->select();
    auto* glow = dynamic_cast<rt::GlowFilter*>(view->filter().get());
    ASSERT_NE(glow, nullptr);
    EXPECT_EQ(glow->color(), QLMIsoObjectTileView::SELECT_GLOW);
    view->deselect();
    // deselect() fades the glow out, so the filter is still needed until the stage has advanced
    // past the fade.
    stage.advanceFrame(0.5, nullptr);
    EXPECT_FALSE(view->filter()) << "dropped once the fades are done";
    now += 600;
    view->select();
    EXPECT_EQ(sounds("ISO_SELECTED"), 1);
    now += 500;
    view->select();
    EXPECT_EQ(sounds("ISO_SELECTED"), 2);

    auto touchTile = std::make_shared<QLMIsoObjectTile>(9, 9, view->model()->info(), false);
    MobileQLMIsoObjectTileView mobile(touchTile);
    mobile.select();
    EXPECT_FALSE(mobile.filter()) << "the touch build draws no selection";
    EXPECT_FALSE(mobile.front());
    // The replaced clock refers to a local of this test, so the shared one is set back to reading
    // the current ticker.
    QLMIsoObjectTileView::Clock = [] { return tarnwick::core::FrameTicker::current().nowMs(); };
}

// A path outranks nothing here, but the wand is both magical and a decoration and must sound as
// magical. Plain buildings make no placing sound.
TEST_F(QLMIsoObjectTileViewTest, PlacedSoundsAndTheRulesOfPaths) {
    struct Case {
        const char* id;
        const char* sound;
    } cases[] = {{"lane", "ISO_PATH_PLACED"},
                 {"wand", "ISO_MAGICAL_PLACED"},
                 {"bench", "ISO_DECORATION_PLACED"},
                 {"bakery", nullptr}};
    int x = 2;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        // Cleared before put(), so the bakery's empty trace covers the placing itself as well as
        // playPlacedSound().
        clearTrace();
        put(c.id, x, 2)->playPlacedSound();
        x += 4;
        if (c.sound) {
            EXPECT_EQ(sounds(c.sound), 1);
        } else {
            EXPECT_TRUE(traced().empty());
        }
    }
    // Paths have no orientation: a flip asked for at creation is dropped and flip() changes
    // nothing. They also do not animate, and they complete without a sound.
    auto lane = put("lane", 15, 15, true);
    EXPECT_FALSE(lane->model()->flipped());
    lane->flip();
    EXPECT_FALSE(lane->model()->flipped());
    lane->startAnimation();
    for (const auto& m : lane->movies()) EXPECT_FALSE(m->isPlaying());
    clearTrace();
    lane->completeBuild();
    EXPECT_EQ(sounds("BUILD_COMPLETE_SFX"), 0);
}

TEST_F(QLMIsoObjectTileViewTest, TexturesComeBackWithEveryPanelAndADisposedViewLeavesNoListener) {
    auto building = put("bakery", 5, 5);
    auto beacon = put("tower", 10, 10);
    auto done = put("bench", 2, 2);
    // One view in each waiting state, countdown, staffing and ready, because each has its own
    // overlay piece to rebuild after the textures return.
    building->applyBuildState(60);
    beacon->applyStaffingState();
    done->applyBuildDoneState();
    int assetSets = 0;
    subs.push_back(
        building->addEventListener(IsoTileLoadEvent::ASSET_SET, [&assetSets](rt::Event&) { ++assetSets; }));
    auto oldTimer = building->buildTimer();
    auto oldMeter = beacon->staffingMeter();
    auto oldButton = done->buildButton();
    rt::Event reactivate{std::string(QLMStage::ISO_REACTIVATE)};
    // All views listen on this one shared dispatcher, so a single event rebuilds the three of
    // them.
    QLMIsoObjectTileView::rootEvents().dispatchEvent(reactivate);
    EXPECT_EQ(assetSets, 1);
    for (auto* v : {building.get(), beacon.get(), done.get()}) {
        EXPECT_TRUE(v->buildAsset()) << v->model()->info()->tileId();
        EXPECT_NE(v->container()->parent(), v) << "the picture stays out while construction shows";
    }
    ASSERT_TRUE(building->buildTimer());
    EXPECT_NE(building->buildTimer(), oldTimer);
    EXPECT_TRUE(oldTimer->isDisposed());
    EXPECT_TRUE(inOverlay(building->buildTimer()->asset()));
    // The new panel is filled from the timer that runs on in the model, so it shows the time left
    // at once, without waiting for a tick.
    EXPECT_EQ(building->buildTimer()->timeShown(), "1 m 0 s");
    ASSERT_TRUE(beacon->staffingMeter());
    EXPECT_NE(beacon->staffingMeter(), oldMeter);
    ASSERT_TRUE(done->buildButton());
    EXPECT_NE(done->buildButton(), oldButton);

    // The timer belongs to the model and outlives the view, so a listener left on it would call
    // into a disposed view.
    auto timer = building->objectTile()->buildTimer;
    for (auto& v : {building, beacon, done}) {
        objects().removeTileView(*v);
        v->dispose();
    }
    // The dispatcher is shared, so this holds only once every one of the views has let go of it.
    EXPECT_FALSE(QLMIsoObjectTileView::rootEvents().hasEventListener(QLMStage::ISO_REACTIVATE));
    EXPECT_FALSE(timer->hasEventListener(tarnwick::utils::TimerEvent::TIMER));
    EXPECT_FALSE(beacon->staffingMeter());
    EXPECT_FALSE(inOverlay(oldButton->asset()));
}

TEST_F(QLMIsoObjectTileViewTest, ACompletionButtonAskedForDuringASceneWaitsForTheTownsTextures) {
    bool scene = true;
    auto saved = QLMIsoObjectTileView::SceneOpen;
    // Reads the local flag at each call, so the test can close the scene later without replacing
    // the function again.
    QLMIsoObjectTileView::SceneOpen = [&scene] { return scene; };
    auto view = put("bakery", 5, 5);
    view->showConstructionAsset();
    view->applyBuildDoneState();
    EXPECT_FALSE(view->buildButton());
    // The request is remembered as a state of the view, which is how the button can still appear
    // when the textures are reported back.
    EXPECT_TRUE(view->readyToComplete());
    scene = false;
    rt::Event reloaded{std::string(QLMStage::ISO_ASSETS_RELOADED)};
    QLMIsoObjectTileView::rootEvents().dispatchEvent(reloaded);
    EXPECT_TRUE(view->buildButton());
    // The function is shared by all views and the replacement refers to a local, so the saved one
    // goes back.
    QLMIsoObjectTileView::SceneOpen = saved;
}

// A building moved in the touch town keeps its countdown: the view it is placed as shows the panel,
// and the old view's panel goes.
TEST_F(QLMIsoObjectTileViewTest, AMovedBuildingsNewViewShowsItsRunningCountdown) {
    if (!qlmtest::compiledContentExists()) GTEST_SKIP() << "the sample content is not compiled";
    auto from = put("bakery", 5, 5);
    from->applyBuildState(90);
    auto old = from->buildTimer();
    ASSERT_TRUE(old);
    seconds(10);
    auto to = put("bakery", 9, 9);
    to->objectTile()->inBuildState = true;
    to->objectTile()->buildTimer = from->objectTile()->buildTimer;  // a moved object's clone shares it
    TownPlacementOverlays overlays{town};
    // Handing over to itself must be a no-op; treating it as a move would take down the panel that
    // is still needed.
    overlays.handOver(from, from);
    EXPECT_EQ(from->buildTimer(), old) << "a view hands nothing to itself";
    overlays.hideBuildTimer(from);
    EXPECT_FALSE(old->visible());
    overlays.handOver(from, to);
    EXPECT_FALSE(from->buildTimer());
    ASSERT_TRUE(to->buildTimer());
    EXPECT_FLOAT_EQ(to->buildTimer()->asset()->x(), to->x());
    // Ten seconds passed before the move and one after it: 90 - 11 = 79 seconds, shown as 1 m 19
    // s.
    seconds(1);
    EXPECT_EQ(to->buildTimer()->timeShown(), "1 m 19 s") << "the countdown runs on";
}

}  // namespace
}  // namespace qlm::iso
