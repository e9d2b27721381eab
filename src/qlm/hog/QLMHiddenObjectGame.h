// The game's scene game. Differences from the engine's: the combo timer is restarted by the find's
// flight when its combo text reaches the bar (restartComboTimer), not at the find; the timer's end
// resets the combo only while no combo text is on its way (numInFlight, kept per play and fed by
// the flights); a misclick plays its feedback (a sound of three in turn, dust, snow and a sprite at
// the click, gone within 1.75 s); a completion is held while the HUD still shows finds.
#pragma once

#include <memory>
#include <optional>

#include "com/tarnwick/hog/HiddenObjectGame.h"
#include "com/tarnwick/hog/HiddenObjectGameEvent.h"
#include "com/tarnwick/hog/IHiddenObjectDisplay.h"

namespace qlm::hog {

class QLMHiddenObjectGame : public tarnwick::hog::HiddenObjectGame {
public:
    static constexpr const char* MISCLICK_SOUND = "HOG_MISCLICK_SFX";

    // The HUD is the mode's display; it is not owned.
    QLMHiddenObjectGame(std::unique_ptr<tarnwick::hog::AbstractHOGMode> mode,
                        tarnwick::hog::IHiddenObjectDisplay* hud);
    ~QLMHiddenObjectGame() override;

    void incrementComboCount(int n) override;
    void cheatWin() override;

    // Combo texts of this play still on their way to the combo bar.
    int numInFlight() const { return _numInFlight; }
    void setNumInFlight(int n) { _numInFlight = n < 0 ? 0 : n; }
    int misclickIndex() const { return _misclickIndex; }

    void dispose() override;

protected:
    void onObjectFound(tarnwick::hog::HiddenObjectEvent& event) override;
    void onMisclick(tarnwick::hog::HiddenObjectGameEvent& event) override;
    void onGameComplete(tarnwick::hog::HiddenObjectGameEvent& event) override;
    void onComboTimerComplete() override;

private:
    void playMisclickFeedback(rt::Point at);

    tarnwick::hog::IHiddenObjectDisplay* _hudRef;
    std::unique_ptr<tarnwick::hog::HiddenObjectGameEvent> _completionEvent;
    rt::Subscription _hudSub;
    int _misclickIndex = 0;
    int _numInFlight = 0;
    uint64_t _particleSeed = 1;
};

}  // namespace qlm::hog
