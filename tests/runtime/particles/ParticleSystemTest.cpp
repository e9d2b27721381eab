/*
 * Checks the particle system as a display object: a juggler advances it, it dispatches a
 * completion event when its emission has died out, and a painter draws it as textured quads.
 * Drawing goes to a recording backend, so the corners and colours of the quads can be read back as
 * numbers.
 */
#include "runtime/particles/ParticleSystem.h"

#include <gtest/gtest.h>

#include "runtime/display/Texture.h"
#include "runtime/render/Painter.h"
#include "runtime/render/RecordingBackend.h"
#include "runtime/tween/Juggler.h"

using namespace rt::particles;

namespace {

// Start and end size are equal, so a quad's size does not depend on the particle's age.
ParticleDescription steady() {
    ParticleDescription d;
    d.maxParticles = 8;
    d.lifespan = 1;
    d.startSize = 16;
    d.endSize = 16;
    return d;
}

std::shared_ptr<rt::Texture> texture(int w, int h) {
    return rt::Texture::fromBitmap(rt::Bitmap(w, h, 0xFFFFFFFF));
}

constexpr double STEP = 0.125;

}  // namespace

TEST(ParticleSystem, CompletesOnceOnTheJugglerWhenTheLastParticleIsGone) {
    auto ps = std::make_shared<ParticleSystem>(steady(), texture(8, 8), 1);
    rt::Juggler juggler;
    juggler.add(ps);
    int completions = 0, particlesAtCompletion = -1;
    // Captures ps by reference. A copy of the shared pointer held by the system's own listener
    // would keep the system alive through itself.
    auto sub = ps->addEventListener(rt::Event::COMPLETE, [&](rt::Event&) {
        ++completions;
        // Read inside the event, because a count taken after the loop would be 0 even if the event
        // had come too early.
        particlesAtCompletion = ps->numParticles();
    });
    ps->start(0.5);
    for (int i = 0; i < 40; ++i) juggler.advanceTime(STEP);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(particlesAtCompletion, 0);
}

TEST(ParticleSystem, CompleteListenerMayRemoveAndDisposeTheSystem) {
    auto ps = std::make_shared<ParticleSystem>(steady(), texture(8, 8), 1);
    rt::Juggler juggler;
    juggler.add(ps);
    auto sub = ps->addEventListener(rt::Event::COMPLETE, [&](rt::Event&) {
        // Runs while the juggler is advancing this very system, so both removal and disposal must
        // be tolerated in the middle of a step. The remaining steps then run without it.
        juggler.remove(ps.get());
        ps->dispose();
    });
    ps->start(STEP);
    for (int i = 0; i < 20; ++i) juggler.advanceTime(STEP);
    EXPECT_TRUE(ps->isDisposed());
    EXPECT_FALSE(juggler.contains(ps.get()));
}

TEST(ParticleSystem, BuildsFromDescriptionXmlAndFailsCleanlyOnBadXml) {
    auto d = steady();
    d.emitterXVariance = 3;
    ParticleSystem ps(d.toXml(), texture(8, 8), 2);
    EXPECT_EQ(ps.emitter().description(), d);
    EXPECT_THROW(ParticleSystem("<nope/>", texture(8, 8), 2), ParticleFormatError);
}

TEST(ParticleSystem, DrawsOneTintedQuadPerParticleAroundItsPosition) {
    auto d = steady();
    // With equal start and end colours the tint stays fixed over the particle's life.
    d.startColor = {1, 0, 0, 0.5};
    d.endColor = d.startColor;
    auto ps = std::make_shared<ParticleSystem>(d, texture(8, 4), 1);
    ps->setEmitterX(50);
    ps->setEmitterY(30);
    ps->populate(3);
    ps->setX(100);  // the system's own position moves the drawing, not the emitter
    rt::RecordingBackend backend;
    rt::Painter painter(backend);
    painter.beginFrame(200, 100, 0);
    painter.drawObject(*ps);
    painter.endFrame();
    ASSERT_EQ(backend.quads().size(), 3u);
    const auto& q = backend.quads()[0];
    // 16 wide; the texture's 2:1 shape keeps the quad 8 high; centred on (150, 30).
    EXPECT_FLOAT_EQ(q.vertices[0].x, 142);
    // Corners 0 and 3 are opposite. The centre is x 50 + 100 = 150 and y 30, so they lie 8 to each
    // side and 4 above and below.
    EXPECT_FLOAT_EQ(q.vertices[0].y, 26);
    EXPECT_FLOAT_EQ(q.vertices[3].x, 158);
    EXPECT_FLOAT_EQ(q.vertices[3].y, 34);
    // The colour is packed with alpha in the top byte, then red, then green and blue. Alpha 0.5 x
    // 255 = 127.5 rounds to 128, and red stays 255, so it is not multiplied by alpha.
    EXPECT_EQ(q.vertices[0].color >> 24, 128u);
    EXPECT_EQ((q.vertices[0].color >> 16) & 0xff, 255u);
    EXPECT_EQ(q.vertices[0].color & 0xffff, 0u);
}

TEST(ParticleSystem, AdditiveDescriptionsDrawAdded) {
    auto d = steady();
    d.blendFuncSource = 770;
    d.blendFuncDestination = 1;
    ParticleSystem add(d, texture(8, 8), 1);
    EXPECT_EQ(add.blendMode(), rt::BlendMode::Add);
    ParticleSystem normal(steady(), texture(8, 8), 1);
    // Without such a blend pair the mode stays unset; it is not forced to a normal mode.
    EXPECT_FALSE(normal.blendMode().has_value());
}
