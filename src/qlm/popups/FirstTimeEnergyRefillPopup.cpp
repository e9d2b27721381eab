/*
 * Fills the energy notice with the free-refill texts and keeps the top bar's buttons disabled from
 * construction until close().
 */
#include "qlm/popups/FirstTimeEnergyRefillPopup.h"

#include "com/tarnwick/utils/Localization.h"
#include "qlm/ui/QLMPopupManager.h"
#include "qlm/ui/TopBarController.h"

namespace qlm::popups {

namespace {

std::string localised(std::string_view key) {
    return tarnwick::utils::Localization::instance().getString(key);
}

}  // namespace

FirstTimeEnergyRefillPopup::FirstTimeEnergyRefillPopup()
    : EnergyRefillNotice(localised("FREE_REFILL_TITLE"), localised("FREE_REFILL_MESSAGE"),
                         localised("THANKS")) {
    if (auto* bar = ui::QLMPopupManager::instance().currentTopBar()) bar->disableButtons();
}

void FirstTimeEnergyRefillPopup::close() {
    // Looks the top bar up anew, since none is kept from construction. Without a bar the popup
    // still closes.
    if (auto* bar = ui::QLMPopupManager::instance().currentTopBar()) bar->enableButtons();
    EnergyRefillNotice::close();
}

}  // namespace qlm::popups
