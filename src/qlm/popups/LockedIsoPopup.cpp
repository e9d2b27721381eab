#include "qlm/popups/LockedIsoPopup.h"

#include "com/tarnwick/utils/Localization.h"

namespace qlm::popups {

namespace {

TownObjectOfferPopup::Texts lockedTexts(const data::TownObjectInfo& info) {
    auto& strings = tarnwick::utils::Localization::instance();
    return {strings.getString("LOCKED"),
            strings.getString("SHOP_LOCKED_LEVEL", {{"item_level", info.level + 1}}),
            strings.getString("SHOP_LOCKED_PURCHASE_NOW"), info.lockedCost};
}

}  // namespace

LockedIsoPopup::LockedIsoPopup(data::TownObjectInfo info) : TownObjectOfferPopup(info, lockedTexts(info)) {}

}  // namespace qlm::popups
