/*
 * Turns thumb drags and wheel notches into clamped positions and sends each as an offset and a
 * ratio. Both inputs go through moveTo, which sends the update event. Placement from outside takes
 * a separate path that only moves the thumb, so a list that reports its own scrolling does not get
 * it back as an update.
 */
#include "com/tarnwick/ui/AnimScrollBar.h"

#include <algorithm>

#include "com/tarnwick/ui/StageContext.h"
#include "runtime/events/TouchEvent.h"
#include "runtime/events/WheelEvent.h"

namespace tarnwick::ui {

AnimScrollBar::AnimScrollBar(std::shared_ptr<rt::DisplayObject> thumb, double minPos, double maxPos,
                             bool horizontal)
    : AnimMovieWrapper(std::move(thumb)),
      _minPos(minPos),
      _maxPos(maxPos),
      _isHorizontal(horizontal),
      _curPos(minPos) {
    _touchSub = asset()->addEventListener(rt::TouchEvent::TOUCH, [this](rt::Event& e) {
        auto& te = static_cast<rt::TouchEvent&>(e);
        rt::DisplayObject* t = asset().get();
        if (te.getTouch(t, rt::TouchPhase::Began)) {
            AnimScrollBarEvent start(AnimScrollBarEvent::SCROLL_START, _curPos, 0);
            dispatchEvent(start);
        }
        if (auto moved = te.getTouch(t, rt::TouchPhase::Moved)) {
            auto* parent = t->parent();
            // The thumb's x and y are in its parent's coordinates, so the global touch point is
            // converted first; without a parent it is used as it is.
            rt::Point p = parent ? parent->globalToLocal(moved->global()) : moved->global();
            moveTo(_isHorizontal ? p.x : p.y);
        }
        if (te.getTouch(t, rt::TouchPhase::Ended)) {
            AnimScrollBarEvent end(AnimScrollBarEvent::SCROLL_END, _curPos, 0);
            dispatchEvent(end);
        }
    });
    if (auto* stage = StageContext::stage())
        _wheelSub = stage->addEventListener(rt::WheelEvent::MOUSE_WHEEL, [this](rt::Event& e) {
            // A range of 200 gives steps of 10. A positive delta moves towards _minPos. The step
            // starts from the thumb's real place, since setScrollPosition moves the thumb without
            // updating _curPos.
            double step = (_maxPos - _minPos) * 0.05;
            moveTo(axis() + (static_cast<rt::WheelEvent&>(e).delta() > 0 ? -step : step));
        });
    setAxis(_minPos);
}

double AnimScrollBar::axis() const {
    return _isHorizontal ? asset()->x() : asset()->y();
}

void AnimScrollBar::setAxis(double v) {
    if (_isHorizontal)
        asset()->setX(static_cast<float>(v));
    else
        asset()->setY(static_cast<float>(v));
}

void AnimScrollBar::moveTo(double position) {
    position = std::max(position, _minPos);
    position = std::min(position, _maxPos);
    setAxis(position);
    _curPos = position;
    double range = _maxPos - _minPos;
    // From 100 to 300, position 150 sends offset 50 and ratio 0.25. An empty range sends ratio 0
    // instead of dividing by zero.
    AnimScrollBarEvent update(AnimScrollBarEvent::SCROLL_UPDATE, _curPos - _minPos,
                              range == 0 ? 0 : (_curPos - _minPos) / range);
    dispatchEvent(update);
}

void AnimScrollBar::setScrollPosition(double ratio) {
    // A ratio outside 0 to 1 is ignored, not clamped: 1.2 leaves the thumb where it is.
    if (ratio < 0 || ratio > 1 || isDisposed()) return;
    setAxis(_minPos + (_maxPos - _minPos) * ratio);
}

rt::Subscription AnimScrollBar::onScrollUpdate(std::function<void(double ratio)> listener) {
    return addEventListener(AnimScrollBarEvent::SCROLL_UPDATE,
                            [listener = std::move(listener)](rt::Event& e) {
                                listener(static_cast<AnimScrollBarEvent&>(e).scrollRatio);
                            });
}

void AnimScrollBar::disable() {
    if (isDisposed()) return;
    asset()->setTouchable(false);
    // The thumb returns to its start silently; listeners get no update.
    setScrollPosition(0);
}

void AnimScrollBar::enable() {
    if (isDisposed()) return;
    asset()->setTouchable(true);
}

void AnimScrollBar::onDispose() {
    // Both handlers use the asset, so neither may run once the bar is disposed.
    _touchSub.cancel();
    _wheelSub.cancel();
}

}  // namespace tarnwick::ui
