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
};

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
        if (figure && !emoji.empty()) drawEmoji(cr, emoji, cx, cy + f.height() * 0.25 - size / 2, size, 0);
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
                if (exactNames) {
                    add(id, drawTile(tile, tw, th));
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
