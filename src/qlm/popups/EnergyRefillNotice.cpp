/*
 * Builds a refill notice from three texts its subclass supplies and closes it on its one button.
 * The constructor fetches the movie, fills the placeholders it finds there and wires the button; a
 * missing placeholder leaves that part null. Disposal drops the listener before the texts and the
 * button.
 */
#include "qlm/popups/EnergyRefillNotice.h"

#include <stdexcept>

#include "com/tarnwick/core/AnimMovieWrapper.h"
#include "com/tarnwick/loading/AssetKeys.h"
#include "com/tarnwick/ui/UiLibraries.h"

namespace qlm::popups {

using tarnwick::core::AnimMovieWrapper;
using tarnwick::ui::AnimButtonEvent;

namespace {

// Runs while the base class is being initialised. Throwing on a missing movie, rather than passing
// null on, lets the constructor dereference asset() without a check.
std::shared_ptr<rt::DisplayObject> refillMovie() {
    auto movie = tarnwick::ui::UiLibraries::create(tarnwick::loading::AssetKeys::GENERIC_POPUP,
                                                   EnergyRefillNotice::SYMBOL);
    if (!movie) throw std::logic_error("[EnergyRefillNotice] the generic popup library is not loaded");
    return movie;
}

}  // namespace

EnergyRefillNotice::EnergyRefillNotice(const std::string& title, const std::string& message,
                                       const std::string& button)
    : QLMPopup(refillMovie(), std::nullopt, 1, false) {
    const auto& m = *asset();
    ui::QLMTextField::Style style;
    style.size = 33;
    style.bold = true;
    style.dropShadow = true;
    style.hAlign = rt::HAlign::Center;
    style.vAlign = rt::VAlign::Center;
    if (auto placeholder = AnimMovieWrapper::findChild(m, "titleText"))
        _title = ui::QLMTextField::create(placeholder, title, style);
    // A copy, so the body's size and colour do not leak into `style`, which is changed again below
    // for the button's label.
    ui::QLMTextField::Style body = style;
    body.size = 28;
    body.color = 0x4D4134;  // ink on the parchment
    if (auto placeholder = AnimMovieWrapper::findChild(m, "messageText"))
        _message = ui::QLMTextField::create(placeholder, message, body);
    style.size = 27;
    style.dropShadow = false;
    style.heavyDropShadow = true;
    if (auto placeholder = AnimMovieWrapper::findChild(m, "Thanks_Text")) {
        _label = ui::QLMTextField::create(placeholder, button, style);
        // Keeps the label from catching taps meant for the button.
        _label->setTouchable(false);
    }
    if (auto movie = AnimMovieWrapper::findChild(m, "ContinueBtn")) {
        _continue = std::make_unique<ui::QLMButton>(movie);
        _subs += _continue->addEventListener(AnimButtonEvent::BUTTON_CLICK, [this](rt::Event&) { close(); });
    }
}

EnergyRefillNotice::~EnergyRefillNotice() = default;

void EnergyRefillNotice::onDispose() {
    _subs.clear();
    for (auto* text : {_title.get(), _message.get(), _label.get()})
        if (text) text->removeFromParent(true);
    if (_continue) _continue->dispose();
    QLMPopup::onDispose();
}

}  // namespace qlm::popups
