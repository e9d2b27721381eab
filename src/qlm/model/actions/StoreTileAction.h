// A town object put into storage ("storeTownTile"): it leaves the town and joins the inventory at
// once; a refusal puts it back in the town, takes it out of the inventory and raises TILE_RESTORED
// with the record's id.
#pragma once

#include "qlm/model/actions/TownAction.h"

namespace qlm::model::actions {

class StoreTileAction : public TownAction {
public:
    using TownAction::TownAction;

    bool validate(const UserManager&) const override { return true; }
    bool apply(UserManager& users) override;
    Call call() const override;
    void undo(UserManager& users, const rt::Value&, const services::DatabaseOperation&) override;

private:
    persist::UserTownTile _stored;
};

}  // namespace qlm::model::actions
