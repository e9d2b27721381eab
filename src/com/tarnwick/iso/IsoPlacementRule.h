// Whether a tile may stand where it is in a world: every footprint cell owned and free of objects
// other than flair (flair never blocks); terrain is always accepted. The engine's placement and the
// local server judge placements by this one rule.
#pragma once

namespace tarnwick::iso {

class IsoTile;
class IsoWorld;

class IsoPlacementRule {
public:
    enum class Verdict { Valid, Unowned, Taken };

    static bool allowsPlacement(const IsoWorld& world, int x, int z);
    static bool placedOutsideTown(const IsoWorld& world, const IsoTile& tile);
    static bool placementIsValid(const IsoWorld& world, const IsoTile& tile);
    // Valid, else Unowned when any footprint cell is not owned, else Taken.
    static Verdict judge(const IsoWorld& world, const IsoTile& tile);
};

}  // namespace tarnwick::iso
