#pragma once

// Sets text into a box and draws it into a bitmap. Lines break at "\n" and, with word wrap, at
// blanks so that each fits the box width; a word wider than the box is broken between characters.
// Each line is aligned left, centred or right in the box, and the block of lines top, centred or
// bottom. With auto-scale the size shrinks one pixel at a time (down to MIN_AUTO_SIZE) until the
// text fits the box without breaking a word. The box clips what does not fit. The outline (a glow)
// and the shadow are applied to the drawn text, so the result may extend past the box: its
// offset says where the box's corner lies in it.

#include <string>
#include <string_view>
#include <vector>

#include "runtime/render/Bitmap.h"
#include "runtime/text/FontRegistry.h"
#include "runtime/text/TextFormat.h"

namespace rt {

struct TextLayout {
    struct Line {
        std::string text;
        int x = 0, y = 0;  // in the box
        int width = 0;
    };
    std::vector<Line> lines;
    float fontSize = 0;  // after auto-scale
    int lineHeight = 0;
    int textWidth = 0;   // the widest line
    int textHeight = 0;  // all lines
    bool fits = true;    // inside the box
};

struct RasterizedText {
    Bitmap bitmap;
    int offsetX = 0;  // where the box's (0, 0) lies relative to the bitmap's (0, 0), negated
    int offsetY = 0;
    TextLayout layout;
};

class TextRasterizer {
public:
    static constexpr float MIN_AUTO_SIZE = 6.0f;

    explicit TextRasterizer(FontRegistry& fonts = FontRegistry::shared()) : _fonts(fonts) {}

    // A box side of 0 or less is unbounded on that axis (no wrapping for the width).
    TextLayout layout(std::string_view text, const TextFormat& format, int boxWidth, int boxHeight) const;
    RasterizedText render(std::string_view text, const TextFormat& format, int boxWidth, int boxHeight) const;

    struct Size {
        int width = 0;
        int height = 0;
    };
    // The size of the set text; wrapped at `maxWidth` when it is above 0.
    Size measure(std::string_view text, const TextFormat& format, int maxWidth = 0) const;

private:
    TextLayout setLines(std::string_view text, const TextFormat& format, float size, int boxWidth,
                        bool breakWords) const;
    FontRegistry& _fonts;
};

}  // namespace rt
