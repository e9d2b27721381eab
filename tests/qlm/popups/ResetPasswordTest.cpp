/*
 * Tests the password reset popup from the typed address to the outcome. Leaving the field decides
 * whether the button can be pressed, and pressing it lays a wait notice over the popup while the
 * request is out. A failure then appears on the popup's error line, while success closes the popup
 * and brings up a notice of its own. Answers are scripted on the transport, which moves only when
 * a test advances it, so the waiting state can be examined at leisure.
 */
#include "qlm/popups/ResetPassword.h"

#include "AccountScreens.h"

using halcyra::platform::P2;
using qlm::popups::LoadingMessagePopup;
using qlm::popups::ResetPassword;
using qlm::ui::QLMPopupManager;
using rt::ScriptedTransport;

using namespace qlmtest;

namespace {

class ResetPasswordTest : public AccountScreens {
protected:
    std::shared_ptr<ResetPassword> show() {
        auto popup = std::make_shared<ResetPassword>(loader);
        QLMPopupManager::instance().showPopup(popup);
        seconds(0.5);
        return popup;
    }
    // The address is tested when the field loses focus, so setting the text alone would leave the
    // button as it was.
    void enter(ResetPassword& p, const std::string& address) {
        p.emailInput()->setFocus();
        p.emailInput()->setText(address);
        p.emailInput()->clearFocus();
    }
};

TEST_F(ResetPasswordTest, TheAddressTestGatesTheButtonOnLeavingTheField) {
    // The rows sit on the limits: "a@bcde" with six characters passes and "a@bcd" with five does
    // not. "@abcdef" and "abcdefg" are long enough but fail, the one for starting with the sign,
    // the other for lacking it.
    const std::pair<const char*, bool> rows[] = {
        {"a@bcde", true},   {"ada@example.com", true}, {"a@bcd", false},
        {"@abcdef", false}, {"abcdefg", false},        {"", false},
    };
    for (const auto& [address, passes] : rows) {
        SCOPED_TRACE(address);
        EXPECT_EQ(ResetPassword::addressPasses(address), passes);
    }
    auto popup = show();
    EXPECT_TRUE(popup->resetBtn()->disabled());
    popup->emailInput()->setFocus();
    popup->emailInput()->setText("ada@example.com");
    EXPECT_TRUE(popup->resetBtn()->disabled());  // typed, not yet left
    popup->emailInput()->clearFocus();
    EXPECT_FALSE(popup->resetBtn()->disabled());
    // An address that no longer passes must take the button away again.
    enter(*popup, "a@bcd");
    EXPECT_TRUE(popup->resetBtn()->disabled());
}

TEST_F(ResetPasswordTest, AnswersOnTheErrorLineAndTheWaitNoticeGoes) {
    // The error line is compared by its text key, which need not match the server's code: the rate
    // limit has a key of its own. An answer without errors still counts as a failure if its data
    // is false.
    struct Case {
        const char* name;
        rt::Value answer;
        const char* line;  // empty: none expected (success)
    };
    const Case cases[] = {
        {"no such user", refusal({"USER_DOES_NOT_EXIST"}), "USER_DOES_NOT_EXIST"},
        {"rate limit", refusal({"PASSWORD_RESET_RATE_LIMIT_EXCEEDED"}), "RESET_TO_MANY_TIMES"},
        {"not sent", rt::Value::object({{"errors", rt::Value::array()}, {"data", false}}),
         "ERROR_SENDING_EMAIL"},
        {"success", rt::Value::object({{"errors", rt::Value::array()}, {"data", true}}), ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Gives each row a fresh fixture. The calls stay paired, because the framework's own
        // SetUp() comes before the first of these and its TearDown() after the last.
        TearDown();
        SetUp();
        // Must be scripted before the click that sends the request. The answer is due after 100 on
        // the transport's clock.
        transport->scriptOnce("resetPassword", ScriptedTransport::result(c.answer, 100));
        auto popup = show();
        enter(*popup, "ada@example.com");
        click(*popup->resetBtn());
        seconds(0.5);
        EXPECT_TRUE(popup->resetBtn()->disabled());
        // Half a second of frames has passed, yet the notice is still up, because the transport
        // has not been advanced.
        auto wait = std::dynamic_pointer_cast<LoadingMessagePopup>(popup->overlay());
        ASSERT_NE(wait, nullptr);
        EXPECT_EQ(wait->continueBtn(), nullptr);
        EXPECT_EQ(wait->titleTxt()->text(), l10n("RESET_WAIT_TITLE"));
        EXPECT_EQ(arguments(0), (std::vector<std::string>{"ada@example.com", "qlm"}));
        // 200 is past the answer's delay of 100, so the reply is delivered here, and the frames
        // after it let the notice close.
        transport->advance(200);
        ticker.advance(200);
        seconds(0.6);
        EXPECT_EQ(popup->overlay(), nullptr);
        if (*c.line) {
            EXPECT_EQ(popup->errorTxt()->text(), l10n(c.line));
            EXPECT_FALSE(popup->resetBtn()->disabled());
            EXPECT_EQ(QLMPopupManager::instance().currentPopup(), popup);
            continue;
        }
        // The success notice was queued behind the reset popup, which closed: it shows now.
        auto notice =
            std::dynamic_pointer_cast<LoadingMessagePopup>(QLMPopupManager::instance().currentPopup());
        ASSERT_NE(notice, nullptr);
        EXPECT_EQ(notice->titleTxt()->text(), l10n("RESET_SUCCESSFUL_TITLE"));
    }
}

TEST_F(ResetPasswordTest, NothingSentClosesTheWaitAtOnceAndSaysSo) {
    P2::instance().setClient(std::make_shared<halcyra::platform::PlatformClient>(http, &ticker));
    auto popup = show();
    enter(*popup, "ada@example.com");
    click(*popup->resetBtn());
    // The transport is not advanced in this test, so the error has to appear without an answer
    // from it.
    seconds(0.6);
    EXPECT_EQ(popup->overlay(), nullptr);
    EXPECT_EQ(popup->errorTxt()->text(), l10n("ERROR_SENDING_EMAIL"));
    EXPECT_FALSE(popup->resetBtn()->disabled());
    shoot("reset_password");
    click(*popup->closeBtn());
    seconds(0.5);
    // Closing leaves nothing behind, so no success notice was queued by the failed attempt.
    EXPECT_EQ(QLMPopupManager::instance().currentPopup(), nullptr);
}

}  // namespace
