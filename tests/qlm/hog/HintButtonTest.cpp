// A power-up button on the compiled power-up movie of the scene HUD: what it shows with and
// without units, a use and its recharge, and the purchase of a pack through the store's popups
// and "purchaseItem" on the fake endpoint, each purchase closing with one popup-close event.
#include <gtest/gtest.h>

#include "com/tarnwick/ui/AnimPopup.h"
#include "com/tarnwick/ui/UiLibraries.h"
#include "qlm/data/ItemLibrary.h"
#include "qlm/hog/HiddenObjectHUDEvent.h"
#include "qlm/hog/HintButton.h"
#include "qlm/model/UserManager.h"
#include "runtime/anim/Movie.h"
#include "support/EventRecorder.h"
#include "support/ScreenFixture.h"

namespace qlm::hog {
namespace {

using tarnwick::ui::AnimPopupEvent;

// Drives a real SwapHintButton on the compiled movie and records the events it sends. Each test
// calls make, which stocks the user, builds the movie and button and subscribes to four event
// types; taps and run then move things on, and the test reads the button's parts, the user's
// balances and the recorded events. The button, the movie and the event list are shared fixture
// state, so a test that builds several buttons has to clear up between them, as the purchase test
// does at the end of each case.
class HintButtonTest : public qlmtest::ScreenFixture {
protected:
    // The button goes first because it was built on the base fixture's ticker and on a movie
    // placed on its stage. The null check covers tests that have already disposed of their button.
    void TearDown() override {
        if (button) button->dispose();
        button.reset();
        ScreenFixture::TearDown();
    }
    model::User& user() { return *model::UserManager::instance().user(); }
    // Units are added before the button is built, so it starts with them in stock. With 0 nothing
    // is added, and nothing is taken away either: units left from an earlier button would still
    // count.
    SwapHintButton& make(int units) {
        if (units > 0) user().addUserItem("swapperHint", units);
        movie = tarnwick::ui::UiLibraries::create("HOG_GUI", "HintMovie");
        movie->setPosition(300, 300);
        stage.addChild(movie);
        button = std::make_unique<SwapHintButton>(movie, 10000, &ticker);
        for (auto type : {HiddenObjectHUDEvent::HINT_CLICK, HiddenObjectHUDEvent::BUY_CLICK,
                          HiddenObjectHUDEvent::MULTIPLIER_COOLDOWN_DONE, AnimPopupEvent::POPUP_CLOSE})
            subs += button->addEventListener(type, [this](rt::Event& e) { events.push_back(e.type()); });
        return *button;
    }
    // Compares the movie's current frame with the frame each label sits on, so a face is named
    // only when the playhead stands exactly there. Any other frame, or a button without a movie,
    // gives "?".
    std::string face() const {
        auto* m = button->movie();
        for (const char* label : {"up", "over", "down", "off"})
            if (m && m->hasLabel(label) && m->frameOfLabel(label) == m->currentFrame()) return label;
        return "?";
    }
    int count(std::string_view type) const {
        return static_cast<int>(std::count(events.begin(), events.end(), type));
    }

    std::shared_ptr<rt::DisplayObject> movie;
    std::unique_ptr<SwapHintButton> button;
    std::vector<std::string> events;
    rt::SubscriptionBag subs;
};

TEST_F(HintButtonTest, WithoutUnitsTheBuyButtonShowsAndThePressDoesNothing) {
    auto& b = make(0);
    EXPECT_TRUE(b.buyButton()->asset()->visible());
    EXPECT_FALSE(b.quantityLabel()->visible());
    EXPECT_EQ(face(), "off");
    EXPECT_EQ(b.icon()->name(), "Swapper");
    EXPECT_EQ(tarnwick::core::AnimMovieWrapper::findChild(*movie, "Multiplier"), nullptr);
    tap(*b.asset());
    EXPECT_EQ(count(HiddenObjectHUDEvent::HINT_CLICK), 0);
    EXPECT_FALSE(b.ready());
    // Disabled and enabled again: the face answers, the buy button stays disabled.
    b.disable();
    b.enable();
    EXPECT_FALSE(b.disabled());
    EXPECT_TRUE(b.buyButton()->disabled());
}

// The unit is spent at the press, not when the recharge ends, so the buy button and the ice are
// visible together for the whole recharge.
TEST_F(HintButtonTest, TheLastUnitsPressShowsTheBuyButtonBesideTheRunningRecharge) {
    auto& b = make(1);
    EXPECT_FALSE(b.buyButton()->asset()->visible());
    EXPECT_EQ(b.quantityLabel()->text(), "1");
    EXPECT_EQ(face(), "up");
    tap(*b.asset());
    EXPECT_EQ(count(HiddenObjectHUDEvent::HINT_CLICK), 1);
    EXPECT_EQ(b.quantity(), 0);
    EXPECT_TRUE(b.buyButton()->asset()->visible());
    EXPECT_TRUE(b.ice()->visible());
    // One 20 ms step leaves 9980 ms: nine whole seconds plus one reads "10".
    run(20, 20);
    EXPECT_EQ(b.countdownLabel()->text(), "10");
    EXPECT_FLOAT_EQ(b.countdownLabel()->fontSize(), 50);
    tap(*b.asset());
    EXPECT_EQ(count(HiddenObjectHUDEvent::HINT_CLICK), 1) << "presses during the recharge do nothing";
    // With the step already run this makes 10020 ms, just past the 10000 ms recharge. The face
    // then goes to "off" rather than "up", since no unit is left.
    run(10000, 20);
    EXPECT_EQ(count(HiddenObjectHUDEvent::MULTIPLIER_COOLDOWN_DONE), 1);
    EXPECT_FALSE(b.ice()->visible());
    EXPECT_EQ(b.countdownLabel()->text(), "");
    EXPECT_TRUE(b.buyButton()->asset()->visible());
    EXPECT_EQ(face(), "off");
}

// Each case sets a price, a balance and an answer, then follows one of two paths from the buy
// click: the can't-afford popup on to the purchase list, or the sale popup on to the request.
// Roses are premiumCurrency and gold is gameCurrency.
TEST_F(HintButtonTest, APackIsPaidInTheCurrencyItIsPricedIn) {
    struct Case {
        const char* name;
        bool gold;
        int shortBy;
        bool confirm;
        const char* answer;
    };
    const Case cases[] = {
        {"roses short", false, 18, false, "NONE"},
        {"gold short", true, 1, false, "NONE"},
        {"roses enough", false, 0, true, "NONE"},
        {"gold enough", true, 0, true, "NONE"},
        {"confirmation declined", false, 0, false, "NONE"},
        {"server refuses", false, 0, true, "INSUFFICIENT_MONEY"},
    };
    // The cast allows the currency of the library's own item to be switched per case; the item is
    // shared, so the last line of the test sets it back to roses.
    auto* pack = const_cast<data::Item*>(data::ItemLibrary::instance().getItemByName("pack_swapper_5"));
    ASSERT_TRUE(pack);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        pack->premium = !c.gold;
        // Only the currency the pack is priced in is tight; the other holds 100. For "roses short"
        // the user has cost - 18 roses, so the popup must report 18 and not look at the gold.
        user().premiumCurrency = c.gold ? 100 : pack->cost - c.shortBy;
        user().gameCurrency = c.gold ? pack->cost - c.shortBy : 100;
        int roses = user().premiumCurrency, gold = user().gameCurrency;
        auto& b = make(0);
        remote.sent.clear();
        opened.clear();
        // Cleared after make, so the counts below cover this case's click alone.
        events.clear();
        b.onBuyClick();
        run(500);
        EXPECT_EQ(count(HiddenObjectHUDEvent::BUY_CLICK), 1);
        if (c.shortBy > 0) {
            auto* cant = lastOpened("cantAfford");
            ASSERT_TRUE(cant);
            EXPECT_EQ(cant->shortBy, c.shortBy);
            EXPECT_EQ(cant->premium, !c.gold);
            EXPECT_EQ(cant->picture, 5);
            tap(*cant->popup->continueBtn()->asset());
            run(500);
            ASSERT_FALSE(lists.empty());
            EXPECT_EQ(lists.back().list, c.gold ? popups::PurchaseList::Gold : popups::PurchaseList::Roses);
            // Going on from the can't-afford popup leads to the list for the missing currency and
            // must not send a purchase.
            EXPECT_EQ(remote.sentCount("purchaseItem"), 0u);
        } else {
            auto* sale = lastOpened("powerupSale");
            ASSERT_TRUE(sale);
            // The answer is set before the tap, because the tap is what sends the request.
            if (c.confirm) remote.answer("purchaseItem", qlmtest::FakeRemoteEndpoint::status(c.answer));
            tap(c.confirm ? *sale->popup->continueBtn()->asset() : *sale->popup->closeBtn()->asset());
            run(500);
            settle();
            // Units and money move only when the sale is confirmed and the server answers "NONE".
            // A declined sale sends nothing; a refused one sends a request, yet leaves the count
            // at 0 and both balances as they were.
            bool bought = c.confirm && std::string(c.answer) == "NONE";
            ASSERT_EQ(remote.sentCount("purchaseItem"), c.confirm ? 1u : 0u);
            if (c.confirm) {
                EXPECT_EQ(remote.sent.back().args.at(0).asString(), "pack_swapper_5");
                EXPECT_EQ(remote.sent.back().args.at(1).asBool(), !c.gold) << "paid in roses";
            }
            EXPECT_EQ(b.quantity(), bought ? 5 : 0);
            EXPECT_TRUE(!bought || b.ready());
            EXPECT_EQ(b.buyButton()->asset()->visible(), !bought);
            EXPECT_EQ(user().premiumCurrency, bought && !c.gold ? roses - pack->cost : roses);
            EXPECT_EQ(user().gameCurrency, bought && c.gold ? gold - pack->cost : gold);
        }
        EXPECT_EQ(count(AnimPopupEvent::POPUP_CLOSE), 1) << "one close for the pause to pair with";
        button->dispose();
        button.reset();
        movie->removeFromParent(true);
        // The user outlives the button, so the five units of a successful purchase would otherwise
        // show up in the next case, whose make(0) expects none. The entry can be missing when
        // nothing was bought.
        if (auto* item = user().getUserItemByName("swapperHint")) item->quantity = 0;
        run(500);
    }
    pack->premium = true;
}

}  // namespace
}  // namespace qlm::hog
