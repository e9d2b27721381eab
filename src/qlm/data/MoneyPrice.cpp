/*
 * Works out what a real-money item costs and how that price is written. One check decides whether
 * a sale fraction counts, and the charged price, the shown price and the struck full price all go
 * through it, so they agree on whether a sale is running.
 */
#include "qlm/data/MoneyPrice.h"

#include <charconv>
#include <cmath>

namespace qlm::data {

namespace {

double saleOf(const BuyableItem& store) {
    double s = store.salePercent;
    return (std::isfinite(s) && s > 0 && s < 1) ? s : 0;
}

bool targetShowsNinetyNine(std::string_view target) {
    return target == "IOS";
}

}  // namespace

bool MoneyPrice::onSale(const BuyableItem* store) {
    return store && saleOf(*store) != 0;
}

long long MoneyPrice::cents(const Item& item, const BuyableItem* store) {
    if (!store || !std::isfinite(store->baseCost)) return static_cast<long long>(item.cost) * 100;
    // The base cost is in cents: 999 with a sale of 0.25 gives 7.4925 units, which rounds to 7 and
    // is returned as 700.
    double units = store->baseCost * (1 - saleOf(*store)) / 100;
    return static_cast<long long>(std::floor(units + 0.5)) * 100;
}

long long MoneyPrice::shownCents(const Item& item, const BuyableItem* store, std::string_view target) {
    long long c = cents(item, store);
    return targetShowsNinetyNine(target) ? c - 1 : c;
}

std::optional<long long> MoneyPrice::fullShownCents(const BuyableItem* store, std::string_view target) {
    if (!onSale(store) || !std::isfinite(store->baseCost)) return std::nullopt;
    // A base cost of 1050 is cut to 10 units here, so 999 is struck through; other targets show
    // 1050.
    if (targetShowsNinetyNine(target))
        return static_cast<long long>(std::floor(store->baseCost / 100)) * 100 - 1;
    return static_cast<long long>(std::llround(store->baseCost));
}

std::string MoneyPrice::text(long long cents) {
    char buffer[64];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, static_cast<double>(cents) / 100);
    return ec == std::errc() ? std::string(buffer, end) : std::to_string(cents / 100);
}

}  // namespace qlm::data
