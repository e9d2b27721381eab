/*
 * Builds items from an XML element, a server record or a town object, writes them back to server
 * records and works out selling prices. A server record has separate premium and earned prices,
 * while an item has one cost and a `premium` flag; fromRemoteItem and toRemoteItem convert between
 * the two forms. Item and TownObjectInfo share the formula in sellCostOf, so their prices agree.
 */
#include "qlm/data/Item.h"

#include <cmath>
#include <cstdlib>

#include <pugixml.hpp>

#include "com/tarnwick/utils/Localization.h"
#include "qlm/QLMConstants.h"

namespace qlm::data {

namespace {
std::string localised(const char* key) {
    // A missing attribute reads as empty text, which is returned as it is and not looked up as a
    // key.
    if (!*key) return {};
    return tarnwick::utils::Localization::instance().getString(key);
}
}  // namespace

int Item::sellCostOf(int cost, bool premium) {
    // An ordinary cost of 12 gives 2.4 and sells for 2; a rose cost of 2 gives 2 x 590 x 0.2 =
    // 236.
    double price = premium
                       ? static_cast<double>(cost) * QLMConstants::GOLD_PER_ROSES * QLMConstants::SELL_RATIO
                       : static_cast<double>(cost) * QLMConstants::SELL_RATIO;
    // Cut the fraction; a tiny nudge keeps products such as 5 x 0.2 from landing just below a whole.
    return static_cast<int>(std::trunc(price + (price >= 0 ? 1e-9 : -1e-9)));
}

int TownObjectInfo::sellCost() const {
    return Item::sellCostOf(cost, premium);
}

Item Item::parse(const pugi::xml_node& e) {
    Item item;
    item.internalId = e.attribute("internalId").as_string();
    item.display = localised(e.attribute("displayName").as_string());
    item.cost = e.attribute("cost").as_int();
    item.level = e.attribute("level").as_int();
    item.value = e.attribute("value").as_string();
    // Only the exact text "yes" sets the flag; "true", "Yes" or a missing attribute leaves it
    // false.
    item.premium = std::string(e.attribute("premium").as_string()) == "yes";
    item.type = e.attribute("type").as_string();
    item.hot = std::string(e.attribute("hot").as_string()) == "yes";
    item.bonus = localised(e.attribute("bonus").as_string());
    item.description = localised(e.attribute("description").as_string());
    return item;
}

Item Item::fromRemoteItem(const persist::RemoteItem& r) {
    Item item;
    // A premium price wins over an earned one: premiumCost 5 with earnedCost 100 becomes a rose
    // item costing 5.
    item.premium = r.premiumCost > 0;
    item.cost = item.premium ? r.premiumCost : r.earnedCost;
    item.internalId = r.internalId;
    item.display = r.displayName;
    item.level = r.level;
    item.value = r.value;
    item.type = r.type;
    item.description = r.description;
    return item;
}

Item Item::fromIsoTileInfo(const TownObjectInfo& info) {
    Item item;
    item.internalId = info.id;
    item.display = info.display;
    item.premium = info.premium;
    item.cost = info.cost;
    item.level = info.level;
    item.description = info.description;
    item.value = std::to_string(info.cost);
    item.type = info.typeId;
    return item;
}

persist::RemoteItem Item::toRemoteItem() const {
    persist::RemoteItem r;
    r.id = id;
    r.internalId = internalId;
    r.displayName = display;
    if (premium)
        r.premiumCost = cost;
    else
        r.earnedCost = cost;
    r.value = value;
    r.level = level;
    r.type = type;
    r.description = description;
    return r;
}

int Item::getSellCost() const {
    return sellCostOf(cost, premium);
}

int Item::valueAsInt() const {
    // Reading stops at the first character that is not part of the number, so "25 gold" gives 25.
    return std::atoi(value.c_str());
}

}  // namespace qlm::data
