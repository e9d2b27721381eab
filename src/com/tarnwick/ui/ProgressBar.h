// A horizontal fill on one image that shows a fraction from 0 to 1: the image is cut, not
// squeezed (its width and the texture coordinates of its right-hand corners follow the fraction),
// optionally with a percentage text. A change is immediate, an animated step of 40 ticks of 5 ms
// (then COMPLETE), or a fade out and back in of 1 s each. A fraction outside 0 to 1, or equal to
// the one shown, changes nothing and sends COMPLETE at once. A new step while one runs takes over
// from the fraction shown; COMPLETE goes out once. `dispose` stops the step and the fade, removes
// the text and the wrapper's listeners, takes the image off its parent and disposes it.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "com/tarnwick/core/StageImageWrapper.h"
#include "com/tarnwick/ui/AnimText.h"
#include "com/tarnwick/utils/ExtendedTimer.h"
#include "runtime/display/Image.h"
#include "runtime/events/LifeToken.h"

namespace tarnwick::ui {

class ProgressBar : public core::StageImageWrapper {
public:
    static constexpr std::string_view COMPLETE = "COMPLETE";
    static constexpr int STEP_TICKS = 40;
    static constexpr double TICK_MS = 5;

    // The image must be an rt::Image (std::invalid_argument otherwise; none is refused by the base).
    ProgressBar(std::shared_ptr<rt::DisplayObject> image, bool showText = false, bool animateUpdates = false,
                std::shared_ptr<rt::DisplayObject> textPlaceholder = nullptr, float fontSize = 24,
                std::string fontName = "PT Serif");
    ~ProgressBar() override;

    virtual void setProgress(double fraction, bool immediate = false, bool fade = false);
    virtual void refresh(bool animate = true, bool fade = false);
    double progress() const { return _progress; }
    float originalWidth() const { return _originalWidth; }
    rt::Image& image() const;
    const std::shared_ptr<AnimText>& progressText() const { return _progressTxt; }
    bool animating() const { return _animTimer != nullptr; }
    void dispose() override;

protected:
    void baseSetProgress(double fraction, bool immediate, bool fade);
    virtual void setProgressAnimated(double fraction);
    virtual void updateText();
    void setImmediate(double fraction);
    void fadeTo(double fraction);

    double _progress = 0;
    std::shared_ptr<AnimText> _progressTxt;

private:
    void makeText(const std::shared_ptr<rt::DisplayObject>& placeholder);
    void stopStep();

    float _originalWidth;
    bool _animateUpdates;
    float _fontSize;
    std::string _fontName;
    double _startProgress = 0, _endProgress = 0;
    std::unique_ptr<utils::ExtendedTimer> _animTimer;
    rt::SubscriptionBag _timerSubs;
    rt::LifeToken _life;
};

// A bar for a value between a minimum and a maximum, its text the value and the maximum with
// thousands separators joined by "/" (1,250/5,000). An empty range shows an empty fill.
class MinMaxProgressBar : public ProgressBar {
public:
    MinMaxProgressBar(std::shared_ptr<rt::DisplayObject> image, double minimum = 0, double maximum = 100,
                      bool showText = true, bool animateUpdates = true,
                      std::shared_ptr<rt::DisplayObject> textPlaceholder = nullptr, float fontSize = 24,
                      std::string fontName = "PT Serif");

    void setProgress(double value, bool immediate = false, bool fade = false) override;
    double minValue() const { return _minValue; }
    void setMinValue(double v) { _minValue = v; }
    double maxValue() const { return _maxValue; }
    void setMaxValue(double v) { _maxValue = v; }

protected:
    void updateText() override;

    double _minValue, _maxValue;
};

}  // namespace tarnwick::ui
