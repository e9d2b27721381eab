/*
 * Buys a town object in two halves: the price leaves the player's figures before the call goes
 * out, while the object and its experience arrive only with the server's agreement. What `apply`
 * charged is remembered in the action, and `call`, `settle` and `undo` build on it, so `apply`
 * must come first.
 */
#include "qlm/model/actions/BuyTileAction.h"

#include <memory>

#include "qlm/events/DatabaseServiceErrorEvent.h"
#include "qlm/events/UserEvent.h"
#include "qlm/model/GameNeighbours.h"
#include "qlm/model/UserManager.h"

namespace qlm::model::actions {

bool BuyTileAction::validate(const UserManager&) const {
    return placementAllowed();
}

Price BuyTileAction::price(const UserManager& users) const {
    bool rosesPay = false;
    return users.purchasePrice(_tile, rosesPay);
}

bool BuyTileAction::apply(UserManager& users) {
    User* user = users.user();
    if (!user) return false;
    // Priced afresh here, since a purchase may have waited in the queue; this also sets the
    // `_rosesPay` that `call` sends.
    _charged = users.purchasePrice(_tile, _rosesPay);
    // An unknown object gives 0 experience.
    _xp = GameNeighbours::instance().townObject(_tile.objectId).value_or(data::TownObjectInfo{}).xp;
    if (_charged.roses) users.updateUserPremiumCurrency(user->premiumCurrency - _charged.roses);
    if (_charged.gold) users.updateUserGameCurrency(user->gameCurrency - _charged.gold);
    return true;
}

PlayerAction::Call BuyTileAction::call() const {
    return {"buyAndPlaceTownTile",
            {rt::Value(_tile.objectId), rt::Value(_tile.x), rt::Value(_tile.z), rt::Value(_tile.flipped),
             rt::Value(_rosesPay)}};
}

// `settle` dereferences the tile unchecked, so an agreement without a readable one must not count.
bool BuyTileAction::agreedBy(const rt::Value& answer) const {
    return agreed(answer) && townTileIn(answer.get("data"));
}

void BuyTileAction::settle(UserManager& users, const rt::Value& answer) {
    User* user = users.user();
    if (!user) return;
    user->townTiles.push_back(*townTileIn(answer.get("data")));
    users.updateUserXp(user->xp + _xp);
    users.dispatchEventWith(events::UserEvent::SUCCESSFUL_BUY);
}

void BuyTileAction::undo(UserManager& users, const rt::Value& answer, const services::DatabaseOperation& op) {
    // The server kept the object: give the price back before the town removes it.
    if (User* user = users.user()) {
        // Added to the present figures, not restored from old ones, so changes made meanwhile
        // survive: 100 gold less 30 is 70, 10 earned makes 80, the refund 110.
        if (_charged.roses) users.updateUserPremiumCurrency(user->premiumCurrency + _charged.roses);
        if (_charged.gold) users.updateUserGameCurrency(user->gameCurrency + _charged.gold);
    }
    // Announced even when no player is left to refund.
    events::DatabaseServiceErrorEvent e(events::DatabaseServiceErrorEvent::TILE_PURCHASE_ERROR,
                                        errorMessage(answer),
                                        std::make_shared<services::DatabaseOperation>(op));
    users.dispatchEvent(e);
}

}  // namespace qlm::model::actions
