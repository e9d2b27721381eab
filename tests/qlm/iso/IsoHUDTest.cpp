#include "qlm/iso/IsoHUD.h"

#include <gtest/gtest.h>

#include "com/tarnwick/conf/PellSettings.h"
#include "runtime/display/Stage.h"
#include "runtime/tween/Juggler.h"
#include "support/FreshState.h"

namespace qlm::iso {
namespace {

class IsoHUDTest : public qlmtest::FreshState {
protected:
    void SetUp() override {
        FreshState::SetUp();
        tarnwick::conf::PellSettings::uiScale = 1;
        hud = std::make_shared<IsoHUD>(stage, 1280);
        stage.addChild(hud->asset());
    }
    void TearDown() override {
        hud->dispose();
        FreshState::TearDown();
    }
    void pass(double seconds) {
        for (double t = 0; t < seconds - 1e-9; t += 0.05) stage.juggler().advanceTime(0.05);
    }
    // Where the bar's anchor puts it now.
    static float anchoredY(const IsoHUDBar& bar, const rt::Stage& stage) {
        return static_cast<float>(bar.anchorY * stage.stageHeight() + bar.offsetY);
    }

    rt::Stage stage{1280, 800};
    std::shared_ptr<IsoHUD> hud;
};

TEST_F(IsoHUDTest, ThereAndBackWithinTheSlideEndsWithTheHomeBarAnchored) {
    hud->setMode("build");
    pass(0.3);
    hud->setMode("iso");
    pass(0.8);
    EXPECT_TRUE(hud->bottom()->asset()->visible());
    EXPECT_FLOAT_EQ(hud->bottom()->asset()->y(), 0);
    for (const auto& part : hud->bottomParts()) EXPECT_FLOAT_EQ(part->asset()->y(), anchoredY(*part, stage));
    EXPECT_FALSE(hud->buildHUDBottom()->asset()->visible());
    EXPECT_FLOAT_EQ(hud->buildHUDBottom()->asset()->y(), anchoredY(*hud->buildHUDBottom(), stage));
}

TEST_F(IsoHUDTest, AVisitHidesTheTopBarsAtOnceAndLeavingItShowsThemAtOnce) {
    hud->setMode("visit");
    EXPECT_FALSE(hud->topLeft()->asset()->visible());
    EXPECT_FALSE(hud->topRight()->asset()->visible());
    EXPECT_TRUE(hud->topCenter()->asset()->visible());
    EXPECT_TRUE(hud->visitHUDBottom()->asset()->visible());
    pass(0.1);
    hud->setMode("iso");
    EXPECT_TRUE(hud->topLeft()->asset()->visible());
    EXPECT_TRUE(hud->topRight()->asset()->visible());
    pass(0.8);
    EXPECT_FALSE(hud->visitHUDBottom()->asset()->visible());
}

TEST_F(IsoHUDTest, TheSameModeStartsNoSlide) {
    float y = hud->bottom()->asset()->y();
    hud->setMode("iso");
    pass(0.1);
    EXPECT_FLOAT_EQ(hud->bottom()->asset()->y(), y);
    EXPECT_FALSE(hud->buildHUDBottom()->asset()->visible());
}

TEST_F(IsoHUDTest, ButtonsAreFoundInTheTopLeftTheHomeBarAndTheBuildBar) {
    EXPECT_EQ(hud->getButton("questBtn"), hud->topLeft()->getButton("questBtn"));
    EXPECT_EQ(hud->getButton("mapBtn"), hud->bottomParts()[0]->getButton("mapBtn"));
    EXPECT_NE(hud->getButton("BuildBtn"), nullptr);
    EXPECT_NE(hud->getButton("doneBtn"), nullptr) << "found while its bar is hidden";
    EXPECT_EQ(hud->getButton("nothing"), nullptr);
}

TEST_F(IsoHUDTest, CallsArePassedToTheBars) {
    hud->refresh();
    hud->disableButtons();
    hud->enableButtons();
    EXPECT_EQ(hud->topLeft()->refreshes, 1);
    EXPECT_EQ(hud->buildHUDBottom()->refreshes, 0) << "the build and visit bars have no refresh";
    EXPECT_EQ(hud->visitHUDBottom()->disables, 1);
    EXPECT_EQ(hud->bottom()->enables, 1);
}

// The bars as built, before any scaling or placing, are 500 wide (the build bar).
TEST_F(IsoHUDTest, TheBarsAreScaledOnceForTheViewPort) {
    const struct {
        double viewPort, uiScale, scale;
    } cases[] = {{400, 1, 0.64}, {4000, 1, 0.8}, {4000, 1.5, 1.2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.viewPort) + " at " + std::to_string(c.uiScale));
        tarnwick::conf::PellSettings::uiScale = c.uiScale;
        auto other = std::make_shared<IsoHUD>(stage, c.viewPort);
        EXPECT_NEAR(other->scale(), c.scale, 1e-9);
        EXPECT_FLOAT_EQ(other->topLeft()->asset()->scaleX(), static_cast<float>(c.scale));
        EXPECT_FLOAT_EQ(other->bottomParts()[1]->asset()->scaleY(), static_cast<float>(c.scale));
        EXPECT_FLOAT_EQ(other->bottom()->asset()->scaleX(), 1) << "the home bar's container stays at 1";
        EXPECT_DOUBLE_EQ(other->topCenter()->offsetY, -25 * c.uiScale);
        other->dispose();
    }
}

TEST_F(IsoHUDTest, RequestsReachTheFrameWithTheirObject) {
    std::vector<std::string> heard;
    auto sub = hud->addEventListener(IsoHUDEvent::SHOP_CLICK, [&](rt::Event& e) {
        heard.push_back(dynamic_cast<IsoHUDEvent&>(e).isoID.value_or(""));
    });
    IsoHUDEvent shop(std::string(IsoHUDEvent::SHOP_CLICK), true, false, "lamp");
    hud->dispatchEvent(shop);
    EXPECT_EQ(heard, (std::vector<std::string>{"lamp"}));
}

}  // namespace
}  // namespace qlm::iso
