/*
 * Leads a touched rose pack, by way of an upsell overlay where one exists, into the platform store
 * and handles the store's answer. The upsell hands its choice back through its close event, and
 * the purchase is then put off until the click has finished. The purchase flag in the root is
 * raised in buy() and lowered in onStoreAnswer(), so each path through the answer has to reach
 * that last step. Both methods are static and use no list state, since the store may answer after
 * the list has closed.
 */
#include "qlm/popups/BuyRosePopup.h"

#include "com/tarnwick/conf/GameConfigDispatcher.h"
#include "com/tarnwick/utils/Localization.h"
#include "com/tarnwick/utils/StringUtils.h"
#include "qlm/data/ItemLibrary.h"
#include "qlm/model/GameNeighbours.h"
#include "qlm/model/UserManager.h"
#include "qlm/popups/PurchaseRoot.h"
#include "qlm/popups/UpsellPopup.h"
#include "qlm/ui/GenericSmallPopup.h"
#include "qlm/ui/QLMPopupManager.h"
#include "qlm/ui/TopBarController.h"

namespace qlm::popups {

// The order here is the order on screen, as the constructor adds the panels in this sequence.
const std::vector<std::string>& BuyRosePopup::packIds() {
    static const std::vector<std::string> ids = {
        "premium165", "premium5", "premiumWithSunGemPack63", "premium30", "premiumWithSunGemPack360",
        "premium750"};
    return ids;
}

BuyRosePopup::BuyRosePopup(std::shared_ptr<ui::QLMPopup> from)
    : PurchasePopup(std::move(from), tarnwick::utils::Localization::instance().getString("PURCHASE_ROSES")) {
    auto& items = data::ItemLibrary::instance();
    // An id the catalogue doesn't know is passed over, so the list can show fewer panels than
    // there are ids.
    for (const auto& id : packIds())
        if (const data::Item* item = items.getItemByName(id))
            addPurchasePanel(std::make_shared<components::PurchasePanel>(item, true));
}

void BuyRosePopup::handleRosesPurchase(const data::Item& item) {
    bool skip = PurchaseRoot::target() == "IOS" && item.internalId == "premium750";
    if (skip || !UpsellPopup::upsellOf(item)) {
        buy(item);
        return;
    }
    auto upsell = std::make_shared<UpsellPopup>(item);
    // The listener is stored on the upsell itself, so capturing the shared pointer would make the
    // popup keep itself alive.
    const UpsellPopup* raw = upsell.get();
    // Drops the listener of an earlier overlay, so that only the newest upsell can start a
    // purchase.
    _overlaySubs.clear();
    _overlaySubs +=
        upsell->addEventListener(tarnwick::ui::AnimPopupEvent::POPUP_CLOSE, [this, raw](rt::Event&) {
            // Empty when the upsell was closed without a pack being picked; nothing is bought
            // then.
            std::optional<data::Item> choice = raw->itemChoice();
            _overlaySubs.clear();
            if (!choice) return;
            // The event is a toggle, so it is sent only while full screen is on; otherwise it
            // would switch it on.
            if (model::GameNeighbours::instance().isFullScreen())
                tarnwick::conf::GameConfigDispatcher::instance().dispatchEventWith(
                    tarnwick::conf::GameConfigEvent::FULLSCREEN_TOGGLE);
            // The store's waiting popup replaces this overlay: it is opened once the click has finished.
            later([chosen = *choice](PurchasePopup&) { buy(chosen); });
        });
    ui::QLMPopupManager::instance().showAtDeepest(upsell);
}

void BuyRosePopup::buy(const data::Item& item) {
    auto& root = PurchaseRoot::instance();
    // Raised before the store is asked: if the answer came within the call, raising it afterwards
    // would leave the flag set for good.
    root.purchasePopupShowing(true);
    root.buy(item.internalId, [](const rt::Value& answer) { onStoreAnswer(answer); });
    // The figure is what the player model holds at this moment, so a pack whose answer is still
    // pending isn't counted in it.
    auto* user = model::UserManager::instance().user();
    if (auto* bar = ui::QLMPopupManager::instance().currentTopBar(); bar && bar->roseTxt && user)
        bar->roseTxt->setText(tarnwick::utils::StringUtils::addCommas(std::to_string(user->premiumCurrency)));
}

void BuyRosePopup::onStoreAnswer(const rt::Value& answer) {
    // Two levels share one name: the outer "result" is the record, and the record's own "result"
    // must be exactly "OK" for its token and item to be redeemed.
    const rt::Value& record = answer.get("result");
    bool verified = record.get("result").toString() == "OK";
    if (verified) {
        services::PlatformPurchase purchase{record.get("result").toString(), record.get("token").toString(),
                                            record.get("item").toString()};
        model::UserManager::instance().redeemPurchase(purchase);
    } else {
        ui::QLMPopupManager::instance().showAtDeepest(std::make_shared<ui::GenericSmallPopup>(
            tarnwick::utils::Localization::instance().getString("PURCHASE_FAILED")));
    }
    // Shared by both branches, as it undoes the flag set in buy() after a failure as well.
    PurchaseRoot::instance().purchasePopupShowing(false);
}

}  // namespace qlm::popups
