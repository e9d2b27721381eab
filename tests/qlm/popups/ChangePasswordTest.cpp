#include "qlm/popups/ChangePassword.h"

#include "AccountScreens.h"
#include "qlm/popups/ResetPassword.h"
#include "qlm/ui/GenericSmallPopup.h"

using qlm::popups::ChangePassword;
using qlm::ui::QLMPopupManager;
using rt::ScriptedTransport;

using namespace qlmtest;

namespace {

rt::Value answer(bool data) {
    return rt::Value::object({{"errors", rt::Value::array()}, {"data", data}});
}

class ChangePasswordTest : public AccountScreens {
protected:
    std::shared_ptr<ChangePassword> show() {
        auto popup = std::make_shared<ChangePassword>(loader);
        QLMPopupManager::instance().showPopup(popup);
        seconds(0.5);
        return popup;
    }
    void leave(rt::TextInput& input, const std::string& text) {
        input.setFocus();
        input.setText(text);
        input.clearFocus();
        step();
    }
    // The current password confirmed.
    void confirm(ChangePassword& p, const std::string& current = "oldpw1") {
        transport->scriptOnce("isPasswordCorrect", ScriptedTransport::result(answer(true)));
        leave(*p.currentInput(), current);
    }
    std::string message(const ChangePassword& p) const {
        return p.messageTxt()->visible() ? p.messageTxt()->text() : std::string();
    }
};

TEST_F(ChangePasswordTest, TheNewPasswordRule) {
    struct Case {
        const char* name;
        std::string next, again;
        const char* message;  // key, or empty for none
        bool mark;
        bool finishEnabled;
    };
    const Case cases[] = {
        {"both empty", "", "", "ACCOUNT_PASSWORD_TOO_SHORT", false, false},
        {"the current one", "oldpw1", "oldpw1", "ACCOUNT_PASSWORD_USED", false, false},
        {"too short", "abc12", "abc12", "ACCOUNT_PASSWORD_TOO_SHORT", false, false},
        {"not matching", "newpw12", "newpw13", "ACCOUNT_NOT_MATCH", true, false},
        {"good", "newpw12", "newpw12", "", true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        auto popup = show();
        confirm(*popup);
        EXPECT_TRUE(popup->currentMark()->visible());
        popup->reenterInput()->setText(c.again);
        leave(*popup->newInput(), c.next);
        EXPECT_EQ(message(*popup), *c.message ? l10n(c.message) : std::string());
        EXPECT_EQ(popup->newMark()->visible(), c.mark);
        EXPECT_EQ(popup->finishBtn()->disabled(), !c.finishEnabled);
    }
}

TEST_F(ChangePasswordTest, LeavingTheCurrentFieldLocksUntilTheAnswerAndAWrongOneSaysSo) {
    auto popup = show();
    EXPECT_FALSE(popup->newInput()->touchable());
    confirm(*popup);
    EXPECT_TRUE(popup->newInput()->touchable());
    popup->reenterInput()->setText("newpw12");
    leave(*popup->newInput(), "newpw12");
    EXPECT_FALSE(popup->finishBtn()->disabled());
    // The used password shows its message but leaves the button as it was.
    leave(*popup->newInput(), "oldpw1");
    EXPECT_EQ(message(*popup), l10n("ACCOUNT_PASSWORD_USED"));
    EXPECT_FALSE(popup->finishBtn()->disabled());
    transport->scriptOnce("isPasswordCorrect", ScriptedTransport::result(answer(false)));
    popup->currentInput()->setFocus();
    popup->currentInput()->clearFocus();
    EXPECT_FALSE(popup->newInput()->touchable());
    EXPECT_TRUE(popup->finishBtn()->disabled());
    step();
    EXPECT_TRUE(popup->wrongTxt()->visible());
    EXPECT_FALSE(popup->currentMark()->visible());
    EXPECT_FALSE(popup->newInput()->touchable());
}

TEST_F(ChangePasswordTest, ChangeAnswers) {
    struct Case {
        const char* name;
        rt::Value answer;
        bool wrong, currentMark, newMark;
        const char* message;
    };
    const Case cases[] = {
        {"wrong current", refusal({"LOGIN_ERROR_INCORRECT_PASSWORD"}), true, false, true, ""},
        {"no known code: no false success", refusal({"SOMETHING"}), false, false, false, "ERROR_UNKNOWN"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        auto popup = show();
        confirm(*popup);
        popup->reenterInput()->setText("newpw12");
        leave(*popup->newInput(), "newpw12");
        transport->scriptOnce("setPasswordIfMatching", ScriptedTransport::result(c.answer));
        click(*popup->finishBtn());
        step();
        EXPECT_EQ(arguments(transport->calls().size() - 1), (std::vector<std::string>{"oldpw1", "newpw12"}));
        EXPECT_EQ(popup->wrongTxt()->visible(), c.wrong);
        EXPECT_EQ(popup->currentMark()->visible(), c.currentMark);
        EXPECT_EQ(popup->newMark()->visible(), c.newMark);
        EXPECT_EQ(message(*popup), *c.message ? l10n(c.message) : std::string());
        EXPECT_EQ(QLMPopupManager::instance().currentPopup(), popup);
    }
}

TEST_F(ChangePasswordTest, SuccessThanksAndForgottenLeadsToAReset) {
    tarnwick::ui::UiLibraries::setLibrary("GENERIC_POPUP", compiledLibrary("art/ui/GenericPopup_atf.zip"));
    tarnwick::ui::UiLibraries::setLibrary("GENERIC_UI", compiledLibrary("art/ui/GenericUI_atf.zip"));
    auto popup = show();
    confirm(*popup);
    popup->reenterInput()->setText("newpw12");
    leave(*popup->newInput(), "newpw12");
    shoot("change_password");
    transport->scriptOnce("setPasswordIfMatching", ScriptedTransport::result(answer(true)));
    click(*popup->finishBtn());
    step();
    seconds(0.5);
    auto thanks =
        std::dynamic_pointer_cast<qlm::ui::GenericSmallPopup>(QLMPopupManager::instance().currentPopup());
    ASSERT_NE(thanks, nullptr);
    EXPECT_EQ(thanks->titleTxt()->text(), l10n("PASSWORD_CHANGE_SUCESS"));
    for (const auto& line : traced()) EXPECT_EQ(line.find("newpw12"), std::string::npos) << line;

    TearDown();
    SetUp();
    popup = show();
    click(*popup->forgotBtn());
    seconds(0.6);
    EXPECT_NE(
        std::dynamic_pointer_cast<qlm::popups::ResetPassword>(QLMPopupManager::instance().currentPopup()),
        nullptr);
}

}  // namespace
