/*
 * Shows a title and a message with an optional continue button that closes the popup. The button
 * is wrapped and wired only when it is wanted and the art has it; otherwise _continue stays null,
 * so code using it has to test for that.
 */
#include "qlm/popups/LoadingMessagePopup.h"

#include "com/tarnwick/ui/AnimText.h"
#include "com/tarnwick/utils/Localization.h"
#include "qlm/popups/LoaderPopupParts.h"

namespace qlm::popups {

LoadingMessagePopup::LoadingMessagePopup(std::string title, std::string message, bool showContinue)
    : QLMPopup(loaderMovie(SYMBOL, "LoadingMessagePopup"), std::nullopt, 1, false) {
    _title = textOver(*asset(), "title", std::move(title), titleBrown(42, "Bocklin"));
    _message = textOver(*asset(), "message", std::move(message), plainBlack(24));
    auto button = child("continue_btn");
    if (!button) return;
    // The art already contains the button, so it has to be hidden explicitly when it is not
    // wanted.
    if (!showContinue) {
        button->setVisible(false);
        return;
    }
    _continue = std::make_unique<ui::QLMButton>(
        button, tarnwick::utils::Localization::instance().getString("CONTINUE"), 32.0f);
    if (auto& label = _continue->buttonText()) {
        // Moves the label from its default place by 45 left and 20 up: from (100, 60) it goes to
        // (55, 40).
        label->setX(label->x() - 45);
        label->setY(label->y() - 20);
    }
    _subs += _continue->addEventListener(tarnwick::ui::AnimButtonEvent::BUTTON_CLICK,
                                         [this](rt::Event&) { close(); });
}

LoadingMessagePopup::~LoadingMessagePopup() = default;

void LoadingMessagePopup::onDispose() {
    // The click handler captures this, so it is released before the button and the art are taken
    // down.
    _subs.clear();
    for (auto* t : {_title.get(), _message.get()})
        if (t) t->removeFromParent(true);
    if (_continue) _continue->dispose();
    QLMPopup::onDispose();
}

}  // namespace qlm::popups
