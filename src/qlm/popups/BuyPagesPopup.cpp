#include "qlm/popups/BuyPagesPopup.h"

#include "com/tarnwick/ui/StageContext.h"
#include "com/tarnwick/utils/Localization.h"
#include "qlm/QLMConstants.h"
#include "qlm/data/ItemLibrary.h"
#include "qlm/model/UserManager.h"
#include "qlm/services/DatabaseService.h"
#include "qlm/ui/GenericSmallPopup.h"

namespace qlm::popups {

std::vector<data::Item> offersByAmount(std::vector<data::Item> items);

BuyPagesPopup::BuyPagesPopup(std::shared_ptr<ui::QLMPopup> from)
    : PurchasePopup(std::move(from), tarnwick::utils::Localization::instance().getString("PURCHASE_INK")) {
    auto items = data::ItemLibrary::instance().getItemsThatMatchProperty("type", std::string(ITEM_TYPE));
    std::erase_if(
        items, [](const data::Item& i) { return i.internalId == "Energy10" || i.internalId == "Energy50"; });
    for (auto& item : offersByAmount(std::move(items)))
        addPurchasePanel(std::make_shared<components::PurchasePanel>(&item, false));
}

BuyPagesPopup::~BuyPagesPopup() = default;

void BuyPagesPopup::handlePurchase(const data::Item& item, int price) {
    auto* user = model::UserManager::instance().user();
    if (item.type == ITEM_TYPE && user && user->energy() >= QLMConstants::ENERGY_MAX) {
        auto& strings = tarnwick::utils::Localization::instance();
        addOverlay(std::make_shared<ui::GenericSmallPopup>(strings.getString("PURCHASE_INK_FULL"),
                                                           strings.getString("PURCHASE_INK_FULL_MSG")));
        return;
    }
    std::weak_ptr<bool> alive = _alive;
    services::DatabaseService::instance().call(
        "purchaseItem",
        [this, alive, item, price](const rt::Value& answer) {
            if (services::DatabaseService::errorCodeOf(answer) != "NONE") return;
            if (item.type != ITEM_TYPE) return;
            auto credit = [item, answer, price] {
                model::UserManager::instance().handleEnergyPurchase(item, answer, price);
            };
            // The list has gone: the ink is the player's at once.
            if (alive.expired() || closed()) {
                credit();
                return;
            }
            if (_inkCall) return;
            _inkCall = tarnwick::ui::StageContext::juggler().delayCall(
                [this, alive, credit] {
                    credit();
                    if (auto on = alive.lock()) {
                        _inkCall = 0;
                        close();
                    }
                },
                INK_SECONDS);
        },
        item.internalId, true);
}

}  // namespace qlm::popups
