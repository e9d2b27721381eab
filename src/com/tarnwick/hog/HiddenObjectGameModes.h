// The names of the engine's game modes, as scene selections and mode events carry them.
#pragma once

#include <string_view>

namespace tarnwick::hog {

struct HiddenObjectGameModes {
    static constexpr std::string_view FIND = "FIND";
    static constexpr std::string_view DIFFERENCE = "DIFFERENCE";
    static constexpr std::string_view TIMED = "TIMED";
};

}  // namespace tarnwick::hog
