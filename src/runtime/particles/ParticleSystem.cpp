/*
 * Puts a free-standing particle simulation on the display list. Calls that change what is visible
 * go to the emitter and are followed by contentChanged(), while rendering and bounds read the
 * emitter's particles back and keep no copy. Time enters through advanceTime, which steps the
 * emitter and passes on its one-time completion as an event. The texture supplies the image and
 * the aspect ratio of the quads; the emitter knows nothing of it.
 */
#include "runtime/particles/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <random>

#include "runtime/display/Texture.h"
#include "runtime/events/Event.h"
#include "runtime/render/Painter.h"

namespace rt::particles {

namespace {

uint64_t entropySeed() {
    // The first draw is widened before the shift, because shifting a 32-bit value by 32 is
    // undefined; the second fills the low half.
    std::random_device device;
    return uint64_t(device()) << 32 | device();
}

// Clamping comes before scaling so that a colour pushed out of range by its deltas cannot wrap
// round in the byte: 1.2 gives 255, -0.1 gives 0, and 0.5 gives 127.5, rounded to 128.
uint8_t channel(double v) {
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255));
}

bool additive(const ParticleDescription& d) {
    return d.blendFuncDestination == 1;
}

}  // namespace

ParticleSystem::ParticleSystem(std::string_view descriptionXml, std::shared_ptr<Texture> texture)
    : ParticleSystem(ParticleDescription::parse(descriptionXml), std::move(texture), entropySeed()) {}

ParticleSystem::ParticleSystem(std::string_view descriptionXml, std::shared_ptr<Texture> texture,
                               uint64_t seed)
    : ParticleSystem(ParticleDescription::parse(descriptionXml), std::move(texture), seed) {}

ParticleSystem::ParticleSystem(const ParticleDescription& description, std::shared_ptr<Texture> texture,
                               uint64_t seed)
    : _emitter(description, seed), _texture(std::move(texture)) {
    if (additive(description)) setBlendMode(BlendMode::Add);
    setTouchable(false);
}

void ParticleSystem::stop(bool clearParticles) {
    _emitter.stop(clearParticles);
    contentChanged();
}

void ParticleSystem::clear() {
    _emitter.clear();
    contentChanged();
}

void ParticleSystem::populate(int n) {
    _emitter.populate(n);
    contentChanged();
}

void ParticleSystem::setTexture(std::shared_ptr<Texture> texture) {
    _texture = std::move(texture);
    contentChanged();
}

// With the texture released, a later render() returns at its first test.
void ParticleSystem::onDispose() {
    _emitter.stop(true);
    _texture.reset();
}

void ParticleSystem::advanceTime(double seconds) {
    if (isDisposed()) return;
    // Taken before the step, so that the step in which the last particle dies (1 before, 0 after)
    // still reports a change and the old picture is cleared.
    bool hadParticles = _emitter.numParticles() > 0;
    bool completed = _emitter.advanceTime(seconds);
    if (hadParticles || _emitter.numParticles() > 0) contentChanged();
    // Stays last: a listener may dispose the system, so no member is used after it.
    if (completed) dispatchEventWith(Event::COMPLETE);
}

void ParticleSystem::render(Painter& painter) {
    if (!_texture || _texture->isDisposed() || _emitter.numParticles() == 0) return;
    // The lower limit keeps the division defined for a texture of zero width.
    const float texW = std::max(_texture->width(), 1e-3f);
    const float aspect = _texture->height() / texW;
    std::array<Vertex, 4> quad;
    for (const auto& p : _emitter.particles()) {
        const float hw = static_cast<float>(p.size) / 2;
        // Height follows the texture's shape: size 20 with a 64 by 32 texture gives half extents
        // of 10 and 5.
        const float hh = hw * aspect;
        const float c = static_cast<float>(std::cos(p.rotation)),
                    s = static_cast<float>(std::sin(p.rotation));
        const uint32_t argb = uint32_t(channel(p.color.alpha)) << 24 | uint32_t(channel(p.color.red)) << 16 |
                              uint32_t(channel(p.color.green)) << 8 | channel(p.color.blue);
        const float cx = static_cast<float>(p.x), cy = static_cast<float>(p.y);
        // Row by row from the upper left, which is why u is 1 for corners 1 and 3 and v is 1 for
        // corners 2 and 3.
        const float corners[4][2] = {{-hw, -hh}, {hw, -hh}, {-hw, hh}, {hw, hh}};
        for (int i = 0; i < 4; ++i) {
            quad[i].x = cx + corners[i][0] * c - corners[i][1] * s;
            quad[i].y = cy + corners[i][0] * s + corners[i][1] * c;
            quad[i].u = (i == 1 || i == 3) ? 1.f : 0.f;
            quad[i].v = (i >= 2) ? 1.f : 0.f;
            quad[i].color = argb;
        }
        painter.addQuad(_texture.get(), quad);
    }
}

Rect ParticleSystem::getBounds(const DisplayObject* targetSpace) const {
    // Without particles the loop below would leave infinite limits, so the bounds shrink to the
    // emitter point.
    if (_emitter.numParticles() == 0) {
        Rect at{static_cast<float>(_emitter.emitterX()), static_cast<float>(_emitter.emitterY()), 0, 0};
        return boundsOfLocalRect(at, targetSpace);
    }
    float aspect = _texture && _texture->width() > 0 ? _texture->height() / _texture->width() : 1;
    float minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
    for (const auto& p : _emitter.particles()) {
        // The circle around the turned quad.
        float r = static_cast<float>(p.size) / 2 * std::sqrt(1 + aspect * aspect);
        minX = std::min(minX, static_cast<float>(p.x) - r);
        maxX = std::max(maxX, static_cast<float>(p.x) + r);
        minY = std::min(minY, static_cast<float>(p.y) - r);
        maxY = std::max(maxY, static_cast<float>(p.y) + r);
    }
    return boundsOfLocalRect({minX, minY, maxX - minX, maxY - minY}, targetSpace);
}

}  // namespace rt::particles
