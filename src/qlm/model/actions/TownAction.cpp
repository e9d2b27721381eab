/*
 * Answers whether an object may stand where it stands, from weak references to a world and a tile
 * that judgeIn stores.
 */
#include "qlm/model/actions/TownAction.h"

#include "com/tarnwick/iso/IsoPlacementRule.h"
#include "com/tarnwick/iso/IsoTile.h"
#include "com/tarnwick/iso/IsoWorld.h"

namespace qlm::model::actions {

using tarnwick::iso::IsoPlacementRule;

void TownAction::judgeIn(std::weak_ptr<const tarnwick::iso::IsoWorld> world,
                         std::weak_ptr<const tarnwick::iso::IsoTile> standing) {
    _world = std::move(world);
    _standing = std::move(standing);
}

bool TownAction::placementAllowed() const {
    // Locking keeps both alive for the length of the check; if either has expired or was never
    // given, the answer is true.
    auto world = _world.lock();
    auto standing = _standing.lock();
    if (!world || !standing) return true;
    return IsoPlacementRule::placementIsValid(*world, *standing, standing.get());
}

}  // namespace qlm::model::actions
