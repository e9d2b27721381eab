// The ink bar: the player's ink from 0 to the maximum, its text the plain number. Below the
// maximum the number alternates with the refill countdown ("MORE_INK_IN" with min and sec): after
// 10 s the number fades out in 1 s while the countdown fades in, 10 s later they fade back, and
// the cycle repeats while ink is short. It follows ENERGY_CHANGE with an animated step, during
// which ink particles (the loaded "INK_METER_XML" and "CIRCLE_PARTICLE_IMG", when both are there)
// ride the fill's right end; a fall floats the scene ink cost away from the bar's centre.
#pragma once

#include <memory>

#include "com/tarnwick/ui/ProgressBar.h"
#include "qlm/ui/QLMTextField.h"
#include "runtime/events/LifeToken.h"
#include "runtime/particles/ParticleSystem.h"
#include "runtime/tween/Tween.h"

namespace qlm::ui {

class PagesProgressBar : public tarnwick::ui::MinMaxProgressBar {
public:
    static constexpr double ALTERNATION_WAIT_S = 10;
    static constexpr double ALTERNATION_FADE_S = 1;

    explicit PagesProgressBar(std::shared_ptr<rt::DisplayObject> image,
                              std::shared_ptr<rt::DisplayObject> textPlaceholder = nullptr);
    ~PagesProgressBar() override;

    // The fade flag is ignored.
    void refresh(bool animate = true, bool fade = false) override;
    void setProgress(double value, bool immediate = false, bool fade = false) override;
    const std::shared_ptr<QLMTextField>& timerText() const { return _timerText; }
    bool alternating() const { return _textTween != nullptr; }
    void dispose() override;

protected:
    void updateText() override;
    void setProgressAnimated(double fraction) override;

private:
    void onEnergyChange();
    void attachTimer();
    void updateTimerText();
    float countdownWidth() const;
    void startAlternation();
    void fadeTexts(float inkAlpha, bool thenBack);
    void endAlternation();
    void floatCost();
    void startParticles();
    void followFill();
    void removeParticles();

    std::shared_ptr<QLMTextField> _timerText;
    std::shared_ptr<rt::Tween> _textTween;
    std::shared_ptr<rt::particles::ParticleSystem> _particle;
    std::unique_ptr<tarnwick::utils::ExtendedTimer> _particleAnimTimer;
    rt::SubscriptionBag _particleSubs;
    rt::Subscription _energySub;
    rt::SubscriptionBag _timerSubs;
    rt::LifeToken _life;
};

}  // namespace qlm::ui
