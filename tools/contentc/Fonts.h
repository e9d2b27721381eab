#pragma once

// The fonts the placeholder art is drawn with, loaded once from Debian's font packages:
// DejaVu Sans (regular and bold), PT Serif (regular and bold) and Noto Color Emoji.

#include <cairo.h>

#include <string>

namespace contentc {

enum class FontKind { Sans, SansBold, Serif, SerifBold, Emoji };

class Fonts {
public:
    static Fonts& instance();

    cairo_font_face_t* face(FontKind kind);
    // The emoji font's glyph for a code point, 0 when it has none.
    unsigned long emojiGlyph(char32_t codePoint);

    // "sans", "sans-bold", "serif", "serif-bold"; throws std::invalid_argument otherwise.
    static FontKind parse(const std::string& name);

    Fonts(const Fonts&) = delete;
    Fonts& operator=(const Fonts&) = delete;

private:
    Fonts();
    ~Fonts();
    struct Impl;
    Impl* _impl;
};

// The first code point of a UTF-8 text (0 for an empty or broken one).
char32_t firstCodePoint(const std::string& utf8);

}  // namespace contentc
