// The reward of one day of consecutive play (days count from 1).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "qlm/persist/RemoteItem.h"
#include "runtime/amf/RecordType.h"

namespace qlm::persist {

struct ConsecutiveReward {
    int32_t id = 0;
    int32_t redeemXp = 0;
    int32_t redeemCoins = 0;
    int32_t itemId = 0;
    std::optional<rt::Date> startDate;
    std::optional<rt::Date> endDate;
    int32_t day = 0;
    std::optional<RemoteItem> redeemItem;

    static const rt::RecordType<ConsecutiveReward>& recordType();
};

}  // namespace qlm::persist
