// A building in one raid town instance; damaged while `repairedAt` is none.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "qlm/persist/RaidDefaultTownTile.h"
#include "runtime/amf/RecordType.h"

namespace qlm::persist {

struct RaidTownTile {
    int32_t id = 0;
    int32_t raidTownInstanceId = 0;
    std::optional<rt::Date> repairedAt;
    int32_t repairedByUserId = 0;
    int32_t pearlCost = 0;
    std::optional<RaidDefaultTownTile> raidDefaultTownTile;

    static const rt::RecordType<RaidTownTile>& recordType();

    // The layout tile's item, or none.
    const std::optional<RemoteItem>& item() const;
};

}  // namespace qlm::persist
