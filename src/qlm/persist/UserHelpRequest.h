// One help request the player sent for a staffing requirement, with the asked friends' answers.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "qlm/persist/MessageCenterStaffingResponse.h"
#include "runtime/amf/RecordType.h"

namespace qlm::persist {

struct UserHelpRequest {
    int32_t id = 0;
    int32_t requirementId = 0;
    std::optional<rt::Date> createdDate;
    std::optional<rt::Date> notifyU;
    int32_t staffPosition = 0;
    std::vector<rt::Value> helpResponses;
    std::vector<MessageCenterStaffingResponse> messageCenterResponses;

    static const rt::RecordType<UserHelpRequest>& recordType();
};

}  // namespace qlm::persist
