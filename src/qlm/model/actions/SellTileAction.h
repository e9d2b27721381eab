// A town object sold where it stands ("sellTownTile"). It waits behind a purchase in flight (the
// object may be that purchase), so the object is looked up only when the sale goes out; with
// nothing there, nothing is sent. The model changes only on the server's agreement: the object
// leaves the town, its sell value joins the gold, and the experience becomes the answer's `xp`
// (the server takes back what the object's purchase brought). A refusal leaves it all as it was.
#pragma once

#include "qlm/model/actions/TownAction.h"

namespace qlm::model::actions {

class SellTileAction : public TownAction {
public:
    using TownAction::TownAction;

    Lane lane() const override { return Lane::Sale; }
    bool validate(const UserManager&) const override { return true; }
    bool apply(UserManager& users) override;
    Call call() const override;
    void settle(UserManager& users, const rt::Value& answer) override;
    void undo(UserManager&, const rt::Value&, const services::DatabaseOperation&) override {}

private:
    double _id = 0;
};

}  // namespace qlm::model::actions
