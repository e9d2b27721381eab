// A town object bought and placed at its cell ("buyAndPlaceTownTile"). The price (in roses or gold,
// see UserManager::purchasePrice) comes off the player's figures when the purchase goes out; the
// server's record of the object joins the town with the object's experience and SUCCESSFUL_BUY.
// A refusal, or an answer without the record, gives the price back and raises TILE_PURCHASE_ERROR,
// at which the town takes the object off.
#pragma once

#include "qlm/model/actions/TownAction.h"

namespace qlm::model::actions {

class BuyTileAction : public TownAction {
public:
    using TownAction::TownAction;

    Lane lane() const override { return Lane::Purchase; }
    bool validate(const UserManager& users) const override;
    bool apply(UserManager& users) override;
    Call call() const override;
    bool agreedBy(const rt::Value& answer) const override;
    void settle(UserManager& users, const rt::Value& answer) override;
    void undo(UserManager& users, const rt::Value& answer, const services::DatabaseOperation& op) override;
    void playerReplaced() override { _charged = {}; }
    Price price(const UserManager& users) const override;

private:
    Price _charged;
    bool _rosesPay = false;
    int _xp = 0;
};

}  // namespace qlm::model::actions
