/*
 * Turns the server's sale records into a list and answers price questions from it. The price
 * queries share one search by item id, so they agree on which entry counts when an id appears
 * twice.
 */
#include "qlm/data/SalesItemsLibrary.h"

#include <cmath>

#include "runtime/amf/RecordType.h"

namespace qlm::data {

SalesItemsLibrary::SalesItemsLibrary()
    : Singleton("[SalesItemsLibrary : Error] Instantiating singleton SalesItemsLibrary forbidden.") {}

void SalesItemsLibrary::setSalesItems(const rt::Value& list) {
    std::vector<SaleItem> items;
    for (auto& entry : list.listItems()) {
        const rt::Value& item = entry.get("item");
        if (!item.isObject()) continue;
        items.push_back({rt::fromValue<persist::RemoteItem>(item), entry.get("saleCost").toNumber()});
    }
    // The list is built aside and replaced only here, which invalidates pointers handed out
    // earlier by getSaleObject.
    _items = std::move(items);
}

double SalesItemsLibrary::getSaleCost(const std::string& id) const {
    const SaleItem* s = getSaleObject(id);
    return s ? s->saleCost : -1;
}

std::optional<int> SalesItemsLibrary::salePrice(const std::string& id) const {
    const SaleItem* s = getSaleObject(id);
    // The range is tested before the cast because converting a double that int can't hold is
    // undefined; 49.9 becomes 49.
    if (!s || !std::isfinite(s->saleCost) || s->saleCost <= 0 || s->saleCost >= 2147483648.0)
        return std::nullopt;
    return static_cast<int>(std::trunc(s->saleCost));
}

const SaleItem* SalesItemsLibrary::getSaleObject(const std::string& id) const {
    for (auto& s : _items)
        if (s.item.internalId == id) return &s;
    return nullptr;
}

}  // namespace qlm::data
