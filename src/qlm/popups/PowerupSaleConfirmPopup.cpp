/*
 * Fills the pack confirmation once, in the constructor: texts first, then the picture, then the
 * buy button. Nothing is refreshed afterwards, so the popup keeps showing the item and the rose
 * balance as they were when it was made.
 */
#include "qlm/popups/PowerupSaleConfirmPopup.h"

#include "com/tarnwick/core/AnimMovieWrapper.h"
#include "com/tarnwick/loading/AssetKeys.h"
#include "com/tarnwick/utils/Localization.h"
#include "com/tarnwick/utils/StringUtils.h"
#include "qlm/model/UserManager.h"

namespace qlm::popups {

namespace {

std::string localised(std::string_view key) {
    return tarnwick::utils::Localization::instance().getString(key);
}

// The picture in "Hint_icon" that each pack shows.
constexpr std::pair<std::string_view, std::string_view> PICTURES[] = {
    {"pack_magnifyingGlass_5", "magnifyingGlass"},
    {"pack_multiplier_5", "multiplier"},
    {"pack_swapper_5", "swapper"},
};

}  // namespace

// `item` has been moved into `_item` by the time the body runs, so everything below must read
// `_item`.
PowerupSaleConfirmPopup::PowerupSaleConfirmPopup(data::Item item)
    : QuestionPopup(tarnwick::loading::AssetKeys::GENERIC_POPUP, SYMBOL), _item(std::move(item)) {
    ui::QLMTextField::Style title;
    title.font = "bocklin";
    title.size = 36;
    title.bold = true;
    title.dropShadow = true;
    title.hAlign = rt::HAlign::Center;
    title.vAlign = rt::VAlign::Center;
    addText("PurchaseHint_txt", localised("POWERUP_HINTS"), title);
    ui::QLMTextField::Style body;
    body.vAlign = rt::VAlign::Center;
    body.color = TEXT_COLOUR;
    addText("itemName_txt", _item.display, body);
    addText("itemDesc_txt", _item.description, body);
    addText("PurchaseFor_txt", localised("POWERUP_COST"), body);
    addText("Cost_txt", tarnwick::utils::StringUtils::addCommas(std::to_string(_item.cost)), body);
    addText("CurrentlyOwn_txt", localised("POWERUP_YOU_HAVE"), body);
    auto* user = model::UserManager::instance().user();
    // Without a user the balance reads 0.
    addText("RoseTotal_txt", std::to_string(user ? user->premiumCurrency : 0), body);
    ui::QLMTextField::Style amount = body;
    amount.size = 30;
    amount.bold = true;
    amount.hAlign = rt::HAlign::Center;
    addText("Amount_txt", std::to_string(PACK_SIZE), amount);
    addText("of_txt", "", amount);

    // Each picture is switched on or off explicitly: an item with the id "pack_swapper_5" shows
    // "swapper" and hides the other two, and an id outside the table hides all three. A picture
    // that the movie lacks is skipped.
    if (auto icon = tarnwick::core::AnimMovieWrapper::findChild(*asset(), "Hint_icon"))
        for (auto [pack, picture] : PICTURES)
            if (auto shown = tarnwick::core::AnimMovieWrapper::findChild(*icon, std::string(picture)))
                shown->setVisible(_item.internalId == pack);

    addButtons("ContinueBtn", localised("BTN_BUY"));
}

}  // namespace qlm::popups
