#include "IsoSheetCompiler.h"

#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "AtlasPacker.h"
#include "Canvas.h"
#include "ContentError.h"
#include "OutputTree.h"
#include "Painter.h"

namespace contentc {

using nlohmann::json;

namespace {

struct Footprint {
    double tw, th;
    int w, d;
    double width() const { return (w + d) * tw / 2; }
    double height() const { return (w + d) * th / 2; }
};

// The footprint's diamond with its bounding box's centre at (cx, cy).
void diamondPath(cairo_t* cr, const Footprint& f, double cx, double cy) {
    double ox = cx - (f.w - f.d) * f.tw / 4, oy = cy - f.height() / 2;
    auto pt = [&](double x, double z) { return std::pair{ox + (x - z) * f.tw / 2, oy + (x + z) * f.th / 2}; };
    auto [x0, y0] = pt(0, 0);
    auto [x1, y1] = pt(f.w, 0);
    auto [x2, y2] = pt(f.w, f.d);
    auto [x3, y3] = pt(0, f.d);
    cairo_move_to(cr, x0, y0);
    cairo_line_to(cr, x1, y1);
    cairo_line_to(cr, x2, y2);
    cairo_line_to(cr, x3, y3);
    cairo_close_path(cr);
}

// Road pieces: which sides (N, E, S, W) each of the sixteen frames joins, in frame order.
constexpr bool ROAD_SIDES[16][4] = {
    {1, 1, 1, 1}, {1, 1, 0, 1}, {0, 1, 1, 1}, {1, 1, 1, 0}, {1, 0, 1, 1}, {1, 0, 1, 0},
    {0, 1, 0, 1}, {1, 1, 0, 0}, {1, 0, 0, 1}, {0, 0, 1, 1}, {0, 1, 1, 0}, {0, 0, 1, 0},
    {1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 0, 1}, {0, 0, 0, 0},
};

// What one texture of a tile shows: a frame of a road piece (-1: the plain picture) or a layer of
// layered art (-1: every layer at once).
struct Part {
    int roadFrame = -1;
    int layer = -1;
    double phase = 0;  // of a clip's picture: its frame's place in the clip, from 0 up to 1
};

// The pictures of a land plot and of its purchase, all on the canvas of one 3 x 3 block so that
// they line up when drawn at one place: "grass", the snow "edge" of a side ("part" nw, ne, se or
// sw) and "corner" ("part" n, s, e or w; "variant" "" for open snow, "2" for a notch between owned
// neighbours, "3" beside an owned diagonal), and the purchase's "glow", "whisp" ("part" bottom,
// top, left or right), "circle", "rays", "sunglow" and the "label" frame.
Canvas drawPlotPiece(const json& tile, double tw, double th, double phase) {
    Footprint block{tw, th, 3, 3};
    const double margin = 24;
    std::string shape = tile.at("shape").get<std::string>();
    Canvas c(static_cast<int>(std::ceil(block.width() + 2 * margin)),
             static_cast<int>(std::ceil(block.height() + 2 * margin)));
    cairo_t* cr = c.cr();
    double cx = c.width() / 2.0, cy = c.height() / 2.0, hw = block.width() / 2, hh = block.height() / 2;
    // The corners of the diamond: north at the top, then east, south and west.
    const double corner[4][2] = {{cx, cy - hh}, {cx + hw, cy}, {cx, cy + hh}, {cx - hw, cy}};
    std::string part = tile.value("part", "");
    if (shape == "label") {
        // The frame of the offer's label, just above the block's north corner where the town
        // centres the label.
        double w = 200, h = 36, x = cx - w / 2, y = 2, r = 12;
        cairo_new_sub_path(cr);
        cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
        cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
        cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
        cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
        cairo_close_path(cr);
        cairo_set_source_rgba(cr, 0.2, 0.12, 0.05, 0.55 + 0.3 * phase);
        cairo_fill(cr);
        return c;
    }
    auto cornerIndex = [&part] {
        const char* names[] = {"n", "e", "s", "w"};
        for (int i = 0; i < 4; ++i)
            if (part == names[i]) return i;
        throw std::invalid_argument("unknown corner \"" + part + "\"");
    };
    if (shape == "grass" || shape == "glow") {
        diamondPath(cr, block, cx, cy);
        if (shape == "grass") {
            setSource(cr, parseColor("#7fb069"));
            cairo_fill(cr);
        } else {
            cairo_set_source_rgba(cr, 1, 0.93, 0.55, 0.55);
            cairo_fill_preserve(cr);
            cairo_set_source_rgba(cr, 1, 1, 0.8, 0.9);
            cairo_set_line_width(cr, 6);
            cairo_stroke(cr);
        }
    } else if (shape == "edge") {
        // A side runs between two corners: nw from west to north, ne from north to east, and so on.
        int from = part == "nw" ? 3 : part == "ne" ? 0 : part == "se" ? 1 : part == "sw" ? 2 : -1;
        if (from < 0) throw std::invalid_argument("unknown side \"" + part + "\"");
        int to = (from + 1) % 4;
        double ox = (corner[from][0] + corner[to][0]) / 2 - cx,
               oy = (corner[from][1] + corner[to][1]) / 2 - cy;
        double len = std::hypot(ox, oy), band = margin * 0.8;
        double nx = ox / len * band, ny = oy / len * band;
        cairo_move_to(cr, corner[from][0], corner[from][1]);
        cairo_line_to(cr, corner[to][0], corner[to][1]);
        cairo_line_to(cr, corner[to][0] + nx, corner[to][1] + ny);
        cairo_line_to(cr, corner[from][0] + nx, corner[from][1] + ny);
        cairo_close_path(cr);
        setSource(cr, parseColor("#eef5f8"));
        cairo_fill(cr);
    } else if (shape == "corner") {
        int i = cornerIndex();
        std::string variant = tile.value("variant", "");
        double r = variant == "2" ? margin * 0.5 : variant == "3" ? margin * 0.65 : margin * 0.9;
        cairo_arc(cr, corner[i][0], corner[i][1], r, 0, 2 * M_PI);
        setSource(cr, parseColor(variant == "3" ? "#dfeaf0" : "#f4f9fb"));
        cairo_fill(cr);
    } else if (shape == "whisp") {
        int side = part == "top" ? 0 : part == "right" ? 1 : part == "bottom" ? 2 : part == "left" ? 3 : -1;
        if (side < 0) throw std::invalid_argument("unknown whisp \"" + part + "\"");
        for (int k = 0; k < 3; ++k) {
            double t = std::fmod(phase + k / 3.0, 1.0);
            double x = corner[side][0] + (cx - corner[side][0]) * 0.3, y = corner[side][1] - 30 * t;
            cairo_arc(cr, x + (k - 1) * 14, y, 5 * (1 - t) + 1, 0, 2 * M_PI);
            cairo_set_source_rgba(cr, 1, 1, 0.85, 0.9 * (1 - t));
            cairo_fill(cr);
        }
    } else if (shape == "circle") {
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        cairo_scale(cr, hw * (0.3 + 0.7 * phase), hh * (0.3 + 0.7 * phase));
        cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
        cairo_restore(cr);
        cairo_set_source_rgba(cr, 1, 0.95, 0.7, 0.9 * (1 - phase) + 0.1);
        cairo_set_line_width(cr, 5);
        cairo_stroke(cr);
    } else if (shape == "rays") {
        for (int k = 0; k < 12; ++k) {
            double a = (k / 12.0 + phase / 12.0) * 2 * M_PI;
            cairo_move_to(cr, cx, cy);
            cairo_line_to(cr, cx + std::cos(a) * hw, cy + std::sin(a) * hh);
        }
        cairo_set_source_rgba(cr, 1, 0.92, 0.6, 0.5);
        cairo_set_line_width(cr, 6);
        cairo_stroke(cr);
    } else if (shape == "sunglow") {
        for (int k = 5; k >= 1; --k) {
            cairo_save(cr);
            cairo_translate(cr, cx, cy);
            cairo_scale(cr, hw * k / 5, hh * k / 5);
            cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
            cairo_restore(cr);
            cairo_set_source_rgba(cr, 1, 0.95, 0.6, 0.18);
            cairo_fill(cr);
        }
    } else {
        throw std::invalid_argument("unknown plot piece \"" + shape + "\"");
    }
    return c;
}

Canvas drawTile(const json& tile, double tw, double th, Part part = {}) {
    std::string kind = tile.at("kind").get<std::string>();
    Footprint f{tw, th, std::max(1, tile.value("width", 1)), std::max(1, tile.value("depth", 1))};
    std::string emoji = tile.value("emoji", "");
    double size = std::min(f.width() * 0.9, 60.0 + 30.0 * (f.w + f.d));
    bool tall = kind == "object" && !emoji.empty();
    int w = static_cast<int>(std::ceil(f.width())) + 2;
    int h = static_cast<int>(std::ceil(f.height() + (tall ? 2 * size : 0))) + 2;
    Canvas c(w, h);
    cairo_t* cr = c.cr();
    double cx = w / 2.0, cy = h / 2.0;
    if (kind == "ground" || kind == "path") {
        diamondPath(cr, f, cx, cy);
        Rgba col = parseColor(tile.at("color").get<std::string>());
        setSource(cr, col);
        cairo_fill_preserve(cr);
        cairo_set_source_rgba(cr, 0, 0, 0, 0.12);
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
        uint32_t seed =
            static_cast<uint32_t>(std::hash<std::string>{}(tile.at("id").get<std::string>()) & 0xffff);
        for (int i = 0; i < 10; ++i) {
            seed = seed * 1103515245u + 12345u;
            double dx = ((seed >> 8) % 1000) / 1000.0 - 0.5, dy = ((seed >> 18) % 1000) / 1000.0 - 0.5;
            cairo_arc(cr, cx + dx * f.width() * 0.5, cy + dy * f.height() * 0.5, kind == "path" ? 4 : 1.5, 0,
                      2 * M_PI);
            cairo_set_source_rgba(cr, 1, 1, 1, kind == "path" ? 0.35 : 0.2);
            cairo_fill(cr);
        }
        if (part.roadFrame >= 0) {
            // The edge midpoints of the diamond towards N (up right), E (down right), S (down
            // left) and W (up left).
            const double ends[4][2] = {{f.width() / 4, -f.height() / 4},
                                       {f.width() / 4, f.height() / 4},
                                       {-f.width() / 4, f.height() / 4},
                                       {-f.width() / 4, -f.height() / 4}};
            cairo_set_source_rgba(cr, 0.35, 0.25, 0.15, 0.9);
            cairo_set_line_width(cr, f.height() / 5);
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
            for (int side = 0; side < 4; ++side) {
                if (!ROAD_SIDES[part.roadFrame][side]) continue;
                cairo_move_to(cr, cx, cy);
                cairo_line_to(cr, cx + ends[side][0], cy + ends[side][1]);
                cairo_stroke(cr);
            }
            cairo_arc(cr, cx, cy, f.height() / 8, 0, 2 * M_PI);
            cairo_fill(cr);
        }
    } else if (kind == "edge") {
        // A piece of the snowy frame around the world: a 3 x 3 diamond of snow; the corners and
        // sides carry a band of ice on their outer edges.
        Footprint block{tw, th, 3, 3};
        Canvas e(static_cast<int>(std::ceil(block.width())) + 2,
                 static_cast<int>(std::ceil(block.height())) + 2);
        cairo_t* ec = e.cr();
        double ex = e.width() / 2.0, ey = e.height() / 2.0;
        diamondPath(ec, block, ex, ey);
        setSource(ec, parseColor("#e8f1f5"));
        cairo_fill_preserve(ec);
        std::string part = tile.value("part", "fill");
        cairo_set_source_rgba(ec, 0.55, 0.7, 0.8, part == "fill" ? 0.25 : 0.9);
        cairo_set_line_width(ec, part == "fill" ? 1 : 6);
        cairo_stroke(ec);
        return e;
    } else if (kind == "plot") {
        return drawPlotPiece(tile, tw, th, part.phase);
    } else if (kind == "marker") {
        diamondPath(cr, f, cx, cy);
        setSource(cr, parseColor(tile.at("color").get<std::string>()));
        cairo_fill_preserve(cr);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.9);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
    } else if (kind == "border") {
        Rgba col = parseColor(tile.at("color").get<std::string>());
        cairo_move_to(cr, cx - f.width() / 2, cy);
        cairo_line_to(cr, cx, cy + f.height() / 2);
        cairo_line_to(cr, cx + f.width() / 2, cy);
        cairo_line_to(cr, cx + f.width() / 2, cy + 8);
        cairo_line_to(cr, cx, cy + f.height() / 2 + 8);
        cairo_line_to(cr, cx - f.width() / 2, cy + 8);
        cairo_close_path(cr);
        setSource(cr, col);
        cairo_fill(cr);
    } else if (kind == "object") {
        bool ground = part.layer <= 0, figure = part.layer != 0;
        if (!ground) {
        } else if (tile.contains("base")) {
            diamondPath(cr, f, cx, cy);
            setSource(cr, parseColor(tile["base"].get<std::string>()));
            cairo_fill(cr);
        } else if (tile.value("shadow", true)) {
            cairo_save(cr);
            cairo_translate(cr, cx, cy);
            cairo_scale(cr, f.width() * 0.4, f.height() * 0.4);
            cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
            cairo_restore(cr);
            cairo_set_source_rgba(cr, 0, 0, 0, 0.25);
            cairo_fill(cr);
        }
        bool clip = tile.value("frames", 0) > 0;
        if (figure && clip) {
            // A clip's frames raise a scaffold of two poles and a plank, and rock the figure, so
            // that the frames differ from one another.
            double top = cy - size * (0.3 + 0.6 * part.phase);
            cairo_set_source_rgba(cr, 0.45, 0.3, 0.18, 0.9);
            cairo_set_line_width(cr, std::max(2.0, size / 24));
            for (double side : {-1.0, 1.0}) {
                cairo_move_to(cr, cx + side * f.width() * 0.3, cy);
                cairo_line_to(cr, cx + side * f.width() * 0.3, top);
            }
            cairo_move_to(cr, cx - f.width() * 0.34, top);
            cairo_line_to(cr, cx + f.width() * 0.34, top);
            cairo_stroke(cr);
        }
        if (figure && !emoji.empty())
            drawEmoji(cr, emoji, cx, cy + f.height() * 0.25 - size / 2, size,
                      clip ? 6 * std::sin(2 * M_PI * part.phase) : 0);
    } else {
        throw std::invalid_argument("unknown tile kind \"" + kind + "\"");
    }
    return c;
}

}  // namespace

void compileIsoSheets(const std::string& sourceName, const std::string& text, OutputTree& out) {
    json table;
    try {
        table = json::parse(text);
    } catch (const json::parse_error& e) {
        throw ContentError(sourceName, 0, std::string("malformed JSON: ") + e.what());
    }
    for (const auto& [sheet, desc] : table.items()) {
        try {
            double tw = desc.value("tileWidth", 100.0), th = desc.value("tileHeight", 50.0);
            // An atlas of named pictures (no frame numbers) that no tile id reads by prefix.
            bool exactNames = desc.value("exactNames", false);
            std::vector<Canvas> trimmed;
            std::vector<AtlasRegion> regions;
            // Texture names: plain art is the id and a four-digit frame number ("Grass0001"; a
            // road piece has sixteen, in the order of the road states); layered art is the id,
            // "_SW_0", the layer digit and a two-digit frame number ("teapotHouse_SW_0001").
            std::vector<std::pair<std::string, std::vector<std::string>>> namesById;
            auto add = [&](const std::string& name, Canvas full) {
                PixelBox box = full.opaqueBox();
                if (box.empty()) box = {0, 0, full.width(), full.height()};
                regions.push_back({name, {}, true, -box.x, -box.y, full.width(), full.height()});
                trimmed.push_back(full.copy(box));
                namesById.back().second.push_back(name);
            };
            auto frameName = [](const std::string& id, int n) {
                char digits[8];
                std::snprintf(digits, sizeof digits, "%04d", n);
                return id + digits;
            };
            for (const auto& tile : desc.at("tiles")) {
                std::string id = tile.at("id").get<std::string>();
                namesById.push_back({id, {}});
                int layers = tile.value("layers", 0);
                if (layers < 0 || layers > 10)
                    throw std::invalid_argument("tile " + id + ": layers must be 0 to 10");
                int frames = tile.value("frames", 0);
                if (frames < 0 || frames > 48)
                    throw std::invalid_argument("tile " + id + ": frames must be 0 to 48");
                if (exactNames) {
                    add(id, drawTile(tile, tw, th));
                } else if (frames > 0) {
                    // A clip: its frames in order, each a picture of its own.
                    for (int frame = 0; frame < frames; ++frame)
                        add(frameName(id, frame + 1),
                            drawTile(tile, tw, th, Part{-1, -1, static_cast<double>(frame) / frames}));
                } else if (layers > 0) {
                    for (int n = 0; n < layers; ++n)
                        add(id + "_SW_0" + std::to_string(n) + "01", drawTile(tile, tw, th, Part{-1, n}));
                } else if (tile.at("kind").get<std::string>() == "path") {
                    for (int frame = 0; frame < 16; ++frame)
                        add(frameName(id, frame + 1), drawTile(tile, tw, th, Part{frame, -1}));
                } else {
                    add(frameName(id, 1), drawTile(tile, tw, th));
                }
            }
            // Plain art takes every texture whose name begins with its id, so no id of a sheet may
            // begin another id's texture names.
            for (const auto& [id, names] : namesById)
                for (const auto& [other, otherNames] : exactNames ? decltype(namesById){} : namesById)
                    if (other != id)
                        for (const auto& name : otherNames)
                            if (name.compare(0, id.size(), id) == 0)
                                throw std::invalid_argument("tile id " + id +
                                                            " is the beginning of the art name " + name +
                                                            " of " + other);
            std::vector<const Canvas*> images;
            for (const auto& c : trimmed) images.push_back(&c);
            PackedAtlas atlas = packAtlas(images);
            for (size_t i = 0; i < regions.size(); ++i) regions[i].rect = atlas.placements[i];
            std::string path = desc.at("path").get<std::string>();
            out.add(path + ".png", atlas.image.png());
            out.add(path + ".xml", atlasXml(path.substr(path.rfind('/') + 1) + ".png", regions));
        } catch (const ContentError&) {
            throw;
        } catch (const std::exception& e) {
            throw ContentError(sourceName, 0, "sheet " + sheet + ": " + e.what());
        }
    }
}

}  // namespace contentc
