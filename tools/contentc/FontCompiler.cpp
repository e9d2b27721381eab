/*
 * Turns a JSON table of font descriptions into bitmap fonts, each a PNG atlas of white glyphs and
 * an XML file of metrics. compileFonts parses the table and passes its entries one by one to
 * compileOne, which measures the characters with cairo, draws those with ink on canvases of their
 * own, packs them and adds both outputs to the tree. The wanted characters, glyphs and atlas
 * placements share one index order, so none may be reordered alone. Faults inside an entry are
 * plain exceptions until compileFonts adds the source name and font path.
 */
#include "FontCompiler.h"

#include <cairo-ft.h>

#include <cmath>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "AtlasPacker.h"
#include "Canvas.h"
#include "ContentError.h"
#include "Fonts.h"
#include "OutputTree.h"
#include "runtime/text/Utf8.h"

namespace contentc {

namespace {

constexpr int PAD = 1;  // transparent pixels around each glyph, so that scaled glyphs keep their edges

// Offsets run from the pen position and the top of the line to the image's top left corner,
// padding included. A blank glyph keeps the 1x1 image.
struct GlyphImage {
    char32_t codePoint = 0;
    Canvas image{1, 1};
    bool blank = false;
    int xOffset = 0, yOffset = 0, xAdvance = 0;
};

std::string xmlEscape(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

void compileOne(const std::string& path, const nlohmann::json& desc, OutputTree& out) {
    std::string face = desc.at("face").get<std::string>();
    FontKind kind = Fonts::parse(desc.at("font").get<std::string>());
    int size = desc.at("size").get<int>();
    if (size < 4 || size > 256) throw std::invalid_argument("size out of range (4 to 256 pixels)");
    std::vector<char32_t> wanted;
    std::set<char32_t> seen;
    // Repeats are dropped and first-seen order is kept: "ABA" gives A, B.
    for (char32_t cp : rt::Utf8::decode(desc.at("chars").get<std::string>()))
        if (seen.insert(cp).second) wanted.push_back(cp);
    if (wanted.empty()) throw std::invalid_argument("no characters");

    Canvas probe(1, 1);
    cairo_t* cr = probe.cr();
    cairo_set_font_face(cr, Fonts::instance().face(kind));
    cairo_set_font_size(cr, size);
    cairo_font_extents_t fe;
    cairo_font_extents(cr, &fe);
    // Rounded up so that no ink row is lost. The sum is rounded once: ascent 14.2 and descent 3.3
    // give base 15 and line height 18, not 19.
    int base = static_cast<int>(std::ceil(fe.ascent));
    int lineHeight = static_cast<int>(std::ceil(fe.ascent + fe.descent));
    // Presence is only recorded while the face is locked; the throw for a missing glyph waits
    // until after the unlock, so it can't leave the face locked.
    FT_Face ft = cairo_ft_scaled_font_lock_face(cairo_get_scaled_font(cr));
    std::vector<bool> present;
    // Index 0 means the face lacks the character. Space passes regardless, and without a FreeType
    // face everything counts as present.
    for (char32_t cp : wanted) present.push_back(!ft || FT_Get_Char_Index(ft, cp) != 0 || cp == U' ');
    if (ft) cairo_ft_scaled_font_unlock_face(cairo_get_scaled_font(cr));

    std::vector<GlyphImage> glyphs;
    for (size_t i = 0; i < wanted.size(); ++i) {
        char32_t cp = wanted[i];
        if (!present[i])
            throw std::invalid_argument("the font has no glyph for U+" + [cp] {
                std::ostringstream s;
                s << std::hex << std::uppercase << static_cast<uint32_t>(cp);
                return s.str();
            }());
        std::string text = rt::Utf8::encode(cp);
        cairo_text_extents_t te;
        cairo_text_extents(cr, text.c_str(), &te);
        GlyphImage g;
        g.codePoint = cp;
        g.xAdvance = static_cast<int>(std::lround(te.x_advance));
        // No ink, as for a space: only the advance matters.
        if (te.width <= 0 || te.height <= 0) {
            g.blank = true;
            glyphs.push_back(std::move(g));
            continue;
        }
        // Floor the near edges and ceil the far ones so the box covers partial pixels: bearing 0.6
        // and width 7.1 give left 0, right 8 and, with padding, width 10.
        int left = static_cast<int>(std::floor(te.x_bearing)),
            top = static_cast<int>(std::floor(te.y_bearing));
        int w = static_cast<int>(std::ceil(te.x_bearing + te.width)) - left + 2 * PAD;
        int h = static_cast<int>(std::ceil(te.y_bearing + te.height)) - top + 2 * PAD;
        g.image = Canvas(w, h);
        cairo_t* gc = g.image.cr();
        cairo_set_font_face(gc, Fonts::instance().face(kind));
        cairo_set_font_size(gc, size);
        cairo_set_source_rgba(gc, 1, 1, 1, 1);
        // Shifts the origin so the ink starts just inside the padding; top is negative above the
        // baseline, so top -11 puts the baseline at y 12.
        cairo_move_to(gc, PAD - left, PAD - top);
        cairo_show_text(gc, text.c_str());
        cairo_surface_flush(g.image.surface());
        g.xOffset = left - PAD;
        // With base 15 and top -11 this is 3.
        g.yOffset = base + top - PAD;
        glyphs.push_back(std::move(g));
    }

    std::vector<const Canvas*> images;
    // These pointers go into glyphs, which must not grow from here on.
    for (const auto& g : glyphs) images.push_back(&g.image);
    PackedAtlas atlas = packAtlas(images, 2048);
    std::string png = path + ".png";
    std::ostringstream xml;
    xml << "<font>\n  <info face=\"" << xmlEscape(face) << "\" size=\"" << size << "\"/>\n"
        << "  <common lineHeight=\"" << lineHeight << "\" base=\"" << base << "\" scaleW=\""
        << atlas.image.width() << "\" scaleH=\"" << atlas.image.height() << "\" pages=\"1\"/>\n"
        << "  <pages><page id=\"0\" file=\"" << xmlEscape(png.substr(png.find_last_of('/') + 1))
        << "\"/></pages>\n"
        << "  <chars count=\"" << glyphs.size() << "\">\n";
    for (size_t i = 0; i < glyphs.size(); ++i) {
        const auto& g = glyphs[i];
        const auto& p = atlas.placements[i];
        xml << "    <char id=\"" << static_cast<uint32_t>(g.codePoint) << "\" x=\"" << (g.blank ? 0 : p.x)
            << "\" y=\"" << (g.blank ? 0 : p.y) << "\" width=\"" << (g.blank ? 0 : p.width) << "\" height=\""
            << (g.blank ? 0 : p.height) << "\" xoffset=\"" << g.xOffset << "\" yoffset=\"" << g.yOffset
            << "\" xadvance=\"" << g.xAdvance << "\" page=\"0\" chnl=\"15\"/>\n";
    }
    xml << "  </chars>\n</font>\n";
    out.add(png, atlas.image.png());
    out.add(path + ".xml", xml.str());
}

}  // namespace

void compileFonts(const std::string& sourceName, const std::string& text, OutputTree& out) {
    nlohmann::json table;
    try {
        table = nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        throw ContentError(sourceName, 0, std::string("malformed JSON: ") + e.what());
    }
    if (!table.is_object()) throw ContentError(sourceName, 0, "a font table must be an object of paths");
    for (const auto& [path, desc] : table.items()) {
        try {
            compileOne(path, desc, out);
        } catch (const ContentError&) {
            // Already names its place, so it passes through unwrapped.
            throw;
        } catch (const std::exception& e) {
            throw ContentError(sourceName, 0, "font " + path + ": " + e.what());
        }
    }
}

}  // namespace contentc
