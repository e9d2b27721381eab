// Tells the player that their ink was filled up as a reward for playing on this platform (the
// running build's: Android or Amazon), when the player record says so at the start of the game.
// The ink came with the player record; the popup changes nothing and leaves the top bar alone.
#pragma once

#include "qlm/popups/EnergyRefillNotice.h"

namespace qlm::popups {

class PlatformSwitchEnergyRefillPopup : public EnergyRefillNotice {
public:
    PlatformSwitchEnergyRefillPopup();
};

}  // namespace qlm::popups
