#pragma once

// The simulation behind a particle system, free of any display: it owns its particles and a
// seeded random source, births particles at the emitter point while it emits, moves and ages them
// on advanceTime(seconds), and reports (by the return value of advanceTime) the one step at which
// a started emission has ended and its last particle is gone.
//
// Emission runs from start(duration) until the duration is used up or stop() is called; start()
// without a duration runs until stop(). Particles are born at the description's emission rate up
// to maxParticles alive at once; populate(n) adds n at once beyond that limit (up to
// ParticleDescription::MAX_PARTICLES). Positions are in the emitter's own space; the emitter
// point can move at any time and only affects particles born later (radial emitters circle the
// current emitter point).

#include <cstdint>
#include <limits>
#include <vector>

#include "runtime/particles/ParticleDescription.h"

namespace rt::particles {

// A small deterministic generator (splitmix64): the same seed gives the same particles.
class ParticleRandom {
public:
    explicit ParticleRandom(uint64_t seed) : _state(seed) {}
    // Uniform in [0, 1).
    double next();
    // Uniform in [-1, 1).
    double spread() { return next() * 2 - 1; }

private:
    uint64_t _state;
};

struct Particle {
    double x = 0, y = 0;
    double startX = 0, startY = 0;
    double velocityX = 0, velocityY = 0;
    double radialAcceleration = 0, tangentialAcceleration = 0;
    double emitRadius = 0, emitRadiusDelta = 0, emitRotation = 0, emitRotationDelta = 0;
    double size = 0, sizeDelta = 0;
    double rotation = 0, rotationDelta = 0;  // radians
    ParticleColor color, colorDelta;
    double currentTime = 0, totalTime = 0;
};

class ParticleEmitter {
public:
    static constexpr double INFINITE = std::numeric_limits<double>::max();

    ParticleEmitter(ParticleDescription description, uint64_t seed);

    void start(double duration = INFINITE);
    // Ends emission; the particles out either vanish (clearParticles) or live out their lives.
    void stop(bool clearParticles = true);
    void clear() { _particles.clear(); }
    // Adds n particles at once at the emitter point.
    void populate(int n);

    // Moves time on by `seconds`; true exactly once per start, at the step where emission has
    // ended and no particle is left.
    bool advanceTime(double seconds);

    bool isEmitting() const { return _emissionTime > 0; }
    bool isComplete() const { return _completed; }
    int numParticles() const { return static_cast<int>(_particles.size()); }
    const std::vector<Particle>& particles() const { return _particles; }

    double emitterX() const { return _emitterX; }
    double emitterY() const { return _emitterY; }
    void setEmitterX(double v) { _emitterX = v; }
    void setEmitterY(double v) { _emitterY = v; }
    double emitterXVariance() const { return _description.emitterXVariance; }
    double emitterYVariance() const { return _description.emitterYVariance; }
    void setEmitterXVariance(double v) { _description.emitterXVariance = v; }
    void setEmitterYVariance(double v) { _description.emitterYVariance = v; }

    const ParticleDescription& description() const { return _description; }

private:
    bool spawn();
    void advanceParticle(Particle& p, double seconds) const;
    void removeDead();

    ParticleDescription _description;
    ParticleRandom _random;
    std::vector<Particle> _particles;
    double _emitterX = 0, _emitterY = 0;
    double _emissionTime = 0;
    double _frameTime = 0;
    bool _started = false;
    bool _completed = false;
};

}  // namespace rt::particles
