#pragma once

// A 2D affine transform: x' = a*x + c*y + tx, y' = b*x + d*y + ty. A plain value; every operation
// returns a new matrix.

#include "runtime/display/Point.h"
#include "runtime/display/Rect.h"

namespace rt {

struct Matrix {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static Matrix identity() { return {}; }
    static Matrix translation(float x, float y) { return {1, 0, 0, 1, x, y}; }
    static Matrix scaling(float sx, float sy) { return {sx, 0, 0, sy, 0, 0}; }
    static Matrix rotation(float radians);

    // This transform followed by `then`.
    Matrix appended(const Matrix& then) const;
    // `first` followed by this transform.
    Matrix prepended(const Matrix& first) const { return first.appended(*this); }
    // The inverse; a singular matrix (zero scale) inverts to one that maps everything to its offset's
    // opposite, never to NaN.
    Matrix inverted() const;

    Point transformPoint(Point p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    Point transformVector(Point p) const { return {a * p.x + c * p.y, b * p.x + d * p.y}; }
    // The bounding box of the transformed rect.
    Rect transformRect(const Rect& r) const;

    bool operator==(const Matrix&) const = default;
};

}  // namespace rt
