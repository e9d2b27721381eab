#include "qlm/ui/QLMButton.h"

#include "qlm/ui/UiSound.h"

namespace qlm::ui {

QLMButton::QLMButton(std::shared_ptr<rt::DisplayObject> movie, std::optional<std::string> text,
                     float fontSize, float verticalTextOffset, float horizontalTextOffset)
    : AnimButton(std::move(movie), std::nullopt, fontSize, verticalTextOffset, horizontalTextOffset, false) {
    // Made here rather than in the base so that a subclass's own label layout applies.
    if (text) initText(*text);
}

void QLMButton::disable() {
    _disabled = true;
    asset()->setUseHandCursor(false);
    goTo("off");
}

void QLMButton::enable() {
    _disabled = false;
    asset()->setUseHandCursor(true);
    goTo("up");
}

const std::shared_ptr<tarnwick::ui::AnimText>& QLMButton::buttonText() {
    if (!_btnText) initText("default_label");
    return _btnText;
}

void QLMButton::onButtonTouched(rt::TouchEvent& event) {
    if (locked()) return;
    rt::DisplayObject* movie = asset().get();
    if (event.getTouch(movie, rt::TouchPhase::Hover) && !rolledOver()) {
        if (_disabled) return;
        playUiSound(overSFX);
    }
    if (event.getTouch(movie, rt::TouchPhase::Ended) && isUserClicking())
        playUiSound(_disabled ? "BUTTON_DISABLED_SFX" : clickSFX);
    if (_disabled) {
        // A press that began before `disable` is spent by its release.
        if (event.getTouch(movie, rt::TouchPhase::Ended)) setIsUserClicking(false);
        goTo("off");
        return;
    }
    AnimButton::onButtonTouched(event);
}

}  // namespace qlm::ui
