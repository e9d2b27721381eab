/*
 * Checks which texts the loading error popup shows and that tapping does not dismiss it. The text
 * cases build popups directly and dispose of them by hand, while the other test shows one through
 * the manager and moves the stage's clock.
 */
#include "qlm/popups/LoadingErrorPopup.h"

#include "LoaderContent.h"

using qlm::popups::LoadingErrorPopup;

namespace {

class LoadingErrorPopupTest : public qlmtest::LoaderContent {};

TEST_F(LoadingErrorPopupTest, GivenTextsOrTheBuiltInDefaults) {
    struct Case {
        const char* name;
        std::optional<std::string> title, message;
        std::string shownTitle, shownMessage;
    };
    const std::string defTitle = "ERROR LOADING";
    const std::string defMessage =
        "An error has occured.  Please refresh.  If problem persists please contact administrator.";
    const Case cases[] = {
        {"none given", std::nullopt, std::nullopt, defTitle, defMessage},
        {"empty texts count as none", "", "", defTitle, defMessage},
        {"both given", "PLATFORM LOGIN ERROR", "Please refresh.", "PLATFORM LOGIN ERROR", "Please refresh."},
        {"title only", "Oops", std::nullopt, "Oops", defMessage},
    };
    // Title and message fall back separately: "Oops" without a message keeps its title and gets
    // the default message.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LoadingErrorPopup popup(c.title, c.message);
        ASSERT_NE(popup.titleTxt(), nullptr);
        ASSERT_NE(popup.messageTxt(), nullptr);
        EXPECT_EQ(popup.titleTxt()->text(), c.shownTitle);
        EXPECT_EQ(popup.messageTxt()->text(), c.shownMessage);
        popup.dispose();
    }
}

TEST_F(LoadingErrorPopupTest, HasNoWayOutAndStaysOpen) {
    auto popup = std::make_shared<LoadingErrorPopup>();
    qlm::ui::QLMPopupManager::instance().showPopup(popup);
    seconds(0.5);
    EXPECT_EQ(popup->priority(), 1);
    // Taps anywhere on it change nothing.
    rt::Rect b = popup->asset()->getBounds(nullptr);
    // One tap lands in the middle of the popup's bounds, the other near the stage's corner.
    touch.tap({b.x + b.width / 2, b.y + b.height / 2});
    touch.tap({10, 10});
    // Leaves time for a closing popup to go, so that one which had reacted to a tap would no
    // longer be current below.
    seconds(0.5);
    EXPECT_EQ(qlm::ui::QLMPopupManager::instance().currentPopup(), popup);
    shoot("loading_error_popup");
}

}  // namespace
