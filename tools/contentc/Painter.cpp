/*
 * Paints JSON drawing operations onto a cairo context. paintOps() hands each one to paintOne(),
 * which picks a branch by its "op". Panel, circle, ellipse, polygon and star build a path and
 * leave the colouring to fillAndStroke(), while text and emoji go to the two functions that other
 * code can call directly. Emoji pictures stay in a cache for the whole run, so drawing one again
 * only transforms a bitmap.
 */
#include "Painter.h"

#include <cmath>
#include <map>
#include <stdexcept>

#include "Canvas.h"
#include "Fonts.h"

namespace contentc {

using nlohmann::json;

namespace {

// A missing key gives the fallback, but a value of the wrong type throws, so a quoted "5" is
// reported and not silently replaced.
double num(const json& op, const char* key, double fallback) {
    auto it = op.find(key);
    if (it == op.end()) return fallback;
    if (!it->is_number()) throw std::invalid_argument(std::string("\"") + key + "\" must be a number");
    return it->get<double>();
}

double need(const json& op, const char* key) {
    // Checked first because num() would quietly accept a missing key; the 0 passed below is never
    // used.
    if (!op.contains(key))
        throw std::invalid_argument(std::string("drawing operation lacks \"") + key + "\"");
    return num(op, key, 0);
}

std::string str(const json& op, const char* key, const std::string& fallback) {
    auto it = op.find(key);
    if (it == op.end()) return fallback;
    if (!it->is_string()) throw std::invalid_argument(std::string("\"") + key + "\" must be a text");
    return it->get<std::string>();
}

void roundedPath(cairo_t* cr, double x, double y, double w, double h, double r) {
    // Limits the radius to half the shorter side so that corners cannot overlap: w 100, h 20 and r
    // 30 give 10. A negative radius becomes 0 and takes the plain rectangle.
    r = std::max(0.0, std::min(r, std::min(w, h) / 2));
    cairo_new_sub_path(cr);
    if (r <= 0) {
        cairo_rectangle(cr, x, y, w, h);
        return;
    }
    // Only the corners are drawn; cairo joins the end of one arc to the start of the next with a
    // straight line, which makes the sides.
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

// Fills and strokes the current path; the fill's gradient spans the path's extents.
void fillAndStroke(cairo_t* cr, const json& op) {
    if (auto it = op.find("fill"); it != op.end()) {
        double x1, y1, x2, y2;
        cairo_path_extents(cr, &x1, &y1, &x2, &y2);
        cairo_pattern_t* pattern = nullptr;
        if (it->is_string()) {
            setSource(cr, parseColor(it->get<std::string>()));
        } else if (it->is_array() && it->size() == 2) {
            pattern = cairo_pattern_create_linear(0, y1, 0, y2);
            Rgba a = parseColor((*it)[0].get<std::string>()), b = parseColor((*it)[1].get<std::string>());
            cairo_pattern_add_color_stop_rgba(pattern, 0, a.r, a.g, a.b, a.a);
            cairo_pattern_add_color_stop_rgba(pattern, 1, b.r, b.g, b.b, b.a);
        } else if (it->is_object() && it->contains("radial")) {
            const json& stops = (*it)["radial"];
            // Half the longer side: a 100 by 40 box gives radius 50, so the edge colour is reached
            // at the left and right ends, while the middle of the top and bottom stays a blend.
            double cx = (x1 + x2) / 2, cy = (y1 + y2) / 2, r = std::max(x2 - x1, y2 - y1) / 2;
            pattern = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
            Rgba a = parseColor(stops.at(0).get<std::string>()),
                 b = parseColor(stops.at(1).get<std::string>());
            cairo_pattern_add_color_stop_rgba(pattern, 0, a.r, a.g, a.b, a.a);
            cairo_pattern_add_color_stop_rgba(pattern, 1, b.r, b.g, b.b, b.a);
        } else {
            throw std::invalid_argument(
                "\"fill\" must be a colour, two colours or {\"radial\": [two colours]}");
        }
        if (pattern) cairo_set_source(cr, pattern);
        cairo_fill_preserve(cr);
        if (pattern) cairo_pattern_destroy(pattern);
    }
    if (op.contains("stroke")) {
        setSource(cr, parseColor(str(op, "stroke", "#000000")));
        cairo_set_line_width(cr, num(op, "line", 2));
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke_preserve(cr);
    }
    // The preserving calls above keep the path so that fill and stroke share it. It must be
    // cleared here because cairo_restore leaves the path alone, and it would join the next shape.
    cairo_new_path(cr);
}

void paintOne(cairo_t* cr, const json& op) {
    if (!op.is_object()) throw std::invalid_argument("a drawing operation must be an object");
    std::string kind = str(op, "op", "");
    if (kind == "panel") {
        roundedPath(cr, need(op, "x"), need(op, "y"), need(op, "w"), need(op, "h"), num(op, "radius", 0));
        fillAndStroke(cr, op);
    } else if (kind == "frame") {
        double x = need(op, "x"), y = need(op, "y"), w = need(op, "w"), h = need(op, "h");
        double r = num(op, "radius", 0), line = num(op, "line", 4);
        Rgba c = parseColor(str(op, "color", "#5a3a1a"));
        roundedPath(cr, x + line / 2, y + line / 2, w - line, h - line, r);
        setSource(cr, c);
        cairo_set_line_width(cr, line);
        cairo_stroke(cr);
        roundedPath(cr, x + line * 1.5, y + line * 1.5, w - line * 3, h - line * 3, std::max(0.0, r - line));
        cairo_set_source_rgba(cr, 1, 1, 1, 0.45);
        cairo_set_line_width(cr, std::max(1.0, line / 3));
        cairo_stroke(cr);
    } else if (kind == "circle") {
        cairo_new_sub_path(cr);
        cairo_arc(cr, need(op, "x"), need(op, "y"), need(op, "r"), 0, 2 * M_PI);
        fillAndStroke(cr, op);
    } else if (kind == "ellipse") {
        cairo_save(cr);
        cairo_translate(cr, need(op, "x"), need(op, "y"));
        cairo_scale(cr, need(op, "rx"), need(op, "ry"));
        cairo_new_sub_path(cr);
        cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
        // Undone before fillAndStroke() so that rx and ry do not stretch the line width; the path
        // already built keeps its elliptical form.
        cairo_restore(cr);
        fillAndStroke(cr, op);
    } else if (kind == "polygon") {
        const json& points = op.at("points");
        if (!points.is_array() || points.size() < 3)
            throw std::invalid_argument("a polygon needs three points");
        cairo_move_to(cr, points[0].at(0).get<double>(), points[0].at(1).get<double>());
        for (size_t i = 1; i < points.size(); ++i)
            cairo_line_to(cr, points[i].at(0).get<double>(), points[i].at(1).get<double>());
        cairo_close_path(cr);
        fillAndStroke(cr, op);
    } else if (kind == "star") {
        double cx = need(op, "x"), cy = need(op, "y"), r = need(op, "r");
        int n = static_cast<int>(num(op, "points", 5));
        double inner = r * num(op, "inner", 0.45);
        // Outer and inner corners alternate from the top: 5 points give 10 corners 36 degrees
        // apart, and with r 100 and the default inner the odd ones lie at 45.
        for (int i = 0; i < 2 * n; ++i) {
            double a = -M_PI / 2 + i * M_PI / n, rr = (i % 2) ? inner : r;
            if (i == 0)
                cairo_move_to(cr, cx + rr * std::cos(a), cy + rr * std::sin(a));
            else
                cairo_line_to(cr, cx + rr * std::cos(a), cy + rr * std::sin(a));
        }
        cairo_close_path(cr);
        fillAndStroke(cr, op);
    } else if (kind == "text") {
        drawText(cr, str(op, "text", ""), need(op, "x"), need(op, "y"), num(op, "size", 20),
                 str(op, "font", "sans"), str(op, "color", "#ffffff"), str(op, "align", "left"),
                 str(op, "outline", ""));
    } else if (kind == "emoji") {
        drawEmoji(cr, str(op, "char", ""), need(op, "x"), need(op, "y"), need(op, "size"),
                  num(op, "rotation", 0));
    } else {
        throw std::invalid_argument("unknown drawing operation \"" + kind + "\"");
    }
}

}  // namespace

void paintOps(cairo_t* cr, const json& ops) {
    if (!ops.is_array()) throw std::invalid_argument("\"draw\" must be a list of operations");
    for (const auto& op : ops) {
        cairo_save(cr);
        paintOne(cr, op);
        cairo_restore(cr);
    }
}

namespace {

// Each emoji is decoded from the font once, at the font's own bitmap size, and then drawn scaled
// and turned from that picture: decoding the font's bitmaps is what costs.
constexpr double EMOJI_MASTER = 128;

const Canvas& emojiMaster(const std::string& emoji) {
    // std::map does not move its entries, so a returned reference stays valid as more emoji are
    // added. A missing glyph throws before anything is stored.
    static std::map<char32_t, Canvas> cache;
    char32_t cp = firstCodePoint(emoji);
    auto it = cache.find(cp);
    if (it != cache.end()) return it->second;
    Fonts& fonts = Fonts::instance();
    unsigned long glyph = fonts.emojiGlyph(cp);
    if (glyph == 0) throw std::invalid_argument("the emoji font has no glyph for \"" + emoji + "\"");
    int side = static_cast<int>(EMOJI_MASTER * 1.25);
    Canvas master(side, side);
    cairo_t* cr = master.cr();
    cairo_set_font_face(cr, fonts.face(FontKind::Emoji));
    cairo_set_font_size(cr, EMOJI_MASTER);
    cairo_glyph_t g{glyph, 0, 0};
    cairo_text_extents_t e;
    cairo_glyph_extents(cr, &g, 1, &e);
    // Centres the ink, not the glyph's origin: with bearing 10 and width 120 its middle is at 70,
    // so x becomes 80 - 70 = 10.
    g.x = side / 2.0 - (e.x_bearing + e.width / 2);
    g.y = side / 2.0 - (e.y_bearing + e.height / 2);
    cairo_show_glyphs(cr, &g, 1);
    return cache.emplace(cp, std::move(master)).first->second;
}

}  // namespace

void drawEmoji(cairo_t* cr, const std::string& emoji, double cx, double cy, double size, double rotationDeg) {
    const Canvas& master = emojiMaster(emoji);
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, rotationDeg * M_PI / 180);
    // The size is measured against the font size, not the picture's side: size 64 scales by 0.5,
    // and the 160 pixel picture covers 80 units.
    cairo_scale(cr, size / EMOJI_MASTER, size / EMOJI_MASTER);
    // The last transform acts on the picture first, so its middle moves to the origin before it is
    // scaled and turned, and it turns about (cx, cy).
    cairo_translate(cr, -master.width() / 2.0, -master.height() / 2.0);
    cairo_set_source_surface(cr, master.surface(), 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_paint(cr);
    cairo_restore(cr);
}

void drawText(cairo_t* cr, const std::string& text, double x, double y, double size, const std::string& font,
              const std::string& color, const std::string& align, const std::string& outline) {
    cairo_save(cr);
    cairo_set_font_face(cr, Fonts::instance().face(Fonts::parse(font)));
    cairo_set_font_size(cr, size);
    cairo_text_extents_t e;
    cairo_text_extents(cr, text.c_str(), &e);
    // Centre and right work from the ink, not the advance width. With x 100, bearing 2 and width
    // 40, centred text starts at 78 and its ink spans 80 to 120; right-aligned text starts at 58
    // and its ink ends at 100.
    double left = x;
    if (align == "center")
        left = x - (e.x_bearing + e.width / 2);
    else if (align == "right")
        left = x - (e.x_bearing + e.width);
    else if (align != "left")
        throw std::invalid_argument("\"align\" must be left, center or right");
    // y is the middle of the capital letters, so texts centre on the point given.
    cairo_font_extents_t fe;
    cairo_font_extents(cr, &fe);
    double baseline = y + fe.ascent * 0.36;
    cairo_move_to(cr, left, baseline);
    cairo_text_path(cr, text.c_str());
    if (!outline.empty()) {
        setSource(cr, parseColor(outline));
        cairo_set_line_width(cr, std::max(2.0, size / 8));
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        // Stroked before the fill so that an opaque fill covers the inner half: at size 32 the
        // line is 4 wide and 2 show outside the letters.
        cairo_stroke_preserve(cr);
    }
    setSource(cr, parseColor(color));
    cairo_fill(cr);
    cairo_restore(cr);
}

}  // namespace contentc
