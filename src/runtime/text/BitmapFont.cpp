/*
 * Reads a font description into one Data block, then measures and draws text from it at any scale.
 * Data does not change after construction, so fonts of different sizes share it and differ only in
 * _scale. measure and draw move the pen by the same steps (kerning, letter spacing, advance) and
 * must stay in step, or the measured width no longer matches what is drawn.
 */
#include "runtime/text/BitmapFont.h"

#include <pugixml.hpp>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <stdexcept>

#include "runtime/render/PixelOps.h"
#include "runtime/text/Utf8.h"

namespace rt {

namespace {

// A pixel position or extent, rounded; bounded far beyond any bitmap so that it stays an integer.
int64_t roundToPixel(double v) {
    constexpr int64_t LIMIT = int64_t{1} << 40;
    // The negated test also catches NaN, which fails every comparison and must not reach llround.
    if (!(v > -double(LIMIT))) return -LIMIT;
    if (v > double(LIMIT)) return LIMIT;
    return std::llround(v);
}

}  // namespace

BitmapFont::BitmapFont(Bitmap page, const std::string& xml) {
    pugi::xml_document doc;
    pugi::xml_parse_result parsed = doc.load_string(xml.c_str());
    if (!parsed) throw std::runtime_error(std::string("[BitmapFont] bad XML: ") + parsed.description());
    pugi::xml_node font = doc.child("font");
    if (!font) throw std::runtime_error("[BitmapFont] no <font> element");
    auto data = std::make_shared<Data>();
    data->page = std::move(page);
    data->face = font.child("info").attribute("face").as_string();
    data->size = std::abs(font.child("info").attribute("size").as_float(0));
    data->lineHeight = font.child("common").attribute("lineHeight").as_int(0);
    for (pugi::xml_node c : font.child("chars").children("char")) {
        Glyph g{c.attribute("x").as_int(),       c.attribute("y").as_int(),
                c.attribute("width").as_int(),   c.attribute("height").as_int(),
                c.attribute("xoffset").as_int(), c.attribute("yoffset").as_int(),
                c.attribute("xadvance").as_int()};
        if (g.width < 0 || g.height < 0) throw std::runtime_error("[BitmapFont] negative glyph size");
        // In 64 bits: the numbers may be as large as an int holds.
        bool inside = g.x >= 0 && g.y >= 0 && int64_t{g.x} + g.width <= data->page.width() &&
                      int64_t{g.y} + g.height <= data->page.height();
        // An empty glyph, such as a space of width 0, reads no page pixels and may lie anywhere.
        // For the others this check is what lets draw read the page without testing bounds again.
        if (g.width > 0 && g.height > 0 && !inside)
            throw std::runtime_error("[BitmapFont] glyph " + std::to_string(c.attribute("id").as_uint()) +
                                     " lies outside the page");
        // When an id occurs twice, the last entry wins.
        data->glyphs[static_cast<char32_t>(c.attribute("id").as_uint())] = g;
    }
    for (pugi::xml_node k : font.child("kernings").children("kerning"))
        data->kernings[{static_cast<char32_t>(k.attribute("first").as_uint()),
                        static_cast<char32_t>(k.attribute("second").as_uint())}] =
            k.attribute("amount").as_int();
    if (data->glyphs.empty()) throw std::runtime_error("[BitmapFont] the font has no characters");
    if (data->lineHeight <= 0) throw std::runtime_error("[BitmapFont] missing or bad lineHeight");
    // withSize divides by this size, so a missing or zero one takes the line height.
    if (data->size <= 0) data->size = static_cast<float>(data->lineHeight);
    _data = std::move(data);
}

// The scale is taken from the native size, not from this font's own scale, so calls do not
// compound: with native size 32, withSize(16) gives 0.5, and withSize(32) on that result gives 1.
// A size that is not positive gives the native size. make_shared cannot be used because the
// constructor is private.
std::shared_ptr<BitmapFont> BitmapFont::withSize(float size) const {
    float scale = size > 0 ? size / _data->size : 1.0f;
    return std::shared_ptr<BitmapFont>(new BitmapFont(_data, scale));
}

int BitmapFont::lineHeight() const {
    return static_cast<int>(std::min<int64_t>(roundToPixel(_data->lineHeight * _scale), INT_MAX));
}

// Null means the font has neither the character nor "?"; callers then skip it without moving the
// pen.
const BitmapFont::Glyph* BitmapFont::glyphFor(char32_t cp) const {
    auto it = _data->glyphs.find(cp);
    if (it == _data->glyphs.end()) it = _data->glyphs.find(U'?');
    return it == _data->glyphs.end() ? nullptr : &it->second;
}

int BitmapFont::kerning(char32_t a, char32_t b) const {
    auto it = _data->kernings.find({a, b});
    return it == _data->kernings.end() ? 0 : it->second;
}

// Adds up in fractions and rounds once at the end. Advances 10 and 12, kerning -1, scale 0.5 and
// spacing 2 give 5 + (-0.5 + 2) + 6 = 12.5, so 13. Letter spacing is in target pixels and is not
// scaled; if negative spacing outweighs the advances, the width is 0.
int BitmapFont::measure(std::string_view utf8, float letterSpacing) const {
    std::vector<char32_t> cps = Utf8::decode(utf8);
    float pen = 0;
    for (size_t i = 0; i < cps.size(); ++i) {
        const Glyph* g = glyphFor(cps[i]);
        if (!g) continue;
        if (i > 0) pen += kerning(cps[i - 1], cps[i]) * _scale + letterSpacing;
        pen += g->xAdvance * _scale;
    }
    return static_cast<int>(std::clamp<int64_t>(roundToPixel(pen), 0, INT_MAX));
}

void BitmapFont::draw(Bitmap& target, int x, int y, std::string_view utf8, uint32_t rgb,
                      float letterSpacing) const {
    std::vector<char32_t> cps = Utf8::decode(utf8);
    // The pen keeps its fraction along the run and only each glyph's position is rounded, so
    // rounding errors do not pile up.
    float pen = static_cast<float>(x);
    float tr = float((rgb >> 16) & 0xFF) / 255.0f, tg = float((rgb >> 8) & 0xFF) / 255.0f,
          tb = float(rgb & 0xFF) / 255.0f;
    for (size_t i = 0; i < cps.size(); ++i) {
        const Glyph* g = glyphFor(cps[i]);
        if (!g) continue;
        if (i > 0) pen += kerning(cps[i - 1], cps[i]) * _scale + letterSpacing;
        // The glyph's rectangle on the target, clipped to it: the font's numbers and the size may be
        // far larger than any target.
        int64_t gx = roundToPixel(pen + g->xOffset * _scale);
        int64_t gy = y + roundToPixel(g->yOffset * _scale);
        int64_t w = roundToPixel(g->width * _scale), h = roundToPixel(g->height * _scale);
        // Clipping limits the loops themselves, not each pixel. With gx = -3, w = 10 and a target
        // 5 wide, colEnd is min(10, 8) = 8 and col runs from 3 to 7, which lands on target columns
        // 0 to 4.
        int64_t colEnd = std::min<int64_t>(w, target.width() - gx);
        int64_t rowEnd = std::min<int64_t>(h, target.height() - gy);
        for (int64_t row = std::max<int64_t>(0, -gy); row < rowEnd; ++row) {
            for (int64_t col = std::max<int64_t>(0, -gx); col < colEnd; ++col) {
                // Maps a target pixel back to a texel: at scale 2, columns 0 and 1 read texel 0,
                // and at scale 0.5, column 1 reads texel 2. The min keeps float error from
                // stepping into the neighbouring glyph.
                int sx = g->x + static_cast<int>(std::min(float(col) / _scale, float(g->width - 1)));
                int sy = g->y + static_cast<int>(std::min(float(row) / _scale, float(g->height - 1)));
                uint32_t p = _data->page.getPixel(sx, sy);
                if ((p >> 24) == 0) continue;
                auto r = static_cast<uint32_t>(std::lround(float((p >> 16) & 0xFF) * tr));
                auto gr = static_cast<uint32_t>(std::lround(float((p >> 8) & 0xFF) * tg));
                auto b = static_cast<uint32_t>(std::lround(float(p & 0xFF) * tb));
                // Alpha comes from the texel alone; the tint scales only the colour, so a channel
                // of 200 under a tint of 128 becomes 100.
                uint32_t tinted = (p & 0xFF000000u) | (r << 16) | (gr << 8) | b;
                int tx = static_cast<int>(gx + col), ty = static_cast<int>(gy + row);
                target.setPixel(tx, ty, pixel::over(tinted, target.getPixel(tx, ty)));
            }
        }
        pen += g->xAdvance * _scale;
    }
}

}  // namespace rt
