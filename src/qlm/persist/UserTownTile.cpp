/*
 * Describes a placed town object to the AMF runtime, with its position, state flags, dates and
 * tile definition in one record.
 */
#include "qlm/persist/UserTownTile.h"

namespace qlm::persist {

// RemoteUser uses this one record type for both townTiles and expansionTiles, so a changed row
// affects objects and land alike. An absent completedDate stays nullopt, which is how unfinished
// building is told from finished.
const rt::RecordType<UserTownTile>& UserTownTile::recordType() {
    static const rt::RecordType<UserTownTile> type(
        "quillmere.persist.UserTownTile",
        {
            rt::field("id", &UserTownTile::id),
            rt::field("userId", &UserTownTile::userId),
            rt::field("x", &UserTownTile::x),
            rt::field("z", &UserTownTile::z),
            rt::field("flipped", &UserTownTile::flipped),
            rt::field("createdDate", &UserTownTile::createdDate),
            rt::field("completedDate", &UserTownTile::completedDate),
            rt::field("isActive", &UserTownTile::isActive),
            rt::field("wasPlacedFromInventory", &UserTownTile::wasPlacedFromInventory),
            rt::field("wasCompletedViaGold", &UserTownTile::wasCompletedViaGold),
            rt::field("isoTile", &UserTownTile::isoTile),
        });
    return type;
}

}  // namespace qlm::persist
