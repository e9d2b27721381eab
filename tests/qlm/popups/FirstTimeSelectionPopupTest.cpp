/*
 * Checks the first-run choice between connecting a social account and playing without one. A
 * scripted transport supplies the service's answers, and tests then compare the operations sent,
 * the events heard and the values stored. Playing asks for a new device account; if its e-mail or
 * user name is taken, the popup signs in to the existing one instead. Success stores the sign-in
 * and closes the screen, while failure keeps it up with a message over it. Answers must be
 * scripted before the press that needs them.
 */
#include "qlm/popups/FirstTimeSelectionPopup.h"

#include "AccountScreens.h"
#include "qlm/popups/LoadingMessagePopup.h"

using halcyra::platform::P2;
using qlm::popups::FirstTimeSelectionPopup;
using qlm::popups::LoadingMessagePopup;
using qlm::ui::QLMPopupManager;
using rt::ScriptedTransport;

using namespace qlmtest;

namespace {

class FirstTimeSelectionPopupTest : public qlmtest::AccountScreens {
protected:
    // The listeners capture the fixture and not the popup, so they don't keep it alive. The test
    // that drops its popup before the answer arrives relies on that.
    std::shared_ptr<FirstTimeSelectionPopup> show() {
        auto popup = std::make_shared<FirstTimeSelectionPopup>(loader, *storage);
        subs += popup->addEventListener(FirstTimeSelectionPopup::FACEBOOK,
                                        [this](rt::Event&) { heard.push_back("FACEBOOK"); });
        subs += popup->addEventListener(FirstTimeSelectionPopup::NO_FACEBOOK,
                                        [this](rt::Event&) { heard.push_back("NO_FACEBOOK"); });
        QLMPopupManager::instance().showPopup(popup);
        seconds(0.5);
        return popup;
    }
};

TEST_F(FirstTimeSelectionPopupTest, ShowsItsTextsOverTheLoadingBackground) {
    auto popup = show();
    EXPECT_EQ(popup->background, std::string(QLMPopupManager::LOADING_BACKGROUND));
    EXPECT_EQ(popup->descriptionTxt()->text(), l10n("FIRSTPOPUP_TITLE"));
    ASSERT_NE(popup->facebookBtn(), nullptr);
    ASSERT_NE(popup->playBtn(), nullptr);
    shoot("first_time_selection");
}

TEST_F(FirstTimeSelectionPopupTest, PlayCreatesTheDeviceAccountAndStoresIt) {
    transport->script("createAccountWithPassword", ScriptedTransport::result(loginRecord()));
    auto popup = show();
    click(*popup->playBtn());
    // The press only sends the request; the step lets the scripted answer arrive and be acted on.
    step();
    ASSERT_EQ(operations(), std::vector<std::string>{"createAccountWithPassword"});
    EXPECT_EQ(arguments(0), (std::vector<std::string>{GUID, GUID, GUID, "n:25", GUID}));
    EXPECT_EQ(tracker->seen, std::vector<std::string>{"Player/Login without Facebook button clicked"});
    EXPECT_EQ(heard, std::vector<std::string>{"NO_FACEBOOK"});
    EXPECT_EQ(stored("signedIn"), "noFacebook");
    // The same GUID that was sent when creating the account is stored as the e-mail, which lets a
    // later sign-in use it.
    EXPECT_EQ(stored("email"), GUID);
    EXPECT_EQ(QLMPopupManager::instance().currentPopup(), nullptr);
    ASSERT_TRUE(P2::instance().session().has_value());
    EXPECT_EQ(P2::instance().session()->sessionKey, "session-key-1");
}

TEST_F(FirstTimeSelectionPopupTest, ARefusedCreationSignsInToTheDevicesAccountOrSaysWhy) {
    struct Case {
        const char* name;
        // The service can refuse for several reasons at once. The second row has both the user
        // name and the e-mail taken, and still ends in a sign-in.
        std::vector<std::string> codes;
        std::optional<rt::Value> loginAnswer;  // none: no sign-in is tried
        bool goesOn;
    };
    const Case cases[] = {
        {"e-mail taken: the device's account", {"SET_EMAIL_ERROR_EMAIL_ALREADY_EXISTS"}, loginRecord(), true},
        {"user name taken: the device's account",
         {"SET_USERNAME_ERROR_USERNAME_ALREADY_EXISTS", "SET_EMAIL_ERROR_EMAIL_ALREADY_EXISTS"},
         loginRecord(),
         true},
        {"taken, but its sign-in refused",
         {"SET_EMAIL_ERROR_EMAIL_ALREADY_EXISTS"},
         refusal({"LOGIN_ERROR_ACCOUNT_DOESNT_EXIST"}),
         false},
        {"another refusal", {"SET_EMAIL_ERROR_INVALID_ADDRESS"}, std::nullopt, false},
        {"an unknown code", {"SOMETHING_NEW"}, std::nullopt, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        transport->scriptOnce("createAccountWithPassword", ScriptedTransport::result(refusal(c.codes)));
        // A sign-in is scripted only for rows that expect one; the other rows check below that no
        // second call was made.
        if (c.loginAnswer)
            transport->scriptOnce("loginEmailAndDevice", ScriptedTransport::result(*c.loginAnswer));
        auto popup = show();
        click(*popup->playBtn());
        // One step for each answer: the first brings the refusal, which sends the sign-in, and the
        // second brings the sign-in's result.
        step();
        step();
        if (c.loginAnswer) {
            ASSERT_EQ(operations(),
                      (std::vector<std::string>{"createAccountWithPassword", "loginEmailAndDevice"}));
            EXPECT_EQ(arguments(1), (std::vector<std::string>{GUID, GUID, "n:25"}));
        } else {
            EXPECT_EQ(operations(), std::vector<std::string>{"createAccountWithPassword"});
        }
        if (c.goesOn) {
            EXPECT_EQ(heard, std::vector<std::string>{"NO_FACEBOOK"});
            EXPECT_EQ(stored("signedIn"), "noFacebook");
            EXPECT_EQ(stored("email"), GUID);
            // Rows that succeed end here; what follows applies to a refusal that leaves the player
            // on this screen.
            continue;
        }
        EXPECT_TRUE(heard.empty());
        EXPECT_EQ(stored("signedIn"), std::nullopt);
        ASSERT_EQ(QLMPopupManager::instance().currentPopup(), popup);
        // The message is an overlay on this popup and not a popup of its own, so the manager's
        // current popup hasn't changed.
        auto message = std::dynamic_pointer_cast<LoadingMessagePopup>(popup->overlay());
        ASSERT_NE(message, nullptr);
        // Every failing row shows the same general text, whether creation or the sign-in was
        // refused.
        EXPECT_EQ(message->messageTxt()->text(), l10n("ERROR_UNKNOWN"));
        // Dismissed, the screen takes the next press.
        click(*message->continueBtn());
        seconds(0.6);
        EXPECT_EQ(popup->overlay(), nullptr);
        // The earlier answer was scripted for one call only, so the retry needs its own. The
        // single NO_FACEBOOK below shows that the failed attempt announced nothing.
        transport->scriptOnce("createAccountWithPassword", ScriptedTransport::result(loginRecord()));
        click(*popup->playBtn());
        step();
        EXPECT_EQ(heard, std::vector<std::string>{"NO_FACEBOOK"});
    }
}

TEST_F(FirstTimeSelectionPopupTest, TheSocialButtonClosesAndAnnouncesIt) {
    auto popup = show();
    click(*popup->facebookBtn());
    step();
    EXPECT_EQ(heard, std::vector<std::string>{"FACEBOOK"});
    // The social choice makes no account call and stores nothing here; the popup only closes and
    // announces the choice.
    EXPECT_TRUE(transport->calls().empty());
    EXPECT_EQ(QLMPopupManager::instance().currentPopup(), nullptr);
    EXPECT_EQ(stored("signedIn"), std::nullopt);
}

TEST_F(FirstTimeSelectionPopupTest, AnAnswerAfterTheScreenWentChangesNothing) {
    // The answer is delayed by 500 so that the screen can be closed while the request is still on
    // its way.
    transport->script("createAccountWithPassword", ScriptedTransport::result(loginRecord(), 500));
    auto popup = show();
    click(*popup->playBtn());
    QLMPopupManager::instance().closeAllPopups();
    seconds(0.6);
    // Drops the test's own reference, so the late answer can't count on the popup still existing.
    popup.reset();
    // Advancing by 600 passes the 500 delay, so the answer falls due after the popup was closed.
    // It must neither announce a choice nor store a sign-in.
    transport->advance(600);
    ticker.advance(600);
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(stored("signedIn"), std::nullopt);
}

}  // namespace
