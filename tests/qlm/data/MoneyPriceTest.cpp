/*
 * Checks how a cost in cents becomes the price text shown to a buyer and the amount charged. A
 * table of store entries, sales and targets goes through the shown price, the struck full price
 * and the charge, and a second table covers the plain number text. Every row builds its own item
 * and store entry, so rows do not affect each other.
 */
#include "qlm/data/MoneyPrice.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using qlm::data::BuyableItem;
using qlm::data::Item;
using qlm::data::MoneyPrice;

TEST(MoneyPrice, ShownPriceAndStruckFullPriceByStoreItemAndTarget) {
    struct Case {
        const char* name;
        bool hasStore;
        double baseCost, salePercent;
        const char* target;
        const char* price;
        const char* full;  // nullptr: no struck price
    };
    // At a sale of 0.25, 1000 cents become 750, which rounds up to $8; IOS shows one cent less,
    // $7.99. The struck price is not rounded up: 999 cents stay $9.99, and on IOS they give $8.99.
    const Case cases[] = {
        {"500 cents", true, 500, 0, "ANDROID", "$5", nullptr},
        {"500 cents on IOS", true, 500, 0, "IOS", "$4.99", nullptr},
        {"499 cents rounds up", true, 499, 0, "ANDROID", "$5", nullptr},
        {"499 cents on IOS", true, 499, 0, "IOS", "$4.99", nullptr},
        {"999 cents", true, 999, 0, "AMAZON", "$10", nullptr},
        {"999 cents on IOS", true, 999, 0, "IOS", "$9.99", nullptr},
        {"1000 cents at 0.25, half rounds up", true, 1000, 0.25, "ANDROID", "$8", "$10"},
        {"1000 cents at 0.25 on IOS", true, 1000, 0.25, "IOS", "$7.99", "$9.99"},
        {"1000 cents at 0.5", true, 1000, 0.5, "ANDROID", "$5", "$10"},
        {"999 cents at 0.5", true, 999, 0.5, "ANDROID", "$5", "$9.99"},
        {"999 cents at 0.5 on IOS", true, 999, 0.5, "IOS", "$4.99", "$8.99"},
        {"no store item: catalogue cost", false, 0, 0, "ANDROID", "$3", nullptr},
        {"no store item on IOS", false, 0, 0, "IOS", "$2.99", nullptr},
        {"a sale of 1 or more is no sale", true, 500, 1.5, "ANDROID", "$5", nullptr},
        {"a negative sale is no sale", true, 500, -0.5, "ANDROID", "$5", nullptr},
        {"a sale that is not a number is no sale", true, 500, std::numeric_limits<double>::quiet_NaN(),
         "ANDROID", "$5", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Item item;
        item.internalId = "premium5";
        // The catalogue cost is in whole units, the store cost in cents. It only counts without a
        // store entry, where 3 gives $3.
        item.cost = 3;
        BuyableItem store{"premium5", c.salePercent, c.baseCost};
        const BuyableItem* s = c.hasStore ? &store : nullptr;
        EXPECT_EQ(MoneyPrice::dollars(MoneyPrice::shownCents(item, s, c.target)), c.price);
        auto full = MoneyPrice::fullShownCents(s, c.target);
        ASSERT_EQ(full.has_value(), c.full != nullptr);
        if (full) {
            EXPECT_EQ(MoneyPrice::dollars(*full), c.full);
        }
        // The missing cent on IOS is display only, so the charge takes no target.
        EXPECT_EQ(MoneyPrice::cents(item, s) % 100, 0) << "the charge is whole money units";
    }
}

TEST(MoneyPrice, TextIsTheShortestDecimal) {
    // Trailing zeros go, as in 2.5 and 10, but amounts under one unit keep the leading zero, as in
    // 0.01.
    const std::pair<long long, const char*> cases[] = {{499, "4.99"}, {250, "2.5"}, {1000, "10"},
                                                       {0, "0"},      {1, "0.01"},  {123456, "1234.56"}};
    for (const auto& [cents, text] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(MoneyPrice::text(cents), text);
        // Exact comparison works because parsing and dividing both give the double nearest to the
        // same decimal.
        EXPECT_EQ(std::stod(MoneyPrice::text(cents)), static_cast<double>(cents) / 100);
    }
}
