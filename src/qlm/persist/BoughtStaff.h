// One staff position bought with gold (positions count from 0).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "runtime/amf/RecordType.h"

namespace qlm::persist {

struct BoughtStaff {
    int32_t id = 0;
    int32_t staffPosition = 0;
    std::optional<rt::Date> createdDate;

    static const rt::RecordType<BoughtStaff>& recordType();
};

}  // namespace qlm::persist
