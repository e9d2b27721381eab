/*
 * Follows the loading message popup from showing to closing, with and without its continue button.
 * Both tests show it through the manager, move the stage's clock and then ask the manager which
 * popup is current.
 */
#include "qlm/popups/LoadingMessagePopup.h"

#include "LoaderContent.h"
#include "com/tarnwick/ui/AnimPopup.h"

using qlm::popups::LoadingMessagePopup;
using qlm::ui::QLMPopupManager;

namespace {

class LoadingMessagePopupTest : public qlmtest::LoaderContent {};

TEST_F(LoadingMessagePopupTest, ContinueClosesIt) {
    auto popup = std::make_shared<LoadingMessagePopup>("Sign-in failed", "Please try again.");
    bool closed = false;
    auto sub = popup->addEventListener(tarnwick::ui::AnimPopupEvent::POPUP_CLOSE,
                                       [&](rt::Event&) { closed = true; });
    QLMPopupManager::instance().showPopup(popup);
    seconds(0.5);
    EXPECT_EQ(popup->titleTxt()->text(), "Sign-in failed");
    EXPECT_EQ(popup->messageTxt()->text(), "Please try again.");
    ASSERT_NE(popup->continueBtn(), nullptr);
    EXPECT_EQ(popup->continueBtn()->buttonText()->text(), l10n("CONTINUE"));
    shoot("loading_message_popup");
    click(*popup->continueBtn());
    // The close event arrives during the click itself, whereas the manager is asked for its
    // current popup after another half second.
    EXPECT_TRUE(closed);
    seconds(0.5);
    EXPECT_EQ(QLMPopupManager::instance().currentPopup(), nullptr);
}

TEST_F(LoadingMessagePopupTest, WithoutContinueOnlyItsOwnerClosesIt) {
    auto popup = std::make_shared<LoadingMessagePopup>("Sending", "Please wait.", false);
    QLMPopupManager::instance().showPopup(popup);
    seconds(0.5);
    EXPECT_EQ(popup->continueBtn(), nullptr);
    // The artwork's button is still among the children but hidden, and no button object is made
    // for it.
    EXPECT_FALSE(popup->child("continue_btn")->visible());
    rt::Rect b = popup->asset()->getBounds(nullptr);
    touch.tap({b.x + b.width / 2, b.y + b.height / 2});
    seconds(0.5);
    EXPECT_EQ(QLMPopupManager::instance().currentPopup(), popup);
    // Closing from code works without the button, so whoever shows this form has to keep a
    // reference to it.
    popup->close();
    seconds(0.5);
    EXPECT_EQ(QLMPopupManager::instance().currentPopup(), nullptr);
}

}  // namespace
