// Whether a tile may stand where it is in a world: every footprint cell owned and free of objects
// other than flair (flair never blocks); terrain is always accepted. The engine's placement and the
// local server judge placements by this one rule. A tile judged where it already stands in the
// world (`standing`, a placement the town has made) does not block itself.
#pragma once

namespace tarnwick::iso {

class IsoTile;
class IsoWorld;

class IsoPlacementRule {
public:
    enum class Verdict { Valid, Unowned, Taken };

    static bool allowsPlacement(const IsoWorld& world, int x, int z);
    static bool placedOutsideTown(const IsoWorld& world, const IsoTile& tile);
    static bool placementIsValid(const IsoWorld& world, const IsoTile& tile,
                                 const IsoTile* standing = nullptr);
    // Valid, else Unowned when any footprint cell is not owned, else Taken.
    static Verdict judge(const IsoWorld& world, const IsoTile& tile, const IsoTile* standing = nullptr);
};

}  // namespace tarnwick::iso
