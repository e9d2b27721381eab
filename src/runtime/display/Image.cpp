/*
 * Draws a texture over a quad's rectangle, as a single quad or as one quad per tile. Drawing
 * starts from localRect, which places a trimmed texture inside the quad's size, and pairs its
 * corners with the stored texture coordinates and the tints from vertexArgb. Both the constructor
 * and setTexture refuse null, so the other methods use the texture unchecked.
 */
#include "runtime/display/Image.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "runtime/render/Painter.h"

namespace rt {

// The base is initialised first, so the size is read before the pointer is moved away; null gets
// as far as a 0 by 0 quad and then throws.
Image::Image(std::shared_ptr<Texture> texture)
    : Quad(texture ? texture->width() : 0, texture ? texture->height() : 0), _texture(std::move(texture)) {
    if (!_texture) throw std::invalid_argument("[Image] needs a texture");
}

void Image::setTexture(std::shared_ptr<Texture> texture, bool readjust) {
    if (!texture) throw std::invalid_argument("[Image] needs a texture");
    _texture = std::move(texture);
    if (readjust) readjustSize();
    contentChanged();
}

void Image::readjustSize() {
    setSize(_texture->width(), _texture->height());
}

Point Image::texCoords(int vertex) const {
    if (vertex < 0 || vertex > 3) throw std::out_of_range("[Image] vertex index must be 0..3");
    return _uv[vertex];
}

void Image::setTexCoords(int vertex, Point uv) {
    if (vertex < 0 || vertex > 3) throw std::out_of_range("[Image] vertex index must be 0..3");
    _uv[vertex] = uv;
    contentChanged();
}

void Image::setTiled(bool tiled) {
    _tiled = tiled;
    contentChanged();
}

Rect Image::localRect() const {
    const auto& frame = _texture->frame();
    if (!frame) return {0, 0, quadWidth(), quadHeight()};
    // Frame and region are divided by the scale, then stretched with the quad. With scale 2, frame
    // x -10 and a 50 wide texture on a 100 wide quad, the left edge is 10 / 2 * 2 = 10.
    float s = _texture->scale();
    float sx = _texture->width() > 0 ? quadWidth() / _texture->width() : 0;
    float sy = _texture->height() > 0 ? quadHeight() / _texture->height() : 0;
    Rect region = _texture->region();
    return {-frame->x / s * sx, -frame->y / s * sy, region.width / s * sx, region.height / s * sy};
}

std::optional<uint8_t> Image::alphaAt(Point local) const {
    if (!_texture->bitmap()) return std::nullopt;
    if (quadWidth() <= 0 || quadHeight() <= 0) return 0;
    if (local.x < 0 || local.y < 0 || local.x >= quadWidth() || local.y >= quadHeight()) return 0;
    // Undoes the stretch: local x 30 on a 100 wide quad samples a 50 wide texture at 15.
    float tx = local.x / quadWidth() * _texture->width(), ty = local.y / quadHeight() * _texture->height();
    return static_cast<uint8_t>(_texture->getPixel(tx, ty) >> 24);
}

void Image::render(Painter& painter) {
    Rect r = localRect();
    auto argb = vertexArgb();
    if (_tiled) {
        renderTiles(painter, r, argb);
        return;
    }
    std::array<Vertex, 4> v{Vertex{r.x, r.y, _uv[0].x, _uv[0].y, argb[0]},
                            Vertex{r.right(), r.y, _uv[1].x, _uv[1].y, argb[1]},
                            Vertex{r.x, r.bottom(), _uv[2].x, _uv[2].y, argb[2]},
                            Vertex{r.right(), r.bottom(), _uv[3].x, _uv[3].y, argb[3]}};
    painter.addQuad(_texture.get(), v);
}

void Image::renderTiles(Painter& painter, const Rect& r, const std::array<uint32_t, 4>& argb) {
    // The coordinates are taken as an axis-aligned rectangle: u from vertex 0 to 1, v from 0 to 2.
    float u0 = _uv[0].x, u1 = _uv[1].x, v0 = _uv[0].y, v1 = _uv[2].y;
    if (u1 <= u0 || v1 <= v0) return;
    constexpr int MAX_TILES = 4096;
    // Tested before the loops, so a range that is too large throws with no tile added.
    if ((std::ceil(u1) - std::floor(u0)) * (std::ceil(v1) - std::floor(v0)) > MAX_TILES)
        throw std::invalid_argument("[Image] too many tiles");
    for (float tv = std::floor(v0); tv < v1; tv += 1) {
        float va = std::max(v0, tv), vb = std::min(v1, tv + 1);
        if (vb <= va) continue;
        float ya = r.y + (va - v0) / (v1 - v0) * r.height, yb = r.y + (vb - v0) / (v1 - v0) * r.height;
        for (float tu = std::floor(u0); tu < u1; tu += 1) {
            // Clips the tile to the range. For u from 0 to 2.5 on a 100 wide rect, the third tile
            // spans u 2 to 2.5, is drawn from x 80 to 100 and samples 0 to 0.5.
            float ua = std::max(u0, tu), ub = std::min(u1, tu + 1);
            if (ub <= ua) continue;
            float xa = r.x + (ua - u0) / (u1 - u0) * r.width, xb = r.x + (ub - u0) / (u1 - u0) * r.width;
            std::array<Vertex, 4> v{
                Vertex{xa, ya, ua - tu, va - tv, argb[0]}, Vertex{xb, ya, ub - tu, va - tv, argb[1]},
                Vertex{xa, yb, ua - tu, vb - tv, argb[2]}, Vertex{xb, yb, ub - tu, vb - tv, argb[3]}};
            painter.addQuad(_texture.get(), v);
        }
    }
}

}  // namespace rt
