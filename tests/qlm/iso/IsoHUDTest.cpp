/*
 * Drives the assembled HUD through its iso, build and visit modes and checks which bars show,
 * where they come to rest, and how calls go down to the bars and requests come up. A test works on
 * the one frame that SetUp adds to the fixture's layer and offers through a shared hook, until
 * TearDown disposes of it. Mode changes start slides on the stage's juggler, so the tests step
 * time by hand and look both before and after a slide ends.
 */
#include "qlm/iso/IsoHUD.h"

#include <gtest/gtest.h>

#include "com/tarnwick/conf/PellSettings.h"
#include "qlm/iso/HudFixture.h"
#include "qlm/ui/EnchantmentProgressBar.h"
#include "runtime/render/SdlRenderBackend.h"
#include "runtime/tween/Juggler.h"
#include "support/Screenshots.h"

namespace qlm::iso {
namespace {

class IsoHUDTest : public qlmtest::HudFixture {
protected:
    void SetUp() override {
        HudFixture::SetUp();
        // Without content no frame is built, so it stays null and TearDown has to test it before
        // disposing.
        if (contentMissing) return;
        frame = std::make_shared<IsoHUD>(stage, 1280);
        layer->addChild(frame->asset());
        IsoHUDNeighbours::instance().hooks.hud = [this] { return frame; };
    }
    void TearDown() override {
        if (frame) frame->dispose();
        frame.reset();
        HudFixture::TearDown();
    }
    // Advances the tweens in steps of 0.05 s instead of one jump. The 1e-9 keeps rounding in the
    // summed t from adding a step: pass(0.3) makes six, at t = 0 to 0.25.
    void pass(double s) {
        for (double t = 0; t < s - 1e-9; t += 0.05) stage.juggler().advanceTime(0.05);
    }
    // Where the fluid object's anchor puts it now.
    float anchoredY(const tarnwick::fluid::FluidObject& bar) const {
        return static_cast<float>(bar.posY() * stage.stageHeight() + bar.offsetY());
    }

    std::shared_ptr<IsoHUD> frame;
};

// The return begins 0.3 s into the slide to the build bar, so it has to take over a half-done move
// without leaving a bar between positions.
TEST_F(IsoHUDTest, ThereAndBackWithinTheSlideEndsWithTheHomeBarAnchored) {
    frame->setMode("build");
    pass(0.3);
    frame->setMode("iso");
    pass(0.8);
    EXPECT_TRUE(frame->bottom()->asset()->visible());
    // The home bar's container rests at 0 while its parts carry the anchors; the build bar is
    // anchored as a whole.
    EXPECT_FLOAT_EQ(frame->bottom()->asset()->y(), 0);
    for (auto* part : frame->bottomParts()) EXPECT_FLOAT_EQ(part->y(), anchoredY(*part));
    EXPECT_FALSE(frame->buildHUDBottom()->asset()->visible());
    EXPECT_FLOAT_EQ(frame->buildHUDBottom()->asset()->y(), anchoredY(*frame->buildHUDBottom()->fluid()));
}

TEST_F(IsoHUDTest, AVisitHidesTheTopBarsAtOnceAndLeavingItShowsThemAtOnce) {
    neighbour = persist::QLMFriend{};
    neighbour->id = IsoHUDTopCenter::MADE_UP_FRIEND_ID;
    frame->setMode("visit");
    EXPECT_FALSE(frame->topLeft()->asset()->visible());
    EXPECT_FALSE(frame->topRight()->asset()->visible());
    EXPECT_TRUE(frame->topCenter()->asset()->visible());
    EXPECT_TRUE(frame->topCenter()->friendImage()->visible()) << "the visited friend is shown";
    EXPECT_TRUE(frame->visitHUDBottom()->asset()->visible());
    // Leaves the visit bar's slide unfinished. The top bars are then checked with no further time
    // passed, the visit bar after 0.8 s more.
    pass(0.1);
    frame->setMode("iso");
    EXPECT_TRUE(frame->topLeft()->asset()->visible());
    EXPECT_TRUE(frame->topRight()->asset()->visible());
    EXPECT_FALSE(frame->topCenter()->friendImage()->visible());
    pass(0.8);
    EXPECT_FALSE(frame->visitHUDBottom()->asset()->visible());
}

TEST_F(IsoHUDTest, TheSameModeStartsNoSlide) {
    float y = frame->bottom()->asset()->y();
    frame->setMode("iso");
    pass(0.1);
    EXPECT_FLOAT_EQ(frame->bottom()->asset()->y(), y);
    EXPECT_FALSE(frame->buildHUDBottom()->asset()->visible());
}

TEST_F(IsoHUDTest, ButtonsAreFoundInTheTopLeftTheHomeBarAndTheBuildBar) {
    EXPECT_EQ(frame->getButton("questBtn"), frame->topLeft()->questBtn()->asset());
    EXPECT_EQ(frame->getButton("mapBtn"), frame->bottom()->realmBtn()->realmsBtn()->asset());
    EXPECT_EQ(frame->getButton("BuildBtn"), frame->bottom()->shopBtn()->asset());
    EXPECT_EQ(frame->getButton("doneBtn"), frame->buildHUDBottom()->doneBtn->asset())
        << "found while its bar is hidden";
    EXPECT_EQ(frame->getButton("nothing"), nullptr);
}

TEST_F(IsoHUDTest, CallsArePassedToTheBars) {
    frame->disableButtons();
    EXPECT_TRUE(frame->visitHUDBottom()->homeBtn()->disabled());
    EXPECT_TRUE(frame->bottom()->shopBtn()->disabled());
    EXPECT_TRUE(frame->topLeft()->questBtn()->disabled());
    EXPECT_TRUE(frame->buildHUDBottom()->doneBtn->disabled());
    frame->enableButtons();
    EXPECT_FALSE(frame->bottom()->shopBtn()->disabled());
    EXPECT_FALSE(frame->visitHUDBottom()->homeBtn()->disabled());
    // The field is written directly with no change event dispatched, so it is refresh() that has
    // to bring the amount into the text.
    model::UserManager::instance().user()->gameCurrency = 4321;
    frame->refresh();
    EXPECT_EQ(frame->topLeft()->coinsTxt()->text(), "4,321");
}

TEST_F(IsoHUDTest, TheBarsAreScaledOnceForTheViewPort) {
    double width = frame->builtWidth();
    ASSERT_GT(width, 0);
    // Half the built width gives 0.4 and ample width 0.8, which fits a ratio of 0.5, or at most 1,
    // times 0.8. A uiScale of 1.5 then makes 0.8 * 1.5 = 1.2.
    const struct {
        double viewPort, uiScale, scale;
    } cases[] = {{width / 2, 1, 0.4}, {4000, 1, 0.8}, {4000, 1.5, 1.2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.viewPort) + " at " + std::to_string(c.uiScale));
        // Set before construction because the HUD takes its scale then. It is a static, hence the
        // reset to 1 after the loop.
        tarnwick::conf::PellSettings::uiScale = c.uiScale;
        auto other = std::make_shared<IsoHUD>(stage, c.viewPort);
        EXPECT_NEAR(other->scale(), c.scale, 1e-3);
        EXPECT_FLOAT_EQ(other->topLeft()->asset()->scaleX(), static_cast<float>(other->scale()));
        EXPECT_FLOAT_EQ(other->bottomParts()[1]->scaleY(), static_cast<float>(other->scale()));
        EXPECT_FLOAT_EQ(other->bottom()->asset()->scaleX(), 1) << "the home bar's container stays at 1";
        EXPECT_FLOAT_EQ(other->topCenter()->fluid()->offsetY(), static_cast<float>(-25 * c.uiScale));
        auto& right = *other->topRight()->asset();
        // The bar is moved left by its width as measured in its parent, so its scale is included,
        // then back right by 30 * uiScale, which is 45 at 1.5.
        EXPECT_FLOAT_EQ(other->topRight()->fluid()->offsetX(),
                        -right.getBounds(right.parent()).width + static_cast<float>(30 * c.uiScale));
        other->dispose();
    }
    tarnwick::conf::PellSettings::uiScale = 1;
}

TEST_F(IsoHUDTest, RequestsReachTheFrameWithTheirObject) {
    std::vector<std::string> heard;
    auto sub = frame->asset()->addEventListener(IsoHUDEvent::SHOP_CLICK, [&](rt::Event& e) {
        heard.push_back(dynamic_cast<IsoHUDEvent&>(e).isoID.value_or("-"));
    });
    click(frame->bottom()->shopBtn());
    EXPECT_EQ(heard, (std::vector<std::string>{"-"})) << "the home bar's shop names no object";
}

TEST_F(IsoHUDTest, AFriendsTownShowsItsAppealOnTheTopCentre) {
    // The arguments are lowest, highest and current value: (200 - 100) / (300 - 100) gives the 0.5
    // expected below.
    frame->showVisitAppeal(100, 300, 200);
    auto* bar = frame->topCenter()->enchantProgressBar();
    EXPECT_DOUBLE_EQ(bar->minValue(), 100);
    EXPECT_DOUBLE_EQ(bar->maxValue(), 300);
    EXPECT_NEAR(bar->progress(), 0.5, 1e-9);
}

// For people to look at: the HUD in each of its modes, never compared.
TEST_F(IsoHUDTest, ScreenshotsOfTheThreeModes) {
    neighbour = persist::QLMFriend{};
    neighbour->id = IsoHUDTopCenter::MADE_UP_FRIEND_ID;
    auto backend = rt::SdlRenderBackend::headless();
    for (const char* mode : {"iso", "build", "visit"}) {
        frame->setMode(mode);
        if (std::string(mode) == "build") frame->buildHUDBottom()->moveMode();
        seconds(1);
        EXPECT_FALSE(qlmtest::writeScreenshot(stage, *backend, std::string("town_hud_") + mode, 0).empty());
    }
    // The backend is local to this test while the stage belongs to the fixture, so the stage lets
    // go of its painter before the backend is destroyed.
    stage.releasePainter();
}

}  // namespace
}  // namespace qlm::iso
