/*
 * Lays canvases out on horizontal shelves, paints them into one or more atlas canvases, and
 * formats region lists as XML. packAtlas sorts indices instead of images, so each placement can be
 * stored under the caller's own index. packAtlasPages first tries packAtlas on the whole set; when
 * that throws, it splits the indices into groups and packs each group by itself. atlasXml takes no
 * part in the packing and only prints the regions it is given.
 */
#include "AtlasPacker.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <stdexcept>

namespace contentc {

namespace {
constexpr int PADDING = 2;
}

PackedAtlas packAtlas(const std::vector<const Canvas*>& images, int maxWidth) {
    PackedAtlas out;
    out.placements.resize(images.size());
    // With no images the result keeps its default 1x1 canvas and an empty placement list.
    if (images.empty()) return out;
    double area = 0;
    int widest = 0;
    for (const Canvas* c : images) {
        area += static_cast<double>(c->width() + PADDING) * (c->height() + PADDING);
        widest = std::max(widest, c->width());
    }
    if (widest > maxWidth) throw std::runtime_error("[AtlasPacker] an image is wider than the atlas allows");
    // The width doubles from 64 until it holds the widest image and reaches the side of a square
    // of the padded area plus 5 percent. Ten images of 100x100 give 10 * 102 * 102 = 104040, a
    // side of about 322.6 and a target of about 338.7, so the width becomes 512.
    int width = 64;
    while (width < widest || width < std::sqrt(area) * 1.05) width *= 2;
    // Images that would want a wider square fill the widest atlas allowed, as tall as that.
    width = std::min(width, maxWidth);

    std::vector<size_t> order(images.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return images[a]->height() > images[b]->height(); });
    int x = 0, y = 0, shelf = 0;
    for (size_t i : order) {
        const Canvas* c = images[i];
        // Padding is left out of this test, so an image may end exactly at the right edge. The
        // width is never below the widest image, so one moved to x = 0 fits.
        if (x + c->width() > width) {
            x = 0;
            y += shelf + PADDING;
            shelf = 0;
        }
        out.placements[i] = {x, y, c->width(), c->height()};
        x += c->width() + PADDING;
        shelf = std::max(shelf, c->height());
    }
    int height = y + shelf;
    // Rounds the height up to a multiple of 4: 101 becomes 104, while 100 stays 100. The limit is
    // tested on the rounded value.
    height = (height + 3) / 4 * 4;
    if (height > maxWidth) throw std::runtime_error("[AtlasPacker] the images do not fit one atlas");
    out.image = Canvas(width, height);
    for (size_t i = 0; i < images.size(); ++i)
        out.image.paste(*images[i], out.placements[i].x, out.placements[i].y);
    return out;
}

PackedPages packAtlasPages(const std::vector<const Canvas*>& images, int maxWidth) {
    PackedPages out;
    out.page.assign(images.size(), 0);
    int widest = 0, tallest = 0;
    for (const Canvas* c : images) {
        widest = std::max(widest, c->width());
        tallest = std::max(tallest, c->height());
    }
    if (widest > maxWidth || tallest > maxWidth)
        throw std::runtime_error("[AtlasPacker] an image is larger than the atlas allows");
    // Single images that are too large were refused above, so a throw here is taken to mean that
    // the set needs splitting. It happens before push_back, so out.atlases is still empty when the
    // split starts.
    try {
        out.atlases.push_back(packAtlas(images, maxWidth));
        return out;
    } catch (const std::runtime_error&) {
        // More than one atlas holds: below.
    }
    // Shelves as packAtlas lays them at the widest atlas; a shelf that would pass the bottom starts
    // the next atlas.
    std::vector<size_t> order(images.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return images[a]->height() > images[b]->height(); });
    std::vector<std::vector<size_t>> groups(1);
    int x = 0, y = 0, shelf = 0;
    for (size_t i : order) {
        const Canvas* c = images[i];
        if (x + c->width() > maxWidth) {
            x = 0;
            y += shelf + PADDING;
            shelf = 0;
        }
        // y already points at the new shelf if the image has just wrapped, so one image can both
        // wrap and open a new group. It then becomes the first image of that group, at the top
        // left.
        if (y + c->height() > maxWidth) {
            groups.emplace_back();
            x = y = shelf = 0;
        }
        groups.back().push_back(i);
        x += c->width() + PADDING;
        shelf = std::max(shelf, c->height());
    }
    for (size_t g = 0; g < groups.size(); ++g) {
        std::vector<const Canvas*> part;
        for (size_t i : groups[g]) part.push_back(images[i]);
        PackedAtlas packed = packAtlas(part, maxWidth);
        PackedAtlas placed;
        placed.image = std::move(packed.image);
        // Sized for the whole input, so index i is valid in every atlas. Entries of images held by
        // another atlas stay all zero; out.page tells which atlas to read.
        placed.placements.resize(images.size());
        for (size_t k = 0; k < groups[g].size(); ++k) {
            placed.placements[groups[g][k]] = packed.placements[k];
            out.page[groups[g][k]] = g;
        }
        out.atlases.push_back(std::move(placed));
    }
    return out;
}

// Works character by character, so the ampersand of an entity just written is not escaped again.
static std::string escapeAttr(const std::string& s) {
    std::string out;
    for (char c : s) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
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

std::string atlasXml(const std::string& imagePath, const std::vector<AtlasRegion>& regions) {
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<TextureAtlas imagePath=\"" +
                      escapeAttr(imagePath) + "\">\n";
    for (const auto& r : regions) {
        out += "  <SubTexture name=\"" + escapeAttr(r.name) + "\" x=\"" + std::to_string(r.rect.x) +
               "\" y=\"" + std::to_string(r.rect.y) + "\" width=\"" + std::to_string(r.rect.width) +
               "\" height=\"" + std::to_string(r.rect.height) + "\"";
        if (r.trimmed)
            out += " frameX=\"" + std::to_string(r.frameX) + "\" frameY=\"" + std::to_string(r.frameY) +
                   "\" frameWidth=\"" + std::to_string(r.frameWidth) + "\" frameHeight=\"" +
                   std::to_string(r.frameHeight) + "\"";
        out += "/>\n";
    }
    return out + "</TextureAtlas>\n";
}

}  // namespace contentc
