/*
 * Checks the blur and the two filters that draw a soft coloured shape around or inside an object.
 * A filter may return a bitmap larger than its source, with an offset telling where that bitmap
 * lies, so the helpers below translate source coordinates into result coordinates before reading.
 * Most shadow tests use blur 0, which gives hard edges and exact pixel values; the blurred cases
 * check ranges, and that the margin is wide enough.
 */
#include <gtest/gtest.h>

#include "runtime/render/BoxBlur.h"
#include "runtime/render/DropShadowFilter.h"
#include "runtime/render/GlowFilter.h"

namespace rt {
namespace {

// Where the result pixel that lies over source pixel (x, y) is.
uint32_t at(const FragmentFilter::Result& r, int x, int y) {
    // The offsets are negative when the result grows: with an offset of -3, source pixel 0 is at
    // result pixel 3. A position beyond the result reads as transparent.
    return r.bitmap.getPixel(x - r.offsetX, y - r.offsetY);
}
int alphaAt(const FragmentFilter::Result& r, int x, int y) {
    return int(at(r, x, y) >> 24);
}

TEST(BoxBlur, KeepsTheTotalAndSpreadsByTheRadius) {
    AlphaPlane plane(11, 1);
    plane.ref(5, 0) = 1.0f;
    // Radius 2 averages over 5 pixels, so the single 1.0 at x 5 becomes 0.2 on x 3 to 7. The plane
    // is wide enough that nothing spreads off its ends and the total stays 1.
    BoxBlur::apply(plane, 2.0f, 0.0f, 1);
    float total = 0;
    for (int x = 0; x < 11; ++x) total += plane.at(x, 0);
    EXPECT_NEAR(total, 1.0f, 1e-5);
    EXPECT_NEAR(plane.at(3, 0), 0.2f, 1e-5);
    EXPECT_EQ(plane.at(2, 0), 0.0f);
    EXPECT_EQ(BoxBlur::reach(2.0f, 2), 4);
    // Each pass reaches the radius rounded up to whole pixels, so 0.5 over 3 passes reaches 3.
    EXPECT_EQ(BoxBlur::reach(0.5f, 3), 3);

    AlphaPlane half(5, 1);
    half.ref(2, 0) = 1.0f;
    BoxBlur::apply(half, 0.5f, 0.0f, 1);  // weights 0.5, 1, 0.5 over 2
    EXPECT_NEAR(half.at(1, 0), 0.25f, 1e-5);
    EXPECT_NEAR(half.at(2, 0), 0.5f, 1e-5);
}

TEST(GlowFilter, GlowsAroundTheObjectAndKeepsItOnTop) {
    Bitmap square(4, 4, 0xFF2040A0);
    GlowFilter glow(0xFF0000, 1.0f, 2.0f, 1.0f);
    auto r = glow.apply(square);
    // The result grows by the margin on every side, hence the negative offset and twice the margin
    // in the width.
    EXPECT_EQ(r.offsetX, -glow.margin());
    EXPECT_EQ(r.bitmap.width(), 4 + 2 * glow.margin());
    EXPECT_EQ(at(r, 1, 1), 0xFF2040A0u) << "the object must stay unchanged on top";
    EXPECT_GT(alphaAt(r, -1, 1), 0);
    EXPECT_EQ(at(r, -1, 1) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(alphaAt(r, -glow.margin(), -glow.margin()), 0) << "the margin must hold the whole glow";
}

TEST(GlowFilter, StrengthAndAlphaAboveOneSaturateCoverage) {
    Bitmap dot(5, 5, 0);
    for (int y = 1; y < 4; ++y)
        for (int x = 1; x < 4; ++x) dot.setPixel(x, y, 0xFFFFFFFF);
    struct Row {
        const char* name;
        float alpha, strength;
        // The bounds are for (4, 2), just right of the 3 x 3 dot. Alpha and strength above one
        // push partial coverage there to a full 255, and alpha 0 removes it whatever the strength.
        int minAlpha, maxAlpha;  // of the pixel next to the dot
    };
    const Row rows[] = {
        {"plain", 1, 1, 1, 120},
        {"strength 10 saturates", 1, 10, 255, 255},
        {"alpha 3 saturates the same way", 3, 4, 255, 255},
        {"alpha 0 hides the glow", 0, 5, 0, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto r = GlowFilter(0x00FF00, row.alpha, 1.0f, row.strength).apply(dot);
        EXPECT_GE(alphaAt(r, 4, 2), row.minAlpha);
        EXPECT_LE(alphaAt(r, 4, 2), row.maxAlpha);
    }
}

TEST(GlowFilter, ResolutionScalesTheBlurAndSettersBumpTheVersion) {
    GlowFilter full(0xFFFF00, 1, 4, 1, 1.0f), half(0xFFFF00, 1, 4, 1, 0.5f);
    EXPECT_LT(half.margin(), full.margin());
    uint64_t v = full.version();
    full.setStrength(2);
    full.setColor(0x00FF00);
    // Each of the two setters raises the version by exactly one.
    EXPECT_EQ(full.version(), v + 2);
}

TEST(DropShadowFilter, OuterShadowVariants) {
    Bitmap square(3, 3, 0xFFFFFFFF);
    struct Row {
        const char* name;
        bool knockout, hideObject;
        // The shadow of columns 0 to 2, moved 2 to the right, covers columns 2 to 4. So (1, 1)
        // lies under the object but outside the shadow: with the object removed it is fully
        // transparent, though it still carries the shadow's RGB, and (4, 1) is pure shadow.
        uint32_t overObject, besideObject;  // result pixels over (1, 1) and at (4, 1)
    };
    const Row rows[] = {
        {"object over shadow", false, false, 0xFFFFFFFF, 0xFF102030},
        {"knockout leaves the shadow outside the object", true, false, 0x00102030, 0xFF102030},
        {"hide object shows the whole shadow", false, true, 0x00102030, 0xFF102030},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        DropShadowFilter shadow(2, 0, 0x102030, 1, 0, 1, 1, false, row.knockout, row.hideObject);
        auto r = shadow.apply(square);
        EXPECT_EQ(at(r, 1, 1), row.overObject) << std::hex << at(r, 1, 1);
        EXPECT_EQ(at(r, 4, 1), row.besideObject) << std::hex << at(r, 4, 1);
        EXPECT_EQ(alphaAt(r, 5, 1), 0) << "a shadow 2 pixels to the right of a 3-pixel square ends at x 4";
        EXPECT_EQ(alphaAt(r, 1, 3), 0) << "angle 0 casts to the right only";
    }
    // Angle 90 is down, and the hidden object under the shadow is still shadow at (1, 2).
    auto down = DropShadowFilter(2, 90, 0x102030, 1, 0, 1, 1, false, false, true).apply(square);
    EXPECT_EQ(alphaAt(down, 1, 4), 255);
    EXPECT_EQ(alphaAt(down, 1, 0), 0);
}

TEST(DropShadowFilter, InnerShadowStaysInsideAndKeepsTheObjectAlpha) {
    Bitmap square(4, 4, 0xFFFFFFFF);
    // With distance 1 and angle 0, the inner shadow covers just column 0 of the square.
    auto r = DropShadowFilter(1, 0, 0x000000, 1, 0, 1, 1, true).apply(square);
    EXPECT_EQ(r.bitmap.width(), 4) << "an inner shadow does not grow the bitmap";
    EXPECT_EQ(at(r, 0, 2), 0xFF000000u) << "the edge facing the light is shadowed";
    EXPECT_EQ(at(r, 1, 2), 0xFFFFFFFFu);
    EXPECT_EQ(at(r, 3, 2), 0xFFFFFFFFu);

    auto knocked = DropShadowFilter(1, 0, 0x000000, 1, 0, 1, 1, true, true).apply(square);
    EXPECT_EQ(at(knocked, 0, 2), 0xFF000000u);
    EXPECT_EQ(alphaAt(knocked, 2, 2), 0) << "knockout removes the object";

    Bitmap faint(4, 4, 0x80FFFFFF);
    auto kept = DropShadowFilter(1, 0, 0x000000, 1, 0, 1, 1, true).apply(faint);
    // The shadow recolours the half-transparent object without making it more opaque, so shadowed
    // and unshadowed pixels both keep 0x80.
    EXPECT_EQ(alphaAt(kept, 0, 2), 0x80);
    EXPECT_EQ(alphaAt(kept, 2, 2), 0x80);
}

TEST(DropShadowFilter, BlurAndStrengthSoftenAndHarden) {
    Bitmap square(4, 4, 0xFFFFFFFF);
    auto soft = DropShadowFilter(0, 45, 0x4D4134, 1, 3, 1).apply(square);
    // The shadow has distance 0, so (-2, 1) is reached by the blur alone and the two filters
    // differ there only by strength.
    auto heavy = DropShadowFilter(0, 45, 0x4D4134, 1, 3, 8).apply(square);
    int softAlpha = alphaAt(soft, -2, 1), heavyAlpha = alphaAt(heavy, -2, 1);
    EXPECT_GT(softAlpha, 0);
    EXPECT_LT(softAlpha, 255);
    EXPECT_GT(heavyAlpha, softAlpha);
    // The two minus signs cancel, so this reads at x = soft.offsetX, the leftmost column of the
    // result.
    EXPECT_EQ(alphaAt(soft, -soft.offsetX * -1, 0), 0) << "the margin must hold the whole shadow";
}

}  // namespace
}  // namespace rt
