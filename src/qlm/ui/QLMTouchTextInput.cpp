#include "qlm/ui/QLMTouchTextInput.h"

#include <memory>
#include <vector>

#include "com/tarnwick/ui/StageContext.h"
#include "runtime/display/DisplayObjectContainer.h"
#include "runtime/display/Stage.h"
#include "runtime/tween/Juggler.h"
#include "runtime/tween/Tween.h"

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

namespace {

// A screen lifted above the keyboard: where it rests, the input that lifted it and the move under
// way. The inputs of one screen share it, so that each move is measured from the resting place
// and not from wherever a move still running has got to (a player who moves from field to field,
// or leaves one at once, would otherwise walk the screen off the stage).
struct Lift {
    std::weak_ptr<rt::DisplayObject> screen;
    float rest = 0;
    const QLMTouchTextInput* by = nullptr;
    uint32_t move = 0;
};

std::vector<Lift>& lifts() {
    static std::vector<Lift> all;
    return all;
}

Lift* findLift(const rt::DisplayObject* screen) {
    auto& all = lifts();
    std::erase_if(all, [](const Lift& l) { return l.screen.expired(); });
    for (auto& l : all)
        if (l.screen.lock().get() == screen) return &l;
    return nullptr;
}

// Moves the screen to `rest + offset` over 0.1 s, in place of the move it was making.
void moveTo(Lift& lift, float offset) {
    auto screen = lift.screen.lock();
    if (!screen) return;
    auto& juggler = tarnwick::ui::StageContext::juggler();
    if (lift.move) juggler.removeByID(lift.move);
    auto tween = std::make_shared<rt::Tween>(screen, 0.1);
    tween->animate(screen.get(), &rt::DisplayObject::y, &rt::DisplayObject::setY, lift.rest + offset);
    if (offset == 0) {
        // Back at rest: the next lift measures the place afresh (the screen may be laid out again).
        std::weak_ptr<rt::DisplayObject> weak = screen;
        tween->setOnComplete([weak] {
            auto done = weak.lock();
            std::erase_if(lifts(), [&](const Lift& l) { return !l.by && l.screen.lock() == done; });
        });
    }
    lift.move = juggler.add(tween);
}

}  // namespace

void QLMTouchTextInput::keyboardUp() {
    rt::Stage* s = stage();
    auto* screen = parent();
    if (!s || !screen) return;
    Lift* lift = findLift(screen);
    if (!lift) {
        lifts().push_back({screen->shared_from_this(), screen->y(), nullptr, 0});
        lift = &lifts().back();
    }
    rt::Rect k = s->softKeyboardRect();
    rt::Rect b = getBounds(nullptr);
    // The input's middle as it is when the screen rests.
    float middle = b.y + b.height / 2 - (screen->y() - lift->rest);
    _shift = (static_cast<float>(s->stageHeight()) - k.height) / 2 - middle;
    lift->by = this;
    moveTo(*lift, _shift);
}

void QLMTouchTextInput::keyboardDown() {
    _shift = 0;
    if (!parent()) return;
    Lift* lift = findLift(parent());
    // Another input of the screen may have lifted it since: that one brings it back.
    if (!lift || lift->by != this) return;
    lift->by = nullptr;
    moveTo(*lift, 0);
}

void QLMTouchTextInput::disposeInput() {
    keyboardDown();
    _upSub.cancel();
    _downSub.cancel();
    QLMTextInput::disposeInput();
}

}  // namespace qlm::ui
