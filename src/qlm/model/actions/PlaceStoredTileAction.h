// A town object taken out of storage and placed at its cell ("placeStoredTile"): one comes off the
// inventory at once (when the player has one) and the server's record joins the town. A refusal, or
// an answer without the record, puts it back into storage and raises TILE_PLACEMENT_ERROR.
#pragma once

#include "qlm/model/actions/TownAction.h"

namespace qlm::model::actions {

class PlaceStoredTileAction : public TownAction {
public:
    using TownAction::TownAction;

    bool validate(const UserManager&) const override { return placementAllowed(); }
    bool apply(UserManager& users) override;
    Call call() const override;
    bool agreedBy(const rt::Value& answer) const override;
    void settle(UserManager& users, const rt::Value& answer) override;
    void undo(UserManager& users, const rt::Value& answer, const services::DatabaseOperation& op) override;

private:
    bool _taken = false;
};

}  // namespace qlm::model::actions
