/*
 * Links a scene model to a mode's rules: finds and misclicks reported by the scene reach virtual
 * handlers that subclasses can replace. Misclicks are counted twice, as a total and as a run that
 * ends after a pause or at the limit. dispose() releases the scene and both timers, so the methods
 * test these pointers before use.
 */
#include "com/tarnwick/hog/AbstractHOGMode.h"

#include "com/tarnwick/core/FrameTicker.h"
#include "com/tarnwick/hog/HiddenObjectEvent.h"
#include "com/tarnwick/hog/HiddenObjectGameEvent.h"
#include "com/tarnwick/hog/HiddenObjectScene.h"

namespace tarnwick::hog {

// Both timers receive _ticker, so it must stay declared before them in the class: members are
// initialised in the order of declaration.
AbstractHOGMode::AbstractHOGMode(std::unique_ptr<HiddenObjectScene> scene, std::string modeType,
                                 IHiddenObjectDisplay* display, core::FrameTicker* ticker)
    : _scene(std::move(scene)),
      _objectDisplay(display),
      _modeType(std::move(modeType)),
      _ticker(ticker ? ticker : &core::FrameTicker::current()),
      _misclickTimer(std::make_unique<utils::ExtendedTimer>(1000, 1, _ticker)),
      _bonusTimer(std::make_unique<utils::ExtendedTimer>(1000, 0, _ticker)) {
    // The timer completes when 1000 ms pass without another misclick, and the run then starts over
    // while the total stays.
    _timerSubs += _misclickTimer->addEventListener(utils::TimerEvent::TIMER_COMPLETE,
                                                   [this](rt::Event&) { _misclickCount = 0; });
    if (_scene) {
        _sceneSubs += _scene->addEventListener(HiddenObjectEvent::OBJECT_FOUND, [this](rt::Event& e) {
            handleObjectClick(static_cast<HiddenObjectEvent&>(e));
        });
        _sceneSubs += _scene->addEventListener(HiddenObjectGameEvent::MISCLICK, [this](rt::Event& e) {
            onMisclick(static_cast<HiddenObjectGameEvent&>(e));
        });
    }
}

// A destructor does not reach overrides of subclasses, so a subclass that holds more must dispose
// of it in its own destructor, as FindMode does.
AbstractHOGMode::~AbstractHOGMode() {
    AbstractHOGMode::dispose();
}

void AbstractHOGMode::start(const std::optional<std::vector<std::string>>& names) {
    (void)names;
    if (_bonusTimer) _bonusTimer->start();
}

void AbstractHOGMode::endGame() {
    if (_bonusTimer) _bonusTimer->stop();
}

// The clock is not started again here; FindMode::reset() does so by calling start().
void AbstractHOGMode::reset() {
    if (_scene) _scene->reset();
    _misclickCount = 0;
    _misclickTotal = 0;
    if (_bonusTimer) _bonusTimer->reset();
}

void AbstractHOGMode::handleObjectClick(HiddenObjectEvent& event) {
    (void)event;
}

long long AbstractHOGMode::getMinScore(int points) const {
    (void)points;
    return -1;
}

long long AbstractHOGMode::getMaxScore(int points) const {
    (void)points;
    return -1;
}

// Each misclick below the limit restarts the timer, so the window runs from the latest one. Five
// misclicks with gaps under 1000 ms send five MISCLICK events and, after the fifth,
// MISCLICKS_EXCEEDED; the run is then 0 and the total 5. Listeners of MISCLICK already see the new
// counts.
void AbstractHOGMode::onMisclick(HiddenObjectGameEvent& event) {
    ++_misclickCount;
    ++_misclickTotal;
    HiddenObjectGameEvent misclick(HiddenObjectGameEvent::MISCLICK, std::nullopt, "", event.clickLocation());
    dispatchEvent(misclick);
    if (!_misclickTimer) return;  // a listener disposed the mode
    if (_misclickCount >= MISCLICK_LIMIT) {
        _misclickTimer->stop();
        _misclickCount = 0;
        HiddenObjectGameEvent exceeded(HiddenObjectGameEvent::MISCLICKS_EXCEEDED, std::nullopt, "");
        dispatchEvent(exceeded);
    } else {
        _misclickTimer->reset();
        _misclickTimer->start();
    }
}

void AbstractHOGMode::dispose() {
    // The subscriptions go first, so that nothing the scene or the timers send while being taken
    // down reaches this mode. The null tests let a second call pass, which happens when the
    // destructor follows an explicit dispose().
    _sceneSubs.clear();
    _timerSubs.clear();
    if (_scene) {
        _scene->dispose();
        _scene.reset();
    }
    if (_misclickTimer) {
        _misclickTimer->stop();
        _misclickTimer.reset();
    }
    _objectDisplay = nullptr;
    if (_bonusTimer) {
        _bonusTimer->stop();
        _bonusTimer.reset();
    }
}

}  // namespace tarnwick::hog
