/*
 * Takes one unit off a held item before the server is asked, then confirms or reverses that once
 * the answer is in. An entry that reaches zero stays in the inventory while the call is out, so
 * undo finds it by name and can add the unit back. Only ink items have a popup, a figure to read
 * from the answer and an entry to clear away.
 */
#include "qlm/model/actions/ConsumeItemAction.h"

#include "com/tarnwick/utils/Localization.h"
#include "qlm/data/ItemTypes.h"
#include "qlm/model/GameNeighbours.h"
#include "qlm/model/UserManager.h"

namespace qlm::model::actions {

bool ConsumeItemAction::ink() const {
    return _item.type == data::ItemTypes::ENERGY_GIFT || _item.type == data::ItemTypes::ENERGY_STORE;
}

bool ConsumeItemAction::validate(const UserManager& users) const {
    return users.canConsumeItem(_item);
}

void ConsumeItemAction::refused(UserManager&) {
    if (!ink()) return;
    auto& loc = tarnwick::utils::Localization::instance();
    GameNeighbours::instance().smallPopup(loc.getString("OOPS"), loc.getString("ENERGY_FULL_ALREADY"), false);
}

bool ConsumeItemAction::apply(UserManager& users) {
    if (auto* entry = users.user()->getUserItemByName(_item.internalId)) entry->quantity -= 1;
    return true;
}

PlayerAction::Call ConsumeItemAction::call() const {
    return {"consumeItem", {rt::Value(_item.internalId)}};
}

void ConsumeItemAction::settle(UserManager& users, const rt::Value& answer) {
    if (!users.user() || !ink()) return;
    // The figure may sit beside the status or inside `data`; the outer one wins. If it is not a
    // number the ink stays as it was, but an emptied entry is still dropped.
    const rt::Value& energy = answer.has("energy") ? answer.get("energy") : answer.get("data").get("energy");
    if (energy.isNumber()) users.updateUserEnergy(energy.toInt());
    dropEmptyBottle(users);
}

void ConsumeItemAction::undo(UserManager& users, const rt::Value&, const services::DatabaseOperation&) {
    User* user = users.user();
    if (!user) return;
    if (auto* entry = user->getUserItemByName(_item.internalId)) entry->quantity += 1;
    if (ink()) dropEmptyBottle(users);
}

void ConsumeItemAction::dropEmptyBottle(UserManager& users) const {
    // Relies on a player being present, which both callers have tested.
    User* user = users.user();
    if (auto* entry = user->getUserItemByName(_item.internalId); entry && entry->quantity <= 0)
        user->removeUserItem(_item.internalId, 0);
}

}  // namespace qlm::model::actions
