// The three end-of-scene bonuses of a play, computed on request from the play's measures: speed
// (seconds of the play clock against the chosen objects), hints used, and misclicks. Nothing in
// the scene play asks for them; they are not part of the score, the rewards or any screen.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "runtime/events/Subscription.h"

namespace tarnwick::hog {
class HiddenObjectGame;
class IHiddenObjectDisplay;
}  // namespace tarnwick::hog

namespace qlm::hog {

struct QLMHOGBonuses {
    static constexpr std::string_view SPEED = "Speed Bonus";
    static constexpr std::string_view PRECISION = "Precision Bonus";
    static constexpr std::string_view HINT = "Hint Bonus";
    static constexpr std::string_view FIRST_PLAY = "First Play Bonus";
};

class HiddenObjectBonus {
public:
    HiddenObjectBonus(std::string display, int value) : _display(std::move(display)), _value(value) {}
    const std::string& display() const { return _display; }
    int value() const { return _value; }

private:
    std::string _display;
    int _value;
};

class HOGBonusManager {
public:
    static constexpr int SPEED_BONUS_TOTAL = 5000;
    static constexpr int TIME_PER_OBJECT = 5;
    static constexpr int HINT_BONUS_TOTAL = 5000;
    static constexpr int HINT_CLICKS_ALLOWED = 10;
    static constexpr int PRECISION_BONUS_TOTAL = 5000;
    static constexpr int MISCLICKS_ALLOWED = 20;
    static constexpr std::string_view HINT_CLICK = "HiddenObjectGUIEvent:HINT_CLICK";
    static constexpr const char* HINT_SOUND = "HOG_HINT_SFX";

    // Neither is owned; both must outlive the binding (dispose or a new init).
    void init(tarnwick::hog::HiddenObjectGame* game, tarnwick::hog::IHiddenObjectDisplay* hud);
    void reset() { _hintClicks = 0; }
    std::vector<HiddenObjectBonus> getBonuses() const;
    int hintClicks() const { return _hintClicks; }
    void dispose();

    // The speed bonus for n chosen objects after t seconds.
    static int speedBonus(int chosenObjects, int seconds);
    static int hintBonus(int hints);
    static int precisionBonus(int misclicks);

private:
    tarnwick::hog::HiddenObjectGame* _hogRef = nullptr;
    tarnwick::hog::IHiddenObjectDisplay* _hudRef = nullptr;
    int _hintClicks = 0;
    rt::Subscription _hintSub;
};

}  // namespace qlm::hog
