// The ink list: every ink offer of the catalogue except "Energy10" and "Energy50", by amount. A
// confirmed purchase asks the game server first (a full inkwell is refused before that); on its
// yes the ink flies from the offer to the top bar's inkwell, is credited when it arrives (1.5 s
// later) and the list closes. An answer that comes after the list has gone credits the ink at once.
#pragma once

#include "qlm/popups/PurchasePopup.h"

namespace qlm::popups {

class BuyPagesPopup : public PurchasePopup {
public:
    static constexpr std::string_view ITEM_TYPE = "NGS";
    static constexpr double INK_SECONDS = 1.5;
    explicit BuyPagesPopup(std::shared_ptr<ui::QLMPopup> from = nullptr);
    ~BuyPagesPopup() override;

protected:
    Kind kind() const override { return Kind::Ink; }
    int cantAffordFrame() const override { return 4; }
    void handlePurchase(const data::Item& item, int price) override;

private:
    bool _inking = false;
};

}  // namespace qlm::popups
