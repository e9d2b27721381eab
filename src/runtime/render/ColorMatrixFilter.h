#pragma once

// A colour matrix on straight-alpha pixels: four rows of five numbers, one row per output channel
// (red, green, blue, alpha), each the weighted sum of the input red, green, blue and alpha (0..255)
// plus an offset in 0..255 units. Results are clamped to 0..255. The matrix starts as the identity;
// the adjust helpers multiply a change onto the current matrix.

#include <array>

#include "runtime/render/FragmentFilter.h"

namespace rt {

class ColorMatrixFilter : public FragmentFilter {
public:
    using Matrix = std::array<float, 20>;
    static constexpr Matrix IDENTITY{1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0};

    ColorMatrixFilter() = default;
    explicit ColorMatrixFilter(const Matrix& matrix) : _matrix(matrix) {}

    // Brightness as an offset in 0..255 units added to red, green and blue: −25 darkens a pressed
    // button, +15 lightens a hovered one.
    static ColorMatrixFilter brightness(float offset);
    // Saturation change: 0 keeps the colours, −1 leaves grey (luminance), −0.8 keeps a fifth.
    static ColorMatrixFilter saturation(float amount);

    const Matrix& matrix() const { return _matrix; }
    void setMatrix(const Matrix& matrix);
    void reset() { setMatrix(IDENTITY); }

    void adjustBrightness(float offset);
    void adjustSaturation(float amount);
    // Applies `other` after the current matrix.
    void concat(const Matrix& other);

    Result apply(const Bitmap& source) const override;

    // The matrix applied to one pixel.
    uint32_t transform(uint32_t argb) const;

private:
    Matrix _matrix = IDENTITY;
};

}  // namespace rt
