// The scene game: wraps one mode (owned), counts the combo of finds against a 10000 ms combo timer
// ticking every 25 ms, drives the display's combo bar, and passes the mode's finds, completion and
// misclick limit on to its own listeners. Registers the console command "ho_count".
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "com/tarnwick/core/IDisposable.h"
#include "com/tarnwick/hog/AbstractHOGMode.h"
#include "com/tarnwick/utils/ExtendedTimer.h"
#include "runtime/events/EventDispatcher.h"
#include "runtime/events/Subscription.h"

namespace tarnwick::hog {

class HiddenObjectEvent;
class HiddenObjectGameEvent;

class HiddenObjectGame : public rt::EventDispatcher, public core::IDisposable {
public:
    static constexpr double COMBO_COUNTDOWN_TIME = 10000;
    static constexpr double COMBO_TICK = 25;
    static constexpr std::string_view HO_COUNT_COMMAND = "ho_count";

    explicit HiddenObjectGame(std::unique_ptr<AbstractHOGMode> mode);
    ~HiddenObjectGame() override;

    void start(const std::optional<std::vector<std::string>>& names = std::nullopt);
    void reset();
    HiddenObject* getRandomHintObject();
    virtual void incrementComboCount(int n);
    void restartComboTimer();
    void pauseComboTimer();
    void resumeComboTimer();
    virtual void cheatWin();

    std::string sceneName() const;
    AbstractHOGMode* gameMode() const { return _gameMode.get(); }
    int comboCount() const { return _comboCount; }
    utils::ExtendedTimer* comboTimer() const { return _comboTimer.get(); }

    void dispose() override;

protected:
    virtual void onObjectFound(HiddenObjectEvent& event);
    virtual void onMisclick(HiddenObjectGameEvent& event);
    virtual void onGameComplete(HiddenObjectGameEvent& event);
    virtual void onComboTimerComplete();
    void endCombo();
    IHiddenObjectDisplay* display() const { return _gameMode ? _gameMode->objectDisplay() : nullptr; }

    std::unique_ptr<AbstractHOGMode> _gameMode;
    double _comboCountdownTime = COMBO_COUNTDOWN_TIME;
    std::unique_ptr<utils::ExtendedTimer> _comboTimer;
    int _comboCount = 0;

private:
    rt::SubscriptionBag _modeSubs;
    rt::SubscriptionBag _timerSubs;
};

}  // namespace tarnwick::hog
