/*
 * Carries one object through two calls in turn, with _moved as the switch between them: false
 * while the move is out, true once followUp hands out the flip. The record is found by its old
 * cell until apply has stored its id, and by id after that, since its cell has changed.
 */
#include "qlm/model/actions/FlipAndMoveTileAction.h"

#include "qlm/events/UserEvent.h"
#include "qlm/model/UserManager.h"

namespace qlm::model::actions {

void FlipAndMoveTileAction::refused(UserManager& users) {
    if (auto* record = users.getTownTileAt(_oldX, _oldZ))
        users.dispatchEventWith(events::UserEvent::TILE_RESTORED, false, record->id);
}

bool FlipAndMoveTileAction::apply(UserManager& users) {
    persist::UserTownTile* record = users.getTownTileAt(_oldX, _oldZ);
    if (!record) return false;
    _id = record->id;
    // Read before the record's mirroring is overwritten below; undo has no other source for it.
    _oldFlip = record->flipped;
    record->x = _tile.x;
    record->z = _tile.z;
    record->flipped = _tile.flipped;
    return true;
}

PlayerAction::Call FlipAndMoveTileAction::call() const {
    return {"moveTownTile",
            {rt::Value(_id), rt::Value(_tile.x), rt::Value(_tile.z), rt::Value(_tile.flipped)}};
}

std::optional<PlayerAction::Call> FlipAndMoveTileAction::followUp() {
    // Asked again after the flip is agreed, the flag ends the action instead of sending the flip
    // twice.
    if (_moved) return std::nullopt;
    _moved = true;
    return Call{"flipTownTile", {rt::Value(_id), rt::Value(_tile.flipped)}};
}

void FlipAndMoveTileAction::undo(UserManager& users, const rt::Value&, const services::DatabaseOperation&) {
    // Once the move is agreed the new cell stands, even if the flip is then refused.
    if (!_moved)
        if (auto* record = users.getTownTileById(_id)) {
            record->x = _oldX;
            record->z = _oldZ;
            users.dispatchEventWith(events::UserEvent::TILE_RESTORED, false, _id);
        }
    if (auto* record = users.getTownTileById(_id)) {
        record->flipped = _oldFlip;
        users.dispatchEventWith(events::UserEvent::TILE_RESTORED, false, _id);
    }
}

}  // namespace qlm::model::actions
