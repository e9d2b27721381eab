#pragma once

// Geometry shaped for SDL's software renderer (the SDL 2.26 that Debian ships), which the software
// back end hands its batches through. That renderer has two limits the display list runs into:
//   - its triangle rasteriser multiplies in `int`: a textured triangle whose bounding box, in pixels,
//     times the texture's larger side reaches about 2^29 samples garbage and can crash, wherever the
//     triangle lies, inside the target or not, and samples less exactly well before that;
//   - a scaled rectangle copy that crosses the target's edge goes through an intermediate surface
//     of the whole destination size.
// So the back end draws the quads that are screen rectangles (one colour, the texture region laid
// along the same axes, mirrored or not) with rectangle copies or fills, cut to the target first, and
// every other triangle cut to the target and into tiles the rasteriser handles.
//
// The software renderer also takes two consecutive triangles that share two corners (by position,
// indexed or not) and make an axis-aligned rectangle of one colour for a rectangle copy of its own,
// which ignores how the texture lies on them (a texture turned a quarter, or any tile cut from a
// turned quad, comes out wrong); `spreadRectanglePairs` redraws such pairs about their centre.
//
// Cutting interpolates position, texture coordinates and colour linearly along the edges, which is
// how the rasteriser interpolates inside a triangle, so the pieces draw what the whole would have.

#include <optional>
#include <vector>

#include "runtime/render/RenderBackend.h"

namespace rt::software {

// An axis-aligned rectangle in target pixels (left < right, top < bottom) with the texture
// coordinates at its edges (uLeft > uRight is a horizontal mirror) and its one colour.
struct ScreenRect {
    float left = 0, top = 0, right = 0, bottom = 0;
    float uLeft = 0, uRight = 0, vTop = 0, vBottom = 0;
    uint32_t color = 0xFFFFFFFF;
};

// The rectangle that two triangles cover together when they are the two halves of one (they share
// a diagonal), their four corners have one colour and the texture coordinates follow the axes;
// none otherwise (a rotated or skewed quad, a gradient, a texture turned a quarter).
std::optional<ScreenRect> rectangleOf(const Vertex* const first[3], const Vertex* const second[3]);

// A rectangle copy in whole pixels: `source` in texels of the texture (unused without one),
// `target` in target pixels, already cut to the bounds (empty when nothing of it shows).
struct RectCopy {
    ClipRect source;
    ClipRect target;
    bool mirrorX = false, mirrorY = false;
};

// The copy that draws `rect` inside `bounds` from a texture of `textureWidth` x `textureHeight`
// texels (0 x 0 for a colour fill). Edges are rounded to the nearest pixel; the source of a cut
// side is rounded to the nearest texel. None when the texture coordinates leave 0..1, which a copy
// cannot repeat.
std::optional<RectCopy> rectCopy(const ScreenRect& rect, const ClipRect& bounds, int textureWidth,
                                 int textureHeight);

// The largest tile side the rasteriser draws correctly for a texture of this size (a colour-only
// triangle: 0 x 0).
int safeTileSize(int textureWidth, int textureHeight);

// Appends the triangle, cut to `bounds` and to tiles of `tile` pixels on a grid from the origin, as
// triangles (three vertices each) to `out`. A triangle inside the bounds and one tile wide and high
// is appended as it is; one with a coordinate that is not finite is dropped.
void appendClipped(const Vertex& a, const Vertex& b, const Vertex& c, const ClipRect& bounds, int tile,
                   std::vector<Vertex>& out);

// Replaces each pair of consecutive triangles (three vertices each) that the renderer would take for
// a rectangle by four triangles about the rectangle's centre, which it draws as triangles.
void spreadRectanglePairs(std::vector<Vertex>& triangles);

}  // namespace rt::software
