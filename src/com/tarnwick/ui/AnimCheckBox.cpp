/*
 * Drives a two-state box from the touches on its movie. The touch handler keeps the hover and
 * press flags, and a valid release goes through updateChecked, which stores the state, shows its
 * frame and sends the event. When neither a press nor a hover is left, showState has the last word
 * on the frame.
 */
#include "com/tarnwick/ui/AnimCheckBox.h"

#include "com/tarnwick/ui/AnimButton.h"
#include "com/tarnwick/utils/StageDisplayUtils.h"
#include "runtime/render/ColorMatrixFilter.h"

namespace tarnwick::ui {

AnimCheckBox::AnimCheckBox(std::shared_ptr<rt::DisplayObject> movie, bool checked)
    : AnimMovieWrapper(std::move(movie)) {
    asset()->setUseHandCursor(true);
    _touchSub = asset()->addEventListener(
        rt::TouchEvent::TOUCH, [this](rt::Event& e) { onCheckBoxTouched(static_cast<rt::TouchEvent&>(e)); });
    // The event this sends goes out before the code creating the box can attach a listener to it.
    updateChecked(checked);
}

// Moves the box's own movie alone; nested movies are left as they are, unlike in AnimButton::goTo.
bool AnimCheckBox::goTo(std::string_view label) {
    auto* m = movie();
    if (!m || !m->hasLabel(label)) return false;
    m->gotoAndStop(label);
    return true;
}

void AnimCheckBox::showState() {
    asset()->setFilter(nullptr);
    goTo(_checked ? "on" : "off");
}

void AnimCheckBox::brightness(float amount) {
    asset()->setFilter(nullptr);
    if (_useFilters) asset()->setFilter(utils::StageDisplayUtils::getBrightnessFilter(amount));
}

void AnimCheckBox::updateChecked(bool checked) {
    _checked = checked;
    goTo(checked ? "on" : "off");
    dispatchEventWith(checked ? AnimCheckBoxEvent::CHECKED : AnimCheckBoxEvent::UNCHECKED);
    _userClicking = false;
}

void AnimCheckBox::setIsUserClicking(bool clicking) {
    if (clicking == _userClicking) return;
    _userClicking = clicking;
    if (clicking) {
        if (!goTo("down")) brightness(-25);
    } else {
        // A press dragged off the box returns to "on" or "off", not to "up".
        showState();
    }
}

void AnimCheckBox::onCheckBoxTouched(rt::TouchEvent& event) {
    // What the check box raises can close the screen that owns it and free it with it.
    auto alive = watch();
    rt::DisplayObject* m = asset().get();
    auto hover = event.getTouch(m, rt::TouchPhase::Hover);
    if (hover && !_rolledOver) {
        _rolledOver = true;
        if (!goTo("over")) brightness(15);
    } else if (!hover) {
        _rolledOver = false;
    }
    // A passing look: unless this event starts a press, showState at the end replaces it.
    if (!_userClicking && !hover) {
        if (!goTo("up")) asset()->setFilter(nullptr);
    }
    if (event.getTouch(m, rt::TouchPhase::Began)) {
        if (!goTo("down")) brightness(-25);
        _userClicking = true;
        dispatchEventWith(AnimButtonEvent::BUTTON_DOWN);
        if (alive.ended()) return;
    }
    if (event.getTouch(m, rt::TouchPhase::Ended)) {
        if (!goTo("up")) asset()->setFilter(nullptr);
        if (_userClicking) {
            // From unchecked, this shows "on", sends CHECKED and ends the press.
            updateChecked(!_checked);
            if (alive.ended()) return;
        }
    }
    if (auto moved = event.getTouch(m, rt::TouchPhase::Moved)) {
        rt::Rect b = m->getBounds(nullptr);
        rt::Point p = moved->global();
        // Leaving the rectangle cancels the toggle and coming back restores it; the edges count as
        // outside.
        setIsUserClicking(p.x > b.x && p.x < b.x + b.width && p.y > b.y && p.y < b.y + b.height);
    }
    // Between touches the box shows its state.
    if (!_userClicking && !hover) showState();
}

void AnimCheckBox::onDispose() {
    if (isDisposed()) return;
    _touchSub.cancel();
}

}  // namespace tarnwick::ui
