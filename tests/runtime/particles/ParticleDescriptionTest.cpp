/*
 * Fixes the XML form of a particle description from three sides: a full sample is read field by
 * field, a written description must read back equal, and malformed input must raise the format's
 * own exception. The comparisons are exact, so a loss of precision in reading or writing shows up
 * as a failure.
 */
#include "runtime/particles/ParticleDescription.h"

#include <gtest/gtest.h>

using namespace rt::particles;

// The sample's element names are uneven, and the parser must take them as they are:
// particleLifeSpan beside particleLifespanVariance, FinishParticleSizeVariance with a capital,
// radialAcceleration beside radialAccelVariance. The finish elements end up in the end fields.
TEST(ParticleDescription, ReadsTheDesignerAttributeFormat) {
    auto d = ParticleDescription::parse(R"(<?xml version="1.0"?>
<particleEmitterConfig>
  <texture name="snow.png"/>
  <sourcePosition x="300" y="300"/>
  <sourcePositionVariance x="12" y="0.5"/>
  <speed value="100.00"/> <speedVariance value="30"/>
  <particleLifeSpan value="2.5"/> <particleLifespanVariance value="0.5"/>
  <angle value="270"/> <angleVariance value="15"/>
  <gravity x="0" y="-40"/>
  <radialAcceleration value="1"/> <radialAccelVariance value="2"/>
  <tangentialAcceleration value="3"/> <tangentialAccelVariance value="4"/>
  <startColor red="1" green="0.5" blue="0.25" alpha="1"/>
  <startColorVariance red="0" green="0" blue="0" alpha="0.1"/>
  <finishColor red="0" green="0" blue="1" alpha="0"/>
  <finishColorVariance red="0" green="0" blue="0" alpha="0"/>
  <maxParticles value="250"/>
  <startParticleSize value="32"/> <startParticleSizeVariance value="4"/>
  <finishParticleSize value="8"/> <FinishParticleSizeVariance value="2"/>
  <duration value="-1.00"/>
  <emitterType value="1"/>
  <maxRadius value="100"/> <maxRadiusVariance value="5"/> <minRadius value="10"/>
  <rotatePerSecond value="90"/> <rotatePerSecondVariance value="9"/>
  <blendFuncSource value="770"/> <blendFuncDestination value="1"/>
  <rotationStart value="0"/> <rotationEnd value="180"/>
</particleEmitterConfig>)");
    EXPECT_EQ(d.emitterType, EmitterType::Radial);
    EXPECT_EQ(d.maxParticles, 250);
    EXPECT_EQ(d.lifespan, 2.5);
    EXPECT_EQ(d.lifespanVariance, 0.5);
    EXPECT_EQ(d.emitterXVariance, 12);
    EXPECT_EQ(d.emitterYVariance, 0.5);
    EXPECT_EQ(d.speed, 100);
    EXPECT_EQ(d.angle, 270);
    EXPECT_EQ(d.gravityY, -40);
    EXPECT_EQ(d.tangentialAccelerationVariance, 4);
    EXPECT_EQ(d.startColor, (ParticleColor{1, 0.5, 0.25, 1}));
    // Exact comparison works because the text 0.1 and the literal 0.1 both become the nearest
    // double.
    EXPECT_EQ(d.startColorVariance.alpha, 0.1);
    EXPECT_EQ(d.endColor, (ParticleColor{0, 0, 1, 0}));
    EXPECT_EQ(d.endSizeVariance, 2);
    EXPECT_EQ(d.maxRadius, 100);
    EXPECT_EQ(d.minRadius, 10);
    EXPECT_EQ(d.rotatePerSecond, 90);
    EXPECT_EQ(d.endRotation, 180);
    EXPECT_EQ(d.blendFuncSource, 770);
    EXPECT_EQ(d.duration, -1);
    // The rate is maxParticles over lifespan, 250 / 2.5 = 100 a second; the lifespan variance
    // plays no part.
    EXPECT_EQ(d.emissionRate(), 100);
}

TEST(ParticleDescription, WrittenDescriptionReadsBackUnchanged) {
    ParticleDescription d;
    d.emitterType = EmitterType::Radial;
    d.maxParticles = 77;
    d.lifespan = 0.3;
    // One third has no finite decimal form, so it survives only if enough digits are written to
    // restore the same double.
    d.speedVariance = 1.0 / 3;
    d.startColor = {0.1, 0.2, 0.3, 0.4};
    d.endColorVariance = {0.5, 0.6, 0.7, 0.8};
    d.gravityX = -9.75;
    d.endSizeVariance = 3;
    d.blendFuncDestination = 1;
    // Compares whole descriptions, so fields left at their defaults must survive the trip as well.
    EXPECT_EQ(ParticleDescription::parse(d.toXml()), d);
}

TEST(ParticleDescription, MalformedDescriptionsFailCleanly) {
    struct Row {
        const char* name;
        std::string xml;
    };
    // The first rows are not usable XML or have the wrong root; the later ones are well formed but
    // carry bad values. "1x" and "inf" would pass a lenient conversion such as strtod, so the
    // parser has to be stricter. The entity would give a valid 5 if it were expanded. The last row
    // holds only 2,097,152 spaces, so nothing but its size can be refused.
    const Row rows[] = {
        {"empty", ""},
        {"not XML", "particles!"},
        {"unclosed", "<particleEmitterConfig><speed value=\"1\"/>"},
        {"wrong root", "<emitter><speed value=\"1\"/></emitter>"},
        {"value not a number", "<particleEmitterConfig><speed value=\"fast\"/></particleEmitterConfig>"},
        {"value with trailing text", "<particleEmitterConfig><speed value=\"1x\"/></particleEmitterConfig>"},
        {"value infinite", "<particleEmitterConfig><speed value=\"inf\"/></particleEmitterConfig>"},
        {"missing attribute", "<particleEmitterConfig><gravity x=\"1\"/></particleEmitterConfig>"},
        {"too many particles",
         "<particleEmitterConfig><maxParticles value=\"1000000\"/></particleEmitterConfig>"},
        {"negative particles", "<particleEmitterConfig><maxParticles value=\"-1\"/></particleEmitterConfig>"},
        {"unknown emitter type", "<particleEmitterConfig><emitterType value=\"2\"/></particleEmitterConfig>"},
        {"negative life", "<particleEmitterConfig><particleLifeSpan value=\"-1\"/></particleEmitterConfig>"},
        {"entity not expanded",
         "<!DOCTYPE p [<!ENTITY n \"5\">]><particleEmitterConfig><speed "
         "value=\"&n;\"/></particleEmitterConfig>"},
        {"too large", "<particleEmitterConfig>" + std::string(2u << 20, ' ') + "</particleEmitterConfig>"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Any other exception type fails the row, so errors from XML reading must also surface as
        // ParticleFormatError.
        EXPECT_THROW(ParticleDescription::parse(row.xml), ParticleFormatError);
    }
}
