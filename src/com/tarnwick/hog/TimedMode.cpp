/*
 * Puts a countdown on top of the base mode. The constructor builds a timer of one-second ticks,
 * and two listeners turn its ticks into text and its end into endGame(). The subscriptions, the
 * timer and the text are given up together in dispose(), before the base class disposes.
 * DifferenceMode just takes over its arguments.
 */
#include "com/tarnwick/hog/TimedMode.h"

#include <algorithm>

#include "com/tarnwick/hog/HiddenObjectGameModes.h"
#include "com/tarnwick/hog/HiddenObjectScene.h"
#include "runtime/display/TextField.h"

namespace tarnwick::hog {

TimedMode::TimedMode(std::unique_ptr<HiddenObjectScene> scene, int seconds,
                     std::shared_ptr<rt::TextField> text, IHiddenObjectDisplay* display,
                     core::FrameTicker* ticker)
    : AbstractHOGMode(std::move(scene), std::string(HiddenObjectGameModes::TIMED), display, ticker),
      _seconds(seconds),
      _text(std::move(text)) {
    // With zero or negative seconds no timer is built, so _countdown stays null and stopTimer()
    // does nothing.
    if (_seconds <= 0) return;
    _countdown = std::make_unique<utils::ExtendedTimer>(1000, _seconds, _ticker);
    _countdownSubs += _countdown->addEventListener(utils::TimerEvent::TIMER, [this](rt::Event&) {
        // Time left is total ticks minus ticks done: 90 seconds after 25 ticks gives 65, shown as
        // "1:05".
        if (_text) _text->setText(clockText(_countdown->repeatCount() - _countdown->currentCount()));
    });
    _countdownSubs +=
        _countdown->addEventListener(utils::TimerEvent::TIMER_COMPLETE, [this](rt::Event&) { endGame(); });
    _countdown->start();
}

TimedMode::~TimedMode() {
    TimedMode::dispose();
}

std::string TimedMode::clockText(int secondsLeft) {
    auto twoDigits = [](int n) { return (n < 10 ? "0" : "") + std::to_string(n); };
    secondsLeft = std::max(secondsLeft, 0);
    if (secondsLeft < 60) return twoDigits(secondsLeft);
    // Minutes are neither padded nor turned into hours: 3600 gives "60:00".
    return std::to_string(secondsLeft / 60) + ":" + twoDigits(secondsLeft % 60);
}

void TimedMode::stopTimer() {
    if (_countdown) _countdown->stop();
}

void TimedMode::dispose() {
    // The listeners capture this and read _countdown, so they go before the timer does.
    _countdownSubs.clear();
    _countdown.reset();
    _text.reset();
    AbstractHOGMode::dispose();
}

DifferenceMode::DifferenceMode(std::unique_ptr<HiddenObjectScene> scene,
                               std::unique_ptr<HiddenObjectScene> secondScene, int numDifferences,
                               std::shared_ptr<rt::TextField> text, rt::Rect area,
                               IHiddenObjectDisplay* display, core::FrameTicker* ticker)
    : AbstractHOGMode(std::move(scene), std::string(HiddenObjectGameModes::DIFFERENCE), display, ticker),
      _secondScene(std::move(secondScene)),
      _numDifferences(numDifferences),
      _text(std::move(text)),
      _area(area) {}

// Defined where HiddenObjectScene is a complete type, which unique_ptr needs to delete the second
// scene.
DifferenceMode::~DifferenceMode() = default;

}  // namespace tarnwick::hog
