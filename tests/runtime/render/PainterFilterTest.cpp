/*
 * Checks the path from display objects through filters to drawn pixels, along with rendering to a
 * bitmap and per-pixel alpha lookup. The painter renders a filtered object's content offscreen in
 * its own space, hands that bitmap to the filter, caches the result as a texture and draws it as
 * one quad at the result's offset. A counting filter shows when that work is repeated and what
 * pixels it was given. The recording back end exposes the quads, while the software back end gives
 * real pixels to read.
 */
#include <gtest/gtest.h>

#include <memory>

#include "runtime/display/Image.h"
#include "runtime/display/Quad.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/Stage.h"
#include "runtime/display/Texture.h"
#include "runtime/render/ColorMatrixFilter.h"
#include "runtime/render/DropShadowFilter.h"
#include "runtime/render/GlowFilter.h"
#include "runtime/render/Painter.h"
#include "runtime/render/RecordingBackend.h"

namespace rt {
namespace {

// Inverts red and counts how often it ran.
class CountingFilter : public FragmentFilter {
public:
    // Mutable because apply is const and must still count its runs.
    mutable int applied = 0;
    Bitmap lastSource;
    Result apply(const Bitmap& source) const override {
        ++applied;
        // The const_cast is sound because the tests create these filters as non-const objects.
        const_cast<CountingFilter*>(this)->lastSource = source;
        // The result is one pixel larger on every side, so the offset of -1 puts source pixel (0,
        // 0) at (1, 1) of the new bitmap. A painter that dropped the offset would draw the object
        // shifted.
        Result r{source, -1, -1};
        r.bitmap = Bitmap(source.width() + 2, source.height() + 2);
        for (int y = 0; y < source.height(); ++y)
            for (int x = 0; x < source.width(); ++x)
                r.bitmap.setPixel(x + 1, y + 1, source.getPixel(x, y) ^ 0x00FF0000);
        return r;
    }
    // Announces a parameter change without altering any output, so a test can force a redo.
    void touch() { changed(); }
};

TEST(RenderToBitmap, ReadsBackWhatTheStageShowsOnOpaqueBlackOrTransparent) {
    Stage stage(64, 32);
    auto holder = std::make_shared<Sprite>();
    holder->setPosition(10, 4);
    stage.addChild(holder);
    auto red = std::make_shared<Quad>(8, 8, 0xFF0000);
    red->setPosition(2, 2);
    holder->addChild(red);
    auto backend = createSoftwareBackend();
    // The quad's own position and its parent's both count: it covers x 12 to 19 and y 6 to 13, so
    // (15, 9) is inside and (5, 5) outside.
    Bitmap opaque = Painter::renderToBitmap(*red, *backend, 64, 32);
    ASSERT_EQ(opaque.width(), 64);
    EXPECT_EQ(opaque.getPixel(15, 9), 0xFFFF0000u) << "drawn where it sits on the stage";
    EXPECT_EQ(opaque.getPixel(5, 5), 0xFF000000u) << "cleared to opaque black";
    // The copy starts at the quad's top left corner, so its (7, 7) is the quad's last pixel, stage
    // (19, 13).
    EXPECT_EQ(opaque.copyRect(12, 6, 8, 8).getPixel(7, 7), 0xFFFF0000u);
    Bitmap clear = Painter::renderToBitmap(*red, *backend, 64, 32, 0);
    EXPECT_EQ(clear.getAlpha(5, 5), 0) << "a transparent clear lets alpha be tested";
    EXPECT_EQ(clear.getAlpha(15, 9), 255);
}

TEST(RenderToBitmap, ImagePixelsAndVertexTintReachTheBitmap) {
    Bitmap art(4, 4, 0xFFFFFFFF);
    art.setPixel(0, 0, 0x00000000);
    auto img = std::make_shared<Image>(Texture::fromBitmap(art));
    img->setScale(4);
    img->setColor(0x00FF00);
    auto backend = createSoftwareBackend();
    Bitmap out = Painter::renderToBitmap(*img, *backend, 16, 16);
    // Each texel covers 4 x 4 pixels, so (1, 1) falls in the transparent texel (0, 0) and (10, 10)
    // in the white texel (2, 2).
    EXPECT_EQ(out.getPixel(1, 1), 0xFF000000u) << "the transparent texel shows the clear colour";
    EXPECT_EQ(out.getPixel(10, 10), 0xFF00FF00u) << "white texture tinted green";
}

TEST(PixelHitTest, ImageAlphaFromKeptCopyThroughScaleAndTrim) {
    Bitmap art(8, 8, 0xFF00FF00);
    for (int x = 0; x < 4; ++x)
        for (int y = 0; y < 8; ++y) art.setPixel(x, y, 0x00000000);  // left half transparent
    auto root = Texture::fromBitmap(art, {.keepBitmap = true});
    // The frame is 12 wide and starts 2 left of the art, so frame columns 0, 1, 10 and 11 are
    // empty margin.
    auto trimmed = Texture::fromTexture(root, {0, 0, 8, 8}, Rect{-2, 0, 12, 8});
    Image img(trimmed);
    img.setSize(24, 16);  // twice the frame
    // The points are in the image's enlarged size, twice the frame. So x 2 is frame column 1, in
    // the margin; x 10 is column 5, transparent texel 3; x 14 is column 7, opaque texel 5; and x
    // 30 would be column 15, past the frame.
    EXPECT_EQ(img.alphaAt({2, 4}), 0) << "in the trimmed margin";
    EXPECT_EQ(img.alphaAt({10, 4}), 0) << "over transparent texels";
    EXPECT_EQ(img.alphaAt({14, 4}), 255);
    EXPECT_EQ(img.alphaAt({30, 4}), 0) << "outside";
    Image noCopy(Texture::fromBitmap(art));
    // Without a kept bitmap the alpha is unknown, which is reported as no value and must not be
    // confused with 0.
    EXPECT_EQ(noCopy.alphaAt({6, 4}), std::nullopt);
}

// A filtered image of a texture that lets its CPU pixels go once uploaded: the filter's offscreen
// back end keeps that upload, so redoing the filter decodes nothing again and still sees the pixels.
TEST(PainterFilter, RedoneFilterReusesItsOffscreenUploadOfAReleasedTexture) {
    RecordingBackend backend;
    Stage stage(100, 100);
    int decodes = 0;
    auto texture = Texture::fromBitmap(Bitmap(8, 8, 0xFFFF0000));
    // The source counts its calls, so a redo that had to decode the pixels again would show up in
    // the count.
    texture->setPixelSource([&decodes] {
        ++decodes;
        return Bitmap(8, 8, 0xFFFF0000);
    });
    auto img = std::make_shared<Image>(texture);
    stage.addChild(img);
    auto filter = std::make_shared<CountingFilter>();
    img->setFilter(filter);
    stage.render(backend);
    ASSERT_EQ(filter->applied, 1);
    EXPECT_EQ(filter->lastSource.getPixel(4, 4), 0xFFFF0000u);
    EXPECT_FALSE(texture->holdsPixels()) << "the offscreen upload is the copy";
    // One run from the first frame and three forced redos give the 4 runs expected below.
    for (int redo = 0; redo < 3; ++redo) {
        filter->touch();
        stage.render(backend);
    }
    EXPECT_EQ(filter->applied, 4);
    EXPECT_EQ(filter->lastSource.getPixel(4, 4), 0xFFFF0000u) << "the redone filter still sees the pixels";
    EXPECT_EQ(decodes, 0) << "no redo needed the pixels back";
    stage.releasePainter();
}

TEST(PainterFilter, FilterResultIsCachedUntilContentOrFilterChanges) {
    RecordingBackend backend;
    Stage stage(100, 100);
    auto box = std::make_shared<Sprite>();
    box->setName("box");
    box->setPosition(20, 30);
    auto q = std::make_shared<Quad>(10, 10, 0xFF0000);
    box->addChild(q);
    stage.addChild(box);
    auto filter = std::make_shared<CountingFilter>();
    box->setFilter(filter);

    stage.render(backend);
    EXPECT_EQ(filter->applied, 1);
    ASSERT_EQ(filter->lastSource.width(), 10);
    // The box stands at (20, 30), yet its content fills the bitmap from (0, 0). This is what lets
    // the result be reused when the box moves.
    EXPECT_EQ(filter->lastSource.getPixel(5, 5), 0xFFFF0000u) << "rendered in the object's own space";
    auto quads = backend.quadsOf("box");
    ASSERT_EQ(quads.size(), 1u) << "a filtered object is drawn as its one cached texture";
    // The result is 12 wide and starts one pixel left of the box, so it spans x 19 to 31.
    EXPECT_FLOAT_EQ(quads[0].vertices[0].x, 19) << "the result's offset is kept";
    EXPECT_FLOAT_EQ(quads[0].vertices[3].x, 31);

    box->setX(50);
    box->setAlpha(0.5f);
    filter->setAlpha(0.5f);
    stage.render(backend);
    EXPECT_EQ(filter->applied, 1) << "moving, fading or changing the filter's alpha reuses the result";
    // The object's alpha and the filter's alpha multiply when the cached quad is drawn: 0.5 * 0.5
    // = 0.25.
    EXPECT_NEAR(backend.quadsOf("box").at(0).alpha, 0.25, 1e-6);

    q->setColor(0x0000FF);
    stage.render(backend);
    EXPECT_EQ(filter->applied, 2) << "a child's change redoes the filter";
    filter->touch();
    stage.render(backend);
    EXPECT_EQ(filter->applied, 3) << "a filter parameter change redoes it";
    box->setFilter(nullptr);
    stage.render(backend);
    EXPECT_EQ(backend.quadsOf("box").size(), 0u);
    EXPECT_EQ(backend.quads().size(), 1u) << "unfiltered again: the child draws itself";
}

TEST(PainterFilter, FilterSeesStraightAlphaColours) {
    RecordingBackend backend;
    Stage stage(50, 50);
    auto q = std::make_shared<Quad>(10, 10, 0xFF0000);
    q->setVertexAlpha(0, 0.5f);
    q->setVertexAlpha(1, 0.5f);
    q->setVertexAlpha(2, 0.5f);
    q->setVertexAlpha(3, 0.5f);
    auto filter = std::make_shared<CountingFilter>();
    q->setFilter(filter);
    stage.addChild(q);
    stage.render(backend);
    uint32_t p = filter->lastSource.getPixel(5, 5);
    EXPECT_NEAR(static_cast<int>(p >> 24), 128, 1);
    // Premultiplied pixels would show red as about 128 here, and a colour filter would then work
    // on darkened values.
    EXPECT_EQ((p >> 16) & 0xFF, 255u) << "a half-transparent red stays full red under its alpha";
    EXPECT_EQ(p & 0xFFFF, 0u);
}

TEST(PainterFilter, ColorMatrixFilterChangesDrawnPixels) {
    Stage stage(32, 32);
    auto q = std::make_shared<Quad>(16, 16, 0xFF0000);
    q->setFilter(std::make_shared<ColorMatrixFilter>(ColorMatrixFilter::saturation(-1)));
    stage.addChild(q);
    auto backend = createSoftwareBackend();
    stage.render(*backend);
    uint32_t p = backend->readPixels().getPixel(8, 8);
    uint32_t r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
    EXPECT_EQ(r, g) << "desaturated to grey";
    EXPECT_EQ(g, b);
    EXPECT_GT(r, 0u);
    // The back end is declared after the stage and so is destroyed before it. The painter has to
    // be released while the back end still exists.
    stage.releasePainter();
}

// For these filters, alpha 0 removes just the added effect. This differs from a filter whose whole
// result is faded by its alpha, as the cached counting filter's is.
TEST(PainterFilter, FadingAGlowOrShadowLeavesTheObjectAsItIs) {
    struct Row {
        const char* name;
        std::shared_ptr<FragmentFilter> filter;
    };
    const Row rows[] = {
        {"glow", std::make_shared<GlowFilter>(0xFFFFFF, 2.0f, 4.0f, 1.0f)},
        {"drop shadow", std::make_shared<DropShadowFilter>(3, 45, 0x362E26, 1, 2, 8)},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Stage stage(40, 40);
        auto q = std::make_shared<Quad>(10, 10, 0xFF0000);
        q->setName("glowing");
        q->setPosition(15, 15);
        q->setFilter(row.filter);
        stage.addChild(q);
        auto backend = createSoftwareBackend();
        row.filter->setAlpha(0);
        stage.render(*backend);
        Bitmap faded = backend->readPixels();
        // The quad covers 15 to 24 on both axes, so (20, 20) is the object itself and (26, 26) is
        // a spot just past its lower right corner, where the glow and the shadow both fall.
        EXPECT_EQ(faded.getPixel(20, 20), 0xFFFF0000u) << "the object stays fully drawn";
        EXPECT_EQ(faded.getPixel(26, 26), stage.backgroundColor() | 0xFF000000u) << "and its effect is gone";
        row.filter->setAlpha(1);
        stage.render(*backend);
        Bitmap shown = backend->readPixels();
        EXPECT_EQ(shown.getPixel(20, 20), 0xFFFF0000u);
        EXPECT_NE(shown.getPixel(26, 26), faded.getPixel(26, 26)) << "the effect shows around the object";
        // Each row has its own stage and back end, and the back end is destroyed first, so the
        // painter is released in every round.
        stage.releasePainter();
    }
}

}  // namespace
}  // namespace rt
