/*
 * Adds sounds and a disabled state to the base check box. The sounds are chosen before the base
 * class handles the touch, while rolledOver and isUserClicking still describe the moment before
 * it.
 */
#include "qlm/ui/QLMCheckBox.h"

#include "qlm/ui/UiSound.h"

namespace qlm::ui {

QLMCheckBox::QLMCheckBox(std::shared_ptr<rt::DisplayObject> movie, bool checked)
    : AnimCheckBox(std::move(movie), checked) {}

void QLMCheckBox::disable() {
    _disabled = true;
    goTo("off");
}

void QLMCheckBox::enable() {
    _disabled = false;
    // showState is the fallback when goTo reports that "up" was not reached.
    if (!goTo("up")) showState();
}

void QLMCheckBox::onCheckBoxTouched(rt::TouchEvent& event) {
    if (_disabled) return;
    rt::DisplayObject* m = asset().get();
    if (event.getTouch(m, rt::TouchPhase::Hover) && !rolledOver()) playUiSound("BUTTON_ROLLOVER_SFX");
    if (event.getTouch(m, rt::TouchPhase::Ended) && isUserClicking()) playUiSound("BUTTON_CLICK_SFX");
    AnimCheckBox::onCheckBoxTouched(event);
}

}  // namespace qlm::ui
