// The price of a real-money item, in cents: its platform store item's base cost less the store
// item's sale, rounded to a whole money unit (halves upward), or the catalogue cost (whole money
// units) when the platform has no store item for it. A sale fraction outside [0, 1) or not a
// number counts as no sale. On the "IOS" build the shown prices end in .99: one cent less than the
// whole price, and the struck full price is its whole part less one cent.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "qlm/data/BuyableItem.h"
#include "qlm/data/Item.h"

namespace qlm::data {

struct MoneyPrice {
    // The price charged, in cents (a whole number of money units).
    static long long cents(const Item& item, const BuyableItem* store);
    // The price shown on the build target `target` ("IOS" shows one cent less).
    static long long shownCents(const Item& item, const BuyableItem* store, std::string_view target);
    // The full price struck through beside a sale price; none without a store item on sale.
    static std::optional<long long> fullShownCents(const BuyableItem* store, std::string_view target);
    static bool onSale(const BuyableItem* store);
    // Cents as the shortest decimal that reads back as the same number of money units:
    // 500 "5", 499 "4.99", 250 "2.5".
    static std::string text(long long cents);
    // "$" and the text.
    static std::string dollars(long long cents) { return "$" + text(cents); }
};

}  // namespace qlm::data
