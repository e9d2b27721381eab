/*
 * Compiles a JSON description of images and layered movies into two archives, one with PNG atlases
 * and one with compressed textures, and can also draw the same description as a contact sheet.
 * Both routes start from parseDescription and rasterise. Compiling runs once per source file and
 * gathers, across calls, the links that layers make to a shared library and the symbols that
 * library offers. Those links can be checked only when all files have been compiled, which is why
 * finish() is a separate last step.
 */
#include "LibraryCompiler.h"

#include <cmath>
#include <stdexcept>

#include "AtlasPacker.h"
#include "ContentError.h"
#include "Md5.h"
#include "OutputTree.h"
#include "Painter.h"
#include "runtime/anim/CompressedTexture.h"
#include "runtime/anim/LibraryArchive.h"

namespace contentc {

using nlohmann::json;
namespace anim = rt::anim;

namespace {

// Sizes and origin are in the description's own units; rasterise() multiplies them by the scale.
struct ImageSpec {
    std::string name;
    double width = 0, height = 0, originX = 0, originY = 0;
    bool placeholder = false, trim = true;
    json draw;
};

// The map points into the images vector, so that vector must not grow or be copied along with the
// map once it is filled. Moving the whole struct is fine, since the elements stay where they are.
struct Description {
    std::string archive;
    double frameRate = 24;
    std::vector<double> scales{1, 2};
    std::vector<ImageSpec> images;
    std::map<std::string, const ImageSpec*> imageByName;
    std::vector<anim::MovieModel> movies;
};

// A missing key gives the fallback, but a key that is present with the wrong form is an error, so
// a mistyped value is not silently replaced.
anim::Vec2 vec(const json& layer, const char* key, anim::Vec2 fallback) {
    auto it = layer.find(key);
    if (it == layer.end()) return fallback;
    if (!it->is_array() || it->size() != 2 || !(*it)[0].is_number() || !(*it)[1].is_number())
        throw std::invalid_argument(std::string("\"") + key + "\" must be two numbers");
    return {(*it)[0].get<double>(), (*it)[1].get<double>()};
}

anim::KeyframeModel keyframe(const json& k) {
    anim::KeyframeModel kf;
    kf.duration = k.value("duration", 1);
    if (kf.duration < 1) throw std::invalid_argument("a keyframe lasts at least one frame");
    if (k.contains("ref")) kf.ref = k["ref"].get<std::string>();
    kf.loc = vec(k, "loc", {0, 0});
    kf.scale = vec(k, "scale", {1, 1});
    kf.skew = vec(k, "skew", {0, 0});
    kf.pivot = vec(k, "pivot", {0, 0});
    kf.alpha = k.value("alpha", 1.0);
    kf.visible = k.value("visible", true);
    kf.ease = k.value("ease", 0.0);
    kf.tweened = k.value("tweened", true);
    if (k.contains("label")) kf.label = k["label"].get<std::string>();
    return kf;
}

Description parseDescription(const std::string& text) {
    json d = json::parse(text);
    Description out;
    out.archive = d.at("archive").get<std::string>();
    out.frameRate = d.value("frameRate", 24.0);
    if (d.contains("scales")) out.scales = d["scales"].get<std::vector<double>>();
    if (out.scales.empty()) throw std::invalid_argument("\"scales\" must name at least one scale");
    // With images limited to 2048 units, the upper bound of 4 keeps a raster within 8192 pixels a
    // side.
    for (double s : out.scales)
        if (!(s > 0 && s <= 4)) throw std::invalid_argument("a scale must be above 0 and at most 4");
    const json images = d.value("images", json::object());
    for (const auto& [name, details] : images.items()) {
        ImageSpec image;
        image.name = name;
        image.width = details.at("width").get<double>();
        image.height = details.at("height").get<double>();
        if (!(image.width >= 1 && image.height >= 1 && image.width <= 2048 && image.height <= 2048))
            throw std::invalid_argument("image " + name + ": size must be 1 to 2048");
        anim::Vec2 origin = vec(details, "origin", {0, 0});
        image.originX = origin.x;
        image.originY = origin.y;
        image.placeholder = details.value("placeholder", false);
        // A placeholder is never painted, and its declared size is what matters, so trimming is
        // off for it unless asked for.
        image.trim = details.value("trim", !image.placeholder);
        image.draw = details.value("draw", json::array());
        out.images.push_back(std::move(image));
    }
    // Filled in a second pass because push_back may move the elements and leave earlier pointers
    // dangling.
    for (const auto& image : out.images) out.imageByName[image.name] = &image;
    const json movies = d.value("movies", json::object());
    for (const auto& [name, details] : movies.items()) {
        // A keyframe's ref is a bare name that may mean an image or a movie, so the two must share
        // no names.
        if (out.imageByName.count(name))
            throw std::invalid_argument("symbol " + name + " is both image and movie");
        anim::MovieModel movie;
        movie.id = name;
        for (const auto& l : details.at("layers")) {
            anim::LayerModel layer;
            layer.name = l.at("name").get<std::string>();
            layer.flipbook = l.value("flipbook", false);
            if (l.contains("keyframes")) {
                int index = 0;
                for (const auto& k : l["keyframes"]) {
                    anim::KeyframeModel kf = keyframe(k);
                    // Each index is the sum of the durations before it: durations 5, 3 and 4 give
                    // indices 0, 5 and 8.
                    kf.index = index;
                    index += kf.duration;
                    layer.keyframes.push_back(kf);
                }
            } else {
                // A layer without a keyframe list is its own single keyframe, with ref, loc and
                // the rest written directly beside its name.
                layer.keyframes.push_back(keyframe(l));
            }
            if (layer.keyframes.empty())
                throw std::invalid_argument("layer " + layer.name + " has no keyframes");
            movie.layers.push_back(std::move(layer));
        }
        int frames = movie.frameCount();
        // A still layer is stretched over the whole movie, so its description needs no duration.
        // The count is taken before the loop, while the durations are still as written.
        for (auto& layer : movie.layers)
            if (layer.keyframes.size() == 1) layer.keyframes[0].duration = frames;
        out.movies.push_back(std::move(movie));
    }
    return out;
}

struct Raster {
    Canvas image;
    double originX, originY;  // in pixels of the raster
};

// Draws an image at one scale and moves its origin to match the trimmed raster. With origin x 50,
// scale 2 and 20 empty columns at the left, the origin is 100 in the full canvas and 80 in the
// trimmed one. Sizes round up, so a width of 33 at scale 1.5 gives 50 pixels and no part of the
// last one is lost.
Raster rasterise(const ImageSpec& details, double scale) {
    int w = static_cast<int>(std::ceil(details.width * scale)),
        h = static_cast<int>(std::ceil(details.height * scale));
    Canvas canvas(w, h);
    cairo_scale(canvas.cr(), scale, scale);
    if (!details.placeholder) paintOps(canvas.cr(), details.draw);
    cairo_identity_matrix(canvas.cr());
    double ox = details.originX * scale, oy = details.originY * scale;
    if (!details.trim) return {std::move(canvas), ox, oy};
    PixelBox box = canvas.opaqueBox();
    // A fully transparent image has nothing to trim to and keeps its full canvas.
    if (box.empty()) return {std::move(canvas), ox, oy};
    return {canvas.copy(box), ox - box.x, oy - box.y};
}

std::vector<uint8_t> bytesOf(const std::string& s) {
    return {s.begin(), s.end()};
}

}  // namespace

void LibraryCompiler::compile(const std::string& sourceName, const std::string& text, OutputTree& out) {
    Description desc;
    try {
        desc = parseDescription(text);
    } catch (const std::exception& e) {
        throw ContentError(sourceName, 0, e.what());
    }
    // Images and movies can both be the target of a link, so both kinds of name are collected.
    if (sourceName == LINKED_LIBRARY_FILE) {
        _haveLinkedLibrary = true;
        for (const auto& image : desc.images) _linkedSymbols.insert(image.name);
        for (const auto& movie : desc.movies) _linkedSymbols.insert(movie.id);
    }
    // The symbol is whatever follows the first marker in the layer's name. It is only recorded
    // here, as the linked library may come later in the order of files.
    for (const auto& movie : desc.movies)
        for (const auto& layer : movie.layers)
            if (size_t at = layer.name.find(LINK); at != std::string::npos)
                _links.push_back({layer.name.substr(at + std::string(LINK).size()), sourceName, layer.name});

    anim::LibraryModel model;
    model.frameRate = desc.frameRate;
    // Hashes the source text itself, so any edit, even to white space, changes the value.
    model.md5 = md5Hex(text);
    model.movies = desc.movies;
    std::map<std::string, Canvas> pngAtlases;
    for (double scale : desc.scales) {
        std::vector<Raster> rasters;
        rasters.reserve(desc.images.size());
        try {
            for (const auto& image : desc.images) rasters.push_back(rasterise(image, scale));
        } catch (const std::exception& e) {
            throw ContentError(sourceName, 0, e.what());
        }
        std::vector<const Canvas*> canvases;
        // The pointers are taken only after the rasters vector is complete, so they stay valid
        // through packing.
        for (const auto& r : rasters) canvases.push_back(&r.image);
        PackedPages packed = packAtlasPages(canvases);
        anim::TextureGroupModel group;
        group.scaleFactor = scale;
        // A description without images still gets a texture group for each scale, but one with no
        // atlases in it.
        for (size_t page = 0; page < packed.atlases.size() && !desc.images.empty(); ++page) {
            anim::AtlasModel atlas;
            // The first atlas of a scale keeps the plain name; more are numbered after it.
            char scaleName[48];
            if (page == 0)
                std::snprintf(scaleName, sizeof scaleName, "atlas@%gx", scale);
            else
                std::snprintf(scaleName, sizeof scaleName, "atlas@%gx_%zu", scale, page);
            atlas.file = scaleName;
            for (size_t i = 0; i < desc.images.size(); ++i) {
                if (packed.page[i] != page) continue;
                // Placements are indexed by the image's number in the whole description, not by
                // its position on the page.
                const auto& p = packed.atlases[page].placements[i];
                atlas.textures.push_back({desc.images[i].name,
                                          static_cast<double>(p.x),
                                          static_cast<double>(p.y),
                                          static_cast<double>(p.width),
                                          static_cast<double>(p.height),
                                          {rasters[i].originX, rasters[i].originY}});
            }
            group.atlases.push_back(atlas);
            // The picture is kept under its name without an extension, which both archive passes
            // below use to find it.
            pngAtlases.emplace(atlas.file, std::move(packed.atlases[page].image));
        }
        model.textureGroups.push_back(group);
    }

    try {
        // Check the description the way the runtime will read it (references, cycles, bounds).
        anim::LibraryModel::parse(model.toJson());
        for (bool compressed : {false, true}) {
            anim::LibraryArchive archive;
            // A fresh copy for each pass, because the file names in it are given an extension
            // below while the shared model must keep the bare ones.
            archive.model = model;
            archive.model.textureFormat = compressed ? anim::TextureFormat::Atf : anim::TextureFormat::Png;
            for (auto& group : archive.model.textureGroups)
                for (auto& atlas : group.atlases) {
                    // Must come before atlas.file is changed, since the map knows only the bare
                    // name.
                    const Canvas& image = pngAtlases.at(atlas.file);
                    std::string file = atlas.file + (compressed ? ".atf" : ".png");
                    archive.files[file] =
                        compressed ? anim::CompressedTexture::encode(image.bitmap()) : bytesOf(image.png());
                    atlas.file = file;
                }
            std::vector<uint8_t> zip = archive.write();
            out.add(desc.archive + (compressed ? "_atf.zip" : "UncompressedAssets.zip"),
                    std::string(zip.begin(), zip.end()));
        }
    } catch (const ContentError&) {
        throw;
    } catch (const std::exception& e) {
        throw ContentError(sourceName, 0, e.what());
    }
}

// Call this after the last compile(). If the linked library was not among the compiled files there
// is nothing to check against, and links pass unchecked; otherwise the first link to an unknown
// symbol throws.
void LibraryCompiler::finish() const {
    if (!_haveLinkedLibrary) return;
    for (const auto& link : _links)
        if (!_linkedSymbols.count(link.symbol))
            throw ContentError(
                link.file, 0,
                "layer " + link.layer + " links " + link.symbol + ", which the linked library lacks");
}

// ---- contact sheet ----

namespace {

// Draws the symbols of one description for the contact sheet. It refers to the description without
// owning it, so the description must outlive it.
struct Sheet {
    const Description& desc;
    std::map<std::string, Raster> rasters;
    Sheet* linked = nullptr;  // the linked library, whose symbols stand in for "_link_" layers

    const Raster& raster(const ImageSpec& details) {
        auto it = rasters.find(details.name);
        // Each image is rasterised once, at scale 1. References into a std::map survive later
        // insertions, so the result stays valid while other images are added.
        if (it == rasters.end()) it = rasters.emplace(details.name, rasterise(details, 1)).first;
        return it->second;
    }

    // Draws a symbol with its registration point at the current origin.
    void draw(cairo_t* cr, const std::string& symbol, int depth) {
        // Ends the recursion for movies that contain themselves; the preview does not run the
        // cycle check that compile() does.
        if (depth > 32) return;
        if (auto it = desc.imageByName.find(symbol); it != desc.imageByName.end()) {
            const ImageSpec& details = *it->second;
            if (details.placeholder) {
                cairo_save(cr);
                cairo_rectangle(cr, -details.originX, -details.originY, details.width, details.height);
                cairo_set_source_rgba(cr, 0.2, 0.5, 1, 0.25);
                cairo_fill_preserve(cr);
                double dash = 4;
                cairo_set_dash(cr, &dash, 1, 0);
                cairo_set_line_width(cr, 1.5);
                cairo_set_source_rgba(cr, 0.1, 0.3, 0.9, 0.9);
                cairo_stroke(cr);
                cairo_restore(cr);
                return;
            }
            const Raster& r = raster(details);
            // Shifting the surface back by its origin puts the registration point at the current
            // origin, trimmed or not.
            cairo_set_source_surface(cr, r.image.surface(), -r.originX, -r.originY);
            cairo_paint(cr);
            return;
        }
        for (const auto& movie : desc.movies) {
            if (movie.id != symbol) continue;
            for (const auto& layer : movie.layers) {
                // The sheet shows how each layer starts. parseDescription refuses layers without
                // keyframes, so there is always a first one.
                const anim::KeyframeModel& k = layer.keyframes.front();
                if (!k.visible || !k.ref) continue;
                // When the link cannot be resolved this returns false and the layer is drawn in
                // the ordinary way, showing its placeholder.
                if (drawLinked(cr, layer.name, k, depth)) continue;
                cairo_save(cr);
                cairo_matrix_t m;
                // Each axis has its own angle: skew.y turns the x axis and skew.x the y axis. When
                // both are equal the result is a plain rotation, and with both at a quarter turn
                // (1, 0) goes to (0, 1).
                cairo_matrix_init(&m, k.scale.x * std::cos(k.skew.y), k.scale.x * std::sin(k.skew.y),
                                  -k.scale.y * std::sin(k.skew.x), k.scale.y * std::cos(k.skew.x), k.loc.x,
                                  k.loc.y);
                cairo_transform(cr, &m);
                // Applied to points before the matrix, so the pivot is what lands on loc: with
                // pivot (10, 0) and loc (100, 50), the child's point (10, 0) is drawn at (100,
                // 50).
                cairo_translate(cr, -k.pivot.x, -k.pivot.y);
                // The child is drawn opaque into a group and faded as a whole; fading its parts
                // one by one would let them show through each other where they overlap.
                if (k.alpha < 1) cairo_push_group(cr);
                draw(cr, *k.ref, depth + 1);
                if (k.alpha < 1) {
                    cairo_pop_group_to_source(cr);
                    cairo_paint_with_alpha(cr, std::max(0.0, k.alpha));
                }
                cairo_restore(cr);
            }
        }
    }

    // As at run time: the linked symbol takes the placeholder's place and size.
    bool drawLinked(cairo_t* cr, const std::string& layerName, const anim::KeyframeModel& k, int depth) {
        size_t at = layerName.find(LibraryCompiler::LINK);
        if (!linked || at == std::string::npos) return false;
        std::string symbol = layerName.substr(at + std::string(LibraryCompiler::LINK).size());
        auto image = desc.imageByName.find(*k.ref);
        // Only an image has the declared size that the linked symbol is fitted to, so a layer that
        // refers to a movie is not replaced.
        if (image == desc.imageByName.end()) return false;
        PixelBox box = linked->extent(symbol);
        if (box.empty()) return false;
        const ImageSpec& placeholder = *image->second;
        double w = placeholder.width * k.scale.x, h = placeholder.height * k.scale.y;
        // A 100 x 50 placeholder with origin (50, 25), scale 2 and loc (200, 100) covers 200 x 100
        // from (100, 50).
        double left = k.loc.x - placeholder.originX * k.scale.x,
               top = k.loc.y - placeholder.originY * k.scale.y;
        cairo_save(cr);
        cairo_translate(cr, left, top);
        // Width and height are fitted separately, so the symbol fills the placeholder even if its
        // proportions change. The translation after this acts on points first and brings the box's
        // corner to zero, which the scale then leaves in place.
        cairo_scale(cr, w / box.width, h / box.height);
        cairo_translate(cr, -box.x, -box.y);
        linked->draw(cr, symbol, depth + 1);
        cairo_restore(cr);
        return true;
    }

    // The symbol's extent in its own space, found by drawing it once.
    PixelBox extent(const std::string& symbol) {
        // Starting at the centre leaves room for art on the negative side of the registration
        // point. The probe reaches 1200 units each way, and the subtraction below turns its pixel
        // positions back into the symbol's coordinates.
        Canvas probe(2400, 2400);
        cairo_translate(probe.cr(), 1200, 1200);
        draw(probe.cr(), symbol, 0);
        PixelBox box = probe.opaqueBox();
        box.x -= 1200;
        box.y -= 1200;
        return box;
    }
};

}  // namespace

// Lays out movies first and then images in a grid of six columns, each symbol over a checkerboard
// with its name beneath.
Canvas LibraryCompiler::preview(const std::string& sourceName, const std::string& text,
                                const std::string& linkedText) {
    Description desc, linkedDesc;
    try {
        desc = parseDescription(text);
        if (!linkedText.empty()) linkedDesc = parseDescription(linkedText);
    } catch (const std::exception& e) {
        throw ContentError(sourceName, 0, e.what());
    }
    Sheet linkedSheet{linkedDesc, {}};
    std::vector<std::string> symbols;
    for (const auto& movie : desc.movies) symbols.push_back(movie.id);
    for (const auto& image : desc.images) symbols.push_back(image.name);
    const int cell = 240, label = 28, columns = 6;
    // Rounds up: 13 symbols give (13 + 5) / 6 = 3 rows.
    int rows = static_cast<int>((symbols.size() + columns - 1) / columns);
    Canvas sheet(columns * cell, std::max(1, rows) * (cell + label) + 40);
    cairo_t* cr = sheet.cr();
    cairo_set_source_rgb(cr, 0.93, 0.93, 0.9);
    cairo_paint(cr);
    drawText(cr, sourceName, 10, 20, 18, "sans-bold", "#333333", "left", "");
    Sheet painter{desc, {}};
    // The linked sheet has no link of its own, so link layers inside the linked library are drawn
    // as ordinary ones and linking goes one level deep.
    if (!linkedText.empty()) painter.linked = &linkedSheet;
    for (size_t i = 0; i < symbols.size(); ++i) {
        int cx = static_cast<int>(i % columns) * cell,
            cy = 40 + static_cast<int>(i / columns) * (cell + label);
        // A checkerboard shows what is transparent.
        for (int y = 0; y < cell - 8; y += 12)
            for (int x = 0; x < cell - 8; x += 12) {
                bool dark = ((x + y) / 12) % 2;
                cairo_rectangle(cr, cx + 4 + x, cy + 4 + y, 12, 12);
                cairo_set_source_rgb(cr, dark ? 0.8 : 0.88, dark ? 0.8 : 0.88, dark ? 0.8 : 0.88);
                cairo_fill(cr);
            }
        PixelBox box = painter.extent(symbols[i]);
        if (!box.empty()) {
            // Shrinks large symbols but never enlarges small ones: a longest side of 448 gives 224
            // / 448 = 0.5, while one of 100 stays at 1.
            double fit = std::min(1.0, (cell - 16.0) / std::max(box.width, box.height));
            cairo_save(cr);
            cairo_rectangle(cr, cx + 4, cy + 4, cell - 8, cell - 8);
            cairo_clip(cr);
            cairo_translate(cr, cx + cell / 2.0, cy + cell / 2.0);
            cairo_scale(cr, fit, fit);
            // Moves the middle of the visible art, not the registration point, to the middle of
            // the cell.
            cairo_translate(cr, -(box.x + box.width / 2.0), -(box.y + box.height / 2.0));
            painter.draw(cr, symbols[i], 0);
            cairo_restore(cr);
        }
        drawText(cr, symbols[i], cx + cell / 2.0, cy + cell + 8, 13, "sans", "#222222", "center", "");
    }
    return sheet;
}

}  // namespace contentc
