/*
 * Fits three localised texts and a button to the loader movie, with null members for parts the
 * movie lacks. The constructor wires the button straight to the device, and onDispose undoes that
 * wiring before the parts go.
 */
#include "qlm/popups/NewVersionReleased.h"

#include "com/tarnwick/utils/Localization.h"
#include "qlm/popups/LoaderPopupParts.h"
#include "runtime/device/Device.h"

namespace qlm::popups {

NewVersionReleased::NewVersionReleased(rt::Device& device, std::string storeUrl)
    : QLMPopup(loaderMovie(SYMBOL, "NewVersionReleased"), std::nullopt, 1, true) {
    auto& l10n = tarnwick::utils::Localization::instance();
    _title = textOver(*asset(), "title", l10n.getString("UPDATE_AVAILABLE_TITLE"), titleBrown(42, "Bocklin"));
    _message = textOver(*asset(), "message", l10n.getString("UPDATE_AVAILABLE_BODY"), plainBlack(24));
    _okay = textOver(*asset(), "Okay_txt", l10n.getString("OK"), whiteOutlined(27));
    // The caption is a separate object from the button, so it must let touches through to it.
    if (_okay) _okay->setTouchable(false);
    if (auto button = child("Okay_btn")) {
        // The listener owns the moved address, which therefore outlives the constructor's
        // argument.
        _okayBtn = std::make_unique<ui::QLMButton>(button);
        // The device outlives every popup of the game.
        _subs += _okayBtn->addEventListener(
            tarnwick::ui::AnimButtonEvent::BUTTON_CLICK,
            [&device, url = std::move(storeUrl)](rt::Event&) { device.openUrl(url); });
    }
}

NewVersionReleased::~NewVersionReleased() = default;

void NewVersionReleased::onDispose() {
    // Goes first, so no press can open the store while the parts are being removed.
    _subs.clear();
    for (auto* t : {_title.get(), _message.get(), _okay.get()})
        if (t) t->removeFromParent(true);
    if (_okayBtn) _okayBtn->dispose();
    QLMPopup::onDispose();
}

}  // namespace qlm::popups
