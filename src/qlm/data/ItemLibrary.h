// The item catalogue: items of the item data file by id, packs by id, and the platform's store
// items by name. Loaded once at start; every lookup that finds nothing gives none.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "com/tarnwick/core/Singleton.h"
#include "qlm/data/BuyableItem.h"
#include "qlm/data/Item.h"
#include "qlm/data/Pack.h"

namespace qlm::data {

class ItemLibrary : public tarnwick::core::Singleton<ItemLibrary> {
public:
    ItemLibrary();
    static ItemLibrary& instance() { return Singleton::instance(); }

    void loadItemXml(const pugi::xml_node& document);
    void loadPackXml(const pugi::xml_node& document);
    void setBuyableItems(const std::vector<BuyableItem>& items);
    const BuyableItem* getBuyableItem(const Item& item) const;

    const Item* getItemByName(const std::string& id) const;
    const Pack* getPackByName(const std::string& id) const;
    // Every item whose named field equals the value as text ("10" matches a cost of 10); sorted by id.
    std::vector<Item> getItemsThatMatchProperty(const std::string& field, const std::string& value) const;

private:
    std::map<std::string, Item> _items;
    std::map<std::string, Pack> _packs;
    std::map<std::string, BuyableItem> _buyable;
};

}  // namespace qlm::data
