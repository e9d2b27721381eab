/*
 * Checks the shop's panel for one placeable object, from the state that picks its buttons through
 * its texts and prices to the events raised by placing, unlocking and selling. Panels are built by
 * make(), which mirrors the shop's own arguments and records the buy and cannot-afford events in
 * `heard`; a recording tracker does the same for analytics. Tests that lead to a confirmation
 * first open a host popup, because the confirmation appears as an overlay on the popup being
 * shown, and then press one of its buttons through answer(). Player, sales list, landmarks and
 * popups are shared state, so cases set what they need and some rely on the order they run in.
 */
#include "qlm/popups/components/ShopIsoPanel.h"

#include "com/tarnwick/analytics/Analytics.h"
#include "qlm/data/SalesItemsLibrary.h"
#include "qlm/iso/LandmarkTracker.h"
#include "qlm/popups/CantAffordPopup.h"
#include "qlm/popups/LockedIsoPopup.h"
#include "qlm/popups/SaleConfirmPopup.h"
#include "qlm/popups/ShopContent.h"
#include "qlm/popups/events/ShopEvent.h"
#include "runtime/render/ColorMatrixFilter.h"

using qlm::popups::components::ShopIsoPanel;
using qlm::popups::events::ShopEvent;
using qlm::ui::QLMPopupManager;
using State = ShopIsoPanel::State;

namespace {

// Keeps analytics as plain text so that tests can compare whole lists. An event becomes
// "action:label:value", a property "key=value", both in the order they were sent.
class RecordingTracker : public tarnwick::analytics::Tracker {
public:
    std::vector<std::string> actions;
    std::vector<std::string> properties;
    void track(tarnwick::analytics::AnalyticsEvent& e, bool) override {
        actions.push_back(tarnwick::core::propToText(e["action"]) + ":" +
                          tarnwick::core::propToText(e["label"]) + ":" +
                          tarnwick::core::propToText(e["value"]));
    }
    void setProperty(const tarnwick::core::Props& p) override {
        // A call may carry several properties; each is stored as an entry of its own, so back() is
        // the last one set.
        for (auto& [k, v] : p) properties.push_back(k + "=" + tarnwick::core::propToText(v));
    }
};

// A copy of what a ShopEvent said, taken while it was being delivered. moneyNeeded is -1 when
// nothing is missing, as for a purchase that went through.
struct Heard {
    std::string type, itemId, display;
    bool premium = false;
    int moneyNeeded = -1;
};

class ShopIsoPanelTest : public qlmtest::ShopContent {
protected:
    void SetUp() override {
        ShopContent::SetUp();
        // A skip in the base class only ends the base SetUp, so without this check the code below
        // would go on with a fixture that was never filled.
        if (IsSkipped()) return;
        tracker = std::make_shared<RecordingTracker>();
        tarnwick::analytics::Analytics::instance().addTracker(tracker);
        // The 1000 is the player's gold, which the selling test relies on when it expects 1060
        // after a sale of 60.
        login(fixturePlayer(150, 1000, 20, 30));
    }
    // A panel as the shop makes it for a sale tab (quantity -1) or the inventory tab.
    std::shared_ptr<ShopIsoPanel> make(const std::string& id, int quantity = -1) {
        // The info object supplies the panel's arguments. A negative quantity stands for a sale
        // tab and passes the cost on; an inventory panel gets -1 and therefore shows no price.
        auto info = object(id);
        auto p =
            std::make_shared<ShopIsoPanel>(info, quantity, info->secondsToBuild(),
                                           quantity < 0 ? info->cost() : -1, info->appeal(), info->premium());
        for (auto type : {ShopEvent::BUY_ISO_OBJECT, ShopEvent::CANT_AFFORD})
            subs += p->addEventListener(type, [this](rt::Event& e) {
                // The cast holds because the listener is added for these two ShopEvent types only.
                auto& s = static_cast<ShopEvent&>(e);
                heard.push_back({s.type(), s.itemId(), s.display(), s.premium(), s.moneyNeeded()});
            });
        return p;
    }
    // A popup for the panels' confirmations to lie over.
    void host() {
        QLMPopupManager::instance().showPopup(std::make_shared<qlm::ui::GenericSmallPopup>("host"));
        // Gives the host half a second to finish opening before a test puts something over it.
        seconds(0.5);
    }
    // The pointer is borrowed from the popup manager and stays good only while the overlay is up.
    // It is null when no popup is shown or when nothing lies over it.
    qlm::ui::QLMPopup* overlay() {
        auto* shown = dynamic_cast<qlm::ui::QLMPopup*>(QLMPopupManager::instance().currentPopup().get());
        return shown ? shown->overlay().get() : nullptr;
    }
    void answer(bool ok) {
        auto* small = dynamic_cast<qlm::ui::GenericSmallPopup*>(overlay());
        // A failed assertion leaves only this helper, so the calling test goes on and reports its
        // own checks too.
        ASSERT_NE(small, nullptr) << "no confirmation over the host";
        // One wait lets the confirmation open before the click and the other lets it close, so
        // that overlay() is up to date for the next step.
        seconds(0.5);
        click(ok ? small->continueBtn() : small->closeBtn());
        seconds(0.5);
    }
    static std::string firstBeacon() {
        // The id is taken from the library instead of being written out, so the tests work with
        // whichever beacon the content lists first; there has to be at least one.
        return tarnwick::iso::IsoTileLibrary::instance().getObjectSubgroup("beacon").front()->tileId();
    }
    static void onSale(const std::string& id, double cost) {
        qlm::data::SaleItem sale;
        sale.item.internalId = id;
        sale.saleCost = cost;
        // Sets a list holding this one sale, so calling it again moves the sale to another object
        // instead of adding to it.
        qlm::data::SalesItemsLibrary::instance().setSalesItems({sale});
    }
    static bool shownPart(const ShopIsoPanel& p, const char* name) {
        auto c = p.part(name);
        // A part that does not exist counts as hidden.
        return c && c->visible();
    }

    std::shared_ptr<RecordingTracker> tracker;
    std::vector<Heard> heard;
    // Holds the listeners of every panel made in the test, so all of them report into the same
    // `heard`; tests clear that list between cases.
    rt::SubscriptionBag subs;
};

}  // namespace

TEST_F(ShopIsoPanelTest, AvailabilityDecidesTheButtonsAndMarks) {
    strings({{"SHOP_PLACE", "Place"}, {"LOCKED", "Locked"}, {"GET_NOW", "Get now"}});
    std::string beacon = firstBeacon();
    struct Case {
        const char* name;
        std::string id;
        int quantity;
        // Changes the shared player or landmark state before the panel is made, since the panel
        // settles its state from what it finds at construction.
        std::function<void()> setup;
        State state;
        bool place, locked, sell, seal, grey;
        const char* text;
    };
    // The order matters, because nothing is undone between cases: the beacon has to be seen locked
    // before a later case unlocks it, and the copy put into the satchel is removed again by the
    // case after it.
    const Case cases[] = {
        {"owned", "cottage", 2, [] {}, State::Owned, true, false, true, false, false, "Place"},
        {"owned beacon", beacon, 1, [] {}, State::Owned, true, false, false, false, false, "Place"},
        {"beacon quests have not unlocked", beacon, -1, [] {}, State::BeaconLocked, false, true, false, false,
         true, "LOCKED"},
        {"unlocked beacon in the satchel", beacon, -1,
         [&] {
             qlm::iso::LandmarkTracker::instance().unlockLandmark(beacon);
             own(beacon, 1, "ISS");
         },
         State::BeaconLocked, false, true, false, false, true, "LOCKED"},
        {"unlocked beacon not placed", beacon, -1,
         [&] {
             qlm::iso::LandmarkTracker::instance().unlockLandmark(beacon);
             // Leaves the beacon unlocked but no longer owned, which is the only combination here
             // that lets a beacon be placed from a sale tab.
             user().items.clear();
         },
         State::BeaconFree, true, false, false, false, false, "PLACE"},
        {"gold object above the level", "bakery", -1, [] {}, State::LevelLocked, false, true, false, true,
         true, "LOCKED"},
        {"rose object above the level", "tower", -1, [] {}, State::Placeable, true, false, false, false,
         false, "PLACE"},
        {"gold object at the level", "cottage", -1, [] {}, State::Placeable, true, false, false, false, false,
         "PLACE"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.setup();
        auto p = make(c.id, c.quantity);
        // The icon is not made by the constructor; without this call isoIcon() would not be ready
        // for the checks below.
        p->loadIcon();
        EXPECT_EQ(p->state(), c.state);
        EXPECT_EQ(p->placeBtn()->asset()->visible(), c.place);
        EXPECT_EQ(p->lockedBtn()->asset()->visible(), c.locked);
        // Ownership alone is not enough to sell: an owned beacon can be placed but has no sell
        // button.
        EXPECT_EQ(p->sellBtn()->asset()->visible(), c.sell);
        EXPECT_EQ(p->sellTxt() != nullptr, c.sell);
        EXPECT_EQ(shownPart(*p, "LockedSealIcon"), c.seal);
        EXPECT_EQ(p->getNowTxt() != nullptr, c.seal) << "only the level lock cross-fades";
        EXPECT_EQ(p->buttonTxt()->text(), c.text);
        ASSERT_NE(p->isoIcon(), nullptr);
        // The grey look comes from a filter on the picture, so having a filter at all is the test
        // for it. Both kinds of lock use it, but only the level lock shows the seal.
        EXPECT_EQ(p->isoIcon()->picture()->filter() != nullptr, c.grey);
        EXPECT_FALSE(shownPart(*p, "IsoIcon"));
        EXPECT_FALSE(shownPart(*p, "LockedTxt"));
        for (const char* icon :
             {"MutliplierIcon", "SwapperIcon", "MagnifyingIcon", "EnergyIcon", "SungemIcon"})
            EXPECT_FALSE(shownPart(*p, icon)) << icon;
        p->dispose();
    }
    // Each case loaded one icon and disposed of its panel, so the counter must equal the number of
    // cases; a lower figure would mean that a panel kept its icon.
    EXPECT_EQ(*iconsDisposed, static_cast<int>(std::size(cases)));
}

TEST_F(ShopIsoPanelTest, BuildTimesRoundUpToTheirUnit) {
    // Times below a minute are shown in seconds, below an hour in minutes, and in hours from there
    // on. 3599 s is 59.98 minutes and becomes "60m", not "1h", as the unit is chosen before
    // rounding; 3601 s is just over an hour and becomes "2h". Zero and negative times give no
    // text.
    const std::pair<int, const char*> cases[] = {{0, ""},      {59, "59s"},  {60, "1m"},   {3599, "60m"},
                                                 {3600, "1h"}, {3601, "2h"}, {5400, "2h"}, {-1, ""}};
    for (auto [seconds, text] : cases) {
        SCOPED_TRACE(seconds);
        EXPECT_EQ(ShopIsoPanel::buildTimeText(seconds), text);
        ShopIsoPanel p(object("cottage"), -1, seconds, 300, 20, false);
        EXPECT_EQ(shownPart(p, "TimeIcon"), seconds > 0);
        // A text field that was never created is compared as an empty string.
        EXPECT_EQ(p.buildTimeTxt() ? p.buildTimeTxt()->text() : "", text);
        p.dispose();
    }
}

TEST_F(ShopIsoPanelTest, PricesAppealNamesAndTheLockedTextSize) {
    struct Case {
        const char* name;
        std::string display;
        // Quantity -1 means for sale. A cost of 0 or -1 leaves out the price, whereas an appeal of
        // 0 is still shown as "+0" and only -1 hides it.
        int quantity, cost, appeal;
        const char* locked;
        std::string nameText, costText, appealText;
        // The expected font size of the button text: "Bloqueio" with eight letters keeps 20,
        // "Bloqueado" with nine goes down to 12.
        float size;
    };
    const Case cases[] = {
        {"thousands", "Oak Tree", -1, 12500, 150, "Bloqueio", "Oak Tree", "12,500", "+150", 20},
        {"no appeal and no price", "Oak Tree", -1, 0, -1, "Bloqueado", "Oak Tree", "", "", 12},
        {"appeal 0", "Oak Tree", 1, -1, 0, "Locked", "Oak Tree", "", "+0", 20},
        {"owned two", "Oak Tree", 2, -1, 3, "Locked", "Oak Tree (x2)", "", "+3", 20},
        {"the carriage", "Pumpkin to Carriage", 1, 30, 70, "Locked", "Pumpkin to  Carriage", "30", "+70", 20},
        {"two carriages", "Pumpkin to Carriage", 2, -1, 70, "Locked", "Pumpkin to Carriage (x2)", "", "+70",
         20},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The translation must be in place before the panel is made, since the text size is fitted
        // to it.
        strings({{"LOCKED", c.locked}});
        auto info = std::make_shared<qlm::iso::QLMIsoObjectTileInfo>("object", "oakTree", c.display, "", 1,
                                                                     c.cost, false, c.appeal, 5, 0);
        ShopIsoPanel p(info, c.quantity, 0, c.cost, c.appeal, false);
        EXPECT_EQ(p.nameTxt()->text(), c.nameText);
        EXPECT_EQ(p.costTxt() ? p.costTxt()->text() : "", c.costText);
        EXPECT_EQ(p.appealTxt() ? p.appealTxt()->text() : "", c.appealText);
        // The tree icon goes with the appeal text, so it is visible for "+0" and hidden only when
        // there is no appeal at all.
        EXPECT_EQ(shownPart(p, "TreeIcon"), !c.appealText.empty());
        EXPECT_FLOAT_EQ(p.buttonTxt()->fontSize(), c.size);
        p.dispose();
    }
}

TEST_F(ShopIsoPanelTest, ASaleShowsItsPriceAndTheOldOneStruckOnlyInASaleTab) {
    // The fraction is there on purpose: price() and the text both cut 1600.7 down to 1600.
    onSale("moonWell", 1600.7);
    auto forSale = make("moonWell");
    EXPECT_TRUE(forSale->onSale());
    EXPECT_EQ(forSale->price(), 1600);
    EXPECT_EQ(forSale->costTxt()->text(), "1,600");
    ASSERT_NE(forSale->oldCostTxt(), nullptr);
    EXPECT_EQ(forSale->oldCostTxt()->text(), "2,200");
    // With a common parent, the old price and the new one share a coordinate system and are placed
    // together.
    EXPECT_EQ(forSale->oldCostTxt()->parent(), forSale->costTxt()->parent());
    EXPECT_TRUE(shownPart(*forSale, "SaleIcon"));
    EXPECT_TRUE(shownPart(*forSale, "SaleText"));
    ASSERT_NE(forSale->saleTxt(), nullptr);
    EXPECT_EQ(forSale->saleTxt()->text(), "PURCHASE_SALE");
    EXPECT_FALSE(shownPart(*forSale, "TimeIcon"));
    EXPECT_EQ(forSale->buildTimeTxt(), nullptr);

    // The same object with the same sale still running, but held in the inventory: a sale has no
    // meaning there and must leave no mark.
    auto owned = make("moonWell", 1);
    EXPECT_FALSE(owned->onSale());
    EXPECT_EQ(owned->oldCostTxt(), nullptr);
    EXPECT_FALSE(shownPart(*owned, "SaleIcon"));
    EXPECT_FALSE(shownPart(*owned, "SaleText"));
    forSale->dispose();
    owned->dispose();
}

TEST_F(ShopIsoPanelTest, TakingTestsThePriceShownInEitherCurrency) {
    login(fixturePlayer(4000, 0, 0, 30));
    struct Case {
        const char* name;
        std::string id;
        double sale;  // 0: none
        int gold, roses;
        std::string type;
        bool premium;
        // What the player lacks, measured against the price shown: 1600 - 1500 = 100 gold, or 12 -
        // 11 = 1 rose. It is -1 when the money is enough, and having exactly the price is enough.
        int needed;
    };
    const Case cases[] = {
        {"exact gold", "cottage", 0, 300, 0, "IsoStoreEvent:BUY_ISO_OBJECT", false, -1},
        {"one gold short", "cottage", 0, 299, 0, "IsoStoreEvent:CANT_AFFORD", false, 1},
        {"gold on sale, the sale price exactly", "moonWell", 1600, 1600, 0, "IsoStoreEvent:BUY_ISO_OBJECT",
         false, -1},
        {"gold on sale, short of the sale price", "moonWell", 1600, 1500, 0, "IsoStoreEvent:CANT_AFFORD",
         false, 100},
        {"roses on sale, short of the sale price", "dragonEgg", 12, 5000, 11, "IsoStoreEvent:CANT_AFFORD",
         true, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        heard.clear();
        // A case without a sale empties the list, so an earlier case's sale cannot change the
        // price being tested.
        if (c.sale > 0)
            onSale(c.id, c.sale);
        else
            qlm::data::SalesItemsLibrary::instance().setSalesItems(std::vector<qlm::data::SaleItem>{});
        // Both currencies are set every time. In the rose case the 5000 gold must not make up for
        // the missing rose.
        user().gameCurrency = c.gold;
        user().premiumCurrency = c.roses;
        auto p = make(c.id);
        click(p->placeBtn());
        // An assertion, because everything below reads element 0; it also shows that one click
        // raises one event.
        ASSERT_EQ(heard.size(), 1u);
        EXPECT_EQ(heard[0].type, c.type);
        EXPECT_EQ(heard[0].itemId, c.id);
        EXPECT_EQ(heard[0].premium, c.premium);
        EXPECT_EQ(heard[0].moneyNeeded, c.needed);
        if (c.needed > 0) {
            EXPECT_EQ(heard[0].display, object(c.id)->display());
        }
        p->dispose();
    }
    EXPECT_TRUE(tracker->actions.empty()) << "a gold purchase sends no analytics";
}

TEST_F(ShopIsoPanelTest, ARoseObjectIsConfirmedFirstAndAnOwnedOneTakenAtOnce) {
    // The confirmation needs a popup to lie over; without the host overlay() would stay null.
    host();
    // 25 roses are enough for the tower, so the click leads to the confirmation and not to the
    // cannot-afford event.
    user().premiumCurrency = 25;
    auto p = make("tower");
    click(p->placeBtn());
    ASSERT_NE(dynamic_cast<qlm::popups::SaleConfirmPopup*>(overlay()), nullptr);
    EXPECT_TRUE(heard.empty());
    answer(false);
    EXPECT_TRUE(heard.empty()) << "the close button buys nothing";

    // The same panel is clicked again, so refusing must leave it ready for another try.
    click(p->placeBtn());
    answer(true);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].type, ShopEvent::BUY_ISO_OBJECT);
    EXPECT_EQ(tracker->actions,
              std::vector<std::string>{"Premium ISO Purchased:" + object("tower")->display() + ":25"});

    heard.clear();
    // With no roses left, a panel that still looked at the price would raise the cannot-afford
    // event here.
    user().premiumCurrency = 0;
    auto owned = make("tower", 1);
    click(owned->placeBtn());
    ASSERT_EQ(heard.size(), 1u) << "an owned rose object needs neither roses nor a confirmation";
    EXPECT_EQ(heard[0].type, ShopEvent::BUY_ISO_OBJECT);
    EXPECT_EQ(overlay(), nullptr);
    p->dispose();
    owned->dispose();
}

TEST_F(ShopIsoPanelTest, TheLockedStepBuysALevelLockForItsLockedCost) {
    host();
    struct Case {
        const char* name;
        // The unlock costs 5 roses: with 5 the purchase goes through, and with 4 it is one short.
        int roses;
        std::string type;
        int needed;
    };
    const Case cases[] = {{"enough roses", 5, "IsoStoreEvent:BUY_ISO_OBJECT", -1},
                          {"one rose short", 4, "IsoStoreEvent:CANT_AFFORD", 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        heard.clear();
        // The tracker lives for the whole test, so its list is emptied here to let each case
        // compare it in full.
        tracker->actions.clear();
        user().premiumCurrency = c.roses;
        auto p = make("bakery");
        click(p->lockedBtn());
        auto* locked = dynamic_cast<qlm::popups::LockedIsoPopup*>(overlay());
        ASSERT_NE(locked, nullptr);
        EXPECT_EQ(locked->info().id, "bakery");
        // Waits for the locked popup to open; its buy button is pressed directly because answer()
        // only knows the small confirmation.
        seconds(0.5);
        click(locked->buyBtn());
        seconds(0.5);
        ASSERT_EQ(heard.size(), 1u);
        EXPECT_EQ(heard[0].type, c.type);
        EXPECT_EQ(heard[0].moneyNeeded, c.needed);
        if (c.needed > 0) {
            EXPECT_TRUE(heard[0].premium);
            // A failed attempt must not be counted as a purchase or an unlock.
            EXPECT_TRUE(tracker->actions.empty());
        } else {
            // Both analytics events end in the same object name and the value 600, although the
            // player paid in roses.
            std::string tail = ":" + object("bakery")->display() + ":600";
            EXPECT_EQ(tracker->actions,
                      (std::vector<std::string>{"Iso Purchased" + tail, "Paid ISO Unlock" + tail}));
            // The last property set names the unlock, which is also the later of the two events.
            EXPECT_EQ(tracker->properties.back(), "Last Event=Paid ISO Unlock");
        }
        p->dispose();
    }
}

TEST_F(ShopIsoPanelTest, ALockedBeaconTellsWhyAndRaisesNothing) {
    host();
    std::string beacon = firstBeacon();
    // The locked run has to come first, because the second unlocks the beacon and gives the player
    // one, and neither is taken back.
    for (bool unlocked : {false, true}) {
        SCOPED_TRACE(unlocked ? "placed" : "quests");
        if (unlocked) {
            qlm::iso::LandmarkTracker::instance().unlockLandmark(beacon);
            own(beacon, 1, "ISS");
        }
        auto p = make(beacon);
        click(p->lockedBtn());
        auto* told = dynamic_cast<qlm::ui::GenericSmallPopup*>(overlay());
        ASSERT_NE(told, nullptr);
        EXPECT_EQ(told->messageTxt()->text(),
                  unlocked ? "SHOP_BEACON_ALREADY_PLACED" : "SHOP_MORE_QUESTS_FOR_BEACON");
        // Even the continue button only closes this popup: it explains the lock and offers nothing
        // to buy.
        answer(true);
        EXPECT_TRUE(heard.empty());
        EXPECT_TRUE(p->lockedBtn()->asset()->visible());
        p->dispose();
    }
}

TEST_F(ShopIsoPanelTest, SellingAsksWithTheSellValueAndSellsOnYes) {
    host();
    // Two cottages, so that one remains to be counted after the sale.
    own("cottage", 2);
    own("gardenGnome", 1);
    auto p = make("cottage", 2);
    click(p->sellBtn());
    auto* ask = dynamic_cast<qlm::ui::GenericSmallPopup*>(overlay());
    ASSERT_NE(ask, nullptr);
    EXPECT_EQ(ask->titleTxt()->text(), "SELL");
    // The price asked about is for a single cottage, not for both.
    EXPECT_EQ(ask->priceTxt()->text(), "60");
    answer(false);
    EXPECT_EQ(remote.sentCount("sellItem"), 0u);

    int sold = 0;
    // The subscription is kept in a variable so that the listener stays attached until the
    // server's answer comes in.
    auto soldSub =
        qlm::model::UserManager::instance().addEventListener("ITEM_SOLD", [&](rt::Event&) { ++sold; });
    click(p->sellBtn());
    answer(true);
    // The request goes out with the click, while the event and the new balance are checked only
    // once settle() has delivered the reply.
    ASSERT_EQ(remote.sentCount("sellItem"), 1u);
    settle();
    EXPECT_EQ(sold, 1);
    // 1000 gold at login plus the 60 shown in the question.
    EXPECT_EQ(user().gameCurrency, 1060);
    EXPECT_EQ(user().getUserItemByName("cottage")->quantity, 1);

    // A rose object sells for gold at 118 per rose.
    auto gnome = make("gardenGnome", 1);
    click(gnome->sellBtn());
    ASSERT_NE(dynamic_cast<qlm::ui::GenericSmallPopup*>(overlay()), nullptr);
    // 708 is 6 roses at 118 gold each.
    EXPECT_EQ(dynamic_cast<qlm::ui::GenericSmallPopup*>(overlay())->priceTxt()->text(), "708");
    answer(false);
    p->dispose();
    gnome->dispose();
}

TEST_F(ShopIsoPanelTest, LockedAndGetNowCrossFadeInATenSecondCycleAndTheSealFades) {
    auto p = make("bakery");
    auto* locked = p->buttonTxt();
    auto* getNow = p->getNowTxt();
    ASSERT_NE(getNow, nullptr);
    // The two texts share a parent and an x position, so one fades in exactly where the other
    // fades out.
    EXPECT_EQ(getNow->parent(), locked->parent());
    EXPECT_FLOAT_EQ(getNow->x(), locked->x());
    struct Sample {
        double at;
        float getNow;
    };
    // The samples trace the cycle: "Get now" is hidden until 9 s, fades in until 10, stays until
    // 14 and is gone by 15. The next fade is half done at 19.5 s, ten seconds after the first.
    const Sample samples[] = {{1, 0},       {8.9, 0},  {9.5, 0.5f},  {10.1, 1},
                              {14.5, 0.5f}, {15.1, 0}, {19.5, 0.5f}, {20.1, 1}};
    double now = 0;
    for (auto s : samples) {
        SCOPED_TRACE(s.at);
        // Sample times count from the start, so only the difference from the previous sample is
        // played.
        seconds(s.at - now);
        now = s.at;
        EXPECT_NEAR(getNow->alpha(), s.getNow, 0.06);
        // The two alphas add up to 1 at every sample, so the button never shows both texts in full
        // or neither.
        EXPECT_NEAR(locked->alpha(), 1 - getNow->alpha(), 0.001);
    }

    auto seal = p->part("LockedSealIcon");
    p->lockedBtn()->dispatchEventWith(tarnwick::ui::AnimButtonEvent::BUTTON_ENTER);
    seconds(0.25);
    // Half gone after 0.25 s, so a full fade takes about 0.5 s.
    EXPECT_NEAR(seal->alpha(), 0.5, 0.05);
    p->lockedBtn()->dispatchEventWith(tarnwick::ui::AnimButtonEvent::BUTTON_EXIT);
    seconds(0.25);
    // The pointer left while the seal stood at 0.5. Half of the way back to 1 is 0.75; a fade that
    // started again from 0 would be at 0.5 here.
    EXPECT_NEAR(seal->alpha(), 0.75, 0.05) << "the fade back starts from where the first stopped";
    seconds(0.3);
    EXPECT_FLOAT_EQ(seal->alpha(), 1);
    p->dispose();
    // Plays two more full cycles after disposal, so a fade still running on the released texts
    // would have time to show itself.
    seconds(20);
}

TEST_F(ShopIsoPanelTest, TheHighlightRunsOnceUntilRemoved) {
    auto p = make("cottage");
    p->sparkleBuildButton();
    p->sparkleBuildButton();
    // Two calls but a single particle request: a highlight that is already running is left alone.
    EXPECT_EQ(particles, std::vector<std::string>{"UI_HIGHLIGHT_PARTICLE_XML"});
    EXPECT_TRUE(p->sparkling());
    p->removeSparkle();
    EXPECT_FALSE(p->sparkling());
    p->sparkleBuildButton();
    // Removing it clears the way for a new one, so the total goes up to two.
    EXPECT_EQ(particles.size(), 2u);
    p->dispose();
    // Disposing of the panel ends a running highlight without a separate removeSparkle().
    EXPECT_FALSE(p->sparkling());
}
