/*
 * Drives the HUD's top right panel through fake touches or directly dispatched events and checks
 * what comes out: calls to the server, user fields, sound, zoom and visible parts. Most tests
 * build the panel in make() after setting the user fields that the panel is expected to show, so
 * that order matters. The last test needs a running town and so has its own fixture, whose engine
 * records the starts and stops of its animations. Zoom limits and QLMStage::VERSION are static, so
 * a value set in one test outlives the panel it was set for.
 */
#include "qlm/iso/IsoHUDTopRight.h"

#include <gtest/gtest.h>

#include "com/tarnwick/iso/IsoZoomController.h"
#include "com/tarnwick/sound/SoundManager.h"
#include "com/tarnwick/sound/SoundTypes.h"
#include "com/tarnwick/ui/AnimCheckBox.h"
#include "qlm/iso/HudFixture.h"
#include "qlm/iso/TownHudFixture.h"
#include "qlm/model/UserManager.h"
#include "qlm/ui/QLMCheckBox.h"

namespace qlm::iso {
namespace {

using tarnwick::iso::IsoZoomController;

class IsoHUDTopRightTest : public qlmtest::HudFixture {
protected:
    // The panel goes before the base fixture is torn down, and a test that never called make() has
    // none to dispose. The zoom limits are put back because the zoom test raises the maximum to
    // 1.6.
    void TearDown() override {
        if (panel) panel->dispose();
        panel.reset();
        IsoZoomController::ZOOM_SCALE_MIN = 0.4;
        IsoZoomController::ZOOM_SCALE_MAX = 1;
        HudFixture::TearDown();
    }
    // Overwrites the panel pointer without disposing the old panel, so a test that calls this
    // twice must dispose the first one itself.
    void make() {
        panel = std::make_shared<IsoHUDTopRight>();
        layer->addChild(panel->asset());
        panel->reposition(stage.stageWidth(), stage.stageHeight());
    }
    void flip(ui::QLMCheckBox* box) {
        touch.tap(centreOf(*box->asset()));
        settle();
    }

    std::shared_ptr<IsoHUDTopRight> panel;
};

// The sound switch is checked while sound is on, so the first flip mutes the effects and sends
// true, and the second sends false. The second argument is the music flag, set to true before the
// panel is built.
TEST_F(IsoHUDTopRightTest, TheSwitchesStoreTheSettingsOnTheServerOnlyWhenTheyChange) {
    model::UserManager::instance().user()->musicMuted = true;
    make();
    ASSERT_TRUE(panel->soundToggle()->isChecked());
    flip(panel->soundToggle());
    EXPECT_TRUE(tarnwick::sound::SoundManager::instance().isMuted(tarnwick::sound::SoundTypes::SFX));
    flip(panel->soundToggle());
    EXPECT_FALSE(tarnwick::sound::SoundManager::instance().isMuted(tarnwick::sound::SoundTypes::SFX));
    auto calls = sentArgs("setAudioSettings");
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0][0].toBool(), true);
    EXPECT_EQ(calls[0][1].toBool(), true) << "the music flag travels with it";
    EXPECT_EQ(calls[1][0].toBool(), false);
    // Dispatched directly, because a tap would turn the switch over. Here the event repeats the
    // checked state that the second flip left.
    panel->soundToggle()->dispatchEventWith(tarnwick::ui::AnimCheckBoxEvent::CHECKED);
    settle();
    EXPECT_EQ(sentArgs("setAudioSettings").size(), 2u) << "the state it already has sends nothing";
}

// Starting from enabled, two flips send false and then true, so the user's field ends where it
// began.
TEST_F(IsoHUDTopRightTest, TheAnimationSwitchStoresTheAnimationState) {
    model::UserManager::instance().user()->animationsEnabled = true;
    make();
    ASSERT_TRUE(panel->animationsToggle()->isChecked());
    flip(panel->animationsToggle());
    flip(panel->animationsToggle());
    auto calls = sentArgs("setAnimationState");
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0][0].toBool(), false);
    EXPECT_EQ(calls[1][0].toBool(), true);
    EXPECT_TRUE(model::UserManager::instance().user()->animationsEnabled);
}

TEST_F(IsoHUDTopRightTest, ZoomStepsByTwoTenthsAndStopsAtTheLimits) {
    make();
    // The controller is a singleton, so each case sets both the maximum and the starting zoom.
    auto& zoom = IsoZoomController::instance();
    const struct {
        double max, start;
        // True taps the zoom-in button, false the zoom-out button; after and again are the zooms
        // expected from the first and second tap.
        bool in;
        double after, again;
    } cases[] = {{1, 0.9, true, 1, 1}, {1, 0.5, false, 0.4, 0.4}, {1.6, 1.3, true, 1.5, 1.6}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.start) + (c.in ? " in" : " out"));
        IsoZoomController::ZOOM_SCALE_MAX = c.max;
        zoom.setZoom(c.start);
        click(c.in ? panel->zoomIn() : panel->zoomOut());
        // Steps of 0.2 are not exact in binary, hence the tolerance.
        EXPECT_NEAR(zoom.currentZoom(), c.after, 1e-9);
        click(c.in ? panel->zoomIn() : panel->zoomOut());
        EXPECT_NEAR(zoom.currentZoom(), c.again, 1e-9);
    }
}

TEST_F(IsoHUDTopRightTest, TheSettingsBarSlides340AndIgnoresATapWhileItMoves) {
    make();
    float closed = panel->settingsBar()->y();
    click(panel->settingsBtn());
    EXPECT_TRUE(panel->settingsOut());
    EXPECT_FALSE(panel->closedBackground()->visible());
    // Long enough for the bar to have started, too short for it to have arrived, so the next tap
    // falls into the move.
    seconds(0.2);
    click(panel->settingsBtn());
    EXPECT_TRUE(panel->settingsOut()) << "the second tap is ignored";
    seconds(0.4);
    EXPECT_FLOAT_EQ(panel->settingsBar()->y(), closed + 340);
    click(panel->settingsBtn());
    EXPECT_FALSE(panel->settingsOut());
    EXPECT_FALSE(panel->closedBackground()->visible()) << "shown again at the end of the move";
    seconds(0.6);
    EXPECT_FLOAT_EQ(panel->settingsBar()->y(), closed);
    EXPECT_TRUE(panel->closedBackground()->visible());
}

// The lock covers the roses and account buttons only as far as checked here; settings, zoom and
// sound must stay usable under it.
TEST_F(IsoHUDTopRightTest, ALockedHudLeavesTheSettingsAndTheZoomWorking) {
    make();
    panel->disableButtons();
    EXPECT_TRUE(panel->rosesBtn()->disabled());
    EXPECT_TRUE(panel->accountBtn()->disabled());
    EXPECT_FALSE(panel->settingsBtn()->disabled());
    EXPECT_FALSE(panel->zoomIn()->disabled());
    EXPECT_FALSE(panel->soundToggle()->disabled());
    click(panel->settingsBtn());
    EXPECT_TRUE(panel->settingsOut());
    panel->enableButtons();
    EXPECT_FALSE(panel->rosesBtn()->disabled());
}

TEST_F(IsoHUDTopRightTest, TheAccountButtonOnADeviceAndTheFullScreenButtonOnTheWeb) {
    rt::test::EventRecorder heard;
    heard.listen(root, QLMStage::ACCOUNT_SETTINGS);
    make();
    ASSERT_NE(panel->accountBtn(), nullptr);
    EXPECT_EQ(panel->fullScreenBtn(), nullptr);
    // The accessor gives null on a device, so the button is looked up by name in the panel's art,
    // where it still exists but has to be hidden.
    auto* full =
        tarnwick::core::AnimMovieWrapper::findChild(*panel->fluid()->getChildAt(0), "fullScreenBtn").get();
    EXPECT_FALSE(full->visible());
    click(panel->accountBtn());
    EXPECT_EQ(heard.lines().size(), 1u);
    panel->dispose();

    // Set before the second make(), since the panel picks its button while it is being built.
    QLMStage::VERSION = "FACEBOOK";
    make();
    EXPECT_EQ(panel->accountBtn(), nullptr);
    ASSERT_NE(panel->fullScreenBtn(), nullptr);
    panel->fullScreenBtn()->dispatchEventWith(tarnwick::ui::AnimButtonEvent::NATIVE_CLICK);
    EXPECT_EQ(fullscreens, 1);
}

TEST_F(IsoHUDTopRightTest, RosesShowWithThousandsCommas) {
    model::UserManager::instance().user()->premiumCurrency = 1234;
    make();
    EXPECT_EQ(panel->rosesTxt()->text(), "1,234");
}

// A town that counts the starts and stops of its animations.
class CountingTown : public QLMIsoEngine {
public:
    using QLMIsoEngine::QLMIsoEngine;
    // Noted first and then passed on, so the town still behaves as the real engine does.
    void startAnimations() override {
        calls.push_back("start");
        QLMIsoEngine::startAnimations();
    }
    void stopAnimations() override {
        calls.push_back("stop");
        QLMIsoEngine::stopAnimations();
    }
    std::vector<std::string> calls;
};

class IsoHUDTopRightTownTest : public qlmtest::iso::TownHudFixture {
protected:
    // Keeps a second pointer of the derived type, through which the test reads the recorded calls.
    std::shared_ptr<QLMIsoEngine> makeTown() override {
        counting = std::make_shared<CountingTown>(container, stage);
        return counting;
    }
    std::shared_ptr<CountingTown> counting;
};

TEST_F(IsoHUDTopRightTownTest, TheAnimationSwitchStopsAndStartsTheTownsAnimationsAfterStoringTheState) {
    model::UserManager::instance().user()->animationsEnabled = true;
    auto panel = std::make_shared<IsoHUDTopRight>();
    stage.addChild(panel->asset());
    for (auto [event, call, stored] : {std::tuple{tarnwick::ui::AnimCheckBoxEvent::UNCHECKED, "stop", false},
                                       std::tuple{tarnwick::ui::AnimCheckBoxEvent::CHECKED, "start", true}}) {
        SCOPED_TRACE(call);
        // Each case expects exactly one call, so whatever the town did before the event is
        // dropped.
        counting->calls.clear();
        // Taken before the event, so the check below counts just the one call that this case adds.
        size_t sent = remote.sentCount("setAnimationState");
        panel->animationsToggle()->dispatchEventWith(event);
        EXPECT_EQ(counting->calls, (std::vector<std::string>{call}));
        EXPECT_EQ(model::UserManager::instance().user()->animationsEnabled, stored);
        EXPECT_EQ(remote.sentCount("setAnimationState"), sent + 1);
    }
    // This fixture does not hold the panel, so the test disposes it itself.
    panel->dispose();
}

}  // namespace
}  // namespace qlm::iso
