/*
 * Paints hidden-object scenes from their descriptions and packs them into atlases, with an items
 * file and a thumbnail for each listed scene. compile builds the object layers and the items XML
 * in one pass, then checks the names of both against each other before it adds the first output.
 * Region names set the stacking order, so a change of naming changes the picture. compile also
 * leaves object art and small thumbnails in two members that finish packs into shared atlases, so
 * finish must run after the last compile. The scenery draws on one seeded generator, so an added
 * or removed draw changes what is painted after it.
 */
#include "SceneCompiler.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <nlohmann/json.hpp>
#include <set>
#include <stdexcept>
#include <vector>

#include "AtlasPacker.h"
#include "ContentError.h"
#include "DataChecker.h"
#include "OutputTree.h"
#include "Painter.h"

namespace contentc {

using nlohmann::json;

namespace {

// The disc that closes an object's hit area, as a share of the object's size.
constexpr double HIT_CLOSING = 0.08;

// A small deterministic generator for the scenery (the same seed paints the same picture).
class Lcg {
public:
    // The multiplier is odd, so different seeds give different starting states even after the
    // product wraps at 32 bits. Seed 0 works too and starts at 12345.
    explicit Lcg(uint32_t seed) : _state(seed * 2654435761u + 12345u) {}
    double next() {
        _state = _state * 1664525u + 1013904223u;
        // The low bits of such a generator are its weakest, so only the top 24 are used. Divided
        // by 2^24 they give a value from 0 up to but never reaching 1.
        return static_cast<double>(_state >> 8) / 16777216.0;
    }
    double range(double lo, double hi) { return lo + (hi - lo) * next(); }

private:
    uint32_t _state;
};

// An object's art as its description gives it: an emoji, or a drawing ("draw": drawing operations
// on a 100 x 100 box) for an object no emoji pictures as its name says.
json artOf(const json& object) {
    // "draw" wins when an object has both keys. The JSON type of the result, array or string, is
    // what drawObject later goes by, and an object with neither key fails in at().
    if (object.contains("draw")) {
        if (!object["draw"].is_array() || object["draw"].empty())
            throw std::invalid_argument("\"draw\" must be a list of drawing operations");
        return object["draw"];
    }
    return object.at("emoji").get<std::string>();
}

// The art `size` across, centred on (cx, cy) and turned by `rotationDeg` about it.
void drawObject(cairo_t* cr, const json& art, double cx, double cy, double size, double rotationDeg) {
    if (art.is_string()) {
        drawEmoji(cr, art.get<std::string>(), cx, cy, size, rotationDeg);
        return;
    }
    cairo_save(cr);
    // Cairo applies the last transform to the points first: the box is centred on the origin,
    // scaled, turned, and only then moved to (cx, cy). With size 52 at (32, 32) and no rotation,
    // the box corner (0, 0) goes to (-50, -50), then (-26, -26), then (6, 6).
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, rotationDeg * M_PI / 180);
    cairo_scale(cr, size / 100, size / 100);
    cairo_translate(cr, -50, -50);
    paintOps(cr, art);
    cairo_restore(cr);
}

// The hit area of an object's picture, which the scene's hit test reads from the picture's alpha:
// what the player sees as the object, its outline filled. The picture is closed by a disc of
// `radius` (narrow gaps, such as between a pair of lenses, join up) and every hole left inside it
// is filled; the pixels so taken that the art leaves clear get the least alpha there is, 1 of 255,
// which no eye sees and the hit test counts.
void fillHitArea(Canvas& picture, int radius) {
    const int w = picture.width(), h = picture.height();
    // Drawing that cairo still holds back must reach memory before the pixels are read directly.
    // The mark_dirty call at the end tells cairo in turn that they were changed behind its back.
    cairo_surface_flush(picture.surface());
    unsigned char* data = cairo_image_surface_get_data(picture.surface());
    const int stride = cairo_image_surface_get_stride(picture.surface());
    // The stride counts bytes and may exceed 4 * w, so the row offset is added before the cast to
    // 32-bit pixels.
    auto pixel = [&](int x, int y) -> uint32_t& { return reinterpret_cast<uint32_t*>(data + y * stride)[x]; };
    std::vector<uint8_t> drawn(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) drawn[static_cast<size_t>(y) * w + x] = (pixel(x, y) >> 24) != 0;
    // The offsets include (0, 0) and are symmetric, so one list serves both growing and shrinking.
    // Radius 1 gives five of them: the pixel and its four direct neighbours.
    std::vector<std::pair<int, int>> disc;
    for (int dy = -radius; dy <= radius; ++dy)
        for (int dx = -radius; dx <= radius; ++dx)
            if (dx * dx + dy * dy <= radius * radius) disc.emplace_back(dx, dy);
    // Places beyond the edge read as clear, so the disc may hang over the border without reading
    // outside the buffer.
    auto at = [&](const std::vector<uint8_t>& m, int x, int y) {
        return x >= 0 && y >= 0 && x < w && y < h && m[static_cast<size_t>(y) * w + x];
    };
    // Grown by the disc.
    std::vector<uint8_t> grown(drawn.size());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (auto [dx, dy] : disc)
                if (at(drawn, x + dx, y + dy)) {
                    grown[static_cast<size_t>(y) * w + x] = 1;
                    break;
                }
    // Its holes filled: what the outside cannot reach from the picture's edge.
    std::vector<uint8_t> outside(drawn.size());
    // An explicit stack stands in for recursion, whose depth would grow with the picture's area.
    // reach marks a pixel before pushing it, so none is pushed twice.
    std::vector<std::pair<int, int>> todo;
    auto reach = [&](int x, int y) {
        if (x < 0 || y < 0 || x >= w || y >= h) return;
        size_t i = static_cast<size_t>(y) * w + x;
        if (grown[i] || outside[i]) return;
        outside[i] = 1;
        todo.emplace_back(x, y);
    };
    // The flood starts from the whole border, not one corner, because a shape that touches the
    // edges can split the outside into separate parts.
    for (int x = 0; x < w; ++x) reach(x, 0), reach(x, h - 1);
    for (int y = 0; y < h; ++y) reach(0, y), reach(w - 1, y);
    while (!todo.empty()) {
        auto [x, y] = todo.back();
        todo.pop_back();
        // Only direct neighbours are followed, so grown pixels that touch at a corner already hold
        // the flood back.
        reach(x + 1, y), reach(x - 1, y), reach(x, y + 1), reach(x, y - 1);
    }
    // Shrunk back by the disc: a pixel stays when no outside pixel lies within the disc of it.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Drawn pixels keep their colour, and those the flood reached stay clear; only clear
            // pixels within the grown shape are candidates.
            if (drawn[static_cast<size_t>(y) * w + x] || outside[static_cast<size_t>(y) * w + x]) continue;
            bool inside = true;
            for (auto [dx, dy] : disc) {
                int u = x + dx, v = y + dy;
                // Beyond the edge counts as outside, so no pixel nearer to the border than the
                // radius is added.
                if (u < 0 || v < 0 || u >= w || v >= h || outside[static_cast<size_t>(v) * w + u]) {
                    inside = false;
                    break;
                }
            }
            // Cairo's colours are premultiplied by alpha, so at alpha 1 with zero colour the pixel
            // is valid black.
            if (inside) pixel(x, y) = 0x01000000u;
        }
    cairo_surface_mark_dirty(picture.surface());
}

// Sets a vertical gradient from a at y0 to b at y1 as the source. Past either end cairo repeats
// the end colour, which paintBackground relies on for the sky below 60% of the height. The context
// holds its own reference to the pattern, so ours is dropped at once.
void linear(cairo_t* cr, double y0, double y1, const Rgba& a, const Rgba& b) {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
    cairo_pattern_add_color_stop_rgba(p, 0, a.r, a.g, a.b, a.a);
    cairo_pattern_add_color_stop_rgba(p, 1, b.r, b.g, b.b, b.a);
    cairo_set_source(cr, p);
    cairo_pattern_destroy(p);
}

// Brightens or darkens by a factor and leaves alpha alone. Channels are capped at 1: 0.95 with
// factor 1.1 would be 1.045 and becomes 1.
Rgba shade(Rgba c, double f) {
    return {std::min(1.0, c.r * f), std::min(1.0, c.g * f), std::min(1.0, c.b * f), c.a};
}

// Paints from back to front, each step covering part of the last: sky, sun, hills, ground, trees,
// rocks, vignette.
void paintBackground(cairo_t* cr, int w, int h, const Rgba& sky, const Rgba& hill, const Rgba& ground,
                     Lcg& rng) {
    linear(cr, 0, h * 0.6, shade(sky, 1.1), sky);
    cairo_paint(cr);
    // The sun or moon.
    cairo_arc(cr, rng.range(w * 0.6, w * 0.9), rng.range(50, 110), 38, 0, 2 * M_PI);
    cairo_set_source_rgba(cr, 1, 0.97, 0.8, 0.9);
    cairo_fill(cr);
    // Two rows of hills.
    for (int row = 0; row < 2; ++row) {
        // The second row starts lower and covers the foot of the first: at h = 600 the bases lie
        // at 252 and 312.
        double base = h * (0.42 + row * 0.1);
        cairo_move_to(cr, 0, h);
        cairo_line_to(cr, 0, base);
        // A quarter of an integer width is exact in a double, so the steps sum to w without error
        // and each row has exactly four humps. Each ends within 10 pixels of the base, where the
        // next begins.
        for (double x = 0; x < w; x += w / 4.0) {
            double peak = base - rng.range(30, 90);
            cairo_curve_to(cr, x + w / 12.0, peak, x + w / 6.0, peak, x + w / 4.0, base + rng.range(-10, 10));
        }
        cairo_line_to(cr, w, h);
        cairo_close_path(cr);
        setSource(cr, shade(hill, row == 0 ? 1.15 : 1.0));
        cairo_fill(cr);
    }
    // The ground.
    cairo_rectangle(cr, 0, h * 0.62, w, h * 0.38);
    linear(cr, h * 0.62, h, ground, shade(ground, 0.7));
    cairo_fill(cr);
    // Trees and rocks.
    for (int i = 0; i < 9; ++i) {
        double x = rng.range(20, w - 20), y = rng.range(h * 0.45, h * 0.75), s = rng.range(0.7, 1.4);
        cairo_rectangle(cr, x - 6 * s, y, 12 * s, 50 * s);
        cairo_set_source_rgb(cr, 0.42, 0.28, 0.16);
        cairo_fill(cr);
        for (int k = 0; k < 3; ++k) {
            // The crown is three overlapping discs, the middle one raised by a further 14 * s,
            // each a little lighter than the one before.
            cairo_arc(cr, x + (k - 1) * 16 * s, y - 8 * s - (k == 1 ? 14 * s : 0), 24 * s, 0, 2 * M_PI);
            setSource(cr, shade(hill, 0.75 + 0.1 * k));
            cairo_fill(cr);
        }
    }
    for (int i = 0; i < 12; ++i) {
        // The unit circle is traced under the scale and so becomes an ellipse. The path is not
        // part of the saved state, so it outlives the restore and is filled afterwards, while the
        // next rock starts from an unscaled context.
        cairo_save(cr);
        cairo_translate(cr, rng.range(0, w), rng.range(h * 0.7, h - 10));
        cairo_scale(cr, rng.range(14, 30), rng.range(8, 14));
        cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
        cairo_restore(cr);
        cairo_set_source_rgba(cr, 0.45, 0.42, 0.4, 0.85);
        cairo_fill(cr);
    }
    // A dark vignette frames the picture.
    cairo_pattern_t* v = cairo_pattern_create_radial(w / 2.0, h / 2.0, h * 0.4, w / 2.0, h / 2.0, w * 0.65);
    cairo_pattern_add_color_stop_rgba(v, 0, 0, 0, 0, 0);
    cairo_pattern_add_color_stop_rgba(v, 1, 0, 0, 0, 0.45);
    cairo_set_source(cr, v);
    cairo_paint(cr);
    cairo_pattern_destroy(v);
}

// The scene view lists an atlas's regions by name without regard to case and stacks them with the
// first on top, so regions are named for their place: "a_foreground" over the "a_ho_..." objects
// over the "background".
constexpr const char* LAYER_PREFIX = "a_";

// A strict order, as std::sort requires: letters without case first, then the shorter name, then
// raw bytes for names that differ only in case. So "a_foreground" comes before "a_ho_cup", that
// before "a_ho_cup-copy", and "background" after every name beginning with "a_".
bool listedBefore(const std::string& a, const std::string& b) {
    std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        int ca = std::tolower(static_cast<unsigned char>(a[i]));
        int cb = std::tolower(static_cast<unsigned char>(b[i]));
        if (ca != cb) return ca < cb;
    }
    return a.size() != b.size() ? a.size() < b.size() : a < b;
}

// The hidden-object names the view gives the regions: the name from its first "ho_" on (in any
// case), cut before "-copy" and ".png", with 2, 3, ... appended to a name already given, the regions
// taken from the last listed to the first.
std::vector<std::string> viewObjectNames(std::vector<std::string> regions) {
    // Listing order decides who gets which number. With a_ho_cup, a_ho_cup-copy and a_ho_cup-copy2
    // the walk starts at the end: copy2 becomes ho_cup, copy becomes ho_cup2, and the plain region
    // ho_cup3.
    std::sort(regions.begin(), regions.end(), listedBefore);
    std::vector<std::string> names;
    std::set<std::string> given;
    for (auto it = regions.rbegin(); it != regions.rend(); ++it) {
        std::string lower = *it;
        for (auto& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        // The search runs on the lowered text, but the name is cut from the original at the same
        // position, so it keeps its case. Regions without "ho_", such as the background, give no
        // name.
        auto at = lower.find("ho_");
        if (at == std::string::npos) continue;
        std::string name = it->substr(at);
        if (auto cut = name.find("-copy"); cut != std::string::npos) name = name.substr(0, cut);
        if (auto cut = name.find(".png"); cut != std::string::npos) name = name.substr(0, cut);
        if (given.count(name)) {
            // Counting on past taken numbers matters when another texture already bears a numbered
            // name.
            int k = 2;
            while (given.count(name + std::to_string(k))) ++k;
            name += std::to_string(k);
        }
        given.insert(name);
        names.push_back(name);
    }
    return names;
}

// Refuses a scene whose items file and atlas disagree, with what the game's check would print.
void checkItemsAgainstAtlas(const std::vector<std::pair<std::string, std::string>>& copies,
                            const std::vector<std::string>& regions) {
    // The names are compared as sets in both directions, and all mismatches are gathered so that
    // one failure reports them together. Which copy bears which number plays no part.
    auto images = viewObjectNames(regions);
    std::set<std::string> imageSet(images.begin(), images.end());
    std::set<std::string> copySet;
    std::string problems;
    for (const auto& [key, copy] : copies) {
        copySet.insert(copy);
        if (!imageSet.count(copy)) problems += "Could not find " + key + "'s texture name:  " + copy + "; ";
    }
    for (const auto& image : images)
        if (!copySet.count(image))
            problems += "Could not find hidden object for ho texture:  " + image + "; ";
    // Each problem ends in "; ", so the last two characters are cut off.
    if (!problems.empty())
        throw std::invalid_argument("items file and atlas disagree: " +
                                    problems.substr(0, problems.size() - 2));
}

// One trimmed image with the region name it will bear. It serves both object copies and animation
// frames.
struct Layer {
    std::string name;
    Canvas image;
    int left, top;  // where the trimmed image lies in the picture
};

}  // namespace

// Any standard exception leaves as a ContentError that names the source, so the helpers may simply
// throw invalid_argument, and a missing key or wrong type in the JSON needs no check of its own.
void SceneCompiler::compile(const std::string& sourceName, const std::string& text, OutputTree& out,
                            DataChecker& checker) {
    json desc;
    try {
        desc = json::parse(text);
    } catch (const json::parse_error& e) {
        throw ContentError(sourceName, 0, std::string("malformed JSON: ") + e.what());
    }
    try {
        std::string id = desc.at("id").get<std::string>();
        int w = desc.at("width").get<int>(), h = desc.at("height").get<int>();
        // Checked before any canvas is made, since several are allocated at full picture size.
        if (w < 16 || h < 16 || w > 4096 || h > 4096)
            throw std::invalid_argument("picture size out of range");
        std::string picture = desc.at("picture").get<std::string>();
        Lcg rng(desc.value("seed", 1u));

        std::vector<Layer> layers;
        std::vector<std::pair<std::string, std::string>> copies;  // (name key, copy's texture name)
        Canvas background(w, h);
        paintBackground(background.cr(), w, h, parseColor(desc.at("sky")), parseColor(desc.at("hill")),
                        parseColor(desc.at("ground")), rng);
        Canvas thumbnail(w, h);
        // The thumbnail is composed alongside the layers, in the same order: background, object
        // copies, covers.
        thumbnail.paste(background, 0, 0);

        struct Placed {
            json art;
            double cx, cy, size, rotation;
        };
        std::map<std::string, Placed> firstCopy;
        std::string items = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<HiddenObjectScene>\n";
        for (const auto& object : desc.at("objects")) {
            std::string texture = object.at("texture").get<std::string>();
            json art = artOf(object);
            const json& placements = object.at("placements");
            int quantity = object.value("quantity", 1);
            // Too many placements are refused as well as too few, and the loop below can index by
            // copy without a further check.
            if (static_cast<int>(placements.size()) != quantity)
                throw std::invalid_argument("object " + texture + " needs one placement per copy");
            // emplace keeps the first art seen for a texture, across all scenes, so a later scene
            // with other art under that name does not alter the HUD icon.
            _hudArt.emplace(texture, art);
            for (int copy = 0; copy < quantity; ++copy) {
                const json& p = placements[static_cast<size_t>(copy)];
                double size = p.at("size").get<double>();
                // The margin leaves room for any rotation and for the hit area: at size 100 the
                // side is 160, while the diagonal of the turned box is about 141 and the closing
                // radius is 8.
                int side = static_cast<int>(std::ceil(size * 1.6));
                Canvas sprite(side, side);
                drawObject(sprite.cr(), art, side / 2.0, side / 2.0, size, p.value("rotation", 0.0));
                // The box is taken before the hit area is filled, so the empty check rests on the
                // art alone.
                PixelBox box = sprite.opaqueBox();
                if (box.empty()) throw std::invalid_argument("object " + texture + " draws nothing");
                fillHitArea(sprite, std::max(1, static_cast<int>(std::ceil(size * HIT_CLOSING))));
                // The whole sprite square is kept inside the picture, not just its centre. In an
                // 800 wide picture an object of size 100 placed at x = 30 moves to 80, half its
                // side of 160.
                double cx = std::clamp(p.at("x").get<double>(), side / 2.0, w - side / 2.0);
                double cy = std::clamp(p.at("y").get<double>(), side / 2.0, h - side / 2.0);
                // The square's corner plus the box's offset within it gives the place of the
                // trimmed image.
                int left = static_cast<int>(std::lround(cx - side / 2.0)) + box.x;
                int top = static_cast<int>(std::lround(cy - side / 2.0)) + box.y;
                std::string name =
                    LAYER_PREFIX +
                    (copy == 0 ? texture : texture + "-copy" + (copy == 1 ? "" : std::to_string(copy)));
                // The name expected from the view for this copy: texture, then texture2, texture3.
                // The regions above are numbered differently, "-copy" then "-copy2", and
                // viewObjectNames turns those into this same set.
                copies.emplace_back(object.at("name").get<std::string>(),
                                    copy == 0 ? texture : texture + std::to_string(copy + 1));
                layers.push_back({name, sprite.copy(box), left, top});
                // The centre is stored after clamping, so a "bob" animation plays where the object
                // was really drawn.
                if (copy == 0) firstCopy[texture] = {art, cx, cy, size, p.value("rotation", 0.0)};
                thumbnail.paste(layers.back().image, left, top);
            }
            items +=
                "  <HO name=\"" + object.at("name").get<std::string>() + "\" texture=\"" + texture + "\"";
            if (quantity != 1) items += " quantity=\"" + std::to_string(quantity) + "\"";
            items += " difficulty=\"" + std::to_string(object.value("difficulty", 1)) + "\"";
            if (object.contains("plural")) items += " plural=\"" + object["plural"].get<std::string>() + "\"";
            items += "/>\n";
        }
        items += "</HiddenObjectScene>\n";

        Canvas cover(w, h);
        const json covers = desc.value("covers", json::array());
        for (const auto& c : covers) {
            Rgba color = parseColor(c.at("color").get<std::string>());
            double x = c.at("x").get<double>(), y = c.at("y").get<double>();
            double rx = c.at("rx").get<double>(), ry = c.at("ry").get<double>();
            // Each cover is a bush of four overlapping ellipses, the odd ones raised. With rx =
            // 100 their centres lie at -75, -25, 25 and 75 from x, and the bush reaches 130 to
            // either side.
            for (int k = 0; k < 4; ++k) {
                cairo_save(cover.cr());
                cairo_translate(cover.cr(), x + (k - 1.5) * rx * 0.5, y - (k % 2) * ry * 0.6);
                cairo_scale(cover.cr(), rx * 0.55, ry);
                cairo_arc(cover.cr(), 0, 0, 1, 0, 2 * M_PI);
                cairo_restore(cover.cr());
                setSource(cover.cr(), shade(color, 0.9 + 0.08 * k));
                cairo_fill(cover.cr());
            }
        }
        thumbnail.paste(cover, 0, 0);
        PixelBox coverBox = cover.opaqueBox();

        // The order here is the order of atlas.placements: background first, layer i at i + 1, the
        // cover last if there is one. The pointers stay valid because layers no longer grows.
        std::vector<const Canvas*> images{&background};
        for (const auto& l : layers) images.push_back(&l.image);
        // Without any cover the 1 x 1 canvas only fills the variable and is not packed.
        Canvas coverImage = coverBox.empty() ? Canvas(1, 1) : cover.copy(coverBox);
        if (!coverBox.empty()) images.push_back(&coverImage);
        PackedAtlas atlas = packAtlas(images);

        std::vector<AtlasRegion> regions;
        regions.push_back({"background", atlas.placements[0], false, 0, 0, w, h});
        // The offsets are negated: an image whose left edge lies at 120 in the picture gets -120,
        // with the whole picture as its frame.
        for (size_t i = 0; i < layers.size(); ++i)
            regions.push_back(
                {layers[i].name, atlas.placements[i + 1], true, -layers[i].left, -layers[i].top, w, h});
        if (!coverBox.empty())
            regions.push_back({std::string(LAYER_PREFIX) + "foreground", atlas.placements.back(), true,
                               -coverBox.x, -coverBox.y, w, h});
        {
            // This also refuses a texture that does not begin with "ho_" or that contains "-copy"
            // or ".png", since the view's name for it would differ from the one in the items file.
            std::vector<std::string> regionNames;
            for (const auto& r : regions) regionNames.push_back(r.name);
            checkItemsAgainstAtlas(copies, regionNames);
        }

        // Without a slash rfind gives npos, and npos + 1 wraps to 0, so the whole path is taken.
        std::string imageName = picture.substr(picture.rfind('/') + 1) + ".png";
        out.add(picture + ".png", atlas.image.png());
        out.add(desc.value("atlas", picture + ".xml"), atlasXml(imageName, regions));
        std::string itemsPath = desc.at("items").get<std::string>();
        checker.check(sourceName + " (items file)", itemsPath, items);
        out.add(itemsPath, items);

        // Ambient animations: frames named "<animation>_0001" ... in their own atlas.
        const json animations = desc.value("animations", json::array());
        if (!animations.empty()) {
            std::vector<Layer> frames;
            for (const auto& a : animations) {
                std::string name = a.at("name").get<std::string>();
                std::string kind = a.at("kind").get<std::string>();
                int count = a.value("frames", 8);
                for (int i = 0; i < count; ++i) {
                    // The phase stops one step short of a full turn, because the next frame is the
                    // first again. Eight frames stand 45 degrees apart.
                    double phase = 2 * M_PI * i / count;
                    int side = 0;
                    double cx = 0, cy = 0;
                    Canvas sprite(1, 1);
                    if (kind == "bob") {
                        // An unknown object makes at() throw, which reaches the caller as a
                        // ContentError.
                        const Placed& o = firstCopy.at(a.at("object").get<std::string>());
                        // The extra 16 pixels give 8 on each side, enough for the movement of 6 up
                        // and down.
                        side = static_cast<int>(std::ceil(o.size * 1.6)) + 16;
                        sprite = Canvas(side, side);
                        drawObject(sprite.cr(), o.art, side / 2.0, side / 2.0 + 6 * std::sin(phase), o.size,
                                   o.rotation);
                        cx = o.cx;
                        cy = o.cy;
                    } else if (kind == "drift" || kind == "glow") {
                        double r = a.value("size", 60.0);
                        // With size 60 the side is 180. The drifting puffs reach 60 from the
                        // centre plus a sway of 10, within the 90 available.
                        side = static_cast<int>(std::ceil(r * 3));
                        sprite = Canvas(side, side);
                        cairo_t* cr = sprite.cr();
                        if (kind == "drift") {
                            for (int k = 0; k < 3; ++k) {
                                cairo_arc(cr, side / 2.0 + (k - 1) * r * 0.6 + 10 * std::sin(phase),
                                          side / 2.0, r * (k == 1 ? 0.55 : 0.4), 0, 2 * M_PI);
                                cairo_set_source_rgba(cr, 1, 1, 1, 0.85);
                                cairo_fill(cr);
                            }
                        } else {
                            cairo_pattern_t* g = cairo_pattern_create_radial(side / 2.0, side / 2.0, 0,
                                                                             side / 2.0, side / 2.0, r);
                            cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 0.8, 0.9);
                            cairo_pattern_add_color_stop_rgba(g, 1, 1, 1, 0.8, 0);
                            cairo_set_source(cr, g);
                            cairo_paint(cr);
                            cairo_pattern_destroy(g);
                        }
                        cx = a.at("x").get<double>();
                        cy = a.at("y").get<double>();
                    } else {
                        throw std::invalid_argument("unknown animation kind \"" + kind + "\"");
                    }
                    PixelBox box = sprite.opaqueBox();
                    // A frame that draws nothing still gets one pixel, so the numbering has no
                    // gap.
                    if (box.empty()) box = {0, 0, 1, 1};
                    char suffix[16];
                    // Numbers are padded to four digits, so name order is frame order up to 9999.
                    std::snprintf(suffix, sizeof suffix, "_%04d", i + 1);
                    int left = static_cast<int>(std::lround(cx - side / 2.0)) + box.x;
                    int top = static_cast<int>(std::lround(cy - side / 2.0)) + box.y;
                    frames.push_back({name + suffix, sprite.copy(box), left, top});
                }
            }
            // Pointers are taken only once frames is complete, since push_back may move its
            // elements.
            std::vector<const Canvas*> frameImages;
            for (const auto& f : frames) frameImages.push_back(&f.image);
            PackedAtlas animAtlas = packAtlas(frameImages);
            std::vector<AtlasRegion> animRegions;
            for (size_t i = 0; i < frames.size(); ++i)
                animRegions.push_back(
                    {frames[i].name, animAtlas.placements[i], true, -frames[i].left, -frames[i].top, w, h});
            std::string animPicture = desc.value("ambientPicture", picture + "_anim");
            std::string animName = animPicture.substr(animPicture.rfind('/') + 1) + ".png";
            out.add(animPicture + ".png", animAtlas.image.png());
            out.add(desc.value("ambientAtlas", animPicture + ".xml"), atlasXml(animName, animRegions));
        }

        // Only the thumbnail is skipped: the scene's atlases are already added, and its objects
        // still count towards the HUD icons.
        if (!desc.value("listed", true)) return;  // a test scene: no thumbnail, not on the map
        Canvas small(160, 100);
        // Each axis has its own scale, so a picture of another shape is stretched to fill 160 x
        // 100. The scale must be set before the source, which is fixed to the matrix in force at
        // that moment.
        cairo_scale(small.cr(), 160.0 / w, 100.0 / h);
        cairo_set_source_surface(small.cr(), thumbnail.surface(), 0, 0);
        cairo_paint(small.cr());
        cairo_identity_matrix(small.cr());
        out.add("art/hog/thumbnails/" + id + ".jpg", small.jpeg(85));
        // The canvas is moved from here, so the JPEG has to be written first.
        _thumbnails.emplace_back(id, std::move(small));
    } catch (const ContentError&) {
        // Passed on unchanged, so that an error that already names its source is not wrapped
        // again.
        throw;
    } catch (const std::exception& e) {
        throw ContentError(sourceName, 0, e.what());
    }
}

// Writes an atlas only for a member that holds something, so a build without objects or listed
// scenes gets none.
void SceneCompiler::finish(OutputTree& out) {
    if (!_hudArt.empty()) {
        std::vector<Canvas> icons;
        std::vector<std::string> names;
        for (const auto& [texture, art] : _hudArt) {
            Canvas icon(64, 64);
            // An icon of 52 in a 64 square leaves 6 pixels on each side, and the placement's
            // rotation is not applied.
            drawObject(icon.cr(), art, 32, 32, 52, 0);
            icons.push_back(std::move(icon));
            names.push_back(texture);
        }
        std::vector<const Canvas*> images;
        for (const auto& c : icons) images.push_back(&c);
        PackedAtlas atlas = packAtlas(images);
        std::vector<AtlasRegion> regions;
        for (size_t i = 0; i < names.size(); ++i) regions.push_back({names[i], atlas.placements[i]});
        out.add("art/hog/SceneHud.png", atlas.image.png());
        out.add("art/hog/SceneHud.xml", atlasXml("SceneHud.png", regions));
    }
    if (!_thumbnails.empty()) {
        // Sorted by id, so the atlas does not depend on the order in which scenes were compiled.
        std::sort(_thumbnails.begin(), _thumbnails.end(),
                  [](const auto& a, const auto& b) { return a.first < b.first; });
        std::vector<const Canvas*> images;
        for (const auto& [id, c] : _thumbnails) images.push_back(&c);
        PackedAtlas atlas = packAtlas(images);
        std::vector<AtlasRegion> regions;
        for (size_t i = 0; i < _thumbnails.size(); ++i)
            regions.push_back({_thumbnails[i].first, atlas.placements[i]});
        out.add("art/hog/Thumbnails.png", atlas.image.png());
        out.add("art/hog/Thumbnails.xml", atlasXml("Thumbnails.png", regions));
    }
}

}  // namespace contentc
