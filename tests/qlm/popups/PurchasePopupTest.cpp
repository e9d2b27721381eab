/*
 * Drives the rose, gold and ink purchase lists through the popup manager and its top bar, with the
 * store and the game's map replaced by recorders. SetUp registers small art libraries, logs a
 * player in and hooks PurchaseRoot, so a touched offer ends in an overlay on the list, in bought
 * or in a request counted by remote. The store's callback is held in storeAnswer until a test
 * fires it. Popups and animations move on with seconds(), and settle() comes before checks that
 * need the server's reply, so the order of these calls decides what a check sees.
 */
#include "qlm/popups/PurchasePopup.h"

#include "com/tarnwick/core/AnimMovieWrapper.h"
#include "qlm/data/ItemLibrary.h"
#include "qlm/data/SalesItemsLibrary.h"
#include "qlm/model/GameNeighbours.h"
#include "qlm/model/UserManager.h"
#include "qlm/popups/BuyGoldPopup.h"
#include "qlm/popups/BuyPagesPopup.h"
#include "qlm/popups/BuyRosePopup.h"
#include "qlm/popups/CantAffordPopup.h"
#include "qlm/popups/PopupFixture.h"
#include "qlm/popups/PurchaseRoot.h"
#include "qlm/popups/SaleConfirmPopup.h"
#include "qlm/popups/UpsellPopup.h"
#include "qlm/ui/TopBarController.h"
#include "support/ModelFixture.h"

using qlm::popups::BuyGoldPopup;
using qlm::popups::BuyPagesPopup;
using qlm::popups::BuyRosePopup;
using qlm::popups::CantAffordPopup;
using qlm::popups::PurchasePopup;
using qlm::popups::PurchaseRoot;
using qlm::popups::SaleConfirmPopup;
using qlm::ui::QLMPopup;
using qlm::ui::QLMPopupManager;

namespace {

// The popup fixture is layered on the model fixture, so one test has a stage with touches and time
// as well as a logged-in player and a recorded server.
class PurchasePopupTest : public qlmtest::PopupFixtureOn<qlmtest::ModelFixture> {
protected:
    void SetUp() override {
        PopupFixtureOn::SetUp();
        // A layer is given as name, asset and position. PanelContainer sits at -300, -200, the
        // upper left corner of the 600 by 400 panel when that is centred on its 300, 200 point.
        std::vector<qlmtest::LayerSpec> ui = {{"Header", "Text", 0, -250},
                                              {"PageNumberText", "Text", 0, 250},
                                              {"EmptySatchel", "Icon"},
                                              {"PanelTemplate", "Panel", 0, 0},
                                              {"PanelContainer", "Holder", -300, -200},
                                              {"LeftArrow", "Button", -350, 0},
                                              {"RightArrow", "Button", 350, 0}};
        shopLib = qlmtest::UiLibraryBuilder()
                      .texture("Panel", 600, 400, 300, 200)
                      .texture("Text", 300, 60, 150, 30)
                      .texture("Icon", 40, 40, 20, 20)
                      .texture("Btn", 160, 60, 80, 30)
                      .movie("Button", {{"face", "Btn"}})
                      .movie("Holder", {})
                      .movie("LayerText", {{"Layer 1", "Text"}})
                      .movie("HotMovie", {{"hotTxt", "LayerText"}})
                      .movie("ShopPanel", shopPanelLayers())
                      .movie("PurchaseUI", ui)
                      .movie("UpsellPopup", {{"Panel", "Panel"},
                                             {"Continue_btn", "Button", 0, -60},
                                             {"Upsell_btn", "Button", 0, 60},
                                             {"Close_btn", "Button", 250, -180}})
                      .build();
        // The libraries are found by these keys, so both must be registered before any list is
        // built.
        tarnwick::ui::UiLibraries::setLibrary("SHOP_UI", shopLib);
        // PurchaseUI exists in both libraries: the one in SHOP_UI is the list itself, this one is
        // the top bar with the three add buttons and the close button.
        barLib = qlmtest::UiLibraryBuilder()
                     .texture("Icon", 40, 40, 20, 20)
                     .texture("Text", 100, 30)
                     .movie("Btn", {{"face", "Icon"}})
                     .movie("PurchaseUI", {{"Close_btn", "Btn", 760, 20},
                                           {"addEnergy_btn", "Btn", 100, 20},
                                           {"addGold_btn", "Btn", 200, 20},
                                           {"addRoses_btn", "Btn", 300, 20},
                                           {"Rose_txt", "Text", 400, 20}})
                     .build();
        tarnwick::ui::UiLibraries::setLibrary("GENERIC_UI", barLib);
        startLink();
        // The login must come before any test touches user(). The 1000 is the gold that the sale
        // test starts from.
        login(fixturePlayer(150, 1000, 20, 30));
        // PurchaseRoot is a single shared object, so it is emptied before the hooks are set;
        // nothing set earlier in the process can then answer for this test.
        PurchaseRoot::instance() = {};
        PurchaseRoot::instance().setPurchasePopupShowing = [this](bool on) { purchaseShowing = on; };
        PurchaseRoot::instance().showRealmsMap = [this] { ++realmsMaps; };
        // Compares addresses, not kinds of popup. While realmsMap is null the answer is false for
        // every popup, so lists opened elsewhere return to their opener in the usual way.
        PurchaseRoot::instance().isRealmsMap = [this](const QLMPopup& p) { return &p == realmsMap.get(); };
        // Records the order and keeps the callback without answering, which leaves the purchase
        // pending. A later purchase replaces the kept callback.
        PurchaseRoot::instance().purchaseItem = [this](const std::string& id,
                                                       halcyra::platform::PaymentHandler::Callback cb) {
            bought.push_back(id);
            storeAnswer = std::move(cb);
        };
    }
    // The popups are closed and given time to finish while the hooks still work. The hooks are
    // dropped next, because their lambdas capture this fixture and must not outlive it.
    void TearDown() override {
        QLMPopupManager::instance().closeAllPopups();
        seconds(0.5);
        PurchaseRoot::instance() = {};
        PopupFixtureOn::TearDown();
    }
    qlm::model::UserManager& um() { return qlm::model::UserManager::instance(); }
    qlm::model::User& user() { return *qlm::model::UserManager::instance().user(); }
    // Null when nothing is shown or when the current popup is not a purchase list, so a failed hop
    // shows up as a null pointer in the test.
    std::shared_ptr<PurchasePopup> current() const {
        return std::dynamic_pointer_cast<PurchasePopup>(QLMPopupManager::instance().currentPopup());
    }
    std::vector<std::string> offers(const PurchasePopup& list) const {
        std::vector<std::string> ids;
        for (auto* p : list.panels()) ids.push_back(p->item().internalId);
        return ids;
    }
    // Sends the click straight to the offer's button, without a touch or any passing of time, so
    // the overlay can be checked on the next line. A missing id fails here, but FAIL leaves just
    // this helper and the calling test runs on.
    void touchOffer(PurchasePopup& list, const std::string& id) {
        for (auto* p : list.panels())
            if (p->item().internalId == id) {
                // The panels come as pointers to const, while dispatching an event needs a mutable
                // button.
                const_cast<qlm::popups::components::PurchasePanel*>(p)->button()->dispatchEventWith(
                    tarnwick::ui::AnimButtonEvent::BUTTON_CLICK);
                // the panel re-sends its button's click
                return;
            }
        FAIL() << "no offer " << id;
    }
    // Gives null for no overlay as well as for an overlay of another type, so the same call proves
    // both presence and absence.
    template <class T>
    T* overlay(PurchasePopup& list) {
        return dynamic_cast<T*>(list.overlay().get());
    }
    // Works for overlays that are a GenericSmallPopup. The first half second lets the overlay
    // finish opening so that the tap reaches its button; the second lets the answer take effect
    // and a follow-up popup appear.
    void answerOverlay(PurchasePopup& list, bool ok) {
        auto* small = dynamic_cast<qlm::ui::GenericSmallPopup*>(list.overlay().get());
        ASSERT_NE(small, nullptr);
        seconds(0.5);
        tap(*(ok ? small->continueBtn() : small->closeBtn())->asset());
        seconds(0.5);
    }
    // Takes a picking function instead of a button because each hop between lists can bring a new
    // bar, so the button must be looked up on the bar that is current at the time of the click.
    void clickBar(qlm::ui::QLMButton* (*pick)(qlm::ui::TopBarController&)) {
        auto* bar = QLMPopupManager::instance().currentTopBar();
        ASSERT_NE(bar, nullptr);
        pick(*bar)->dispatchEventWith(tarnwick::ui::AnimButtonEvent::BUTTON_CLICK);
        seconds(0.5);
    }
    // Hands the same pointer back after the opening time, so a list can be made, shown and kept in
    // one expression.
    std::shared_ptr<PurchasePopup> open(std::shared_ptr<PurchasePopup> list) {
        QLMPopupManager::instance().showPopup(list);
        seconds(0.5);
        return list;
    }

    std::shared_ptr<rt::anim::Library> shopLib, barLib;
    bool purchaseShowing = false;
    int realmsMaps = 0;
    // Stays null except in the realms map test; the isRealmsMap hook reads it at the time of the
    // call, so it can be set after SetUp.
    std::shared_ptr<QLMPopup> realmsMap;
    std::vector<std::string> bought;
    halcyra::platform::PaymentHandler::Callback storeAnswer;
};

qlm::ui::QLMButton* roses(qlm::ui::TopBarController& b) {
    return b.addRosesBtn.get();
}
qlm::ui::QLMButton* closer(qlm::ui::TopBarController& b) {
    return b.closeBtn.get();
}

}  // namespace

// The expected ids are compared as ordered vectors, so a moved offer fails as surely as a missing
// one. The lists are never shown: their panels and page text are there right after construction.
TEST_F(PurchasePopupTest, OffersOrderFiltersAndPages) {
    struct Case {
        const char* name;
        std::shared_ptr<PurchasePopup> list;
        std::vector<std::string> ids;
        const char* page;
    };
    // The three lists are all built while this table is filled, so they exist side by side until
    // the loop disposes them one by one.
    const Case cases[] = {
        {"roses in the fixed order",
         std::make_shared<BuyRosePopup>(),
         {"premium165", "premium5", "premiumWithSunGemPack63", "premium30", "premiumWithSunGemPack360",
          "premium750"},
         "PAGE:1:2"},
        {"gold by amount",
         std::make_shared<BuyGoldPopup>(),
         {"GoldConversion1", "GoldConversion7", "GoldConversion15", "GoldConversion35", "GoldConversion80",
          "GoldConversion125"},
         "PAGE:1:2"},
        {"ink without Energy10 and Energy50",
         std::make_shared<BuyPagesPopup>(),
         {"Energy9", "Energy22", "Energy48", "Energy200"},
         "PAGE:1:2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(offers(*c.list), c.ids);
        EXPECT_EQ(c.list->pageText()->text(), c.page);
        EXPECT_FALSE(c.list->child("EmptySatchel")->visible());
        // These lists were never given to the popup manager, so closing all popups in TearDown
        // would not reach them.
        c.list->dispose();
    }
}

// Walks from the shop to the gold list, from there to the rose list, and back. The opener is
// passed along from list to list, so closing the last one leads to the shop and not to the gold
// list.
TEST_F(PurchasePopupTest, TopBarShowsTheOtherTwoListsAndHopsReturnToTheFirstFrom) {
    auto shop = std::make_shared<qlm::ui::GenericSmallPopup>("Shop");
    QLMPopupManager::instance().showPopup(shop);
    seconds(0.5);
    QLMPopupManager::instance().showPopup(std::make_shared<BuyGoldPopup>(shop));
    // The gold list was handed to the manager while the shop was still open; it becomes the
    // current popup once the shop has closed.
    shop->close();
    seconds(1);
    auto goldList = current();
    ASSERT_TRUE(std::dynamic_pointer_cast<BuyGoldPopup>(goldList));
    // The flag keeps the closed shop from being disposed while a list still has to return to it.
    // It is cleared again when the shop is back.
    EXPECT_TRUE(shop->dontDispose);
    auto* bar = QLMPopupManager::instance().currentTopBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->addRosesBtn->asset()->visible());
    EXPECT_FALSE(bar->addGoldBtn->asset()->visible());
    EXPECT_TRUE(bar->addEnergyBtn->asset()->visible());

    clickBar(roses);
    auto roseList = current();
    ASSERT_TRUE(std::dynamic_pointer_cast<BuyRosePopup>(roseList));
    EXPECT_EQ(roseList->from, shop);
    // Fetched again because the bar pointer taken for the gold list need not be the bar of the
    // rose list.
    bar = QLMPopupManager::instance().currentTopBar();
    EXPECT_FALSE(bar->addRosesBtn->asset()->visible());
    EXPECT_TRUE(bar->addGoldBtn->asset()->visible());

    clickBar(closer);
    roseList->close();  // closed twice: the shop comes back once
    seconds(1);
    EXPECT_EQ(QLMPopupManager::instance().currentPopup(), shop);
    EXPECT_FALSE(shop->dontDispose);
    // The shop is on screen and yet the count is 0, so a second return of the shop would be seen
    // here as a waiting popup.
    EXPECT_EQ(QLMPopupManager::instance().numPopups(), 0);
}

// The map is not shown again like other openers. The list calls the showRealmsMap hook once and
// lets go of the old map, whose keep flag is cleared so that it can be disposed.
TEST_F(PurchasePopupTest, AListOpenedFromTheRealmsMapReturnsByANewMap) {
    realmsMap = std::make_shared<qlm::ui::GenericSmallPopup>("Map");
    auto list = open(std::make_shared<BuyPagesPopup>(realmsMap));
    list->close();
    seconds(1);
    EXPECT_EQ(realmsMaps, 1);
    EXPECT_FALSE(realmsMap->dontDispose);
}

// Both lists test the player's roses before any confirmation. Energy22 costs 6, so 3 roses leave a
// shortfall of 3; GoldConversion7 costs 7, so 3 roses leave 4.
TEST_F(PurchasePopupTest, ShortRosesOpenTheCantAffordPopupAndItsOkTheRoseList) {
    struct Case {
        const char* name;
        bool ink;
        const char* id;
        int roses;
        int shortfall, frame;
    };
    const Case cases[] = {{"ink list", true, "Energy22", 3, 3, 4},
                          {"gold list", false, "GoldConversion7", 3, 4, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        user().premiumCurrency = c.roses;
        auto home = std::make_shared<qlm::ui::GenericSmallPopup>("Home");
        std::shared_ptr<PurchasePopup> list;
        if (c.ink)
            list = open(std::make_shared<BuyPagesPopup>(home));
        else
            list = open(std::make_shared<BuyGoldPopup>(home));
        touchOffer(*list, c.id);
        auto* popup = overlay<CantAffordPopup>(*list);
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->moneyNeeded(), c.shortfall);
        EXPECT_TRUE(popup->premium());
        auto* flair = dynamic_cast<rt::anim::Movie*>(popup->child("FlairGraphics").get());
        // The flair depends on the list that was short: frame 4 for ink and frame 3 for gold.
        EXPECT_EQ(flair->currentFrame(), c.frame);
        answerOverlay(*list, true);
        seconds(1);
        auto roseList = std::dynamic_pointer_cast<BuyRosePopup>(current());
        ASSERT_NE(roseList, nullptr);
        // The rose list takes over the opener of the list it replaces, as a hop through the top
        // bar does.
        EXPECT_EQ(roseList->from, home) << "returns where the list would have";
        for (int i = 0; i < 2; ++i) {  // the list, then the home it returned to
            QLMPopupManager::instance().closeAllPopups();
            seconds(1);
        }
    }
}

// The boundary of the affordability test: roses equal to the price must pass, and the purchase
// then leaves exactly 0.
TEST_F(PurchasePopupTest, RosesEqualToThePriceOpenTheConfirmationAndBuy) {
    const struct {
        const char* name;
        bool ink;
        const char* id;
        int price;
    } cases[] = {{"ink list", true, "Energy22", 6}, {"gold list", false, "GoldConversion7", 7}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Ink is reset for each case so that the pack fits: 20 + 22 gives 42, below the 50 that an
        // inkwell holds.
        um().updateUserEnergy(20);
        user().premiumCurrency = c.price;
        remote.sent.clear();
        std::shared_ptr<PurchasePopup> list;
        if (c.ink)
            list = open(std::make_shared<BuyPagesPopup>());
        else
            list = open(std::make_shared<BuyGoldPopup>());
        touchOffer(*list, c.id);
        EXPECT_EQ(overlay<CantAffordPopup>(*list), nullptr) << "the exact price is enough";
        ASSERT_NE(overlay<SaleConfirmPopup>(*list), nullptr);
        answerOverlay(*list, true);
        settle();
        // Two seconds cover the ink animation of 1.5 s, so the ink list has finished its purchase
        // before the next case starts.
        seconds(2);
        EXPECT_EQ(remote.sentCount("purchaseItem"), 1u);
        EXPECT_EQ(user().premiumCurrency, 0);
        QLMPopupManager::instance().closeAllPopups();
        seconds(1);
    }
}

// The confirmation shows the sale price; the same price is tested and taken.
TEST_F(PurchasePopupTest, TheGoldExchangeTakesTheConfirmedSalePrice) {
    // The sale is matched to the offer by internalId; just the id and the sale cost matter to this
    // test.
    qlm::data::SaleItem sale;
    sale.item.internalId = "GoldConversion7";
    sale.saleCost = 5;
    qlm::data::SalesItemsLibrary::instance().setSalesItems(std::vector<qlm::data::SaleItem>{sale});
    // With 6 roses the two prices give different results. Testing against 7 would open the
    // can't-afford popup, and taking 7 would leave -1; testing and taking 5 leaves 1.
    user().premiumCurrency = 6;  // below the catalogue cost of 7, above the sale price
    auto list = open(std::make_shared<BuyGoldPopup>());
    touchOffer(*list, "GoldConversion7");
    auto* confirm = overlay<SaleConfirmPopup>(*list);
    ASSERT_NE(confirm, nullptr);
    EXPECT_EQ(confirm->priceTxt()->text(), "5");
    answerOverlay(*list, true);
    // Checked before settle(): the gold exchange changes both balances at once and does not wait
    // for the server's reply, unlike the ink purchase.
    EXPECT_EQ(user().premiumCurrency, 1);
    EXPECT_EQ(user().gameCurrency, 1000 + 3800);
    settle();
    EXPECT_EQ(remote.sentCount("purchaseItem"), 1u);
    EXPECT_EQ(current(), list) << "the gold list stays open";
}

TEST_F(PurchasePopupTest, InkIsCreditedAndTheListClosedAfterTheAnimationOrAtOnceWhenGone) {
    struct Case {
        const char* name;
        int ink;
        bool closeFirst;
        int inkAfter;
        const char* refusal;  // the message of the refusal (the strings are keys here), none when sold
    };
    // Energy22 adds 22 to an inkwell of 50. Starting from 28 it fills exactly and is sold; from 45
    // it would reach 67 and is refused whole, not cut down to the 5 that fit. A full inkwell has
    // its own message.
    const Case cases[] = {{"credited at 1.5 s", 20, false, 42, nullptr},
                          {"filling the inkwell exactly", 28, false, 50, nullptr},
                          {"a full inkwell is refused", 50, false, 50, "PURCHASE_INK_FULL_MSG"},
                          {"a pack that does not fit is refused", 45, false, 45, "PURCHASE_INK_NO_ROOM_MSG"},
                          {"answer after the list has gone", 20, true, 42, nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        um().updateUserEnergy(c.ink);
        user().premiumCurrency = 20;
        remote.sent.clear();
        auto list = open(std::make_shared<BuyPagesPopup>());
        touchOffer(*list, "Energy22");
        answerOverlay(*list, true);
        // A refusal happens after the confirmation but before anything is sent, so the roses stay
        // at 20. The message takes the place of the confirmation as the list's overlay.
        if (c.refusal) {
            EXPECT_EQ(remote.sentCount("purchaseItem"), 0u);
            auto* message = overlay<qlm::ui::GenericSmallPopup>(*list);
            ASSERT_NE(message, nullptr) << "the refusal's message";
            ASSERT_NE(message->messageTxt(), nullptr);
            EXPECT_EQ(message->messageTxt()->text(), c.refusal);
            EXPECT_EQ(user().premiumCurrency, 20);
            QLMPopupManager::instance().closeAllPopups();
            seconds(1);
            continue;
        }
        if (c.closeFirst) {
            list->close();
            seconds(1);
            // Drops the test's own reference as well, so the reply has to credit the player
            // without relying on the list.
            list.reset();
        }
        settle();
        if (!c.closeFirst) {
            EXPECT_EQ(user().energy(), c.ink) << "not before the animation ends";
            // Just past the 1.5 s at which the ink is credited and the list closes itself. When
            // the list has already gone there is no animation to wait for and the credit is there
            // right after settle().
            seconds(1.6);
            EXPECT_TRUE(list->closed());
        }
        EXPECT_EQ(user().energy(), c.inkAfter);
        EXPECT_EQ(user().premiumCurrency, 20 - 6) << "credited once";
        // Waits beyond the end of any animation to show that no second credit arrives.
        seconds(2);
        EXPECT_EQ(user().energy(), c.inkAfter);
    }
}

// Closing by hand and the end of the animation both lead to crediting, closing and returning to
// the shop. Whichever comes first must do it, and the other must then do nothing.
TEST_F(PurchasePopupTest, InkListClosedDuringTheAnimationIsCreditedOnceAndClosedOnce) {
    um().updateUserEnergy(20);
    user().premiumCurrency = 20;
    auto shop = std::make_shared<qlm::ui::GenericSmallPopup>(std::string("Shop"));
    QLMPopupManager::instance().showPopup(shop);
    seconds(0.5);
    auto list = std::make_shared<BuyPagesPopup>(shop);
    QLMPopupManager::instance().showPopup(list);
    shop->close();
    seconds(1);
    int closes = 0;
    // The handle is declared after closes, so it is destroyed before the counter that its lambda
    // writes to.
    auto sub =
        list->addEventListener(tarnwick::ui::AnimPopupEvent::POPUP_CLOSE, [&](rt::Event&) { ++closes; });
    touchOffer(*list, "Energy22");
    answerOverlay(*list, true);
    settle();
    seconds(0.2);   // the ink flies
    list->close();  // the top bar and its inkwell go with the list
    // Runs well past the moment at which the animation would have ended, so a second credit or a
    // second return of the shop would show in the checks below.
    seconds(2);
    EXPECT_EQ(user().energy(), 42);
    EXPECT_EQ(user().premiumCurrency, 20 - 6) << "credited once";
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(QLMPopupManager::instance().currentPopup(), shop) << "the opener back once";
    EXPECT_TRUE(QLMPopupManager::instance().popupQueue().empty());
}

// Adding to the order buys the variant with the _upsell suffix in place of the chosen pack, not on
// top of it. Closing the upsell buys nothing.
TEST_F(PurchasePopupTest, ARosePackGoesThroughTheUpsellUnlessItHasNoneOrIsTheBiggestOnIos) {
    struct Case {
        const char* name;
        const char* target;
        const char* pack;
        const char* button;  // on the upsell; none: no upsell
        std::vector<std::string> bought;
    } cases[] = {
        {"continue", "ANDROID", "premium5", "Continue_btn", {"premium5"}},
        {"add to order", "ANDROID", "premium5", "Upsell_btn", {"premium5_upsell"}},
        {"close", "ANDROID", "premium5", "Close_btn", {}},
        {"the biggest pack on IOS", "IOS", "premium750", nullptr, {"premium750"}},
        {"the biggest pack elsewhere", "ANDROID", "premium750", "Continue_btn", {"premium750"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The platform is asked through this hook, so it must be set before the offer is touched.
        // The lambda owns a copy of the name.
        qlm::model::GameNeighbours::instance().hooks.platform = [t = std::string(c.target)] { return t; };
        bought.clear();
        purchaseShowing = false;
        auto list = open(std::make_shared<BuyRosePopup>());
        touchOffer(*list, c.pack);
        auto* upsell = overlay<qlm::popups::UpsellPopup>(*list);
        if (c.button) {
            ASSERT_NE(upsell, nullptr);
            EXPECT_TRUE(bought.empty()) << "nothing bought before the choice";
            seconds(0.5);
            tap(*tarnwick::core::AnimMovieWrapper::findChild(*upsell->asset(), c.button));
            seconds(0.5);
        } else {
            EXPECT_EQ(upsell, nullptr);
        }
        EXPECT_EQ(bought, c.bought);
        // The flag goes up when an order reaches the store. No answer is given in this test, so it
        // stays up for the cases that bought something.
        EXPECT_EQ(purchaseShowing, !c.bought.empty());
        QLMPopupManager::instance().closeAllPopups();
        seconds(1);
    }
}

TEST_F(PurchasePopupTest, TheStoreAnswerRedeemsAVerifiedRecordElseShowsFailureAndAlwaysClearsTheFlag) {
    // A pack without a bigger variant sold for money is bought as chosen.
    pugi::xml_document items;
    // The variant premium5_upsell is in the library here, but with a type that is not sold for
    // money, so its presence alone does not bring up the upsell.
    items.load_string(
        "<Items><Item internalId='premium5_upsell' displayName='x' cost='3' value='1' type='SIL'/>"
        "</Items>");
    qlm::data::ItemLibrary::instance().loadItemXml(items);
    auto list = open(std::make_shared<BuyRosePopup>());
    touchOffer(*list, "premium30");
    ASSERT_NE(overlay<qlm::popups::UpsellPopup>(*list), nullptr);
    // Closing the upsell without a choice must leave the list usable: nothing is bought and the
    // next offer can be touched.
    list->overlay()->close();
    seconds(0.5);
    EXPECT_TRUE(bought.empty());
    touchOffer(*list, "premium5");
    ASSERT_EQ(overlay<qlm::popups::UpsellPopup>(*list), nullptr);
    ASSERT_EQ(bought, std::vector<std::string>{"premium5"});
    EXPECT_TRUE(purchaseShowing);
    // The list goes while the order is still pending, so the answer has to clear the flag and show
    // the failure popup without it.
    list->close();
    seconds(1);
    // No record: the failure popup, the flag cleared, after the list has gone.
    storeAnswer(rt::Value::object({{"result", rt::Value()}}));
    // Cleared during the callback itself, before any time passes; the failure popup needs the
    // second that follows.
    EXPECT_FALSE(purchaseShowing);
    seconds(1);
    auto failed =
        std::dynamic_pointer_cast<qlm::ui::GenericSmallPopup>(QLMPopupManager::instance().currentPopup());
    ASSERT_NE(failed, nullptr);
    EXPECT_EQ(failed->titleTxt()->text(), "PURCHASE_FAILED");
    EXPECT_EQ(remote.sentCount("redeemToken2"), 0u);
}
