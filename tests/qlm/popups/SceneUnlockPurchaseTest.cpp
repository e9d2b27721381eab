/*
 * Plays the purchase of a locked scene from its question to the booking: the sale popup, then
 * either the server call or, when roses are short, the can't-afford popup and the rose list. The
 * flow runs on top of a host popup, and answer() taps the popup it opened last of a given kind.
 * Server answers arrive in settle(), so a test can look at the player model before and after.
 */
#include "qlm/popups/SceneUnlockPurchase.h"

#include <gtest/gtest.h>

#include "qlm/data/SceneLibrary.h"
#include "qlm/model/UserManager.h"
#include "qlm/ui/QLMPopupManager.h"
#include "support/ScreenFixture.h"

using qlm::popups::PurchaseList;
using qlm::popups::SceneUnlockPurchase;
using qlm::ui::QLMPopupManager;
using qlmtest::FakeRemoteEndpoint;

namespace {

class SceneUnlockPurchaseTest : public qlmtest::ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        if (contentMissing) return;
        host = std::make_shared<qlm::ui::GenericSmallPopup>("host");
        QLMPopupManager::instance().showPopup(host);
        run(500);
        // A copy, kept in the fixture so it stays valid for the whole purchase.
        scene = *qlm::data::SceneLibrary::instance().getSceneById("scnteaparty");
    }
    void TearDown() override {
        purchase.reset();
        host.reset();
        ScreenFixture::TearDown();
    }
    qlm::model::User& user() { return *qlm::model::UserManager::instance().user(); }
    void start() {
        // Replaces the flow of an earlier start(), so one test can decline first and then buy.
        purchase = std::make_unique<SceneUnlockPurchase>(*host);
        // The 3 is the picture number that the can't-afford popup is expected to receive; the
        // callback notes the scenes reported as bought.
        purchase->run(scene, 3, [this](const std::string& id) { bought.push_back(id); });
        run(500);
    }
    void answer(const char* kind, bool ok) {
        auto* popup = lastOpened(kind);
        // A failed assertion leaves this helper but not the test that called it, which goes on to
        // its own checks.
        ASSERT_NE(popup, nullptr) << "no " << kind << " popup was opened";
        tap(ok ? *popup->popup->continueBtn()->asset() : *popup->popup->closeBtn()->asset());
        run(500);
    }
    bool owned() {
        const auto& scenes = user().boughtScenes;
        return std::find(scenes.begin(), scenes.end(), "scnteaparty") != scenes.end();
    }

    std::shared_ptr<qlm::ui::GenericSmallPopup> host;
    std::unique_ptr<SceneUnlockPurchase> purchase;
    qlm::data::Scene scene;
    std::vector<std::string> bought;
};

}  // namespace

TEST_F(SceneUnlockPurchaseTest, TheExactPriceBuysTheSceneOnceTheServerAgrees) {
    // The lower limit: a balance equal to the price is enough and must end at exactly 0.
    user().premiumCurrency = scene.premiumCost;
    start();
    // The answer is lined up before the tap that sends the request, and takes effect in settle().
    remote.answer("buyScene", FakeRemoteEndpoint::status("NONE"));
    answer("sceneSale", true);
    ASSERT_EQ(remote.sentCount("buyScene"), 1u);
    EXPECT_EQ(remote.sent.back().args.at(0).asString(), "scnteaparty");
    EXPECT_EQ(user().premiumCurrency, scene.premiumCost) << "nothing taken before the answer";
    settle();
    EXPECT_EQ(user().premiumCurrency, 0);
    EXPECT_TRUE(owned());
    EXPECT_EQ(bought, std::vector<std::string>{"scnteaparty"});
}

TEST_F(SceneUnlockPurchaseTest, ARefusalLeavesTheSceneLockedAndTheRoses) {
    // A hundred roses cover the price, so it is the server that refuses, and the player must keep
    // all of them.
    user().premiumCurrency = 100;
    start();
    remote.always("buyScene", FakeRemoteEndpoint::status("INSUFFICIENT_MONEY"));
    answer("sceneSale", true);
    settle();
    EXPECT_EQ(user().premiumCurrency, 100);
    EXPECT_FALSE(owned());
    EXPECT_TRUE(bought.empty());
}

TEST_F(SceneUnlockPurchaseTest, OneRoseShortLeadsToTheRoseListThatComesBackToTheHost) {
    user().premiumCurrency = scene.premiumCost - 1;
    start();
    answer("sceneSale", true);
    auto* cant = lastOpened("cantAfford");
    ASSERT_NE(cant, nullptr);
    EXPECT_TRUE(cant->premium);
    EXPECT_EQ(cant->shortBy, 1);
    EXPECT_EQ(cant->picture, 3);
    answer("cantAfford", true);
    ASSERT_EQ(lists.size(), 1u);
    EXPECT_EQ(lists.back().list, PurchaseList::Roses);
    // The list gets the host as the place to return to, so the host is closed but must not be
    // disposed yet.
    EXPECT_EQ(lists.back().from, host);
    EXPECT_TRUE(host->closed());
    EXPECT_EQ(remote.sentCount("buyScene"), 0u);
    // The return to the host is not played here, so the flag is cleared to let the host be
    // disposed normally.
    host->dontDispose = false;
}

TEST_F(SceneUnlockPurchaseTest, DecliningAsksNothingAndAnAnswerAfterTheHostHasGoneIsStillBooked) {
    user().premiumCurrency = 100;
    start();
    answer("sceneSale", false);
    EXPECT_EQ(remote.sentCount("buyScene"), 0u);
    EXPECT_EQ(lastOpened("cantAfford"), nullptr);

    start();
    remote.answer("buyScene", FakeRemoteEndpoint::status("NONE"));
    answer("sceneSale", true);
    // Cancelled after the request went out but before its answer: the scene and the roses are
    // still booked, and just the callback to the host is dropped.
    purchase->cancel();
    settle();
    EXPECT_TRUE(owned()) << "the server sold it: the player has it";
    EXPECT_EQ(user().premiumCurrency, 100 - scene.premiumCost);
    EXPECT_TRUE(bought.empty()) << "the host's part is not played once it has gone";
}
