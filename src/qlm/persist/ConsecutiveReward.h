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

// The sun gems that a claim of streak day `day` (from 1) pays beside its record: none on day 1, one
// on days 2 and 3, two from day 4 on. The strip, the server's credit and the model's mirror all
// follow it.
constexpr int sunGemsForStreakDay(int day) {
    return day > 3 ? 2 : day > 1 ? 1 : 0;
}

}  // namespace qlm::persist
