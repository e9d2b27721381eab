// One inventory entry: how many of an item a player holds (`id` 0 in entries the client makes).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "qlm/persist/RemoteItem.h"
#include "runtime/amf/RecordType.h"

namespace qlm::persist {

struct UserItem {
    double id = 0;
    double userId = 0;
    int32_t quantity = 0;
    std::optional<RemoteItem> item;

    static const rt::RecordType<UserItem>& recordType();
};

}  // namespace qlm::persist
