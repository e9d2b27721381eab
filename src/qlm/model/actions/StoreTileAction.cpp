/*
 * Takes a record out of the town and adds one object to the inventory, keeping a full copy in
 * _stored so that call can name its id and undo can rebuild the entry.
 */
#include "qlm/model/actions/StoreTileAction.h"

#include <algorithm>

#include "qlm/events/UserEvent.h"
#include "qlm/model/UserManager.h"

namespace qlm::model::actions {

bool StoreTileAction::apply(UserManager& users) {
    User* user = users.user();
    if (!user) return false;
    auto& tiles = user->townTiles;
    auto it = std::find_if(tiles.begin(), tiles.end(),
                           [&](const persist::UserTownTile& t) { return t.x == _tile.x && t.z == _tile.z; });
    // An empty cell ends the action before the inventory is touched, so no object is gained from
    // nothing.
    if (it == tiles.end()) return false;
    // Copied first, as the erase ends the record's life in the list.
    _stored = *it;
    tiles.erase(it);
    users.addTownObjectToInventory(_tile.objectId, 1);
    return true;
}

PlayerAction::Call StoreTileAction::call() const {
    return {"storeTownTile", {rt::Value(_stored.id)}};
}

void StoreTileAction::undo(UserManager& users, const rt::Value&, const services::DatabaseOperation&) {
    User* user = users.user();
    if (!user) return;
    // The server still has it in the town.
    user->townTiles.push_back(_stored);
    user->removeUserItem(_tile.objectId, 1);
    users.dispatchEventWith(events::UserEvent::TILE_RESTORED, false, _stored.id);
}

}  // namespace qlm::model::actions
