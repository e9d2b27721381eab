// A movie turned into a two-state box with the frames "on" and "off" (and "up", "down", "over"
// while it is touched; brightness filters stand in for missing ones). A press that began on the
// box and ends while still valid toggles it; every change of state sends CHECKED or UNCHECKED
// from the box, and a press sends AnimButtonEvent BUTTON_DOWN. Whenever no press is valid the box
// shows the frame of its state.
#pragma once

#include <string_view>

#include "com/tarnwick/core/AnimMovieWrapper.h"
#include "runtime/events/TouchEvent.h"

namespace tarnwick::ui {

class AnimCheckBoxEvent : public rt::Event {
public:
    static constexpr std::string_view CHECKED = "AnimCheckBoxEvent:CHECKED";
    static constexpr std::string_view UNCHECKED = "AnimCheckBoxEvent:UNCHECKED";
    explicit AnimCheckBoxEvent(std::string_view type, bool bubbles = false, std::any data = {})
        : rt::Event(std::string(type), bubbles, std::move(data)) {}
    std::unique_ptr<rt::Event> clone() const override {
        return std::make_unique<AnimCheckBoxEvent>(type(), bubbles(), data());
    }
};

class AnimCheckBox : public core::AnimMovieWrapper {
public:
    explicit AnimCheckBox(std::shared_ptr<rt::DisplayObject> movie, bool checked = false);

    bool isChecked() const { return _checked; }
    bool isUserClicking() const { return _userClicking; }
    void setIsUserClicking(bool clicking);
    void setUseFilters(bool on) { _useFilters = on; }
    void onDispose() override;

protected:
    void updateChecked(bool checked);
    virtual void onCheckBoxTouched(rt::TouchEvent& event);
    bool goTo(std::string_view label);
    void showState();
    bool rolledOver() const { return _rolledOver; }

private:
    void brightness(float amount);

    bool _checked = false;
    bool _userClicking = false;
    bool _rolledOver = false;
    bool _useFilters = true;
    rt::Subscription _touchSub;
};

}  // namespace tarnwick::ui
