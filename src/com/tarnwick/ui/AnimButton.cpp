/*
 * Turns the touches on a movie into button looks and button events. The constructor subscribes to
 * the movie's touches and to a lock broadcast shared by all buttons; onButtonTouched then reads
 * the touch phases, changes the look through goTo or a filter, and dispatches from the button. A
 * press also listens to the object that was touched, so relayPress can hand later phases back if
 * that object leaves the movie. The lock owners and the window's release signal live in one static
 * LockState. Listeners may free the button, so the touch handler checks a watch after its
 * dispatches.
 */
#include "com/tarnwick/ui/AnimButton.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "com/tarnwick/core/SingletonRegistry.h"
#include "com/tarnwick/utils/StageDisplayUtils.h"
#include "runtime/render/ColorMatrixFilter.h"

namespace tarnwick::ui {

namespace {

// Owners are plain addresses used for identity and are not dereferenced here. One dispatcher
// carries lock changes, the other the window's pointer release.
struct LockState {
    std::vector<const void*> owners;
    rt::EventDispatcher broadcast;
    rt::EventDispatcher native;
};

LockState& lockState() {
    static LockState state;
    static bool registered = false;
    if (!registered) {
        // Set before the call to add, so a nested call to lockState cannot register the action
        // twice.
        registered = true;
        core::SingletonRegistry::add("tarnwick::ui::AnimButton lock", [] { lockState().owners.clear(); });
    }
    return state;
}

constexpr std::string_view NATIVE_RELEASE = "nativeRelease";

}  // namespace

AnimButton::AnimButton(std::shared_ptr<rt::DisplayObject> movie, std::optional<std::string> text,
                       float fontSize, float verticalTextOffset, float horizontalTextOffset,
                       bool clickThrough)
    : AnimMovieWrapper(std::move(movie)),
      _fontSize(fontSize),
      _verticalTextOffset(verticalTextOffset),
      _horizontalTextOffset(horizontalTextOffset),
      _clickThrough(clickThrough) {
    asset()->setUseHandCursor(true);
    // While this constructor runs, the virtual call reaches AnimButton's own initText, not an
    // override in a derived class.
    if (text) initText(*text);
    _touchSub = asset()->addEventListener(
        rt::TouchEvent::TOUCH, [this](rt::Event& e) { onButtonTouched(static_cast<rt::TouchEvent&>(e)); });
    goTo("up");
    auto& state = lockState();
    _lockSub = state.broadcast.addEventListener(LOCK_EVENT, [this](rt::Event&) { OnDisableButtons(); });
    _unlockSub = state.broadcast.addEventListener(UNLOCK_EVENT, [this](rt::Event&) { OnEnableButtons(); });
    // A button built while the lock is held has missed LOCK_EVENT, so it takes its first state
    // from the owner list.
    _locked = !state.owners.empty();
}

AnimButton::~AnimButton() = default;

// An owner counts once however often it calls, so one DisableButtonLock releases it. If A and then
// B take the lock, A's call alone broadcasts.
void AnimButton::EnableButtonLock(const void* owner) {
    auto& state = lockState();
    if (std::find(state.owners.begin(), state.owners.end(), owner) != state.owners.end()) return;
    state.owners.push_back(owner);
    if (state.owners.size() == 1) state.broadcast.dispatchEventWith(LOCK_EVENT);
}

// The broadcast goes out whenever no owner is left, even if this owner held nothing. Each
// listening button then drops a press in progress through OnEnableButtons.
void AnimButton::DisableButtonLock(const void* owner) {
    auto& state = lockState();
    std::erase(state.owners, owner);
    if (state.owners.empty()) state.broadcast.dispatchEventWith(UNLOCK_EVENT);
}

bool AnimButton::lockOn() {
    return !lockState().owners.empty();
}

void AnimButton::nativePointerReleased() {
    lockState().native.dispatchEventWith(NATIVE_RELEASE);
}

void AnimButton::OnDisableButtons() {
    setIsUserClicking(false);
    _locked = true;
}

void AnimButton::OnEnableButtons() {
    setIsUserClicking(false);
    _locked = false;
}

// Works from the deepest movies up and reports on the given movie alone. If a nested movie has
// "down" and the outer one does not, the nested one moves, the result is false, and pressedLook
// adds its filter as well.
bool AnimButton::goTo(std::string_view label, rt::DisplayObject* object) {
    auto* movie = dynamic_cast<rt::anim::Movie*>(object);
    if (!movie) return false;
    struct Kept {
        std::shared_ptr<rt::DisplayObject> child;
        bool visible;
        float alpha;
    };
    // Holding the children by shared pointer keeps them alive should the frame change take them
    // out of the movie.
    std::vector<Kept> kept;
    for (const auto& child : movie->children()) {
        if (!child->is<rt::anim::Movie>()) continue;
        kept.push_back({child, child->visible(), child->alpha()});
        goTo(label, child.get());
    }
    bool moved = movie->hasLabel(label);
    if (moved) movie->gotoAndStop(label);
    for (auto& k : kept) {
        k.child->setVisible(k.visible);
        k.child->setAlpha(k.alpha);
    }
    return moved;
}

void AnimButton::setIsUserClicking(bool clicking) {
    if (clicking == _userClicking) return;
    _userClicking = clicking;
    goTo(clicking ? "down" : "up");
}

void AnimButton::initText(const std::string& text) {
    auto* movie = container();
    if (!movie) return;
    const auto& a = *asset();
    rt::Rect bounds = a.getBounds(a.parent());
    AnimText::Style style;
    style.size = _fontSize;
    style.color = 0xFFFFFF;
    style.bold = true;
    style.vAlign = rt::VAlign::Center;
    style.hAlign = rt::HAlign::Center;
    _btnText = AnimText::create(nullptr, text, style);
    // The bounds are in the parent's units, while the label lives inside the movie. A width of 200
    // at scale 2 gives a label 100 wide.
    _btnText->setSize(bounds.width / a.scaleX(), bounds.height / a.scaleY());
    _btnText->setPivotX(0);
    _btnText->setPivotY(0);
    _btnText->setX(bounds.x - (a.x() - a.pivotX() * a.scaleX()));
    _btnText->setY(bounds.y - (a.y() - a.pivotY() * a.scaleY()));
    _btnText->heavyDropShadow();
    movie->addChild(_btnText);
}

void AnimButton::pressedLook() {
    if (goTo("down")) return;
    // Cleared before _useFilters is read, so a filter set earlier goes away even when filters have
    // been switched off.
    asset()->setFilter(nullptr);
    if (_useFilters) asset()->setFilter(utils::StageDisplayUtils::getBrightnessFilter(-25));
}

void AnimButton::releasedLook() {
    if (goTo("up")) return;
    asset()->setFilter(nullptr);
}

void AnimButton::hoverLook() {
    if (goTo("over")) return;
    asset()->setFilter(nullptr);
    if (_useFilters) asset()->setFilter(utils::StageDisplayUtils::getBrightnessFilter(15));
}

void AnimButton::onButtonTouched(rt::TouchEvent& event) {
    if (_locked) return;
    // A locked button has already returned, so its touches still bubble to the ancestors.
    if (!_clickThrough) event.stopPropagation();
    // A click can close the screen that owns the button and free the button with it.
    auto alive = watch();
    rt::DisplayObject* movie = asset().get();
    auto began = event.getTouch(movie, rt::TouchPhase::Began);
    auto ended = event.getTouch(movie, rt::TouchPhase::Ended);
    auto moved = event.getTouch(movie, rt::TouchPhase::Moved);
    auto hover = event.getTouch(movie, rt::TouchPhase::Hover);
    if (began) {
        pressedLook();
        // Set before the dispatch so that BUTTON_DOWN listeners see a valid press. The setter is
        // not needed, as pressedLook has already chosen the look.
        _userClicking = true;
        dispatchEventWith(AnimButtonEvent::BUTTON_DOWN);
        if (alive.ended()) return;
        followPress(*began);
        if (dispatchNativeClick)
            _nativeSub = lockState().native.addEventListener(NATIVE_RELEASE,
                                                             [this](rt::Event&) { onNativeRelease(); });
    }
    if (ended) {
        _pressSub.cancel();
        releasedLook();
        if (_userClicking) {
            dispatchEventWith(AnimButtonEvent::BUTTON_CLICK);
            if (alive.ended()) return;
            // Cleared after the dispatch, so isUserClicking is still true inside a BUTTON_CLICK
            // listener.
            setIsUserClicking(false);
        }
    }
    if (moved) {
        rt::Rect b = movie->getBounds(nullptr);
        rt::Point p = moved->global();
        bool inside = p.x > b.x && p.x < b.x + b.width && p.y > b.y && p.y < b.y + b.height;
        // Sliding out drops the press and sliding back in restores it. With x 10 and width 100,
        // positions 10 and 110 count as outside.
        setIsUserClicking(inside);
    }
    if (hover && !_rolledOver) {
        dispatchEventWith(AnimButtonEvent::BUTTON_ENTER);
        if (alive.ended()) return;
        _rolledOver = true;
        hoverLook();
    } else if (!hover && !began && !ended && !moved && _rolledOver) {
        // No phase matched the movie in this event, which is taken as the pointer having left.
        dispatchEventWith(AnimButtonEvent::BUTTON_EXIT);
        if (alive.ended()) return;
        _rolledOver = false;
    }
    // An untouchable movie keeps the frame it has.
    if (!_userClicking && !hover && movie->touchable()) releasedLook();
}

void AnimButton::followPress(const rt::Touch& touch) {
    _pressSub.cancel();
    rt::DisplayObject* target = touch.target();
    // Touches aimed at the movie itself already arrive through _touchSub.
    if (!target || target == asset().get()) return;
    _pressSub = target->addEventListener(rt::TouchEvent::TOUCH, [this, target](rt::Event& e) {
        relayPress(static_cast<rt::TouchEvent&>(e), target);
    });
}

void AnimButton::relayPress(rt::TouchEvent& event, rt::DisplayObject* target) {
    // This shared pointer keeps the movie alive through the dispatch, even if a listener frees the
    // button.
    std::shared_ptr<rt::DisplayObject> movie = asset();
    if (!movie) return;
    // Inside the movie, the event reaches it on its own way up.
    for (const rt::DisplayObject* o = target; o; o = o->parent())
        if (o == movie.get()) return;
    auto own = event.getTouch(target);
    if (!own || own->phase() == rt::TouchPhase::Hover) return;
    // Cancelled before the dispatch, after which the button may be gone.
    if (own->phase() == rt::TouchPhase::Ended) _pressSub.cancel();
    // The followed touch is copied with the movie as its target, so that getTouch in
    // onButtonTouched finds it; the other touches keep theirs.
    std::vector<rt::Touch> touches;
    for (const auto& t : event.touches())
        touches.push_back(t.target() == target
                              ? rt::Touch(t.id(), t.phase(), t.global(), t.previousGlobal(), movie.get())
                              : t);
    rt::TouchEvent relayed(std::move(touches), event.shiftKey(), event.ctrlKey());
    movie->dispatchEvent(relayed);
}

void AnimButton::onNativeRelease() {
    // One release answers one press. _userClicking stays set, so the touch end that follows can
    // still send BUTTON_CLICK.
    _nativeSub.cancel();
    if (_userClicking) dispatchEventWith(AnimButtonEvent::NATIVE_CLICK);
}

void AnimButton::setText(const std::string& text) {
    if (!_btnText || text.empty()) return;
    _btnText->setText(text);
}

// Leaves the movie usable by others: touch handling, filter and label go, and so do the button's
// listeners. The lock subscriptions last until onDispose.
void AnimButton::disposeButtonButNotAsset() {
    _touchSub.cancel();
    _pressSub.cancel();
    _nativeSub.cancel();
    if (asset()) asset()->setFilter(nullptr);
    if (_btnText) {
        _btnText->removeFromParent(true);
        _btnText.reset();
    }
    removeEventListeners();
}

void AnimButton::onDispose() {
    if (isDisposed()) return;
    _lockSub.cancel();
    _unlockSub.cancel();
    disposeButtonButNotAsset();
}

}  // namespace tarnwick::ui
