/*
 * Runs the count, the ready flag and the timer of one power-up. A press that succeeds starts the
 * timer, whose ticks rewrite the view and whose completion clears it and sets the ready flag.
 */
#include "qlm/hog/HintRecharge.h"

namespace qlm::hog {

using tarnwick::utils::ExtendedTimer;
using tarnwick::utils::TimerEvent;

HintRecharge::HintRecharge(double cooldownMs, int iceFrames, tarnwick::core::FrameTicker* ticker)
    : _cooldown(cooldownMs), _iceFrames(iceFrames < 1 ? 1 : iceFrames), _ticker(ticker) {
    makeTimer();
}

HintRecharge::~HintRecharge() {
    _timerSubs.clear();
}

void HintRecharge::makeTimer() {
    _timerSubs.clear();
    // At least one step, so that a recharge time under 20 ms still completes.
    _timer = std::make_unique<ExtendedTimer>(STEP_MS, steps() < 1 ? 1 : steps(), _ticker);
    _timerSubs += _timer->addEventListener(TimerEvent::TIMER, [this](rt::Event&) { onTick(); });
    _timerSubs += _timer->addEventListener(TimerEvent::TIMER_COMPLETE, [this](rt::Event&) { onComplete(); });
}

bool HintRecharge::press() {
    return press({});
}

bool HintRecharge::press(const std::function<bool()>& allowed) {
    if (!_ready || _quantity <= 0) {
        // Nothing starts here; the flag returns with makeReady or with the end of a recharge still
        // running.
        if (_quantity <= 0) _ready = false;
        return false;
    }
    if (allowed && !allowed()) return false;
    if (_pendingCooldown > 0) {
        _cooldown = _pendingCooldown;
        _pendingCooldown = 0;
        makeTimer();
    }
    _timer->reset();
    _timer->start();
    if (onUse) onUse();
    // Changed after onUse, so its listeners still see the button ready and the unit uncounted.
    _ready = false;
    --_quantity;
    _view.iceShown = true;
    _view.iceFrame = _iceFrames - 1;
    return true;
}

// Fifty ticks make a second. With 30000 ms and 10 ice frames, tick 30 is r = 0.02: frame 5,
// countdown 30; tick 1470 is r = 0.98: frame 5 again, countdown 1. Between 5% and 95% the frame
// keeps its last value.
void HintRecharge::onTick() {
    int c = _timer->currentCount();
    double r = c / (_cooldown / STEP_MS);
    _view.iceShown = true;
    int last = _iceFrames - 1;
    if (r < 0.05) _view.iceFrame = static_cast<int>((1 - r / 0.05) * last);
    if (r > 0.95) _view.iceFrame = static_cast<int>((r - 0.95) / 0.05 * last);
    _view.countdown = std::to_string(static_cast<int>(_cooldown / 1000 - c / 50.0) + 1);
    _ready = false;
    if (onStep) onStep();
}

void HintRecharge::onComplete() {
    _view = View{};
    _ready = true;
    if (onReady) onReady();
}

void HintRecharge::pause() {
    if (!_ready && _quantity > 0) _timer->pause();
}

void HintRecharge::resume() {
    if (!_ready && _quantity > 0) _timer->resume();
}

void HintRecharge::setCooldown(double ms) {
    if (ms <= 0) return;
    if (recharging()) {
        // cooldown() reports the old time until the next successful press takes this one over.
        _pendingCooldown = ms;  // the running recharge ends on its own time
        return;
    }
    _cooldown = ms;
    _pendingCooldown = 0;
    makeTimer();
}

}  // namespace qlm::hog
