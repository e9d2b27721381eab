/*
 * Compares the player's roses with the building's skip cost and shows one of two popups, then acts
 * when that popup closes. Both close handlers follow the same pattern: a life token tells whether
 * the offer still stands, a weak pointer reaches the popup, and only the OK choice has an effect.
 */
#include "qlm/popups/BuildSkipOffer.h"

#include "com/tarnwick/analytics/Analytics.h"
#include "com/tarnwick/utils/Localization.h"
#include "qlm/model/UserManager.h"
#include "qlm/popups/ScreenNeighbours.h"
#include "qlm/popups/SkipBuildTimerPopup.h"
#include "qlm/ui/QLMPopupManager.h"

namespace qlm::popups {

using tarnwick::ui::AnimPopupEvent;

BuildSkipOffer::BuildSkipOffer() = default;

BuildSkipOffer::~BuildSkipOffer() = default;

// Renewing the token makes handlers from earlier runs see a dead one, and the subscription to the
// current popup is dropped as well. A popup already on screen is not closed.
void BuildSkipOffer::cancel() {
    _life.renew();
    _popupSub.cancel();
}

void BuildSkipOffer::run(const data::TownObjectInfo& building, std::function<void()> confirmed) {
    auto* user = model::UserManager::instance().user();
    if (!user) return;
    auto life = _life.weak();
    int roses = user->premiumCurrency;
    // Having exactly the price is enough. With 3 roses and a cost of 5 the popup is told 2 are
    // missing; with 5 the question is shown.
    if (roses < building.skipCost) {
        auto& factory = ScreenNeighbours::instance().hooks.cantAfford;
        auto popup = factory ? factory(tarnwick::utils::Localization::instance().getString("BUILDING_NOW"),
                                       true, building.skipCost - roses, -1)
                             : nullptr;
        // Without a factory, or when it yields no popup, the offer ends quietly.
        if (!popup) return;
        // Weak because the popup keeps the handler: a shared pointer captured there would make the
        // popup own itself.
        std::weak_ptr<ui::ChoicePopup> weak = popup;
        _popupSub = popup->addEventListener(AnimPopupEvent::POPUP_CLOSE, [life, weak](rt::Event&) {
            auto p = weak.lock();
            if (!life || !p || p->choice() != std::optional<std::string>(ui::ChoicePopup::OK)) return;
            ScreenNeighbours::instance().showPurchaseList(PurchaseList::Roses, nullptr);
        });
        ui::QLMPopupManager::instance().showPopup(popup);
        return;
    }
    auto popup = std::make_shared<SkipBuildTimerPopup>(building);
    std::weak_ptr<ui::ChoicePopup> weak = popup;
    _popupSub = popup->addEventListener(AnimPopupEvent::POPUP_CLOSE, [life, weak, confirmed](rt::Event&) {
        auto p = weak.lock();
        // Closing without a choice, or with any other choice, neither sends analytics nor calls
        // the callback.
        if (!life || !p || p->choice() != std::optional<std::string>(ui::ChoicePopup::OK)) return;
        tarnwick::analytics::Analytics::instance().track({{"category", "Economy"}, {"action", "Skip Build"}});
        if (confirmed) confirmed();
    });
    ui::QLMPopupManager::instance().showPopup(popup);
}

}  // namespace qlm::popups
