/*
 * Checks a bitmap font built from a page image and an XML description: measuring, tinted drawing,
 * refusal of bad descriptions, and use through the registry and rasterizer. The tests share page()
 * and FONT_XML, so the expected widths and pixels follow from the metrics given there.
 */
#include "runtime/text/BitmapFont.h"

#include <gtest/gtest.h>

#include <climits>

#include "runtime/text/FontRegistry.h"
#include "runtime/text/TextRasterizer.h"

namespace rt {
namespace {

// Two white glyphs: "A" 2x3 at (0, 0), "B" 3x3 at (2, 0); "A" then "B" kern by -1.
const char* FONT_XML = R"(<?xml version="1.0"?>
<font>
  <info face="Header" size="-4"/>
  <common lineHeight="4" base="3" scaleW="8" scaleH="4" pages="1"/>
  <pages><page id="0" file="header_0.png"/></pages>
  <chars count="2">
    <char id="65" x="0" y="0" width="2" height="3" xoffset="0" yoffset="1" xadvance="3" page="0" chnl="15"/>
    <char id="66" x="2" y="0" width="3" height="3" xoffset="0" yoffset="0" xadvance="4" page="0" chnl="15"/>
  </chars>
  <kernings count="1"><kerning first="65" second="66" amount="-1"/></kernings>
</font>)";

// Only columns 0 to 4 of rows 0 to 2 are white, which is exactly the area of the two glyphs.
// Reading outside a glyph's rectangle would therefore pick up blank pixels.
Bitmap page() {
    Bitmap p(8, 4);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x) p.setPixel(x, y, 0xFFFFFFFF);
    return p;
}

TEST(BitmapFont, MeasuresWithAdvancesKerningAndSpacing) {
    BitmapFont font(page(), FONT_XML);
    EXPECT_EQ(font.faceName(), "Header");
    EXPECT_EQ(font.nativeSize(), 4.0f) << "a negative info size counts by its magnitude";
    // A advances 3, the kerning takes 1 and B advances 4, giving 6. The reversed pair has no
    // kerning and gives 7, and a spacing of 2 is added once, between the two letters, giving 8.
    EXPECT_EQ(font.measure("AB", 0), 6);
    EXPECT_EQ(font.measure("BA", 0), 7);
    EXPECT_EQ(font.measure("AB", 2), 8);
    // The skipped character also separates the pair, so no kerning applies: 3 + 4 = 7.
    EXPECT_EQ(font.measure("AxB", 0), 7) << "a character the font lacks, with no '?', is skipped";
    // Size 8 is twice the native 4, so widths and line height double.
    auto twice = font.withSize(8);
    EXPECT_EQ(twice->measure("AB", 0), 12);
    EXPECT_EQ(twice->lineHeight(), 8);
}

TEST(BitmapFont, DrawsTintedGlyphsAtTheirOffsets) {
    BitmapFont font(page(), FONT_XML);
    Bitmap target(10, 5);
    font.draw(target, 1, 0, "AB", 0xFF0000, 0);
    EXPECT_EQ(target.getPixel(1, 0), 0u) << "A starts one row down (yoffset 1)";
    EXPECT_EQ(target.getPixel(1, 1), 0xFFFF0000u);
    EXPECT_EQ(target.getPixel(3, 0), 0xFFFF0000u) << "B starts at 1 + 3 - 1";
    // B is 3 wide and covers columns 3 to 5, so column 6 stays blank.
    EXPECT_EQ(target.getPixel(6, 0), 0u);
}

TEST(BitmapFont, RejectsWhatIsNotAFont) {
    struct Row {
        const char* name;
        const char* xml;
    };
    // The page is 8 by 4. A glyph at x 7 with width 2 would end at 9, and one at y 2 with height 3
    // would end at 5.
    const Row rows[] = {
        {"not xml", "<font"},
        {"other root", "<TextureAtlas/>"},
        {"no characters", "<font><common lineHeight='4'/><chars/></font>"},
        {"no line height", "<font><chars><char id='65' width='1' height='1'/></chars></font>"},
        {"negative glyph",
         "<font><common lineHeight='4'/><chars><char id='65' width='-1' height='1'/></chars></font>"},
        {"glyph past the page's right edge",
         "<font><common lineHeight='4'/><chars><char id='65' x='7' width='2' height='1'/></chars></font>"},
        {"glyph past the page's bottom edge",
         "<font><common lineHeight='4'/><chars><char id='65' y='2' width='1' height='3'/></chars></font>"},
        {"glyph left of the page",
         "<font><common lineHeight='4'/><chars><char id='65' x='-1' width='1' height='1'/></chars></font>"},
        {"glyph where x plus width overflows an int",
         "<font><common lineHeight='4'/><chars>"
         "<char id='65' x='99999999999' width='99999999999' height='1'/></chars></font>"},
    };
    // The constructor itself throws, so a caller never holds a font with unusable metrics.
    for (const Row& row : rows) EXPECT_THROW(BitmapFont(page(), row.xml), std::runtime_error) << row.name;
}

TEST(BitmapFont, DrawingIsClippedToTheTarget) {
    // "A" drawn four million times its size covers the target many times over; it must cost what
    // the target's pixels cost.
    auto huge = BitmapFont(page(), FONT_XML).withSize(16e6f);
    Bitmap target(10, 5);
    // The scale is 16e6 / 4 = 4,000,000, so A's yoffset of 1 becomes 4,000,000 rows and its top
    // lands on row -2. With its left edge at -3 it covers the whole target.
    huge->draw(target, -3, -4000002, "A", 0x00FF00, 0);  // A starts one scaled row down
    EXPECT_EQ(target.getPixel(0, 0), 0xFF00FF00u);
    EXPECT_EQ(target.getPixel(9, 4), 0xFF00FF00u);

    // Offsets and advances as large as an int holds place the glyph off the target.
    const char* farXml = R"(<font><common lineHeight="4"/><chars>
        <char id="65" x="0" y="0" width="2" height="3" xoffset="99999999999" yoffset="99999999999"
              xadvance="99999999999"/></chars></font>)";
    BitmapFont far(page(), farXml);
    Bitmap untouched(10, 5);
    // Three letters make the pen move by the huge advance as well; the position must not wrap
    // round and land back inside the target.
    far.draw(untouched, 5, 5, "AAA", 0xFFFFFF, 0);
    far.withSize(1e9f)->draw(untouched, 5, 5, "AAA", 0xFFFFFF, 0);
    EXPECT_EQ(untouched, Bitmap(10, 5));
    EXPECT_EQ(far.measure("AA", 0), INT_MAX) << "a text wider than an int measures as wide as one";
    EXPECT_EQ(far.withSize(1e30f)->lineHeight(), INT_MAX);
}

TEST(BitmapFont, IsFoundByNameAndSetLikeAnyFont) {
    FontRegistry fonts;
    fonts.addBitmapFont("SCREEN_HEADER", std::make_shared<BitmapFont>(page(), FONT_XML));
    // Names are matched without regard to case, here and in the format below.
    EXPECT_TRUE(fonts.isBitmapFont("screen_header"));
    TextFormat format;
    format.font = "Screen_Header";
    // This is the font's native size, so the metrics apply unscaled.
    format.size = 4;
    format.hAlign = HAlign::Left;
    format.vAlign = VAlign::Top;
    // With width and height 0 the bitmap takes the size of the text: the wider line "AB" gives 6,
    // and two lines of 4 give 8.
    auto text = TextRasterizer(fonts).render("AB\nB", format, 0, 0);
    EXPECT_EQ(text.layout.lines.size(), 2u);
    EXPECT_EQ(text.bitmap.width(), 6);
    EXPECT_EQ(text.bitmap.height(), 8);
    EXPECT_EQ(text.bitmap.getPixel(0, 4), 0xFFFFFFFFu) << "the second line starts one line height down";
}

}  // namespace
}  // namespace rt
