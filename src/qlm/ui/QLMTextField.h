// The game's text field: an AnimText with the game's defaults (white, outlined, "PT Serif") and
// the soft and heavy drop shadows, applied after the outline so that a heavy shadow wins over a
// soft one and either replaces the outline.
#pragma once

#include "com/tarnwick/ui/AnimText.h"

namespace qlm::ui {

class QLMTextField : public tarnwick::ui::AnimText {
public:
    struct Style {
        float size = 20;
        uint32_t color = 0xFFFFFF;
        bool bold = false;
        bool italic = false;
        bool outline = true;
        std::string font = "PT Serif";
        rt::VAlign vAlign = rt::VAlign::Top;
        rt::HAlign hAlign = rt::HAlign::Left;
        bool dropShadow = false;
        bool heavyDropShadow = false;
        float alpha = 1;
    };

    static std::shared_ptr<QLMTextField> create(const std::shared_ptr<rt::DisplayObject>& placeholder,
                                                std::string text, const Style& style);
    static std::shared_ptr<QLMTextField> create(
        const std::shared_ptr<rt::DisplayObject>& placeholder = nullptr, std::string text = "");

    // A red line over the text (a crossed-out price): the shop library's "RedLine", at the text's
    // x and 8 px below its y, 15 px wide per character, on top of the text's parent. None when the
    // library is not loaded.
    std::shared_ptr<rt::DisplayObject> addStrikeThrough();
    void positionByElement(const rt::DisplayObject& element, float widthFraction, float heightFraction,
                           bool centre = false);
    void copySizeProperties(const rt::DisplayObject& object);

    using AnimText::AnimText;
};

}  // namespace qlm::ui
