// An item players may give each other, with its availability.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "qlm/persist/RemoteItem.h"
#include "runtime/amf/RecordType.h"

namespace qlm::persist {

struct GiftItem {
    int32_t id = 0;
    std::optional<rt::Date> start;
    std::optional<rt::Date> end;
    std::optional<RemoteItem> item;

    static const rt::RecordType<GiftItem>& recordType();
};

}  // namespace qlm::persist
