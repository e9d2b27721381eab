// Asks the player to confirm buying an item, with its price in gold or roses (the sale price when
// the sale list holds the item). It never charges: the opener reads `choice` on its close event.
#pragma once

#include "qlm/data/Item.h"
#include "qlm/ui/GenericSmallPopup.h"

namespace qlm::popups {

class SaleConfirmPopup : public ui::GenericSmallPopup {
public:
    explicit SaleConfirmPopup(data::Item item);

    const data::Item& item() const { return _item; }
    // The sale list's price of the item when it is on sale (an item without an id never is),
    // else its catalogue cost.
    static int shownPrice(const data::Item& item);

private:
    data::Item _item;
};

}  // namespace qlm::popups
