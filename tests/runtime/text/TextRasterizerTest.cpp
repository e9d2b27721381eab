/*
 * Lays out and draws text with real fonts and judges the result by line metrics and by the pixels
 * that carry ink. Layout splits the text into lines and settles the font size, measure gives the
 * size of the text, and render returns a bitmap together with its layout and its offset from the
 * box. Exact glyph shapes are not compared; the checks use relations between results, so they hold
 * for fonts with other metrics as far as the relations do.
 */
#include "runtime/text/TextRasterizer.h"

#include <gtest/gtest.h>

namespace rt {
namespace {

struct Ink {
    // The start values are inverted, with left and top far beyond these bitmaps and right and
    // bottom at -1, so the first inked pixel sets all four edges. A blank bitmap leaves right at
    // -1, which any() reports as false.
    int left = 1 << 20, top = 1 << 20, right = -1, bottom = -1;  // inclusive
    bool any() const { return right >= 0; }
};

Ink inkOf(const Bitmap& bmp) {
    Ink ink;
    for (int y = 0; y < bmp.height(); ++y)
        for (int x = 0; x < bmp.width(); ++x)
            if (bmp.getAlpha(x, y) > 0) {
                ink.left = std::min(ink.left, x), ink.right = std::max(ink.right, x);
                ink.top = std::min(ink.top, y), ink.bottom = std::max(ink.bottom, y);
            }
    return ink;
}

TextFormat format(float size, HAlign h = HAlign::Left, VAlign v = VAlign::Top) {
    TextFormat f;
    f.size = size;
    f.hAlign = h;
    f.vAlign = v;
    return f;
}

class TextRasterizerTest : public ::testing::Test {
protected:
    FontRegistry fonts;
    // The rasterizer is built from the registry, so fonts must be declared first: members are
    // initialised in this order and destroyed in reverse.
    TextRasterizer text{fonts};
};

TEST_F(TextRasterizerTest, AlignsTheLineInTheBoxBothWays) {
    struct Row {
        const char* name;
        HAlign h;
        VAlign v;
        bool inkLeft, inkTop;  // which half of the box holds the ink
    };
    const Row rows[] = {
        {"left top", HAlign::Left, VAlign::Top, true, true},
        {"right bottom", HAlign::Right, VAlign::Bottom, false, false},
        {"right top", HAlign::Right, VAlign::Top, false, true},
        {"left bottom", HAlign::Left, VAlign::Bottom, true, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto r = text.render("Hi", format(20, row.h, row.v), 200, 100);
        ASSERT_EQ(r.bitmap.width(), 200);
        ASSERT_EQ(r.bitmap.height(), 100);
        Ink ink = inkOf(r.bitmap);
        ASSERT_TRUE(ink.any());
        // With a 200 by 100 box the halves meet at x = 100 and y = 50. A true flag demands that
        // all ink stays in the first half; a false one demands that some ink reaches the second.
        EXPECT_EQ(ink.right < 100, row.inkLeft);
        EXPECT_EQ(ink.bottom < 50, row.inkTop);
    }
    TextLayout centred = text.layout("Hi", format(20, HAlign::Center, VAlign::Center), 200, 100);
    const auto& line = centred.lines.at(0);
    EXPECT_EQ(line.x, (200 - line.width) / 2);
    EXPECT_EQ(line.y, (100 - centred.lineHeight) / 2);
}

TEST_F(TextRasterizerTest, BreaksAtNewlinesAndWrapsAtBlanks) {
    TextFormat f = format(16);
    auto wrapped = text.layout("one two three four five six", f, 90, 0);
    EXPECT_GT(wrapped.lines.size(), 1u);
    for (const auto& l : wrapped.lines) EXPECT_LE(l.width, 90) << l.text;
    EXPECT_EQ(wrapped.lines.front().text.substr(0, 3), "one");
    EXPECT_EQ(wrapped.textHeight, int(wrapped.lines.size()) * wrapped.lineHeight);

    // A carriage return with its line feed is one break, so the lines are a, b, an empty one and
    // c.
    auto newlines = text.layout("a\nb\r\n\nc", f, 0, 0);
    ASSERT_EQ(newlines.lines.size(), 4u);
    EXPECT_EQ(newlines.lines[2].text, "");

    f.wordWrap = false;
    EXPECT_EQ(text.layout("one two three four five six", f, 90, 0).lines.size(), 1u);

    auto longWord = text.layout("Supercalifragilistic", format(16), 40, 0);
    EXPECT_GT(longWord.lines.size(), 1u) << "a word wider than the box breaks between characters";
    for (const auto& l : longWord.lines) EXPECT_LE(l.width, 40) << l.text;
}

TEST_F(TextRasterizerTest, AutoScaleShrinksUntilTheTextFits) {
    TextFormat f = format(40);
    f.autoScale = true;
    auto fitted = text.layout("A much longer message than fits", f, 120, 40);
    EXPECT_LT(fitted.fontSize, 40.0f);
    EXPECT_TRUE(fitted.fits);
    EXPECT_LE(fitted.textWidth, 120);
    EXPECT_LE(fitted.textHeight, 40);

    // Auto scaling shrinks but does not enlarge: a short text in a large box stays at 40.
    auto small = text.layout("ok", f, 400, 200);
    EXPECT_EQ(small.fontSize, 40.0f) << "text that fits keeps its size";

    f.autoScale = false;
    // Same text and box as the first layout, so the overflow comes from turning auto scaling off.
    auto overflowing = text.layout("A much longer message than fits", f, 120, 40);
    EXPECT_EQ(overflowing.fontSize, 40.0f);
    EXPECT_FALSE(overflowing.fits);
}

TEST_F(TextRasterizerTest, LetterSpacingBoldAndItalicChangeTheSetting) {
    TextFormat f = format(24);
    int plain = text.measure("Spacing", f).width;
    f.letterSpacing = 3;
    // Seven letters have six gaps and nothing is added after the last one: 6 * 3 = 18, and for the
    // negative spacing 6 * -8 = -48.
    EXPECT_EQ(text.measure("Spacing", f).width, plain + 18);
    f.letterSpacing = -8;
    EXPECT_EQ(text.measure("Spacing", f).width, plain - 48);

    TextFormat bold = format(24);
    bold.bold = true;
    EXPECT_GT(text.measure("Spacing", bold).width, plain);
    TextFormat italic = format(24);
    italic.italic = true;
    EXPECT_NE(text.render("Spacing", italic, 0, 0).bitmap, text.render("Spacing", format(24), 0, 0).bitmap);

    f.letterSpacing = 6;
    auto spaced = text.render("II", f, 0, 0);
    EXPECT_EQ(spaced.bitmap.width(), text.measure("II", f).width);
}

TEST_F(TextRasterizerTest, LetterSpacingShrinksInProportionWithAnAutoScaledText) {
    TextFormat f = format(48);
    f.letterSpacing = -8;
    f.autoScale = true;
    // Without this the text could be broken between characters to fit the width instead of being
    // shrunk.
    f.wordWrap = false;
    int full = text.measure("Spacing", f).width;
    auto shrunk = text.layout("Spacing", f, full / 2, 200);
    ASSERT_LT(shrunk.fontSize, 48) << "fixture: the box must force a shrink";
    TextFormat same = format(shrunk.fontSize);
    // Spacing follows the font size: if 48 shrank to 24, -8 would become -4. Keeping the full -8
    // at a smaller size would squeeze the letters too tightly.
    same.letterSpacing = -8 * shrunk.fontSize / 48;
    EXPECT_EQ(shrunk.textWidth, text.measure("Spacing", same).width);
}

TEST_F(TextRasterizerTest, DrawsInTheColourAndMeasuresLines) {
    TextFormat f = format(30);
    f.color = 0xFFFFAA;
    auto r = text.render("Mm", f, 0, 0);
    int opaque = 0;
    for (uint32_t p : r.bitmap.pixels())
        if ((p >> 24) == 0xFF) {
            EXPECT_EQ(p, 0xFFFFFFAAu);
            ++opaque;
        }
    // Without a minimum count the loop above would also pass on a blank bitmap.
    EXPECT_GT(opaque, 20);
    auto size = text.measure("Mm\nMm", f);
    EXPECT_EQ(size.width, r.layout.textWidth);
    EXPECT_EQ(size.height, 2 * r.layout.lineHeight);
}

TEST_F(TextRasterizerTest, OutlineAndShadowGrowTheResultAroundTheBox) {
    TextFormat f = format(20);
    f.outline = TextOutline::forSize(20);
    EXPECT_EQ(f.outline->blur, 4.0f);
    EXPECT_EQ(f.outline->strength, 6.0f);
    auto outlined = text.render("O", f, 40, 40);
    EXPECT_LT(outlined.offsetX, 0);
    // The effect adds the same margin on both sides, and offsetX is that margin as a negative
    // number: -6 would give 40 + 12 = 52.
    EXPECT_EQ(outlined.bitmap.width(), 40 - 2 * outlined.offsetX);
    auto plain = text.render("O", format(20), 40, 40);
    int plainInk = 0, outlinedInk = 0, dark = 0;
    for (uint32_t p : plain.bitmap.pixels()) plainInk += (p >> 24) > 0;
    for (uint32_t p : outlined.bitmap.pixels()) {
        outlinedInk += (p >> 24) > 0;
        // The alpha test matters because an untouched pixel may have zero colour as well.
        dark += (p >> 24) > 0 && (p & 0xFFFFFF) == 0;
    }
    EXPECT_GT(outlinedInk, plainInk);
    EXPECT_GT(dark, 0) << "the black stroke must show around the white letter";

    TextFormat shadowed = format(20);
    shadowed.shadow = TextFormat::heavyShadow();
    auto s = text.render("O", shadowed, 40, 40);
    EXPECT_LT(s.offsetX, 0);
}

}  // namespace
}  // namespace rt
