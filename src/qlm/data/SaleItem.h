// One entry of the game server's sale list: the item on sale and its sale price in the item's
// currency.
#pragma once

#include "qlm/persist/RemoteItem.h"

namespace qlm::data {

struct SaleItem {
    persist::RemoteItem item;
    double saleCost = 0;
};

}  // namespace qlm::data
