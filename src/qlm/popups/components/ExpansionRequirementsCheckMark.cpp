/*
 * Keeps a requirement mark's movie frame and its button in step with the state. `changeState`
 * moves the movie first, then either drops the button or wraps the art of the new frame in one, so
 * a button exists only in the incomplete state. Clicks pass from the button through one
 * subscription, which is dropped together with the button.
 */
#include "qlm/popups/components/ExpansionRequirementsCheckMark.h"

#include "runtime/anim/Movie.h"

namespace qlm::popups::components {

ExpansionRequirementsCheckMark::ExpansionRequirementsCheckMark(std::shared_ptr<rt::DisplayObject> movie,
                                                               std::string label)
    : AnimMovieWrapper(std::move(movie)), _label(std::move(label)) {}

ExpansionRequirementsCheckMark::~ExpansionRequirementsCheckMark() = default;

// An unknown state leaves both frame and `_state` untouched. Asking for "button" again keeps the
// existing button, so its art is not moved twice; if the art was not found, the next call tries
// again.
void ExpansionRequirementsCheckMark::changeState(std::string_view state) {
    if (isDisposed() || (state != REQUIREMENT_COMPLETE && state != REQUIREMENT_INCOMPLETE)) return;
    _state = std::string(state);
    if (auto* m = movie()) m->gotoAndStop(state);
    if (state == REQUIREMENT_COMPLETE) {
        releaseButton();
        return;
    }
    if (_button) return;
    auto art = child("Button");
    if (!art) return;
    _button = std::make_unique<ui::QLMButton>(art, _label, 27);
    // The size is read once and used for both steps. Art of 80 by 40 moves 40 left and 20 up, and
    // its label gets a box of 160 by 80.
    float w = art->width(), h = art->height();
    art->setX(art->x() - w / 2);
    art->setY(art->y() - h / 2);
    if (auto& text = _button->buttonText()) {
        text->setSize(w * 2, h * 2);
        text->setFontSize(27);
        text->setHAlign(rt::HAlign::Center);
        text->setVAlign(rt::VAlign::Center);
        text->setX(text->x() + 15);
    }
    _buttonSub = _button->addEventListener(tarnwick::ui::AnimButtonEvent::BUTTON_CLICK, [this](rt::Event& e) {
        // A clone is sent because the original event is still being dispatched by the button.
        auto again = e.clone();
        dispatchEvent(*again);
    });
}

// Ends the subscription before the button goes and leaves the art to the mark's movie. Calling it
// with no button does nothing.
void ExpansionRequirementsCheckMark::releaseButton() {
    _buttonSub = {};
    if (_button) _button->disposeButtonButNotAsset();
    _button.reset();
}

void ExpansionRequirementsCheckMark::onDispose() {
    releaseButton();
}

}  // namespace qlm::popups::components
