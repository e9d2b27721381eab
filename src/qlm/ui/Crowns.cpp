/*
 * Spreads a mastery total over five crown bars and shows or animates the result. setProgress turns
 * the total into five target fractions, then either sets all bars at once or starts animateFrom,
 * where each bar's COMPLETE event starts the next. One subscription, _stepSub, carries that chain,
 * so cancelling it stops the sequence. The layout methods move the crown movies themselves, using
 * the scales and gaps measured in the constructor when scaling.
 */
#include "qlm/ui/Crowns.h"

#include <stdexcept>

#include "com/tarnwick/core/AnimMovieWrapper.h"
#include "com/tarnwick/ui/StageContext.h"
#include "qlm/ui/PlayerStats.h"
#include "qlm/ui/UiSound.h"
#include "runtime/tween/Tween.h"

namespace qlm::ui {

using tarnwick::core::AnimMovieWrapper;
using tarnwick::ui::ProgressBar;

Crowns::Crowns(std::shared_ptr<rt::DisplayObject> row, std::optional<CrownScene> scene, long scoreOffset,
               bool animated, bool useOffsetAsAbsolute)
    : _parentAsset(std::move(row)) {
    for (int i = 0; i < 5; ++i) {
        std::string name = "Crown" + std::to_string(i + 1);
        _movies[i] = AnimMovieWrapper::findChild(*_parentAsset, name);
        if (!_movies[i]) throw std::invalid_argument("[Crowns] the row lacks " + name);
        auto fill = AnimMovieWrapper::findChild(*_movies[i], "CrownFilled");
        _glows[i] = AnimMovieWrapper::findChild(*_movies[i], "CrownFilledGlow");
        if (!fill || !_glows[i]) throw std::invalid_argument("[Crowns] " + name + " lacks its fill or glow");
        _crowns[i] = std::make_unique<ProgressBar>(fill, false, true);
        _glows[i]->setVisible(false);
        // Measured before any scaling, so setScale can work from the original layout instead of
        // the current one.
        _baseScales[i] = {_movies[i]->scaleX(), _movies[i]->scaleY()};
        if (i > 0)
            _baseGaps[i] = {_movies[i]->x() - _movies[i - 1]->x(), _movies[i]->y() - _movies[i - 1]->y()};
    }
    if (scene) setProgress(*scene, scoreOffset, animated, useOffsetAsAbsolute);
}

Crowns::~Crowns() {
    // Callbacks holding a weak token can then tell that the row is gone.
    _life.end();
}

// Each crown covers the stretch from the threshold before it to its own. With levels 100, 200,
// 300, 400, 500 and a total of 250 the result is 1, 1, 0.5, 0, 0: the loop stops at the first
// threshold not exceeded, and later crowns stay at 0.
std::array<double, 5> Crowns::fractions(long total, const std::array<long, 5>& levels) {
    std::array<double, 5> out{};
    long previous = 0;
    for (int i = 0; i < 5; ++i) {
        if (total > levels[i]) {
            out[i] = 1;
            previous = levels[i];
            continue;
        }
        long span = levels[i] - previous;
        out[i] = span > 0 ? static_cast<double>(total - previous) / span : 0;
        // Matters when the first threshold is 0 and so is the total: the span is 0 and the
        // division is skipped, yet the crown counts as full.
        if (total == levels[i]) out[i] = 1;
        break;
    }
    return out;
}

void Crowns::setProgress(const CrownScene& scene, long scoreOffset, bool animated, bool useOffsetAsAbsolute) {
    long total = scoreOffset;
    if (!useOffsetAsAbsolute) {
        auto* stats = PlayerStats::current();
        total += stats ? stats->masteryPoints(scene.internalID) : 0;
    }
    _targets = fractions(total, scene.levels);
    // Stops a fill still running from an earlier call, which would otherwise go on stepping
    // through the new targets.
    _stepSub.cancel();
    if (!animated) {
        for (int i = 0; i < 5; ++i) {
            _crowns[i]->setProgress(_targets[i], true);
            _glows[i]->setVisible(_targets[i] >= 1);
            _glows[i]->setAlpha(1);
        }
        // Remembered so that a later animated fill does not celebrate crowns that were already
        // full. An animated call leaves this record unchanged, and this immediate path sends no
        // ANIMATIONS_COMPLETE.
        _firstProgress = _targets;
        _shownOnce = true;
        return;
    }
    animateFrom(0);
}

void Crowns::animateFrom(int i) {
    if (i >= 5) {
        dispatchEventWith(ANIMATIONS_COMPLETE);
        return;
    }
    auto& bar = *_crowns[i];
    auto alive = _life.weak();
    _stepSub = bar.addEventListener(ProgressBar::COMPLETE, [this, i, alive](rt::Event&) {
        if (!alive) return;
        _stepSub.cancel();
        bool wasFull = _shownOnce && _firstProgress[i] >= 1;
        if (_targets[i] >= 1 && !wasFull) {
            playUiSound("COMPLETE_ANCHOR");
            auto glow = _glows[i];
            glow->setVisible(true);
            glow->setAlpha(0);
            auto tween = std::make_shared<rt::Tween>(glow, 0.5);
            tween->animate(glow.get(), &rt::DisplayObject::alpha, &rt::DisplayObject::setAlpha, 1);
            tarnwick::ui::StageContext::juggler().add(tween);
        }
        animateFrom(i + 1);
    });
    // Set after the listener is attached, because an unchanged crown completes at once and the
    // chain would stall if that event were missed.
    bar.setProgress(_targets[i]);
}

float Crowns::x() const {
    return _movies[0]->x();
}
float Crowns::y() const {
    return _movies[0]->y();
}

void Crowns::setX(float v) {
    float prevOld = _movies[0]->x();
    _movies[0]->setX(v);
    for (int i = 1; i < 5; ++i) {
        // The crown before has already moved, so the gap is taken from its old x. Crowns at 0, 50
        // and 100 with setX(20) end at 20, 70 and 120.
        float gap = _movies[i]->x() - prevOld;
        prevOld = _movies[i]->x();
        _movies[i]->setX(_movies[i - 1]->x() + gap);
    }
}

void Crowns::setY(float v) {
    float prevOld = _movies[0]->y();
    _movies[0]->setY(v);
    for (int i = 1; i < 5; ++i) {
        float gap = _movies[i]->y() - prevOld;
        prevOld = _movies[i]->y();
        _movies[i]->setY(_movies[i - 1]->y() + gap);
    }
}

void Crowns::setVisible(bool v) {
    for (auto& m : _movies) m->setVisible(v);
}

void Crowns::setAlpha(float a) {
    for (auto& m : _movies) m->setAlpha(a);
}

void Crowns::moveX(float dx) {
    for (auto& m : _movies) m->setX(m->x() + dx);
}

void Crowns::moveY(float dy) {
    for (auto& m : _movies) m->setY(m->y() + dy);
}

void Crowns::setScale(float s) {
    _scale = s;
    for (int i = 0; i < 5; ++i) {
        // Sizes and gaps come from the stored originals, so repeated calls do not compound. A gap
        // of 60 becomes 30 at scale 0.5, while the first crown keeps its position.
        _movies[i]->setScaleX(_baseScales[i].x * s);
        _movies[i]->setScaleY(_baseScales[i].y * s);
        if (i == 0) continue;
        _movies[i]->setX(_movies[i - 1]->x() + _baseGaps[i].x * s);
        _movies[i]->setY(_movies[i - 1]->y() + _baseGaps[i].y * s);
    }
}

void Crowns::dispose() {
    _stepSub.cancel();
    for (auto& c : _crowns)
        if (c) c->dispose();
}

}  // namespace qlm::ui
