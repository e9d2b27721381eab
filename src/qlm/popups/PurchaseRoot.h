// What the currency lists need of the game root and of the platform: the flag that keeps textures
// loaded while a store purchase runs, the realms map (a list opened from it returns by a new
// one), the build target and the store purchase itself. The shell installs the hooks; missing
// ones do nothing (the target is then the web build's "FACEBOOK" word of the game's neighbours,
// the purchase goes to the platform facade).
#pragma once

#include <functional>
#include <string>

#include "com/halcyra/platform/PaymentHandler.h"

namespace qlm::ui {
class QLMPopup;
}

namespace qlm::popups {

struct PurchaseRoot {
    std::function<void(bool)> setPurchasePopupShowing;
    std::function<void()> showRealmsMap;
    std::function<bool(const ui::QLMPopup&)> isRealmsMap;
    std::function<void(const std::string& itemId, halcyra::platform::PaymentHandler::Callback)> purchaseItem;

    static PurchaseRoot& instance();
    static std::string target();
    void purchasePopupShowing(bool on) const {
        if (setPurchasePopupShowing) setPurchasePopupShowing(on);
    }
    void buy(const std::string& itemId, halcyra::platform::PaymentHandler::Callback callback) const;
};

}  // namespace qlm::popups
