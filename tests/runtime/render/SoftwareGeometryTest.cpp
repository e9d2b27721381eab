/*
 * Feeds hand-made vertices and rectangles to the geometry helpers and compares the numbers they
 * return, without drawing a frame. The cases cover two treatments of a quad: found to be an
 * upright rectangle and turned into a copy between whole pixels, or kept as triangles that are cut
 * to the bounds and to tiles of a limited size. Most cases are tables of named rows, where an
 * empty optional means that the shape must be refused.
 */
#include "runtime/render/SoftwareGeometry.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>

namespace rt::software {
namespace {

// Corners in the painter's order: top left, top right, bottom left, bottom right of the quad's own
// space, wherever they land on the target.
using Corners = std::array<Vertex, 4>;

// Texture coordinates go with the corner's number, not with its place on the target. Passing x0
// greater than x1 therefore yields a mirrored quad.
Corners axisQuad(float x0, float y0, float x1, float y1, uint32_t color = 0xFFFFFFFF) {
    return {Vertex{x0, y0, 0, 0, color}, Vertex{x1, y0, 1, 0, color}, Vertex{x0, y1, 0, 1, color},
            Vertex{x1, y1, 1, 1, color}};
}

// Turns six corner indices into the two pointer triples that rectangleOf takes. The pointers refer
// to the caller's corners and are used within this call alone.
std::optional<ScreenRect> rectangleOfSplit(const Corners& c, std::array<int, 6> split) {
    const Vertex* first[3] = {&c[split[0]], &c[split[1]], &c[split[2]]};
    const Vertex* second[3] = {&c[split[3]], &c[split[4]], &c[split[5]]};
    return rectangleOf(first, second);
}

TEST(SoftwareGeometry, RectanglesAreFoundWhicheverDiagonalAndCornerOrder) {
    struct Row {
        const char* name;
        Corners corners;
        std::array<int, 6> split;
        std::optional<ScreenRect> expected;
    };
    Corners mirrored = axisQuad(40, 10, 8, 30);  // a negative x scale puts the first corner right
    Corners skewed = axisQuad(0, 0, 10, 10);
    skewed[1].y = 2;
    Corners gradient = axisQuad(0, 0, 10, 10);
    gradient[3].color = 0xFF000000;
    Corners quarterTurn = axisQuad(0, 0, 10, 10);  // the texture turned: u runs down, v runs left
    // The new Vertex is built in full from the old values before it is assigned, so v and u can
    // trade places without a temporary. Top left (0, 0) becomes (0, 1) and bottom left (0, 1)
    // becomes (1, 1): u now changes with y, which one u per side can't express.
    for (Vertex& v : quarterTurn) v = Vertex{v.x, v.y, v.v, 1 - v.u, v.color};
    Corners flat = axisQuad(0, 0, 10, 0);
    // Left is always the smaller x, and mirroring shows in the texture coordinates: corners
    // running from 40 to 8 give left 8, right 40 and u from 1 to 0. In the overlap row both
    // triangles share the top side instead of a diagonal, so they leave part of the box uncovered
    // although they use all four corners.
    const Row rows[] = {
        {"painter split", axisQuad(1, 2, 11, 7), {0, 1, 2, 1, 3, 2}, ScreenRect{1, 2, 11, 7, 0, 1, 0, 1}},
        {"other winding", axisQuad(1, 2, 11, 7), {0, 1, 2, 2, 1, 3}, ScreenRect{1, 2, 11, 7, 0, 1, 0, 1}},
        {"other diagonal", axisQuad(1, 2, 11, 7), {0, 1, 3, 0, 3, 2}, ScreenRect{1, 2, 11, 7, 0, 1, 0, 1}},
        {"mirrored", mirrored, {0, 1, 2, 1, 3, 2}, ScreenRect{8, 10, 40, 30, 1, 0, 0, 1}},
        {"halves sharing a side overlap", axisQuad(0, 0, 10, 10), {0, 1, 2, 0, 1, 3}, std::nullopt},
        {"skewed", skewed, {0, 1, 2, 1, 3, 2}, std::nullopt},
        {"gradient", gradient, {0, 1, 2, 1, 3, 2}, std::nullopt},
        {"texture a quarter turned", quarterTurn, {0, 1, 2, 1, 3, 2}, std::nullopt},
        {"no height", flat, {0, 1, 2, 1, 3, 2}, std::nullopt},
        {"two triangles apart", axisQuad(0, 0, 10, 10), {0, 1, 2, 3, 3, 3}, std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto rect = rectangleOfSplit(row.corners, row.split);
        // Must stop the test on a mismatch: past the next line both optionals are taken to hold a
        // value.
        ASSERT_EQ(rect.has_value(), row.expected.has_value());
        if (!rect) continue;
        EXPECT_EQ(rect->left, row.expected->left);
        EXPECT_EQ(rect->top, row.expected->top);
        EXPECT_EQ(rect->right, row.expected->right);
        EXPECT_EQ(rect->bottom, row.expected->bottom);
        EXPECT_EQ(rect->uLeft, row.expected->uLeft);
        EXPECT_EQ(rect->uRight, row.expected->uRight);
        EXPECT_EQ(rect->vTop, row.expected->vTop);
        EXPECT_EQ(rect->vBottom, row.expected->vBottom);
    }
}

TEST(SoftwareGeometry, RectCopiesRoundToPixelsAndCutTheirSourceWithTheTarget) {
    struct Row {
        const char* name;
        ScreenRect rect;
        int texels;  // a square texture of this side; 0 for a fill
        std::optional<RectCopy> expected;
    };
    const ClipRect bounds{0, 0, 100, 50};
    // Edges are rounded one by one: 10.4 to 42.4 becomes 10 to 42, still 32 wide. In "scaled twice
    // and cut", 64 pixels show 32 texels, so the 20 pixels lost on the left skip 10 texels and the
    // 44 left show 22. In the mirrored row, the 8 pixels cut on the left showed texels 24 to 31,
    // so the source keeps 0 to 23. A rectangle outside the bounds gives an empty target, not
    // nullopt, which is kept for shapes that can't be copied.
    const Row rows[] = {
        {"one to one at a fraction of a pixel",
         {10.4f, 5.6f, 42.4f, 37.6f, 0, 1, 0, 1},
         32,
         RectCopy{{0, 0, 32, 32}, {10, 6, 32, 32}}},
        {"a region of an atlas",
         {0, 0, 16, 16, 0.25f, 0.5f, 0.5f, 0.75f},
         64,
         RectCopy{{16, 32, 16, 16}, {0, 0, 16, 16}}},
        {"cut by the left and bottom edges",
         {-8, 40, 24, 72, 0, 1, 0, 1},
         32,
         RectCopy{{8, 0, 24, 10}, {0, 40, 24, 10}}},
        {"scaled twice and cut", {-20, 0, 44, 64, 0, 1, 0, 1}, 32, RectCopy{{10, 0, 22, 25}, {0, 0, 44, 50}}},
        {"mirrored and cut takes the far side of the source",
         {-8, 0, 24, 32, 1, 0, 0, 1},
         32,
         RectCopy{{0, 0, 24, 32}, {0, 0, 24, 32}, true, false}},
        {"twice the stage, a colour fill", {-100, -50, 200, 100}, 0, RectCopy{{}, {0, 0, 100, 50}}},
        {"outside the bounds", {120, 0, 140, 20, 0, 1, 0, 1}, 32, RectCopy{{}, {0, 0, 0, 0}}},
        {"repeating coordinates", {0, 0, 20, 20, 0, 2, 0, 1}, 32, std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto copy = rectCopy(row.rect, bounds, row.texels, row.texels);
        ASSERT_EQ(copy.has_value(), row.expected.has_value());
        if (!copy) continue;
        EXPECT_EQ(copy->target, row.expected->target);
        // With an empty target or a plain fill nothing is read from a texture, so the source
        // rectangle has no meaning and isn't compared.
        if (copy->target.width > 0 && row.texels > 0) {
            EXPECT_EQ(copy->source, row.expected->source);
        }
        EXPECT_EQ(copy->mirrorX, row.expected->mirrorX);
        EXPECT_EQ(copy->mirrorY, row.expected->mirrorY);
    }
}

TEST(SoftwareGeometry, TilesShrinkAsTheTextureGrows) {
    EXPECT_EQ(safeTileSize(0, 0), 2048) << "colour only: the target is cut, not tiled finer";
    int previous = safeTileSize(65, 65);
    for (int side : {257, 1025, 2049, 4097}) {
        int tile = safeTileSize(side, side / 2);
        EXPECT_LT(tile, previous) << side;
        // Tile area times the longer texture side must stay under 2 to the power 29; at side 4097
        // that allows a tile of at most 361. The product is taken in double because an int could
        // overflow for too large a tile and pass by accident.
        EXPECT_LT(double(tile) * tile * side, double(1 << 29)) << "below the rasteriser's limit at " << side;
        previous = tile;
    }
}

// Signed twice the area, and the triangle's colour channel and texture coordinates interpolated at
// a point (what the rasteriser does inside it).
double cross(const Vertex& a, const Vertex& b, const Vertex& c) {
    // For (10, 10), (60, 10), (10, 60) this is 50 * 50 = 2500, so the area is 1250. The sign flips
    // with the order of the corners.
    return double(b.x - a.x) * (c.y - a.y) - double(b.y - a.y) * (c.x - a.x);
}

std::array<double, 3> interpolated(const std::array<Vertex, 3>& t, double x, double y) {
    Vertex p{float(x), float(y)};
    double whole = cross(t[0], t[1], t[2]);
    // Each weight is the area of the triangle with that corner replaced by the point, over the
    // whole area. The signs cancel, so either winding works, but a triangle without area would
    // divide by zero.
    double w0 = cross(p, t[1], t[2]) / whole, w1 = cross(t[0], p, t[2]) / whole, w2 = 1 - w0 - w1;
    auto red = [](const Vertex& v) { return double((v.color >> 16) & 0xFF); };
    return {w0 * t[0].u + w1 * t[1].u + w2 * t[2].u, w0 * t[0].v + w1 * t[1].v + w2 * t[2].v,
            w0 * red(t[0]) + w1 * red(t[1]) + w2 * red(t[2])};
}

TEST(SoftwareGeometry, CutTrianglesCoverTheirPartOfTheBoundsInTilesAndKeepTheirShading) {
    struct Row {
        const char* name;
        std::array<Vertex, 3> triangle;
        int tile;
        double coveredArea;  // of the triangle inside the bounds
        size_t pieces;       // 0: any number
    };
    const ClipRect bounds{0, 0, 200, 100};
    // In "half outside" the part right of x = 0 is the triangle (0, 0), (100, 0), (0, 50), hence
    // 100 * 50 / 2. In "far larger" the long side runs along x + y = 4000, well past the bounds'
    // far corner at 300, so the bounds are covered completely. Corners given without a colour take
    // Vertex's default, which the alpha check below expects to be opaque.
    const Row rows[] = {
        {"inside and small: as it is",
         {Vertex{10, 10, 0, 0, 0xFF000000}, {60, 10, 1, 0}, {10, 60, 0, 1}},
         64,
         50.0 * 50 / 2,
         1},
        {"far larger than the target",
         {Vertex{-5000, -5000, 0, 0, 0xFF000000},
          {9000, -5000, 1, 0, 0xFFFF0000},
          {-5000, 9000, 0, 1, 0xFFFFFFFF}},
         64,
         200.0 * 100,
         0},
        {"inside but larger than a tile",
         {Vertex{0, 0, 0, 0, 0xFF000000}, {200, 0, 1, 0, 0xFFFF0000}, {0, 100, 0, 1}},
         32,
         200.0 * 100 / 2,
         0},
        {"half outside",
         {Vertex{-100, 0, 0, 0, 0xFF000000}, {100, 0, 1, 0, 0xFFFF0000}, {-100, 100, 0, 1}},
         2048,
         100.0 * 50 / 2,
         0},
        {"outside", {Vertex{300, 0}, {400, 0}, {300, 50}}, 64, 0, 0},
        {"not finite", {Vertex{NAN, 0}, {400, 0}, {300, 50}}, 64, 0, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::vector<Vertex> out;
        appendClipped(row.triangle[0], row.triangle[1], row.triangle[2], bounds, row.tile, out);
        // The output is a plain list with three vertices per triangle and no indices. The loop
        // reads i + 2, so an incomplete triangle has to end the test here.
        ASSERT_EQ(out.size() % 3, 0u);
        if (row.pieces) {
            EXPECT_EQ(out.size() / 3, row.pieces);
        }
        double area = 0;
        for (size_t i = 0; i < out.size(); i += 3) {
            // Sums the pieces regardless of winding. A gap between tiles makes the total too
            // small, and pieces that overlap make it too large.
            area += std::fabs(cross(out[i], out[i + 1], out[i + 2])) / 2;
            float minX = std::min({out[i].x, out[i + 1].x, out[i + 2].x});
            float maxX = std::max({out[i].x, out[i + 1].x, out[i + 2].x});
            float minY = std::min({out[i].y, out[i + 1].y, out[i + 2].y});
            float maxY = std::max({out[i].y, out[i + 1].y, out[i + 2].y});
            EXPECT_GE(minX, 0);
            EXPECT_LE(maxX, 200);
            EXPECT_GE(minY, 0);
            EXPECT_LE(maxY, 100);
            EXPECT_LE(maxX - minX, row.tile);
            EXPECT_LE(maxY - minY, row.tile);
            for (int k = 0; k < 3; ++k) {
                const Vertex& v = out[i + k];
                // The expected shading comes from the uncut triangle at the new vertex's position,
                // so cutting must not bend the texture or the gradient.
                auto expected = interpolated(row.triangle, v.x, v.y);
                EXPECT_NEAR(v.u, expected[0], 1e-4);
                EXPECT_NEAR(v.v, expected[1], 1e-4);
                // A channel is stored as a whole number, so rounding alone may be off by 0.5; the
                // rest allows for float error.
                EXPECT_NEAR(double((v.color >> 16) & 0xFF), expected[2], 0.51);
                EXPECT_EQ(v.color >> 24, 0xFFu) << "one alpha stays that alpha";
            }
        }
        // The tolerance is a thousandth of the area, for example 20 for 20000, but never below
        // 0.001, so that rows expecting no area still have one.
        EXPECT_NEAR(area, row.coveredArea, 1e-3 * std::max(1.0, row.coveredArea));
    }
}

TEST(SoftwareGeometry, PairsTheRendererWouldTakeForRectanglesAreSpreadAboutTheirCentre) {
    // A quad of a texture turned a quarter, as two triangles, then a turned triangle.
    Vertex tl{0, 0, 0, 1}, tr{8, 0, 0, 0}, bl{0, 4, 1, 1}, br{8, 4, 1, 0};
    std::vector<Vertex> triangles{tl, tr, bl, tr, br, bl, {20, 0, 0, 0}, {30, 5, 1, 0}, {22, 9, 0, 1}};
    spreadRectanglePairs(triangles);
    // The pair's two triangles become four around a new middle vertex, and the lone triangle adds
    // three more vertices: 15 in all.
    ASSERT_EQ(triangles.size(), 4u * 3 + 3);
    for (size_t t = 0; t < 4; ++t) {
        const Vertex& middle = triangles[t * 3];
        EXPECT_EQ(middle.x, 4);
        EXPECT_EQ(middle.y, 2);
        // The middle takes the mean of the four corners: u is (0 + 0 + 1 + 1) / 4 = 0.5, and v
        // likewise.
        EXPECT_FLOAT_EQ(middle.u, 0.5f);
        EXPECT_FLOAT_EQ(middle.v, 0.5f);
    }
    EXPECT_EQ(triangles[12].x, 20) << "the triangle after the pair stays as it was";
    std::vector<Vertex> again = triangles;
    // A second pass must find nothing to spread. Otherwise the pieces would themselves still pair
    // up into rectangles, and the list would grow again.
    spreadRectanglePairs(again);
    EXPECT_EQ(again.size(), triangles.size()) << "no two of the spread triangles make a rectangle";
}

}  // namespace
}  // namespace rt::software
