/*
 * Chooses the localised texts for a shortage of gold or roses, passes them to the small popup's
 * constructor and keeps the raw values for later reading.
 */
#include "qlm/popups/CantAffordPopup.h"

#include "com/tarnwick/utils/Localization.h"

namespace qlm::popups {

namespace {

std::string text(std::string_view key, tarnwick::core::Props params = {}) {
    return tarnwick::utils::Localization::instance().getString(key, params);
}

std::string currencyText(bool premium) {
    return text(premium ? "CANT_AFFORD_POPUP_CYSTAL_ROSES" : "CANT_AFFORD_POPUP_GOLD");
}

}  // namespace

// The base class is initialised before the members, so `itemName` is still intact for the texts
// and is moved only afterwards. "Land expansion" with a capital gets the ordinary wording.
CantAffordPopup::CantAffordPopup(std::string itemName, bool premium, int32_t moneyNeeded, int flairFrame)
    : GenericSmallPopup(
          text("CANT_AFFORD_POPUP_TITLE", {{"currencyType", currencyText(premium)}}),
          text(itemName == LAND_EXPANSION ? "CANT_AFFORD_POPUP_MAIN_LAND" : "CANT_AFFORD_POPUP_MAIN",
               {{"currencyType", currencyText(premium)}, {"item", itemName}}),
          text("CANT_AFFORD_POPUP_GET_CURRENCY"), std::nullopt, "Gold", flairFrame),
      _itemName(std::move(itemName)),
      _premium(premium),
      _moneyNeeded(moneyNeeded) {}

}  // namespace qlm::popups
