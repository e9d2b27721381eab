/*
 * Checks the sale confirmation popup against a table of items: the price shown, the currency icon
 * and button that go with it, and the missing price row at a price of 0. One sale is placed in the
 * sales library singleton first, and the popups are then built straight from an item, without the
 * popup manager.
 */
#include "qlm/popups/SaleConfirmPopup.h"

#include "qlm/data/SalesItemsLibrary.h"
#include "qlm/popups/PopupFixture.h"

using qlm::data::Item;
using qlm::popups::SaleConfirmPopup;

namespace {

class SaleConfirmPopupTest : public qlmtest::PopupFixture {
protected:
    // The display name is the same for all items, so the message never varies and a sale can be
    // matched by the id alone.
    static Item item(std::string id, int cost, bool premium) {
        Item i;
        i.internalId = std::move(id);
        i.display = "Lantern";
        i.cost = cost;
        i.premium = premium;
        return i;
    }
};

}  // namespace

TEST_F(SaleConfirmPopupTest, ShowsTheSalePriceInItsCurrency) {
    qlm::data::SaleItem sale;
    sale.item.internalId = "Lantern";
    sale.saleCost = 12;
    qlm::data::SalesItemsLibrary::instance().setSalesItems(std::vector<qlm::data::SaleItem>{sale});
    struct Case {
        const char* name;
        Item item;
        const char* price;  // nullptr: no price row
        bool roses;
    };
    // The Lantern costs 20 but its sale entry says 12, so 12 must win; the Bench has no entry and
    // keeps its 1500.
    const Case cases[] = {
        {"on sale", item("Lantern", 20, true), "12", true},
        {"not on sale, gold", item("Bench", 1500, false), "1500", false},
        {"no id is never on sale", item("", 40, false), "40", false},
        {"a price of 0 has no price row", item("Free", 0, true), nullptr, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SaleConfirmPopup p(c.item);
        EXPECT_EQ(p.titleTxt()->text(), "CONFIRM PURCHASE");
        EXPECT_EQ(p.messageTxt()->text(), "BUY_FOR:Lantern");
        EXPECT_EQ(p.continueBtn()->btnText()->text(), "Yes");
        EXPECT_EQ(p.item().internalId, c.item.internalId);
        if (c.price) {
            ASSERT_NE(p.priceTxt(), nullptr);
            EXPECT_EQ(p.priceTxt()->text(), c.price);
            EXPECT_EQ(p.child("roseIcon")->visible(), c.roses);
            EXPECT_EQ(p.child("GoldIcon")->visible(), !c.roses);
            EXPECT_EQ(p.continueBtn()->asset()->name(), c.roses ? "BuyBtn" : "ContinueBtn");
        } else {
            EXPECT_EQ(p.priceTxt(), nullptr);
            EXPECT_FALSE(p.child("CurrencyFrame")->visible());
        }
        EXPECT_FALSE(p.child("FlairGraphics")->visible());
        p.dispose();
    }
}
