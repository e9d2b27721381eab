// The timing of two scene HUD controls, without their art: the settings bar (opened and closed by
// its button, closed 5 s after the last change or by a touch ended outside its controls; it slides
// 100 on the mobile platform versions, 140 elsewhere, where it also has a full-screen button) and
// the idle hint arrow at the magnifying glass (shown 10 s after it is asked for, only while the
// player holds a magnifying glass; a find or a use hides it and starts the wait again).
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "com/tarnwick/core/FrameTicker.h"
#include "com/tarnwick/utils/ExtendedTimer.h"
#include "runtime/events/Subscription.h"

namespace qlm::hog {

class SettingsBarState {
public:
    static constexpr double CLOSE_DELAY_MS = 5000;

    SettingsBarState(const std::string& platformVersion, tarnwick::core::FrameTicker* ticker = nullptr);
    ~SettingsBarState();

    // Runs at every move of the slider with the distance it moves down (negative: up).
    std::function<void(double)> onSlide;

    bool hasFullScreenButton() const { return _fullScreen; }
    double slideDistance() const { return _distance; }
    bool isOpen() const { return _open; }

    // The settings button, and every automatic close.
    void toggle();
    // A switch changed: the bar stays open 5 s more.
    void switched();
    // A touch ended on the stage; `onControl` when it ended on the bar's own buttons or switches.
    void touchEnded(bool onControl);

private:
    bool _fullScreen;
    double _distance;
    bool _open = false;
    std::unique_ptr<tarnwick::utils::ExtendedTimer> _timer;
    rt::SubscriptionBag _subs;
};

class IdleHintArrow {
public:
    static constexpr double HINT_ARROW_DELAY = 10000;

    // `holdsMagnifyingGlass` is asked when the wait ends.
    IdleHintArrow(std::function<bool()> holdsMagnifyingGlass, tarnwick::core::FrameTicker* ticker = nullptr);
    ~IdleHintArrow();

    // Runs when the arrow shows (true) or hides (false).
    std::function<void(bool)> onChange;

    void suggest();
    void findOrUse();
    void pause();
    void resume();
    bool shown() const { return _shown; }
    bool asked() const { return _timer != nullptr; }

private:
    std::function<bool()> _holds;
    tarnwick::core::FrameTicker* _ticker;
    bool _shown = false;
    std::unique_ptr<tarnwick::utils::ExtendedTimer> _timer;
    rt::SubscriptionBag _subs;
};

}  // namespace qlm::hog
