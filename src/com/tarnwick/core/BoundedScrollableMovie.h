// A scrollable movie kept inside bounds, with an optional scroll bar in step with it. On each of
// its own ON_SCROLL (before other listeners see it) the position is clamped to minX..maxX and
// minY..maxY, each side only when it is not -1 (no bound), and the bar, when set, is placed at
// 1 - the ratio of the position between the bounds on its axis. The movie does not own the bar:
// it holds it weakly and forgets it when its owner lets it go. The bar runs opposite to the
// position; when the player moves it, the position follows (1 - the bar's ratio).
#pragma once

#include <memory>

#include "com/tarnwick/core/AnimScrollableMovie.h"
#include "com/tarnwick/core/IScrollBar.h"

namespace tarnwick::core {

class BoundedScrollableMovie : public AnimScrollableMovie {
public:
    static constexpr double NO_BOUND = -1;

    explicit BoundedScrollableMovie(std::shared_ptr<rt::DisplayObject> movie, bool inertia = true,
                                    FrameTicker* ticker = nullptr);

    double minX = NO_BOUND, maxX = NO_BOUND, minY = NO_BOUND, maxY = NO_BOUND;

    double xRatio() const;
    void setXRatio(double ratio);
    double yRatio() const;
    void setYRatio(double ratio);

    // The movie follows the bar only while its owner keeps it; none is ignored.
    std::shared_ptr<IScrollBar> scrollBar() const { return _scrollBar.lock(); }
    void setScrollBar(const std::shared_ptr<IScrollBar>& bar);
    virtual void resetScrollBarPosition();

    void onDispose() override;

private:
    void onScroll();

    std::weak_ptr<IScrollBar> _scrollBar;
    rt::Subscription _onScroll;
    rt::Subscription _barUpdate;
};

}  // namespace tarnwick::core
