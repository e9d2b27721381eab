// Tells the player that a town object is locked until a level (written one above the level index)
// and offers to buy it at once for roses. It never charges: the opener reads `choice` on its close
// event. The object's drawing is made once, when the popup first reaches the stage.
#pragma once

#include "qlm/popups/TownObjectOfferPopup.h"

namespace qlm::popups {

class LockedIsoPopup : public TownObjectOfferPopup {
public:
    explicit LockedIsoPopup(data::TownObjectInfo info);
};

}  // namespace qlm::popups
