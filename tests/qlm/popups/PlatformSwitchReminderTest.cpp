/*
 * Checks when a player is reminded about switching platform, and what the reminder's check box
 * sends to the server. The rule is tested as a plain function of the user, without a popup. The
 * second test shows the popup, may untick the box, closes it and compares both the remote calls
 * and the user's flag.
 */
#include "qlm/popups/PlatformSwitchReminder.h"

#include "GenericPopupScreens.h"
#include "qlm/model/UserManager.h"

using qlm::model::UserManager;
using qlm::popups::PlatformSwitchReminder;
using qlm::ui::QLMPopupManager;

namespace {

class PlatformSwitchReminderTest : public qlmtest::GenericPopupScreens {
protected:
    // The flags are set after login on the user that UserManager holds, and that same object is
    // returned, so a test sees what the popup later changes on it.
    qlm::model::User& player(int ink, bool refill, bool remind) {
        login(fixturePlayer(150, 1000, 20, ink));
        auto* user = UserManager::instance().user();
        user->platformRefillAvailable = refill;
        user->showCrossPlatformReminder = remind;
        return *user;
    }
};

TEST_F(PlatformSwitchReminderTest, RemindedOnlyOutOfInkWithBothFlags) {
    struct Case {
        const char* name;
        int ink;
        bool refill, remind, reminded;
    };
    // The first two rows fix the limit between 9 and 10 ink. The last two keep ink at 0 and drop
    // one flag each, so that flag alone explains the false.
    const Case cases[] = {
        {"out of ink, both flags", 9, true, true, true},
        {"enough ink for a scene", 10, true, true, false},
        {"no refill on offer", 0, false, true, false},
        {"reminders turned off", 0, true, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PlatformSwitchReminder::shouldRemind(player(c.ink, c.refill, c.remind)), c.reminded);
    }
}

TEST_F(PlatformSwitchReminderTest, TheBoxIsSentOnceAndOnlyWhenChanged) {
    for (bool untick : {true, false}) {
        SCOPED_TRACE(untick ? "unticked" : "left as it was");
        auto& user = player(0, true, true);
        // The count is taken before the popup opens and subtracted later, so calls from an earlier
        // pass do not matter.
        size_t before = remote.sentCount("setCrossPlatformPopupPreferences");
        auto popup = std::make_shared<PlatformSwitchReminder>();
        QLMPopupManager::instance().showPopup(popup);
        seconds(0.5);
        EXPECT_NE(popup->messageTxt()->text().find("Facebook"), std::string::npos);
        ASSERT_TRUE(popup->checkBox()->isChecked());
        if (untick) {
            rt::Rect b = popup->checkBox()->asset()->getBounds(nullptr);
            touch.tap({b.x + b.width / 2, b.y + b.height / 2});
            ASSERT_FALSE(popup->checkBox()->isChecked());
        }
        click(*popup->continueBtn());
        // A second closing click straight after Continue must not send the preference again:
        // unticked, the difference stays 1, and untouched it stays 0.
        click(*popup->closeBtn());
        settle();
        size_t sent = remote.sentCount("setCrossPlatformPopupPreferences") - before;
        EXPECT_EQ(sent, untick ? 1u : 0u);
        EXPECT_EQ(user.showCrossPlatformReminder, !untick);
        seconds(0.5);
        EXPECT_EQ(QLMPopupManager::instance().currentPopup(), nullptr);
    }
}

}  // namespace
