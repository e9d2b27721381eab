#pragma once

// An axis-aligned rectangle: origin (x, y) at the top left, y down. Empty when width or height is not
// positive. A plain value.

#include "runtime/display/Point.h"

namespace rt {

struct Rect {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;

    float left() const { return x; }
    float top() const { return y; }
    float right() const { return x + width; }
    float bottom() const { return y + height; }
    bool empty() const { return width <= 0 || height <= 0; }

    // Inclusive of the left and top edges, exclusive of the right and bottom ones.
    bool contains(Point p) const;
    bool contains(float px, float py) const { return contains(Point{px, py}); }
    bool intersects(const Rect& other) const;
    // The common part; an empty rect (0, 0, 0, 0) when there is none.
    Rect intersection(const Rect& other) const;
    // The smallest rect holding both.
    Rect united(const Rect& other) const;
    // The smallest rect holding every point.
    static Rect bounding(const Point* points, int count);

    bool operator==(const Rect&) const = default;
};

}  // namespace rt
