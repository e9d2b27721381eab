#pragma once

// The description of a particle emitter, read from and written to the widely used particle-designer
// XML attribute format (".pex" files). The root element is <particleEmitterConfig>; each parameter
// is one child element whose attributes carry the value:
//   numbers      <speed value="120"/>
//   points       <gravity x="0" y="-90"/>            (also <sourcePositionVariance x= y=/>)
//   colours      <startColor red="1" green="0.5" blue="0" alpha="1"/>   (each 0..1)
// Element names are matched without regard to case ("FinishParticleSizeVariance" is common).
// Absent elements take the defaults below; unknown elements (<texture>, <sourcePosition>, ...) are
// ignored, since the texture and the emitter position come from the code that makes the emitter.
//
// Example, as written by toXml():
//   <particleEmitterConfig>
//     <emitterType value="0"/> <maxParticles value="50"/> <particleLifeSpan value="1"/>
//     <speed value="100"/> <angle value="270"/> <angleVariance value="30"/> <gravity x="0" y="50"/>
//     <startColor red="1" green="1" blue="1" alpha="1"/> <finishColor red="1" green="1" blue="1" alpha="0"/>
//     <startParticleSize value="16"/> <finishParticleSize value="4"/> <duration value="-1"/> ...
//   </particleEmitterConfig>
//
// Meaning: particles are born at the emitter point offset by ±sourcePositionVariance, at a rate
// of maxParticles / particleLifeSpan per second, and live particleLifeSpan ± variance seconds.
// Gravity emitters (emitterType 0) throw particles at `speed` in direction `angle` (degrees,
// 0 = +x, 90 = +y, which points down on screen) and accelerate them by gravity plus radial and
// tangential acceleration about their birth point. Radial emitters (emitterType 1) move particles
// on a circle about the emitter from maxRadius to minRadius while turning rotatePerSecond degrees
// a second. Size (in pixels, of the texture's width), rotation (degrees) and colour run linearly
// from their start to their finish value over a particle's life. Every "...Variance" widens its
// value by a uniform amount in ±variance. "duration" (seconds, -1 = no end) is kept for the
// content's reference; an emitter's running time comes from the code that starts it.
// blendFuncSource/blendFuncDestination are GL blend factor numbers (1 and 771 draw normally,
// 770 and 1 or 1 and 1 add).
//
// parse() bounds the text size and maxParticles, requires finite numbers, and fails with
// ParticleFormatError; toXml() writes every parameter, so parse(toXml(d)) == d.

#include <stdexcept>
#include <string>
#include <string_view>

namespace rt::particles {

class ParticleFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct ParticleColor {
    double red = 1, green = 1, blue = 1, alpha = 1;
    bool operator==(const ParticleColor&) const = default;
};

enum class EmitterType { Gravity = 0, Radial = 1 };

struct ParticleDescription {
    static constexpr std::size_t MAX_XML_BYTES = 1u << 20;
    static constexpr int MAX_PARTICLES = 10000;

    EmitterType emitterType = EmitterType::Gravity;
    int maxParticles = 100;
    double lifespan = 1, lifespanVariance = 0;
    double emitterXVariance = 0, emitterYVariance = 0;
    double speed = 0, speedVariance = 0;
    double angle = 0, angleVariance = 0;  // degrees
    double gravityX = 0, gravityY = 0;
    double radialAcceleration = 0, radialAccelerationVariance = 0;
    double tangentialAcceleration = 0, tangentialAccelerationVariance = 0;
    double maxRadius = 0, maxRadiusVariance = 0, minRadius = 0, minRadiusVariance = 0;
    double rotatePerSecond = 0, rotatePerSecondVariance = 0;  // degrees
    ParticleColor startColor{1, 1, 1, 1}, startColorVariance{0, 0, 0, 0};
    ParticleColor endColor{1, 1, 1, 1}, endColorVariance{0, 0, 0, 0};
    double startSize = 10, startSizeVariance = 0, endSize = 10, endSizeVariance = 0;
    double startRotation = 0, startRotationVariance = 0, endRotation = 0, endRotationVariance = 0;
    double duration = -1;
    int blendFuncSource = 1, blendFuncDestination = 771;

    bool operator==(const ParticleDescription&) const = default;

    static ParticleDescription parse(std::string_view xmlText);
    std::string toXml() const;

    // Particles born per second: maxParticles / lifespan.
    double emissionRate() const { return lifespan > 0 ? maxParticles / lifespan : 0; }
};

}  // namespace rt::particles
