/*
 * Creates a styled text field that takes over a placeholder's size, position, pivot and place
 * among its siblings. Placing rewrites the format from the style and applies the outline last. The
 * outline and shadow methods each replace the other's effect, so the latest call decides.
 */
#include "com/tarnwick/ui/AnimText.h"

#include "com/tarnwick/core/SingletonRegistry.h"
#include "runtime/display/DisplayObjectContainer.h"

namespace tarnwick::ui {

std::string AnimText::defaultFont = "Arial";

namespace {
// The constant exists so that its initialiser runs at program start and registers the callback
// that puts the font back to Arial.
const bool defaultFontRegistered = [] {
    core::SingletonRegistry::add("AnimText::defaultFont", [] { AnimText::defaultFont = "Arial"; });
    return true;
}();
}  // namespace

AnimText::AnimText(float width, float height, std::string text)
    : rt::TextField(width, height, std::move(text)) {
    setTouchable(false);
}

std::shared_ptr<AnimText> AnimText::create(const std::shared_ptr<rt::DisplayObject>& placeholder,
                                           std::string text, const Style& style) {
    // Has to be owned by a shared_ptr, because place calls shared_from_this. The size given here
    // is replaced there.
    auto t = std::make_shared<AnimText>(100.0f, 50.0f, std::move(text));
    t->place(placeholder, style);
    return t;
}

void AnimText::place(const std::shared_ptr<rt::DisplayObject>& placeholder, const Style& style) {
    float w = placeholder ? placeholder->width() : 0;
    float h = placeholder ? placeholder->height() : 0;
    // Each axis falls back separately: a placeholder of 0 x 30 gives 100 x 30.
    setSize(w == 0 ? 100 : w, h == 0 ? 50 : h);
    rt::TextFormat f = format();
    f.font = style.font.empty() ? defaultFont : style.font;
    f.size = style.size;
    // Spacing is in thousandths of the font size, so it grows with the text.
    f.letterSpacing = LETTER_SPACING * style.size / 1000;
    f.color = style.color;
    f.bold = style.bold;
    f.italic = style.italic;
    f.autoScale = true;
    f.hAlign = style.hAlign;
    f.vAlign = style.vAlign;
    f.outline.reset();
    f.shadow.reset();
    setFormat(f);
    setAlpha(style.alpha);
    if (placeholder) {
        setPosition(placeholder->x(), placeholder->y());
        setPivotX(placeholder->pivotX());
        setPivotY(placeholder->pivotY());
        if (auto* parent = placeholder->parent()) {
            int index = parent->getChildIndex(placeholder.get());
            // Inserted at the placeholder's own index and only then is the placeholder removed, so
            // the siblings keep their drawing order.
            parent->addChildAt(shared_from_this(), index);
            parent->removeChild(placeholder.get(), true);
        }
    }
    if (style.outline) stroke();
    setTouchable(false);
}

void AnimText::stroke() {
    rt::TextFormat f = format();
    f.shadow.reset();
    // The outline is computed from the current font size, so the size must be set before this
    // call.
    f.outline = rt::TextOutline::forSize(f.size);
    setFormat(f);
}

void AnimText::dropShadow() {
    rt::TextFormat f = format();
    f.outline.reset();
    f.shadow = rt::TextFormat::softShadow();
    setFormat(f);
}

void AnimText::heavyDropShadow() {
    rt::TextFormat f = format();
    f.outline.reset();
    f.shadow = rt::TextFormat::heavyShadow();
    setFormat(f);
}

}  // namespace tarnwick::ui
