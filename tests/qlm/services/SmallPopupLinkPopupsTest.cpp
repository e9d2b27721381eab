// The link's popups on the real small popup and popup manager, built from the compiled sample
// content: the link answering an error code or a newer server version on the fake endpoint.
#include "qlm/services/SmallPopupLinkPopups.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <pugixml.hpp>

#include "com/tarnwick/conf/PellSettings.h"
#include "com/tarnwick/ui/StageContext.h"
#include "com/tarnwick/ui/UiLibraries.h"
#include "com/tarnwick/utils/Localization.h"
#include "qlm/QLMConfig.h"
#include "qlm/services/DatabaseService.h"
#include "qlm/ui/GenericSmallPopup.h"
#include "qlm/ui/QLMPopupManager.h"
#include "support/CompiledContent.h"
#include "support/FakeRemoteEndpoint.h"
#include "support/FreshState.h"

namespace qlm::services {
namespace {

namespace fs = std::filesystem;
using qlm::ui::GenericSmallPopup;
using qlm::ui::QLMPopupManager;
using qlmtest::FakeRemoteEndpoint;
using tarnwick::ui::AnimButtonEvent;

// Joins the real link, popup manager and small popup on a stage, with a fake endpoint for the
// server. Two clocks matter: the ticker drives the link's retries and the stage drives the popups.
// settle() moves both, seconds() the stage alone.
class SmallPopupLinkPopupsTest : public qlmtest::FreshState {
protected:
    void SetUp() override {
        FreshState::SetUp();
        // A skip in SetUp keeps the test body from running, but TearDown still runs, so it must
        // cope with a fixture that is only half set up.
        if (!qlmtest::compiledContentExists())
            GTEST_SKIP() << "the sample content is not compiled in this build folder";
        pugi::xml_document strings;
        // An error code is looked up with ERROR_ in front: INSUFFICIENT_MONEY becomes
        // ERROR_INSUFFICIENT_MONEY and shows "Not enough gold".
        ASSERT_TRUE(
            strings.load_string("<Strings context='en-us'><String id='OOPS'>Oops</String>"
                                "<String id='CONTINUE'>Continue</String>"
                                "<String id='ERROR_INSUFFICIENT_MONEY'>Not enough gold</String>"
                                "<String id='ERROR_UNKNOWN'>Something broke</String></Strings>"));
        tarnwick::utils::Localization::instance().loadXML(strings.document_element());
        tarnwick::ui::StageContext::setStage(&stage);
        tarnwick::conf::PellSettings::uiScale = 1;
        tarnwick::ui::UiLibraries::setLibrary("GENERIC_POPUP",
                                              qlmtest::compiledLibrary("art/ui/GenericPopup_atf.zip"));
        tarnwick::ui::UiLibraries::setLibrary("GENERIC_UI",
                                              qlmtest::compiledLibrary("art/ui/GenericUI_atf.zip"));
        layer = std::make_shared<rt::Sprite>();
        stage.addChild(layer);
        QLMPopupManager::instance().init(layer);

        auto& db = DatabaseService::instance();
        DatabaseService::Hooks hooks;
        hooks.platform = [] { return std::string("FACEBOOK"); };
        hooks.reloadGame = [this] { ++reloads; };
        db.setHooks(hooks);
        db.setPopups(&popups);
        db.init(remote, &ticker);
    }
    void TearDown() override {
        // The version is static and would otherwise carry over from the out-of-date test into the
        // next one.
        QLMConfig::SERVER_VERSION.clear();
        stage.removeChildren(0, -1, true);
        FreshState::TearDown();
    }

    DatabaseService& db() { return DatabaseService::instance(); }
    // Delivers answers and moves the ticker on by 500 until the link has neither retries nor
    // pending calls. A retry waits for ticker time, so delivering alone would not bring it due.
    // The loop gives up quietly after 100 rounds. The half second on the stage at the end gives a
    // popup time to appear.
    void settle() {
        for (int i = 0; i < 100; ++i) {
            remote.deliver();
            if (db().scheduledRetries() == 0 && db().pendingCalls() == 0) break;
            ticker.advance(500);
        }
        seconds(0.5);
    }
    void seconds(double s) {
        // Adding 0.5 rounds the frame count: 0.5 seconds gives 50.5, cut to 50 frames, and a
        // product just below a whole number doesn't lose a frame.
        for (int i = 0; i < static_cast<int>(s * 100 + 0.5); ++i) stage.advanceFrame(0.01, nullptr);
    }
    // Null means either no popup or one of another class.
    GenericSmallPopup* current() const {
        return dynamic_cast<GenericSmallPopup*>(QLMPopupManager::instance().currentPopup().get());
    }
    // A missing button counts as not shown, so false doesn't prove that the button exists.
    static bool shown(tarnwick::ui::AnimButton* button) { return button && button->asset()->visible(); }

    rt::Stage stage{1024, 768};
    std::shared_ptr<rt::Sprite> layer;
    FakeRemoteEndpoint remote;
    tarnwick::core::ManualFrameTicker ticker;
    // The link gets the address of this object and of the ticker, so both must live as long as it
    // uses them.
    SmallPopupLinkPopups popups;
    int reloads = 0;
};

TEST_F(SmallPopupLinkPopupsTest, ErrorCodeShowsOneSmallPopupThatClosesBackToTheLink) {
    struct Case {
        const char* code;
        const char* message;
        bool useClose;  // else the continue button
    } cases[] = {{"INSUFFICIENT_MONEY", "Not enough gold", true}, {"UNKNOWN", "Something broke", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        remote.always("sellItem", FakeRemoteEndpoint::envelope(c.code));
        int answered = 0;
        // Two calls fail with the same code. Both must still be answered, though they share one
        // popup.
        db().call(
            "sellItem", [&](const rt::Value&) { ++answered; }, "Deed");
        db().call(
            "sellItem", [&](const rt::Value&) { ++answered; }, "Deed");
        settle();
        EXPECT_EQ(answered, 2);
        auto* popup = current();
        ASSERT_NE(popup, nullptr);
        // The current popup isn't part of this count, so zero means that nothing is queued behind
        // it.
        EXPECT_EQ(QLMPopupManager::instance().numPopups(), 0) << "one popup for both failures";
        ASSERT_NE(popup->titleTxt(), nullptr);
        EXPECT_EQ(popup->titleTxt()->text(), "Oops");
        ASSERT_NE(popup->messageTxt(), nullptr);
        EXPECT_EQ(popup->messageTxt()->text(), c.message);
        ASSERT_NE(popup->continueBtn(), nullptr);
        ASSERT_NE(popup->closeBtn(), nullptr);
        EXPECT_TRUE(shown(popup->continueBtn())) << "every error popup offers a way on";
        EXPECT_TRUE(shown(popup->closeBtn()));
        EXPECT_TRUE(db().errorPopupOpen());

        (c.useClose ? popup->closeBtn() : popup->continueBtn())
            ->dispatchEventWith(AnimButtonEvent::BUTTON_CLICK);
        seconds(0.5);
        EXPECT_EQ(current(), nullptr);
        EXPECT_FALSE(db().errorPopupOpen()) << "the close reaches the link";
    }
}

TEST_F(SmallPopupLinkPopupsTest, OutOfDatePopupShowsOnceInFrontAndReloads) {
    remote.always("sellItem", FakeRemoteEndpoint::envelope("INSUFFICIENT_MONEY"));
    db().call(
        "sellItem", [](const rt::Value&) {}, "Deed");
    settle();
    auto* error = current();
    ASSERT_NE(error, nullptr);

    QLMConfig::SERVER_VERSION = "1.0";
    // The call itself succeeds with NONE; it is the 2.0 in the envelope against the 1.0 set above
    // that brings up the popup. Three such answers still give one.
    remote.always("getSales", FakeRemoteEndpoint::envelope("NONE", {}, "2.0"));
    for (int i = 0; i < 3; ++i) db().call("getSales", [](const rt::Value&) {});
    settle();
    auto* popup = current();
    ASSERT_NE(popup, nullptr);
    ASSERT_NE(popup, error) << "forced in front of the open error popup";
    EXPECT_EQ(QLMPopupManager::instance().numPopups(), 1) << "the error popup waits";
    EXPECT_TRUE(popup->modal());
    ASSERT_NE(popup->titleTxt(), nullptr);
    EXPECT_EQ(popup->titleTxt()->text(), "OOPS!");
    EXPECT_TRUE(shown(popup->continueBtn()));
    // With the close button hidden, the continue button, which reloads, is the way on.
    EXPECT_FALSE(shown(popup->closeBtn()));

    // The repeated call is dropped along with its callback. Had the callback been added to the
    // open popup, the click below would count two reloads instead of one.
    popups.showOutOfDatePopup("OOPS!", "again", "Refresh", [this] { ++reloads; });
    EXPECT_EQ(current(), popup) << "a small popup with this title is already current";
    EXPECT_EQ(QLMPopupManager::instance().numPopups(), 1);

    popup->continueBtn()->dispatchEventWith(AnimButtonEvent::BUTTON_CLICK);
    seconds(0.5);
    EXPECT_EQ(reloads, 1);
}

TEST_F(SmallPopupLinkPopupsTest, WithoutTheArtNothingShowsAndTheLinkIsNotStuck) {
    // Without this library the popup can't be built. The link must then not count a popup as open,
    // since no close would arrive to clear it.
    tarnwick::ui::UiLibraries::setLibrary("GENERIC_POPUP", nullptr);
    remote.always("sellItem", FakeRemoteEndpoint::envelope("INSUFFICIENT_MONEY"));
    int answered = 0;
    db().call(
        "sellItem", [&](const rt::Value&) { ++answered; }, "Deed");
    settle();
    EXPECT_EQ(answered, 1);
    EXPECT_EQ(QLMPopupManager::instance().currentPopup(), nullptr);
    EXPECT_FALSE(db().errorPopupOpen()) << "a later error may try again";

    int closed = 0;
    // The callback belongs to the click on the button, so failing to show the popup doesn't run
    // it.
    popups.showOutOfDatePopup("OOPS!", "m", "Refresh", [&] { ++closed; });
    EXPECT_EQ(QLMPopupManager::instance().currentPopup(), nullptr);
    EXPECT_EQ(closed, 0) << "no reload without the popup";
}

}  // namespace
}  // namespace qlm::services
