// A friend's help request as the asked player receives it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "qlm/persist/StaffingRequirementReverse.h"
#include "runtime/amf/RecordType.h"

namespace qlm::persist {

struct UserHelpRequestReverse {
    int32_t id = 0;
    std::optional<rt::Date> createdDate;
    std::optional<StaffingRequirementReverse> requirement;

    static const rt::RecordType<UserHelpRequestReverse>& recordType();
};

}  // namespace qlm::persist
