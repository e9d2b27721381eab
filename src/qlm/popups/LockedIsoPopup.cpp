/*
 * Lays localised texts, two buttons and an icon over the named children of a shop library movie,
 * skipping a child the movie lacks. Both buttons go through answer, which records the choice and
 * starts the close, so the opener finds the result already set. The icon waits for the stage
 * event, while texts and buttons are ready when the constructor returns. Teardown drops listeners
 * before the objects they use and ends in the base class.
 */
#include "qlm/popups/LockedIsoPopup.h"

#include <stdexcept>

#include "com/tarnwick/core/AnimMovieWrapper.h"
#include "com/tarnwick/loading/AssetKeys.h"
#include "com/tarnwick/ui/UiLibraries.h"
#include "com/tarnwick/utils/Localization.h"

namespace qlm::popups {

using tarnwick::ui::AnimButtonEvent;

namespace {

std::shared_ptr<rt::DisplayObject> lockedMovie() {
    auto movie =
        tarnwick::ui::UiLibraries::create(tarnwick::loading::AssetKeys::SHOP_UI, LockedIsoPopup::SYMBOL);
    // Thrown while the base class is being initialised, so no popup ever exists with a null movie.
    if (!movie) throw std::logic_error("[LockedIsoPopup] the shop library is not loaded");
    return movie;
}

std::string localised(std::string_view key, tarnwick::core::Props params = {}) {
    return tarnwick::utils::Localization::instance().getString(key, params);
}

}  // namespace

LockedIsoPopup::LockedIsoPopup(data::TownObjectInfo info)
    : QLMPopup(lockedMovie(), std::nullopt, 1, false), _info(std::move(info)) {
    const auto& m = *asset();
    auto part = [&m](const char* name) { return tarnwick::core::AnimMovieWrapper::findChild(m, name); };

    spreadFadeLayer(m);

    auto addText = [this, &part](const char* child, std::string value, const ui::QLMTextField::Style& style) {
        // The child's name is also the map key that text() looks up; a missing placeholder adds no
        // entry, and text() then returns null.
        if (auto placeholder = part(child))
            _texts[child] = ui::QLMTextField::create(placeholder, value, style);
    };
    ui::QLMTextField::Style title;
    title.font = "bocklin";
    title.size = 40;
    title.bold = true;
    title.hAlign = rt::HAlign::Center;
    title.vAlign = rt::VAlign::Center;
    addText("Locked_txt", localised("LOCKED"), title);
    ui::QLMTextField::Style body;
    body.hAlign = rt::HAlign::Center;
    body.vAlign = rt::VAlign::Center;
    // The stored level counts from zero: a level of 4 is shown as 5.
    addText("LockedLevel_txt", localised("SHOP_LOCKED_LEVEL", {{"item_level", _info.level + 1}}), body);
    addText("Purchase_txt", localised("SHOP_LOCKED_PURCHASE_NOW"), body);
    addText("cost_txt", std::to_string(_info.lockedCost), body);
    // Copied from body, so the name is centred too, while the heavy shadow stays off the other
    // texts.
    ui::QLMTextField::Style name = body;
    name.heavyDropShadow = true;
    addText("Iso_txt", _info.display, name);

    if (auto close = part("CloseBtn")) {
        _closeBtn = std::make_unique<ui::QLMButton>(close);
        _subs +=
            _closeBtn->addEventListener(AnimButtonEvent::BUTTON_CLICK, [this](rt::Event&) { answer(CLOSE); });
    }
    if (auto buy = part("BuyBtn")) {
        _buyBtn = std::make_unique<ui::QLMButton>(buy, localised("BTN_BUY"), 27, 0.1f);
        if (auto& label = _buyBtn->buttonText()) label->setY(label->y() - 8);
        _subs += _buyBtn->addEventListener(AnimButtonEvent::BUTTON_CLICK, [this](rt::Event&) { answer(OK); });
    }
    _stageSub = asset()->addEventListener(rt::Event::ADDED_TO_STAGE, [this](rt::Event&) { makeIcon(); });
}

LockedIsoPopup::~LockedIsoPopup() = default;

ui::QLMTextField* LockedIsoPopup::text(const std::string& name) const {
    auto it = _texts.find(name);
    return it == _texts.end() ? nullptr : it->second.get();
}

void LockedIsoPopup::answer(std::string_view choice) {
    // The first answer wins: a second tap during the close neither overwrites the choice nor calls
    // close again.
    if (_choice) return;
    _choice = std::string(choice);
    close();
}

void LockedIsoPopup::makeIcon() {
    if (_iconTried) return;
    // Set before the lookup, so a return to the stage repeats neither a failed search nor a
    // finished icon.
    _iconTried = true;
    auto placeholder = tarnwick::core::AnimMovieWrapper::findChild(*asset(), "IsoIcon");
    if (!placeholder) return;
    placeholder->setVisible(false);
    _icon = components::TownObjectIcon::make(_info.id, placeholder, 0.2f);
}

void LockedIsoPopup::dispose() {
    if (dontDispose) return;
    // Cancelled first, so no stage event can build an icon during the teardown.
    _stageSub = {};
    if (_icon) _icon->dispose();
    _icon.reset();
    _subs.clear();
    for (auto& [name, t] : _texts)
        if (t) t->removeFromParent(true);
    _texts.clear();
    if (_closeBtn) _closeBtn->dispose();
    if (_buyBtn) _buyBtn->dispose();
    QLMPopup::dispose();
}

}  // namespace qlm::popups
