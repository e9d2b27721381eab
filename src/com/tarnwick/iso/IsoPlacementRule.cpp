#include "com/tarnwick/iso/IsoPlacementRule.h"

#include "com/tarnwick/iso/IsoTileTypes.h"
#include "com/tarnwick/iso/IsoWorld.h"

namespace tarnwick::iso {

bool IsoPlacementRule::allowsPlacement(const IsoWorld& world, int x, int z) {
    return world.isOwned(x, z) && !world.hasObjectAt(x, z);
}

bool IsoPlacementRule::placedOutsideTown(const IsoWorld& world, const IsoTile& tile) {
    return !tile.footprint().allCells([&](int x, int z) { return world.isOwned(x, z); });
}

bool IsoPlacementRule::placementIsValid(const IsoWorld& world, const IsoTile& tile) {
    if (tile.typeId() == IsoTileTypes::TERRAIN) return true;
    return tile.footprint().allCells([&](int x, int z) { return allowsPlacement(world, x, z); });
}

IsoPlacementRule::Verdict IsoPlacementRule::judge(const IsoWorld& world, const IsoTile& tile) {
    if (placementIsValid(world, tile)) return Verdict::Valid;
    return placedOutsideTown(world, tile) ? Verdict::Unowned : Verdict::Taken;
}

}  // namespace tarnwick::iso
