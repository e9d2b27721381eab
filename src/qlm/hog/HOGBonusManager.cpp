/*
 * Counts hint clicks during a play and turns them, the clock and the misclicks into bonuses on
 * request. init binds the play and its display and starts the count at zero. getBonuses reads the
 * other measures live from the play's mode, so call it before dispose, after which it returns an
 * empty list.
 */
#include "qlm/hog/HOGBonusManager.h"

#include <algorithm>

#include "com/tarnwick/hog/HiddenObjectGame.h"
#include "com/tarnwick/hog/HiddenObjectGameModes.h"
#include "com/tarnwick/hog/HiddenObjectScene.h"
#include "com/tarnwick/hog/IHiddenObjectDisplay.h"
#include "com/tarnwick/sound/SoundManager.h"
#include "com/tarnwick/utils/MathUtils.h"
#include "qlm/hog/QLMHOGModes.h"
#include "runtime/events/EventDispatcher.h"

namespace qlm::hog {

void HOGBonusManager::init(tarnwick::hog::HiddenObjectGame* game, tarnwick::hog::IHiddenObjectDisplay* hud) {
    _hogRef = game;
    _hudRef = hud;
    _hintClicks = 0;
    // Dropped before the display is tested, so that a null display does not leave the old
    // subscription in place.
    _hintSub = {};
    if (_hudRef)
        _hintSub = _hudRef->events().addEventListener(HINT_CLICK, [this](rt::Event&) {
            tarnwick::sound::SoundManager::instance().playSfx(HINT_SOUND);
            ++_hintClicks;
        });
}

void HOGBonusManager::dispose() {
    _hogRef = nullptr;
    _hintSub = {};
    _hudRef = nullptr;
}

int HOGBonusManager::speedBonus(int n, int t) {
    int step = n > 0 ? SPEED_BONUS_TOTAL / (n * TIME_PER_OBJECT) : 0;
    // For n = 10 the step is 5000 / 50 = 100: t = 30 gives 5000 - 20 * 100 = 3000, and t = 60
    // gives 0. When t is below n the clamp holds the bonus at 5000.
    long long bonus = SPEED_BONUS_TOTAL - static_cast<long long>(t - n) * step;
    return static_cast<int>(std::clamp<long long>(bonus, 0, SPEED_BONUS_TOTAL));
}

int HOGBonusManager::hintBonus(int hints) {
    // Each hint costs 5000 / 10 = 500, so 3 hints leave 3500.
    int step = HINT_BONUS_TOTAL / HINT_CLICKS_ALLOWED;
    return std::max(HINT_BONUS_TOTAL - hints * step, 0);
}

int HOGBonusManager::precisionBonus(int misclicks) {
    // Each misclick costs 5000 / 20 = 250, so 4 leave 4000.
    int step = PRECISION_BONUS_TOTAL / MISCLICKS_ALLOWED;
    return std::max(PRECISION_BONUS_TOTAL - misclicks * step, 0);
}

std::vector<HiddenObjectBonus> HOGBonusManager::getBonuses() const {
    std::vector<HiddenObjectBonus> out;
    auto* mode = _hogRef ? _hogRef->gameMode() : nullptr;
    if (!mode) return out;
    const std::string& type = mode->modeType();
    if (type != tarnwick::hog::HiddenObjectGameModes::TIMED) {
        // A missing scene counts as no objects, which makes the step 0 and the bonus the full
        // 5000.
        int n = mode->scene() ? static_cast<int>(mode->scene()->chosenObjects().size()) : 0;
        int t = mode->bonusTimer() ? mode->bonusTimer()->currentCount() : 0;
        out.emplace_back(std::string(QLMHOGBonuses::SPEED), speedBonus(n, t));
    }
    if (type != QLMHOGModes::VERSUS)
        out.emplace_back(std::string(QLMHOGBonuses::HINT), hintBonus(_hintClicks));
    out.emplace_back(std::string(QLMHOGBonuses::PRECISION), precisionBonus(mode->misclickTotal()));
    return out;
}

}  // namespace qlm::hog
