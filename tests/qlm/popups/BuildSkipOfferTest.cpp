/*
 * Checks the offer to finish a building at once for roses. The offer compares the player's roses
 * with the skip cost and opens either the yes-or-no question or the popup for a player who cannot
 * afford it. A yes records an analytics action and runs the caller's callback; the roses and the
 * server request are left to that callback. Cancelling the offer cuts the link to a question that
 * is still open.
 */
#include "qlm/popups/BuildSkipOffer.h"

#include <gtest/gtest.h>

#include "com/tarnwick/analytics/Analytics.h"
#include "com/tarnwick/ui/UiLibraries.h"
#include "com/tarnwick/utils/Localization.h"
#include "qlm/model/UserManager.h"
#include "qlm/popups/SkipBuildTimerPopup.h"
#include "qlm/ui/QLMPopupManager.h"
#include "support/CompiledContent.h"
#include "support/ScreenFixture.h"

using qlm::popups::BuildSkipOffer;
using qlm::popups::PurchaseList;
using qlm::popups::SkipBuildTimerPopup;
using qlm::ui::QLMPopupManager;

namespace {

// Records analytics as "category/action" strings, so a test can tell a purchase from a refusal,
// which must record nothing.
class ActionTracker : public tarnwick::analytics::Tracker {
public:
    std::vector<std::string> actions;
    void track(tarnwick::analytics::AnalyticsEvent& e, bool) override {
        actions.push_back(tarnwick::core::propToText(e["category"]) + "/" +
                          tarnwick::core::propToText(e["action"]));
    }
};

class BuildSkipOfferTest : public qlmtest::ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        if (contentMissing) return;
        tarnwick::ui::UiLibraries::setLibrary("SHOP_UI", qlmtest::compiledLibrary("art/ui/ShopUI_atf.zip"));
        tarnwick::analytics::Analytics::instance().addTracker(tracker);
        bakery.id = "bakery";
        bakery.display = "Bakery";
        bakery.secondsToBuild = 300;
        bakery.skipCost = 3;
    }
    qlm::model::User& user() { return *qlm::model::UserManager::instance().user(); }
    // Gives null both when no popup is showing and when the current one is of another type, so it
    // also serves to check that the question did not open.
    std::shared_ptr<SkipBuildTimerPopup> question() {
        return std::dynamic_pointer_cast<SkipBuildTimerPopup>(QLMPopupManager::instance().currentPopup());
    }

    std::shared_ptr<ActionTracker> tracker = std::make_shared<ActionTracker>();
    qlm::data::TownObjectInfo bakery;
    BuildSkipOffer offer;
    int announced = 0;
};

}  // namespace

TEST_F(BuildSkipOfferTest, ThePriceInRosesOpensTheQuestionWhoseYesAnnouncesTheCompletion) {
    for (bool yes : {true, false}) {
        SCOPED_TRACE(yes ? "bought" : "declined");
        // The balance equals the cost, 3 against 3, which is the least that must open the
        // question. It is set again on each pass, along with the counters, because both passes
        // share one fixture.
        user().premiumCurrency = bakery.skipCost;
        tracker->actions.clear();
        announced = 0;
        offer.run(bakery, [this] { ++announced; });
        run(500);
        auto popup = question();
        ASSERT_NE(popup, nullptr) << "no build-skip question showing";
        EXPECT_EQ(popup->text("cost_txt")->text(), "3");
        // The two passes differ only in this tap: buying must announce once and record the action,
        // closing must do neither.
        tap(*(yes ? popup->buyBtn() : popup->closeBtn())->asset());
        run(500);
        EXPECT_EQ(announced, yes ? 1 : 0);
        EXPECT_EQ(tracker->actions,
                  yes ? std::vector<std::string>{"Economy/Skip Build"} : std::vector<std::string>{});
        EXPECT_EQ(user().premiumCurrency, bakery.skipCost) << "the offer takes nothing itself";
        EXPECT_EQ(remote.sentCount("purchaseCompleteTownTile"), 0u);
    }
}

TEST_F(BuildSkipOfferTest, OneRoseShortOffersTheRoseListInstead) {
    // Two roses against a cost of three, so the shortfall shown is 3 - 2 = 1 and the question must
    // not open.
    user().premiumCurrency = bakery.skipCost - 1;
    offer.run(bakery, [this] { ++announced; });
    run(500);
    EXPECT_EQ(question(), nullptr);
    auto* cant = lastOpened("cantAfford");
    ASSERT_NE(cant, nullptr);
    EXPECT_TRUE(cant->premium);
    EXPECT_EQ(cant->shortBy, 1);
    EXPECT_EQ(cant->picture, -1);
    EXPECT_EQ(cant->item, tarnwick::utils::Localization::instance().getString("BUILDING_NOW"));
    // Continuing leads to the rose list, not to the build. The callback stays uncalled, as nothing
    // has been agreed to yet.
    tap(*cant->popup->continueBtn()->asset());
    run(500);
    ASSERT_EQ(lists.size(), 1u);
    EXPECT_EQ(lists.back().list, PurchaseList::Roses);
    EXPECT_EQ(lists.back().from, nullptr) << "nothing to come back to";
    EXPECT_EQ(announced, 0);
}

TEST_F(BuildSkipOfferTest, AQuestionAnsweredAfterTheOffersOwnerHasGoneDoesNothing) {
    user().premiumCurrency = 10;
    offer.run(bakery, [this] { ++announced; });
    run(500);
    auto popup = question();
    ASSERT_NE(popup, nullptr);
    // Ten roses would cover the cost of three, so only the cancel can explain why the later yes
    // neither announces nor records anything. The test holds its own pointer to the popup, which
    // keeps it alive for the tap.
    offer.cancel();
    tap(*popup->buyBtn()->asset());
    run(500);
    EXPECT_EQ(announced, 0);
    EXPECT_TRUE(tracker->actions.empty());
}
