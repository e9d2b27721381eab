// The contents of one pack: the id of the item that sells it and its entries in file order.
#pragma once

#include <string>
#include <vector>

namespace qlm::data {

struct PackEntry {
    std::string itemId;
    int quantity = 0;
};

struct Pack {
    std::string packageId;
    std::vector<PackEntry> items;
};

}  // namespace qlm::data
