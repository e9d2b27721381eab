/*
 * Steps the particle emitter by hand and checks how many particles are born, how they move and
 * age, and when emission completes. Time passes only through advanceTime(), whose result is true
 * on the step that completes a started emission. A fixed seed makes each run repeatable, and a
 * step that binary fractions hold without rounding lets the tests state exact step numbers.
 */
#include "runtime/particles/ParticleEmitter.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace rt::particles;

namespace {

// Eight births a second, each living one second: steps of 1/8 s give one birth a step, exactly.
ParticleDescription steady() {
    // The birth rate follows from these two: 8 particles / 1 s = 8 a second.
    ParticleDescription d;
    d.maxParticles = 8;
    d.lifespan = 1;
    return d;
}

// A power of two, so adding it up gives no rounding error and a life of 1 s ends on a definite
// step.
constexpr double STEP = 0.125;

}  // namespace

TEST(ParticleEmitter, EmitsAtItsRateUpToMaxParticles) {
    ParticleEmitter e(steady(), 1);
    e.start();
    std::vector<int> counts;
    for (int i = 0; i < 12; ++i) {
        EXPECT_FALSE(e.advanceTime(STEP));
        counts.push_back(e.numParticles());
    }
    // A birth each step, each particle gone when its one second is over: seven live at once.
    EXPECT_EQ(counts, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 7, 7, 7, 7, 7}));
    // A particle is removed as soon as its age reaches its life. The one born at step 1 starts
    // with 1/8 s of age and reaches 1 s at step 8, just as the eighth is born.
    for (const auto& p : e.particles()) EXPECT_LT(p.currentTime, p.totalTime);
}

TEST(ParticleEmitter, LivesLongerThanTheAverageNeverPassMaxParticles) {
    auto d = steady();
    // Lives can now reach about 1.9 s. At eight births a second that could leave some 15 alive, so
    // only the cap keeps the number at 8.
    d.lifespanVariance = 0.9;
    ParticleEmitter e(d, 5);
    e.start();
    int most = 0;
    for (int i = 0; i < 400; ++i) {
        // A 1.5 s frame makes 12 births due at once, more than the cap allows.
        e.advanceTime(i % 7 ? STEP : 1.5);  // now and then a long frame
        most = std::max(most, e.numParticles());
    }
    // Equality also shows that the limit is reached, not merely respected.
    EXPECT_EQ(most, 8);
}

TEST(ParticleEmitter, TimedEmissionCompletesOnceWhenTheLastParticleDies) {
    ParticleEmitter e(steady(), 1);
    // Half a second is four steps, hence four births.
    e.start(0.5);
    int completedAt = -1, completions = 0;
    // Runs far past the expected end, so a second completion would be counted.
    for (int step = 1; step <= 40; ++step) {
        if (e.advanceTime(STEP)) {
            ++completions;
            completedAt = step;
        }
        if (step == 4) {
            EXPECT_EQ(e.numParticles(), 4);
        }
        if (step == 5) {
            EXPECT_FALSE(e.isEmitting());
        }
    }
    // The last birth came at step 4 with 1/8 s of age; one second of life ends at step 11.
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(completedAt, 11);
    EXPECT_TRUE(e.isComplete());
}

TEST(ParticleEmitter, StopEndsEmissionAndEitherClearsOrLetsParticlesDie) {
    struct Row {
        const char* name;
        bool clear;
        int stepsToComplete;
    };
    // After clearing, the next advance completes. Otherwise the particle born at step 4 lives
    // until step 11, seven steps after the stop.
    const Row rows[] = {{"cleared", true, 1}, {"left to die", false, 7}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        ParticleEmitter e(steady(), 1);
        e.start();
        for (int i = 0; i < 4; ++i) e.advanceTime(STEP);
        e.stop(row.clear);
        EXPECT_FALSE(e.isEmitting());
        EXPECT_EQ(e.numParticles(), row.clear ? 0 : 4);
        int steps = 0;
        while (!e.advanceTime(STEP) && steps < 100) ++steps;
        // steps counts the advances that returned false, so the completing one is added. The bound
        // of 100 ends the loop if completion never comes.
        EXPECT_EQ(steps + 1, row.stepsToComplete);
        EXPECT_EQ(e.numParticles(), 0);
    }
}

TEST(ParticleEmitter, NeverStartedOrRestartedEmittersCompleteOnlyAfterAStart) {
    ParticleEmitter e(steady(), 1);
    EXPECT_FALSE(e.advanceTime(STEP));  // never started: nothing to complete
    e.start(STEP);
    int completions = 0;
    // The bool adds 0 or 1, so the sum is the number of completions.
    for (int i = 0; i < 20; ++i) completions += e.advanceTime(STEP);
    EXPECT_EQ(completions, 1);
    e.start(STEP);  // a new start may complete again
    for (int i = 0; i < 20; ++i) completions += e.advanceTime(STEP);
    EXPECT_EQ(completions, 2);
}

TEST(ParticleEmitter, SameSeedGivesTheSameParticles) {
    auto d = steady();
    d.emitterXVariance = 50;
    d.speed = 40;
    d.angleVariance = 180;
    // Each run builds a new emitter, so the random sequence depends on the seed alone.
    auto run = [&](uint64_t seed) {
        ParticleEmitter e(d, seed);
        e.start();
        for (int i = 0; i < 6; ++i) e.advanceTime(STEP);
        std::vector<double> xs;
        for (const auto& p : e.particles()) xs.push_back(p.x);
        return xs;
    };
    EXPECT_EQ(run(7), run(7));
    EXPECT_NE(run(7), run(8));
}

TEST(ParticleEmitter, BirthsFollowTheEmitterPointWithinItsVariance) {
    auto d = steady();
    d.maxParticles = 64;
    d.lifespan = 8;  // still eight births a second, none dying
    d.emitterXVariance = 10;
    ParticleEmitter e(d, 3);
    e.start();
    for (int i = 0; i < 8; ++i) e.advanceTime(STEP);
    e.setEmitterX(100);
    e.setEmitterY(-20);
    // Widens the spread from 10 to 14 for later births only; the first eight must stay within 10
    // of the old point.
    e.setEmitterXVariance(e.emitterXVariance() * 1.4);
    for (int i = 0; i < 8; ++i) e.advanceTime(STEP);
    ASSERT_EQ(e.numParticles(), 16);
    double widest = 0;
    // The index tells the two groups apart: births are appended in order and none die, so 0 to 7
    // came before the move and 8 to 15 after it.
    for (int i = 0; i < 16; ++i) {
        const auto& p = e.particles()[i];
        double centre = i < 8 ? 0 : 100;
        EXPECT_LE(std::abs(p.x - centre), i < 8 ? 10 : 14) << i;
        EXPECT_EQ(p.y, i < 8 ? 0 : -20) << i;
        // Without this a variance that had no effect would pass, since a distance of 0 is also
        // within the bounds.
        if (i >= 8) widest = std::max(widest, std::abs(p.x - centre));
    }
    EXPECT_GT(widest, 0);
}

TEST(ParticleEmitter, PopulateAddsAtOnceBeyondMaxParticlesWithinTheHardLimit) {
    ParticleEmitter e(steady(), 1);
    e.populate(1000);
    EXPECT_EQ(e.numParticles(), 1000);
    // 1000 particles are already alive, so this request would pass the hard limit and has to be
    // cut to what still fits.
    e.populate(ParticleDescription::MAX_PARTICLES);
    EXPECT_EQ(e.numParticles(), ParticleDescription::MAX_PARTICLES);
    EXPECT_FALSE(e.isEmitting());
}

TEST(ParticleEmitter, ParticlesMoveAndChangeOverTheirLives) {
    ParticleDescription d;
    d.lifespan = 2;
    d.gravityY = 10;
    d.speed = 4;
    d.angle = 0;
    d.startSize = 20;
    d.endSize = 10;
    d.startColor = {1, 1, 1, 1};
    d.endColor = {0, 1, 1, 0};
    d.endRotation = 90;
    ParticleEmitter e(d, 1);
    e.populate(1);
    // One second is half the life, so size, colour and rotation stand midway. Gravity is added to
    // the velocity before the move: 10 x 1 s x 1 s = 10, where moving first would leave y at 0.
    e.advanceTime(1);
    ASSERT_EQ(e.numParticles(), 1);
    const auto& p = e.particles()[0];
    EXPECT_DOUBLE_EQ(p.x, 4);      // moving right at speed 4
    EXPECT_DOUBLE_EQ(p.y, 10);     // the velocity gained this step, over this step
    EXPECT_DOUBLE_EQ(p.size, 15);  // half way from 20 to 10
    EXPECT_DOUBLE_EQ(p.color.alpha, 0.5);
    EXPECT_DOUBLE_EQ(p.color.red, 0.5);
    // The description gives degrees, the particle holds radians: half of 90 degrees is pi / 4.
    EXPECT_NEAR(p.rotation, 3.14159265358979 / 4, 1e-12);
    e.advanceTime(1);
    // The age is now 2 s, equal to the life, and that already removes the particle.
    EXPECT_EQ(e.numParticles(), 0);
}

TEST(ParticleEmitter, RadialParticlesCircleTheEmitterTowardsTheMinimumRadius) {
    ParticleDescription d;
    d.emitterType = EmitterType::Radial;
    d.lifespan = 1;
    d.maxRadius = 100;
    d.minRadius = 0;
    d.angle = 0;
    d.rotatePerSecond = 90;
    ParticleEmitter e(d, 1);
    e.setEmitterX(50);
    e.populate(1);
    e.advanceTime(0.5);
    const auto& p = e.particles()[0];
    // Half its life: radius 50, turned 45 degrees from the start angle.
    EXPECT_NEAR(std::hypot(p.x - 50, p.y), 50, 1e-9);
    // The particle sits opposite its angle, at the centre minus radius times cosine and sine, so
    // both offsets are negated to get the angle back. 90 degrees a second for 0.5 s is 45.
    EXPECT_NEAR(std::atan2(-p.y, -(p.x - 50)), 3.14159265358979 / 4, 1e-9);
}

TEST(ParticleEmitter, DegenerateDescriptionsEmitNothingAndStillComplete) {
    struct Row {
        const char* name;
        int maxParticles;
        double lifespan, lifespanVariance;
    };
    // A zero life gives no usable rate of maxParticles over lifespan, and a life of 0.001 s is
    // over within a single 1/8 s step. Completion must still arrive in each case.
    const Row rows[] = {
        {"no particles", 0, 1, 0}, {"no life", 10, 0, 0}, {"lives all below zero", 10, 0.001, 0}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        ParticleDescription d;
        d.maxParticles = row.maxParticles;
        d.lifespan = row.lifespan;
        d.lifespanVariance = row.lifespanVariance;
        ParticleEmitter e(d, 1);
        e.start(0.25);
        bool completed = false;
        for (int i = 0; i < 100 && !completed; ++i) completed = e.advanceTime(STEP);
        EXPECT_TRUE(completed);
    }
}
