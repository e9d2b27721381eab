/*
 * Checks the shop panel for one purchasable item: its picture, amount, cost icon and badges, its
 * price for real money or roses, and its buy button. The fixture loads a small catalogue and its
 * packs into the shared ItemLibrary from inline XML, and the price test adds store offers on top.
 * Each case builds a panel from a library item, a real-money flag and a target platform name, then
 * reads the named parts of its art. Items and packs must be loaded before a panel is made, as the
 * panel gets a pointer into the library.
 */
#include "qlm/popups/components/PurchasePanel.h"

#include "qlm/data/ItemLibrary.h"
#include "qlm/popups/PopupFixture.h"

using qlm::data::BuyableItem;
using qlm::data::ItemLibrary;
using qlm::popups::components::PurchasePanel;
using tarnwick::ui::AnimButtonEvent;

namespace {

class PurchasePanelTest : public qlmtest::PopupFixture {
protected:
    void SetUp() override {
        qlmtest::PopupFixture::SetUp();
        pugi::xml_document items;
        items.load_string(
            "<Items>"
            "<Item internalId='premium165' displayName='Bouquet' cost='10' value='1650' type='CUR'/>"
            "<Item internalId='premium5' displayName='Rose' cost='3' value='5' type='CUR'/>"
            "<Item internalId='premiumWithSunGemPack63' displayName='Sun pack' cost='5' value='63' "
            "type='PAK'/>"
            "<Item internalId='GoldConversion80' displayName='Gold heap' cost='80' value='1500' type='COI' "
            "hot='yes' bonus='Best value'/>"
            "<Item internalId='Energy22' displayName='Inkwell' cost='7' value='22' type='NGS'/>"
            "<Item internalId='Energy10' displayName='Odd ink' cost='4' value='10' type='NGS'/>"
            "<Item internalId='Deed' displayName='Sun gem' cost='1' value='1' type='DED'/>"
            "</Items>");
        ItemLibrary::instance().loadItemXml(items);
        pugi::xml_document packs;
        // Two rows for the same pack: the first names an item that is not in the catalogue, so the
        // panel has to pass over it and take the 5 gems of the second.
        packs.load_string(
            "<Packs><Pack packageId='premiumWithSunGemPack63' itemId='Missing' quantity='2'/>"
            "<Pack packageId='premiumWithSunGemPack63' itemId='Deed' quantity='5'/></Packs>");
        ItemLibrary::instance().loadPackXml(packs);
    }
    const qlm::data::Item* item(const char* id) { return ItemLibrary::instance().getItemByName(id); }
    bool shown(const PurchasePanel& p, const char* name) {
        auto c = p.child(name);
        // A missing part throws instead of counting as hidden, otherwise a misspelt name would
        // satisfy every check that expects false.
        if (!c) throw std::logic_error(std::string("fixture lacks ") + name);
        return c->visible();
    }
};

}  // namespace

TEST_F(PurchasePanelTest, RealMoneyPriceAndSaleMarksByTarget) {
    struct Case {
        const char* name;
        // baseCost is in cents and salePercent is a fraction, so 999 with 0.5 means half of $9.99.
        double baseCost, salePercent;
        bool store;
        const char* target;
        const char* price;
        // The struck-out price from before the sale, or null when there is no sale; the null also
        // decides whether the sale mark must be hidden.
        const char* full;
    };
    // The store list only grows: the case without a store item comes first.
    const Case cases[] = {
        {"no store item: catalogue cost", 0, 0, false, "ANDROID", "$10", nullptr},
        {"999 cents", 999, 0, true, "ANDROID", "$10", nullptr},
        {"999 cents on IOS", 999, 0, true, "IOS", "$9.99", nullptr},
        {"half price", 999, 0.5, true, "ANDROID", "$5", "$9.99"},
        {"half price on IOS", 999, 0.5, true, "IOS", "$4.99", "$8.99"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<BuyableItem> store;
        // The fields are given in the order id, sale fraction, base cost.
        if (c.store) store.push_back({"premium165", c.salePercent, c.baseCost});
        ItemLibrary::instance().setBuyableItems(store);
        PurchasePanel p(item("premium165"), true, c.target);
        // With no store offer the catalogue's cost of 10 is used. 999 cents is shown as $10 for
        // ANDROID but $9.99 for IOS, and half of it, 499.5 cents, as $5 and $4.99.
        EXPECT_EQ(p.currencyTxt()->text(), c.price);
        EXPECT_TRUE(shown(p, "Rose4"));
        EXPECT_EQ(p.amountText()->text(), "1,650");
        EXPECT_EQ(p.costIcon()->name(), "RoseIcon");
        // The rose mark beside the price belongs to items paid for in roses, so it is hidden for
        // real money.
        EXPECT_FALSE(shown(p, "CurrencyTypeRose"));
        EXPECT_EQ(shown(p, "SaleIcon"), c.full != nullptr);
        if (c.full) {
            ASSERT_NE(p.origCostTxt(), nullptr);
            EXPECT_EQ(p.origCostTxt()->text(), c.full);
            // The two prices sit on either side of the place a single price would take, which puts
            // their x positions 80 apart.
            EXPECT_FLOAT_EQ(p.currencyTxt()->x() - p.origCostTxt()->x(), 80) << "40 left and 40 right";
        } else {
            EXPECT_EQ(p.origCostTxt(), nullptr);
        }
        p.dispose();
    }
}

TEST_F(PurchasePanelTest, PictureAmountIconAndBadgesByIdAndType) {
    // Empties the store list so that the prices here come from the catalogue's cost.
    ItemLibrary::instance().setBuyableItems({});
    struct Case {
        const char* id;
        bool realMoney;
        // The name of the one picture that must be visible. Energy10 has neither a picture nor an
        // amount text, which shows how an ink item with an id the panel does not know is
        // displayed.
        const char* picture;  // "" none
        const char* amount;
        const char* icon;
        const char* price;
        bool hot, bonus, sunGem;
    };
    const Case cases[] = {
        {"GoldConversion80", false, "Gold5", "1,500", "GoldIcon", "80", true, true, false},
        {"Energy22", false, "Ink2", "Medium ink", "InkIcon", "7", false, false, false},
        {"Energy10", false, "", "", "InkIcon", "4", false, false, false},
        {"premium5", true, "Rose1", "5", "RoseIcon", "$3", false, false, false},
        {"premiumWithSunGemPack63", true, "Rose3", "63", "RoseIcon", "$5", false, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        PurchasePanel p(item(c.id), c.realMoney, "ANDROID");
        for (const char* prefix : {"Rose", "Gold", "Ink"})
            for (int i = 1; i <= (prefix[0] == 'I' ? 3 : 6); ++i) {
                // Walks through Rose1 to Rose6, Gold1 to Gold6 and Ink1 to Ink3, so a second
                // picture left visible by mistake is caught as well.
                std::string name = prefix + std::to_string(i);
                EXPECT_EQ(shown(p, name.c_str()), name == c.picture) << name;
            }
        EXPECT_EQ(p.amountText()->text(), c.amount);
        EXPECT_EQ(p.costIcon()->name(), c.icon);
        for (const char* icon : {"RoseIcon", "GoldIcon", "InkIcon"}) {
            EXPECT_EQ(shown(p, icon), std::string(icon) == c.icon);
            // The icons must let touches through, whether they are shown or not.
            EXPECT_FALSE(p.child(icon)->touchable());
        }
        EXPECT_EQ(p.currencyTxt()->text(), c.price);
        EXPECT_EQ(shown(p, "CurrencyTypeRose"), !c.realMoney);
        EXPECT_EQ(shown(p, "HotGraphic"), c.hot);
        // The bonus panel appears for the gold item with a bonus text, and also for the sun gem
        // pack, whose catalogue entry has none.
        EXPECT_EQ(shown(p, "GoldBonusPanel"), c.bonus);
        EXPECT_EQ(shown(p, "sungem"), c.sunGem);
        if (c.sunGem) {
            ASSERT_NE(p.sunGemTxt(), nullptr);
            EXPECT_TRUE(p.sunGemTxt()->visible());
            // 5 is the quantity from the pack row whose item exists, not the 2 of the row naming
            // "Missing".
            EXPECT_EQ(p.sunGemTxt()->text(), "GEMS:5");
        } else {
            EXPECT_EQ(p.sunGemTxt(), nullptr);
            EXPECT_FALSE(shown(p, "sungem_txt"));
        }
        EXPECT_FALSE(shown(p, "SaleIcon"));
        EXPECT_FALSE(shown(p, "GoldCostText"));
        p.dispose();
    }
}

TEST_F(PurchasePanelTest, OnlyTheBuyButtonSendsOneClickFromThePanel) {
    auto p = std::make_shared<PurchasePanel>(item("GoldConversion80"), false, "ANDROID");
    stage.addChild(p->asset());
    p->asset()->setPosition(400, 300);
    int clicks = 0;
    const rt::EventDispatcher* target = nullptr;
    auto sub = p->addEventListener(AnimButtonEvent::BUTTON_CLICK, [&](rt::Event& e) {
        ++clicks;
        target = e.target();
    });
    // 200 left of and 100 above the panel's position: still on the panel, but clear of the button.
    touch.tap({400 - 200, 300 - 100});  // the panel's body
    EXPECT_EQ(clicks, 0);
    tap(*p->button()->asset());
    EXPECT_EQ(clicks, 1);
    // Listeners must see the panel as the event's target, not the inner button, so that they can
    // tell which item was chosen.
    EXPECT_EQ(target, static_cast<const rt::EventDispatcher*>(p.get()));
    p->dispose();
}

TEST_F(PurchasePanelTest, NoItemIsRefused) {
    // A null item is turned down in the constructor, so no panel without an item can exist.
    EXPECT_THROW(PurchasePanel(nullptr), std::invalid_argument);
}
