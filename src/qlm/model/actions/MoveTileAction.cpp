/*
 * Shifts an object's record to its new cell ahead of the server's answer, and back on refusal. The
 * lookup changes along the way: refused and apply search by the old cell, where the record still
 * is, while undo searches by the id that apply stored, as the record has left that cell.
 */
#include "qlm/model/actions/MoveTileAction.h"

#include "qlm/events/UserEvent.h"
#include "qlm/model/UserManager.h"

namespace qlm::model::actions {

void MoveTileAction::refused(UserManager& users) {
    if (auto* record = users.getTownTileAt(_oldX, _oldZ))
        users.dispatchEventWith(events::UserEvent::TILE_RESTORED, false, record->id);
}

bool MoveTileAction::apply(UserManager& users) {
    persist::UserTownTile* record = users.getTownTileAt(_oldX, _oldZ);
    if (!record) return false;
    record->x = _tile.x;
    record->z = _tile.z;
    _id = record->id;
    return true;
}

PlayerAction::Call MoveTileAction::call() const {
    return {"moveTownTile",
            {rt::Value(_id), rt::Value(_tile.x), rt::Value(_tile.z), rt::Value(_tile.flipped)}};
}

void MoveTileAction::undo(UserManager& users, const rt::Value&, const services::DatabaseOperation&) {
    // With no record under this id, nothing is put back and no event goes out.
    if (auto* record = users.getTownTileById(_id)) {
        record->x = _oldX;
        record->z = _oldZ;
        users.dispatchEventWith(events::UserEvent::TILE_RESTORED, false, _id);
    }
}

}  // namespace qlm::model::actions
