// A town action on one object, as the town hands it over (its object id, cell and mirroring). For a
// placement, move or flip the town may hand in its world and the object as it now stands there:
// `validate` then judges the placement by the town's own rule, the one the server judges by, with
// the object not blocking itself. Both are held weakly and read only while the action is judged;
// without them (or once they are gone) the server alone judges.
#pragma once

#include <memory>

#include "qlm/model/TownTile.h"
#include "qlm/model/actions/PlayerAction.h"

namespace tarnwick::iso {
class IsoTile;
class IsoWorld;
}  // namespace tarnwick::iso

namespace qlm::model::actions {

class TownAction : public PlayerAction {
public:
    explicit TownAction(TownTile tile) : _tile(std::move(tile)) {}

    const TownTile& tile() const { return _tile; }
    void judgeIn(std::weak_ptr<const tarnwick::iso::IsoWorld> world,
                 std::weak_ptr<const tarnwick::iso::IsoTile> standing);

protected:
    // True when the object may stand where it stands in the world handed in (or none was).
    bool placementAllowed() const;

    TownTile _tile;

private:
    std::weak_ptr<const tarnwick::iso::IsoWorld> _world;
    std::weak_ptr<const tarnwick::iso::IsoTile> _standing;
};

}  // namespace qlm::model::actions
