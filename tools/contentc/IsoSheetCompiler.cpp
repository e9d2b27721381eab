#include "IsoSheetCompiler.h"

#include <cmath>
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

Canvas drawTile(const json& tile, double tw, double th) {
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
        if (tile.contains("base")) {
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
        if (!emoji.empty()) drawEmoji(cr, emoji, cx, cy + f.height() * 0.25 - size / 2, size, 0);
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
            std::vector<Canvas> trimmed;
            std::vector<AtlasRegion> regions;
            for (const auto& tile : desc.at("tiles")) {
                Canvas full = drawTile(tile, tw, th);
                PixelBox box = full.opaqueBox();
                if (box.empty()) box = {0, 0, full.width(), full.height()};
                regions.push_back({tile.at("id").get<std::string>() + "_0001",
                                   {},
                                   true,
                                   -box.x,
                                   -box.y,
                                   full.width(),
                                   full.height()});
                trimmed.push_back(full.copy(box));
            }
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
