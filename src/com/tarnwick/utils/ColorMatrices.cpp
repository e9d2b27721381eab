/*
 * Builds 20-number colour matrices row by row, and the settings of a glow, as plain values without
 * any display object.
 */
#include "com/tarnwick/utils/ColorMatrices.h"

#include <cstdio>
#include <string>

#include "com/tarnwick/utils/DataUtils.h"

namespace tarnwick::utils {

ColorMatrix ColorMatrices::brightness(float amount) {
    // The amount sits in the offset column of the first three rows: -25 turns a red of 100 into
    // 75.
    return {1, 0, 0, 0, amount, 0, 1, 0, 0, amount, 0, 0, 1, 0, amount, 0, 0, 0, 1, 0};
}

ColorMatrix ColorMatrices::grayscale() {
    // The weights add up to 1, so white stays white; three equal rows give red, green and blue the
    // same value.
    constexpr float r = 0.2225f, g = 0.7169f, b = 0.0606f;
    return {r, g, b, 0, 0, r, g, b, 0, 0, r, g, b, 0, 0, 0, 0, 0, 1, 0};
}

ColorMatrix ColorMatrices::sepia(float a) {
    ColorMatrix m = {0.393f + a, 0.769f + a, 0.189f + a, 0, 0, 0.349f + a, 0.686f + a, 0.168f + a, 0, 0,
                     0.272f + a, 0.534f + a, 0.131f + a, 0, 0, 0,          0,          0,          1, 0};
    std::string text;
    for (float v : m) {
        if (!text.empty()) text += ",";
        char buf[32];
        std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
        text += buf;
    }
    DataUtils::traceString("sepia filter: " + text);
    return m;
}

ColorMatrix ColorMatrices::yellow() {
    return {1.05f, 0, 0, 0, 0, 0, 1.05f, 0, 0, 0, 0, 0, 0.95f, 0, 0, 0, 0, 0, 1, 0};
}

GlowSettings ColorMatrices::glow(std::uint32_t color, float strength) {
    // The fields not set here keep the defaults of GlowSettings.
    GlowSettings g;
    g.color = color;
    g.strength = strength;
    return g;
}

}  // namespace tarnwick::utils
