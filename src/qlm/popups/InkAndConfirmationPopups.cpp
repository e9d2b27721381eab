/*
 * Supplies factories that build one popup per request and return it without showing it, so a
 * screen calling the hooks needs to know only the base popup types. The two static openers work
 * differently: they test a mark in the player state, pass a new popup to the popup manager
 * themselves and return whether they did.
 */
#include "qlm/popups/InkAndConfirmationPopups.h"

#include "qlm/QLMConstants.h"
#include "qlm/model/UserManager.h"
#include "qlm/popups/CantAffordPopup.h"
#include "qlm/popups/FirstTimeEnergyRefillPopup.h"
#include "qlm/popups/OutOfInkPopup.h"
#include "qlm/popups/PlatformSwitchEnergyRefillPopup.h"
#include "qlm/popups/PowerupSaleConfirmPopup.h"
#include "qlm/popups/SceneSaleConfirmPopup.h"
#include "qlm/ui/QLMPopupManager.h"

namespace qlm::popups {

void InkAndConfirmationPopups::install(ScreenNeighbours::Hooks& hooks) {
    hooks.cantAfford = [](const std::string& item, bool premium, int shortBy,
                          int picture) -> std::shared_ptr<ui::GenericSmallPopup> {
        return std::make_shared<CantAffordPopup>(item, premium, shortBy, picture);
    };
    hooks.sceneSaleConfirm = [](const data::Scene& scene) -> std::shared_ptr<ui::ChoicePopup> {
        return std::make_shared<SceneSaleConfirmPopup>(scene);
    };
    hooks.powerupSaleConfirm = [](const data::Item& pack) -> std::shared_ptr<ui::ChoicePopup> {
        return std::make_shared<PowerupSaleConfirmPopup>(pack);
    };
    hooks.outOfInk = [](InkListHost& host) -> std::shared_ptr<ui::QLMPopup> {
        // The screen itself is the opener whose ink list "get more" opens.
        std::shared_ptr<ui::QLMPopup> opener;
        // The cast tells whether the host is a popup at all, and weak_from_this recovers shared
        // ownership from the bare reference. If either step yields nothing, opener stays null and
        // OutOfInkPopup is built with a null opener.
        if (auto* screen = dynamic_cast<ui::QLMPopup*>(&host))
            opener = std::dynamic_pointer_cast<ui::QLMPopup>(screen->weak_from_this().lock());
        return std::make_shared<OutOfInkPopup>(opener);
    };
    hooks.freeRefill = []() -> std::shared_ptr<ui::QLMPopup> {
        return std::make_shared<FirstTimeEnergyRefillPopup>();
    };
}

bool InkAndConfirmationPopups::showFreeRefillIfDue() {
    auto& users = model::UserManager::instance();
    // Without a user the method leaves before touching the mark, so a later call can still act on
    // it.
    if (!users.showFreeEnergyRefillPopupOnHogClose || !users.user()) return false;
    users.updateUserEnergy(QLMConstants::ENERGY_MAX);
    // Clearing the mark makes this a one-off: the next call returns false until something sets it
    // again.
    users.showFreeEnergyRefillPopupOnHogClose = false;
    ui::QLMPopupManager::instance().showAtDeepest(std::make_shared<FirstTimeEnergyRefillPopup>());
    return true;
}

bool InkAndConfirmationPopups::showPlatformRewardIfDue(const model::User& user) {
    // The flag is only read here, so how often the popup appears depends on how often the caller
    // asks.
    if (!user.platformRefillReceived) return false;
    ui::QLMPopupManager::instance().showPopup(std::make_shared<PlatformSwitchEnergyRefillPopup>());
    return true;
}

}  // namespace qlm::popups
