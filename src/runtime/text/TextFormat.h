#pragma once

// How a text is set: face, size, colour, styles, alignment in its box, spacing, shrink-to-fit, and
// the outline and shadows drawn around it (through the CPU glow and drop-shadow filters).

#include <cstdint>
#include <optional>
#include <string>

#include "runtime/render/DropShadowFilter.h"

namespace rt {

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Center, Bottom };

struct TextOutline {
    uint32_t color = 0x000000;
    float alpha = 0.75f;
    float blur = 2.0f;
    float strength = 4.0f;

    // The stroke used for text of a given size: blur and strength the whole parts of size/5 and size/3.
    static TextOutline forSize(float size, uint32_t color = 0x000000, float alpha = 0.75f) {
        return TextOutline{color, alpha, static_cast<float>(static_cast<int>(size / 5.0f)),
                           static_cast<float>(static_cast<int>(size / 3.0f))};
    }
    bool operator==(const TextOutline&) const = default;
};

struct TextFormat {
    std::string font = "PT Serif";
    float size = 12.0f;
    uint32_t color = 0xFFFFFF;  // 0xRRGGBB
    bool bold = false;
    bool italic = false;
    HAlign hAlign = HAlign::Center;
    VAlign vAlign = VAlign::Center;
    float letterSpacing = 0.0f;
    bool autoScale = false;  // shrink the size until the text fits the box
    bool wordWrap = true;    // break lines at blanks to fit the box width
    std::optional<TextOutline> outline;
    std::optional<DropShadowFilter::Params> shadow;

    // The soft and the heavy text shadows.
    static DropShadowFilter::Params softShadow() { return {0, 45, 0x4D4134, 1, 3, 1}; }
    static DropShadowFilter::Params heavyShadow() { return {2, 45, 0x362E26, 1, 2, 8}; }

    bool operator==(const TextFormat& other) const {
        auto sameShadow = [](const auto& a, const auto& b) {
            if (a.has_value() != b.has_value()) return false;
            if (!a) return true;
            return a->distance == b->distance && a->angle == b->angle && a->color == b->color &&
                   a->alpha == b->alpha && a->blur == b->blur && a->strength == b->strength &&
                   a->quality == b->quality && a->inner == b->inner && a->knockout == b->knockout &&
                   a->hideObject == b->hideObject;
        };
        return font == other.font && size == other.size && color == other.color && bold == other.bold &&
               italic == other.italic && hAlign == other.hAlign && vAlign == other.vAlign &&
               letterSpacing == other.letterSpacing && autoScale == other.autoScale &&
               wordWrap == other.wordWrap && outline == other.outline && sameShadow(shadow, other.shadow);
    }
};

}  // namespace rt
