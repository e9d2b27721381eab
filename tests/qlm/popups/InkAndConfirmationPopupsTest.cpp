/*
 * Runs the ink and purchase popups over a real scene entry screen, with a fake server end that
 * records calls and gives prepared answers. The popups are reached through the hooks installed in
 * the setup, so the path from a press on the screen to the overlay is tested too. Pouring ink
 * happens in two stages: the press starts a flight of ink, and the server call follows when it
 * ends. Bottles, ink and roses are then compared before and after the answer. Rows within a test
 * share one fixture, so each puts back what it changed.
 */
#include "qlm/popups/InkAndConfirmationPopups.h"

#include <gtest/gtest.h>

#include "com/tarnwick/utils/Localization.h"

#include "qlm/data/ItemLibrary.h"
#include "qlm/data/SceneLibrary.h"
#include "qlm/hog/HOGEntryScreen.h"
#include "qlm/model/GameNeighbours.h"
#include "qlm/model/UserManager.h"
#include "qlm/popups/CantAffordPopup.h"
#include "qlm/popups/FirstTimeEnergyRefillPopup.h"
#include "qlm/popups/OutOfInkPopup.h"
#include "qlm/popups/PlatformSwitchEnergyRefillPopup.h"
#include "qlm/popups/PowerupSaleConfirmPopup.h"
#include "qlm/ui/QLMPopupManager.h"
#include "qlm/ui/TopBarController.h"
#include "support/ScreenFixture.h"

using qlm::hog::HOGEntryScreen;
using qlm::popups::InkAndConfirmationPopups;
using qlm::popups::OutOfInkPopup;
using qlm::popups::PurchaseList;
using qlm::popups::ScreenNeighbours;
using qlm::popups::events::SceneSelectEvent;
using qlm::ui::QLMPopupManager;
using qlmtest::FakeRemoteEndpoint;

namespace {

// The scene entry screen opens the store's real popups through the hooks the root installs.
class InkAndConfirmationPopupsTest : public qlmtest::ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        // The base setup returns here even when the content is missing; without this check the
        // scene lookup below would be dereferenced with nothing behind it.
        if (contentMissing) return;
        InkAndConfirmationPopups::install(ScreenNeighbours::instance().hooks);
        scene = *qlm::data::SceneLibrary::instance().getSceneById("scnrabbithole");
    }
    void TearDown() override {
        // The screen is let go while the fixture it was shown in still stands.
        screen.reset();
        ScreenFixture::TearDown();
    }

    // Replaces the previous screen, so a row must close its own before opening the next. The 500
    // ms let the popup come up before anything is pressed.
    HOGEntryScreen& open() {
        screen =
            std::make_shared<HOGEntryScreen>(SceneSelectEvent(SceneSelectEvent::SELECT_SCENE, scene, "FIND"));
        screen->setFullscreen();
        QLMPopupManager::instance().showPopup(screen);
        run(500);
        return *screen;
    }
    void closeScreen() {
        screen->close();
        run(1000);
    }
    qlm::model::User& user() { return *qlm::model::UserManager::instance().user(); }
    void holdBottles(std::initializer_list<std::pair<const char*, int>> bottles) {
        // Asks for 1 << 20 (1,048,576) of each kind to go, far more than these tests hand out, so
        // bottles left by an earlier row do not count in the next.
        for (const char* id : {"Energy2", "Energy10", "Energy20", "Energy50"})
            user().removeUserItem(id, 1 << 20);
        for (auto [id, n] : bottles) user().addUserItem(id, n);
    }
    // No entry counts as zero, so callers need not tell a used-up bottle from one never owned.
    int bottles(const char* id) {
        auto* entry = user().getUserItemByName(id);
        return entry ? entry->quantity : 0;
    }
    // The out-of-ink popup that a play press without enough ink opens over the entry screen.
    std::shared_ptr<OutOfInkPopup> pressPlayOutOfInk() {
        // One unit short of the scene's price, the closest case that still refuses to play.
        user().setEnergy(scene.energy - 1);
        open();
        screen->onPlay();
        run(500);
        // Gives null when no overlay opened or it is another kind, so callers assert on the result
        // before using it.
        return std::dynamic_pointer_cast<OutOfInkPopup>(screen->overlay());
    }
    bool topBarDisabled() {
        auto* bar = QLMPopupManager::instance().currentTopBar();
        // Throws instead of returning false, because a missing top bar would otherwise pass for an
        // enabled one.
        if (!bar || !bar->closeBtn)
            throw std::logic_error("the entry screen shows no top bar with a close button");
        return bar->closeBtn->disabled();
    }

    qlm::data::Scene scene;
    std::shared_ptr<HOGEntryScreen> screen;
};

}  // namespace

// The two modes are told apart by button, title and message. Bottles of two and twenty do not lead
// to a refill, even when several are held.
TEST_F(InkAndConfirmationPopupsTest, OutOfInkOffersABottleOnlyForTheTenAndTheFiftyBottles) {
    struct Case {
        const char* name;
        std::initializer_list<std::pair<const char*, int>> held;
        OutOfInkPopup::Mode mode;
    };
    const Case cases[] = {
        {"no bottles", {}, OutOfInkPopup::Mode::GetMore},
        {"only gift bottles", {{"Energy2", 3}, {"Energy20", 1}}, OutOfInkPopup::Mode::GetMore},
        {"a ten", {{"Energy10", 1}}, OutOfInkPopup::Mode::Refill},
        {"a fifty", {{"Energy50", 1}}, OutOfInkPopup::Mode::Refill},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        holdBottles(c.held);
        // The call counts at the end of the row must not include calls of earlier rows.
        remote.sent.clear();
        auto ink = pressPlayOutOfInk();
        ASSERT_NE(ink, nullptr) << "the play press opened no out-of-ink popup over the screen";
        EXPECT_EQ(ink->mode(), c.mode);
        bool refill = c.mode == OutOfInkPopup::Mode::Refill;
        EXPECT_EQ(ink->child("BuyBtn")->visible(), refill);
        EXPECT_EQ(ink->child("ContinueBtn")->visible(), !refill);
        auto& strings = tarnwick::utils::Localization::instance();
        EXPECT_EQ(ink->titleTxt()->text(), strings.getString(refill ? "REFILL_TITLE" : "GET_MORE_TITLE"));
        EXPECT_EQ(ink->messageTxt()->text(),
                  strings.getString(refill ? "REFILL_MESSAGE" : "GET_MORE_MESSAGE"));
        EXPECT_TRUE(topBarDisabled());
        // Closing is neither a refill nor a start: the counts below stay at zero for both calls.
        tap(*ink->closeBtn()->asset());
        run(500);
        EXPECT_FALSE(topBarDisabled()) << "closing gives the top bar its buttons back";
        EXPECT_EQ(screen->overlay(), nullptr);
        EXPECT_EQ(remote.sentCount("consumeItem"), 0u);
        EXPECT_EQ(remote.sentCount("startScene"), 0u);
        closeScreen();
    }
}

TEST_F(InkAndConfirmationPopupsTest, RefillPoursOneTenBottleHoweverOftenItIsPressed) {
    // With a ten and a fifty in stock, the ten is the one poured and the fifty stays.
    holdBottles({{"Energy10", 1}, {"Energy50", 1}});
    auto ink = pressPlayOutOfInk();
    ASSERT_NE(ink, nullptr);
    rt::Value poured = FakeRemoteEndpoint::envelope("NONE");
    // The answer carries the new ink level. The player must stand at this 19 once the answer has
    // been handled.
    poured.set("energy", 19);
    remote.answer("consumeItem", poured);
    tap(*ink->mainBtn()->asset());
    tap(*ink->mainBtn()->asset());
    // Sends the click event straight to the button on top of the two taps, so a repeat that does
    // not come from a touch is covered too.
    ink->mainBtn()->dispatchEventWith(tarnwick::ui::AnimButtonEvent::BUTTON_CLICK);
    EXPECT_TRUE(ink->mainBtn()->disabled());
    // The two runs close in on the end of the flight: nothing is sent after 1400 ms, and by 1600
    // ms the call is out and the popup closed.
    run(1400);
    EXPECT_FALSE(ink->closed()) << "the popup stays while the ink flies";
    EXPECT_EQ(remote.sentCount("consumeItem"), 0u);
    EXPECT_TRUE(topBarDisabled());
    run(200);
    EXPECT_TRUE(ink->closed());
    EXPECT_FALSE(topBarDisabled());
    // An assertion, since the next line reads the last call and needs one to exist.
    ASSERT_EQ(remote.sentCount("consumeItem"), 1u);
    EXPECT_EQ(remote.sent.back().args.at(0).asString(), "Energy10");
    settle();
    EXPECT_EQ(bottles("Energy10"), 0);
    EXPECT_EQ(bottles("Energy50"), 1);
    EXPECT_EQ(user().energy(), 19);
    // Waits well past another flight to show that the extra presses were dropped, not put off.
    run(2000);
    EXPECT_EQ(remote.sentCount("consumeItem"), 1u);
    closeScreen();
}

TEST_F(InkAndConfirmationPopupsTest, RefillRefusedByTheServerGivesTheBottleBack) {
    holdBottles({{"Energy50", 1}});
    auto ink = pressPlayOutOfInk();
    ASSERT_NE(ink, nullptr);
    // The refusal comes after the bottle was sent off, so the stock has to be put right: one fifty
    // again, and the ink still one short.
    remote.answer("consumeItem", FakeRemoteEndpoint::status("ENERGY_FULL"));
    tap(*ink->mainBtn()->asset());
    run(1600);
    ASSERT_EQ(remote.sentCount("consumeItem"), 1u);
    EXPECT_EQ(remote.sent.back().args.at(0).asString(), "Energy50");
    settle();
    EXPECT_EQ(bottles("Energy50"), 1);
    EXPECT_EQ(user().energy(), scene.energy - 1);
    closeScreen();
}

TEST_F(InkAndConfirmationPopupsTest, GetMoreSendsTheEntryScreenToTheInkListAndBack) {
    holdBottles({});
    auto ink = pressPlayOutOfInk();
    ASSERT_NE(ink, nullptr);
    // The same main button that pours in refill mode leads to the purchase list when there is no
    // bottle to pour.
    tap(*ink->mainBtn()->asset());
    run(500);
    EXPECT_TRUE(ink->closed());
    ASSERT_EQ(lists.size(), 1u);
    EXPECT_EQ(lists.back().list, PurchaseList::Ink);
    // The way back is the entry screen, not the ink popup, which has closed by then.
    EXPECT_EQ(lists.back().from, screen) << "the ink list returns to the entry screen";
    EXPECT_TRUE(screen->closed());
    // The screen is closed but must survive, since the list will return to it. The flag is cleared
    // again because no list brings it back in this test.
    EXPECT_TRUE(screen->dontDispose);
    screen->dontDispose = false;
}

TEST_F(InkAndConfirmationPopupsTest, PowerupPackAtTheExactPriceIsConfirmedOneRoseShortIsNot) {
    auto* pack = qlm::data::ItemLibrary::instance().getItemByName("pack_multiplier_5");
    // Price minus 0 and price minus 1: the exact price is enough, and one rose less opens the
    // other popup with 1 as the amount needed.
    for (int shortBy : {0, 1}) {
        SCOPED_TRACE(shortBy);
        user().premiumCurrency = pack->cost - shortBy;
        remote.sent.clear();
        open();
        // Taken before the purchase, so the result is measured as a gain of 5 whatever the player
        // already owned.
        long owned = stats->itemQuantity("multiplierHint");
        screen->onMultiplierBuy();
        run(500);
        if (shortBy) {
            auto cant = std::dynamic_pointer_cast<qlm::popups::CantAffordPopup>(screen->overlay());
            ASSERT_NE(cant, nullptr);
            EXPECT_TRUE(cant->premium());
            EXPECT_EQ(cant->moneyNeeded(), 1);
            EXPECT_TRUE(cant->child("FlairGraphics")->visible());
            tap(*cant->closeBtn()->asset());
            run(500);
        } else {
            auto confirm = std::dynamic_pointer_cast<qlm::popups::PowerupSaleConfirmPopup>(screen->overlay());
            ASSERT_NE(confirm, nullptr);
            EXPECT_EQ(confirm->item().internalId, "pack_multiplier_5");
            remote.answer("purchaseItem", FakeRemoteEndpoint::status("NONE"));
            tap(*confirm->buyBtn()->asset());
            run(500);
            ASSERT_EQ(remote.sentCount("purchaseItem"), 1u);
            EXPECT_EQ(remote.sent.back().args.at(0).asString(), "pack_multiplier_5");
            EXPECT_TRUE(remote.sent.back().args.at(1).asBool());
            // The call has gone out but its answer is still to be handled; roses and hints change
            // together after `settle`.
            EXPECT_EQ(user().premiumCurrency, pack->cost) << "no roses taken before the server's answer";
            settle();
            EXPECT_EQ(stats->itemQuantity("multiplierHint"), owned + 5);
            EXPECT_EQ(user().premiumCurrency, 0);
        }
        EXPECT_EQ(remote.sentCount("purchaseItem"), shortBy ? 0u : 1u);
        closeScreen();
    }
}

TEST_F(InkAndConfirmationPopupsTest, FreeRefillFillsTheInkOnceOverTheInnermostOverlay) {
    holdBottles({});
    // Gives two layers: the entry screen and, over it, the out-of-ink popup. The notice must land
    // on the second.
    auto ink = pressPlayOutOfInk();
    ASSERT_NE(ink, nullptr);
    auto& users = qlm::model::UserManager::instance();
    user().setEnergy(4);
    EXPECT_FALSE(InkAndConfirmationPopups::showFreeRefillIfDue()) << "nothing earned yet";
    users.showFreeEnergyRefillPopupOnHogClose = true;
    EXPECT_TRUE(InkAndConfirmationPopups::showFreeRefillIfDue());
    // The ink is full as soon as the call returns, before the notice is up, and the flag is spent.
    // That is why the second call further down finds nothing due.
    EXPECT_EQ(user().energy(), 50);
    EXPECT_FALSE(users.showFreeEnergyRefillPopupOnHogClose);
    run(500);
    auto notice = std::dynamic_pointer_cast<qlm::popups::FirstTimeEnergyRefillPopup>(ink->overlay());
    ASSERT_NE(notice, nullptr) << "the notice goes over the innermost open overlay";
    EXPECT_EQ(notice->buttonTxt()->text(), tarnwick::utils::Localization::instance().getString("THANKS"));
    EXPECT_FALSE(InkAndConfirmationPopups::showFreeRefillIfDue());
    tap(*notice->continueBtn()->asset());
    run(500);
    EXPECT_TRUE(notice->closed());
    EXPECT_EQ(remote.sentCount("updateEnergy"), 0u);
    closeScreen();
}

TEST_F(InkAndConfirmationPopupsTest, PlatformRewardNamesTheRunningPlatformAndLeavesTheTopBar) {
    struct Case {
        const char* platform;
        const char* word;
    };
    for (auto [platform, word] : {Case{"ANDROID", "Android"}, Case{"AMAZON", "Amazon"}}) {
        SCOPED_TRACE(platform);
        std::string running = platform;
        // The hook keeps its own copy of the name, because it outlives this round of the loop.
        qlm::model::GameNeighbours::instance().hooks.platform = [running] { return running; };
        user().platformRefillReceived = false;
        EXPECT_FALSE(InkAndConfirmationPopups::showPlatformRewardIfDue(user()));
        EXPECT_EQ(QLMPopupManager::instance().numPopups(), 0);
        user().platformRefillReceived = true;
        // With a screen already up, the reward is accepted but has to wait: the top bar stays
        // enabled, and the popup appears after the screen closes.
        open();
        ASSERT_TRUE(InkAndConfirmationPopups::showPlatformRewardIfDue(user()));
        EXPECT_FALSE(topBarDisabled());
        closeScreen();
        run(500);
        auto reward = std::dynamic_pointer_cast<qlm::popups::PlatformSwitchEnergyRefillPopup>(
            QLMPopupManager::instance().currentPopup());
        ASSERT_NE(reward, nullptr) << "the reward waits behind the screen already showing";
        EXPECT_NE(reward->messageTxt()->text().find(word), std::string::npos) << reward->messageTxt()->text();
        EXPECT_EQ(reward->buttonTxt()->text(), tarnwick::utils::Localization::instance().getString("GREAT"));
        // The reward has to be closed before the next platform, whose round starts by expecting no
        // popups at all.
        tap(*reward->continueBtn()->asset());
        run(500);
        EXPECT_TRUE(reward->closed());
    }
}
