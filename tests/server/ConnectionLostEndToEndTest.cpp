// The connection-lost screen against the local server: the server stopped under a mobile game-server
// call, then started again before the player presses Retry.
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include "GameServerFixture.h"
#include "com/tarnwick/conf/PellSettings.h"
#include "com/tarnwick/ui/StageContext.h"
#include "com/tarnwick/ui/UiLibraries.h"
#include "com/tarnwick/utils/Localization.h"
#include "qlm/popups/ConnectionLostPopup.h"
#include "qlm/ui/QLMPopupManager.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/Stage.h"
#include "support/CompiledContent.h"
#include "support/StageTaps.h"
#include "support/TouchDriver.h"

namespace {

using qlm::popups::ConnectionLostPopup;
using qlm::services::DatabaseService;

// Puts the server fixture and a stage with touch input side by side, so that one test can lose a
// call and then press the button the popup offers for it.
class ConnectionLostEndToEndTest : public qlmtest::GameServerFixture {
protected:
    void SetUp() override {
        GameServerFixture::SetUp();
        // A fatal failure in the base set-up leaves just that function, so it has to be checked
        // here before anything uses the server.
        if (HasFatalFailure()) return;
        if (!qlmtest::compiledContentExists())
            GTEST_SKIP() << "the sample content is not compiled in this build folder";
        tarnwick::ui::StageContext::setStage(&stage);
        tarnwick::conf::PellSettings::uiScale = 1;
        tarnwick::ui::UiLibraries::setLibrary(std::string(qlm::ui::QLMPopupManager::LOADER_LIBRARY),
                                              qlmtest::compiledLibrary("art/ui/LoadingScreen_atf.zip"));
        pugi::xml_document strings;
        strings.load_string(qlmtest::compiledFile("xml/en-us/strings.xml").c_str());
        tarnwick::utils::Localization::instance().loadXML(strings);
        layer = std::make_shared<rt::Sprite>();
        stage.addChild(layer);
        qlm::ui::QLMPopupManager::instance().init(layer);
    }
    void TearDown() override {
        // A skipped or failed set-up returns before the manager's init, so the manager may not
        // exist at this point.
        if (qlm::ui::QLMPopupManager::exists()) qlm::ui::QLMPopupManager::instance().dispose();
        stage.removeChildren(0, -1, true);
        GameServerFixture::TearDown();
    }
    // Gives an empty text both without a screen and with a screen that has no status line, so the
    // countdown loop asks isInstantiated as well.
    std::string status() {
        auto screen = ConnectionLostPopup::current();
        return screen && screen->reconnectingTxt() ? screen->reconnectingTxt()->text() : "";
    }
    std::string l10n(const char* key, const char* value = nullptr) {
        auto& strings = tarnwick::utils::Localization::instance();
        return value ? strings.getString(key, {{"value", value}}) : strings.getString(key);
    }

    // The stage is declared first because the touch driver and the tap helper below take it by
    // reference while they are constructed.
    rt::Stage stage{1024, 768};
    rt::test::TouchDriver touch{stage, nullptr, 0.01};
    rt::test::StageTaps taps{stage, touch, [this] { stage.advanceFrame(0.01, nullptr); }};
    std::shared_ptr<rt::Sprite> layer;
};

TEST_F(ConnectionLostEndToEndTest, TheScreenCountsDownThenRetryAfterTheRestartSendsTheCallOnce) {
    auto& db = link("ANDROID");
    DatabaseService::Hooks hooks;
    hooks.platform = [] { return std::string("ANDROID"); };
    // This hook joins the two sides: the lost operation, its callback and the number left go to
    // the popup, which can later send the call again.
    hooks.trackConnectionLost = [](const auto& op, const auto& callback, int left) {
        ConnectionLostPopup::trackDBOperation(op, callback, left);
    };
    db.setHooks(hooks);
    db.init(*_endpoint, &ticker);
    _server->stop();  // nothing listens on the port any more

    std::vector<std::string> answers;
    // The answer is noted by its kind, since the time itself differs from run to run.
    db.call("getCurrentTime", [&](const rt::Value& r) { answers.push_back(r.isDate() ? "date" : "other"); });
    std::vector<std::string> shown;
    // The ticker moves in steps of 500, and just while a retry is scheduled, so the countdown
    // stands still during an attempt. A text that stays for several rounds is stored once.
    for (int i = 0; i < qlmtest::NETWORK_ROUNDS && status() != l10n("CONNECTION_LOST"); ++i) {
        _http->wait(5);
        _http->poll();
        if (ConnectionLostPopup::isInstantiated() && (shown.empty() || shown.back() != status()))
            shown.push_back(status());
        if (db.scheduledRetries() > 0) ticker.advance(500);
    }
    // The last tick can bring up the lost text after that round's sample was taken, and the loop
    // then ends without storing it.
    if (shown.empty() || shown.back() != status()) shown.push_back(status());
    std::vector<std::string> countdown;
    for (int s = 10; s >= 1; --s)
        countdown.push_back(l10n("CONNECTION_RECONNECTING", std::to_string(s).c_str()));
    countdown.push_back(l10n("CONNECTION_LOST"));
    EXPECT_EQ(shown, countdown) << "from 10 down to 1, one step a second, then the lost face";
    // The lost text can show while an attempt is still open. That attempt has to end before the
    // restart, or it could be answered without a press of Retry.
    ASSERT_TRUE(pollUntil([&] { return db.pendingCalls() == 0; })) << "the last attempt failed too";
    EXPECT_TRUE(answers.empty());

    restartServer([] {});
    // Taken before the tap and held, because closed() is asked at the end, when no popup is
    // current any more.
    auto screen = ConnectionLostPopup::current();
    ASSERT_TRUE(screen);
    ASSERT_TRUE(screen->retryBtn());
    taps.tapCentreOf(*screen->retryBtn()->asset());
    ASSERT_TRUE(pollUntil([&] { return !answers.empty(); }));
    EXPECT_EQ(answers, std::vector<std::string>{"date"}) << "the caller's callback runs once";
    EXPECT_FALSE(ConnectionLostPopup::isInstantiated());
    EXPECT_TRUE(screen->closed());
}

}  // namespace
