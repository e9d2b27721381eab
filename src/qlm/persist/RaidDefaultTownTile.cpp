/*
 * Lists the named fields of a raid layout building, two of which are whole records themselves: the
 * item it shows and the raid event it belongs to.
 */
#include "qlm/persist/RaidDefaultTownTile.h"

namespace qlm::persist {

const rt::RecordType<RaidDefaultTownTile>& RaidDefaultTownTile::recordType() {
    // The nested `item` and `raidEvent` members have record types with tables of their own, so
    // only their outer names appear here.
    static const rt::RecordType<RaidDefaultTownTile> type(
        "quillmere.persist.RaidDefaultTownTile",
        {
            rt::field("id", &RaidDefaultTownTile::id),
            rt::field("level", &RaidDefaultTownTile::level),
            rt::field("x", &RaidDefaultTownTile::x),
            rt::field("z", &RaidDefaultTownTile::z),
            rt::field("flipped", &RaidDefaultTownTile::flipped),
            rt::field("repairable", &RaidDefaultTownTile::repairable),
            rt::field("sizeOfAsset", &RaidDefaultTownTile::sizeOfAsset),
            rt::field("item", &RaidDefaultTownTile::item),
            rt::field("raidEvent", &RaidDefaultTownTile::raidEvent),
        });
    return type;
}

}  // namespace qlm::persist
