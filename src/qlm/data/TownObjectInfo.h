// What the player model needs to know of one town object's description (the town's tile
// catalogue owns the descriptions): its id, names, prices, level (counted from 0), experience,
// appeal, build time and staff. The town hands these in; `find` looks one up by object id.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace qlm::data {

struct TownObjectInfo {
    std::string id;
    std::string display;
    std::string description;
    std::string typeId;
    bool premium = false;
    int cost = 0;
    int lockedCost = 0;
    int level = 0;
    int xp = 0;
    int appeal = 0;
    double secondsToBuild = 0;
    int friends = 0;
    int skipCost = 0;
    std::vector<std::string> subgroups;

    // The sell price: cost x gold per rose x sell ratio for a rose-priced object, else cost x sell
    // ratio, cut to whole gold.
    int sellCost() const;
};

using TownObjectLookup = std::function<std::optional<TownObjectInfo>(const std::string& id)>;

}  // namespace qlm::data
