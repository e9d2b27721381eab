#pragma once

// A bitmap font: glyph images on one page bitmap, described by an AngelCode-style text font in its
// XML form:
//   <font>
//     <info face="..." size="32"/>                 size may be negative (cell height); its magnitude counts
//     <common lineHeight="40" base="32"/>
//     <pages><page id="0" file="..."/></pages>     one page; the file name is not used
//     <chars><char id="65" x y width height xoffset yoffset xadvance [page chnl]/>...</chars>
//     <kernings><kerning first second amount/>...</kernings>   optional
//   </font>
// Drawn at another size, every metric and glyph scales by size / info size (nearest texels). The
// colour multiplies the glyph pixels, so white glyphs take any colour. A missing character is
// drawn as "?" when the font has one, else skipped.

#include <map>
#include <memory>
#include <string>
#include <unordered_map>

#include "runtime/text/FontFace.h"

namespace rt {

class BitmapFont : public FontFace {
public:
    struct Glyph {
        int x = 0, y = 0, width = 0, height = 0;
        int xOffset = 0, yOffset = 0, xAdvance = 0;
    };

    // Throws std::runtime_error on XML that is not such a font.
    BitmapFont(Bitmap page, const std::string& xml);

    const std::string& faceName() const { return _data->face; }
    float nativeSize() const { return _data->size; }
    bool hasGlyph(char32_t cp) const { return _data->glyphs.count(cp) != 0; }

    // The same font drawn at another size; shares the glyph data.
    std::shared_ptr<BitmapFont> withSize(float size) const;

    float size() const override { return _data->size * _scale; }
    int lineHeight() const override;
    int measure(std::string_view utf8, float letterSpacing) const override;
    void draw(Bitmap& target, int x, int y, std::string_view utf8, uint32_t rgb,
              float letterSpacing) const override;

private:
    struct Data {
        Bitmap page;
        std::string face;
        float size = 0;
        int lineHeight = 0;
        std::unordered_map<char32_t, Glyph> glyphs;
        std::map<std::pair<char32_t, char32_t>, int> kernings;
    };
    BitmapFont(std::shared_ptr<const Data> data, float scale) : _data(std::move(data)), _scale(scale) {}
    const Glyph* glyphFor(char32_t cp) const;
    int kerning(char32_t a, char32_t b) const;

    std::shared_ptr<const Data> _data;
    float _scale = 1.0f;
};

}  // namespace rt
