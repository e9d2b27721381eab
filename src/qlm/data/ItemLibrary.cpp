/*
 * Fills maps of items, packs and store items, then answers lookups on them. Names tie them
 * together: a store item belongs to the item whose internalId equals its name, and a pack lists
 * the ids of its contents. Lookups by key return pointers into the maps, while
 * getItemsThatMatchProperty returns copies.
 */
#include "qlm/data/ItemLibrary.h"

#include <pugixml.hpp>

#include "qlm/data/XmlRoot.h"

namespace qlm::data {

namespace {
pugi::xml_node rootOf(const pugi::xml_node& doc) {
    return qlm::data::xmlRoot(doc);
}

// The field's value as text, or none when an item has no field of that name.
std::optional<std::string> fieldText(const Item& item, const std::string& field) {
    // Flags are matched as "true" or "false", not as the "yes" of the item file.
    auto flag = [](bool b) { return std::string(b ? "true" : "false"); };
    if (field == "id") return std::to_string(item.id);
    if (field == "internalId") return item.internalId;
    if (field == "display") return item.display;
    if (field == "cost") return std::to_string(item.cost);
    if (field == "level") return std::to_string(item.level);
    if (field == "value") return item.value;
    if (field == "premium") return flag(item.premium);
    if (field == "type") return item.type;
    if (field == "description") return item.description;
    if (field == "hot") return flag(item.hot);
    if (field == "bonus") return item.bonus;
    // None differs from empty text: searching for "" under an unknown field matches nothing, but
    // under `bonus` it finds the items without one.
    return std::nullopt;
}
}  // namespace

ItemLibrary::ItemLibrary()
    : Singleton("[ItemLibrary : Error] Instantiating singleton ItemLibrary forbidden.") {}

void ItemLibrary::loadItemXml(const pugi::xml_node& document) {
    for (auto e : rootOf(document).children("Item")) {
        Item item = Item::parse(e);
        // A later element with the same internalId replaces the earlier one. std::move is only a
        // cast, so the key is still intact when it is read.
        _items[item.internalId] = std::move(item);
    }
}

void ItemLibrary::loadPackXml(const pugi::xml_node& document) {
    for (auto e : rootOf(document).children("Pack")) {
        std::string id = e.attribute("packageId").as_string();
        // Each element is one line of a pack, and elements sharing a packageId gather in one Pack:
        // two "starter" elements give one pack with two entries. Loading the same document again
        // would add the entries a second time.
        Pack& pack = _packs[id];
        pack.packageId = id;
        pack.items.push_back({e.attribute("itemId").as_string(), e.attribute("quantity").as_int()});
    }
}

void ItemLibrary::setBuyableItems(const std::vector<BuyableItem>& items) {
    // Updates by name; store items missing from the new list stay.
    for (auto& b : items) _buyable[b.name] = b;
}

const BuyableItem* ItemLibrary::getBuyableItem(const Item& item) const {
    auto it = _buyable.find(item.internalId);
    // The pointer survives later insertions, as map nodes do not move, but setBuyableItems may
    // overwrite the entry it points to.
    return it == _buyable.end() ? nullptr : &it->second;
}

const Item* ItemLibrary::getItemByName(const std::string& id) const {
    auto it = _items.find(id);
    return it == _items.end() ? nullptr : &it->second;
}

const Pack* ItemLibrary::getPackByName(const std::string& id) const {
    auto it = _packs.find(id);
    return it == _packs.end() ? nullptr : &it->second;
}

std::vector<Item> ItemLibrary::getItemsThatMatchProperty(const std::string& field,
                                                         const std::string& value) const {
    std::vector<Item> out;
    for (auto& [id, item] : _items) {
        auto text = fieldText(item, field);
        if (text && *text == value) out.push_back(item);
    }
    return out;
}

}  // namespace qlm::data
