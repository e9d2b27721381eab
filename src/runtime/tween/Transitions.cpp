/*
 * Holds the easing functions and a table that finds them by name. The table is built on first use
 * and shared by lookup and registration. A lookup tries the name as given, then its dashed form.
 */
#include "runtime/tween/Transitions.h"

#include <cctype>
#include <cmath>
#include <map>
#include <numbers>
#include <stdexcept>

namespace rt {

namespace {

float easeInQuad(float t) {
    return t * t;
}
float easeOutQuad(float t) {
    return 1 - (1 - t) * (1 - t);
}
float easeInCubic(float t) {
    return t * t * t;
}
float easeOutCubic(float t) {
    float i = 1 - t;
    return 1 - i * i * i;
}
float easeInSine(float t) {
    return 1 - std::cos(t * std::numbers::pi_v<float> / 2);
}
float easeOutSine(float t) {
    return std::sin(t * std::numbers::pi_v<float> / 2);
}
float easeOutElastic(float t) {
    // The end points are returned exactly; at 1 the formula below would give about 1.0005.
    if (t == 0 || t == 1) return t;
    constexpr float p = 0.3f, s = p / 4;
    return std::pow(2.0f, -10 * t) * std::sin((t - s) * (2 * std::numbers::pi_v<float>) / p) + 1;
}
float easeInElastic(float t) {
    return 1 - easeOutElastic(1 - t);
}
// The curve dips below 0 before rising: at 0.5 it is about -0.088. Its mirror, easeOutBack, goes
// above 1 in the same way.
float easeInBack(float t) {
    constexpr float s = 1.70158f;
    return t * t * ((s + 1) * t - s);
}
float easeOutBack(float t) {
    return 1 - easeInBack(1 - t);
}
float easeOutBounce(float t) {
    constexpr float s = 7.5625f, p = 2.75f;
    if (t < 1 / p) return s * t * t;
    if (t < 2 / p) {
        t -= 1.5f / p;
        return s * t * t + 0.75f;
    }
    if (t < 2.5f / p) {
        t -= 2.25f / p;
        return s * t * t + 0.9375f;
    }
    t -= 2.625f / p;
    return s * t * t + 0.984375f;
}

// Runs `in` over the first half and `out` over the second, each at half height. With the quadratic
// pair, 0.25 gives 0.125 and 0.75 gives 0.875. The halves join at 0.5 because the curves go from 0
// to 1.
Transition inOut(float (*in)(float), float (*out)(float)) {
    return [in, out](float t) { return t < 0.5f ? in(t * 2) / 2 : out(t * 2 - 1) / 2 + 0.5f; };
}

// The transparent comparator lets a string_view be looked up without building a string.
std::map<std::string, Transition, std::less<>>& registry() {
    static std::map<std::string, Transition, std::less<>> r = [] {
        std::map<std::string, Transition, std::less<>> m;
        m["linear"] = [](float t) { return t; };
        m["ease-in"] = m["ease-in-quad"] = easeInQuad;
        m["ease-out"] = m["ease-out-quad"] = easeOutQuad;
        m["ease-in-out"] = m["ease-in-out-quad"] = inOut(easeInQuad, easeOutQuad);
        m["ease-out-in"] = inOut(easeOutQuad, easeInQuad);
        m["ease-in-cubic"] = easeInCubic;
        m["ease-out-cubic"] = easeOutCubic;
        m["ease-in-out-cubic"] = inOut(easeInCubic, easeOutCubic);
        m["ease-in-sine"] = easeInSine;
        m["ease-out-sine"] = easeOutSine;
        m["ease-in-out-sine"] = inOut(easeInSine, easeOutSine);
        m["ease-in-elastic"] = easeInElastic;
        m["ease-out-elastic"] = easeOutElastic;
        m["ease-in-out-elastic"] = inOut(easeInElastic, easeOutElastic);
        m["ease-in-back"] = easeInBack;
        m["ease-out-back"] = easeOutBack;
        m["ease-in-out-back"] = inOut(easeInBack, easeOutBack);
        m["ease-out-bounce"] = easeOutBounce;
        return m;
    }();
    return r;
}

// "easeInOutElastic" -> "ease-in-out-elastic"; other names unchanged.
std::string normalise(std::string_view name) {
    std::string out;
    for (char ch : name) {
        // A leading capital gets a dash as well, so "EaseIn" becomes "-ease-in", which matches no
        // built-in curve.
        if (std::isupper(static_cast<unsigned char>(ch))) {
            out += '-';
            out += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        } else {
            out += ch;
        }
    }
    return out;
}

}  // namespace

// The curve is returned as a copy, so replacing a name later does not affect callers that already
// hold one.
Transition Transitions::get(std::string_view name) {
    auto& r = registry();
    if (name.empty()) return r.at("linear");
    // The exact spelling goes first so that a curve registered with capitals can be found.
    if (auto it = r.find(name); it != r.end()) return it->second;
    if (auto it = r.find(normalise(name)); it != r.end()) return it->second;
    throw std::invalid_argument("[Transitions] unknown transition \"" + std::string(name) + "\"");
}

bool Transitions::has(std::string_view name) {
    auto& r = registry();
    return name.empty() || r.contains(name) || r.contains(normalise(name));
}

void Transitions::registerTransition(std::string name, Transition fn) {
    // The name is stored as given. A curve registered as "my-curve" also answers to "myCurve", but
    // one registered as "myCurve" is not found as "my-curve".
    registry()[std::move(name)] = std::move(fn);
}

}  // namespace rt
