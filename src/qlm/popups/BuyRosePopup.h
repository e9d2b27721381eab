// The rose list: the six rose packs in their fixed order, at the platform's money prices. A
// touched pack goes through the upsell (a pack without a bigger variant, and "premium750" on the
// "IOS" build, skip it) and is then bought through the platform (the shown price is the store's);
// the answer's verified record is redeemed by the player model, and anything else shows
// "PURCHASE_FAILED". Every answer clears the root's purchase flag; the answer uses nothing of the
// list.
#pragma once

#include "qlm/popups/PurchasePopup.h"

namespace qlm::popups {

class BuyRosePopup : public PurchasePopup {
public:
    static const std::vector<std::string>& packIds();
    explicit BuyRosePopup(std::shared_ptr<ui::QLMPopup> from = nullptr);

    // The store's answer to a purchase (also after the list has gone).
    static void onStoreAnswer(const rt::Value& answer);
    // Starts the store purchase of `item` (also after the list has gone).
    static void buy(const data::Item& item);

protected:
    Kind kind() const override { return Kind::Roses; }
    void handleRosesPurchase(const data::Item& item) override;
};

}  // namespace qlm::popups
