// One item definition of the item catalogue: id, display name, price (roses when `premium`), level,
// what it gives (`value`, as text), type code, description and store badges. Items are built from the
// item data file, from a server item record or from a town object's description.
#pragma once

#include <string>

#include "qlm/data/TownObjectInfo.h"
#include "qlm/persist/RemoteItem.h"

namespace pugi {
class xml_node;
}

namespace qlm::data {

struct Item {
    int id = 0;
    std::string internalId;
    std::string display;
    int cost = 0;
    int level = 0;
    std::string value;
    bool premium = false;
    std::string type;
    std::string description;
    bool hot = false;
    std::string bonus;

    // One `Item` element of the item file; texts given as keys are localised.
    static Item parse(const pugi::xml_node& element);
    static Item fromRemoteItem(const persist::RemoteItem& record);
    static Item fromIsoTileInfo(const TownObjectInfo& info);
    persist::RemoteItem toRemoteItem() const;
    // Whole gold paid for selling one: cost x 590 x 0.2 for a rose-priced item, else cost x 0.2.
    int getSellCost() const;
    // The value read as a whole number (0 when it is none).
    int valueAsInt() const;

    static int sellCostOf(int cost, bool premium);
};

}  // namespace qlm::data
