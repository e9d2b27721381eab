#pragma once

// A particle emitter on the display list: a ParticleEmitter drawn as one textured quad per
// particle (centred on the particle, `size` pixels wide, turned by its rotation, tinted by its
// colour and alpha). The emitter point (emitterX, emitterY) is in the system's own space and is
// separate from the object's x, y, scale and alpha, which place and fade the whole system.
//
// Time comes from advanceTime (put the system on a juggler, which keeps it weakly). When a started
// emission has ended and its last particle is gone the system raises Event::COMPLETE ("complete")
// once; a listener may remove or dispose it. Particles take no touches. Additive descriptions
// (destination blend factor 1) draw with BlendMode::Add.

#include <cstdint>
#include <memory>
#include <string_view>

#include "runtime/display/DisplayObject.h"
#include "runtime/particles/ParticleEmitter.h"
#include "runtime/tween/Animatable.h"

namespace rt {
class Texture;
}

namespace rt::particles {

class ParticleSystem : public DisplayObject, public Animatable {
public:
    static constexpr double INFINITE = ParticleEmitter::INFINITE;

    // From description XML; throws ParticleFormatError. Without a seed the random source is seeded
    // from the system's entropy.
    ParticleSystem(std::string_view descriptionXml, std::shared_ptr<Texture> texture);
    ParticleSystem(std::string_view descriptionXml, std::shared_ptr<Texture> texture, uint64_t seed);
    ParticleSystem(const ParticleDescription& description, std::shared_ptr<Texture> texture, uint64_t seed);

    // Emits for `duration` seconds, or until stop().
    void start(double duration = INFINITE) { _emitter.start(duration); }
    void stop(bool clearParticles = true);
    void clear();
    void populate(int n);

    bool isEmitting() const { return _emitter.isEmitting(); }
    bool isComplete() const override { return false; }
    int numParticles() const { return _emitter.numParticles(); }

    double emitterX() const { return _emitter.emitterX(); }
    double emitterY() const { return _emitter.emitterY(); }
    void setEmitterX(double v) { _emitter.setEmitterX(v); }
    void setEmitterY(double v) { _emitter.setEmitterY(v); }
    double emitterXVariance() const { return _emitter.emitterXVariance(); }
    double emitterYVariance() const { return _emitter.emitterYVariance(); }
    void setEmitterXVariance(double v) { _emitter.setEmitterXVariance(v); }
    void setEmitterYVariance(double v) { _emitter.setEmitterYVariance(v); }

    const std::shared_ptr<Texture>& texture() const { return _texture; }
    void setTexture(std::shared_ptr<Texture> texture);
    const ParticleEmitter& emitter() const { return _emitter; }

    void advanceTime(double seconds) override;
    bool keptWeakly() const override { return true; }

    void render(Painter& painter) override;
    Rect getBounds(const DisplayObject* targetSpace) const override;
    DisplayObject* hitTest(Point) override { return nullptr; }

protected:
    void onDispose() override;

private:
    ParticleEmitter _emitter;
    std::shared_ptr<Texture> _texture;
};

}  // namespace rt::particles
