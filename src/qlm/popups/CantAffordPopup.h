// Tells the player that gold or roses are short for something and offers to get more of that
// currency. It shows neither the amount nor a price; its three values stay readable after it has
// closed, for the opener that reads `choice` on its close event.
#pragma once

#include <cstdint>
#include <string>

#include "qlm/ui/GenericSmallPopup.h"

namespace qlm::popups {

class CantAffordPopup : public ui::GenericSmallPopup {
public:
    // The name that selects the land-expansion wording, matched exactly.
    static constexpr std::string_view LAND_EXPANSION = "land expansion";

    CantAffordPopup(std::string itemName, bool premium, int32_t moneyNeeded, int flairFrame = -1);

    const std::string& itemName() const { return _itemName; }
    bool premium() const { return _premium; }
    int32_t moneyNeeded() const { return _moneyNeeded; }

private:
    std::string _itemName;
    bool _premium;
    int32_t _moneyNeeded;
};

}  // namespace qlm::popups
