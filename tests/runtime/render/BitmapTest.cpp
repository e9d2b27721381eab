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
    Bitmap part = bmp.copyRect(2, 2, 2, 2);
    ASSERT_EQ(part.width(), 2);
    EXPECT_EQ(part.getPixel(0, 0), 0x80ABCDEFu);
    EXPECT_EQ(part.getAlpha(0, 0), 0x80);
    EXPECT_EQ(part.getPixel(1, 1), 0u) << "pixels beyond the source must be transparent";
}

}  // namespace
}  // namespace rt
