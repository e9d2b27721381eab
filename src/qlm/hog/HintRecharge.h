// The count and recharge of one power-up button, without its art: a press uses a unit only while
// the button is ready and holds one; the recharge then runs in 20 ms steps behind the ice, the
// countdown showing the whole seconds left plus one; a pause holds it, except the recharge after
// the last unit; a new recharge time serves from the next use and lets the running one end.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "com/tarnwick/core/FrameTicker.h"
#include "com/tarnwick/utils/ExtendedTimer.h"
#include "runtime/events/Subscription.h"

namespace qlm::hog {

class HintRecharge {
public:
    static constexpr double STEP_MS = 20;

    struct View {
        bool iceShown = false;
        int iceFrame = -1;      // -1: the frame last drawn stays
        std::string countdown;  // "" when idle
    };

    // `onUse` runs at a press that uses a unit, before the count drops; `onReady` at every
    // recharge's end.
    HintRecharge(double cooldownMs, int iceFrames, tarnwick::core::FrameTicker* ticker = nullptr);
    ~HintRecharge();

    std::function<void()> onUse;
    std::function<void()> onReady;
    // At every recharge tick, once the view is up to date.
    std::function<void()> onStep;

    void setQuantity(int quantity) { _quantity = quantity < 0 ? 0 : quantity; }
    int quantity() const { return _quantity; }
    bool ready() const { return _ready; }
    // A purchase makes the button usable; a recharge still running makes it not ready again at
    // its next tick.
    void makeReady() { _ready = true; }
    // A press on the face: uses a unit when ready and holding one; false otherwise.
    bool press();
    // `allowed` is asked before anything is spent (the magnifier declines when nothing is left to
    // circle): a refusal leaves the count, the ready flag and the timer as they were.
    bool press(const std::function<bool()>& allowed);
    void pause();
    void resume();
    void setCooldown(double ms);
    double cooldown() const { return _cooldown; }
    int steps() const { return static_cast<int>(_cooldown / STEP_MS); }
    const View& view() const { return _view; }
    bool recharging() const { return _timer && _timer->running() && !_ready; }

private:
    void makeTimer();
    void onTick();
    void onComplete();

    double _cooldown;
    int _iceFrames;
    tarnwick::core::FrameTicker* _ticker;
    int _quantity = 0;
    bool _ready = true;
    double _pendingCooldown = 0;
    View _view;
    std::unique_ptr<tarnwick::utils::ExtendedTimer> _timer;
    rt::SubscriptionBag _timerSubs;
};

}  // namespace qlm::hog
