/*
 * Edge arithmetic for rectangles stored as origin and size: results are worked out as left, top,
 * right and bottom, then turned back.
 */
#include "runtime/display/Rect.h"

#include <algorithm>

namespace rt {

bool Rect::contains(Point p) const {
    // With half-open edges, a rect from 0 to 10 holds x 0 but not 10, which belongs to its
    // right-hand neighbour.
    return p.x >= x && p.y >= y && p.x < x + width && p.y < y + height;
}

bool Rect::intersects(const Rect& o) const {
    // Strict comparisons: rects that merely share an edge do not intersect.
    return !empty() && !o.empty() && o.x < right() && o.right() > x && o.y < bottom() && o.bottom() > y;
}

Rect Rect::intersection(const Rect& o) const {
    float l = std::max(x, o.x), t = std::max(y, o.y);
    float r = std::min(right(), o.right()), b = std::min(bottom(), o.bottom());
    if (r <= l || b <= t) return {};
    return {l, t, r - l, b - t};
}

Rect Rect::united(const Rect& o) const {
    float l = std::min(x, o.x), t = std::min(y, o.y);
    float r = std::max(right(), o.right()), b = std::max(bottom(), o.bottom());
    return {l, t, r - l, b - t};
}

Rect Rect::bounding(const Point* points, int count) {
    if (count <= 0) return {};
    // Starts from the first point, not zero, so the origin is not pulled in.
    float l = points[0].x, r = points[0].x, t = points[0].y, b = points[0].y;
    for (int i = 1; i < count; ++i) {
        l = std::min(l, points[i].x);
        r = std::max(r, points[i].x);
        t = std::min(t, points[i].y);
        b = std::max(b, points[i].y);
    }
    return {l, t, r - l, b - t};
}

}  // namespace rt
