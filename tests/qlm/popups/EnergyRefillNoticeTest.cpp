/*
 * Checks two energy-refill notices against the map's top bar: the free refill keeps the bar's
 * add-energy button disabled from its construction until it has closed, and the platform reward
 * leaves it enabled. The bar belongs to an open screen, so each test opens that screen first and
 * closes it last.
 */
#include "qlm/popups/EnergyRefillNotice.h"

#include <gtest/gtest.h>

#include "com/tarnwick/utils/Localization.h"

#include "qlm/popups/FirstTimeEnergyRefillPopup.h"
#include "qlm/popups/PlatformSwitchEnergyRefillPopup.h"
#include "qlm/ui/QLMPopupManager.h"
#include "qlm/ui/TopBarController.h"
#include "support/ScreenFixture.h"

using qlm::ui::QLMPopupManager;

namespace {

class EnergyRefillNoticeTest : public qlmtest::ScreenFixture {
protected:
    // A screen with the map's top bar to sit under the notices.
    std::shared_ptr<qlm::ui::QLMPopup> screenWithTopBar() {
        auto screen = std::make_shared<qlm::ui::GenericSmallPopup>("screen");
        screen->topbarId = std::string(QLMPopupManager::MAP_TOP);
        QLMPopupManager::instance().showPopup(screen);
        run(500);
        // ASSERT macros cannot be used in a function that returns a value, so a bar that did not
        // show ends the test by a throw.
        if (!QLMPopupManager::instance().currentTopBar())
            throw std::logic_error("the map's top bar did not show");
        return screen;
    }
    static bool topBarDisabled() {
        return QLMPopupManager::instance().currentTopBar()->addEnergyBtn->disabled();
    }
};

}  // namespace

TEST_F(EnergyRefillNoticeTest, TheFreeRefillHoldsTheTopBarWhileItIsOpen) {
    auto screen = screenWithTopBar();
    auto notice = std::make_shared<qlm::popups::FirstTimeEnergyRefillPopup>();
    // The bar is already held here, before the notice is added to the screen.
    EXPECT_TRUE(topBarDisabled());
    auto& strings = tarnwick::utils::Localization::instance();
    EXPECT_EQ(notice->titleTxt()->text(), strings.getString("FREE_REFILL_TITLE"));
    EXPECT_EQ(notice->messageTxt()->text(), strings.getString("FREE_REFILL_MESSAGE"));
    screen->addOverlay(notice);
    run(500);
    tap(*notice->continueBtn()->asset());
    run(500);
    EXPECT_TRUE(notice->closed());
    // The hold has to end with the notice, or the player could not add energy afterwards.
    EXPECT_FALSE(topBarDisabled());
    screen->close();
    run(500);
}

TEST_F(EnergyRefillNoticeTest, ThePlatformRewardLeavesTheTopBarAlone) {
    auto screen = screenWithTopBar();
    auto reward = std::make_shared<qlm::popups::PlatformSwitchEnergyRefillPopup>();
    EXPECT_FALSE(topBarDisabled());
    EXPECT_EQ(reward->titleTxt()->text(),
              tarnwick::utils::Localization::instance().getString("PLATFORM_SWITCH_REWARD_TITLE"));
    // This popup was made but not shown, so no close would dispose of it.
    reward->dispose();
    screen->close();
    run(500);
}
