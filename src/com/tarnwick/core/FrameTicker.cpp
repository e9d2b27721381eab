/*
 * Keeps the process-wide ticker in one lazily filled slot and implements the hand-stepped one,
 * whose frames are "frame" events on its own dispatcher.
 */
#include "com/tarnwick/core/FrameTicker.h"

#include "com/tarnwick/core/SingletonRegistry.h"

namespace tarnwick::core {
namespace {

std::shared_ptr<FrameTicker>& slot() {
    static std::shared_ptr<FrameTicker> t;
    static const bool registered = [] {
        // The reset empties the slot, so the next current() starts over with a ManualFrameTicker
        // at time 0.
        SingletonRegistry::add("FrameTicker", [] { slot().reset(); });
        return true;
    }();
    (void)registered;
    return t;
}

}  // namespace

FrameTicker& FrameTicker::current() {
    if (!slot()) slot() = std::make_shared<ManualFrameTicker>();
    return *slot();
}

void FrameTicker::setCurrent(std::shared_ptr<FrameTicker> ticker) {
    slot() = std::move(ticker);
}

rt::Subscription ManualFrameTicker::onFrame(std::function<void()> fn) {
    return _frames.addEventListener("frame", [fn = std::move(fn)](rt::Event&) { fn(); });
}

void ManualFrameTicker::advance(double ms) {
    // The clock moves first, so frame listeners read the new time.
    _now += ms;
    frame();
}

void ManualFrameTicker::frame() {
    _frames.dispatchEventWith("frame");
}

}  // namespace tarnwick::core
