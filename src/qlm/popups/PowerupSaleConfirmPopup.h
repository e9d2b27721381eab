// Asks the player to confirm buying a five-pack of one hidden-object power-up for roses, on the
// generic popup library's "PowerUpPurchase" at the device UI scale: the pack's name, description
// and price (with thousands separators), the player's roses (plain digits) and the picture of the
// power-up the pack fills. It never charges: the opener (which has made sure that the player can
// pay) reads `choice` and `item` on its close event.
#pragma once

#include "qlm/data/Item.h"
#include "qlm/popups/QuestionPopup.h"

namespace qlm::popups {

class PowerupSaleConfirmPopup : public QuestionPopup {
public:
    static constexpr std::string_view SYMBOL = "PowerUpPurchase";
    static constexpr int PACK_SIZE = 5;

    explicit PowerupSaleConfirmPopup(data::Item item);

    const data::Item& item() const { return _item; }

private:
    data::Item _item;
};

}  // namespace qlm::popups
