/*
 * Fills the offer's art in the constructor, which sets the four explanatory texts, the object's
 * name and the buy button, but leaves the icon to makeIcon, which runs from the added-to-stage
 * listener. Disposal drops that listener before the icon and then hands over to the base popup.
 */
#include "qlm/popups/TownObjectOfferPopup.h"

#include "com/tarnwick/core/AnimMovieWrapper.h"
#include "com/tarnwick/loading/AssetKeys.h"
#include "com/tarnwick/utils/Localization.h"

namespace qlm::popups {

TownObjectOfferPopup::TownObjectOfferPopup(data::TownObjectInfo info, const Texts& texts)
    : QuestionPopup(tarnwick::loading::AssetKeys::SHOP_UI, SYMBOL), _info(std::move(info)) {
    spreadFadeLayer(*asset());

    ui::QLMTextField::Style title;
    title.font = "bocklin";
    title.size = 40;
    title.bold = true;
    title.hAlign = rt::HAlign::Center;
    title.vAlign = rt::VAlign::Center;
    addText("Locked_txt", texts.title, title);
    ui::QLMTextField::Style body;
    body.hAlign = rt::HAlign::Center;
    body.vAlign = rt::VAlign::Center;
    addText("LockedLevel_txt", texts.subtitle, body);
    addText("Purchase_txt", texts.offer, body);
    addText("cost_txt", std::to_string(texts.price), body);
    // Copied from body so that the name keeps the centring and gains only the shadow.
    ui::QLMTextField::Style name = body;
    name.heavyDropShadow = true;
    addText("Iso_txt", _info.display, name);

    addButtons("BuyBtn", tarnwick::utils::Localization::instance().getString("BTN_BUY"));
    if (buyBtn())
        if (auto& label = buyBtn()->buttonText()) label->setY(label->y() - 8);
    _stageSub = asset()->addEventListener(rt::Event::ADDED_TO_STAGE, [this](rt::Event&) { makeIcon(); });
}

TownObjectOfferPopup::~TownObjectOfferPopup() = default;

void TownObjectOfferPopup::makeIcon() {
    // The flag is set before the placeholder is looked up, so a return to the stage makes no
    // second icon, even if the first attempt found no place for it.
    if (_iconTried) return;
    _iconTried = true;
    auto placeholder = tarnwick::core::AnimMovieWrapper::findChild(*asset(), "IsoIcon");
    if (!placeholder) return;
    placeholder->setVisible(false);
    _icon = components::TownObjectIcon::make(_info.id, placeholder, ICON_EXTRA_SCALE);
}

void TownObjectOfferPopup::onDispose() {
    _stageSub = {};
    if (_icon) _icon->dispose();
    _icon.reset();
    QuestionPopup::onDispose();
}

}  // namespace qlm::popups
