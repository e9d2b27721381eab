/*
 * Walks the records once, checks each id against the tile library before fetching its info, and
 * shares every tile it builds between the world and the returned list. Separately, it reduces a
 * floating-point id to a 32-bit seed.
 */
#include "qlm/iso/TownWorldBuilder.h"

#include <cmath>

#include "com/tarnwick/debug/TraceLog.h"
#include "com/tarnwick/iso/IsoTileLibrary.h"
#include "qlm/iso/QLMIsoObjectTile.h"

namespace qlm::iso {

std::vector<std::shared_ptr<QLMIsoObjectTile>> TownWorldBuilder::addRecords(
    tarnwick::iso::IsoWorld& world, const std::vector<persist::UserTownTile>& records) {
    auto& library = tarnwick::iso::IsoTileLibrary::instance();
    std::vector<std::shared_ptr<QLMIsoObjectTile>> out;
    for (const auto& record : records) {
        std::string id = record.isoTile && record.isoTile->item ? record.isoTile->item->internalId : "";
        if (!library.hasTileInfo(id)) {
            tarnwick::debug::TraceLog::write(
                "[QLMStageIsoCanvas : Warning] Skipped town tile with unknown id '" + id + "' at (" +
                std::to_string(record.x) + "," + std::to_string(record.z) + ").");
            continue;
        }
        auto info = library.getTileInfo(id);
        if (info->tileId() == EXPANSION_ID) continue;
        auto tile = std::make_shared<QLMIsoObjectTile>(record.x, record.z, info, record.flipped,
                                                       record.createdDate, record.completedDate.has_value());
        // The world gets the tile first, since the move below empties the local pointer.
        world.addTile(tile);
        out.push_back(std::move(tile));
    }
    return out;
}

int32_t TownWorldBuilder::seedOf(double ownerId) {
    if (!std::isfinite(ownerId)) return 0;
    double whole = std::trunc(ownerId);
    double wrapped = std::fmod(whole, 4294967296.0);
    // fmod keeps the sign of its dividend, so a negative remainder is lifted into the unsigned
    // range before the cast: -1 becomes 4294967295 and returns as -1, while 4294967297 returns 1.
    if (wrapped < 0) wrapped += 4294967296.0;
    auto bits = static_cast<uint32_t>(wrapped);
    return static_cast<int32_t>(bits);
}

}  // namespace qlm::iso
