#include "com/tarnwick/core/AnimScrollableMovie.h"

#include <cmath>

#include "com/tarnwick/core/FrameTicker.h"
#include "com/tarnwick/core/ScrollableMovieEvent.h"
#include "com/tarnwick/utils/ExtendedTimer.h"
#include "runtime/display/DisplayObject.h"
#include "runtime/events/TouchEvent.h"

namespace tarnwick::core {

AnimScrollableMovie::AnimScrollableMovie(std::shared_ptr<rt::DisplayObject> movie, bool inertia,
                                         FrameTicker* ticker)
    : AnimMovieWrapper(std::move(movie)),
      _ticker(ticker ? *ticker : FrameTicker::current()),
      _inertia(inertia) {
    _subs += _asset->addEventListener(rt::TouchEvent::TOUCH, [this](rt::Event& e) { onTouch(e); });
}

AnimScrollableMovie::~AnimScrollableMovie() = default;

void AnimScrollableMovie::raise(std::string_view type) {
    ScrollableMovieEvent event(type, rt::Point{_asset->x(), _asset->y()});
    dispatchEvent(event);
}

void AnimScrollableMovie::onTouch(rt::Event& e) {
    if (scrollingDisabled || !_asset) return;
    auto& event = static_cast<rt::TouchEvent&>(e);
    auto touch = event.getTouch(_asset.get());
    if (!touch) return;
    rt::DisplayObject& movie = *_asset;
    if (touch->phase() == rt::TouchPhase::Began) {
        stopCoasting();
        _movieStart = rt::Point{movie.x(), movie.y()};
        _previous = *_movieStart;
        _previousTime = _ticker.nowMs();
        _touchStart = touch->global();
    } else if (touch->phase() == rt::TouchPhase::Ended) {
        if (!_movieStart || !_touchStart) return;
        if (_xScroll) movie.setX(_movieStart->x + (touch->globalX() - _touchStart->x));
        if (_yScroll) movie.setY(_movieStart->y + (touch->global().y - _touchStart->y));
        raise(ScrollableMovieEvent::ON_SCROLL_COMPLETE);
        _movieStart.reset();
        _touchStart.reset();
        if (!_asset) return;
        double dx = _asset->x() - _previous.x;
        double dy = _asset->y() - _previous.y;
        double distance = (_xScroll && !_yScroll) ? dx : (!_xScroll && _yScroll) ? dy : std::hypot(dx, dy);
        double steps = (_ticker.nowMs() - _previousTime) / STEP_MS;
        double speed = std::abs(distance / steps);
        if (std::isnan(speed)) return;
        _direction = std::atan2(dy, dx);
        _speed = std::min(speed, MAX_SPEED);
        startCoasting();
    } else if (touch->phase() == rt::TouchPhase::Moved) {
        if (!_movieStart || !_touchStart) return;
        _previous = rt::Point{movie.x(), movie.y()};
        _previousTime = _ticker.nowMs();
        if (_xScroll) movie.setX(_movieStart->x + (touch->globalX() - _touchStart->x));
        if (_yScroll) movie.setY(_movieStart->y + (touch->global().y - _touchStart->y));
        raise(ScrollableMovieEvent::ON_SCROLL);
    }
}

void AnimScrollableMovie::startCoasting() {
    if (!_inertia || _speed <= 0) return;
    if (!_timer) {
        _timer = std::make_unique<utils::ExtendedTimer>(STEP_MS, 0, &_ticker);
        _subs += _timer->addEventListener(utils::TimerEvent::TIMER, [this](rt::Event&) { step(); });
    }
    step();
    if (_speed > 0 && _timer) _timer->start();
}

void AnimScrollableMovie::stopCoasting() {
    if (_timer) _timer->stop();
    _speed = 0;
}

bool AnimScrollableMovie::isCoasting() const {
    return _speed > 0;
}

void AnimScrollableMovie::step() {
    if (!_inertia || !_asset) return;
    // The step that finds no speed left stops the coasting and still reports the resting place.
    bool stopping = _speed <= 0;
    if (stopping) stopCoasting();
    if (_xScroll) _asset->setX(static_cast<float>(_asset->x() + _speed * std::cos(_direction)));
    if (_yScroll) _asset->setY(static_cast<float>(_asset->y() + _speed * std::sin(_direction)));
    raise(ScrollableMovieEvent::ON_SCROLL);
    if (!stopping) _speed -= _deceleration;
}

void AnimScrollableMovie::onDispose() {
    _subs.clear();
    if (_timer) _timer->stop();
    _timer.reset();
}

}  // namespace tarnwick::core
