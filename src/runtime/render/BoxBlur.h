#pragma once

// Blur of one plane of floats (an alpha mask, 0..1) by repeated box passes, horizontally then
// vertically. A radius may be fractional: the two pixels just outside the whole part count with the
// fraction as their weight. Three passes come close to a Gaussian. Edges read as 0.

#include "runtime/render/AlphaPlane.h"

namespace rt {

class BoxBlur {
public:
    // Blurs in place; a radius of 0 or less leaves that axis alone.
    static void apply(AlphaPlane& plane, float radiusX, float radiusY, int passes);

    // How far a blur spreads beyond the source on each side, in whole pixels.
    static int reach(float radius, int passes);
};

}  // namespace rt
