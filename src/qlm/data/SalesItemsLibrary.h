// The current sale list exactly as the game server's "getSales" gave it, replaced whole; empty
// before the first answer. Lookups walk the list in order; the first match wins.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "com/tarnwick/core/Singleton.h"
#include "qlm/data/SaleItem.h"
#include "runtime/amf/Value.h"

namespace qlm::data {

class SalesItemsLibrary : public tarnwick::core::Singleton<SalesItemsLibrary> {
public:
    SalesItemsLibrary();
    static SalesItemsLibrary& instance() { return Singleton::instance(); }

    void setSalesItems(std::vector<SaleItem> items) { _items = std::move(items); }
    // From the server's list of sale records (`item`, `saleCost`); entries without an item are skipped.
    void setSalesItems(const rt::Value& list);
    bool isOnSale(const std::string& id) const { return getSaleObject(id) != nullptr; }
    double getSaleCost(const std::string& id) const;
    // The sale price of a town object as the shop shows it and the placement charges it: the sale
    // cost cut to a whole number; none when the list does not hold the id or its cost is not a
    // number above 0 within the int range (a sale never makes an object free).
    std::optional<int> salePrice(const std::string& id) const;
    const SaleItem* getSaleObject(const std::string& id) const;
    const std::vector<SaleItem>& saleItems() const { return _items; }

private:
    std::vector<SaleItem> _items;
};

}  // namespace qlm::data
