/*
 * Converts alpha between byte and fraction and composites one pixel over another, rounding each
 * result back to a byte.
 */
#pragma once

// Small helpers on straight-alpha 0xAARRGGBB pixels shared by the CPU filters.

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace rt::pixel {

inline float alphaOf(uint32_t argb) {
    return float(argb >> 24) / 255.0f;
}

// Alpha is clamped before scaling, so it cannot spill past its byte; 0.5 gives 127.5, rounded to
// 128.
inline uint32_t withAlpha(uint32_t rgb, float alpha) {
    auto a = static_cast<uint32_t>(std::lround(std::clamp(alpha, 0.0f, 1.0f) * 255.0f));
    return (a << 24) | (rgb & 0xFFFFFF);
}

// `top` over `bottom`, both straight alpha.
inline uint32_t over(uint32_t top, uint32_t bottom) {
    float ta = alphaOf(top), ba = alphaOf(bottom);
    if (ta >= 1.0f || ba <= 0.0f) return top;
    if (ta <= 0.0f) return bottom;
    // The early returns leave `ta` above 0, so `oa` is never a zero divisor; 0x80FFFFFF over
    // 0xFF000000 gives 0xFF808080.
    float oa = ta + ba * (1 - ta);
    auto mix = [&](int shift) {
        float t = float((top >> shift) & 0xFF), b = float((bottom >> shift) & 0xFF);
        float v = (t * ta + b * ba * (1 - ta)) / oa;
        return static_cast<uint32_t>(std::clamp(std::lround(v), 0L, 255L)) << shift;
    };
    auto a = static_cast<uint32_t>(std::clamp(std::lround(oa * 255.0f), 0L, 255L));
    return (a << 24) | mix(16) | mix(8) | mix(0);
}

}  // namespace rt::pixel
