#pragma once

// Moves numeric properties from their values at the start to end values over `duration` seconds,
// after an optional delay, along an easing curve chosen by name (see Transitions).
//
// Properties are a getter and a setter each (a member pair or lambdas); the start value is read
// when the delay is over. A tween made with a target stops touching it once the target is gone,
// and the juggler can remove every tween of a target. Callbacks (start, update, complete) may be
// cleared by setting an empty function; they may add or remove tweens freely.
//
// Control:
//   - `delay` can be read and changed while the tween still waits;
//   - `setNextTween` chains: the juggler starts the next one when this one completes, carrying over
//     the time left in that frame; each link has its own delay; a chain may loop back to its start
//     (an endless animation; such a loop of shared pointers keeps itself alive until one link's
//     next tween is cleared);
//   - `rewind` puts the properties back to their start values and the tween (and its chain) back to
//     the beginning, so it can be added again; a later link that was running leaves its juggler
//     (it reads as dropped until the chain comes back to it), so the chain replays from this one;
//   - `rewindAndDrop` does the same and completes the tween without calling onComplete;
//   - `jumpToEnd` finishes at once as if the time were up: end values, onUpdate, onComplete;
//   - `setOverwrite(true)` makes the juggler remove the other tweens of the target when this one is
//     added (off by default: several tweens may run on one target).

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/tween/Animatable.h"
#include "runtime/tween/Transitions.h"

namespace rt {

class Tween : public Animatable {
public:
    explicit Tween(double duration, std::string_view transition = "linear");
    Tween(std::weak_ptr<void> target, double duration, std::string_view transition = "linear");
    template <class T>
    Tween(const std::shared_ptr<T>& target, double duration, std::string_view transition = "linear")
        : Tween(std::weak_ptr<void>(std::static_pointer_cast<void>(target)), duration, transition) {}

    Tween& animate(std::function<float()> getter, std::function<void(float)> setter, float endValue);
    template <class T, class U>
    Tween& animate(T* object, float (U::*getter)() const, void (U::*setter)(float), float endValue) {
        return animate([object, getter] { return (object->*getter)(); },
                       [object, setter](float v) { (object->*setter)(v); }, endValue);
    }

    void setOnStart(std::function<void()> fn) { _onStart = std::move(fn); }
    void setOnUpdate(std::function<void()> fn) { _onUpdate = std::move(fn); }
    void setOnComplete(std::function<void()> fn) { _onComplete = std::move(fn); }

    double totalTime() const { return _totalTime; }
    // Seconds since the delay ended (negative while waiting), at most totalTime.
    double currentTime() const { return _currentTime; }
    // 0..1 along the duration.
    double progress() const;
    double delay() const { return _delay; }
    // While waiting, moves the start so that the tween waits `delay` seconds from its beginning.
    void setDelay(double delay);
    const std::string& transitionName() const { return _transitionName; }
    void setTransition(std::string_view name);

    bool isStarted() const { return _started; }
    bool isComplete() const override { return _complete; }
    bool paused() const { return _paused; }
    void setPaused(bool paused) { _paused = paused; }
    bool overwrite() const { return _overwrite; }
    void setOverwrite(bool overwrite) { _overwrite = overwrite; }
    bool hasTarget() const { return _hasTarget; }
    const std::weak_ptr<void>& target() const { return _target; }
    // True when this tween was made for the object owning `target`.
    bool isTweening(const std::weak_ptr<void>& target) const;

    const std::shared_ptr<Tween>& nextTween() const { return _next; }
    void setNextTween(std::shared_ptr<Tween> next) { _next = std::move(next); }
    // Seconds of the last advance that were not needed to complete (carried into the next tween).
    double overshoot() const { return _overshoot; }
    // True when the tween was dropped (rewindAndDrop): the chain does not go on.
    bool dropped() const { return _dropped; }

    void advanceTime(double seconds) override;
    void rewind();
    // Back to the beginning without touching the properties (start values are read again when the
    // delay ends); the juggler does this to a finished tween that a chain comes back to.
    void restart();
    void rewindAndDrop();
    void jumpToEnd();

private:
    struct Property {
        std::function<float()> get;
        std::function<void(float)> set;
        float start = 0;
        float end = 0;
    };
    bool targetAlive() const;
    void rewindLink(bool head);
    void applyRatio(float eased);

    std::weak_ptr<void> _target;
    bool _hasTarget = false;
    double _totalTime;
    double _currentTime = 0;
    double _delay = 0;
    double _overshoot = 0;
    std::string _transitionName;
    Transition _transition;
    std::vector<Property> _properties;
    std::function<void()> _onStart, _onUpdate, _onComplete;
    std::shared_ptr<Tween> _next;
    bool _started = false, _complete = false, _paused = false, _overwrite = false, _dropped = false;
    bool _rewinding = false;
};

}  // namespace rt
