/*
 * Checks that the visit bar's home button raises its event on the parent sprite alone, and that
 * the bar shows its text and locks and unlocks its button.
 */
#include "qlm/iso/IsoHUDVisitBar.h"

#include <gtest/gtest.h>

#include "qlm/iso/HudFixture.h"
#include "qlm/iso/IsoHUDEvent.h"

namespace qlm::iso {
namespace {

using IsoHUDVisitBarTest = qlmtest::HudFixture;

TEST_F(IsoHUDVisitBarTest, HomeIsAskedOfTheHudItselfWithoutBubbling) {
    // An extra sprite between layer and bar separates the direct parent from an ancestor that only
    // a bubbling event would reach.
    auto frame = std::make_shared<rt::Sprite>();
    layer->addChild(frame);
    auto bar = std::make_shared<IsoHUDVisitBar>();
    frame->addChild(bar->asset());
    std::vector<std::string> heard;
    auto onFrame = frame->addEventListener(
        IsoHUDEvent::HOME_CLICK, [&](rt::Event& e) { heard.push_back(e.bubbles() ? "bubbling" : "frame"); });
    auto onLayer =
        layer->addEventListener(IsoHUDEvent::HOME_CLICK, [&](rt::Event&) { heard.push_back("layer"); });
    click(bar->homeBtn());
    // One entry rules out both a bubbling event and a second dispatch.
    EXPECT_EQ(heard, (std::vector<std::string>{"frame"}));
    EXPECT_EQ(bar->homeTxt()->text(), tarnwick::utils::Localization::instance().getString("HOG_RETURN_HOME"));
    EXPECT_TRUE(bar->homeTxt()->visible());
    bar->disableButtons();
    EXPECT_TRUE(bar->homeBtn()->disabled());
    bar->enableButtons();
    EXPECT_FALSE(bar->homeBtn()->disabled());
    bar->dispose();
}

}  // namespace
}  // namespace qlm::iso
