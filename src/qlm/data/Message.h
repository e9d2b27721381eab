// One inbox entry of the message centre: the server record's id, its type code, the friend shown as
// sender, when it was made and its specific entity (a gift item, a help request, a challenge).
#pragma once

#include <string>
#include <string_view>

#include "qlm/persist/QLMFriend.h"
#include "runtime/amf/Value.h"

namespace qlm::data {

struct MessageTypes {
    static constexpr std::string_view GIFT_SENT_TO_USER = "SGIFT";
    static constexpr std::string_view CHALLENGE_SENT_TO_USER = "SCHAL";
    static constexpr std::string_view CHALLENGE_RESULT = "CCHAL";
    static constexpr std::string_view QUEST_REWARD_SENT_TO_USER = "SRWRD";
    static constexpr std::string_view ENERGY_REQUESTED_FROM_USER = "RENRG";
    static constexpr std::string_view DEED_REQUESTED_FROM_USER = "RDEED";
    static constexpr std::string_view STAFFING_REQUESTED_FROM_USER = "RSTAF";
    static constexpr std::string_view GIFT_REQUEST_RESPONSE = "RGFTR";
    static constexpr std::string_view JOIN_RAID_INVITE = "RAINV";
};

struct Message {
    int id = 0;
    std::string type;
    persist::QLMFriend sender;
    rt::Date timestamp;
    rt::Value data;
    bool visible = true;

    double timestampTime() const { return timestamp.ms; }
};

}  // namespace qlm::data
