// One object placed in a town, or a bought land plot: cell, mirroring, when it was placed and
// finished (none while building) and its definition.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "qlm/persist/RemoteIsoTile.h"
#include "runtime/amf/RecordType.h"

namespace qlm::persist {

struct UserTownTile {
    double id = 0;
    double userId = 0;
    int32_t x = 0;
    int32_t z = 0;
    bool flipped = false;
    std::optional<rt::Date> createdDate;
    std::optional<rt::Date> completedDate;
    bool isActive = false;
    bool wasPlacedFromInventory = false;
    bool wasCompletedViaGold = false;
    std::optional<RemoteIsoTile> isoTile;

    static const rt::RecordType<UserTownTile>& recordType();
};

}  // namespace qlm::persist
