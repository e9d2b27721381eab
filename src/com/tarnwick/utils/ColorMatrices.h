// The colour matrices of the library's colour filters, as 4 x 5 rows (red, green, blue, alpha;
// each row: the factors of red, green, blue and alpha, then an offset on the 0..255 scale).
// The display utilities wrap them in colour-matrix filters of the display list.
#pragma once

#include <array>
#include <cstdint>

namespace tarnwick::utils {

using ColorMatrix = std::array<float, 20>;

struct GlowSettings {
    std::uint32_t color = 0xF8FE58;
    float alpha = 0.5f;
    float blurX = 5;
    float blurY = 5;
    float strength = 4;
    bool highQuality = true;
    bool inner = false;
    bool knockout = false;
};

class ColorMatrices {
public:
    // Adds the amount to red, green and blue; alpha unchanged. Pressed buttons use -25,
    // hovered ones +15.
    static ColorMatrix brightness(float amount);
    static ColorMatrix grayscale();
    // The sepia rows with the amount added to every colour factor; writes "sepia filter: " and
    // the matrix to the debug log.
    static ColorMatrix sepia(float amount = 0);
    // Red and green scaled by 1.05, blue by 0.95.
    static ColorMatrix yellow();
    // Outer glow of that colour, opacity 0.5, blur 5 by 5, high quality, no knock-out.
    static GlowSettings glow(std::uint32_t color = 0xF8FE58, float strength = 4);
};

}  // namespace tarnwick::utils
