/*
 * Keeps the one shared set of shell hooks, connects the purchase result to its popup and picks the
 * route of a store purchase.
 */
#include "qlm/popups/PurchaseRoot.h"

#include "com/halcyra/platform/P2.h"
#include "qlm/model/GameNeighbours.h"
#include "qlm/popups/RosesPurchasedPopup.h"
#include "qlm/ui/QLMPopupManager.h"

namespace qlm::popups {

PurchaseRoot& PurchaseRoot::instance() {
    static PurchaseRoot root;
    return root;
}

void PurchaseRoot::installScreens() {
    model::GameNeighbours::instance().hooks.showRosesPurchased = [](int roses, bool success, double price) {
        // The popup gets the price without its fraction: 4.99 arrives as 4.
        ui::QLMPopupManager::instance().showAtDeepest(
            std::make_shared<RosesPurchasedPopup>(roses, success, static_cast<int>(price)));
    };
}

std::string PurchaseRoot::target() {
    return model::GameNeighbours::instance().platform();
}

// An installed hook replaces the platform facade entirely, so the callback goes to one of them
// only.
void PurchaseRoot::buy(const std::string& itemId,
                       halcyra::platform::PaymentHandler::Callback callback) const {
    if (purchaseItem)
        purchaseItem(itemId, std::move(callback));
    else
        halcyra::platform::P2::instance().purchaseItem(itemId, std::move(callback));
}

}  // namespace qlm::popups
