// The notices around the account against the local game server: the platform-switch reminder's box
// is kept by the server and comes back with the next login, sent only when it changed; the reward
// for connecting the social network, the town object the invitation promises, is paid once per
// account.
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include "GameServerFixture.h"
#include "com/tarnwick/conf/PellSettings.h"
#include "com/tarnwick/core/FrameTicker.h"
#include "com/tarnwick/debug/TraceLog.h"
#include "com/tarnwick/ui/AnimText.h"
#include "com/tarnwick/ui/StageContext.h"
#include "com/tarnwick/ui/UiLibraries.h"
#include "com/tarnwick/utils/Localization.h"
#include "qlm/model/UserManager.h"
#include "qlm/persist/RecordAliases.h"
#include "qlm/persist/UserItem.h"
#include "qlm/popups/PlatformSwitchReminder.h"
#include "qlm/ui/QLMPopupManager.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/Stage.h"
#include "support/CompiledContent.h"
#include "support/StageTaps.h"
#include "support/TouchDriver.h"

namespace qlmtest {
namespace {

using qlm::popups::PlatformSwitchReminder;
using qlm::ui::QLMPopupManager;

class AccountNoticesEndToEndTest : public GameServerFixture {
protected:
    void SetUp() override {
        GameServerFixture::SetUp();
        if (HasFatalFailure()) return;
        if (!compiledContentExists()) GTEST_SKIP() << "the sample content is not compiled";
        qlm::persist::registerRecordAliases();
        tarnwick::debug::TraceLog::setSink([](const std::string&) {});  // the popups' missing sounds
        tarnwick::core::FrameTicker::setCurrent(
            std::shared_ptr<tarnwick::core::FrameTicker>(&ticker, [](tarnwick::core::FrameTicker*) {}));
        tarnwick::ui::StageContext::setStage(&stage);
        tarnwick::ui::AnimText::defaultFont = "PT Serif";
        tarnwick::conf::PellSettings::uiScale = 1;
        tarnwick::ui::UiLibraries::setLibrary("GENERIC_POPUP",
                                              compiledLibrary("art/ui/GenericPopup_atf.zip"));
        pugi::xml_document strings;
        strings.load_string(compiledFile("xml/en-us/strings.xml").c_str());
        tarnwick::utils::Localization::instance().loadXML(strings);
        layer = std::make_shared<rt::Sprite>();
        stage.addChild(layer);
        QLMPopupManager::instance().init(layer);
        link();
        shown = true;
    }
    void TearDown() override {
        if (shown) {
            QLMPopupManager::instance().dispose();
            stage.removeChildren(0, -1, true);
            tarnwick::ui::StageContext::juggler().purge();
            tarnwick::ui::StageContext::setStage(nullptr);
            tarnwick::core::FrameTicker::setCurrent(nullptr);
            tarnwick::debug::TraceLog::setSink({});
        }
        GameServerFixture::TearDown();
    }

    // A login of the account with a fresh platform session: the player as the client then holds it.
    qlm::model::User& enter(const std::string& account, const std::string& socialId = "") {
        rt::Value session =
            control("issueSession",
                    {account, socialId.empty() ? rt::Value::null() : rt::Value(socialId), "Mira Quill"});
        Answer login = call("login", {session.get("sessionKey"), session.get("nonce"), "FACEBOOK"});
        EXPECT_EQ(codeOf(login), "NONE");
        qlm::model::UserManager::instance().setUser(qlm::model::User::fromRemoteUser(
            rt::fromValue<qlm::persist::RemoteUser>(login.result.get("data"))));
        return *qlm::model::UserManager::instance().user();
    }
    int received(const std::string& operation) {
        int n = 0;
        for (auto& entry : control("receivedCalls").listItems())
            n += entry.get("operation").toString() == operation;
        return n;
    }
    void seconds(double s) {
        for (int i = 0; i < static_cast<int>(s * 100 + 0.5); ++i) {
            ticker.advance(10);
            stage.advanceFrame(0.01, nullptr);
        }
    }
    bool idle() {
        auto& db = qlm::services::DatabaseService::instance();
        return db.pendingCalls() == 0 && db.scheduledRetries() == 0;
    }
    // The reminder shown, its box touched when `toggle`, and its continue button pressed twice.
    void remind(bool toggle) {
        auto popup = std::make_shared<PlatformSwitchReminder>();
        QLMPopupManager::instance().showPopup(popup);
        seconds(0.5);
        ASSERT_EQ(popup->checkBox()->isChecked(),
                  qlm::model::UserManager::instance().user()->showCrossPlatformReminder);
        if (toggle) taps.tapCentreOf(*popup->checkBox()->asset());
        // A quick double tap: the second lands where the first did, whatever the first closed.
        auto button = popup->continueBtn()->asset();
        rt::Point at = taps.centreOf(*button);
        taps.tapCentreOf(*button);
        touch.tap(at);
        ASSERT_TRUE(pollUntil([&] { return idle(); }));
        seconds(0.5);
        EXPECT_EQ(QLMPopupManager::instance().currentPopup(), nullptr);
    }

    rt::Stage stage{1024, 768};
    rt::test::TouchDriver touch{stage, nullptr, 0.01};
    rt::test::StageTaps taps{stage, touch, [this] { seconds(0.01); }};
    std::shared_ptr<rt::Sprite> layer;
    bool shown = false;
};

TEST_F(AccountNoticesEndToEndTest, TheRemindersBoxIsKeptForTheNextLoginAndSentOnlyWhenChanged) {
    struct Step {
        const char* name;
        bool toggle;
        bool remindedAfter;
        int sentAfter;
    };
    const Step steps[] = {{"left as it was", false, true, 0},
                          {"unticked", true, false, 1},
                          {"left unticked", false, false, 1},
                          {"ticked again", true, true, 2}};
    EXPECT_TRUE(enter("acct-remind").showCrossPlatformReminder);
    for (const auto& s : steps) {
        SCOPED_TRACE(s.name);
        remind(s.toggle);
        EXPECT_EQ(received("setCrossPlatformPopupPreferences"), s.sentAfter);
        EXPECT_EQ(enter("acct-remind").showCrossPlatformReminder, s.remindedAfter);
    }
    // A fresh player can still pay for a scene: no reminder.
    EXPECT_FALSE(PlatformSwitchReminder::shouldRemind(enter("acct-fresh")));
}

TEST_F(AccountNoticesEndToEndTest, TheSocialConnectRewardIsPaidOncePerAccount) {
    double me = signIn("acct-social", "100000000000000002");
    Answer first = call("FacebookLoginReward");
    ASSERT_EQ(codeOf(first), "NONE");
    // The town object the invitation promised, now in the player's store.
    auto reward = rt::fromValue<qlm::persist::UserItem>(first.result.get("data"));
    ASSERT_TRUE(reward.item);
    EXPECT_EQ(reward.item->internalId, "mushroomHouse");
    EXPECT_EQ(reward.quantity, 1);
    EXPECT_EQ(held(figures(me), "mushroomHouse"), 1);
    Answer again = call("FacebookLoginReward");
    EXPECT_EQ(codeOf(again), "TOKEN_NOT_VALID");
    // Another account of the same person is paid its own reward once.
    enter("acct-social-2", "100000000000000003");
    EXPECT_EQ(codeOf(call("FacebookLoginReward")), "NONE");
    // An account without the social network gets none.
    enter("acct-device");
    EXPECT_EQ(codeOf(call("FacebookLoginReward")), "WRONG_USER");
}

}  // namespace
}  // namespace qlmtest
