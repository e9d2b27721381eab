// A town-object definition as the server keeps it; the client reads its experience and item.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "qlm/persist/RemoteItem.h"
#include "runtime/amf/RecordType.h"

namespace qlm::persist {

struct RemoteIsoTile {
    int32_t itemId = 0;
    int32_t appeal = 0;
    int32_t xp = 0;
    double seconds = 0;
    int32_t width = 0;
    int32_t depth = 0;
    int32_t friends = 0;
    int32_t skipCost = 0;
    int32_t lockedCost = 0;
    std::string type;
    std::vector<std::string> subgroups;
    std::optional<RemoteItem> item;

    static const rt::RecordType<RemoteIsoTile>& recordType();
};

}  // namespace qlm::persist
