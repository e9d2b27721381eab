// A town object moved from one cell to another ("moveTownTile"): the record moves at once; a
// refusal puts it back where the server has it and raises TILE_RESTORED with the record's id, so
// the town can show it there. A move the placement rule refuses is not sent and raises the same.
#pragma once

#include "qlm/model/actions/TownAction.h"

namespace qlm::model::actions {

class MoveTileAction : public TownAction {
public:
    // `to` is the object at its new cell.
    MoveTileAction(TownTile to, int oldX, int oldZ) : TownAction(std::move(to)), _oldX(oldX), _oldZ(oldZ) {}

    bool validate(const UserManager&) const override { return placementAllowed(); }
    void refused(UserManager& users) override;
    bool apply(UserManager& users) override;
    Call call() const override;
    void undo(UserManager& users, const rt::Value&, const services::DatabaseOperation&) override;

private:
    int _oldX, _oldZ;
    double _id = 0;
};

}  // namespace qlm::model::actions
