// A store entry of the publisher platform as the game reads it: the item id, the sale percentage
// (0 when not on sale) and the base price.
#pragma once

#include <string>

namespace qlm::data {

struct BuyableItem {
    std::string name;
    double salePercent = 0;
    double baseCost = 0;
};

}  // namespace qlm::data
