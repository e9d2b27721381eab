/*
 * Ties the wire names of a day's reward to the struct's members in a static built on first use.
 * The item appears twice: itemId is a plain number, 0 by default, while redeemItem is an optional
 * record to be tested before it is read.
 */
#include "qlm/persist/ConsecutiveReward.h"

namespace qlm::persist {

const rt::RecordType<ConsecutiveReward>& ConsecutiveReward::recordType() {
    // Sun gems are not in this list: for day 4, sunGemsForStreakDay gives 2.
    static const rt::RecordType<ConsecutiveReward> type(
        "quillmere.persist.ConsecutiveReward", {
                                                   rt::field("id", &ConsecutiveReward::id),
                                                   rt::field("redeemXp", &ConsecutiveReward::redeemXp),
                                                   rt::field("redeemCoins", &ConsecutiveReward::redeemCoins),
                                                   rt::field("itemId", &ConsecutiveReward::itemId),
                                                   rt::field("startDate", &ConsecutiveReward::startDate),
                                                   rt::field("endDate", &ConsecutiveReward::endDate),
                                                   rt::field("day", &ConsecutiveReward::day),
                                                   rt::field("redeemItem", &ConsecutiveReward::redeemItem),
                                               });
    return type;
}

}  // namespace qlm::persist
