/*
 * Tests the screen that covers the game while a purchase is pending, and that turns into an error
 * message if the purchase fails. Some tests build the popup themselves and switch it between its
 * pending and error looks. Others go through showPending, which shows it and hands back a function
 * that closes it. They check that it closes once, that a late call of that function does nothing,
 * and that a message shown meanwhile survives.
 */
#include "qlm/popups/WaitingForPurchasePopup.h"

#include "qlm/popups/StoreContent.h"
#include "qlm/ui/GenericSmallPopup.h"
#include "runtime/anim/Movie.h"
#include "runtime/display/Quad.h"

using qlm::popups::WaitingForPurchasePopup;
using qlm::ui::QLMPopupManager;

namespace {

class WaitingForPurchasePopupTest : public qlmtest::StoreContent {};

TEST_F(WaitingForPurchasePopupTest, PendingHasNoButtonAndAnErrorOneThatCloses) {
    auto popup = std::make_shared<WaitingForPurchasePopup>();
    // The stopwatch is already in the juggler after construction, before the popup has been shown.
    ASSERT_NE(popup->stopwatch(), nullptr);
    EXPECT_TRUE(tarnwick::ui::StageContext::juggler().contains(popup->stopwatch())) << "ticking";
    popup->DisplayPending();
    QLMPopupManager::instance().showPopup(popup);
    seconds(0.5);
    EXPECT_FALSE(popup->okButton()->asset()->visible());
    EXPECT_EQ(popup->reconnectText()->text(), "PENDING");
    ASSERT_NE(popup->backdrop(), nullptr);
    EXPECT_EQ(popup->container()->getChildIndex(popup->backdrop()), 0) << "beneath every child";
    // The backdrop has to reach over the full 1024 by 768 stage, not just the popup's own panel.
    rt::Rect cover = popup->backdrop()->getBounds(nullptr);
    EXPECT_NEAR(cover.x, 0, 1);
    EXPECT_NEAR(cover.y, 0, 1);
    EXPECT_NEAR(cover.width, 1024, 1);
    EXPECT_NEAR(cover.height, 768, 1);

    // Only the first "<error>" is the message.
    popup->DisplayError("card declined");
    EXPECT_TRUE(popup->okButton()->asset()->visible());
    EXPECT_EQ(popup->reconnectText()->text(), "FAILED:card declined:<error>");
    int closes = 0;
    auto sub =
        popup->addEventListener(tarnwick::ui::AnimPopupEvent::POPUP_CLOSE, [&](rt::Event&) { ++closes; });
    // The test's own pointer keeps the popup alive past its close, so the released parts can be
    // seen as null and a second close can be tried. That one must not raise another event, which
    // is why the count stays at 1.
    click(popup->okButton());
    EXPECT_TRUE(popup->closed());
    EXPECT_EQ(popup->okButton(), nullptr) << "its parts released on the first close";
    EXPECT_EQ(popup->stopwatch(), nullptr);
    popup->close();
    EXPECT_EQ(closes, 1);
}

TEST_F(WaitingForPurchasePopupTest, AFailureTextWithoutThePlaceholderShowsUnchanged) {
    pugi::xml_document strings;
    strings.load_string("<Strings><String id='IOS_PURCHASE_FAILED'>Try later</String></Strings>");
    tarnwick::utils::Localization::instance().loadXML(strings);
    // The popup is never shown here: the error text can be set without a stage. With no
    // placeholder to fill, "oops" is dropped.
    WaitingForPurchasePopup popup;
    popup.DisplayError("oops");
    EXPECT_EQ(popup.reconnectText()->text(), "Try later");
}

TEST_F(WaitingForPurchasePopupTest, TheHandlersCloserClosesOnceAndNothingAfterTheScreenHasGone) {
    auto close = WaitingForPurchasePopup::showPending();
    seconds(0.5);
    // showPending returns only the closing function, so the popup itself has to be fetched from
    // the manager.
    auto shown =
        std::dynamic_pointer_cast<WaitingForPurchasePopup>(QLMPopupManager::instance().currentPopup());
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->modal());
    EXPECT_FALSE(shown->okButton()->asset()->visible());
    close();
    EXPECT_TRUE(shown->closed());
    // Gives up the test's hold on the popup, so that the last close() is called without anything
    // here keeping it alive.
    shown.reset();
    seconds(1);
    EXPECT_EQ(QLMPopupManager::instance().currentPopup(), nullptr);
    close();  // after the popup was released
}

TEST_F(WaitingForPurchasePopupTest, AMessageShownOverItStaysWhenItCloses) {
    struct Case {
        const char* name;
        bool overAList;  // else the waiting screen is the only popup
    } cases[] = {{"over a screen", true}, {"on its own", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::shared_ptr<qlm::ui::GenericSmallPopup> screen;
        if (c.overAList) {
            screen = std::make_shared<qlm::ui::GenericSmallPopup>(std::string("Screen"));
            QLMPopupManager::instance().showPopup(screen);
            seconds(0.5);
        }
        auto close = WaitingForPurchasePopup::showPending();
        seconds(0.5);
        // The store answered at once: the failure shows before the waiting screen's timer.
        auto message = std::make_shared<qlm::ui::GenericSmallPopup>(std::string("FAILED"));
        QLMPopupManager::instance().showAtDeepest(message);
        // Closes the waiting screen when the message has been up for just a tenth of a second,
        // then waits long enough for the closing to finish before looking at the message.
        seconds(0.1);
        close();
        seconds(1);
        EXPECT_FALSE(message->isDisposed());
        EXPECT_FALSE(message->closed());
        ASSERT_NE(message->asset()->stage(), nullptr) << "still on the stage";
        // Where the message ends up depends on what lies beneath: with a screen open it is that
        // screen's overlay, otherwise it becomes the manager's current popup.
        if (c.overAList)
            EXPECT_EQ(screen->overlay(), message);
        else
            EXPECT_EQ(QLMPopupManager::instance().currentPopup(), message);
        QLMPopupManager::instance().closeAllPopups();
        seconds(1);
    }
}

}  // namespace
