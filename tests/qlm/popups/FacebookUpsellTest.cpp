/*
 * Checks a plainer invitation: its texts, its two ways of closing and its refusal to be built
 * without a library. Tests place it with the manager's showAtDeepest and then read its labels or
 * press a button. Both buttons close it, but only the social one announces an event, and it does
 * so after closing.
 */
#include "qlm/popups/FacebookUpsell.h"

#include "SocialInvitations.h"

using qlm::popups::FacebookUpsell;
using qlm::ui::QLMPopupManager;

using namespace qlmtest;

namespace {

class FacebookUpsellTest : public SocialInvitations {
protected:
    // Registers the listener before showing, then lets half a second pass so that tests press a
    // popup that has had time to appear.
    std::shared_ptr<FacebookUpsell> open() {
        auto popup = std::make_shared<FacebookUpsell>(loader);
        listen(*popup, {FacebookUpsell::FACEBOOK});
        QLMPopupManager::instance().showAtDeepest(popup);
        seconds(0.5);
        return popup;
    }
};

TEST_F(FacebookUpsellTest, ShowsTheTitleTheFourReasonsAndTheButtonLabel) {
    auto popup = open();
    EXPECT_EQ(popup->descriptionTxt()->text(), l10n("FIRSTPOPUP_TITLE"));
    for (int i = 0; i < FacebookUpsell::INFO_LINES; ++i) {
        SCOPED_TRACE(i);
        ASSERT_NE(popup->infoTxt(i), nullptr);
        // The loop counts from 0 but keys and child names count from 1: i = 0 checks
        // FIRSTPOPUP_INFO_1 inside info_txt_1.
        EXPECT_EQ(popup->infoTxt(i)->text(), l10n(("FIRSTPOPUP_INFO_" + std::to_string(i + 1)).c_str()));
        EXPECT_EQ(popup->infoTxt(i)->parent(), popup->child("info_txt_" + std::to_string(i + 1)).get());
    }
    EXPECT_EQ(popup->facebookTxt()->text(), l10n("FACEBOOK_BUTTON"));
    shoot("facebook_upsell_plain");
}

TEST_F(FacebookUpsellTest, OnlyTheSocialButtonAnnouncesAndBothClose) {
    for (bool social : {true, false}) {
        SCOPED_TRACE(social ? "social button" : "close button");
        TearDown();
        SetUp();
        auto popup = open();
        bool closedFirst = false;
        subs += popup->addEventListener(FacebookUpsell::FACEBOOK,
                                        [&](rt::Event&) { closedFirst = popup->closed(); });
        click(social ? *popup->facebookBtn() : *popup->closeBtn());
        seconds(0.5);
        EXPECT_TRUE(popup->closed());
        EXPECT_EQ(heard, social ? std::vector<std::string>{"FACEBOOK"} : std::vector<std::string>{});
        // For the close button this must stay false, because the listener that sets it should
        // never run.
        EXPECT_EQ(closedFirst, social);
        EXPECT_EQ(QLMPopupManager::instance().currentPopup(), nullptr);
    }
}

TEST_F(FacebookUpsellTest, WithoutALibraryItSaysWhichPopupFailed) {
    try {
        FacebookUpsell popup(nullptr);
        // Reached only if the constructor didn't throw. An exception other than a logic_error
        // isn't caught below and fails the test as well.
        FAIL() << "made without a library";
    } catch (const std::logic_error& e) {
        EXPECT_NE(std::string(e.what()).find("FacebookUpsell"), std::string::npos);
    }
}

}  // namespace
