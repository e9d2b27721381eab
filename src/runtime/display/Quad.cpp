/*
 * Keeps a size plus a colour and an alpha for each corner, and hands them to the painter as one
 * untextured quad. Stored colours are masked to 24 bits, which leaves the top byte free for the
 * alpha that vertexArgb packs in. Setters report through contentChanged.
 */
#include "runtime/display/Quad.h"

#include <algorithm>
#include <stdexcept>

#include "runtime/render/Painter.h"

namespace rt {

Quad::Quad(float width, float height, uint32_t color) : _width(width), _height(height) {
    _colors.fill(color & 0xFFFFFF);
}

void Quad::setSize(float width, float height) {
    _width = width;
    _height = height;
    contentChanged();
}

// Returns the index, so callers can check and subscript in one expression.
int Quad::checkedVertex(int vertex) {
    if (vertex < 0 || vertex > 3) throw std::out_of_range("[Quad] vertex index must be 0..3");
    return vertex;
}

void Quad::setColor(uint32_t rgb) {
    _colors.fill(rgb & 0xFFFFFF);
    contentChanged();
}

uint32_t Quad::vertexColor(int vertex) const {
    return _colors[checkedVertex(vertex)];
}

void Quad::setVertexColor(int vertex, uint32_t rgb) {
    _colors[checkedVertex(vertex)] = rgb & 0xFFFFFF;
    contentChanged();
}

float Quad::vertexAlpha(int vertex) const {
    return _alphas[checkedVertex(vertex)];
}

void Quad::setVertexAlpha(int vertex, float alpha) {
    _alphas[checkedVertex(vertex)] = alpha;
    contentChanged();
}

std::array<uint32_t, 4> Quad::vertexArgb() const {
    std::array<uint32_t, 4> out;
    for (int i = 0; i < 4; ++i) {
        // Alpha is stored as given and clamped only here, then rounded: 0.5 gives 128, so white
        // becomes 0x80FFFFFF.
        auto a = static_cast<uint32_t>(std::clamp(_alphas[i], 0.0f, 1.0f) * 255.0f + 0.5f);
        out[i] = (a << 24) | _colors[i];
    }
    return out;
}

Rect Quad::getBounds(const DisplayObject* target) const {
    // Uses the full size, not localRect, so a subclass that draws a smaller part keeps its bounds.
    return boundsOfLocalRect({0, 0, _width, _height}, target);
}

void Quad::render(Painter& painter) {
    Rect r = localRect();
    auto argb = vertexArgb();
    std::array<Vertex, 4> v{Vertex{r.x, r.y, 0, 0, argb[0]}, Vertex{r.right(), r.y, 1, 0, argb[1]},
                            Vertex{r.x, r.bottom(), 0, 1, argb[2]},
                            Vertex{r.right(), r.bottom(), 1, 1, argb[3]}};
    painter.addQuad(nullptr, v);
}

}  // namespace rt
