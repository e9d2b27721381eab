// A friend's answer to one of the player's staffing help requests: the message fields, with
// `senderId` the asking player's and `receiverId` the asked friend's social id, both as text (social
// ids can exceed what a real number holds exactly), and `response` true when they took the post.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "runtime/amf/RecordType.h"

namespace qlm::persist {

struct MessageCenterStaffingResponse {
    int32_t id = 0;
    std::string senderId;
    std::string receiverId;
    std::optional<rt::Date> createdDate;
    std::optional<rt::Date> respondedDate;
    bool response = false;
    std::string messageType;
    rt::Value specificEntity;

    static const rt::RecordType<MessageCenterStaffingResponse>& recordType();

    static MessageCenterStaffingResponse toMessageCenterStaffingResponse(const rt::Value& source);
};

}  // namespace qlm::persist
