// A building of a raid town's layout.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "qlm/persist/RaidEvent.h"
#include "qlm/persist/RemoteItem.h"
#include "runtime/amf/RecordType.h"

namespace qlm::persist {

struct RaidDefaultTownTile {
    int32_t id = 0;
    int32_t level = 0;
    int32_t x = 0;
    int32_t z = 0;
    bool flipped = false;
    bool repairable = false;
    int32_t sizeOfAsset = 0;
    // May be none, so test it before use; RaidTownTile::item returns a reference to this very
    // optional.
    std::optional<RemoteItem> item;
    // Held by value, so each layout tile carries its own copy of the event.
    std::optional<RaidEvent> raidEvent;

    static const rt::RecordType<RaidDefaultTownTile>& recordType();
};

}  // namespace qlm::persist
