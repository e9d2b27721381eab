// The gold list: every gold offer of the catalogue (no "_upsell" or "ForPacks" variants), by
// amount. A confirmed exchange is booked at once at the confirmed price and reported to the game
// server, which takes it back on refusal; the list stays open.
#pragma once

#include "qlm/popups/PurchasePopup.h"

namespace qlm::popups {

class BuyGoldPopup : public PurchasePopup {
public:
    static constexpr std::string_view ITEM_TYPE = "COI";
    explicit BuyGoldPopup(std::shared_ptr<ui::QLMPopup> from = nullptr);

protected:
    Kind kind() const override { return Kind::Gold; }
    int cantAffordFrame() const override { return 3; }
    void handlePurchase(const data::Item& item, int price) override;
};

}  // namespace qlm::popups
