/*
 * Keeps a bar, its number and a refill countdown in step with the player's ink. An energy change
 * goes to refresh, which moves the bar through setProgress, and then starts or ends the
 * alternation of the two texts. An animated move passes through setProgressAnimated, which
 * launches the particles before the base class moves the fill. A non-null _textTween marks a
 * running fade cycle. The fade and the particles run on the stage's juggler, so dispose takes them
 * off it before the base class is disposed.
 */
#include "qlm/ui/PagesProgressBar.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include <pugixml.hpp>

#include "com/tarnwick/loading/GlobalLoader.h"
#include "com/tarnwick/loading/LoadedXml.h"
#include "com/tarnwick/ui/StageContext.h"
#include "com/tarnwick/utils/ExtendedTimer.h"
#include "com/tarnwick/utils/Localization.h"
#include "qlm/QLMConstants.h"
#include "qlm/ui/PlayerStats.h"
#include "runtime/display/DisplayObjectContainer.h"

namespace qlm::ui {

namespace {
long energy() {
    auto* stats = PlayerStats::current();
    return stats ? stats->energy() : 0;
}
}  // namespace

PagesProgressBar::PagesProgressBar(std::shared_ptr<rt::DisplayObject> image,
                                   std::shared_ptr<rt::DisplayObject> textPlaceholder)
    : MinMaxProgressBar(std::move(image), 0, QLMConstants::ENERGY_MAX, true, true,
                        std::move(textPlaceholder)) {
    // The base version is called by name so that the first value cannot float a cost.
    MinMaxProgressBar::setProgress(static_cast<double>(energy()), true);
    if (auto* stats = PlayerStats::current())
        _energySub =
            stats->addEventListener(PlayerStats::ENERGY_CHANGE, [this](rt::Event&) { onEnergyChange(); });
    if (_progressTxt) {
        QLMTextField::Style style;
        style.bold = true;
        style.heavyDropShadow = true;
        style.hAlign = rt::HAlign::Left;
        style.vAlign = _progressTxt->format().vAlign;
        _timerText = QLMTextField::create(nullptr, "", style);
        // The countdown is longer than the number: it takes the bar's whole length from where the
        // number begins, and no more (the bar's "+" follows it), shrinking to fit.
        _timerText->setAutoScale(true);
        _timerText->setSize(countdownWidth(), _progressTxt->height());
        _timerText->setPosition(_progressTxt->x(), _progressTxt->y());
        _timerText->setPivotX(_progressTxt->pivotX());
        _timerText->setPivotY(_progressTxt->pivotY());
        // The countdown starts hidden and goes directly above the number in the display list, so
        // the two can swap by alpha alone.
        _timerText->setAlpha(0);
        if (auto* parent = _progressTxt->parent())
            parent->addChildAt(_timerText, parent->getChildIndex(_progressTxt.get()) + 1);
        _progressTxt->setHAlign(rt::HAlign::Left);
    }
    attachTimer();
    if (energy() < QLMConstants::ENERGY_MAX) startAlternation();
}

// Measures from the number's left edge to the full bar's right end, using originalWidth because
// the current width ends at the fill. With unit scales and zero pivots, a number at x 40 and a 200
// wide bar at x 10 give 210 - 40 = 170. The result is at least the number's own width, which is
// also the answer when the parents differ and the coordinates cannot be compared.
float PagesProgressBar::countdownWidth() const {
    float width = _progressTxt->width();
    const auto& bar = image();
    if (bar.parent() != _progressTxt->parent()) return width;
    float textLeft = _progressTxt->x() - _progressTxt->pivotX() * _progressTxt->scaleX();
    float barRight = bar.x() + (originalWidth() - bar.pivotX()) * bar.scaleX();
    return std::max(width, barRight - textLeft);
}

PagesProgressBar::~PagesProgressBar() {
    dispose();
}

// A NaN progress shows the minimum. Otherwise the fraction is turned back into a value and rounded
// down, so 0.5 of a range from 0 to 5 reads 2.
void PagesProgressBar::updateText() {
    if (!_progressTxt) return;
    double span = _maxValue - _minValue;
    double value = std::isnan(_progress) ? _minValue : std::floor(_progress * span + _minValue);
    _progressTxt->setText(std::to_string(static_cast<long>(value)));
}

void PagesProgressBar::refresh(bool animate, bool) {
    setProgress(static_cast<double>(energy()), !animate);
}

void PagesProgressBar::setProgress(double value, bool immediate, bool fade) {
    // The old value has to be worked out before the base class overwrites _progress. While
    // _progress is NaN the comparison is false and no cost floats.
    double shown = _progress * (_maxValue - _minValue) + _minValue;
    if (value < shown) floatCost();
    MinMaxProgressBar::setProgress(value, immediate, fade);
}

// The amount is the fixed scene cost, whatever the size of the fall. Without a parent there is
// nowhere to put the text, and nothing is shown.
void PagesProgressBar::floatCost() {
    auto* parent = asset()->parent();
    if (!parent) return;
    QLMTextField::Style style;
    style.size = 24;
    style.outline = false;
    style.heavyDropShadow = true;
    auto text = QLMTextField::create(nullptr, std::to_string(QLMConstants::SCENE_ENERGY_COST), style);
    rt::Rect bounds = asset()->getBounds(parent);
    text->setPosition(bounds.x + bounds.width / 2, bounds.y + bounds.height / 2);
    parent->addChild(text);
    auto drift = std::make_shared<rt::Tween>(text, 1.0);
    drift->animate(text.get(), &rt::DisplayObject::y, &rt::DisplayObject::setY, text->y() + 50);
    drift->animate(text.get(), &rt::DisplayObject::alpha, &rt::DisplayObject::setAlpha, 0);
    // Held weakly, so the callback does not keep the text alive and does nothing once it is gone.
    std::weak_ptr<QLMTextField> weak = text;
    drift->setOnComplete([weak] {
        if (auto t = weak.lock()) t->removeFromParent(true);
    });
    tarnwick::ui::StageContext::juggler().add(drift);
}

void PagesProgressBar::setProgressAnimated(double fraction) {
    startParticles();
    MinMaxProgressBar::setProgressAnimated(fraction);
}

// An earlier burst is removed first, so the bar has one emitter at a time. A missing parent,
// description or texture, or a description the particle system rejects, ends the method early and
// the bar moves without particles.
void PagesProgressBar::startParticles() {
    removeParticles();
    auto* parent = asset()->parent();
    if (!parent) return;
    auto description = tarnwick::loading::LoadedXml::find("INK_METER_XML");
    if (!description) return;
    auto texture = tarnwick::loading::GlobalLoader::instance().getTexture("CIRCLE_PARTICLE_IMG");
    if (!texture) return;
    std::ostringstream xml;
    description->save(xml);
    try {
        _particle = std::make_shared<rt::particles::ParticleSystem>(xml.str(), texture);
    } catch (const rt::particles::ParticleFormatError&) {
        return;
    }
    _particle->start();
    tarnwick::ui::StageContext::juggler().add(_particle);
    parent->addChild(_particle);
    followFill();
    _particleAnimTimer = std::make_unique<tarnwick::utils::ExtendedTimer>(TICK_MS, STEP_TICKS);
    _particleSubs += _particleAnimTimer->addEventListener(tarnwick::utils::TimerEvent::TIMER,
                                                          [this](rt::Event&) { followFill(); });
    _particleSubs +=
        _particleAnimTimer->addEventListener(tarnwick::utils::TimerEvent::TIMER_COMPLETE, [this](rt::Event&) {
            followFill();
            if (_particle) _particle->stop(false);
        });
    // Once its last particles have died the emitter goes.
    _particleSubs +=
        _particle->addEventListener(rt::Event::COMPLETE, [this](rt::Event&) { removeParticles(); });
    _particleAnimTimer->start();
}

void PagesProgressBar::followFill() {
    if (!_particle) return;
    _particle->setEmitterX(asset()->x() + asset()->width());
    _particle->setEmitterY(asset()->y());
}

void PagesProgressBar::removeParticles() {
    _particleSubs.clear();
    _particleAnimTimer.reset();
    if (!_particle) return;
    // The member is emptied before the particle leaves the stage, so a nested call would find
    // nothing left to remove.
    auto particle = std::move(_particle);
    _particle.reset();
    tarnwick::ui::StageContext::juggler().remove(particle.get());
    particle->removeFromParent(true);
}

void PagesProgressBar::onEnergyChange() {
    refresh();
    long ink = energy();
    if (ink < QLMConstants::ENERGY_MAX) {
        // A running cycle is left alone, so repeated changes do not restart its wait.
        if (!_textTween) startAlternation();
    } else {
        endAlternation();
    }
}

// Called again at the start of each cycle because there may be no timer while ink is full. The old
// subscriptions go first, so a tick is not handled twice.
void PagesProgressBar::attachTimer() {
    _timerSubs.clear();
    auto* stats = PlayerStats::current();
    auto* timer = stats ? stats->energyTimer() : nullptr;
    if (!timer) return;
    auto tick = [this](rt::Event&) { updateTimerText(); };
    _timerSubs += timer->addEventListener(tarnwick::utils::TimerEvent::TIMER, tick);
    _timerSubs += timer->addEventListener(tarnwick::utils::TimerEvent::TIMER_COMPLETE, tick);
    updateTimerText();
}

void PagesProgressBar::updateTimerText() {
    auto* stats = PlayerStats::current();
    auto* timer = stats ? stats->energyTimer() : nullptr;
    if (!_timerText || !timer || !timer->running()) return;
    // With a repeat count of 300 and 55 ticks gone, 245 seconds remain, which gives min 4 and sec
    // 05.
    int remaining = timer->repeatCount() - timer->currentCount();
    int minutes = remaining / 60 % 60;
    int seconds = remaining % 60;
    std::string sec = (seconds < 10 ? "0" : "") + std::to_string(seconds);
    _timerText->setText(tarnwick::utils::Localization::instance().getString(
        "MORE_INK_IN", {{"min", std::to_string(minutes)}, {"sec", sec}}));
}

void PagesProgressBar::startAlternation() {
    attachTimer();
    fadeTexts(0, true);
}

// One fade of the cycle: the ink text to inkAlpha after the wait, the countdown opposite.
void PagesProgressBar::fadeTexts(float inkAlpha, bool thenBack) {
    if (!_progressTxt || !_timerText) return;
    auto ink = _progressTxt;
    auto timerText = _timerText;
    auto tween = std::make_shared<rt::Tween>(ink, ALTERNATION_FADE_S);
    tween->setDelay(ALTERNATION_WAIT_S);
    tween->animate(ink.get(), &rt::DisplayObject::alpha, &rt::DisplayObject::setAlpha, inkAlpha);
    rt::TextField* timerField = timerText.get();
    rt::TextField* inkField = ink.get();
    // The countdown mirrors the number during the fade: at an ink alpha of 0.3 it stands at 0.7.
    tween->setOnUpdate([timerField, inkField] { timerField->setAlpha(1 - inkField->alpha()); });
    auto alive = _life.weak();
    // The fade out chains to the fade back, and that one to a new cycle while ink is still short.
    // The token stops the chain once the bar is disposed.
    tween->setOnComplete([this, alive, thenBack] {
        if (!alive) return;
        _textTween.reset();
        if (thenBack)
            fadeTexts(1, false);
        else if (energy() < QLMConstants::ENERGY_MAX)
            startAlternation();
    });
    _textTween = tween;
    tarnwick::ui::StageContext::juggler().add(tween);
}

// The callbacks are detached before the removal so that the tween cannot chain another fade. The
// alphas are then set outright, because it may have stopped halfway.
void PagesProgressBar::endAlternation() {
    if (_textTween) {
        _textTween->setOnComplete(nullptr);
        _textTween->setOnUpdate(nullptr);
        tarnwick::ui::StageContext::juggler().remove(_textTween.get());
        _textTween.reset();
    }
    if (_progressTxt) _progressTxt->setAlpha(1);
    if (_timerText) _timerText->setAlpha(0);
}

// Also called by the destructor, where the guard turns a second call into nothing. The base class
// comes last because endAlternation and removeParticles still work with the bar's parts.
void PagesProgressBar::dispose() {
    if (isDisposed()) return;
    _life.end();
    _energySub.cancel();
    _timerSubs.clear();
    endAlternation();
    removeParticles();
    if (_timerText) _timerText->removeFromParent(true);
    MinMaxProgressBar::dispose();
}

}  // namespace qlm::ui
