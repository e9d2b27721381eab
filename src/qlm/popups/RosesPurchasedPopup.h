// The result of a rose purchase. A success records the purchase for analytics (a revenue charge
// of its cost, the last event) and announces it on the game root; the player's first purchase
// ever also asks the game server for the time and keeps it as the first-purchase date, with the
// whole days since the account was made ("Time To Convert"). A failure only tells the player.
#pragma once

#include <functional>

#include "qlm/ui/GenericSmallPopup.h"
#include "runtime/amf/Value.h"

namespace qlm::popups {

class RosesPurchasedPopup : public ui::GenericSmallPopup {
public:
    static constexpr std::string_view PURCHASE_EVENT = "PURCHASE_EVENT";
    static constexpr double DAY_MS = 86'400'000;

    explicit RosesPurchasedPopup(int roses, bool success = true, int cost = 0);

    // The game server's answer to "getCurrentTime" (also after the popup has gone): a date, or
    // the device's time when the answer is none.
    static void setPurchaseDate(const rt::Value& answer);
    // The device's clock in ms since 1970 (settable for tests).
    static std::function<double()>& deviceClock();

private:
    static void recordPurchase(int roses, int cost);
};

}  // namespace qlm::popups
