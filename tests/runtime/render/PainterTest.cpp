/*
 * Checks how the painter turns a display tree into batches of quads and how it manages texture
 * uploads. A test builds a tree, renders a frame into a recording back end, then reads the
 * batches, quads and upload counts. Quads can share a batch when texture, blend mode and clip
 * match and drawing order is not disturbed. Uploads belong to a root texture, are kept between
 * frames, and are made again after a content change or a loss on the device. Quads are looked up
 * by the display object's name, so the names set in the tests matter.
 */
#include "runtime/render/Painter.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

#include "runtime/display/Image.h"
#include "runtime/display/Quad.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/Stage.h"
#include "runtime/display/Texture.h"
#include "runtime/render/RecordingBackend.h"

namespace rt {
namespace {

// Each call makes a new root texture, so two results do not share an upload or a batch even when
// size and colour agree.
std::shared_ptr<Texture> solidTexture(int w, int h, uint32_t argb = 0xFFFFFFFF) {
    return Texture::fromBitmap(Bitmap(w, h, argb));
}

// The name is what quadsOf later searches for.
std::shared_ptr<Image> image(std::shared_ptr<Texture> t, const std::string& name) {
    auto img = std::make_shared<Image>(std::move(t));
    img->setName(name);
    return img;
}

// Members are destroyed in reverse order of declaration, so the stage and its painter go first.
// Swapping the two members would leave the painter with a dead back end.
class PainterTest : public ::testing::Test {
protected:
    RecordingBackend backend;  // outlives the stage's painter
    Stage stage{200, 100};
    void frame() { stage.render(backend); }
};

TEST_F(PainterTest, RunOfOneTextureIsOneDrawCall) {
    auto atlas = solidTexture(64, 64);
    auto a = Texture::fromTexture(atlas, {0, 0, 16, 16});
    auto b = Texture::fromTexture(atlas, {16, 0, 16, 16});
    auto other = solidTexture(8, 8);
    auto nested = std::make_shared<Sprite>();
    stage.addChild(image(a, "a1"));
    stage.addChild(nested);
    nested->addChild(image(b, "b1"));  // nesting does not break a batch
    nested->addChild(image(a, "a2"));
    stage.addChild(image(other, "other"));
    // This image lies on top of the one with the other texture, since all stand at the origin, so
    // it cannot be moved back into the first batch and opens a third.
    stage.addChild(image(a, "a3"));
    frame();
    ASSERT_EQ(backend.drawCalls(), 3);
    EXPECT_EQ(backend.batches()[0].quadCount(), 3);
    EXPECT_EQ(backend.batches()[1].quadCount(), 1);
    EXPECT_EQ(backend.batches()[2].quadCount(), 1);
    // The first and third batches use the same texture, which shows that the split comes from
    // drawing order.
    EXPECT_EQ(backend.batches()[0].texture, backend.batches()[2].texture);
    EXPECT_EQ(backend.texturesCreated(), 2) << "sub-textures share their root's upload";
    EXPECT_EQ(backend.quads().size(), 5u);
}

// A quad of one sheet joins the earlier batch of its sheet past quads of others it stays clear of
// (by more than a pixel); one that touches them keeps its place, so what overlaps stays in order.
TEST_F(PainterTest, QuadMovesPastQuadsOfOtherTexturesItDoesNotOverlap) {
    struct Row {
        const char* what;
        Point other, second;  // where the other sheet's image and the second image of the sheet stand
        std::vector<int> batchQuads;
    };
    // The sheet's images are 16 x 16 and the other is 8 x 8. In the last row the other ends at y 8
    // and the second starts at 8.5, a gap of half a pixel, which counts as touching. In the third
    // row the other overlaps the first, which is fine because the first batch is still drawn
    // before it.
    const Row rows[] = {
        {"clear of both", {100, 0}, {0, 40}, {2, 1}},
        {"the second on the other", {100, 0}, {104, 4}, {1, 1, 1}},
        {"the other on the first, the second clear", {4, 4}, {100, 60}, {2, 1}},
        {"the second within a pixel of the other", {100, 0}, {100, 8.5f}, {1, 1, 1}},
    };
    auto sheet = solidTexture(64, 64);
    auto other = solidTexture(8, 8);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // The stage is reused, so the images of the previous row are cleared away first.
        stage.removeChildren();
        stage.addChild(image(Texture::fromTexture(sheet, {0, 0, 16, 16}), "first"));
        auto o = image(Texture::fromTexture(other, {0, 0, 8, 8}), "other");
        o->setPosition(row.other.x, row.other.y);
        stage.addChild(o);
        auto second = image(Texture::fromTexture(sheet, {16, 0, 16, 16}), "second");
        second->setPosition(row.second.x, row.second.y);
        stage.addChild(second);
        frame();
        std::vector<int> quads;
        for (const auto& b : backend.batches()) quads.push_back(b.quadCount());
        EXPECT_EQ(quads, row.batchQuads);
    }
}

TEST_F(PainterTest, BlendModeOrClipChangeSplitsBatches) {
    auto t = solidTexture(8, 8);
    stage.addChild(image(t, "a"));
    auto none = image(t, "b");
    // All three images share one texture, so the different blend mode here and the clip below are
    // what split them.
    none->setBlendMode(BlendMode::None);
    stage.addChild(none);
    auto clipped = std::make_shared<Sprite>();
    clipped->setClipRect(Rect{0, 0, 50, 50});
    clipped->addChild(image(t, "c"));
    stage.addChild(clipped);
    frame();
    ASSERT_EQ(backend.drawCalls(), 3);
    EXPECT_EQ(backend.batches()[1].blend, BlendMode::None);
    EXPECT_EQ(backend.batches()[2].clip, (ClipRect{0, 0, 50, 50}));
    EXPECT_EQ(backend.batches()[0].clip, std::nullopt);
}

TEST_F(PainterTest, DrawAlphaIsProductOfClampedAncestorAlphas) {
    struct Row {
        const char* name;
        float outer, inner;
        // A negative value marks rows where the quad must be absent altogether, not recorded with
        // alpha 0.
        float expected;  // -1: nothing drawn
    };
    const Row rows[] = {
        {"Plain", 1, 1, 1},
        {"Product", 0.5f, 0.5f, 0.25f},
        {"AboveOneClamped", 3, 0.5f, 0.5f},
        {"NegativeHidesSubtree", -1, 1, -1},
        {"ZeroHides", 1, 0, -1},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        // Each row has a back end and stage of its own, declared in this order so that the back
        // end outlives the stage's painter.
        RecordingBackend rec;
        Stage s(100, 100);
        auto outer = std::make_shared<Sprite>();
        outer->setAlpha(r.outer);
        auto q = std::make_shared<Quad>(10, 10, 0xFF0000);
        q->setName("q");
        q->setAlpha(r.inner);
        outer->addChild(q);
        s.addChild(outer);
        s.render(rec);
        auto quads = rec.quadsOf("q");
        if (r.expected < 0) {
            EXPECT_TRUE(quads.empty());
            continue;
        }
        ASSERT_EQ(quads.size(), 1u);
        EXPECT_NEAR(quads[0].alpha, r.expected, 1e-6);
        // The alpha byte is rounded to nearest: 0.25 * 255 + 0.5 is 64.25, so 64.
        EXPECT_EQ(quads[0].vertices[0].color >> 24, static_cast<uint32_t>(r.expected * 255 + 0.5f));
        EXPECT_EQ(quads[0].tint, 0xFF0000u);
        EXPECT_FLOAT_EQ(r.outer, outer->alpha()) << "drawing must not clamp the stored alpha";
    }
}

TEST_F(PainterTest, NestedClipsIntersectInStageCoordinates) {
    auto outer = std::make_shared<Sprite>();
    outer->setClipRect(Rect{10, 10, 100, 50});
    auto inner = std::make_shared<Sprite>();
    inner->setX(500);  // clips are in stage coordinates, whatever the transform
    inner->setClipRect(Rect{50, 0, 100, 40});
    auto q = std::make_shared<Quad>(10, 10);
    q->setName("q");
    // The quad ends up at stage x 500 - 480 = 20, left of the clip that starts at 50. It is still
    // recorded, so a quad wholly outside a non-empty clip is left to the back end to cut.
    q->setX(-480);
    inner->addChild(q);
    outer->addChild(inner);
    stage.addChild(outer);
    auto disjoint = std::make_shared<Sprite>();
    disjoint->setClipRect(Rect{0, 0, 5, 5});
    auto inside = std::make_shared<Sprite>();
    inside->setClipRect(Rect{50, 50, 5, 5});
    auto hidden = std::make_shared<Quad>(100, 100);
    hidden->setName("hidden");
    inside->addChild(hidden);
    disjoint->addChild(inside);
    stage.addChild(disjoint);
    frame();
    auto quads = backend.quadsOf("q");
    ASSERT_EQ(quads.size(), 1u);
    // The outer clip spans x 10 to 110 and y 10 to 60, the inner one x 50 to 150 and y 0 to 40.
    // They share x 50 to 110 and y 10 to 40.
    EXPECT_EQ(quads[0].clip, (ClipRect{50, 10, 60, 30}));
    EXPECT_TRUE(backend.quadsOf("hidden").empty()) << "disjoint clips leave nothing to draw";
}

TEST_F(PainterTest, QuadRecordCarriesRegionTransformAndStageCorners) {
    auto atlas = solidTexture(100, 50);
    auto sub = Texture::fromTexture(atlas, {20, 10, 30, 20});
    auto img = image(sub, "img");
    img->setPosition(5, 6);
    img->setScale(2);
    stage.addChild(img);
    frame();
    auto q = backend.quadsOf("img").at(0);
    // The region is in texels of the root atlas, not of the sub-texture.
    EXPECT_EQ(q.region, (Rect{20, 10, 30, 20}));
    EXPECT_EQ(q.transform, (Matrix{2, 0, 0, 2, 5, 6}));
    // The 30 x 20 region doubled is 60 x 40, so from (5, 6) the bottom right corner is at (65,
    // 46).
    EXPECT_FLOAT_EQ(q.vertices[3].x, 65);
    EXPECT_FLOAT_EQ(q.vertices[3].y, 46);
    // Texture coordinates are fractions of the 100 x 50 root: 20 / 100 on the left, 50 / 100 on
    // the right and 30 / 50 at the bottom.
    EXPECT_FLOAT_EQ(q.vertices[0].u, 0.2f);
    EXPECT_FLOAT_EQ(q.vertices[3].u, 0.5f);
    EXPECT_FLOAT_EQ(q.vertices[3].v, 0.6f);
}

TEST_F(PainterTest, EachCornerKeepsItsOwnColourAndAlphaUnderTheDrawAlpha) {
    auto gradient = std::make_shared<Quad>(10, 10, 0xFFFFFF);
    gradient->setName("gradient");
    // Corners are numbered top left, top right, bottom left, bottom right.
    gradient->setVertexColor(1, 0xFF0000);
    gradient->setVertexColor(2, 0x00FF00);
    gradient->setVertexColor(3, 0x0000FF);
    gradient->setVertexAlpha(3, 0.5f);
    gradient->setAlpha(0.5f);
    stage.addChild(gradient);
    frame();
    auto q = backend.quadsOf("gradient").at(0);
    EXPECT_EQ(q.vertices[0].color, 0x80FFFFFFu);
    EXPECT_EQ(q.vertices[1].color, 0x80FF0000u);
    EXPECT_EQ(q.vertices[2].color, 0x8000FF00u);
    // The draw alpha of 0.5 gives 0x80 at the opaque corners; this one has 0.5 * 0.5 = 0.25, which
    // gives 0x40.
    EXPECT_EQ(q.vertices[3].color, 0x400000FFu) << "vertex alpha times draw alpha";
}

TEST_F(PainterTest, CutFillUsesFractionalTexCoords) {
    auto t = solidTexture(100, 10);
    auto bar = image(t, "bar");
    bar->setScaleX(0.25f);  // a quarter of the bar, showing a quarter of the art
    // Moving the two right corners to u 0.25 along with the scale keeps the art at its natural
    // size. Scaling alone would squeeze the whole bar into 25 pixels.
    bar->setTexCoords(1, {0.25f, 0});
    bar->setTexCoords(3, {0.25f, 1});
    stage.addChild(bar);
    frame();
    auto q = backend.quadsOf("bar").at(0);
    EXPECT_FLOAT_EQ(q.vertices[1].x, 25);
    EXPECT_FLOAT_EQ(q.vertices[1].u, 0.25f);
    EXPECT_FLOAT_EQ(q.vertices[0].u, 0);
}

TEST_F(PainterTest, RepeatingTextureDrawnAsTilesInOneBatch) {
    auto t = solidTexture(16, 16);
    auto bg = image(t, "bg");
    bg->setSize(40, 20);
    bg->setBlendMode(BlendMode::None);
    bg->setTiled(true);
    // Corners (L,T), (L+S,T), (L,T+D), (L+S,T+D) with L = 0.5, S = 2, T = 0, D = 1.
    bg->setTexCoords(0, {0.5f, 0});
    // Two tiles are spread over 40 pixels, so a tile is 20 wide. Starting half way through one,
    // the row is cut at x 10 and x 30, and each piece keeps its coordinates between 0 and 1.
    bg->setTexCoords(1, {2.5f, 0});
    bg->setTexCoords(2, {0.5f, 1});
    bg->setTexCoords(3, {2.5f, 1});
    stage.addChild(bg);
    frame();
    auto quads = backend.quadsOf("bg");
    ASSERT_EQ(quads.size(), 3u) << "half a tile, a whole one, half a tile";
    EXPECT_FLOAT_EQ(quads[0].vertices[0].u, 0.5f);
    EXPECT_FLOAT_EQ(quads[0].vertices[1].x, 10);
    EXPECT_FLOAT_EQ(quads[1].vertices[0].u, 0);
    EXPECT_FLOAT_EQ(quads[1].vertices[1].u, 1);
    EXPECT_FLOAT_EQ(quads[2].vertices[1].x, 40);
    EXPECT_FLOAT_EQ(quads[2].vertices[1].u, 0.5f);
    EXPECT_EQ(backend.drawCalls(), 1);
    EXPECT_EQ(backend.batches()[0].blend, BlendMode::None);
}

TEST_F(PainterTest, TrimmedTextureDrawnAtFrameOffsetWithFrameBounds) {
    auto atlas = solidTexture(64, 64);
    // The 10 x 10 region is what remains of a 20 x 20 picture, standing 3 from its left and 4 from
    // its top.
    auto trimmed = Texture::fromTexture(atlas, {0, 0, 10, 10}, Rect{-3, -4, 20, 20});
    auto img = image(trimmed, "img");
    stage.addChild(img);
    // Layout sees the full frame, while the drawn quad covers just the trimmed region, x 3 to 13.
    EXPECT_FLOAT_EQ(img->width(), 20);
    frame();
    auto q = backend.quadsOf("img").at(0);
    EXPECT_FLOAT_EQ(q.vertices[0].x, 3);
    EXPECT_FLOAT_EQ(q.vertices[0].y, 4);
    EXPECT_FLOAT_EQ(q.vertices[3].x, 13);
}

TEST_F(PainterTest, TexturesUploadOnceReuploadAfterChangeOrLossAndGoWhenDisposed) {
    auto t = solidTexture(4, 4);
    auto img = image(t, "img");
    stage.addChild(img);
    frame();
    frame();
    // The second frame changes nothing, so the upload count below must still be one.
    EXPECT_EQ(backend.texturesCreated(), 1);
    t->setBitmap(Bitmap(8, 8, 0xFF00FF00));
    frame();
    EXPECT_EQ(backend.texturesCreated(), 2);
    EXPECT_EQ(backend.liveTextures(), 1) << "the old upload is released";
    backend.loseTextures();
    frame();
    EXPECT_EQ(backend.texturesCreated(), 3);
    EXPECT_EQ(backend.drawCalls(), 1);
    // Disposing leaves the image on the stage; the next frame skips it and frees its upload.
    t->dispose();
    frame();
    EXPECT_EQ(backend.liveTextures(), 0);
    EXPECT_EQ(backend.drawCalls(), 0) << "a disposed texture draws nothing";
    // New pixels bring a disposed texture back to life, and the same image draws again without
    // being replaced.
    t->setBitmap(Bitmap(4, 4, 0xFFFFFFFF));  // reload
    frame();
    EXPECT_EQ(backend.drawCalls(), 1);
}

// The memory figures count what the painter holds uploaded: a re-upload replaces its old size, and a
// disposed texture stops counting at once, before its upload is swept.
TEST_F(PainterTest, UploadTotalsCountTheTexturesHeldAndTheirBytes) {
    auto a = solidTexture(4, 4), b = solidTexture(8, 2);
    stage.addChild(image(a, "a"));
    stage.addChild(image(b, "b"));
    frame();
    auto totals = stage.painter()->uploadTotals();
    EXPECT_EQ(totals.textures, 2u);
    // 4 x 4 and 8 x 2 are 16 pixels each, at 4 bytes a pixel.
    EXPECT_EQ(totals.bytes, (16u + 16u) * 4);
    a->setBitmap(Bitmap(8, 8));
    frame();
    totals = stage.painter()->uploadTotals();
    EXPECT_EQ(totals.textures, 2u);
    EXPECT_EQ(totals.bytes, (64u + 16u) * 4);
    b->dispose();
    // No frame has run since the disposal, so the total drops without waiting for the upload to be
    // freed.
    totals = stage.painter()->uploadTotals();
    EXPECT_EQ(totals.textures, 1u);
    EXPECT_EQ(totals.bytes, 64u * 4);
}

// A texture that can decode its pixels again keeps no CPU copy once uploaded. A device reset and a
// second back end get the pixels from its source; a source that fails leaves it undrawn. One
// without a source keeps its pixels for the next upload.
TEST_F(PainterTest, RestorableTextureLetsItsPixelsGoAndIsMadeAgainAfterALoss) {
    int decodes = 0;
    bool failing = false;
    auto t = solidTexture(4, 4, 0xFF00FF00);
    // The lambda reads failing by reference, so the test can make the same source start to fail
    // later on.
    t->setPixelSource([&] {
        ++decodes;
        if (failing) throw std::runtime_error("the archive is gone");
        return Bitmap(4, 4, 0xFF00FF00);
    });
    auto kept = solidTexture(2, 2);
    stage.addChild(image(t, "img"));
    stage.addChild(image(kept, "kept"));
    frame();
    frame();
    EXPECT_EQ(backend.texturesCreated(), 2);
    EXPECT_FALSE(t->holdsPixels()) << "the upload is the only copy";
    EXPECT_TRUE(kept->holdsPixels()) << "nothing could make these pixels again";
    EXPECT_EQ(decodes, 0) << "the first upload takes the pixels the texture was made with";

    backend.loseTextures();
    frame();
    EXPECT_EQ(decodes, 1);
    // Both textures were lost and uploaded again, two more on top of the first two, but just one
    // of them had to decode.
    EXPECT_EQ(backend.texturesCreated(), 4);
    ASSERT_EQ(backend.quadsOf("img").size(), 1u);
    EXPECT_NE(backend.quadsOf("img")[0].textureId, 0u) << "the lost texture is drawn again";
    EXPECT_FALSE(t->holdsPixels());

    RecordingBackend other;
    {
        Painter second(other);
        // The id is asked for between beginFrame and endFrame, and the inner block destroys this
        // painter before its back end.
        second.beginFrame(10, 10, 0);
        EXPECT_NE(second.textureIdFor(*t), 0u);
        second.endFrame();
    }
    EXPECT_EQ(decodes, 2) << "a second back end decodes its own copy";

    failing = true;
    // The loss is needed to reach the failing source: while an upload stands, nothing is decoded.
    backend.loseTextures();
    EXPECT_NO_THROW(frame());
    EXPECT_EQ(decodes, 3);
    EXPECT_TRUE(backend.quadsOf("img").empty()) << "a failed decode draws nothing";
    EXPECT_EQ(backend.quadsOf("kept").size(), 1u) << "the others still draw";
    frame();
    EXPECT_EQ(decodes, 3) << "a failed source is not asked every frame";
}

// A texture made from its source alone is uploaded through its writer, every time, and never holds
// CPU pixels; a writer that fails leaves the texture blank and is not asked again.
TEST_F(PainterTest, ATextureFromItsSourceIsWrittenStraightIntoEachUpload) {
    int decodes = 0, writes = 0;
    bool failing = false;
    // The first callback returns a decoded bitmap, the second writes pixels into memory it is
    // given. Both are counted, so the test can tell which one an upload used.
    auto t = Texture::fromSource(
        3, 2,
        [&] {
            ++decodes;
            return Bitmap(3, 2, 0xFF0000FF);
        },
        [&](uint32_t* pixels, int pitch) {
            ++writes;
            if (failing) throw std::runtime_error("the file is gone");
            // Rows are stepped by the pitch, counted in pixels, and not by the width of 3, since
            // the target's rows may be longer than the image's.
            for (int y = 0; y < 2; ++y)
                for (int x = 0; x < 3; ++x) pixels[y * pitch + x] = 0xFF0000FF;
        });
    EXPECT_FALSE(t->holdsPixels());
    EXPECT_EQ(t->width(), 3);
    stage.addChild(image(t, "img"));
    frame();
    frame();
    EXPECT_EQ(writes, 1);
    EXPECT_EQ(decodes, 0) << "no bitmap is decoded for the upload";
    EXPECT_EQ(backend.texturesCreated(), 1);
    ASSERT_EQ(backend.quadsOf("img").size(), 1u);
    // The size comes from the numbers given with the source, as no bitmap was decoded to measure.
    EXPECT_EQ(backend.textureSize(backend.quadsOf("img")[0].textureId), std::make_pair(3, 2));
    EXPECT_FALSE(t->holdsPixels());
    EXPECT_EQ(stage.painter()->uploadTotals().bytes, 3u * 2u * 4u);

    backend.loseTextures();
    frame();
    EXPECT_EQ(writes, 2) << "made again after a loss through the writer";
    EXPECT_EQ(decodes, 0);

    failing = true;
    backend.loseTextures();
    EXPECT_NO_THROW(frame());
    EXPECT_EQ(writes, 3);
    EXPECT_TRUE(backend.quadsOf("img").empty()) << "a failed writer draws nothing";
    frame();
    // The count is still the three writes made so far, so a failed writer neither runs again nor
    // falls back to decoding.
    EXPECT_EQ(writes + decodes, 3) << "neither the writer nor the source is asked again";
}

TEST_F(PainterTest, StageClearsToBackgroundAndSkipsInvisible) {
    stage.setBackgroundColor(0x336699);
    auto q = std::make_shared<Quad>(5, 5);
    q->setName("q");
    q->setVisible(false);
    stage.addChild(q);
    frame();
    // The background is set as RGB alone, and the clear adds full alpha to it.
    EXPECT_EQ(backend.clearColor(), 0xFF336699u);
    EXPECT_EQ(backend.frameWidth(), 200);
    EXPECT_TRUE(backend.quads().empty());
}

}  // namespace
}  // namespace rt
