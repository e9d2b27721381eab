#include "runtime/particles/ParticleDescription.h"

#include <pugixml.hpp>

#include <strings.h>
#include <cmath>
#include <cstdlib>
#include <sstream>

namespace rt::particles {

namespace {

using D = ParticleDescription;

[[noreturn]] void fail(const std::string& what) {
    throw ParticleFormatError("[ParticleDescription] " + what);
}

struct NumberField {
    const char* element;
    double D::*member;
};
struct PointField {
    const char* element;
    double D::*x;
    double D::*y;
};
struct ColorField {
    const char* element;
    ParticleColor D::*member;
};

const NumberField NUMBERS[] = {
    {"particleLifeSpan", &D::lifespan},
    {"particleLifespanVariance", &D::lifespanVariance},
    {"speed", &D::speed},
    {"speedVariance", &D::speedVariance},
    {"angle", &D::angle},
    {"angleVariance", &D::angleVariance},
    {"radialAcceleration", &D::radialAcceleration},
    {"radialAccelVariance", &D::radialAccelerationVariance},
    {"tangentialAcceleration", &D::tangentialAcceleration},
    {"tangentialAccelVariance", &D::tangentialAccelerationVariance},
    {"maxRadius", &D::maxRadius},
    {"maxRadiusVariance", &D::maxRadiusVariance},
    {"minRadius", &D::minRadius},
    {"minRadiusVariance", &D::minRadiusVariance},
    {"rotatePerSecond", &D::rotatePerSecond},
    {"rotatePerSecondVariance", &D::rotatePerSecondVariance},
    {"startParticleSize", &D::startSize},
    {"startParticleSizeVariance", &D::startSizeVariance},
    {"finishParticleSize", &D::endSize},
    {"FinishParticleSizeVariance", &D::endSizeVariance},
    {"rotationStart", &D::startRotation},
    {"rotationStartVariance", &D::startRotationVariance},
    {"rotationEnd", &D::endRotation},
    {"rotationEndVariance", &D::endRotationVariance},
    {"duration", &D::duration},
};
const PointField POINTS[] = {
    {"sourcePositionVariance", &D::emitterXVariance, &D::emitterYVariance},
    {"gravity", &D::gravityX, &D::gravityY},
};
const ColorField COLORS[] = {
    {"startColor", &D::startColor},
    {"startColorVariance", &D::startColorVariance},
    {"finishColor", &D::endColor},
    {"finishColorVariance", &D::endColorVariance},
};

pugi::xml_node child(const pugi::xml_node& root, const char* name) {
    for (auto c : root.children())
        if (c.type() == pugi::node_element && strcasecmp(c.name(), name) == 0) return c;
    return {};
}

double attr(const pugi::xml_node& node, const char* name) {
    auto a = node.attribute(name);
    if (!a) fail(std::string("<") + node.name() + "> has no \"" + name + "\"");
    const char* text = a.value();
    char* end = nullptr;
    double v = std::strtod(text, &end);
    while (end && (*end == ' ' || *end == '\t')) ++end;
    if (end == text || (end && *end != '\0') || !std::isfinite(v))
        fail(std::string("<") + node.name() + " " + name + "=\"" + text + "\"> is not a number");
    return v;
}

int wholeNumber(const pugi::xml_node& root, const char* name, int fallback, int lo, int hi) {
    auto n = child(root, name);
    if (!n) return fallback;
    double v = attr(n, "value");
    if (v < lo || v > hi)
        fail(std::string("<") + name + "> outside " + std::to_string(lo) + ".." + std::to_string(hi));
    return static_cast<int>(v);
}

std::string num(double v) {
    std::ostringstream s;
    s.precision(17);
    s << v;
    return s.str();
}

}  // namespace

ParticleDescription ParticleDescription::parse(std::string_view xmlText) {
    if (xmlText.size() > MAX_XML_BYTES) fail("description too large");
    pugi::xml_document doc;
    // pugixml never reads a DTD and expands only the predefined entities.
    auto result = doc.load_buffer(xmlText.data(), xmlText.size(), pugi::parse_default & ~pugi::parse_doctype);
    if (!result) fail(std::string("not valid XML (") + result.description() + ")");
    auto root = doc.document_element();
    if (!root || std::string_view(root.name()) != "particleEmitterConfig")
        fail("root is not <particleEmitterConfig>");

    D d;
    for (const auto& f : NUMBERS)
        if (auto n = child(root, f.element)) d.*f.member = attr(n, "value");
    for (const auto& f : POINTS)
        if (auto n = child(root, f.element)) {
            d.*f.x = attr(n, "x");
            d.*f.y = attr(n, "y");
        }
    for (const auto& f : COLORS)
        if (auto n = child(root, f.element))
            d.*f.member = {attr(n, "red"), attr(n, "green"), attr(n, "blue"), attr(n, "alpha")};
    d.emitterType = static_cast<EmitterType>(wholeNumber(root, "emitterType", 0, 0, 1));
    d.maxParticles = wholeNumber(root, "maxParticles", d.maxParticles, 0, MAX_PARTICLES);
    d.blendFuncSource = wholeNumber(root, "blendFuncSource", d.blendFuncSource, 0, 0xffff);
    d.blendFuncDestination = wholeNumber(root, "blendFuncDestination", d.blendFuncDestination, 0, 0xffff);
    if (d.lifespan < 0 || d.lifespan > 3600) fail("<particleLifeSpan> outside 0..3600");
    return d;
}

std::string ParticleDescription::toXml() const {
    pugi::xml_document doc;
    auto root = doc.append_child("particleEmitterConfig");
    auto value = [&](const char* name, double v) {
        root.append_child(name).append_attribute("value") = num(v).c_str();
    };
    value("emitterType", static_cast<int>(emitterType));
    value("maxParticles", maxParticles);
    for (const auto& f : NUMBERS) value(f.element, this->*f.member);
    for (const auto& f : POINTS) {
        auto n = root.append_child(f.element);
        n.append_attribute("x") = num(this->*f.x).c_str();
        n.append_attribute("y") = num(this->*f.y).c_str();
    }
    for (const auto& f : COLORS) {
        auto n = root.append_child(f.element);
        const ParticleColor& c = this->*f.member;
        n.append_attribute("red") = num(c.red).c_str();
        n.append_attribute("green") = num(c.green).c_str();
        n.append_attribute("blue") = num(c.blue).c_str();
        n.append_attribute("alpha") = num(c.alpha).c_str();
    }
    value("blendFuncSource", blendFuncSource);
    value("blendFuncDestination", blendFuncDestination);
    std::ostringstream out;
    doc.save(out, "  ");
    return out.str();
}

}  // namespace rt::particles
