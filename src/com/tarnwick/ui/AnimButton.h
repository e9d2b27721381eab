// A movie turned into a button. It follows the touches on its movie and shows the frames "up",
// "down" and "over" (a brightness filter of -25 or +15 stands in for a missing "down" or "over"),
// optionally carries a text label, and sends from itself, without bubbling or data:
//   BUTTON_DOWN   a touch begins on the movie;
//   BUTTON_CLICK  a touch ends after a press that is still valid (it stays valid only while the
//                 finger is strictly inside the button's rectangle on the stage);
//   BUTTON_ENTER / BUTTON_EXIT  the pointer starts or stops hovering;
//   NATIVE_CLICK  with dispatchNativeClick, when the window reports the pointer release while a
//                 press is valid (see nativePointerReleased).
//
// A press is followed to its end even when the look it gives takes the touched object out of the
// movie (states drawn as different images on one layer): the touch's later events, which go to
// that object wherever it is, are passed on to the movie while the object is outside it.
//
// The class-level lock: while any owner holds it (EnableButtonLock), every button drops its press
// and ignores touches; it ends when the last owner lets go. Buttons hear of it through a broadcast
// from their construction until `dispose`.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "com/tarnwick/core/AnimMovieWrapper.h"
#include "com/tarnwick/ui/AnimText.h"
#include "runtime/events/TouchEvent.h"

namespace tarnwick::ui {

class AnimButtonEvent : public rt::Event {
public:
    static constexpr std::string_view BUTTON_DOWN = "AnimButtonEvent:BUTTON_DOWN";
    static constexpr std::string_view BUTTON_CLICK = "AnimButtonEvent:BUTTON_CLICK";
    static constexpr std::string_view NATIVE_CLICK = "AnimButtonEvent:NATIVE_CLICK";
    static constexpr std::string_view BUTTON_ENTER = "AnimButtonEvent:BUTTON_ENTER";
    static constexpr std::string_view BUTTON_EXIT = "AnimButtonEvent:BUTTON_EXIT";
    explicit AnimButtonEvent(std::string_view type, bool bubbles = false, std::any data = {})
        : rt::Event(std::string(type), bubbles, std::move(data)) {}
    std::unique_ptr<rt::Event> clone() const override {
        return std::make_unique<AnimButtonEvent>(type(), bubbles(), data());
    }
};

class AnimButton : public core::AnimMovieWrapper {
public:
    static constexpr std::string_view LOCK_EVENT = "AnimButton_BUTTON_LOCK";
    static constexpr std::string_view UNLOCK_EVENT = "AnimButton_BUTTON_UNLOCK";

    AnimButton(std::shared_ptr<rt::DisplayObject> movie, std::optional<std::string> text = std::nullopt,
               float fontSize = 20, float verticalTextOffset = 0, float horizontalTextOffset = 0,
               bool clickThrough = false);
    ~AnimButton() override;

    static void EnableButtonLock(const void* owner);
    static void DisableButtonLock(const void* owner);
    static bool lockOn();
    // The window layer calls this when the native pointer is released, before it turns the
    // release into a touch.
    static void nativePointerReleased();

    bool isUserClicking() const { return _userClicking; }
    void setIsUserClicking(bool clicking);
    bool rolledOver() const { return _rolledOver; }
    bool locked() const { return _locked; }

    void disposeButtonButNotAsset();
    void onDispose() override;

    // Ignored without a label or for an empty text.
    void setText(const std::string& text);
    const std::shared_ptr<AnimText>& btnText() const { return _btnText; }
    void setUseFilters(bool on) { _useFilters = on; }
    float fontSize() const { return _fontSize; }

    bool dispatchNativeClick = false;

protected:
    // Moves the movie and, first, every nested movie that has the label to it; nested movies keep
    // their visibility and alpha. False when the movie itself has no such label.
    static bool goTo(std::string_view label, rt::DisplayObject* movie);
    bool goTo(std::string_view label) { return goTo(label, asset().get()); }
    virtual void initText(const std::string& text = "");
    virtual void onButtonTouched(rt::TouchEvent& event);
    virtual void OnDisableButtons();
    virtual void OnEnableButtons();

    void pressedLook();
    void releasedLook();
    void hoverLook();

    std::shared_ptr<AnimText> _btnText;
    float _fontSize;
    float _verticalTextOffset, _horizontalTextOffset;

private:
    void onNativeRelease();
    void followPress(const rt::Touch& touch);
    void relayPress(rt::TouchEvent& event, rt::DisplayObject* target);

    bool _userClicking = false;
    bool _useFilters = true;
    bool _rolledOver = false;
    bool _clickThrough;
    bool _locked = false;
    rt::Subscription _touchSub;
    rt::Subscription _pressSub;
    rt::Subscription _lockSub, _unlockSub;
    rt::Subscription _nativeSub;
};

}  // namespace tarnwick::ui
