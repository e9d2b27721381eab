// Offers to finish a building under construction at once for its finish-now price in roses, on
// the locked-object popup's art. It never charges: the build timer that opened it (only for a
// player who can pay) reads `choice` on its close event and, on OK, completes the building; the
// player-state manager takes the roses once the game server has agreed.
//
//     auto popup = std::make_shared<SkipBuildTimerPopup>(info);
//     sub = popup->addEventListener(AnimPopupEvent::POPUP_CLOSE, ...);  // reads popup->choice()
//     QLMPopupManager::instance().showPopup(popup);
#pragma once

#include "qlm/popups/TownObjectOfferPopup.h"

namespace qlm::iso {
class QLMIsoObjectTileInfo;
}

namespace qlm::popups {

class SkipBuildTimerPopup : public TownObjectOfferPopup {
public:
    explicit SkipBuildTimerPopup(data::TownObjectInfo info);
    explicit SkipBuildTimerPopup(const iso::QLMIsoObjectTileInfo& info);
};

}  // namespace qlm::popups
