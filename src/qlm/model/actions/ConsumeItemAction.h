// One unit of an item the player holds used up ("consumeItem"): an ink bottle poured into the
// inkwell, or a scene power-up. It is taken off the inventory at once; a refusal (or a fault given
// up) gives it back. UserManager::canConsumeItem judges it: a bottle while the inkwell is not full
// (refused, the "ENERGY_FULL_ALREADY" popup shows), a power-up while the player holds one. A
// bottle's ink becomes the answer's `energy`, and a bottle entry left empty leaves the inventory.
#pragma once

#include "qlm/data/Item.h"
#include "qlm/model/actions/PlayerAction.h"

namespace qlm::model::actions {

class ConsumeItemAction : public PlayerAction {
public:
    explicit ConsumeItemAction(data::Item item) : _item(std::move(item)) {}

    bool validate(const UserManager& users) const override;
    void refused(UserManager& users) override;
    bool apply(UserManager& users) override;
    Call call() const override;
    void settle(UserManager& users, const rt::Value& answer) override;
    void undo(UserManager& users, const rt::Value&, const services::DatabaseOperation&) override;

private:
    bool ink() const;
    void dropEmptyBottle(UserManager& users) const;

    data::Item _item;
};

}  // namespace qlm::model::actions
