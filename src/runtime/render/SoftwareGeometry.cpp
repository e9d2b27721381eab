/*
 * Turns triangles in target pixels into shapes SDL's software renderer draws correctly, by one of
 * two paths. Two triangles that rectangleOf recognises as one upright rectangle give a ScreenRect,
 * which rectCopy turns into a whole-pixel copy or fill already cut to the bounds. Anything else
 * goes through appendClipped, which cuts it along a tile grid, with safeTileSize supplying a tile
 * side that suits the texture. Cutting can itself leave pairs of triangles that form rectangles,
 * so spreadRectanglePairs has to see the list after appendClipped has filled it. The functions
 * keep no state between calls; results travel only through return values and the vectors passed
 * in.
 */
#include "runtime/render/SoftwareGeometry.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace rt::software {

namespace {

// Corners closer than this, in pixels, are on one line; texture coordinates closer than
// UV_TOLERANCE are one coordinate.
constexpr float POSITION_TOLERANCE = 1e-3f;
// Tight enough not to show: on a side of 2048 texels it is about a fiftieth of a texel.
constexpr float UV_TOLERANCE = 1e-5f;

bool near(float a, float b, float tolerance) {
    return std::fabs(a - b) <= tolerance;
}

// A vertex in doubles while it is cut, so that two tiles cutting one edge find the same point.
struct Point5 {
    double x, y, u, v;
    std::array<double, 4> argb;
};

Point5 widen(const Vertex& v) {
    return {v.x,
            v.y,
            v.u,
            v.v,
            {double(v.color >> 24), double((v.color >> 16) & 0xFF), double((v.color >> 8) & 0xFF),
             double(v.color & 0xFF)}};
}

// Packs the channels back with alpha in the top byte. Each is rounded rather than truncated, so a
// 254.9999 left by interpolation becomes 255 and not 254.
Vertex narrow(const Point5& p) {
    uint32_t color = 0;
    for (double c : p.argb) color = color << 8 | static_cast<uint32_t>(std::clamp(std::lround(c), 0L, 255L));
    return Vertex{static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.u),
                  static_cast<float>(p.v), color};
}

Point5 lerp(const Point5& p, const Point5& q, double t) {
    Point5 r{p.x + (q.x - p.x) * t, p.y + (q.y - p.y) * t, p.u + (q.u - p.u) * t, p.v + (q.v - p.v) * t, {}};
    for (size_t i = 0; i < 4; ++i) r.argb[i] = p.argb[i] + (q.argb[i] - p.argb[i]) * t;
    return r;
}

// A triangle cut by four half-planes has at most seven corners.
using Polygon = std::vector<Point5>;

// Keeps the part of the polygon where `p.*axis * sign >= limit * sign` (one pass of
// Sutherland-Hodgman). Points made on the line lie on it exactly.
void cut(const Polygon& in, Polygon& out, double Point5::*axis, double limit, double sign) {
    // Clearing keeps the capacity, so the two buffers appendClipped swaps between passes are
    // reused from tile to tile. `in` and `out` must be different vectors; an empty `in` gives an
    // empty `out`.
    out.clear();
    size_t n = in.size();
    for (size_t i = 0; i < n; ++i) {
        const Point5& p = in[i];
        const Point5& q = in[(i + 1) % n];
        // Signed distances from the line, positive on the kept side whichever way `sign` points. A
        // point exactly on the line counts as kept.
        double dp = (p.*axis - limit) * sign, dq = (q.*axis - limit) * sign;
        if (dp >= 0) out.push_back(p);
        if ((dp >= 0) != (dq >= 0)) {
            // The two distances lie on different sides here, so the divisor is never zero. With p
            // at -2, q at 6 and the limit at 0, t = -2 / (-2 - 6) = 0.25, which lands on 0.
            Point5 cross = lerp(p, q, dp / (dp - dq));
            cross.*axis = limit;
            out.push_back(cross);
        }
    }
}

// Works only for convex polygons, which is what cutting a triangle by half-planes leaves. Five
// corners give three triangles, all starting at corner 0. Writing the test as i + 1 < size keeps
// it from wrapping below zero on an empty polygon.
void fan(const Polygon& polygon, std::vector<Vertex>& out) {
    for (size_t i = 1; i + 1 < polygon.size(); ++i) {
        out.push_back(narrow(polygon[0]));
        out.push_back(narrow(polygon[i]));
        out.push_back(narrow(polygon[i + 1]));
    }
}

}  // namespace

std::optional<ScreenRect> rectangleOf(const Vertex* const first[3], const Vertex* const second[3]) {
    // The corners: the first triangle's three, then the second's one that is not shared.
    std::array<const Vertex*, 4> corners{first[0], first[1], first[2], nullptr};
    int shared = 0;
    for (int i = 0; i < 3; ++i) {
        if (second[i] == first[0] || second[i] == first[1] || second[i] == first[2])
            ++shared;
        else
            corners[3] = second[i];
    }
    // Sharing is judged by address, not value: two equal vertices stored in different places do
    // not count as shared, unlike in pairRectangle, which compares positions.
    if (shared != 2 || !corners[3] || first[0] == first[1] || first[1] == first[2] || first[0] == first[2])
        return std::nullopt;
    float left = corners[0]->x, right = left, top = corners[0]->y, bottom = top;
    for (const Vertex* c : corners) {
        if (c->color != corners[0]->color) return std::nullopt;
        left = std::min(left, c->x);
        right = std::max(right, c->x);
        top = std::min(top, c->y);
        bottom = std::max(bottom, c->y);
    }
    // Written as a negated comparison so that a NaN extent is turned down along with a flat one.
    if (!(right - left > POSITION_TOLERANCE) || !(bottom - top > POSITION_TOLERANCE)) return std::nullopt;
    ScreenRect rect{left, top, right, bottom, 0, 0, 0, 0, corners[0]->color};
    // Each corner on a left or right and a top or bottom edge, one corner for each pairing, and
    // one texture coordinate along each edge.
    float* u[2] = {&rect.uLeft, &rect.uRight};
    float* v[2] = {&rect.vTop, &rect.vBottom};
    bool uKnown[2] = {false, false}, vKnown[2] = {false, false};
    int seen = 0;
    auto column = [&](const Vertex* c) { return near(c->x, left, POSITION_TOLERANCE) ? 0 : 1; };
    auto row = [&](const Vertex* c) { return near(c->y, top, POSITION_TOLERANCE) ? 0 : 1; };
    for (const Vertex* c : corners) {
        // Anything not near the left or top edge is provisionally put on the right or bottom one;
        // the next test checks that it really lies there.
        int col = column(c), r = row(c);
        if (!near(c->x, col == 0 ? left : right, POSITION_TOLERANCE) ||
            !near(c->y, r == 0 ? top : bottom, POSITION_TOLERANCE) || (seen & (1 << (col + 2 * r))))
            return std::nullopt;
        // One bit per corner: 1 top left, 2 top right, 4 bottom left, 8 bottom right. A repeated
        // bit is refused, so four accepted corners fill all four places.
        seen |= 1 << (col + 2 * r);
        // The first corner met on an edge sets that edge's coordinate and the second must agree. A
        // texture turned a quarter has u changing down the left edge, so it fails here.
        if (!uKnown[col]) *u[col] = c->u;
        if (!vKnown[r]) *v[r] = c->v;
        if (!near(*u[col], c->u, UV_TOLERANCE) || !near(*v[r], c->v, UV_TOLERANCE)) return std::nullopt;
        uKnown[col] = vKnown[r] = true;
    }
    // The shared corners must be opposite ones, or the halves overlap instead of tiling.
    std::array<const Vertex*, 2> diagonal{};
    size_t found = 0;
    for (int i = 0; i < 3; ++i)
        if (first[i] == second[0] || first[i] == second[1] || first[i] == second[2])
            diagonal[found++] = first[i];
    if (column(diagonal[0]) == column(diagonal[1]) || row(diagonal[0]) == row(diagonal[1]))
        return std::nullopt;
    return rect;
}

std::optional<RectCopy> rectCopy(const ScreenRect& rect, const ClipRect& bounds, int textureWidth,
                                 int textureHeight) {
    bool textured = textureWidth > 0 && textureHeight > 0;
    if (textured) {
        // A coordinate just outside 0..1 by rounding passes, and the clamps on the texel range
        // below pull it back inside the texture.
        for (float c : {rect.uLeft, rect.uRight, rect.vTop, rect.vBottom})
            if (!(c >= -UV_TOLERANCE && c <= 1 + UV_TOLERANCE)) return std::nullopt;
    }
    RectCopy copy;
    // Mirroring is carried only by these flags; the source range below is always stored in
    // ascending order.
    copy.mirrorX = rect.uRight < rect.uLeft;
    copy.mirrorY = rect.vBottom < rect.vTop;
    // One axis at a time: the pixel edges, the part inside the bounds, and the texels under it.
    auto axis = [](double from, double to, int boundFrom, int boundSize, double texFrom, double texTo,
                   int texels, int& outFrom, int& outSize, int& srcFrom, int& srcSize) {
        // Half a pixel rounds up, for negative positions too: an extent of 10.4 to 20.6 becomes 10
        // to 21. Two rectangles sharing an edge round it to the same pixel, so no gap or overlap
        // appears between them.
        double lo = std::floor(from + 0.5), hi = std::floor(to + 0.5);
        double visibleLo = std::max(lo, double(boundFrom)),
               visibleHi = std::min(hi, double(boundFrom + boundSize));
        // Also catches an extent that rounds to no pixels, so hi - lo is never zero when texelAt
        // divides by it.
        if (!(visibleHi > visibleLo)) {
            outFrom = boundFrom;
            outSize = 0;
            return;
        }
        outFrom = static_cast<int>(visibleLo);
        outSize = static_cast<int>(visibleHi - visibleLo);
        if (texels <= 0) return;
        auto texelAt = [&](double p) {
            return (texFrom + (p - lo) / (hi - lo) * (texTo - texFrom)) * texels;
        };
        // Texels are measured along the whole rounded extent, not the visible part, so cutting
        // does not stretch the image. For 0 to 200 over 100 texels with the bounds starting at 50,
        // a = 25 and b = 100, giving source 25, size 75. Mirrored, a = 75 and b = 0, giving source
        // 0, size 75.
        double a = texelAt(visibleLo), b = texelAt(visibleHi);
        int s0 = static_cast<int>(std::lround(std::min(a, b))),
            s1 = static_cast<int>(std::lround(std::max(a, b)));
        // Keeps at least one texel in the source, even when a strongly magnified image shows only
        // a sliver of one.
        s0 = std::clamp(s0, 0, texels - 1);
        s1 = std::clamp(s1, s0 + 1, texels);
        srcFrom = s0;
        srcSize = s1 - s0;
    };
    axis(rect.left, rect.right, bounds.x, bounds.width, rect.uLeft, rect.uRight, textured ? textureWidth : 0,
         copy.target.x, copy.target.width, copy.source.x, copy.source.width);
    axis(rect.top, rect.bottom, bounds.y, bounds.height, rect.vTop, rect.vBottom,
         textured ? textureHeight : 0, copy.target.y, copy.target.height, copy.source.y, copy.source.height);
    // Empty on one axis means empty on both, so a caller may test either side.
    if (copy.target.width == 0 || copy.target.height == 0) copy.target.width = copy.target.height = 0;
    return copy;
}

int safeTileSize(int textureWidth, int textureHeight) {
    // An eighth of the limit, tile^2 * side < 2^26: nearer the limit the sampling already drifts.
    constexpr double BUDGET = double(1 << 26);
    constexpr int LARGEST = 2048, SMALLEST = 64;
    int side = std::max({textureWidth, textureHeight, 1});
    // For a side of 256, 2^26 / 256 is 2^18 and the tile is 512. A colour-only triangle counts as
    // side 1, whose 8192 is capped at 2048.
    return std::clamp(static_cast<int>(std::sqrt(BUDGET / side)), SMALLEST, LARGEST);
}

void appendClipped(const Vertex& a, const Vertex& b, const Vertex& c, const ClipRect& bounds, int tile,
                   std::vector<Vertex>& out) {
    for (const Vertex* v : {&a, &b, &c})
        if (!std::isfinite(v->x) || !std::isfinite(v->y)) return;
    double minX = std::min({a.x, b.x, c.x}), maxX = std::max({a.x, b.x, c.x});
    double minY = std::min({a.y, b.y, c.y}), maxY = std::max({a.y, b.y, c.y});
    double bx0 = bounds.x, by0 = bounds.y, bx1 = double(bounds.x) + bounds.width,
           by1 = double(bounds.y) + bounds.height;
    if (maxX <= bx0 || minX >= bx1 || maxY <= by0 || minY >= by1) return;
    // A tile of zero would divide by zero below and never advance the loops.
    tile = std::max(tile, 1);
    // The common case skips the trip through doubles, so its vertices stay exactly as given.
    if (minX >= bx0 && maxX <= bx1 && minY >= by0 && maxY <= by1 && maxX - minX <= tile &&
        maxY - minY <= tile) {
        out.insert(out.end(), {a, b, c});
        return;
    }
    Polygon triangle{widen(a), widen(b), widen(c)}, p, q;
    double x0 = std::max(minX, bx0), x1 = std::min(maxX, bx1), y0 = std::max(minY, by0),
           y1 = std::min(maxY, by1);
    // Floor, not truncation, so the grid also holds left of the origin: x0 = -10 with a tile of
    // 512 starts at -512. Neighbouring triangles are therefore cut along the same lines.
    double firstX = std::floor(x0 / tile) * tile, firstY = std::floor(y0 / tile) * tile;
    for (double ty = firstY; ty < y1; ty += tile) {
        double top = std::max(ty, by0), bottom = std::min(ty + tile, by1);
        for (double tx = firstX; tx < x1; tx += tile) {
            double left = std::max(tx, bx0), right = std::min(tx + tile, bx1);
            // Each tile starts again from the whole triangle. The four passes alternate between p
            // and q, so the result ends in q; adding or removing a pass moves it to the other
            // buffer.
            cut(triangle, p, &Point5::x, left, 1);
            cut(p, q, &Point5::x, right, -1);
            cut(q, p, &Point5::y, top, 1);
            cut(p, q, &Point5::y, bottom, -1);
            if (q.size() >= 3) fan(q, out);
        }
    }
}

namespace {

bool samePosition(const Vertex& a, const Vertex& b) {
    return a.x == b.x && a.y == b.y;
}

// The corners, clockwise from the top left, of the rectangle two triangles make by position and
// colour, as the renderer's own rectangle test sees them; none when they make none.
std::optional<std::array<Vertex, 4>> pairRectangle(const Vertex* first, const Vertex* second) {
    std::array<Vertex, 4> corners{first[0], first[1], first[2], {}};
    int shared = 0, apart = 0;
    for (int i = 0; i < 3; ++i) {
        bool inFirst = samePosition(second[i], first[0]) || samePosition(second[i], first[1]) ||
                       samePosition(second[i], first[2]);
        if (inFirst) {
            ++shared;
        } else {
            corners[3] = second[i];
            ++apart;
        }
    }
    if (shared != 2 || apart != 1) return std::nullopt;
    float left = corners[0].x, right = left, top = corners[0].y, bottom = top;
    for (const Vertex& c : corners) {
        if (c.color != corners[0].color) return std::nullopt;
        left = std::min(left, c.x);
        right = std::max(right, c.x);
        top = std::min(top, c.y);
        bottom = std::max(bottom, c.y);
    }
    if (!(right > left) || !(bottom > top)) return std::nullopt;
    std::array<Vertex, 4> ring;
    int seen = 0;
    for (const Vertex& c : corners) {
        bool atLeft = c.x == left, atTop = c.y == top;
        if ((!atLeft && c.x != right) || (!atTop && c.y != bottom)) return std::nullopt;
        // Slots run clockwise from the top left: 0, 1, then 2 at the bottom right and 3 at the
        // bottom left. spreadRectanglePairs relies on neighbouring slots being joined by an edge.
        int slot = atTop ? (atLeft ? 0 : 1) : (atLeft ? 3 : 2);
        if (seen & (1 << slot)) return std::nullopt;
        seen |= 1 << slot;
        ring[static_cast<size_t>(slot)] = c;
    }
    return ring;
}

}  // namespace

void spreadRectanglePairs(std::vector<Vertex>& triangles) {
    size_t count = triangles.size() / 3;
    bool any = false;
    // Looks before allocating, so a list without such pairs is left untouched.
    for (size_t t = 0; t + 1 < count && !any; ++t)
        any = pairRectangle(&triangles[t * 3], &triangles[t * 3 + 3]).has_value();
    if (!any) return;
    std::vector<Vertex> out;
    // A pair's six vertices become twelve, so doubling is the most the list can grow.
    out.reserve(triangles.size() * 2);
    for (size_t t = 0; t < count;) {
        std::optional<std::array<Vertex, 4>> ring;
        if (t + 1 < count) ring = pairRectangle(&triangles[t * 3], &triangles[t * 3 + 3]);
        if (!ring) {
            out.insert(out.end(), triangles.begin() + long(t * 3), triangles.begin() + long(t * 3 + 3));
            ++t;
            continue;
        }
        // Everything the rasteriser interpolates is affine across the rectangle, so its value at
        // the centre is the mean of the corners'.
        Point5 centre{0, 0, 0, 0, {}};
        for (const Vertex& c : *ring) {
            Point5 p = widen(c);
            centre.x += p.x / 4;
            centre.y += p.y / 4;
            centre.u += p.u / 4;
            centre.v += p.v / 4;
            for (size_t i = 0; i < 4; ++i) centre.argb[i] += p.argb[i] / 4;
        }
        Vertex middle = narrow(centre);
        // The modulo closes the ring with the triangle from slot 3 back to slot 0. Two of these in
        // a row never pass for a rectangle themselves, since the centre lies on no outer edge.
        for (size_t k = 0; k < 4; ++k) out.insert(out.end(), {middle, (*ring)[k], (*ring)[(k + 1) % 4]});
        // Both triangles are used up, so the second cannot also pair with the one after it.
        t += 2;
    }
    triangles = std::move(out);
}

}  // namespace rt::software
