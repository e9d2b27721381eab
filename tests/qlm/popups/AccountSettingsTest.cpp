/*
 * Drives the account settings popup with real taps and checks which single action it offers and
 * what that action does. The player's social id decides: a bound account can sign out, an unbound
 * one can connect. The popup reaches the game through callbacks in its Root, which here append to
 * rootCalls, so the order of calls can be compared. Storage is read back from disk to see what a
 * sign-out removes and what it keeps.
 */
#include "qlm/popups/AccountSettings.h"

#include "AccountScreens.h"
#include "qlm/model/UserManager.h"

using qlm::popups::AccountSettings;
using qlm::ui::QLMPopupManager;

using namespace qlmtest;

namespace {

// Stands in for the game root: records what the popup asks of it; the restart empties the
// popup manager as the root's does.
class AccountSettingsTest : public AccountScreens {
protected:
    void SetUp() override {
        AccountScreens::SetUp();
        if (IsSkipped()) return;
        tarnwick::ui::UiLibraries::setLibrary("GENERIC_POPUP",
                                              compiledLibrary("art/ui/GenericPopup_atf.zip"));
        tarnwick::ui::UiLibraries::setLibrary("LINKED_LIBRARY",
                                              compiledLibrary("art/ui/LinkedLibrary_atf.zip"));
        // A sign-in and an email are stored beside the device id, so the tests can tell which of
        // the three a sign-out removes.
        storage->set("quillmereState", "signedIn", "facebook");
        storage->set("quillmereState", "email", "ada@example.com");
        storage->flush();
        rootCalls.clear();
    }
    // Shows the popup for a player with the given social id, where an empty one means no account
    // is bound. The user must be set before the popup is created and shown, as the id decides its
    // action.
    std::shared_ptr<AccountSettings> show(const std::string& socialId, bool extension = true) {
        qlm::model::User user;
        user.socialId = socialId;
        qlm::model::UserManager::instance().setUser(user);
        AccountSettings::Root root;
        root.raise = [this](std::string_view type) { rootCalls.push_back("raise " + std::string(type)); };
        root.restart = [this] {
            rootCalls.push_back("restart");
            QLMPopupManager::instance().dispose();
        };
        root.firstLoginPrompt = [this] { rootCalls.push_back("firstLoginPrompt"); };
        // Without the extension the callback stays empty, and calling an empty std::function
        // throws, so the popup has to check it first.
        if (extension) root.socialLogOut = [this] { rootCalls.push_back("socialLogOut"); };
        auto popup = std::make_shared<AccountSettings>(*storage, root);
        QLMPopupManager::instance().showPopup(popup);
        seconds(0.5);
        return popup;
    }
    std::vector<std::string> rootCalls;
};

TEST_F(AccountSettingsTest, OnlyThePlayersOneActionShows) {
    const char* hidden[] = {"Versions_txt",        "HelpLink_txt",        "SignOut_btn",
                            "SignOut_Generic_txt", "ConnectFacebook_btn", "ChangePassword_btn",
                            "ChangePassword_txt",  "FacebookPlay_txt"};
    const std::pair<const char*, const char*> rows[] = {{"10000000000000001", "FACEBOOK_SIGN_OUT"},
                                                        {"", "FACEBOOK_BUTTON"}};
    for (const auto& [socialId, label] : rows) {
        SCOPED_TRACE(label);
        // Starts each row from a fresh fixture. The framework has already run SetUp and will run
        // TearDown at the end, so tearing down first keeps the calls paired.
        TearDown();
        SetUp();
        auto popup = show(socialId);
        // Tests the first character: an empty id starts with the terminator, so the second row
        // expects no sign-out.
        EXPECT_EQ(popup->signsOut(), *socialId != '\0');
        EXPECT_EQ(popup->actionTxt()->text(), l10n(label));
        EXPECT_EQ(popup->titleTxt()->text(), l10n("ACCOUNT_OPTIONS"));
        for (const char* name : hidden) EXPECT_FALSE(popup->child(name)->visible()) << name;
        if (*socialId) shoot("account_settings_bound");
    }
}

TEST_F(AccountSettingsTest, SignOutForgetsTheSignInRestartsAndAsksTheFirstTimeChoice) {
    for (bool extension : {true, false}) {
        SCOPED_TRACE(extension ? "with the social extension" : "without it");
        TearDown();
        SetUp();
        auto popup = show("10000000000000001", extension);
        click(*popup->actionBtn());
        seconds(0.5);
        // The order matters: restarting empties the popup manager, so a prompt shown before it
        // would be thrown away. The social logout, when there is one, comes ahead of both.
        std::vector<std::string> expected{"restart", "firstLoginPrompt"};
        if (extension) expected.insert(expected.begin(), "socialLogOut");
        EXPECT_EQ(rootCalls, expected);
        EXPECT_EQ(stored("signedIn"), std::nullopt);
        EXPECT_EQ(stored("guid"), GUID);
        EXPECT_EQ(stored("email"), "ada@example.com");
    }
}

TEST_F(AccountSettingsTest, ConnectRaisesTheSocialLoginOnTheRootAndCountsIt) {
    auto popup = show("");
    click(*popup->actionBtn());
    seconds(0.5);
    EXPECT_EQ(rootCalls, std::vector<std::string>{"raise FACEBOOK_LOGIN"});
    EXPECT_EQ(tracker->seen, std::vector<std::string>{"Player/Upsold to Facebook from Social Button"});
    EXPECT_EQ(QLMPopupManager::instance().currentPopup(), nullptr);
    // Connecting only raises the request and closes the popup. The stored sign-in is left as it
    // was.
    EXPECT_EQ(stored("signedIn"), "facebook");
}

}  // namespace
