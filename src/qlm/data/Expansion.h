// One row of the land-expansion price list.
#pragma once

namespace qlm::data {

struct Expansion {
    int plot = 0;
    int goldCost = 0;
    int crownReq = 0;
    int gemCost = 0;
    int tiles = 0;
    int roseCost = 0;
};

}  // namespace qlm::data
