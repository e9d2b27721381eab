/*
 * Exercises the sign-in popup: refusals, a successful login, the buttons that lead elsewhere, and
 * the setup of the two fields. The tests type into the fields, tap a button and let scripted
 * answers arrive, then compare the status line, the announced events and the stored values. A
 * refusal leaves the popup open with its text intact; a success stores the account, announces
 * SIGN_IN and closes it. The other buttons close the popup without any call.
 */
#include "qlm/popups/HalcyraAccountLogin.h"

#include "AccountScreens.h"

using qlm::popups::HalcyraAccountLogin;
using qlm::ui::QLMPopupManager;
using rt::ScriptedTransport;

using namespace qlmtest;

namespace {

class HalcyraAccountLoginTest : public AccountScreens {
protected:
    std::shared_ptr<HalcyraAccountLogin> show() {
        auto popup = std::make_shared<HalcyraAccountLogin>(loader, *storage);
        listen(*popup, {HalcyraAccountLogin::NEW, HalcyraAccountLogin::SIGN_IN, HalcyraAccountLogin::FACEBOOK,
                        HalcyraAccountLogin::FORGOT_PASSWORD});
        QLMPopupManager::instance().showPopup(popup);
        seconds(0.5);
        return popup;
    }
    // Inserts into what the field already holds instead of replacing it, and leaves the focus
    // there. A second call on the same field therefore edits its text.
    static void type(rt::TextInput& input, const std::string& text) {
        input.setFocus();
        input.insertText(text);
    }
};

TEST_F(HalcyraAccountLoginTest, RefusalsShowTheLastKnownReasonAndKeepTheFields) {
    struct Case {
        const char* name;
        std::vector<std::vector<std::string>> answers;  // one refusal per attempt, in turn
        const char* statusKey;                          // empty: the line stays empty
    };
    // Codes are read in list order and a later known one replaces an earlier one: with "doesn't
    // exist", "incorrect password", "something else", the second decides. Unknown codes never
    // touch the line, so after two attempts the first one's reason can still be showing.
    const Case cases[] = {
        {"wrong password", {{"LOGIN_ERROR_INCORRECT_PASSWORD"}}, "LOGIN_INCORRECT_PASSWORD"},
        {"no such account", {{"LOGIN_ERROR_ACCOUNT_DOESNT_EXIST"}}, "LOGIN_INCORRECT_EMAIL"},
        {"list order: the last known code decides",
         {{"LOGIN_ERROR_ACCOUNT_DOESNT_EXIST", "LOGIN_ERROR_INCORRECT_PASSWORD", "SOMETHING_ELSE"}},
         "LOGIN_INCORRECT_PASSWORD"},
        {"an unknown code changes nothing", {{"SOMETHING_ELSE"}}, ""},
        {"an unknown code keeps the earlier line",
         {{"LOGIN_ERROR_ACCOUNT_DOESNT_EXIST"}, {"SOMETHING_ELSE"}},
         "LOGIN_INCORRECT_EMAIL"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        auto popup = show();
        type(*popup->emailInput(), "ada@example.com");
        type(*popup->passwordInput(), "secret-pw");
        // Each attempt needs its own scripted refusal. A row with two attempts also proves that
        // the button works again after the first refusal.
        for (const auto& codes : c.answers) {
            transport->scriptOnce("loginEmailAndPassword", ScriptedTransport::result(refusal(codes)));
            click(*popup->button("SignIn_btn"));
            step();
        }
        // Tests the first character of the key: an empty key means an empty line, not a lookup.
        EXPECT_EQ(popup->statusTxt()->text(), *c.statusKey ? l10n(c.statusKey) : std::string());
        EXPECT_EQ(popup->emailInput()->text(), "ada@example.com");
        EXPECT_EQ(popup->passwordInput()->text(), "secret-pw");
        EXPECT_TRUE(heard.empty());
        EXPECT_EQ(QLMPopupManager::instance().currentPopup(), popup);
        EXPECT_EQ(stored("signedIn"), std::nullopt);
    }
}

TEST_F(HalcyraAccountLoginTest, SuccessStoresTheEmailAsItStoodAtTheTap) {
    // The answer is held back by 100 on the transport's clock, which leaves room to edit and tap
    // again before it arrives.
    transport->script("loginEmailAndPassword", ScriptedTransport::result(loginRecord(), 100));
    auto popup = show();
    type(*popup->emailInput(), "ada@example.com");
    type(*popup->passwordInput(), "secret-pw");
    click(*popup->button("SignIn_btn"));
    // Edited and tapped again while the first answer is on its way: nothing more is sent.
    type(*popup->emailInput(), "x");
    click(*popup->button("SignIn_btn"));
    // Moving the clock by 200 passes the delay of 100. The ticker and the half second then let the
    // popup handle the answer and close.
    transport->advance(200);
    ticker.advance(200);
    seconds(0.5);
    // Stops the test here if the second tap was sent too, or if nothing was, so the arguments
    // below belong to the one call.
    ASSERT_EQ(transport->calls().size(), 1u);
    EXPECT_EQ(arguments(0), (std::vector<std::string>{"ada@example.com", "secret-pw", GUID, "n:25"}));
    EXPECT_EQ(heard, std::vector<std::string>{"SIGN_IN"});
    EXPECT_EQ(stored("signedIn"), "noFacebook");
    // The field held an extra "x" when the answer came. The stored address is the one sent at the
    // tap, so it matches the account that was signed in.
    EXPECT_EQ(stored("email"), "ada@example.com");
    EXPECT_EQ(QLMPopupManager::instance().currentPopup(), nullptr);
    for (const auto& line : traced()) EXPECT_EQ(line.find("secret-pw"), std::string::npos) << line;
}

TEST_F(HalcyraAccountLoginTest, EachOtherButtonClosesAndAnnouncesWhereTheRootGoes) {
    // Each row pairs a button's name in the artwork with the event it must announce.
    const std::pair<const char*, const char*> rows[] = {
        {"New_btn", "NEW"}, {"Facebook_btn", "FACEBOOK"}, {"IveForgotten_btn", "FORGOT_PASSWORD"}};
    for (const auto& [button, event] : rows) {
        SCOPED_TRACE(button);
        TearDown();
        SetUp();
        auto popup = show();
        click(*popup->button(button));
        seconds(0.5);
        EXPECT_EQ(heard, std::vector<std::string>{event});
        EXPECT_EQ(QLMPopupManager::instance().currentPopup(), nullptr);
        EXPECT_TRUE(transport->calls().empty());
    }
}

TEST_F(HalcyraAccountLoginTest, FieldsAreSetUpAndEnterMovesOnToThePassword) {
    auto popup = show();
    auto* email = popup->emailInput();
    auto* password = popup->passwordInput();
    EXPECT_EQ(email->softKeyboardType(), rt::SoftKeyboardType::Email);
    // A space is refused while typing, so it cannot end up in the address.
    EXPECT_FALSE(email->allows(U' '));
    EXPECT_EQ(password->softKeyboardType(), rt::SoftKeyboardType::Url);
    type(*password, "pw 1");
    // The shown text differs from the typed one: the password must not be readable on screen.
    EXPECT_EQ(password->shownText().find("pw"), std::string::npos);
    email->setFocus();
    email->keyDown(13);
    EXPECT_TRUE(password->hasFocus());
    // Enter on the last field only takes the focus away; the test expects no field to hold it
    // afterwards.
    password->keyDown(13);
    EXPECT_EQ(rt::TextInput::focused(), nullptr);
    EXPECT_FALSE(popup->child("NoPassword_txt")->visible());
    shoot("halcyra_sign_in");
}

}  // namespace
