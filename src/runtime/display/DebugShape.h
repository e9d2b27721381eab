#pragma once

// Debug vector drawing as plain coloured triangles: a filled disc, a ring, a dot. Each triangle is
// drawn as a quad with two equal corners. Bounds are the shape's box; it takes no touches.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "runtime/display/DisplayObject.h"

namespace rt {

class DebugShape : public DisplayObject {
public:
    // A filled circle centred on the origin.
    static std::shared_ptr<DebugShape> circle(float radius, uint32_t rgb, int segments = 32);
    // An outline of the given thickness.
    static std::shared_ptr<DebugShape> ring(float radius, float thickness, uint32_t rgb, int segments = 32);
    // A small filled circle (a marker).
    static std::shared_ptr<DebugShape> dot(float radius, uint32_t rgb) { return circle(radius, rgb, 12); }

    DebugShape() { setTouchable(false); }
    void addTriangle(Point a, Point b, Point c, uint32_t argb);
    void addQuad(Point a, Point b, Point c, Point d, uint32_t argb);  // a b / c d as top and bottom rows
    void clear();
    int triangleCount() const { return _triangles; }

    Rect getBounds(const DisplayObject* targetSpace) const override;
    void render(Painter& painter) override;

private:
    std::vector<std::array<Point, 4>> _quads;
    std::vector<uint32_t> _colors;
    int _triangles = 0;
};

}  // namespace rt
