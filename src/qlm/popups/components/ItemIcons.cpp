/*
 * Maps an item id to the name of an icon child, then sets the visibility of the panel's icons by
 * comparing names.
 */
#include "qlm/popups/components/ItemIcons.h"

namespace qlm::popups::components {

std::string_view ItemIcons::iconFor(const std::string& id) {
    if (id == "multiplierHint") return "MultiplierIcon";
    if (id == "swapperHint") return "SwapIcon";
    if (id == "magnifyingGlassHint") return "MagnifyIcon";
    if (id == "Energy2" || id == "Energy10" || id == "Energy20" || id == "Energy50") return "EnergyIcon";
    return {};
}

void ItemIcons::show(const tarnwick::core::AnimMovieWrapper& panel, const std::string& internalId) {
    // An unknown id gives an empty name, which equals none of NAMES, so the icons found are all
    // hidden.
    std::string_view shown = iconFor(internalId);
    for (auto name : NAMES)
        if (auto icon = panel.child(name)) icon->setVisible(name == shown);
}

}  // namespace qlm::popups::components
