/*
 * Drives one child slot of a movie from one layer's keyframes. The constructor makes the display
 * objects up front, so showFrame() has only to find the keyframe, swap its object into the slot if
 * it differs, and write the values. _keyframe remembers what was shown last, which tells entering
 * a keyframe from staying in it.
 */
#include "runtime/anim/MovieLayer.h"

#include <cmath>
#include <numbers>

#include "runtime/anim/Library.h"
#include "runtime/anim/Movie.h"
#include "runtime/display/DisplayObjectContainer.h"
#include "runtime/display/Image.h"
#include "runtime/display/Sprite.h"

namespace rt::anim {

namespace {

double lerp(double a, double b, double t) {
    return a + (b - a) * t;
}

// Angles take the short way round.
double lerpAngle(double a, double b, double t) {
    constexpr double PI = std::numbers::pi;
    // From 3 to -3 radians the difference is -6, which becomes about 0.283: the angle goes on past
    // PI to 3.283 instead of back through 0.
    double d = b - a;
    while (d > PI) d -= 2 * PI;
    while (d < -PI) d += 2 * PI;
    return a + d * t;
}

// The classic timeline ease: -1 quadratic in, 0 linear, 1 quadratic out.
double eased(double t, double ease) {
    // At t = 0.5 an ease of 1 gives 0.75 and an ease of -1 gives 0.25; t = 0 and t = 1 stay put
    // for any ease.
    return t + ease * t * (1 - t);
}

}  // namespace

// Layers take their place in the movie by the order they are constructed in, as each one adds its
// child at the end.
MovieLayer::MovieLayer(const LayerModel& model, const Library& library, DisplayObjectContainer& movie)
    : _model(model), _library(library), _movie(movie) {
    std::shared_ptr<DisplayObject> flipbookImage;
    for (std::size_t i = 0; i < _model.keyframes.size(); ++i) {
        const auto& kf = _model.keyframes[i];
        Shown shown;
        if (_model.flipbook && kf.ref) {
            if (!flipbookImage) flipbookImage = _library.createImage(*kf.ref);
            shown.display = flipbookImage;
            // The image is shared but the origin is kept per keyframe, since each texture may have
            // its own.
            shown.registration = _library.textureOrigin(*kf.ref);
        } else if (i > 0 && kf.ref && _model.keyframes[i - 1].ref == kf.ref) {
            // Sharing lets a nested movie play on across keyframes. Only neighbours share: symbols
            // A, A, B, A make three objects, the last A being a new one.
            shown = _shown[i - 1];
        } else if (kf.ref) {
            shown.display = _library.createMovie(*kf.ref);
            // createMovie() is called for both kinds of symbol; only a texture has an origin, so
            // for a movie the registration stays at 0, 0.
            if (_library.isTexture(*kf.ref)) shown.registration = _library.textureOrigin(*kf.ref);
        } else {
            shown.display = std::make_shared<Sprite>();
        }
        // Every object carries the layer's name, so a lookup by name still finds the child after a
        // swap.
        shown.display->setName(_model.name);
        _shown.push_back(std::move(shown));
    }
    // The slot is filled even if no keyframe covers frame 0: the first keyframe's object, or an
    // empty Sprite, holds the place, which swapTo() relies on.
    int first = keyframeAt(0);
    if (first >= 0)
        _current = _shown[first].display;
    else if (!_shown.empty())
        _current = _shown.front().display;
    else {
        _current = std::make_shared<Sprite>();
        _current->setName(_model.name);
    }
    _movie.addChild(_current);
}

// The binary search needs keyframes in ascending index order. With keyframes at 0 and 10, each
// lasting 5 frames, frame 12 gives 1, while frame 7 finds 0, lies past its end at 5 and gives -1.
int MovieLayer::keyframeAt(int frame) const {
    const auto& kfs = _model.keyframes;
    // The last keyframe starting at or before the frame, if it still covers it.
    int lo = 0, hi = static_cast<int>(kfs.size()) - 1, found = -1;
    while (lo <= hi) {
        int mid = (lo + hi) / 2;
        if (kfs[mid].index <= frame) {
            found = mid;
            lo = mid + 1;
        } else {
            hi = mid - 1;
        }
    }
    if (found < 0 || frame >= kfs[found].index + kfs[found].duration) return -1;
    return found;
}

void MovieLayer::swapTo(const std::shared_ptr<DisplayObject>& display) {
    // The index is read before the removal, so the new object takes the same depth among the
    // layers. _shown keeps the old one alive for a later return.
    int index = _movie.getChildIndex(_current.get());
    _movie.removeChildAt(index);
    _current = display;
    _movie.addChildAt(display, index);
}

void MovieLayer::disposeHidden() {
    // An object shared by several keyframes gets dispose() once for each of them.
    for (auto& shown : _shown)
        if (shown.display != _current) shown.display->dispose();
}

std::shared_ptr<Movie> MovieLayer::nestedMovie() const {
    // The parent is tested here as well, because _detached is set only by the next showFrame().
    if (_detached || _current->parent() != &_movie) return nullptr;
    return std::dynamic_pointer_cast<Movie>(_current);
}

void MovieLayer::showFrame(int frame, bool force) {
    if (_detached) return;
    if (_current->parent() != &_movie) {
        // This is final: the layer stays idle even if the child is put back later.
        _detached = true;
        return;
    }
    const int k = keyframeAt(frame);
    // _keyframe starts at -2, so even a gap (-1) on the first frame counts as entered and hides
    // the child.
    const bool entered = k != _keyframe || force;
    _keyframe = k;
    if (k < 0) {
        if (entered) _current->setVisible(false);
        return;
    }
    const auto& kf = _model.keyframes[k];
    const Shown& shown = _shown[k];
    if (shown.display != _current) swapTo(shown.display);
    DisplayObject& d = *_current;

    if (_model.flipbook) {
        if (!entered) return;
        if (!kf.ref) {
            d.setVisible(false);
            return;
        }
        if (auto* image = dynamic_cast<Image*>(&d)) image->setTexture(_library.getTexture(*kf.ref), true);
        d.setPosition(static_cast<float>(kf.loc.x), static_cast<float>(kf.loc.y));
        d.setScaleX(static_cast<float>(kf.scale.x));
        d.setScaleY(static_cast<float>(kf.scale.y));
        d.setSkewX(static_cast<float>(kf.skew.x));
        d.setSkewY(static_cast<float>(kf.skew.y));
        d.setPivotX(static_cast<float>(shown.registration.x + kf.pivot.x));
        d.setPivotY(static_cast<float>(shown.registration.y + kf.pivot.y));
        d.setAlpha(static_cast<float>(kf.alpha));
        d.setVisible(kf.visible);
        return;
    }

    const KeyframeModel* next = nullptr;
    // The following keyframe is the target even if it shows another symbol. The last keyframe has
    // none and holds its values.
    if (kf.tweened && k + 1 < static_cast<int>(_model.keyframes.size())) next = &_model.keyframes[k + 1];
    if (!entered && !next) return;
    const KeyframeModel& to = next ? *next : kf;
    // For a keyframe at 10 lasting 5 frames, frame 12 gives t = 0.4, so an x going from 0 to 100
    // is 40 when linear. The duration is above 0 here, or keyframeAt() would not have found the
    // frame.
    const double t = next ? eased(static_cast<double>(frame - kf.index) / kf.duration, kf.ease) : 0;
    // A value is written on entering the keyframe, and on other frames only while it tweens.
    auto moves = [&](auto a, auto b) { return entered || a != b; };
    auto f = [](double v) { return static_cast<float>(v); };

    // The position is compared and written as a pair: a tween of x alone writes y too.
    if (moves(kf.loc, to.loc)) d.setPosition(f(lerp(kf.loc.x, to.loc.x, t)), f(lerp(kf.loc.y, to.loc.y, t)));
    if (moves(kf.scale.x, to.scale.x)) d.setScaleX(f(lerp(kf.scale.x, to.scale.x, t)));
    if (moves(kf.scale.y, to.scale.y)) d.setScaleY(f(lerp(kf.scale.y, to.scale.y, t)));
    if (moves(kf.skew.x, to.skew.x)) d.setSkewX(f(lerpAngle(kf.skew.x, to.skew.x, t)));
    if (moves(kf.skew.y, to.skew.y)) d.setSkewY(f(lerpAngle(kf.skew.y, to.skew.y, t)));
    if (moves(kf.pivot.x, to.pivot.x)) d.setPivotX(f(shown.registration.x + lerp(kf.pivot.x, to.pivot.x, t)));
    if (moves(kf.pivot.y, to.pivot.y)) d.setPivotY(f(shown.registration.y + lerp(kf.pivot.y, to.pivot.y, t)));
    if (moves(kf.alpha, to.alpha)) d.setAlpha(f(lerp(kf.alpha, to.alpha, t)));
    if (entered) d.setVisible(kf.visible);
}

}  // namespace rt::anim
