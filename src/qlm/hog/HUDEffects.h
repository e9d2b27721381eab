// What the scene HUD's effects run on: a juggler of one control's own, on the stage's juggler until
// the control lets it go (then everything it still runs is dropped, so no effect outlives the
// control), and tweens of a display object's place, scale, turn and opacity.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string_view>

#include "runtime/display/DisplayObject.h"
#include "runtime/particles/ParticleSystem.h"
#include "runtime/tween/Juggler.h"
#include "runtime/tween/Tween.h"

namespace qlm::hog {

class OwnJuggler {
public:
    OwnJuggler();
    ~OwnJuggler();
    OwnJuggler(const OwnJuggler&) = delete;
    OwnJuggler& operator=(const OwnJuggler&) = delete;

    rt::Juggler& get() { return *_juggler; }
    rt::Juggler* operator->() { return _juggler.get(); }
    // Drops every tween, call and clip and leaves the stage's juggler.
    void release();

private:
    std::shared_ptr<rt::Juggler> _juggler = std::make_shared<rt::Juggler>();
    bool _released = false;
};

struct TweenTo {
    std::optional<float> x, y, scaleX, scaleY, alpha, rotation;
    TweenTo& scale(float s) {
        scaleX = scaleY = s;
        return *this;
    }
};

// A tween of the target (kept weakly: once it is gone the tween leaves it alone), not yet added.
std::shared_ptr<rt::Tween> tweenOf(const std::shared_ptr<rt::DisplayObject>& target, double seconds,
                                   const TweenTo& to, std::string_view transition = "linear");

// Calls `done` once the emitter has stopped emitting and its last particle is gone, checked on
// every frame of the juggler; nothing when the emitter dies first.
void whenEmitterSettles(rt::Juggler& juggler, const std::shared_ptr<rt::particles::ParticleSystem>& emitter,
                        std::function<void()> done);

}  // namespace qlm::hog
