/*
 * Runs the purchase as a chain of callbacks: run picks one of two popups, the popup's close event
 * reads the choice, and onConfirmClosed sends the request whose answer books the pack. An unknown
 * pack, no user or no popup ends the chain without a message. One overlay subscription and one
 * life token serve the whole chain, and cancel uses them to cut it off; a request already sent is
 * still booked when accepted.
 */
#include "qlm/hog/PowerupPurchase.h"

#include "qlm/data/ItemLibrary.h"
#include "qlm/model/UserManager.h"
#include "qlm/popups/ScreenNeighbours.h"
#include "qlm/services/DatabaseService.h"

namespace qlm::hog {

using popups::PurchaseList;
using popups::ScreenNeighbours;
using tarnwick::ui::AnimPopupEvent;

PowerupPurchase::PowerupPurchase(ui::QLMPopup& host, std::function<void()> park)
    : _host(host), _park(std::move(park)) {}

PowerupPurchase::~PowerupPurchase() = default;

void PowerupPurchase::cancel() {
    // Popup and server callbacks still pending hold the old token, so renewing it switches them
    // off, while the next run starts with a live one.
    _life.renew();
    _overlaySub.cancel();
}

void PowerupPurchase::run(const PowerupKind& kind, std::function<void()> purchased) {
    const data::Item* found = data::ItemLibrary::instance().getItemByName(kind.pack);
    auto* user = model::UserManager::instance().user();
    if (!found || !user) return;
    // The callbacks below run after this call has returned, so they capture a copy of the item.
    data::Item pack = *found;
    int purse = pack.premium ? user->premiumCurrency : user->gameCurrency;
    auto& hooks = ScreenNeighbours::instance().hooks;
    auto life = _life.weak();
    if (purse < pack.cost) {
        auto popup =
            hooks.cantAfford ? hooks.cantAfford(pack.display, pack.premium, pack.cost - purse, 5) : nullptr;
        if (!popup) return;
        // The listener belongs to the popup, so a strong pointer captured in it would keep the
        // popup alive.
        std::weak_ptr<ui::GenericSmallPopup> weak = popup;
        bool premium = pack.premium;
        _overlaySub =
            popup->addEventListener(AnimPopupEvent::POPUP_CLOSE, [this, life, weak, premium](rt::Event&) {
                auto p = weak.lock();
                if (!life || !p || p->choice() != std::optional<std::string>(ui::GenericSmallPopup::OK))
                    return;
                auto host = std::dynamic_pointer_cast<ui::QLMPopup>(_host.shared_from_this());
                ScreenNeighbours::instance().showPurchaseList(
                    premium ? PurchaseList::Roses : PurchaseList::Gold, host);
                // The list is asked for before parking, since park closes the host that was just
                // handed to it.
                if (_park) _park();
            });
        _host.addOverlay(popup);
        return;
    }
    auto popup = hooks.powerupSaleConfirm ? hooks.powerupSaleConfirm(pack) : nullptr;
    if (!popup) return;
    std::weak_ptr<ui::ChoicePopup> weak = popup;
    PowerupKind k = kind;
    _overlaySub = popup->addEventListener(
        AnimPopupEvent::POPUP_CLOSE, [this, life, weak, pack, k, purchased](rt::Event&) {
            auto p = weak.lock();
            if (!life || !p || p->choice() != std::optional<std::string>(ui::ChoicePopup::OK)) return;
            onConfirmClosed(pack, k, purchased);
        });
    _host.addOverlay(popup);
}

void PowerupPurchase::onConfirmClosed(const data::Item& pack, const PowerupKind& kind,
                                      std::function<void()> purchased) {
    // Cancelling before the server answers leaves this empty: the pack is still booked, but
    // purchased is not called.
    auto life = _life.weak();
    std::string single = kind.single;
    services::DatabaseService::instance().call(
        "purchaseItem",
        [life, pack, single, purchased](const rt::Value& result) {
            if (services::DatabaseService::errorCodeOf(result) != "NONE") return;
            // The purchase is the player's whether or not the screen still shows.
            const data::Item* item = data::ItemLibrary::instance().getItemByName(single);
            if (item)
                model::UserManager::instance().handleItemPurchase(*item, PACK_QUANTITY, pack.cost,
                                                                  pack.premium);
            if (life && purchased) purchased();
        },
        std::string(pack.internalId), pack.premium);
}

}  // namespace qlm::hog
