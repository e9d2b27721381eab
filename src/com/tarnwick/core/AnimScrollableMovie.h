// A movie that the player drags with one finger and that coasts on after release, slowing down
// until it stops. Touches on the movie drive it: a touch that begins stops any coasting and
// records where movie and finger are; each move follows the finger (on the enabled axes) and
// raises ON_SCROLL; the release places the movie once more, raises ON_SCROLL_COMPLETE and, with
// inertia, coasts: one step at once and one per timer event (at most one a frame), each moving
// by the speed along the release direction, raising ON_SCROLL and losing `deceleration` of speed.
// The release speed is the last move's distance per 10 ms, capped at 10.
#pragma once

#include <memory>
#include <optional>

#include "com/tarnwick/core/AnimMovieWrapper.h"
#include "runtime/display/Point.h"
#include "runtime/events/Subscription.h"

namespace rt {
class Event;
}
namespace tarnwick::utils {
class ExtendedTimer;
}

namespace tarnwick::core {

class FrameTicker;

class AnimScrollableMovie : public AnimMovieWrapper {
public:
    static constexpr double MAX_SPEED = 10;
    static constexpr double STEP_MS = 10;

    // The ticker gives the clock and the coasting frames (the current one when none).
    explicit AnimScrollableMovie(std::shared_ptr<rt::DisplayObject> movie, bool inertia = true,
                                 FrameTicker* ticker = nullptr);
    ~AnimScrollableMovie() override;

    void setInertiaEnabled(bool on) { _inertia = on; }
    void setXScrollingEnabled(bool on) { _xScroll = on; }
    void setYScrollingEnabled(bool on) { _yScroll = on; }
    void setDeceleration(double d) { _deceleration = d; }
    bool scrollingDisabled = false;

    bool isCoasting() const;
    void onDispose() override;

protected:
    void raise(std::string_view type);

private:
    void onTouch(rt::Event& event);
    void startCoasting();
    void stopCoasting();
    void step();

    FrameTicker& _ticker;
    bool _inertia;
    bool _xScroll = true;
    bool _yScroll = true;
    double _deceleration = 0.5;
    double _speed = 0;
    double _direction = 0;
    std::optional<rt::Point> _movieStart, _touchStart;
    rt::Point _previous{0, 0};
    double _previousTime = 0;
    std::unique_ptr<utils::ExtendedTimer> _timer;
};

}  // namespace tarnwick::core
