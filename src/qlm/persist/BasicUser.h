// The summary of another account, shown when a social account is bound to a different one.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "runtime/amf/RecordType.h"

namespace qlm::persist {

struct BasicUser {
    double userId = 0;
    int32_t xp = 0;
    int32_t premiumCurrency = 0;
    int32_t maxAppeal = 0;
    std::vector<std::string> boughtScenes;

    static const rt::RecordType<BasicUser>& recordType();
};

}  // namespace qlm::persist
