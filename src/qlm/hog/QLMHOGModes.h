// The game's mode names beyond the engine's.
#pragma once

#include <string_view>

namespace qlm::hog {

struct QLMHOGModes {
    static constexpr std::string_view VERSUS = "VERSUS";
    static constexpr std::string_view FIND_THE_DIFFERENCE = "DIFFERENCE";
};

}  // namespace qlm::hog
