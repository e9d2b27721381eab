#pragma once

// One font at one size, as the text layout sees it: line metrics, the width of a run of text and
// drawing a run into a bitmap. TrueType faces and bitmap fonts both implement it.

#include <cstdint>
#include <string_view>

#include "runtime/render/Bitmap.h"

namespace rt {

class FontFace {
public:
    virtual ~FontFace() = default;

    virtual float size() const = 0;
    virtual int lineHeight() const = 0;
    // Width of the run in pixels; `letterSpacing` is added between characters.
    virtual int measure(std::string_view utf8, float letterSpacing) const = 0;
    // Draws the run with its line box's top-left corner at (x, y), over what the target holds.
    virtual void draw(Bitmap& target, int x, int y, std::string_view utf8, uint32_t rgb,
                      float letterSpacing) const = 0;
};

}  // namespace rt
