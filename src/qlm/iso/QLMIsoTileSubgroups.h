// The subgroup words the town tests on its object descriptions; "attraction" is the town's own.
#pragma once

#include <string_view>

namespace qlm::iso {

struct QLMIsoTileSubgroups {
    static constexpr std::string_view BEACON = "beacon";
    static constexpr std::string_view ATTRACTION = "attraction";
    static constexpr std::string_view DECORATION = "decoration";
    static constexpr std::string_view PATH = "path";
    static constexpr std::string_view GENERIC = "generic";
};

}  // namespace qlm::iso
