/*
 * Keeps a combo count and its countdown around one owned mode, and relays events of the mode to
 * its own listeners. A clicked find raises the count, and a count above 1 restarts the timer; its
 * ticks feed the display, and its completion sets the count back to 0. The listeners capture
 * `this`, so dispose() drops them before the timer and the mode are freed.
 */
#include "com/tarnwick/hog/HiddenObjectGame.h"

#include "com/tarnwick/debug/Console.h"
#include "com/tarnwick/hog/HiddenObjectEvent.h"
#include "com/tarnwick/hog/HiddenObjectGameEvent.h"
#include "com/tarnwick/hog/HiddenObjectScene.h"
#include "com/tarnwick/hog/IHiddenObjectDisplay.h"

namespace tarnwick::hog {

HiddenObjectGame::HiddenObjectGame(std::unique_ptr<AbstractHOGMode> mode) : _gameMode(std::move(mode)) {
    auto* ticker = _gameMode ? _gameMode->ticker() : nullptr;
    // The repeat count is the countdown over the tick: 10000 / 25 gives 400 ticks.
    _comboTimer = std::make_unique<utils::ExtendedTimer>(
        COMBO_TICK, static_cast<int>(_comboCountdownTime / COMBO_TICK), ticker);
    if (_gameMode) {
        _modeSubs += _gameMode->addEventListener(HiddenObjectEvent::OBJECT_FOUND, [this](rt::Event& e) {
            onObjectFound(static_cast<HiddenObjectEvent&>(e));
        });
        _modeSubs += _gameMode->addEventListener(HiddenObjectGameEvent::GAME_COMPLETE, [this](rt::Event& e) {
            onGameComplete(static_cast<HiddenObjectGameEvent&>(e));
        });
        _modeSubs += _gameMode->addEventListener(HiddenObjectGameEvent::MISCLICK, [this](rt::Event& e) {
            onMisclick(static_cast<HiddenObjectGameEvent&>(e));
        });
        _modeSubs +=
            _gameMode->addEventListener(HiddenObjectGameEvent::MISCLICKS_EXCEEDED, [this](rt::Event& e) {
                auto copy = e.clone();
                dispatchEvent(*copy);
            });
    }
    _timerSubs += _comboTimer->addEventListener(utils::TimerEvent::TIMER, [this](rt::Event&) {
        // The bar gets the elapsed share: tick 100 of 400 gives 0.25.
        if (auto* d = display())
            d->updateComboStatus(
                static_cast<double>(_comboTimer->currentCount()) / _comboTimer->repeatCount(), _comboCount);
    });
    _timerSubs += _comboTimer->addEventListener(utils::TimerEvent::TIMER_COMPLETE,
                                                [this](rt::Event&) { onComboTimerComplete(); });
    debug::Console::instance().registerCommand(
        std::string(HO_COUNT_COMMAND),
        [this] {
            std::size_t n = _gameMode && _gameMode->scene() ? _gameMode->scene()->allObjects().size() : 0;
            debug::Console::instance().print("Scene contains " + std::to_string(n) + " objects.");
        },
        "Print number of hidden objects in a scene.");
}

HiddenObjectGame::~HiddenObjectGame() {
    HiddenObjectGame::dispose();
}

void HiddenObjectGame::start(const std::optional<std::vector<std::string>>& names) {
    if (_gameMode) _gameMode->start(names);
}

void HiddenObjectGame::reset() {
    _comboCount = 0;
    if (_comboTimer) _comboTimer->reset();
    if (_gameMode) _gameMode->reset();
}

HiddenObject* HiddenObjectGame::getRandomHintObject() {
    return _gameMode ? _gameMode->getRandomHintObject() : nullptr;
}

void HiddenObjectGame::onObjectFound(HiddenObjectEvent& event) {
    // Counted before the event is passed on, so listeners that read comboCount() see this find
    // included. The first clicked find gives 1 and leaves the timer alone; the second gives 2 and
    // starts it. A find without a click adds nothing, yet still renews the countdown of a combo
    // under way.
    if (event.wasClicked()) ++_comboCount;
    dispatchEvent(event);
    if (_comboCount > 1) restartComboTimer();
}

void HiddenObjectGame::onMisclick(HiddenObjectGameEvent& event) {
    (void)event;
}

void HiddenObjectGame::onGameComplete(HiddenObjectGameEvent& event) {
    // Stops the countdown before listeners hear of the completion; `_comboCount` keeps its last
    // value.
    if (_comboTimer) _comboTimer->stop();
    dispatchEvent(event);
}

void HiddenObjectGame::onComboTimerComplete() {
    endCombo();
}

void HiddenObjectGame::endCombo() {
    _comboCount = 0;
    if (auto* d = display()) d->updateComboStatus(1, 0);
}

void HiddenObjectGame::incrementComboCount(int n) {
    _comboCount += n;
    // A combo starts at 2: from a count of 0, n = 1 is raised to 2. With less, resumeComboTimer()
    // would not resume the timer started here.
    if (_comboCount < 2) _comboCount = 2;
    restartComboTimer();
}

void HiddenObjectGame::restartComboTimer() {
    if (!_comboTimer) return;
    _comboTimer->reset();
    _comboTimer->start();
}

void HiddenObjectGame::pauseComboTimer() {
    if (_comboTimer) _comboTimer->pause();
}

void HiddenObjectGame::resumeComboTimer() {
    if (_comboTimer && _comboCount > 1) _comboTimer->resume();
}

void HiddenObjectGame::cheatWin() {
    if (_gameMode) _gameMode->endGame();
}

std::string HiddenObjectGame::sceneName() const {
    return _gameMode && _gameMode->scene() ? _gameMode->scene()->sceneName() : std::string();
}

void HiddenObjectGame::dispose() {
    // Lets the destructor run after an explicit dispose() without doing the work twice.
    if (!_gameMode && !_comboTimer) return;
    debug::Console::instance().unregisterCommand(std::string(HO_COUNT_COMMAND));
    _timerSubs.clear();
    if (_comboTimer) {
        _comboTimer->stop();
        _comboTimer.reset();
    }
    // Cleared before the mode is disposed, so that events it sends while closing no longer reach
    // this object.
    _modeSubs.clear();
    if (_gameMode) {
        _gameMode->dispose();
        _gameMode.reset();
    }
}

}  // namespace tarnwick::hog
