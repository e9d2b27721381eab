/*
 * Repeats the stage's ENTER_FRAME as a "frame" event to its own listeners, after bringing the
 * summed time up to date.
 */
#include "com/tarnwick/core/StageFrameTicker.h"

#include "runtime/display/Stage.h"
#include "runtime/tween/Clock.h"

namespace tarnwick::core {

StageFrameTicker::StageFrameTicker(rt::Stage& stage, const rt::Clock* clock) : _clock(clock) {
    _enterFrame = stage.addEventListener(rt::Event::ENTER_FRAME, [this](rt::Event& e) {
        // Passed time comes in seconds: 0.5 adds 500 ms. Adding it before the dispatch lets
        // listeners without a clock see this frame's time.
        if (auto* frame = dynamic_cast<rt::EnterFrameEvent*>(&e)) _now += frame->passedTime() * 1000;
        _frames.dispatchEventWith("frame");
    });
}

double StageFrameTicker::nowMs() const {
    return _clock ? static_cast<double>(_clock->millisSinceStart()) : _now;
}

rt::Subscription StageFrameTicker::onFrame(std::function<void()> fn) {
    return _frames.addEventListener("frame", [fn = std::move(fn)](rt::Event&) { fn(); });
}

}  // namespace tarnwick::core
