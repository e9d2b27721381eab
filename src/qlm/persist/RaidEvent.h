// A raid event: a themed period of raids.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "runtime/amf/RecordType.h"

namespace qlm::persist {

struct RaidEvent {
    int32_t id = 0;
    std::string name;
    std::string description;
    std::optional<rt::Date> startDate;
    std::optional<rt::Date> endDate;

    static const rt::RecordType<RaidEvent>& recordType();
};

}  // namespace qlm::persist
