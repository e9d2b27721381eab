/*
 * Checks that the negative letter spacing AnimText puts in its format narrows a text without
 * making neighbouring glyphs touch, by measuring and rasterizing the same strings with and without
 * that spacing at four sizes.
 */
#include "com/tarnwick/ui/AnimText.h"

#include <gtest/gtest.h>

#include "runtime/text/TextRasterizer.h"

namespace tarnwick::ui {
namespace {

// Runs of inked columns, left to right.
int inkedRuns(const rt::Bitmap& bmp) {
    // A column counts as inked from its first pixel with alpha above 96, so fainter edge pixels do
    // not join two glyphs into one run.
    int runs = 0;
    bool inRun = false;
    for (int x = 0; x < bmp.width(); ++x) {
        bool inked = false;
        for (int y = 0; y < bmp.height() && !inked; ++y) inked = bmp.getAlpha(x, y) > 96;
        if (inked && !inRun) ++runs;
        inRun = inked;
    }
    return runs;
}

TEST(AnimText, TightLetterSpacingKeepsGlyphsApartAtEverySize) {
    rt::FontRegistry fonts;
    rt::TextRasterizer raster{fonts};
    for (float size : {12.0f, 24.0f, 48.0f, 96.0f}) {
        SCOPED_TRACE(size);
        AnimText::Style style;
        style.size = size;
        auto text = AnimText::create(nullptr, "", style);
        rt::TextFormat tight = text->format();
        tight.autoScale = false;
        // Copied after autoScale is switched off, so the two formats differ in letterSpacing
        // alone.
        rt::TextFormat plain = tight;
        plain.letterSpacing = 0;
        EXPECT_LT(tight.letterSpacing, 0) << "the interface sets its texts tight";
        // Subtracting three letters from four leaves the advance of one, with whatever both widths
        // share cancelled out.
        auto advance = [&](const rt::TextFormat& f) {
            return raster.measure("MMMM", f).width - raster.measure("MMM", f).width;
        };
        EXPECT_GE(advance(tight), advance(plain) - 1) << "a glyph loses at most a pixel of its advance";
        EXPECT_LT(raster.measure("MMMMMMMMMMMM", tight).width, raster.measure("MMMMMMMMMMMM", plain).width);
        EXPECT_EQ(inkedRuns(raster.render("ll", tight, 0, 0).bitmap),
                  inkedRuns(raster.render("ll", plain, 0, 0).bitmap));
        EXPECT_EQ(inkedRuns(raster.render("ll", plain, 0, 0).bitmap), 2) << "fixture: apart when plain";
    }
}

}  // namespace
}  // namespace tarnwick::ui
