// The timed mode, as far as the engine goes: a countdown of the given seconds, started when the
// mode is built, shown as two characters in a text field; when it runs out only the play clock
// stops. No play reaches it.
#pragma once

#include <memory>
#include <string>

#include "com/tarnwick/hog/AbstractHOGMode.h"
#include "runtime/display/Rect.h"

namespace rt {
class TextField;
}

namespace tarnwick::hog {

class TimedMode : public AbstractHOGMode {
public:
    TimedMode(std::unique_ptr<HiddenObjectScene> scene, int seconds, std::shared_ptr<rt::TextField> text,
              IHiddenObjectDisplay* display, core::FrameTicker* ticker = nullptr);
    ~TimedMode() override;

    void stopTimer();
    int seconds() const { return _seconds; }
    // Two digits under a minute ("07", "45"), minutes and seconds from one minute on ("2:05" for 125).
    static std::string clockText(int secondsLeft);
    void dispose() override;

private:
    int _seconds;
    std::shared_ptr<rt::TextField> _text;
    std::unique_ptr<utils::ExtendedTimer> _countdown;
    rt::SubscriptionBag _countdownSubs;
};

// The difference mode holds its second scene, its count of differences, its text and its area and
// does nothing with them beyond the base mode. No play reaches it.
class DifferenceMode : public AbstractHOGMode {
public:
    DifferenceMode(std::unique_ptr<HiddenObjectScene> scene, std::unique_ptr<HiddenObjectScene> secondScene,
                   int numDifferences, std::shared_ptr<rt::TextField> text, rt::Rect area,
                   IHiddenObjectDisplay* display, core::FrameTicker* ticker = nullptr);
    ~DifferenceMode() override;

    HiddenObjectScene* secondScene() const { return _secondScene.get(); }
    int numDifferences() const { return _numDifferences; }
    const rt::Rect& area() const { return _area; }

private:
    std::unique_ptr<HiddenObjectScene> _secondScene;
    int _numDifferences;
    std::shared_ptr<rt::TextField> _text;
    rt::Rect _area;
};

}  // namespace tarnwick::hog
