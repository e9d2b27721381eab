// Tells the player that their ink has been filled up for free, which happens once per player,
// after the first scene start that leaves less ink than that scene costs. The opener has already
// filled the ink; the popup changes nothing. While it is open the top bar's buttons are disabled.
#pragma once

#include "qlm/popups/EnergyRefillNotice.h"

namespace qlm::popups {

class FirstTimeEnergyRefillPopup : public EnergyRefillNotice {
public:
    FirstTimeEnergyRefillPopup();

    void close() override;
};

}  // namespace qlm::popups
