// A friend's staffing requirement as the asked player receives it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "qlm/persist/RemoteIsoTile.h"
#include "runtime/amf/RecordType.h"

namespace qlm::persist {

struct StaffingRequirementReverse {
    int32_t id = 0;
    double userId = 0;
    std::optional<rt::Date> createdDate;
    std::optional<RemoteIsoTile> isoTile;

    static const rt::RecordType<StaffingRequirementReverse>& recordType();
};

}  // namespace qlm::persist
