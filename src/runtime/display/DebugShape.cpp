/*
 * Builds flat coloured shapes from four-corner entries and passes them to the painter with no
 * texture. The factories fill a new object through addTriangle or addQuad, which append one entry
 * and one colour together, so render can read both lists by the same index. Edits also stamp the
 * content as changed, which tells a kept filter result that it is stale.
 */
#include "runtime/display/DebugShape.h"

#include <cmath>
#include <numbers>

#include "runtime/render/Painter.h"

namespace rt {

std::shared_ptr<DebugShape> DebugShape::circle(float radius, uint32_t rgb, int segments) {
    auto s = std::make_shared<DebugShape>();
    // One or two segments would enclose no area, so 3 is the least.
    segments = std::max(segments, 3);
    // The top byte of rgb is replaced by full opacity: 0x12FF0000 becomes 0xFFFF0000.
    uint32_t argb = 0xFF000000 | (rgb & 0xFFFFFF);
    for (int i = 0; i < segments; ++i) {
        float a0 = 2 * std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(segments);
        float a1 = 2 * std::numbers::pi_v<float> * static_cast<float>(i + 1) / static_cast<float>(segments);
        s->addTriangle({0, 0}, {radius * std::cos(a0), radius * std::sin(a0)},
                       {radius * std::cos(a1), radius * std::sin(a1)}, argb);
    }
    return s;
}

std::shared_ptr<DebugShape> DebugShape::ring(float radius, float thickness, uint32_t rgb, int segments) {
    auto s = std::make_shared<DebugShape>();
    segments = std::max(segments, 3);
    uint32_t argb = 0xFF000000 | (rgb & 0xFFFFFF);
    // A thickness beyond the radius closes the hole: radius 5 and thickness 8 give 0 rather than
    // -3.
    float inner = std::max(0.0f, radius - thickness);
    for (int i = 0; i < segments; ++i) {
        float a0 = 2 * std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(segments);
        float a1 = 2 * std::numbers::pi_v<float> * static_cast<float>(i + 1) / static_cast<float>(segments);
        Point o0{radius * std::cos(a0), radius * std::sin(a0)},
            o1{radius * std::cos(a1), radius * std::sin(a1)};
        Point i0{inner * std::cos(a0), inner * std::sin(a0)}, i1{inner * std::cos(a1), inner * std::sin(a1)};
        s->addQuad(o0, o1, i0, i1, argb);
    }
    return s;
}

void DebugShape::addTriangle(Point a, Point b, Point c, uint32_t argb) {
    // The last corner is repeated to fill the four-corner entry, yet it counts as one triangle
    // where addQuad counts two.
    _quads.push_back({a, b, c, c});
    _colors.push_back(argb);
    ++_triangles;
    contentChanged();
}

void DebugShape::addQuad(Point a, Point b, Point c, Point d, uint32_t argb) {
    _quads.push_back({a, b, c, d});
    _colors.push_back(argb);
    _triangles += 2;
    contentChanged();
}

void DebugShape::clear() {
    _quads.clear();
    _colors.clear();
    _triangles = 0;
    contentChanged();
}

Rect DebugShape::getBounds(const DisplayObject* target) const {
    if (_quads.empty()) return DisplayObject::getBounds(target);
    Matrix m = getTransformationMatrix(target);
    std::vector<Point> pts;
    // Corners are transformed one by one, so a rotated shape gets a box around its real points,
    // not around its turned local box.
    for (auto& q : _quads)
        for (auto& p : q) pts.push_back(m.transformPoint(p));
    return Rect::bounding(pts.data(), static_cast<int>(pts.size()));
}

void DebugShape::render(Painter& painter) {
    for (size_t i = 0; i < _quads.size(); ++i) {
        auto& q = _quads[i];
        std::array<Vertex, 4> v{
            Vertex{q[0].x, q[0].y, 0, 0, _colors[i]}, Vertex{q[1].x, q[1].y, 0, 0, _colors[i]},
            Vertex{q[2].x, q[2].y, 0, 0, _colors[i]}, Vertex{q[3].x, q[3].y, 0, 0, _colors[i]}};
        painter.addQuad(nullptr, v);
    }
}

}  // namespace rt
