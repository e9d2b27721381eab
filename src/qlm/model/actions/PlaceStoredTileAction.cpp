/*
 * Moves one object from storage to town in two halves: apply takes it from the inventory, and the
 * town gains its record only in settle, from the answer. _taken links apply to undo, so a refusal
 * returns only what was really taken.
 */
#include "qlm/model/actions/PlaceStoredTileAction.h"

#include <memory>

#include "qlm/events/DatabaseServiceErrorEvent.h"
#include "qlm/model/UserManager.h"

namespace qlm::model::actions {

bool PlaceStoredTileAction::apply(UserManager& users) {
    User* user = users.user();
    // A player without the item still goes through: the call is sent, and undo then returns
    // nothing to storage.
    _taken = user && user->getUserItemByName(_tile.objectId);
    if (_taken) user->removeUserItem(_tile.objectId, 1);
    return true;
}

PlayerAction::Call PlaceStoredTileAction::call() const {
    return {"placeStoredTile",
            {rt::Value(_tile.objectId), rt::Value(_tile.x), rt::Value(_tile.z), rt::Value(_tile.flipped)}};
}

bool PlaceStoredTileAction::agreedBy(const rt::Value& answer) const {
    return agreed(answer) && townTileIn(answer.get("data"));
}

void PlaceStoredTileAction::settle(UserManager& users, const rt::Value& answer) {
    // The optional is dereferenced untested because agreedBy has already required a record in
    // `data`; loosening that check would make this undefined behaviour.
    if (User* user = users.user()) user->townTiles.push_back(*townTileIn(answer.get("data")));
}

void PlaceStoredTileAction::undo(UserManager& users, const rt::Value& answer,
                                 const services::DatabaseOperation& op) {
    // Not placed: the object goes back to storage, and the town takes it off.
    if (_taken) users.addTownObjectToInventory(_tile.objectId, 1);
    events::DatabaseServiceErrorEvent e(events::DatabaseServiceErrorEvent::TILE_PLACEMENT_ERROR,
                                        errorMessage(answer),
                                        std::make_shared<services::DatabaseOperation>(op));
    users.dispatchEvent(e);
}

}  // namespace qlm::model::actions
