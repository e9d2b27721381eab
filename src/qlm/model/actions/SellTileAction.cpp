/*
 * Sells by id: apply resolves the cell to a record and keeps only its id, call sends it, and
 * settle searches the town for it again, since the list may have changed while the call was out.
 */
#include "qlm/model/actions/SellTileAction.h"

#include "qlm/data/Item.h"
#include "qlm/model/UserManager.h"

namespace qlm::model::actions {

bool SellTileAction::apply(UserManager& users) {
    persist::UserTownTile* record = users.getTownTileAt(_tile.x, _tile.z);
    if (!record) return false;
    _id = record->id;
    return true;
}

PlayerAction::Call SellTileAction::call() const {
    return {"sellTownTile", {rt::Value(_id)}};
}

void SellTileAction::settle(UserManager& users, const rt::Value& answer) {
    User* user = users.user();
    if (!user) return;
    auto& tiles = user->townTiles;
    for (auto it = tiles.begin(); it != tiles.end(); ++it) {
        if (it->id != _id) continue;
        // Worked out before the erase, which destroys the record and invalidates the iterator. A
        // record without an item sells for 0 yet still leaves the town.
        int price = 0;
        if (it->isoTile && it->isoTile->item)
            price = data::Item::fromRemoteItem(*it->isoTile->item).getSellCost();
        tiles.erase(it);
        users.updateUserGameCurrency(user->gameCurrency + price);
        if (auto xp = figureIn(answer, "xp")) users.updateUserXP(*xp);
        return;
    }
}

}  // namespace qlm::model::actions
