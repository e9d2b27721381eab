#pragma once

// A point or a vector in some object's coordinate space. A plain value.

#include <cmath>

namespace rt {

struct Point {
    float x = 0;
    float y = 0;

    Point operator+(Point o) const { return {x + o.x, y + o.y}; }
    Point operator-(Point o) const { return {x - o.x, y - o.y}; }
    Point operator*(float s) const { return {x * s, y * s}; }
    float length() const { return std::sqrt(x * x + y * y); }
    bool operator==(const Point&) const = default;
};

}  // namespace rt
