// The row of power-up buy buttons at the bottom of a scene's entry and results screens: the
// multiplier, the swapper and the magnifying glass ("Powerup1" .. "Powerup3" of the bar; a part the
// bar lacks is no slot), each with the quantity owned on its button. A tap buys a pack through the
// screen's purchase flow, and the button's text follows once the purchase is booked.
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <memory>

#include "qlm/hog/PowerupPurchase.h"
#include "qlm/ui/BuyItemButton.h"
#include "runtime/display/DisplayObject.h"
#include "runtime/events/LifeToken.h"
#include "runtime/events/Subscription.h"

namespace qlm::hog {

class PowerupBuyRow {
public:
    static constexpr size_t SLOTS = 3;

    // `screen` must outlive the row; `park` closes it when a purchase list takes over.
    PowerupBuyRow(ui::QLMPopup& screen, const std::shared_ptr<rt::DisplayObject>& bottomBar,
                  std::function<void()> park);

    // Slot 0 the multiplier, 1 the swapper, 2 the magnifying glass.
    void buy(size_t slot);
    ui::BuyItemButton* button(size_t slot) const { return _slots[slot] ? &_slots[slot]->button() : nullptr; }
    void setEnabled(bool enabled);
    // At the screen's dispose: the purchase in progress ends and the buttons go.
    void dispose();

private:
    std::array<std::unique_ptr<ui::BuyPowerupSlot>, SLOTS> _slots;
    PowerupPurchase _purchase;
    rt::SubscriptionBag _subs;
    rt::LifeToken _life;
};

}  // namespace qlm::hog
