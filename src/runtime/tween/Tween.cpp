#include "runtime/tween/Tween.h"

#include <algorithm>
#include <stdexcept>

namespace rt {

Tween::Tween(double duration, std::string_view transition) : _totalTime(std::max(0.0, duration)) {
    setTransition(transition);
}

Tween::Tween(std::weak_ptr<void> target, double duration, std::string_view transition)
    : Tween(duration, transition) {
    _target = std::move(target);
    _hasTarget = true;
}

void Tween::setTransition(std::string_view name) {
    _transition = Transitions::get(name);
    _transitionName = name.empty() ? "linear" : std::string(name);
}

Tween& Tween::animate(std::function<float()> getter, std::function<void(float)> setter, float endValue) {
    if (!getter || !setter) throw std::invalid_argument("[Tween] a property needs a getter and a setter");
    _properties.push_back({std::move(getter), std::move(setter), 0, endValue});
    if (_started) _properties.back().start = _properties.back().get();
    return *this;
}

double Tween::progress() const {
    if (_totalTime <= 0) return _currentTime >= 0 && _started ? 1.0 : 0.0;
    return std::clamp(_currentTime / _totalTime, 0.0, 1.0);
}

void Tween::setDelay(double delay) {
    delay = std::max(0.0, delay);
    if (!_started) _currentTime = _currentTime + _delay - delay;
    _delay = delay;
}

bool Tween::isTweening(const std::weak_ptr<void>& target) const {
    return _hasTarget && !_target.owner_before(target) && !target.owner_before(_target);
}

bool Tween::targetAlive() const {
    return !_hasTarget || !_target.expired();
}

void Tween::applyRatio(float eased) {
    if (!targetAlive()) return;
    for (auto& p : _properties) p.set(p.start + (p.end - p.start) * eased);
}

void Tween::advanceTime(double seconds) {
    _overshoot = 0;
    if (_complete || _paused || seconds <= 0) return;
    if (!targetAlive()) {
        _complete = true;
        _dropped = true;
        return;
    }
    double previous = _currentTime;
    double rest = _totalTime - _currentTime;
    _overshoot = seconds > rest ? seconds - rest : 0;
    // Reaching the end is decided on the time left, not on the sum, which may fall short of the
    // total by a rounding step after a delay.
    _currentTime = seconds >= rest ? _totalTime : std::min(_totalTime, _currentTime + seconds);
    if (_currentTime < 0 || (_currentTime == 0 && _totalTime > 0)) return;
    if (!_started || previous < 0) {
        if (!_started) {
            _started = true;
            for (auto& p : _properties) p.start = p.get();
            if (_onStart) {
                auto fn = _onStart;
                fn();
            }
        }
    }
    float ratio = _totalTime > 0 ? static_cast<float>(_currentTime / _totalTime) : 1.0f;
    applyRatio(_transition(ratio));
    if (_onUpdate) {
        auto fn = _onUpdate;
        fn();
    }
    if (_currentTime >= _totalTime) {
        _complete = true;
        if (_onComplete) {
            auto fn = _onComplete;
            fn();
        }
    }
}

void Tween::restart() {
    _currentTime = -_delay;
    _started = _complete = _dropped = false;
    _overshoot = 0;
}

void Tween::rewind() {
    rewindLink(true);
}

void Tween::rewindLink(bool head) {
    if (_rewinding) return;  // a chain that loops back to this tween
    _rewinding = true;
    // Later links first, so that the first link's start values are the ones left in place.
    if (_next) _next->rewindLink(false);
    _rewinding = false;
    if (_started) applyRatio(_transition(0));
    restart();
    // A later link that was running leaves its juggler: the chain adds it again when the link
    // before it completes.
    if (!head) _complete = _dropped = true;
}

void Tween::rewindAndDrop() {
    if (_started) applyRatio(_transition(0));
    _currentTime = -_delay;
    _started = false;
    _complete = true;
    _dropped = true;
    _overshoot = 0;
}

void Tween::jumpToEnd() {
    if (_complete) return;
    bool wasPaused = _paused;
    _paused = false;
    double rest = _totalTime - _currentTime;
    advanceTime(rest > 0 ? rest : 1e-9);
    _overshoot = 0;
    _paused = wasPaused;
}

}  // namespace rt
