/*
 * Drives a yes/no permission popup, first by itself and then as the callback through which a
 * social service asks its question. The tests open it through the popup manager or the popup's own
 * ask function, advance the stage by half seconds and click its buttons. What they read back is
 * the decision on the popup, the callbacks that ran and whether the manager still has a current
 * popup. One test builds the popup straight on hand-made art instead, without the manager.
 */
#include "qlm/popups/PermissionRequestPopup.h"

#include "GenericPopupScreens.h"
#include "SocialInvitations.h"
#include "qlm/services/FacebookService.h"
#include "runtime/anim/Movie.h"
#include "support/UiLibrary.h"

using qlm::popups::PermissionRequestPopup;
using qlm::ui::QLMPopupManager;

using namespace qlmtest;

namespace {

class PermissionRequestPopupTest : public SocialInvitations {
protected:
    // The half second of stage time lets the opening run before a test looks. The returned pointer
    // also keeps the popup readable after the manager has let go of it.
    std::shared_ptr<PermissionRequestPopup> open(int frame = 4) {
        auto popup = std::make_shared<PermissionRequestPopup>(frame, "Let us see your friends.", "Yes", "No",
                                                              "Permission needed");
        QLMPopupManager::instance().showAtDeepest(popup);
        seconds(0.5);
        return popup;
    }
};

TEST_F(PermissionRequestPopupTest, TheGuideStandsAtTheFrameBeforeItsNumberAndSpeaks) {
    for (int frame : {4, 2}) {
        SCOPED_TRACE(frame);
        // Each pass starts on a newly set up fixture. The test framework has already called SetUp
        // before the body and calls TearDown after it, so this order keeps the calls paired.
        TearDown();
        SetUp();
        auto popup = open(frame);
        auto character = std::dynamic_pointer_cast<rt::anim::Movie>(popup->child("Tutorial_PopUp"));
        ASSERT_NE(character, nullptr);
        // The movie's frame is one less than the number given: 4 stands at 3 and 2 stands at 1.
        // The sound name below keeps the number itself, as in WHITE_RABBIT_4.
        EXPECT_EQ(character->currentFrame(), frame - 1);
        ASSERT_NE(popup->character(), nullptr);
        EXPECT_TRUE(popup->character()->visible());
        EXPECT_TRUE(sawTrace("WHITE_RABBIT_" + std::to_string(frame)));
        EXPECT_TRUE(popup->modal());
        EXPECT_FALSE(popup->decision);
        EXPECT_EQ(popup->headerTxt()->text(), "Permission needed");
        EXPECT_EQ(popup->contentTxt()->text(), "Let us see your friends.");
        if (frame == 4) shoot("permission_request");
    }
}

TEST_F(PermissionRequestPopupTest, EachButtonSetsTheDecisionOnceAndCloses) {
    for (bool yes : {true, false}) {
        SCOPED_TRACE(yes ? "Yes" : "No");
        TearDown();
        SetUp();
        std::vector<bool> answers;
        // Answers are collected in a list rather than a single flag, so a callback that ran twice
        // would show as two entries.
        PermissionRequestPopup::ask(4, "", "Yes", "No", "", [&](bool d) { answers.push_back(d); });
        seconds(0.5);
        // The test holds no popup of its own here, so it takes the one the manager is showing. The
        // cast gives null for a popup of another type, and the shared pointer keeps this one alive
        // for the checks made after it closes.
        auto popup =
            std::dynamic_pointer_cast<PermissionRequestPopup>(QLMPopupManager::instance().currentPopup());
        ASSERT_NE(popup, nullptr);
        auto& pressed = yes ? *popup->yesBtn() : *popup->noBtn();
        auto& other = yes ? *popup->noBtn() : *popup->yesBtn();
        click(pressed);
        // The opposite button is clicked before the closing time has passed. If that click
        // counted, the Yes pass would end with answers of true, false instead of true alone.
        click(other);
        seconds(0.5);
        EXPECT_TRUE(popup->closed());
        EXPECT_EQ(popup->decision, yes);
        // The braces matter: they make a list holding the one value, whereas parentheses would
        // take the bool as a length.
        EXPECT_EQ(answers, std::vector<bool>{yes});
        EXPECT_EQ(QLMPopupManager::instance().currentPopup(), nullptr);
    }
}

// The compiled art's buttons are linked from another library; here they are plain movies, so
// that their labels can be read.
TEST_F(PermissionRequestPopupTest, ButtonsCarryTheirLabelsRaisedFivePixels) {
    auto lib = UiLibraryBuilder()
                   .texture("Face", 160, 60, 80, 30)
                   .texture("Box", 300, 60)
                   .labelled("Button", "Face", {"up", "over", "down", "off"})
                   .movie("PermissionRequest", {{"TutorialHeader", "Box", 0, -150},
                                                {"Content_txt", "Box", 0, -60},
                                                {"Yes_btn", "Button", -100, 100},
                                                {"No_btn", "Button", 100, 100}})
                   .build();
    // The library has to be in place before the popup below is constructed, because its art is
    // looked up by this key.
    tarnwick::ui::UiLibraries::setLibrary("GENERIC_POPUP", lib);
    PermissionRequestPopup popup(4, "Body", "Sure", "Not now", "Header");
    // A reference button with the same movie, label and size but no raise. Measuring against it
    // keeps font metrics out of the test: if its label stood at y 12, both popup labels would have
    // to stand at 7.
    qlm::ui::QLMButton plain(movieOf(lib, "Button"), std::string("Sure"), 14);
    const auto& yes = popup.yesBtn()->buttonText();
    const auto& no = popup.noBtn()->buttonText();
    ASSERT_TRUE(yes && no);
    EXPECT_EQ(yes->text(), "Sure");
    EXPECT_EQ(no->text(), "Not now");
    EXPECT_FLOAT_EQ(yes->format().size, 14);
    EXPECT_FLOAT_EQ(yes->y(), plain.buttonText()->y() - 5);
    EXPECT_FLOAT_EQ(no->y(), plain.buttonText()->y() - 5);
    EXPECT_EQ(popup.character(), nullptr);  // no character movie: nothing to show, no failure
    // Neither object was handed to the popup manager, so the test disposes of both itself.
    popup.dispose();
    plain.dispose();
}

// Adds nothing to its base, but gives the service test a suite of its own, since all tests in one
// suite must share the same fixture class.
class PermissionRequestForTheServiceTest : public GenericPopupScreens {};

TEST_F(PermissionRequestForTheServiceTest, TheSocialServiceAsksThroughThePopupAndFollowsTheDecision) {
    auto& service = qlm::services::FacebookService::instance();
    // The service receives the function itself, so from here on it opens the popup with its own
    // texts and hears the decision through the callback it passes along.
    service.setPermissionPopup(&PermissionRequestPopup::ask);
    auto& l10n = tarnwick::utils::Localization::instance();
    struct Case {
        const char* permission;
        bool yes;
        std::string content;
    };
    // The rows differ in both text and answer: friends has a text and is accepted, email has none,
    // so its body stays empty, and is refused.
    const Case cases[] = {{"user_friends", true, l10n.getString("PERMISSION_REQUEST_FRIENDS_TEXT")},
                          {"email", false, ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.permission);
        int granted = 0, refused = 0;
        // Without this, the sound line traced in the first pass would also satisfy the check in
        // the second.
        clearTrace();
        // The platform is set to grant in both rows, so the refusal expected for email can come
        // only from the No button.
        platform.afterRequest[c.permission] = "granted";
        service.CheckPermissionAndShowRequest(
            c.permission, [&] { ++granted; }, [&] { ++refused; });
        seconds(0.5);
        auto popup =
            std::dynamic_pointer_cast<PermissionRequestPopup>(QLMPopupManager::instance().currentPopup());
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->headerTxt()->text(), l10n.getString("PERMISSION_REQUEST_HEADER_TEXT"));
        EXPECT_EQ(popup->contentTxt()->text(), c.content);
        EXPECT_TRUE(tracedLine("[SoundManager : Warning] Sound not loaded: WHITE_RABBIT_4"));
        EXPECT_EQ(granted + refused, 0) << "nothing before the answer";
        click(c.yes ? *popup->yesBtn() : *popup->noBtn());
        seconds(0.5);
        EXPECT_EQ(granted, c.yes ? 1 : 0);
        EXPECT_EQ(refused, c.yes ? 0 : 1);
        EXPECT_EQ(QLMPopupManager::instance().currentPopup(), nullptr);
    }
}

}  // namespace
