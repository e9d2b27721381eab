#include "qlm/ui/QLMTouchTextInput.h"

#include "com/tarnwick/ui/StageContext.h"
#include "runtime/display/DisplayObjectContainer.h"
#include "runtime/display/Stage.h"

namespace qlm::ui {

std::shared_ptr<QLMTouchTextInput> QLMTouchTextInput::create(
    const std::shared_ptr<rt::DisplayObject>& placeholder, float fontSize, uint32_t color,
    bool removePlaceholder) {
    auto input = std::make_shared<QLMTouchTextInput>();
    input->place(placeholder, fontSize, color, removePlaceholder);
    auto* self = input.get();
    input->_upSub = input->addEventListener(rt::TextInput::SOFT_KEYBOARD_ACTIVATE,
                                            [self](rt::Event&) { self->keyboardUp(); });
    input->_downSub = input->addEventListener(rt::TextInput::SOFT_KEYBOARD_DEACTIVATE,
                                              [self](rt::Event&) { self->keyboardDown(); });
    return input;
}

void QLMTouchTextInput::setAlphanumbericRestriction() {
    setRestrict(std::string(rt::TextInput::ALPHANUMERIC));
}

void QLMTouchTextInput::setEmailRestriction() {
    setRestrict(std::string(rt::TextInput::EMAIL));
}

void QLMTouchTextInput::moveParent(float dy) {
    auto* parent = this->parent();
    if (!parent) return;
    auto target = parent->shared_from_this();
    auto tween = std::make_shared<rt::Tween>(target, 0.1);
    tween->animate(parent, &rt::DisplayObject::y, &rt::DisplayObject::setY, parent->y() + dy);
    tarnwick::ui::StageContext::juggler().add(tween);
}

void QLMTouchTextInput::keyboardUp() {
    rt::Stage* s = stage();
    if (!s) return;
    rt::Rect k = s->softKeyboardRect();
    rt::Rect b = getBounds(nullptr);
    float amount = (static_cast<float>(s->stageHeight()) - k.height) / 2 - (b.y + b.height / 2);
    _shift = amount;
    moveParent(amount);
}

void QLMTouchTextInput::keyboardDown() {
    if (_shift == 0) return;
    moveParent(-_shift);
    _shift = 0;
}

void QLMTouchTextInput::disposeInput() {
    keyboardDown();
    _upSub.cancel();
    _downSub.cancel();
    QLMTextInput::disposeInput();
}

}  // namespace qlm::ui
