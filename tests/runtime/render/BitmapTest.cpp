/*
 * Checks the pixel store's edge behaviour and its resampling: reads and writes out of range,
 * copies that run past the edge, and scaling down and up. Colours are 0xAARRGGBB with straight
 * alpha.
 */
#include "runtime/render/Bitmap.h"

#include <gtest/gtest.h>

namespace rt {
namespace {

TEST(Bitmap, ReadsOutsideAreTransparentAndWritesOutsideIgnored) {
    Bitmap bmp(2, 2, 0xFF000000);
    bmp.setPixel(5, 5, 0xFFFFFFFF);
    bmp.setPixel(-1, 0, 0xFFFFFFFF);
    EXPECT_EQ(bmp.getPixel(5, 5), 0u);
    EXPECT_EQ(bmp.getPixel(-1, 0), 0u);
    EXPECT_EQ(bmp.getPixel(1, 1), 0xFF000000u);
}

TEST(Bitmap, CopyRectClipsToTheImage) {
    Bitmap bmp(3, 3, 0xFF112233);
    bmp.setPixel(2, 2, 0x80ABCDEF);
    // Just (2, 2) of the requested 2 x 2 area exists in the source. The copy still has the
    // requested size, and the rest of it is transparent.
    Bitmap part = bmp.copyRect(2, 2, 2, 2);
    ASSERT_EQ(part.width(), 2);
    EXPECT_EQ(part.getPixel(0, 0), 0x80ABCDEFu);
    EXPECT_EQ(part.getAlpha(0, 0), 0x80);
    EXPECT_EQ(part.getPixel(1, 1), 0u) << "pixels beyond the source must be transparent";
}

TEST(Bitmap, ScaledAveragesThePixelsEachNewOneCovers) {
    Bitmap bmp(4, 2, 0xFF000000);
    bmp.setPixel(0, 0, 0xFFFFFFFF);  // one white pixel of the left 2 x 2 block
    bmp.setPixel(2, 0, 0x00FF0000);  // a transparent red one beside black in the right block
    Bitmap half = bmp.scaled(2, 1);
    ASSERT_EQ(half.width(), 2);
    ASSERT_EQ(half.height(), 1);
    // One white and three black pixels average to 255 / 4 = 63.75, rounded to 0x40.
    EXPECT_EQ(half.getPixel(0, 0), 0xFF404040u) << "a quarter white";
    // Three of the four pixels are opaque, so alpha is 191.25, stored as 0xBF. Colour is weighted
    // by alpha, which keeps the transparent red out of it.
    EXPECT_EQ(half.getPixel(1, 0), 0xBF000000u) << "a transparent pixel adds no colour, only less cover";

    Bitmap twice = bmp.scaled(8, 4);
    EXPECT_EQ(twice.getPixel(1, 1), 0xFFFFFFFFu) << "an enlarged pixel repeats the one under it";
    EXPECT_EQ(twice.getPixel(2, 0), 0xFF000000u);

    EXPECT_TRUE(bmp.scaled(0, 3).empty());
    EXPECT_TRUE(Bitmap().scaled(3, 3).empty());
}

}  // namespace
}  // namespace rt
