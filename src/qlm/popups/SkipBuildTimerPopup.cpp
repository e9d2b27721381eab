/*
 * Turns a town object's description into the title, body and finish-now price that the base offer
 * popup displays. Both constructors end in the same path; the one taking a tile first copies it
 * with describe.
 */
#include "qlm/popups/SkipBuildTimerPopup.h"

#include "com/tarnwick/utils/Localization.h"
#include "qlm/iso/QLMIsoObjectTileInfo.h"

namespace qlm::popups {

namespace {

TownObjectOfferPopup::Texts skipTexts(const data::TownObjectInfo& info) {
    auto& strings = tarnwick::utils::Localization::instance();
    return {strings.getString("BUILD_NOW_POPUP_TITLE"), "", strings.getString("BUILD_NOW_POPUP_BODY"),
            info.skipCost};
}

// Copies the tile's values, so the popup does not depend on the tile's lifetime. skipCost must be
// among them, as skipTexts takes the price from it.
data::TownObjectInfo describe(const iso::QLMIsoObjectTileInfo& tile) {
    data::TownObjectInfo info;
    info.id = tile.tileId();
    info.display = tile.display();
    info.typeId = tile.typeId();
    info.premium = tile.premium();
    info.cost = tile.cost();
    info.lockedCost = tile.lockedCost();
    info.level = tile.level();
    info.xp = tile.xp();
    info.appeal = tile.appeal();
    info.secondsToBuild = tile.secondsToBuild();
    info.friends = tile.friends();
    info.skipCost = tile.skipCost();
    return info;
}

}  // namespace

SkipBuildTimerPopup::SkipBuildTimerPopup(data::TownObjectInfo info)
    : TownObjectOfferPopup(info, skipTexts(info)) {}

SkipBuildTimerPopup::SkipBuildTimerPopup(const iso::QLMIsoObjectTileInfo& info)
    : SkipBuildTimerPopup(describe(info)) {}

}  // namespace qlm::popups
