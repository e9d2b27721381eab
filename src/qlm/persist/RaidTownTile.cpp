/*
 * Maps a building of a running raid to its record fields and offers a shortcut to the item of the
 * layout tile nested in it.
 */
#include "qlm/persist/RaidTownTile.h"

namespace qlm::persist {

const rt::RecordType<RaidTownTile>& RaidTownTile::recordType() {
    static const rt::RecordType<RaidTownTile> type(
        "quillmere.persist.RaidTownTile",
        {
            rt::field("id", &RaidTownTile::id),
            rt::field("raidTownInstanceId", &RaidTownTile::raidTownInstanceId),
            rt::field("repairedAt", &RaidTownTile::repairedAt),
            rt::field("repairedByUserId", &RaidTownTile::repairedByUserId),
            rt::field("pearlCost", &RaidTownTile::pearlCost),
            rt::field("raidDefaultTownTile", &RaidTownTile::raidDefaultTownTile),
        });
    return type;
}

}  // namespace qlm::persist

namespace qlm::persist {

const std::optional<RemoteItem>& RaidTownTile::item() const {
    // The method returns a reference, so the case without a layout tile needs an object that
    // outlives the call; this shared empty optional serves every such tile.
    static const std::optional<RemoteItem> none;
    return raidDefaultTownTile ? raidDefaultTownTile->item : none;
}

}  // namespace qlm::persist
