// The base of every game mode. It owns the scene model (disposed with the mode), hears the scene's
// finds and misclicks, counts misclick runs against MISCLICK_LIMIT within a 1000 ms window, and
// runs the play clock (`bonusTimer`: whole seconds since the start, never paused).
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "com/tarnwick/hog/IHiddenObjectGameMode.h"
#include "com/tarnwick/utils/ExtendedTimer.h"
#include "runtime/events/EventDispatcher.h"
#include "runtime/events/Subscription.h"

namespace tarnwick::core {
class FrameTicker;
}

namespace tarnwick::hog {

class HiddenObjectGameEvent;
class IHiddenObjectDisplay;

class AbstractHOGMode : public rt::EventDispatcher, public IHiddenObjectGameMode {
public:
    static constexpr int MISCLICK_LIMIT = 5;

    // The display is not owned; without a ticker the current one serves.
    AbstractHOGMode(std::unique_ptr<HiddenObjectScene> scene, std::string modeType,
                    IHiddenObjectDisplay* display, core::FrameTicker* ticker = nullptr);
    ~AbstractHOGMode() override;

    void start(const std::optional<std::vector<std::string>>& names = std::nullopt) override;
    virtual void endGame();
    virtual void reset();
    void handleObjectClick(HiddenObjectEvent& event) override;
    HiddenObject* getRandomHintObject() override { return nullptr; }
    virtual std::vector<HiddenObject*> activeObjects() const { return {}; }
    virtual long long getMinScore(int points) const;
    virtual long long getMaxScore(int points) const;

    HiddenObjectScene* scene() const override { return _scene.get(); }
    const std::string& modeType() const { return _modeType; }
    IHiddenObjectDisplay* objectDisplay() const { return _objectDisplay; }
    utils::ExtendedTimer* bonusTimer() const { return _bonusTimer.get(); }
    int misclickTotal() const { return _misclickTotal; }
    int misclickCount() const { return _misclickCount; }
    core::FrameTicker* ticker() const { return _ticker; }

    void dispose() override;

protected:
    // The run and total counts, the mode's own MISCLICK and, at the limit, MISCLICKS_EXCEEDED.
    virtual void onMisclick(HiddenObjectGameEvent& event);

    std::unique_ptr<HiddenObjectScene> _scene;
    IHiddenObjectDisplay* _objectDisplay;
    std::string _modeType;
    core::FrameTicker* _ticker;
    std::unique_ptr<utils::ExtendedTimer> _misclickTimer;
    std::unique_ptr<utils::ExtendedTimer> _bonusTimer;
    int _misclickCount = 0;
    int _misclickTotal = 0;
    rt::SubscriptionBag _sceneSubs;
    rt::SubscriptionBag _timerSubs;
};

}  // namespace tarnwick::hog
