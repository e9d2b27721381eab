// What the currency lists need of the game root and of the platform: the flag that keeps textures
// loaded while a store purchase runs, the realms map (a list opened from it returns by a new
// one), the build target and the store purchase itself. The shell installs the hooks; missing
// ones do nothing (the target is then the web build's "FACEBOOK" word of the game's neighbours,
// the purchase goes to the platform facade).
#pragma once

#include <functional>
#include <string>

#include "com/halcyra/platform/PaymentHandler.h"
#include "runtime/events/Event.h"

namespace qlm::ui {
class QLMPopup;
}

namespace qlm::popups {

struct PurchaseRoot {
    std::function<void(bool)> setPurchasePopupShowing;
    std::function<void()> showRealmsMap;
    std::function<bool(const ui::QLMPopup&)> isRealmsMap;
    std::function<void(const std::string& itemId, halcyra::platform::PaymentHandler::Callback)> purchaseItem;
    // Dispatches an event on the game root.
    std::function<void(rt::Event&)> dispatchOnRoot;

    static PurchaseRoot& instance();
    // Makes the player model show the rose-purchase result popup; the payment handlers take
    // `WaitingForPurchasePopup::showPending` as their waiting screen.
    static void installScreens();
    static std::string target();
    void purchasePopupShowing(bool on) const {
        if (setPurchasePopupShowing) setPurchasePopupShowing(on);
    }
    void buy(const std::string& itemId, halcyra::platform::PaymentHandler::Callback callback) const;
    void dispatch(rt::Event& event) const {
        if (dispatchOnRoot) dispatchOnRoot(event);
    }
};

}  // namespace qlm::popups
