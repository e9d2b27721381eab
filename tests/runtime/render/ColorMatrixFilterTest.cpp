/*
 * Checks the colour matrix filter on single pixels and on whole bitmaps, through its ready-made
 * brightness and saturation matrices and through hand-built ones. Matrix offsets are in 0 to 255
 * colour units, results are clamped to that range, and adjustments made later apply to the output
 * of the matrix already there.
 */
#include "runtime/render/ColorMatrixFilter.h"

#include <gtest/gtest.h>

namespace rt {
namespace {

TEST(ColorMatrixFilter, HelpersMapPixelsAsUsedForButtonsAndGreyedOutArt) {
    struct Row {
        const char* name;
        ColorMatrixFilter filter;
        uint32_t in, out;
    };
    // In the pressed row, 25 is taken from 0x10, 0x40 and 0x60, giving 0 after clamping, 0x27 and
    // 0x47. At saturation -0.8, red keeps 0.2 * 255 = 51 and gains 0.8 * 76 of grey, about 112 or
    // 0x70, while green and blue get the grey share alone, 0x3D.
    const Row rows[] = {
        {"identity", ColorMatrixFilter(), 0x80123456, 0x80123456},
        {"hover brightness +15", ColorMatrixFilter::brightness(15), 0xFF808080, 0xFF8F8F8F},
        {"pressed brightness -25 clamps at 0", ColorMatrixFilter::brightness(-25), 0xC0104060, 0xC0002747},
        {"brightness clamps at 255", ColorMatrixFilter::brightness(15), 0xFFF5FFFF, 0xFFFFFFFF},
        {"saturation -1 gives luminance grey", ColorMatrixFilter::saturation(-1), 0xFFFF0000, 0xFF4C4C4C},
        {"saturation -0.8 keeps a fifth", ColorMatrixFilter::saturation(-0.8f), 0xFFFF0000, 0xFF703D3D},
        {"saturation keeps grey and alpha", ColorMatrixFilter::saturation(-1), 0x40777777, 0x40777777},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.filter.transform(row.in), row.out) << std::hex << row.filter.transform(row.in);
        Bitmap bmp(2, 1, row.in);
        auto result = row.filter.apply(bmp);
        EXPECT_EQ(result.bitmap, Bitmap(2, 1, row.out));
        EXPECT_EQ(result.offsetX, 0);
    }
}

TEST(ColorMatrixFilter, AdjustmentsApplyAfterTheCurrentMatrixAndBumpTheVersion) {
    ColorMatrixFilter::Matrix halfRed = ColorMatrixFilter::IDENTITY;
    halfRed[0] = 0.5f;
    ColorMatrixFilter f(halfRed);
    uint64_t v = f.version();
    f.adjustBrightness(20);
    EXPECT_GT(f.version(), v);
    // The order shows in the number: 100 * 0.5 + 20 is 70, whereas brightening first would give
    // 60.
    EXPECT_EQ((f.transform(0xFF640000) >> 16) & 0xFF, 70u) << "red 100 halved, then +20";
    f.reset();
    EXPECT_EQ(f.matrix(), ColorMatrixFilter::IDENTITY);
}

TEST(ColorMatrixFilter, AlphaRowCanUseTheOffset) {
    ColorMatrixFilter::Matrix m = ColorMatrixFilter::IDENTITY;
    // Entries 18 and 19 are the alpha factor and the alpha offset: alpha 0 becomes 100, and 255
    // becomes 127.5 + 100, rounded to 228.
    m[18] = 0.5f;
    m[19] = 100;
    EXPECT_EQ(ColorMatrixFilter(m).transform(0x00FFFFFF) >> 24, 100u);
    EXPECT_EQ(ColorMatrixFilter(m).transform(0xFFFFFFFF) >> 24, 228u);
}

}  // namespace
}  // namespace rt
