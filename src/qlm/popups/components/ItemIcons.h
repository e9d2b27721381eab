// The icon that the message and gift panels show for an item: one of the art's four power-up and
// ink icons, chosen by the item's catalogue id; any other item shows none.
#pragma once

#include <string>
#include <string_view>

#include "com/tarnwick/core/AnimMovieWrapper.h"

namespace qlm::popups::components {

struct ItemIcons {
    static constexpr std::string_view NAMES[] = {"SwapIcon", "MultiplierIcon", "MagnifyIcon", "EnergyIcon"};

    // The icon child for the item, or an empty name.
    static std::string_view iconFor(const std::string& internalId);
    // Hides the four icons of the panel and shows the item's.
    static void show(const tarnwick::core::AnimMovieWrapper& panel, const std::string& internalId);
};

}  // namespace qlm::popups::components
