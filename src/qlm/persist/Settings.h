// The client settings the server answers to "getSettings": where the downloaded content and its
// asset map live, and the lowest client version allowed.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "runtime/amf/RecordType.h"

namespace qlm::persist {

struct Settings {
    int32_t id = 0;
    std::string iosAssets;
    std::string iosAssetMap;
    std::string iosVersion;
    std::string androidAssets;
    std::string androidAssetMap;
    std::string androidVersion;

    static const rt::RecordType<Settings>& recordType();
};

}  // namespace qlm::persist
