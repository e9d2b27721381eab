/*
 * Shows a fraction by changing an image's width and its right-hand texture coordinates together.
 * setProgress hands a request to baseSetProgress, which checks it and picks one of three paths: at
 * once, by timer or by fade. Each path reaches setImmediate, which stores _progress, cuts the
 * image and calls the virtual updateText. MinMaxProgressBar turns its value into a fraction first
 * and works the number back out of _progress for its text.
 */
#include "com/tarnwick/ui/ProgressBar.h"

#include <cmath>
#include <stdexcept>

#include "com/tarnwick/ui/StageContext.h"
#include "com/tarnwick/utils/StringUtils.h"
#include "runtime/display/DisplayObjectContainer.h"
#include "runtime/tween/Tween.h"

namespace tarnwick::ui {

namespace {
std::shared_ptr<rt::Image> imageOf(std::shared_ptr<rt::DisplayObject> object) {
    if (!object) return nullptr;
    auto image = std::dynamic_pointer_cast<rt::Image>(std::move(object));
    if (!image) throw std::invalid_argument("[ProgressBar] a bar needs an image");
    return image;
}
}  // namespace

ProgressBar::ProgressBar(std::shared_ptr<rt::DisplayObject> image, bool showText, bool animateUpdates,
                         std::shared_ptr<rt::DisplayObject> textPlaceholder, float fontSize,
                         std::string fontName)
    : StageImageWrapper(imageOf(std::move(image))),
      _originalWidth(_asset->quadWidth()),
      _animateUpdates(animateUpdates),
      _fontSize(fontSize),
      _fontName(std::move(fontName)) {
    // The left edge becomes the pivot, keeping the image where it is.
    float left = _asset->getBounds(_asset.get()).x;
    // With left 0, pivot 50, scale 2 and x 200, x becomes 200 + (0 - 50) * 2 = 100, where the left
    // edge already was. From then on a change of width moves the right edge and leaves the left
    // one.
    _asset->setX(_asset->x() + (left - _asset->pivotX()) * _asset->scaleX());
    _asset->setPivotX(left);
    // The text goes into the image's parent, so an image without one gets no text. makeText needs
    // x to be the left edge already, and setImmediate then writes the first "0%".
    if (showText && _asset->parent()) makeText(textPlaceholder);
    _progress = -1;
    setImmediate(0);
}

ProgressBar::~ProgressBar() {
    // Ends the token that fadeTo's callback checks, since the juggler can hold that tween after
    // the bar is gone.
    _life.end();
}

rt::Image& ProgressBar::image() const {
    if (!_asset) throw std::logic_error("[ProgressBar] used after dispose");
    return *_asset;
}

void ProgressBar::makeText(const std::shared_ptr<rt::DisplayObject>& placeholder) {
    AnimText::Style style;
    style.size = _fontSize;
    style.color = 0xFFFFFF;
    style.bold = true;
    style.font = _fontName;
    style.vAlign = rt::VAlign::Center;
    style.hAlign = rt::HAlign::Center;
    // Created without the placeholder, because create would remove and dispose it; here it is
    // hidden and keeps its place.
    _progressTxt = AnimText::create(nullptr, "", style);
    rt::TextFormat f = _progressTxt->format();
    // The casts drop the fraction: size 24 gives 6 and 12, size 10 gives 2 and 5.
    f.outline = rt::TextOutline{0x000000, 1.0f, static_cast<float>(static_cast<int>(_fontSize / 4)),
                                static_cast<float>(static_cast<int>(_fontSize / 2))};
    _progressTxt->setFormat(f);
    if (placeholder) {
        _progressTxt->setSize(placeholder->width(), placeholder->height());
        _progressTxt->setPosition(placeholder->x(), placeholder->y());
        _progressTxt->setPivotX(placeholder->pivotX());
        _progressTxt->setPivotY(placeholder->pivotY());
        placeholder->setVisible(false);
    } else {
        _progressTxt->setSize(_originalWidth * _asset->scaleX(), _asset->height());
        _progressTxt->setPivotX(_progressTxt->boxWidth() / 2);
        _progressTxt->setPivotY(_progressTxt->boxHeight() / 2);
        _progressTxt->setPosition(_asset->x() + _progressTxt->boxWidth() / 2, _asset->y());
    }
    _asset->parent()->addChild(_progressTxt);
}

void ProgressBar::setProgress(double fraction, bool immediate, bool fade) {
    baseSetProgress(fraction, immediate, fade);
}

void ProgressBar::baseSetProgress(double fraction, bool immediate, bool fade) {
    // NaN fails every comparison below and would otherwise pass the range check.
    if (std::isnan(fraction)) fraction = 0;
    if (fraction < 0 || fraction > 1 || fraction == _progress) {
        dispatchEventWith(COMPLETE);
        return;
    }
    // A fade wins over immediate, and immediate over _animateUpdates.
    if (fade)
        fadeTo(fraction);
    else if (!_animateUpdates || immediate)
        setImmediate(fraction);
    else
        setProgressAnimated(fraction);
}

void ProgressBar::refresh(bool animate, bool fade) {
    setProgress(_progress, !animate, fade);
}

void ProgressBar::setImmediate(double fraction) {
    if (fraction < 0 || fraction > 1 || isDisposed()) return;
    _progress = fraction;
    // An image 200 wide at 0.25 becomes 50 wide, with u at 0.25 on corners 1 and 3, so the picture
    // keeps its scale.
    _asset->setSize(static_cast<float>(fraction * _originalWidth), _asset->quadHeight());
    float u = static_cast<float>(fraction);
    _asset->setTexCoords(1, {u, _asset->texCoords(1).y});
    _asset->setTexCoords(3, {u, _asset->texCoords(3).y});
    updateText();
}

void ProgressBar::stopStep() {
    _timerSubs.clear();
    _animTimer.reset();
}

void ProgressBar::setProgressAnimated(double fraction) {
    if (fraction < 0 || fraction > 1) return;
    stopStep();
    _startProgress = _progress;
    _endProgress = fraction;
    _animTimer = std::make_unique<utils::ExtendedTimer>(TICK_MS, STEP_TICKS);
    _timerSubs += _animTimer->addEventListener(utils::TimerEvent::TIMER, [this](rt::Event&) {
        // The timer's own count is used, so a late frame that covers several ticks still lands
        // right: from 0.2 to 0.6, tick 10 gives 0.2 + 0.4 * 10 / 40 = 0.3.
        double ticks = _animTimer->currentCount();
        setImmediate(_startProgress + (_endProgress - _startProgress) * ticks / STEP_TICKS);
    });
    _timerSubs += _animTimer->addEventListener(utils::TimerEvent::TIMER_COMPLETE, [this](rt::Event&) {
        // Stores the exact end value, which the interpolation can miss by rounding;
        // baseSetProgress compares with ==.
        setImmediate(_endProgress);
        stopStep();
        dispatchEventWith(COMPLETE);
    });
    _animTimer->start();
}

void ProgressBar::fadeTo(double fraction) {
    // Stored before the fade, so the same fraction asked for again meanwhile counts as already
    // reached.
    _progress = fraction;
    auto image = asset();
    auto out = std::make_shared<rt::Tween>(image, 1.0);
    out->animate(image.get(), &rt::DisplayObject::alpha, &rt::DisplayObject::setAlpha, 0);
    auto alive = _life.weak();
    out->setOnComplete([this, alive, fraction, image] {
        // The token is tested first, because isDisposed reads the bar, which may no longer exist.
        // The cut comes when the fade out has ended, so the jump in width is not seen.
        if (!alive || isDisposed()) return;
        setImmediate(fraction);
        auto back = std::make_shared<rt::Tween>(image, 1.0);
        back->animate(image.get(), &rt::DisplayObject::alpha, &rt::DisplayObject::setAlpha, 1);
        StageContext::juggler().add(back);
    });
    StageContext::juggler().add(out);
}

void ProgressBar::updateText() {
    if (!_progressTxt) return;
    double f = std::isnan(_progress) ? 0 : _progress;
    // Rounded down, so 0.999 shows 99% and a bar that is not full does not read 100%.
    _progressTxt->setText(std::to_string(static_cast<int>(std::floor(f * 100))) + "%");
}

void ProgressBar::dispose() {
    if (isDisposed()) return;
    // The step and the fade are stopped before the asset is released, so neither can write to it
    // afterwards.
    stopStep();
    if (_progressTxt) _progressTxt->removeFromParent(true);
    _progressTxt.reset();
    StageContext::juggler().removeTweens(asset());
    removeEventListeners();
    asset()->removeFromParent();
    StageImageWrapper::dispose();
}

// While the base constructor runs, updateText resolves to ProgressBar's version, so _minValue and
// _maxValue are not read before they are set.
MinMaxProgressBar::MinMaxProgressBar(std::shared_ptr<rt::DisplayObject> image, double minimum, double maximum,
                                     bool showText, bool animateUpdates,
                                     std::shared_ptr<rt::DisplayObject> textPlaceholder, float fontSize,
                                     std::string fontName)
    : ProgressBar(std::move(image), showText, animateUpdates, std::move(textPlaceholder), fontSize,
                  std::move(fontName)),
      _minValue(minimum),
      _maxValue(maximum) {}

void MinMaxProgressBar::setProgress(double value, bool immediate, bool fade) {
    value = std::max(value, _minValue);
    value = std::min(value, _maxValue);
    double range = _maxValue - _minValue;
    // In a range of 0 to 5000, 1250 gives 0.25 and 7000, clamped to 5000, gives 1. The test for 0
    // avoids a division by zero.
    baseSetProgress(range == 0 ? 0 : (value - _minValue) / range, immediate, fade);
    // Needed when the limits changed but the fraction did not: 50 of 100 and 100 of 200 are both
    // 0.5, and baseSetProgress then returns without touching the text.
    updateText();
}

void MinMaxProgressBar::updateText() {
    if (!_progressTxt) return;
    double range = _maxValue - _minValue;
    long shown = static_cast<long>(std::floor(_progress * range + _minValue));
    _progressTxt->setText(utils::StringUtils::addCommas(std::to_string(shown)) + "/" +
                          utils::StringUtils::addCommas(std::to_string(static_cast<long>(_maxValue))));
}

}  // namespace tarnwick::ui
