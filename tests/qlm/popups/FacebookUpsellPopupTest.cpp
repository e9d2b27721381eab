/*
 * Checks the invitation to connect and the thank-you that follows it, two forms of one popup
 * chosen by its first constructor argument. Tests open it through the popup manager, press its
 * buttons, then compare the visible pieces, the events announced and the analytics labels
 * recorded. In the invitation, the first close turns to an options face and only the next press
 * dismisses it, while the thank-you closes at once. Those records build up during a test, so loops
 * over several cases rebuild the fixture before each one.
 */
#include "qlm/popups/FacebookUpsellPopup.h"

#include "SocialInvitations.h"
#include "com/tarnwick/ui/UiLibraries.h"

using qlm::popups::FacebookUpsellPopup;
using qlm::ui::QLMPopupManager;

using namespace qlmtest;

namespace {

class FacebookUpsellPopupTest : public SocialInvitations {
protected:
    // With upsell true this is the invitation, otherwise the thank-you. In the invitation, first
    // picks the analytics label: true gives "Tutorial Complete", false gives "c1wrap Encountered".
    // Listening starts before the popup is shown, so an event sent during the showing would be
    // recorded too.
    std::shared_ptr<FacebookUpsellPopup> open(bool upsell, bool first) {
        auto popup = std::make_shared<FacebookUpsellPopup>(upsell, first);
        listen(*popup, {FacebookUpsellPopup::FACEBOOK});
        QLMPopupManager::instance().showPopup(popup);
        seconds(0.5);
        return popup;
    }
    // The face's visible pieces, in a fixed order.
    static std::vector<std::string> visiblePieces(const FacebookUpsellPopup& popup) {
        // The order of this table is the order of the result, so expected lists must follow it; a
        // new piece added in the middle shifts them.
        const std::pair<const char*, const rt::DisplayObject*> pieces[] = {
            {"title", popup.titleTxt()},
            {"body", popup.bodyTxt()},
            {"options", popup.optionsTxt()},
            {"options picture", popup.child("Options_img").get()},
            {"social button", popup.facebookBtn()->asset().get()},
            {"social label", popup.facebookTxt()},
            {"OK button", popup.genericBtn()->asset().get()},
            {"OK label", popup.genericTxt()},
            {"reward frame", popup.child("RewardFrame").get()},
            {"reward item", popup.child("RewardItem").get()}};
        std::vector<std::string> out;
        // A piece that's missing and one that's merely hidden both drop out, so these lists can't
        // tell the two apart.
        for (const auto& [name, piece] : pieces)
            if (piece && piece->visible()) out.emplace_back(name);
        return out;
    }
};

TEST_F(FacebookUpsellPopupTest, TheOfferShowsTheSocialButtonAndTheRewardUntilTheFirstClose) {
    auto popup = open(true, true);
    EXPECT_EQ(popup->titleTxt()->text(), l10n("FACEBOOK_UPSELL_TITLE"));
    EXPECT_EQ(popup->bodyTxt()->text(), l10n("FACEBOOK_UPSELL_BODY"));
    EXPECT_EQ(visiblePieces(*popup),
              (std::vector<std::string>{"title", "body", "social button", "social label", "reward frame"}));
    shoot("facebook_upsell_offer");

    // The first press doesn't close the popup: it swaps the offer for the options face, hiding the
    // title, the social button and the reward.
    click(*popup->closeBtn());
    seconds(0.5);
    EXPECT_TRUE(popup->optionsFace());
    EXPECT_FALSE(popup->closed());
    EXPECT_EQ(visiblePieces(*popup),
              (std::vector<std::string>{"options", "options picture", "OK button", "OK label"}));
    EXPECT_FALSE(lastIcon->display()->visible());
    EXPECT_EQ(popup->optionsTxt()->text(), l10n("FACEBOOK_OPTIONS"));
    shoot("facebook_upsell_options");
    // Still only the "Shown" entry, because turning to the options face isn't counted as a
    // dismissal.
    EXPECT_EQ(labelled->seen, std::vector<std::string>{"Player/FB Upsell Shown/Tutorial Complete"});
}

TEST_F(FacebookUpsellPopupTest, EveryWayOfDismissingTheInvitationSendsOneDismissal) {
    struct Case {
        const char* name;
        bool first;
        bool secondPressIsOk;
    };
    const Case cases[] = {{"close twice, after the tutorial", true, false},
                          {"close then OK, at the chapter wrap", false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // GoogleTest runs SetUp and TearDown once per test, so the loop runs the pair by hand to
        // start each case with empty records. The order matters: the fixture is already set up on
        // entry, and the last SetUp is matched by the framework's own TearDown.
        TearDown();
        SetUp();
        auto popup = open(true, c.first);
        // Both presses come without any time passing between them, so the options face must answer
        // its buttons as soon as it appears.
        click(*popup->closeBtn());
        click(c.secondPressIsOk ? *popup->genericBtn() : *popup->closeBtn());
        seconds(0.5);
        EXPECT_TRUE(popup->closed());
        EXPECT_TRUE(heard.empty());
        std::string label = c.first ? "Tutorial Complete" : "c1wrap Encountered";
        // The list is compared whole, so a second dismissal or a missing one fails. For the first
        // row it's "Shown/Tutorial Complete", then "Dismissed/Tutorial Complete".
        EXPECT_EQ(labelled->seen, (std::vector<std::string>{"Player/FB Upsell Shown/" + label,
                                                            "Player/FB Upsell Dismissed/" + label}));
        EXPECT_EQ(QLMPopupManager::instance().currentPopup(), nullptr);
    }
}

TEST_F(FacebookUpsellPopupTest, TheSocialButtonClosesThenAnnouncesAndCountsBothClickAndDismissal) {
    auto popup = open(true, false);
    // Starts false and is set only inside the listener, so it ends true only if the event arrived
    // and the popup was already closed at that moment.
    bool closedFirst = false;
    subs += popup->addEventListener(FacebookUpsellPopup::FACEBOOK,
                                    [&](rt::Event&) { closedFirst = popup->closed(); });
    click(*popup->facebookBtn());
    seconds(0.5);
    EXPECT_EQ(heard, std::vector<std::string>{"FACEBOOK"});
    EXPECT_TRUE(closedFirst);
    // Accepting also closes the popup, so a click is followed by a dismissal. Anyone reading these
    // counts must not take a dismissal to mean a refusal.
    EXPECT_EQ(labelled->seen, (std::vector<std::string>{"Player/FB Upsell Shown/c1wrap Encountered",
                                                        "Player/FB Upsell Clicked/c1wrap Encountered",
                                                        "Player/FB Upsell Dismissed/c1wrap Encountered"}));
}

TEST_F(FacebookUpsellPopupTest, TheThankYouNamesTheObjectAndEitherButtonClosesIt) {
    for (bool viaClose : {false, true}) {
        SCOPED_TRACE(viaClose ? "close button" : "OK button");
        TearDown();
        SetUp();
        auto popup = open(false, false);
        EXPECT_EQ(popup->titleTxt()->text(), l10n("FACEBOOK_THANKS_TITLE"));
        EXPECT_EQ(popup->bodyTxt()->text(), tarnwick::utils::Localization::instance().getString(
                                                "FACEBOOK_THANKS_BODY", {{"item", "Mushroom House"}}));
        // The comparison above would still pass if the string lost its item placeholder, so the
        // name is looked for separately.
        EXPECT_NE(popup->bodyTxt()->text().find("Mushroom House"), std::string::npos);
        EXPECT_EQ(visiblePieces(*popup),
                  (std::vector<std::string>{"title", "body", "OK button", "OK label", "reward frame"}));
        if (!viaClose) shoot("facebook_upsell_thanks");
        click(viaClose ? *popup->closeBtn() : *popup->genericBtn());
        seconds(0.5);
        EXPECT_TRUE(popup->closed());
        // The thank-you has no second step: either button closes it directly, without the options
        // face.
        EXPECT_FALSE(popup->optionsFace());
        EXPECT_TRUE(heard.empty());
        EXPECT_EQ(labelled->seen, std::vector<std::string>{"Player/FB Upsell Redeemed"});
    }
}

TEST_F(FacebookUpsellPopupTest, TheRewardIsTheTownObjectEnlargedAndCentredInItsFrame) {
    auto popup = open(true, true);
    // The icon is asked for once, by the object's id and not by its display name.
    ASSERT_EQ(iconsFor, std::vector<std::string>{"mushroomHouse"});
    auto frame = popup->child("RewardFrame");
    auto icon = lastIcon->display();
    ASSERT_EQ(icon->parent(), frame.get());
    EXPECT_FLOAT_EQ(icon->scaleX(), 1.8f);
    EXPECT_FLOAT_EQ(icon->scaleY(), 1.8f);
    EXPECT_FALSE(icon->touchable());
    EXPECT_FALSE(frame->touchable());
    // Both boxes use the same target space, so their centres compare directly. A frame at x 100
    // and 80 wide has its centre at 140, as does an icon at 104 and 72 wide. The half-unit
    // tolerance absorbs rounding.
    rt::Rect box = frame->getBounds(nullptr), drawn = icon->getBounds(nullptr);
    EXPECT_NEAR(drawn.x + drawn.width / 2, box.x + box.width / 2, 0.5);
    EXPECT_NEAR(drawn.y + drawn.height / 2, box.y + box.height / 2, 0.5);
    popup->close();
    seconds(0.5);
    // Closing the popup must dispose of the icon exactly once.
    EXPECT_EQ(iconsDisposed, 1);
}

TEST_F(FacebookUpsellPopupTest, TheTopBarsButtonsAreDisabledWhileTheInvitationIsUp) {
    // The host exists only to bring up a top bar. Its topbarId has to be set before it's shown for
    // currentTopBar() to have one to return.
    auto host = std::make_shared<qlm::ui::QLMPopup>(
        tarnwick::ui::UiLibraries::create("GENERIC_POPUP", "Generic_Small"), std::nullopt, 1, false);
    host->topbarId = std::string(QLMPopupManager::MAP_TOP);
    QLMPopupManager::instance().showPopup(host);
    seconds(0.5);
    auto* top = QLMPopupManager::instance().currentTopBar();
    ASSERT_NE(top, nullptr);
    ASSERT_NE(top->closeBtn, nullptr);
    for (bool upsell : {true, false}) {
        SCOPED_TRACE(upsell ? "invitation" : "thank-you");
        // This popup is never shown, so the top bar's button is disabled by construction alone.
        // Whoever builds one must therefore close it, or the button stays disabled.
        auto popup = std::make_shared<FacebookUpsellPopup>(upsell, true);
        EXPECT_TRUE(top->closeBtn->disabled());
        popup->close();
        EXPECT_FALSE(top->closeBtn->disabled());
        // A second close must leave the button enabled, so closing twice can't upset its state.
        popup->close();
        EXPECT_FALSE(top->closeBtn->disabled());
        popup->dispose();
    }
}

}  // namespace

// The town's catalogue link is not always set (a popup opened before the town loads): the
// thank-you still names the object as the player knows it, not by its id.
TEST_F(FacebookUpsellPopupTest, WithoutTheTownsCatalogueTheThankYouStillNamesTheObject) {
    // The link is cleared before the popup is built, so its text is made without the catalogue.
    qlm::popups::ScreenNeighbours::instance().hooks.townCatalogue = nullptr;
    auto popup = open(false, false);
    const std::string body = popup->bodyTxt()->text();
    EXPECT_NE(body.find("Mushroom House"), std::string::npos) << body;
    // The search is case-sensitive, so "Mushroom House" doesn't match the id and only a leaked id
    // fails here.
    EXPECT_EQ(body.find("mushroomHouse"), std::string::npos) << body;
}
