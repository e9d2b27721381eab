/*
 * Drives the account creation popup as a player would, field by field, against a transport with
 * scripted answers. Leaving a field starts its check, and the outcome is read back as a mark or a
 * message beside it. The finish button depends on flags earned by the e-mail and name answers plus
 * a passing password check, so the tests fill the fields in that order. Pressing it sends the
 * creation request, which either lands refusal codes on the fields or stores the account,
 * announces FINISH and closes the popup. Answers have to be scripted before the field is left or
 * the button is clicked.
 */
#include "qlm/popups/HalcyraAccountCreation.h"

#include "AccountScreens.h"

using qlm::popups::HalcyraAccountCreation;
using qlm::ui::QLMPopupManager;
using rt::ScriptedTransport;

using namespace qlmtest;

namespace {

// An availability answer without errors: "data" tells free from taken. A taken name is therefore a
// normal answer with false, while a malformed one comes back as a refusal with codes.
rt::Value available(bool free) {
    return rt::Value::object({{"errors", rt::Value::array()}, {"data", free}});
}

class HalcyraAccountCreationTest : public AccountScreens {
protected:
    // Listening starts before the popup is shown, so `heard` holds what it announces from the
    // start. The half second lets the popup finish opening before a test touches it.
    std::shared_ptr<HalcyraAccountCreation> show() {
        auto popup = std::make_shared<HalcyraAccountCreation>(loader, *storage);
        listen(*popup, {HalcyraAccountCreation::FINISH, HalcyraAccountCreation::SIGN_IN});
        QLMPopupManager::instance().showPopup(popup);
        seconds(0.5);
        return popup;
    }
    // Focus in, type, leave; the answers of the check come in.
    void leave(rt::TextInput& input, const std::string& text) {
        // The check hangs on losing focus, not on the text change, so all three calls are needed
        // and in this order. The step afterwards lets the scripted answer arrive.
        input.setFocus();
        input.setText(text);
        input.clearFocus();
        step();
    }
    // What a field shows: "mark", the message text, or "" when neither.
    static std::string shown(const HalcyraAccountCreation::Field& f) {
        // The mark is looked at first, so an expected message text also proves that the mark is
        // hidden.
        if (f.mark && f.mark->visible()) return "mark";
        if (f.message && f.message->visible()) return f.message->text();
        return "";
    }
    // Leaves the popup ready to finish. The e-mail and name answers are scripted first because
    // leaving those fields asks for them. The password alone does not match the still empty
    // re-entry; leaving the re-entry field runs the comparison again, and that enables the button.
    void fillValid(HalcyraAccountCreation& p) {
        transport->scriptOnce("isEmailAvailable", ScriptedTransport::result(available(true)));
        transport->scriptOnce("isUsernameAvailable", ScriptedTransport::result(available(true)));
        leave(*p.emailInput(), "ada@example.com");
        leave(*p.usernameInput(), "ada1");
        leave(*p.passwordInput(), "secret1");
        leave(*p.reenterInput(), "secret1");
    }
};

TEST_F(HalcyraAccountCreationTest, EachFieldIsCheckedWhenLeft) {
    struct Case {
        const char* name;
        const char* field;  // "email", "username", "password"
        std::string text, reentry;
        std::optional<rt::Value> answer;  // the availability answer; none: no call expected
        std::string shows;                // "mark", a message key, or "" for nothing
    };
    // The rows sit on the limits: "ada" (3) is too short and "ada1" (4) is sent, "abc12" (5) is
    // too short and "abcdef" (6) passes. The short password has an equal re-entry, so length is
    // the sole reason for its message. "ada@" is still sent: its verdict comes from the answer.
    const Case cases[] = {
        {"free address", "email", "ada@example.com", "", available(true), "mark"},
        {"taken address", "email", "ada@example.com", "", available(false), "ACCOUNT_ALREADY_USED"},
        {"address refused", "email", "ada@", "", refusal({"SET_EMAIL_ERROR_INVALID_ADDRESS"}),
         "ACCOUNT_INVALID_EMAIL"},
        {"address left empty", "email", "", "", std::nullopt, ""},
        {"free name", "username", "ada1", "", available(true), "mark"},
        {"taken name", "username", "ada1", "", available(false), "ACCOUNT_ALREADY_USED"},
        {"name refused", "username", "ada1", "", refusal({"X"}), "ACCOUNT_INVALID_USERNAME"},
        {"short name: no call", "username", "ada", "", std::nullopt, "ACCOUNT_USERNAME_TOO_SHORT"},
        {"name left empty", "username", "", "", std::nullopt, ""},
        {"short password", "password", "abc12", "abc12", std::nullopt, "ACCOUNT_PASSWORD_TOO_SHORT"},
        {"re-entry not typed yet", "password", "abcdef", "", std::nullopt, "ACCOUNT_NOT_MATCH"},
        {"re-entry differs", "password", "abcdef", "abcdeg", std::nullopt, "ACCOUNT_NOT_MATCH"},
        {"good password", "password", "abcdef", "abcdef", std::nullopt, "mark"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row gets a fresh fixture, so the call count below starts at zero. The teardown
        // comes first because the test framework has already run the setup once.
        TearDown();
        SetUp();
        auto popup = show();
        std::string field = c.field;
        if (c.answer)
            transport->scriptOnce(field == "email" ? "isEmailAvailable" : "isUsernameAvailable",
                                  ScriptedTransport::result(*c.answer));
        const HalcyraAccountCreation::Field* f = &popup->passwordField();
        if (field == "email") {
            leave(*popup->emailInput(), c.text);
            f = &popup->emailField();
        } else if (field == "username") {
            leave(*popup->usernameInput(), c.text);
            f = &popup->usernameField();
        } else {
            // Set without focus and before the password is left, so the password's own check finds
            // the re-entry in place.
            popup->reenterInput()->setText(c.reentry);
            leave(*popup->passwordInput(), c.text);
        }
        EXPECT_EQ(transport->calls().size(), c.answer ? 1u : 0u);
        // "mark" and "" are compared as they are; anything else is a message key and is looked up
        // first.
        EXPECT_EQ(shown(*f), c.shows == "mark" || c.shows.empty() ? c.shows : l10n(c.shows.c_str()));
        // Even the rows that end in a mark keep the button disabled, since one good field leaves
        // the other two unchecked.
        EXPECT_TRUE(popup->finishBtn()->disabled());
    }
}

TEST_F(HalcyraAccountCreationTest, OnlyAPasswordCheckEnablesFinishAndEveryFocusInDisablesIt) {
    auto popup = show();
    EXPECT_TRUE(popup->finishBtn()->disabled());
    fillValid(*popup);
    EXPECT_FALSE(popup->finishBtn()->disabled());
    for (auto* input :
         {popup->emailInput(), popup->usernameInput(), popup->passwordInput(), popup->reenterInput()}) {
        input->setFocus();
        EXPECT_TRUE(popup->finishBtn()->disabled());
        input->clearFocus();
    }
    // Leaving the e-mail field again: its answer alone does not enable the button.
    transport->scriptOnce("isEmailAvailable", ScriptedTransport::result(available(true)));
    leave(*popup->emailInput(), "ada@example.com");
    EXPECT_TRUE(popup->finishBtn()->disabled());
    leave(*popup->passwordInput(), "secret1");
    EXPECT_FALSE(popup->finishBtn()->disabled());
    // A name cut short keeps its flag: the platform decides.
    leave(*popup->usernameInput(), "ada");
    EXPECT_EQ(shown(popup->usernameField()), l10n("ACCOUNT_USERNAME_TOO_SHORT"));
    leave(*popup->reenterInput(), "secret1");
    EXPECT_FALSE(popup->finishBtn()->disabled());
    // Changed to a taken address: the flag goes.
    transport->scriptOnce("isEmailAvailable", ScriptedTransport::result(available(false)));
    leave(*popup->emailInput(), "bob@example.com");
    leave(*popup->reenterInput(), "secret1");
    // The passwords still match, so the lost e-mail flag is what holds the button back.
    EXPECT_TRUE(popup->finishBtn()->disabled());
}

TEST_F(HalcyraAccountCreationTest, RefusedCreationCodesLandOnTheirFields) {
    struct Case {
        const char* name;
        std::vector<std::string> codes;
        std::string email, username, password;  // as `shown`
    };
    // Fields that no code names keep the mark from `fillValid`. "X" ahead of a known code is
    // passed over. When no code is known, all marks go and the password field carries the general
    // error.
    const Case cases[] = {
        {"e-mail and name codes",
         {"SET_EMAIL_ERROR_EMAIL_ALREADY_EXISTS", "SET_USERNAME_ERROR_INVALID_USERNAME"},
         "ACCOUNT_ALREADY_USED",
         "ACCOUNT_INVALID_USERNAME",
         "mark"},
        {"invalid address and others",
         {"X", "SET_EMAIL_ERROR_INVALID_ADDRESS"},
         "ACCOUNT_INVALID_EMAIL",
         "mark",
         "mark"},
        {"name taken",
         {"SET_USERNAME_ERROR_USERNAME_ALREADY_EXISTS"},
         "mark",
         "ACCOUNT_ALREADY_USED",
         "mark"},
        {"no known code: no false success", {"SOMETHING_NEW"}, "", "", "ERROR_UNKNOWN"},
    };
    auto text = [this](const std::string& s) { return s == "mark" || s.empty() ? s : l10n(s.c_str()); };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        auto popup = show();
        // The button has to be enabled first, or the click would send nothing to refuse.
        fillValid(*popup);
        transport->scriptOnce("createAccountWithPassword", ScriptedTransport::result(refusal(c.codes)));
        click(*popup->finishBtn());
        step();
        EXPECT_EQ(shown(popup->emailField()), text(c.email));
        EXPECT_EQ(shown(popup->usernameField()), text(c.username));
        EXPECT_EQ(shown(popup->passwordField()), text(c.password));
        EXPECT_TRUE(heard.empty());
        EXPECT_EQ(QLMPopupManager::instance().currentPopup(), popup);
        // After a refusal the button is enabled again, so the player can try once more.
        EXPECT_FALSE(popup->finishBtn()->disabled());
    }
}

TEST_F(HalcyraAccountCreationTest, FinishCreatesStoresAndAnnounces) {
    auto popup = show();
    fillValid(*popup);
    transport->scriptOnce("createAccountWithPassword", ScriptedTransport::result(loginRecord()));
    shoot("halcyra_account_creation");
    click(*popup->finishBtn());
    step();
    // The creation request is the last call; the two availability checks from `fillValid` went out
    // before it.
    EXPECT_EQ(arguments(transport->calls().size() - 1),
              (std::vector<std::string>{"ada@example.com", GUID, "ada1", "n:25", "secret1"}));
    EXPECT_EQ(heard, std::vector<std::string>{"FINISH"});
    EXPECT_EQ(stored("signedIn"), "noFacebook");
    EXPECT_EQ(stored("email"), "ada@example.com");
    EXPECT_EQ(QLMPopupManager::instance().currentPopup(), nullptr);
    // The password goes out in the request but must not turn up in any traced line.
    for (const auto& line : traced()) EXPECT_EQ(line.find("secret1"), std::string::npos) << line;
}

TEST_F(HalcyraAccountCreationTest, EnterMovesThroughTheFieldsAndSignInLeaves) {
    auto popup = show();
    popup->emailInput()->setFocus();
    // 13 is the Enter key. It hands the focus to the next field, and on the last one it drops the
    // focus altogether.
    popup->emailInput()->keyDown(13);
    EXPECT_TRUE(popup->usernameInput()->hasFocus());
    popup->usernameInput()->keyDown(13);
    EXPECT_TRUE(popup->passwordInput()->hasFocus());
    popup->passwordInput()->keyDown(13);
    EXPECT_TRUE(popup->reenterInput()->hasFocus());
    popup->reenterInput()->keyDown(13);
    EXPECT_EQ(rt::TextInput::focused(), nullptr);
    EXPECT_FALSE(popup->usernameInput()->allows(U'_'));
    EXPECT_FALSE(popup->passwordInput()->allows(U'!'));
    click(*popup->signInBtn());
    seconds(0.5);
    EXPECT_EQ(heard, std::vector<std::string>{"SIGN_IN"});
}

}  // namespace
