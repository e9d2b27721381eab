/*
 * Recolours a bitmap pixel by pixel with a 4 x 5 matrix. The adjust helpers build a small matrix
 * and pass it to concat, which multiplies it onto the current one and stores it through setMatrix,
 * so the filter's version rises. Rounding and clamping happen only in transform, so values that
 * leave the range between two adjustments are not cut off.
 */
#include "runtime/render/ColorMatrixFilter.h"

#include <algorithm>
#include <cmath>

namespace rt {

namespace {

// Rec. 601 luminance weights.
constexpr float LUMA_R = 0.299f, LUMA_G = 0.587f, LUMA_B = 0.114f;

uint32_t clampChannel(float v) {
    return static_cast<uint32_t>(std::clamp(std::lround(v), 0L, 255L));
}

}  // namespace

ColorMatrixFilter ColorMatrixFilter::brightness(float offset) {
    ColorMatrixFilter f;
    f.adjustBrightness(offset);
    return f;
}

ColorMatrixFilter ColorMatrixFilter::saturation(float amount) {
    ColorMatrixFilter f;
    f.adjustSaturation(amount);
    return f;
}

void ColorMatrixFilter::setMatrix(const Matrix& matrix) {
    _matrix = matrix;
    changed();
}

void ColorMatrixFilter::adjustBrightness(float offset) {
    concat({1, 0, 0, 0, offset, 0, 1, 0, 0, offset, 0, 0, 1, 0, offset, 0, 0, 0, 1, 0});
}

void ColorMatrixFilter::adjustSaturation(float amount) {
    float s = 1.0f + amount;
    // The weights sum to 1, so each colour row does too and greys stay as they are. With amount
    // −1, s is 0 and pure red (255) becomes 76 in all three channels.
    float ir = (1 - s) * LUMA_R, ig = (1 - s) * LUMA_G, ib = (1 - s) * LUMA_B;
    concat({ir + s, ig, ib, 0, 0, ir, ig + s, ib, 0, 0, ir, ig, ib + s, 0, 0, 0, 0, 0, 1, 0});
}

void ColorMatrixFilter::concat(const Matrix& other) {
    // Both as 5x5 with an implicit last row (0 0 0 0 1); result = other · current.
    Matrix out{};
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 5; ++col) {
            float sum = 0;
            for (int k = 0; k < 4; ++k) sum += other[row * 5 + k] * _matrix[k * 5 + col];
            // The implicit last row is zero except for its fifth number, so only this column picks
            // up the offset of `other`.
            if (col == 4) sum += other[row * 5 + 4];
            out[row * 5 + col] = sum;
        }
    }
    setMatrix(out);
}

uint32_t ColorMatrixFilter::transform(uint32_t argb) const {
    float in[4] = {float((argb >> 16) & 0xFF), float((argb >> 8) & 0xFF), float(argb & 0xFF),
                   float(argb >> 24)};
    uint32_t out[4];
    for (int row = 0; row < 4; ++row) {
        const float* m = &_matrix[row * 5];
        out[row] = clampChannel(m[0] * in[0] + m[1] * in[1] + m[2] * in[2] + m[3] * in[3] + m[4]);
    }
    return (out[3] << 24) | (out[0] << 16) | (out[1] << 8) | out[2];
}

FragmentFilter::Result ColorMatrixFilter::apply(const Bitmap& source) const {
    // Works on a copy of the source with the same size, so the offsets stay 0.
    Result result{source};
    uint32_t* p = result.bitmap.data();
    size_t n = result.bitmap.pixels().size();
    for (size_t i = 0; i < n; ++i) p[i] = transform(p[i]);
    return result;
}

}  // namespace rt
