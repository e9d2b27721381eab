/*
 * Opens the font files on demand and keeps one FreeType face and one cairo face per kind for the
 * life of the process. Requests go through the single instance, whose face() fills both maps on
 * first use and answers from them afterwards. The UTF-8 helper at the end uses none of this state.
 */
#include "Fonts.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <map>
#include <stdexcept>

namespace contentc {

namespace {

const char* pathOf(FontKind kind) {
    switch (kind) {
        case FontKind::Sans:
            return "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
        case FontKind::SansBold:
            return "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
        case FontKind::Serif:
            return "/usr/share/fonts/truetype/paratype/PTF55F.ttf";
        case FontKind::SerifBold:
            return "/usr/share/fonts/truetype/paratype/PTF75F.ttf";
        case FontKind::Emoji:
            return "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf";
    }
    return "";
}

}  // namespace

struct Fonts::Impl {
    FT_Library library = nullptr;
    std::map<FontKind, FT_Face> faces;
    std::map<FontKind, cairo_font_face_t*> cairoFaces;
};

Fonts& Fonts::instance() {
    static Fonts fonts;
    return fonts;
}

Fonts::Fonts() : _impl(new Impl) {
    if (FT_Init_FreeType(&_impl->library)) throw std::runtime_error("[Fonts] cannot start FreeType");
}

Fonts::~Fonts() {
    // The cairo faces are built on the FreeType faces and those belong to the library, so release
    // runs in the reverse order of creation.
    for (auto& [kind, face] : _impl->cairoFaces) cairo_font_face_destroy(face);
    for (auto& [kind, face] : _impl->faces) FT_Done_Face(face);
    FT_Done_FreeType(_impl->library);
    delete _impl;
}

cairo_font_face_t* Fonts::face(FontKind kind) {
    auto it = _impl->cairoFaces.find(kind);
    if (it != _impl->cairoFaces.end()) return it->second;
    FT_Face face = nullptr;
    // Nothing has been stored yet when this throws, so a later call for the same kind tries the
    // file again.
    if (FT_New_Face(_impl->library, pathOf(kind), 0, &face))
        throw std::runtime_error(std::string("[Fonts] font missing (run scripts/setup): ") + pathOf(kind));
    _impl->faces[kind] = face;
    cairo_font_face_t* cf =
        cairo_ft_font_face_create_for_ft_face(face, kind == FontKind::Emoji ? FT_LOAD_COLOR : 0);
    _impl->cairoFaces[kind] = cf;
    return cf;
}

unsigned long Fonts::emojiGlyph(char32_t codePoint) {
    // Loads the emoji face if needed; without this the lookup below would insert a null face into
    // the map.
    face(FontKind::Emoji);
    return FT_Get_Char_Index(_impl->faces[FontKind::Emoji], codePoint);
}

FontKind Fonts::parse(const std::string& name) {
    if (name == "sans") return FontKind::Sans;
    if (name == "sans-bold") return FontKind::SansBold;
    if (name == "serif") return FontKind::Serif;
    if (name == "serif-bold") return FontKind::SerifBold;
    throw std::invalid_argument("unknown font \"" + name + "\" (sans, sans-bold, serif, serif-bold)");
}

char32_t firstCodePoint(const std::string& s) {
    if (s.empty()) return 0;
    auto b = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
    unsigned char c = b(0);
    if (c < 0x80) return c;
    // The lead byte's high bits give the length. The bytes C3 A9 take this branch: (3 << 6) | 0x29
    // is 0xE9.
    if ((c >> 5) == 6 && s.size() >= 2) return ((c & 31u) << 6) | (b(1) & 63u);
    if ((c >> 4) == 14 && s.size() >= 3) return ((c & 15u) << 12) | ((b(1) & 63u) << 6) | (b(2) & 63u);
    if ((c >> 3) == 30 && s.size() >= 4)
        return ((c & 7u) << 18) | ((b(1) & 63u) << 12) | ((b(2) & 63u) << 6) | (b(3) & 63u);
    return 0;
}

}  // namespace contentc
