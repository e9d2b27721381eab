// The social request popup on the manual clock: the pending texts until the first tick after the
// platform's answer, the credit of each kind on the model and the game server, the refusals and
// the time-out of an answer that never comes.

#include "qlm/popups/SocialRequestPopup.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "qlm/events/UserEvent.h"
#include "qlm/events/UserStatChangeEvent.h"
#include "qlm/model/UserManager.h"
#include "qlm/popups/GenericPopupScreens.h"
#include "qlm/services/FacebookService.h"

namespace {

using qlm::events::RedeemFacebookGiftEvent;
using qlm::popups::SocialRequestPopup;
using qlm::services::FacebookService;
using qlm::services::RequestTypes;

// Drives the popup by hand: open() creates it, answer() plays the platform's reply and at() moves
// the clock. Nothing proceeds between these calls by itself, so a test decides on which side of a
// tick the answer falls.
class SocialRequestPopupTest : public qlmtest::GenericPopupScreens {
protected:
    void SetUp() override {
        GenericPopupScreens::SetUp();
        if (IsSkipped()) return;
        // This aliasing constructor with an empty owner makes a shared_ptr that points at the
        // fixture's ticker without owning it. Dropping the last copy therefore never deletes the
        // member.
        tarnwick::core::FrameTicker::setCurrent(
            std::shared_ptr<tarnwick::core::FrameTicker>(std::shared_ptr<void>(), &ticker));
        login(fixturePlayer(150, 1000, 20));
    }
    // The popup goes first, while the ticker is still current. The non-owning pointer is then
    // cleared before the base fixture is torn down, so that it can't dangle.
    void TearDown() override {
        popup.reset();
        tarnwick::core::FrameTicker::setCurrent(nullptr);
        GenericPopupScreens::TearDown();
    }
    std::string l10n(const char* key) { return tarnwick::utils::Localization::instance().getString(key); }
    void open() { popup = std::make_shared<SocialRequestPopup>(9001); }
    // Dispatches on the service itself, not on the popup, so the answer reaches the popup only if
    // it is listening there. Leaving out the error means success.
    static void answer(const std::string& kind, int amount, std::optional<std::string> error = std::nullopt) {
        RedeemFacebookGiftEvent e(kind, amount, std::move(error));
        FacebookService::instance().dispatchEvent(e);
    }
    // Moves the clock on to `ms` after the opening, in steps of 10 ms.
    void at(double ms) {
        // Whole steps only: at(25) from zero stops at 20, and a time already passed does nothing.
        // A test that opens another popup must set elapsed back to 0 first, or its times would
        // count from the earlier opening.
        while (elapsed + 10 <= ms) {
            ticker.advance(10);
            elapsed += 10;
        }
    }
    bool buttonsShown() const { return popup->closeBtn()->visible() && popup->continueBtn()->visible(); }
    // Keeps just the calls whose name starts with "redeem", as name and first argument, so other
    // traffic to the server doesn't disturb the comparison.
    std::vector<std::pair<std::string, int>> recorded() const {
        std::vector<std::pair<std::string, int>> out;
        for (const auto& s : remote.sent)
            if (s.name.starts_with("redeem")) out.emplace_back(s.name, s.args.at(0).toInt());
        return out;
    }

    std::shared_ptr<SocialRequestPopup> popup;
    double elapsed = 0;
};

TEST_F(SocialRequestPopupTest, TheOutcomeShowsOnTheFirstTickAfterTheAnswer) {
    struct Case {
        double answerAt, shownAt;
    };
    // The outcome is expected on 2000 ms ticks, not at the moment of the answer: one at 300 shows
    // at 2000, and one at 2500 has missed that tick and shows at 4000.
    for (const Case& c : {Case{300, 2000}, Case{2500, 4000}}) {
        SCOPED_TRACE(c.answerAt);
        elapsed = 0;
        open();
        EXPECT_TRUE(std::find(platform.log.begin(), platform.log.end(),
                              "redeemRequest 9001|" + qlm::model::UserManager::instance().user()->socialId) !=
                    platform.log.end());
        EXPECT_EQ(popup->titleTxt()->text(), l10n("SOCIAL_REQUEST_PENDING_TITLE"));
        EXPECT_FALSE(popup->closeBtn()->visible());
        EXPECT_FALSE(popup->continueBtn()->visible());
        at(c.answerAt);
        answer(RequestTypes::SHARE_XP, 1);
        // One clock step before the tick the answer is already in, yet the pending title must
        // still stand.
        at(c.shownAt - 10);
        EXPECT_EQ(popup->titleTxt()->text(), l10n("SOCIAL_REQUEST_PENDING_TITLE"));
        at(c.shownAt);
        EXPECT_EQ(popup->titleTxt()->text(), l10n("SOCIAL_REQUEST_SUCCESS_TITLE"));
        EXPECT_TRUE(buttonsShown());
        EXPECT_FALSE(popup->pending());
        popup->dispose();
    }
}

TEST_F(SocialRequestPopupTest, EachKindCreditsItsFigureAndRecordsItOnTheServer) {
    struct Case {
        const char* name;
        std::string kind;
        int amount;
        int gold, roses, xp;  // the model's gain
        // The server's names differ from the model's: gold is recorded as redeemSilver and roses
        // as redeemGold.
        std::vector<std::pair<std::string, int>> recorded;
        const char* word;
    };
    // The last three rows must leave the model and the server untouched: an unknown kind, a zero
    // and a negative amount. They still end in the success message, with the amount as it came and
    // an empty word for the unknown kind.
    const Case cases[] = {
        {"gold", RequestTypes::SHARE_CURRENCY, 500, 500, 0, 0, {{"redeemSilver", 500}}, "Gold!"},
        {"roses", RequestTypes::SHARE_PREMIUM, 5, 0, 5, 0, {{"redeemGold", 5}}, "Roses!"},
        {"experience past a level", RequestTypes::SHARE_XP, 400, 0, 0, 400, {{"redeemXp", 400}}, "XP!"},
        {"another kind", "quillmere:ShareSomethingElse", 50, 0, 0, 0, {}, ""},
        {"nothing to credit", RequestTypes::SHARE_CURRENCY, 0, 0, 0, 0, {}, "Gold!"},
        {"a negative amount", RequestTypes::SHARE_PREMIUM, -5, 0, 0, 0, {}, "Roses!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new login for each case puts the player back to 150 experience, 1000 gold and 20
        // roses, the base of the sums below. The recorded calls and sounds are emptied for the
        // same reason.
        login(fixturePlayer(150, 1000, 20));
        remote.sent.clear();
        sounds.clear();
        auto& um = qlm::model::UserManager::instance();
        std::vector<std::pair<double, double>> goldStats;
        auto sub = um.addEventListener(qlm::events::UserStatChangeEvent::GOLD_CHANGE, [&](rt::Event& e) {
            auto& s = static_cast<qlm::events::UserStatChangeEvent&>(e);
            goldStats.emplace_back(s.oldValue, s.newValue);
        });
        // The level is read before the credit so that it can be compared afterwards.
        int level = um.getLevelForXp(um.user()->xp), levelUps = 0;
        auto levelSub =
            um.addEventListener(qlm::events::UserEvent::LEVEL_UP, [&](rt::Event&) { ++levelUps; });
        elapsed = 0;
        open();
        answer(c.kind, c.amount);
        at(2000);
        remote.deliver();
        EXPECT_EQ(um.user()->gameCurrency, 1000 + c.gold);
        EXPECT_EQ(um.user()->premiumCurrency, 20 + c.roses);
        EXPECT_EQ(um.user()->xp, 150 + c.xp);
        EXPECT_EQ(recorded(), c.recorded);
        // Exactly one change from 1000 to 1500 is expected, so a credit split in two or announced
        // twice would fail.
        if (c.gold) {
            EXPECT_EQ(goldStats, (std::vector<std::pair<double, double>>{{1000, 1500}}));
        }
        EXPECT_TRUE(std::find(sounds.begin(), sounds.end(), "PREMIUM_SPENT") == sounds.end());
        // In the experience case 150 + 400 = 550 lies in a higher level, and still no LEVEL_UP
        // event may come. The check below on the level keeps this one from passing just because no
        // boundary was crossed.
        EXPECT_EQ(levelUps, 0) << "no level-up here";
        if (c.xp) {
            EXPECT_GT(um.getLevelForXp(um.user()->xp), level) << "the fixture crosses a level";
        }
        auto& loc = tarnwick::utils::Localization::instance();
        EXPECT_EQ(popup->messageTxt()->text(),
                  loc.getString("SOCIAL_REQUEST_SUCCESS_MESSAGE", {{"amount", c.amount}, {"type", c.word}}));
        popup->dispose();
    }
}

TEST_F(SocialRequestPopupTest, EachRefusalShowsItsMessageAndCreditsNothing) {
    struct Case {
        const char* error;
        const char* message;
    };
    const Case cases[] = {
        {"REQUEST_ALREADY_REDEEMED", "SOCIAL_REQUEST_ALREADY_REDEEMED_MESSAGE"},
        {"REQUEST_INACTIVE", "SOCIAL_REQUEST_NO_LONGER_VALID_MESSAGE"},
        {"REQUEST_MAX_REDEEMED", "SOCIAL_REQUEST_MAX_REDEEMS_MESSAGE"},
        {"CANNOT_REDEEM_OWN_REQUEST", "SOCIAL_REQUEST_OWN_GIFT_MESSAGE"},
        {"USER_NOT_FOUND", "SOCIAL_REQUEST_GENERIC_ERROR_MESSAGE"},
        {"REQUEST_NOT_FOUND", "SOCIAL_REQUEST_GENERIC_ERROR_MESSAGE"},
        {"SOMETHING_ELSE", "SOCIAL_REQUEST_GENERIC_ERROR_MESSAGE"},
    };
    // No new login is needed per case, since a refusal must leave the 1000 gold as it was.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        remote.sent.clear();
        elapsed = 0;
        open();
        // The refusal carries a creditable amount of 500, so the test proves that the error wins
        // over it.
        answer(RequestTypes::SHARE_CURRENCY, 500, c.error);
        at(2000);
        remote.deliver();
        EXPECT_EQ(popup->titleTxt()->text(), l10n("SOCIAL_REQUEST_FAILED_TITLE"));
        EXPECT_EQ(popup->messageTxt()->text(), l10n(c.message));
        // Guards the comparison above: if the lookup merely gave the key back, both sides would
        // agree without any real text.
        EXPECT_NE(l10n(c.message), c.message);
        EXPECT_TRUE(buttonsShown());
        EXPECT_EQ(qlm::model::UserManager::instance().user()->gameCurrency, 1000);
        EXPECT_TRUE(recorded().empty());
        popup->dispose();
    }
}

TEST_F(SocialRequestPopupTest, AnAnswerThatNeverComesEndsInTheGenericRefusal) {
    open();
    // The last step before the limit of 30000 ms, so the popup must still be waiting.
    at(29990);
    EXPECT_TRUE(popup->pending());
    EXPECT_EQ(popup->titleTxt()->text(), l10n("SOCIAL_REQUEST_PENDING_TITLE"));
    EXPECT_FALSE(buttonsShown());
    at(30000);
    EXPECT_FALSE(popup->pending());
    EXPECT_EQ(popup->titleTxt()->text(), l10n("SOCIAL_REQUEST_FAILED_TITLE"));
    EXPECT_EQ(popup->messageTxt()->text(), l10n("SOCIAL_REQUEST_GENERIC_ERROR_MESSAGE"));
    EXPECT_TRUE(buttonsShown());
    // A late answer changes nothing.
    answer(RequestTypes::SHARE_CURRENCY, 500);
    // Runs 400 more steps, enough for two further 2000 ms ticks, on which a late answer would have
    // had its chance to show.
    at(34000);
    EXPECT_EQ(popup->titleTxt()->text(), l10n("SOCIAL_REQUEST_FAILED_TITLE"));
    EXPECT_EQ(qlm::model::UserManager::instance().user()->gameCurrency, 1000);
}

TEST_F(SocialRequestPopupTest, TheButtonsCloseWithTheirChoice) {
    for (bool useContinue : {true, false}) {
        SCOPED_TRACE(useContinue);
        elapsed = 0;
        open();
        qlm::ui::QLMPopupManager::instance().showPopup(popup);
        answer(RequestTypes::SHARE_XP, 1);
        at(2000);
        // The cast gives both arms of the conditional a common button type.
        click(useContinue ? static_cast<qlm::ui::QLMButton&>(*popup->continueBtn()) : *popup->closeBtn());
        EXPECT_TRUE(popup->closed());
        EXPECT_EQ(popup->choice(), useContinue ? std::string("OK") : std::string("CLOSE"));
        seconds(1);
    }
}

}  // namespace
