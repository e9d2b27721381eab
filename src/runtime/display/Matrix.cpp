/*
 * Composes, inverts and applies affine transforms without changing their operands.
 */
#include "runtime/display/Matrix.h"

#include <cmath>

namespace rt {

Matrix Matrix::rotation(float radians) {
    float cs = std::cos(radians), sn = std::sin(radians);
    return {cs, sn, -sn, cs, 0, 0};
}

// Order matters: scaling by 2 and then appending a translation of 10 takes x 1 to 12, the reverse
// order to 22.
Matrix Matrix::appended(const Matrix& m) const {
    return {m.a * a + m.c * b, m.b * a + m.d * b,          m.a * c + m.c * d,
            m.b * c + m.d * d, m.a * tx + m.c * ty + m.tx, m.b * tx + m.d * ty + m.ty};
}

Matrix Matrix::inverted() const {
    float det = a * d - b * c;
    if (det == 0) return {0, 0, 0, 0, -tx, -ty};
    float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
    // The offset goes through the inverted linear part: scale 2 with tx 10 inverts to scale 0.5
    // with tx -5.
    return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
}

Rect Matrix::transformRect(const Rect& r) const {
    Point pts[4] = {transformPoint({r.x, r.y}), transformPoint({r.right(), r.y}),
                    transformPoint({r.x, r.bottom()}), transformPoint({r.right(), r.bottom()})};
    return Rect::bounding(pts, 4);
}

}  // namespace rt
