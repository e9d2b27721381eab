#include "com/tarnwick/core/BoundedScrollableMovie.h"

#include "com/tarnwick/core/ScrollableMovieEvent.h"
#include "runtime/display/DisplayObject.h"

namespace tarnwick::core {

BoundedScrollableMovie::BoundedScrollableMovie(std::shared_ptr<rt::DisplayObject> movie, bool inertia,
                                               FrameTicker* ticker)
    : AnimScrollableMovie(std::move(movie), inertia, ticker) {
    // Registered first, so the clamp comes before any other listener of the event.
    _onScroll = addEventListener(ScrollableMovieEvent::ON_SCROLL, [this](rt::Event&) { onScroll(); });
}

void BoundedScrollableMovie::onScroll() {
    if (!_asset) return;
    if (minX != NO_BOUND && _asset->x() < minX) _asset->setX(static_cast<float>(minX));
    if (maxX != NO_BOUND && _asset->x() > maxX) _asset->setX(static_cast<float>(maxX));
    if (minY != NO_BOUND && _asset->y() < minY) _asset->setY(static_cast<float>(minY));
    if (maxY != NO_BOUND && _asset->y() > maxY) _asset->setY(static_cast<float>(maxY));
    resetScrollBarPosition();
}

double BoundedScrollableMovie::xRatio() const {
    return (checkedAsset().x() - minX) / (maxX - minX);
}

void BoundedScrollableMovie::setXRatio(double ratio) {
    checkedAsset().setX(static_cast<float>(ratio * (maxX - minX) + minX));
}

double BoundedScrollableMovie::yRatio() const {
    return (checkedAsset().y() - minY) / (maxY - minY);
}

void BoundedScrollableMovie::setYRatio(double ratio) {
    checkedAsset().setY(static_cast<float>(ratio * (maxY - minY) + minY));
}

void BoundedScrollableMovie::setScrollBar(const std::shared_ptr<IScrollBar>& bar) {
    if (!bar) return;
    _scrollBar = bar;
    _barUpdate = bar->onScrollUpdate([this](double ratio) {
        auto current = _scrollBar.lock();
        if (!current || !_asset) return;
        if (current->isHorizontal())
            setXRatio(1 - ratio);
        else
            setYRatio(1 - ratio);
    });
    resetScrollBarPosition();
}

void BoundedScrollableMovie::resetScrollBarPosition() {
    auto bar = _scrollBar.lock();
    if (!bar || !_asset) return;
    bar->setScrollPosition(1 - (bar->isHorizontal() ? xRatio() : yRatio()));
}

void BoundedScrollableMovie::onDispose() {
    _barUpdate.cancel();
    _onScroll.cancel();
    _scrollBar.reset();
    AnimScrollableMovie::onDispose();
}

}  // namespace tarnwick::core
