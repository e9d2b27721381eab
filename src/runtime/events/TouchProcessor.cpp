/*
 * Turns pointer, wheel and key input into events. Pressed pointers live in _touches with the
 * target they began on, while _hover holds the mouse when it is not pressed. Touch events go out
 * only after this state is updated and a snapshot taken, so a listener that calls back in meets
 * the new state.
 */
#include "runtime/events/TouchProcessor.h"

#include <algorithm>

#include "runtime/display/Stage.h"
#include "runtime/events/KeyboardEvent.h"
#include "runtime/events/WheelEvent.h"

namespace rt {

Touch TouchProcessor::Active::touch() const {
    return Touch(id, phase, position, previous, targetObject());
}

DisplayObject* TouchProcessor::Active::targetObject() const {
    return plainTarget ? plainTarget : target.lock().get();
}

TouchProcessor::Active TouchProcessor::makeActive(int id, TouchPhase phase, Point position,
                                                  DisplayObject* target) const {
    // The position also fills the previous one, so a new touch reports no movement.
    Active a{id, phase, position, position, {}, nullptr};
    if (target) {
        a.target = target->weak_from_this();
        if (a.target.expired()) a.plainTarget = target;
    }
    return a;
}

TouchProcessor::Held TouchProcessor::hold(DisplayObject* object) {
    if (!object) return {};
    // The lock keeps a shared object alive through the dispatch; for an object without a shared
    // owner it is null and only the raw pointer serves.
    return {object->weak_from_this().lock(), object};
}

TouchProcessor::Held TouchProcessor::hit(Point p) const {
    return hold(_stage.hitTest(_stage.globalToLocal(p)));
}

// The changed touch is recognised by address, not id. With fingers 1 and 2 down and 2 moving, 2
// goes out as Moved and 1 as Stationary with equal positions, hence no movement.
std::vector<Touch> TouchProcessor::snapshot(const Active* changed) const {
    std::vector<Touch> out;
    for (const auto& a : _touches) {
        Touch t = a.touch();
        if (&a != changed && a.phase != TouchPhase::Hover)
            t = Touch(a.id, TouchPhase::Stationary, a.position, a.position, a.targetObject());
        out.push_back(t);
    }
    if (_hover) out.push_back(_hover->touch());
    // A touch that has ended is already out of _touches, so it is appended here.
    if (changed &&
        std::none_of(_touches.begin(), _touches.end(), [&](const Active& a) { return &a == changed; }) &&
        !(_hover && &*_hover == changed))
        out.push_back(changed->touch());
    return out;
}

void TouchProcessor::send(const Held& target, const std::vector<Touch>& touches) {
    if (!target.object) return;
    TouchEvent event(touches);
    target.object->dispatchEvent(event);
}

bool TouchProcessor::isDown(int id) const {
    return std::any_of(_touches.begin(), _touches.end(), [&](const Active& a) { return a.id == id; });
}

DisplayObject* TouchProcessor::hoverTarget() const {
    return _hover ? _hover->targetObject() : nullptr;
}

bool TouchProcessor::wantsHandCursor() const {
    DisplayObject* o = hoverTarget();
    if (!o) {
        auto mouse =
            std::find_if(_touches.begin(), _touches.end(), [](const Active& a) { return a.id == 0; });
        // A press clears the hover, so while the button is down the pressed mouse's target
        // decides.
        if (mouse != _touches.end()) o = mouse->targetObject();
    }
    for (; o; o = o->parent())
        if (o->useHandCursor()) return true;
    return false;
}

void TouchProcessor::pointerDown(int id, Point p) {
    // A repeated press counts as a move, which keeps each id in _touches at most once.
    if (isDown(id)) {
        pointerMove(id, p);
        return;
    }
    Held oldHover;
    if (id == 0 && _hover) {
        oldHover = hold(_hover->targetObject());
        _hover.reset();
    }
    Held target = hit(p);
    _touches.push_back(makeActive(id, TouchPhase::Began, p, target.object));
    auto touches = snapshot(&_touches.back());
    // The former hover target hears of the press too, unless it is also the new target, which
    // would get the event twice.
    if (oldHover.object && oldHover.object != target.object) send(oldHover, touches);
    send(target, touches);
}

void TouchProcessor::pointerMove(int id, Point p) {
    auto it = std::find_if(_touches.begin(), _touches.end(), [&](const Active& a) { return a.id == id; });
    if (it == _touches.end()) return;
    if (it->position == p) return;
    it->previous = it->position;
    it->position = p;
    it->phase = TouchPhase::Moved;
    // The target stays the one from the press, even when the pointer has left it.
    Held target = hold(it->targetObject());
    send(target, snapshot(&*it));
}

void TouchProcessor::pointerUp(int id, Point p) {
    auto it = std::find_if(_touches.begin(), _touches.end(), [&](const Active& a) { return a.id == id; });
    if (it == _touches.end()) return;
    // A copy, because listeners of the release may change _touches. The touch is still stored
    // while they run, so endTouch looks it up again by id.
    Active released = *it;
    released.previous = released.position;
    released.position = p;
    released.phase = TouchPhase::Ended;
    _stage.dispatchEventWith(Stage::NATIVE_RELEASE, false, released.touch());
    endTouch(id, p);
}

void TouchProcessor::endTouch(int id, Point p) {
    auto it = std::find_if(_touches.begin(), _touches.end(), [&](const Active& a) { return a.id == id; });
    if (it == _touches.end()) return;
    Active ended = *it;
    ended.previous = ended.position;
    ended.position = p;
    ended.phase = TouchPhase::Ended;
    // Erased before sending, so listeners already find isDown false for this id.
    _touches.erase(it);
    Held target = hold(ended.targetObject());
    send(target, snapshot(&ended));
}

void TouchProcessor::mouseHover(Point p) {
    if (isDown(0)) {
        pointerMove(0, p);
        return;
    }
    Held target = hit(p);
    Held old = hold(_hover ? _hover->targetObject() : nullptr);
    // Hovering at x 10 and then 14 gives a movement of 4; the first hover gives 0.
    Point previous = _hover ? _hover->position : p;
    _hover = makeActive(0, TouchPhase::Hover, p, target.object);
    _hover->previous = previous;
    auto touches = snapshot(nullptr);
    if (old.object && old.object != target.object) send(old, touches);
    send(target, touches);
}

void TouchProcessor::mouseLeave() {
    if (!_hover) return;
    Held old = hold(_hover->targetObject());
    _hover.reset();
    // The snapshot no longer holds a hover touch, which tells the old target that the mouse left.
    send(old, snapshot(nullptr));
}

void TouchProcessor::wheel(float delta, Point p) {
    Held target = hit(p);
    if (!target.object) return;
    WheelEvent event(delta, p);
    target.object->dispatchEvent(event);
}

void TouchProcessor::keyDown(uint32_t keyCode, uint32_t charCode, bool shift, bool ctrl, bool alt) {
    KeyboardEvent event(KeyboardEvent::KEY_DOWN, keyCode, charCode, shift, ctrl, alt);
    _stage.dispatchEvent(event);
}

void TouchProcessor::keyUp(uint32_t keyCode, uint32_t charCode, bool shift, bool ctrl, bool alt) {
    KeyboardEvent event(KeyboardEvent::KEY_UP, keyCode, charCode, shift, ctrl, alt);
    _stage.dispatchEvent(event);
}

void TouchProcessor::cancelAll() {
    while (!_touches.empty()) {
        // The front is read afresh each round, as listeners may change the list. Touches end where
        // they last were, without NATIVE_RELEASE.
        Active a = _touches.front();
        endTouch(a.id, a.position);
    }
}

}  // namespace rt
