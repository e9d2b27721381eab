// A text field that takes the place of a placeholder object of a movie: its box is the
// placeholder's size (100 x 50 for a placeholder of size 0), its position and pivot are the
// placeholder's, and it takes the placeholder's index among its siblings; the placeholder is then
// removed and disposed. Without a placeholder the text is not added anywhere.
//
// Effects: `stroke` (an outline glow), `dropShadow` (soft) and `heavyDropShadow`; each replaces
// whatever effect the text had, so only the last one applied stays. Texts shrink to fit their
// box unless auto-scale is turned off, and never take touches.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "runtime/display/TextField.h"

namespace tarnwick::ui {

class AnimText : public rt::TextField {
public:
    struct Style {
        float size = 12;
        uint32_t color = 0x000000;
        bool bold = false;
        bool italic = false;
        bool outline = false;
        std::string font;  // empty: defaultFont
        rt::VAlign vAlign = rt::VAlign::Top;
        rt::HAlign hAlign = rt::HAlign::Left;
        float alpha = 1;
    };

    // The letter spacing of every text as typographic tracking, in thousandths of its font size
    // (-8 at size 24 takes a fifth of a pixel off each advance); the text format holds pixels.
    static constexpr float LETTER_SPACING = -8;

    // The face used when a text names none; the game root sets it to its own face.
    static std::string defaultFont;

    static std::shared_ptr<AnimText> create(const std::shared_ptr<rt::DisplayObject>& placeholder,
                                            std::string text, const Style& style);

    void stroke();
    void dropShadow();
    void heavyDropShadow();

    // Use create.
    AnimText(float width, float height, std::string text);

protected:
    // Box, style, position, and the swap with the placeholder.
    void place(const std::shared_ptr<rt::DisplayObject>& placeholder, const Style& style);
};

}  // namespace tarnwick::ui
