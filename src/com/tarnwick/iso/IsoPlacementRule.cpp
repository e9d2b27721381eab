/*
 * Judges placements cell by cell from the world alone and keeps no state. The checks build on each
 * other: judge asks placementIsValid first and looks for the reason only after a refusal.
 */
#include "com/tarnwick/iso/IsoPlacementRule.h"

#include "com/tarnwick/iso/IsoLayer.h"
#include "com/tarnwick/iso/IsoTile.h"
#include "com/tarnwick/iso/IsoTileInfo.h"
#include "com/tarnwick/iso/IsoTileTypes.h"
#include "com/tarnwick/iso/IsoWorld.h"

namespace tarnwick::iso {

namespace {
// As IsoWorld::hasObjectAt, with `besides` left out: the first other object over the cell decides.
bool takenBesides(const IsoWorld& world, int x, int z, const IsoTile* besides) {
    auto* objects = world.getLayer(IsoTileTypes::OBJECT);
    // A world without an object layer has nothing that could block a cell.
    if (!objects) return false;
    for (const auto& t : objects->tiles()) {
        // Identity, not equality, excludes the standing tile, so the caller must pass the very
        // object held in the layer.
        if (t.get() == besides || !t->isOnCoordinate(x, z)) continue;
        return !t->info()->belongsToSubgroup(IsoTileSubgroups::FLAIR);
    }
    return false;
}
}  // namespace

bool IsoPlacementRule::allowsPlacement(const IsoWorld& world, int x, int z) {
    return world.isOwned(x, z) && !world.hasObjectAt(x, z);
}

bool IsoPlacementRule::placedOutsideTown(const IsoWorld& world, const IsoTile& tile) {
    return !tile.footprint().allCells([&](int x, int z) { return world.isOwned(x, z); });
}

bool IsoPlacementRule::placementIsValid(const IsoWorld& world, const IsoTile& tile, const IsoTile* standing) {
    if (tile.typeId() == IsoTileTypes::TERRAIN) return true;
    if (!standing)
        return tile.footprint().allCells([&](int x, int z) { return allowsPlacement(world, x, z); });
    // hasObjectAt would find the standing tile itself and refuse its own cells, hence the separate
    // search.
    return tile.footprint().allCells(
        [&](int x, int z) { return world.isOwned(x, z) && !takenBesides(world, x, z, standing); });
}

IsoPlacementRule::Verdict IsoPlacementRule::judge(const IsoWorld& world, const IsoTile& tile,
                                                  const IsoTile* standing) {
    if (placementIsValid(world, tile, standing)) return Verdict::Valid;
    // Ownership wins over occupancy: with one cell unowned and another taken the verdict is
    // Unowned.
    return placedOutsideTown(world, tile) ? Verdict::Unowned : Verdict::Taken;
}

}  // namespace tarnwick::iso
