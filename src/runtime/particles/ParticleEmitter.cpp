#include "runtime/particles/ParticleEmitter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace rt::particles {

namespace {

constexpr double DEG = std::numbers::pi / 180;

double clamp01(double v) {
    return std::clamp(v, 0.0, 1.0);
}

}  // namespace

double ParticleRandom::next() {
    uint64_t z = (_state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    return static_cast<double>(z >> 11) * 0x1.0p-53;
}

ParticleEmitter::ParticleEmitter(ParticleDescription description, uint64_t seed)
    : _description(std::move(description)), _random(seed) {}

void ParticleEmitter::start(double duration) {
    if (!(duration > 0)) duration = 0;
    _emissionTime = duration;
    _frameTime = 0;
    _started = true;
    _completed = false;
}

void ParticleEmitter::stop(bool clearParticles) {
    _emissionTime = 0;
    if (clearParticles) clear();
}

void ParticleEmitter::populate(int n) {
    for (int i = 0; i < n && numParticles() < ParticleDescription::MAX_PARTICLES; ++i) spawn();
}

bool ParticleEmitter::spawn() {
    const auto& d = _description;
    auto& r = _random;
    double life = d.lifespan + d.lifespanVariance * r.spread();
    if (life <= 0) return false;

    Particle p;
    p.totalTime = life;
    p.x = _emitterX + d.emitterXVariance * r.spread();
    p.y = _emitterY + d.emitterYVariance * r.spread();
    p.startX = _emitterX;
    p.startY = _emitterY;

    double angle = (d.angle + d.angleVariance * r.spread()) * DEG;
    double speed = d.speed + d.speedVariance * r.spread();
    p.velocityX = speed * std::cos(angle);
    p.velocityY = speed * std::sin(angle);
    p.radialAcceleration = d.radialAcceleration + d.radialAccelerationVariance * r.spread();
    p.tangentialAcceleration = d.tangentialAcceleration + d.tangentialAccelerationVariance * r.spread();

    p.emitRadius = d.maxRadius + d.maxRadiusVariance * r.spread();
    p.emitRadiusDelta = (d.minRadius + d.minRadiusVariance * r.spread() - p.emitRadius) / life;
    p.emitRotation = angle;
    p.emitRotationDelta = (d.rotatePerSecond + d.rotatePerSecondVariance * r.spread()) * DEG;

    double startSize = std::max(0.1, d.startSize + d.startSizeVariance * r.spread());
    double endSize = std::max(0.1, d.endSize + d.endSizeVariance * r.spread());
    p.size = startSize;
    p.sizeDelta = (endSize - startSize) / life;

    double startRotation = (d.startRotation + d.startRotationVariance * r.spread()) * DEG;
    double endRotation = (d.endRotation + d.endRotationVariance * r.spread()) * DEG;
    p.rotation = startRotation;
    p.rotationDelta = (endRotation - startRotation) / life;

    auto channel = [&](double start, double startVar, double end, double endVar, double& value,
                       double& delta) {
        double s = clamp01(start + startVar * r.spread());
        double e = clamp01(end + endVar * r.spread());
        value = s;
        delta = (e - s) / life;
    };
    channel(d.startColor.red, d.startColorVariance.red, d.endColor.red, d.endColorVariance.red, p.color.red,
            p.colorDelta.red);
    channel(d.startColor.green, d.startColorVariance.green, d.endColor.green, d.endColorVariance.green,
            p.color.green, p.colorDelta.green);
    channel(d.startColor.blue, d.startColorVariance.blue, d.endColor.blue, d.endColorVariance.blue,
            p.color.blue, p.colorDelta.blue);
    channel(d.startColor.alpha, d.startColorVariance.alpha, d.endColor.alpha, d.endColorVariance.alpha,
            p.color.alpha, p.colorDelta.alpha);

    _particles.push_back(p);
    return true;
}

void ParticleEmitter::advanceParticle(Particle& p, double seconds) const {
    double t = std::min(seconds, p.totalTime - p.currentTime);
    if (t <= 0) return;
    p.currentTime += t;
    if (_description.emitterType == EmitterType::Radial) {
        p.emitRotation += p.emitRotationDelta * t;
        p.emitRadius += p.emitRadiusDelta * t;
        p.x = _emitterX - std::cos(p.emitRotation) * p.emitRadius;
        p.y = _emitterY - std::sin(p.emitRotation) * p.emitRadius;
    } else {
        double dx = p.x - p.startX, dy = p.y - p.startY;
        double dist = std::sqrt(dx * dx + dy * dy);
        if (dist < 0.01) dist = 0.01;
        double radialX = dx / dist, radialY = dy / dist;
        double tangentialX = -radialY, tangentialY = radialX;
        double ax =
            radialX * p.radialAcceleration + tangentialX * p.tangentialAcceleration + _description.gravityX;
        double ay =
            radialY * p.radialAcceleration + tangentialY * p.tangentialAcceleration + _description.gravityY;
        p.velocityX += ax * t;
        p.velocityY += ay * t;
        p.x += p.velocityX * t;
        p.y += p.velocityY * t;
    }
    p.size += p.sizeDelta * t;
    p.rotation += p.rotationDelta * t;
    p.color.red += p.colorDelta.red * t;
    p.color.green += p.colorDelta.green * t;
    p.color.blue += p.colorDelta.blue * t;
    p.color.alpha += p.colorDelta.alpha * t;
}

void ParticleEmitter::removeDead() {
    std::erase_if(_particles, [](const Particle& p) { return p.currentTime >= p.totalTime; });
}

bool ParticleEmitter::advanceTime(double seconds) {
    if (!(seconds > 0)) seconds = 0;
    for (auto& p : _particles) advanceParticle(p, seconds);
    removeDead();

    if (_emissionTime > 0) {
        double rate = _description.emissionRate();
        if (rate > 0) {
            double between = 1 / rate;
            _frameTime += seconds;
            // A step tries at most maxParticles births, however long it was.
            for (int tries = 0; _frameTime > 0 && numParticles() < _description.maxParticles &&
                                tries < _description.maxParticles;
                 ++tries) {
                if (spawn()) advanceParticle(_particles.back(), _frameTime);
                _frameTime -= between;
            }
            // Births a full emitter could not take are not owed later.
            if (_frameTime > 0) _frameTime = 0;
            removeDead();
        }
        if (_emissionTime != INFINITE) _emissionTime = std::max(0.0, _emissionTime - seconds);
    }

    if (_started && !_completed && _emissionTime <= 0 && _particles.empty()) {
        _completed = true;
        return true;
    }
    return false;
}

}  // namespace rt::particles
