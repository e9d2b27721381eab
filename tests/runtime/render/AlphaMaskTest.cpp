/*
 * Builds an alpha mask from a small bitmap and checks that it keeps the exact alpha of each pixel
 * and reads as 0 beyond the edges.
 */
#include "runtime/render/AlphaMask.h"

#include <gtest/gtest.h>

namespace rt {
namespace {

TEST(AlphaMask, KeepsEachPixelsAlphaAndNothingOutside) {
    // The fill is white with alpha 0, so a mask that looked at colour instead of alpha would fail
    // at (1, 0).
    Bitmap image(3, 2, 0x00FFFFFF);
    image.setPixel(0, 0, 0xFF102030);
    image.setPixel(2, 1, 0x01000000);
    image.setPixel(1, 1, 0x80FFFFFF);
    AlphaMask mask(image);
    EXPECT_EQ(mask.width(), 3);
    EXPECT_EQ(mask.height(), 2);
    EXPECT_EQ(mask.getAlpha(0, 0), 0xFF);
    EXPECT_EQ(mask.getAlpha(1, 0), 0) << "white but transparent";
    EXPECT_EQ(mask.getAlpha(1, 1), 0x80);
    EXPECT_EQ(mask.getAlpha(2, 1), 1) << "the faintest pixel still counts";
    for (auto [x, y] : {std::pair{-1, 0}, {3, 0}, {0, -1}, {0, 2}}) EXPECT_EQ(mask.getAlpha(x, y), 0);
    EXPECT_TRUE(AlphaMask(Bitmap()).empty());
}

}  // namespace
}  // namespace rt
