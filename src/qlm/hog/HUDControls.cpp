/*
 * Runs two one-shot waits and reports their results through callbacks. The settings bar starts its
 * wait on opening and closes itself through the same toggle() the button uses. The hint arrow has
 * no timer until suggest() is called, and findOrUse() then restarts that wait.
 */
#include "qlm/hog/HUDControls.h"

namespace qlm::hog {

using tarnwick::utils::ExtendedTimer;
using tarnwick::utils::TimerEvent;

namespace {

bool isMobileVersion(const std::string& version) {
    return version == "IOS" || version == "ANDROID" || version == "AMAZON";
}

}  // namespace

SettingsBarState::SettingsBarState(const std::string& platformVersion, tarnwick::core::FrameTicker* ticker)
    : _fullScreen(!isMobileVersion(platformVersion)),
      _distance(isMobileVersion(platformVersion) ? 100 : 140),
      _timer(std::make_unique<ExtendedTimer>(CLOSE_DELAY_MS, 1, ticker)) {
    _subs += _timer->addEventListener(TimerEvent::TIMER_COMPLETE, [this](rt::Event&) {
        // The check matters because switched() also starts the timer on a closed bar, which would
        // otherwise open here.
        if (_open) toggle();
    });
}

SettingsBarState::~SettingsBarState() {
    _subs.clear();
}

void SettingsBarState::toggle() {
    _open = !_open;
    if (_open) {
        _timer->reset();
        _timer->start();
    } else {
        _timer->stop();
    }
    // Runs after the state has changed, so isOpen() is already new; with "IOS", opening passes 100
    // and closing -100.
    if (onSlide) onSlide(_open ? _distance : -_distance);
}

void SettingsBarState::switched() {
    _timer->reset();
    _timer->start();
}

void SettingsBarState::touchEnded(bool onControl) {
    if (_open && !onControl) toggle();
}

IdleHintArrow::IdleHintArrow(std::function<bool()> holdsMagnifyingGlass, tarnwick::core::FrameTicker* ticker)
    : _holds(std::move(holdsMagnifyingGlass)), _ticker(ticker) {}

IdleHintArrow::~IdleHintArrow() {
    _subs.clear();
}

void IdleHintArrow::suggest() {
    _subs.clear();
    _shown = false;
    _timer = std::make_unique<ExtendedTimer>(HINT_ARROW_DELAY, 1, _ticker);
    _subs += _timer->addEventListener(TimerEvent::TIMER_COMPLETE, [this](rt::Event&) {
        // Without a glass at this moment nothing shows, and the wait stays over until findOrUse()
        // or suggest().
        if (_holds && _holds()) {
            _shown = true;
            if (onChange) onChange(true);
        }
    });
    _timer->start();
}

void IdleHintArrow::findOrUse() {
    if (!_timer) return;
    _shown = false;
    // Sent even when the arrow was not showing, so listeners must accept repeated false.
    if (onChange) onChange(false);
    _timer->reset();
    _timer->start();
}

void IdleHintArrow::pause() {
    if (_timer) _timer->pause();
}

void IdleHintArrow::resume() {
    if (_timer) _timer->resume();
}

}  // namespace qlm::hog
