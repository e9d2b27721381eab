/*
 * Draws small scenes through a render backend and compares the pixels read back with ARGB values
 * worked out by hand. A case creates its textures, opens a frame with a size and a clear colour,
 * draws batches, ends the frame and then reads the pixels. Batches come from a quad helper with
 * its own vertices, from four free corners, or from arrays filled in the test when several quads
 * must share one batch. The fixture cases use the software backend; the last one builds its own on
 * a hidden window. Other cases cover calls out of order, texture ids and the loss of textures
 * after a device reset.
 */
#include "runtime/render/SdlRenderBackend.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

namespace rt {
namespace {

// One axis-aligned quad as two triangles, with the full texture on it.
struct Quad {
    std::array<Vertex, 4> vertices;
    // Corners are numbered top left, top right, bottom left, bottom right, so the two triangles
    // share the diagonal from corner 1 to corner 2.
    std::array<int, 6> indices{0, 1, 2, 2, 1, 3};

    Quad(float x, float y, float w, float h, uint32_t color) {
        vertices = {Vertex{x, y, 0, 0, color}, Vertex{x + w, y, 1, 0, color}, Vertex{x, y + h, 0, 1, color},
                    Vertex{x + w, y + h, 1, 1, color}};
    }

    // Tests call this on a temporary Quad inside the draw call. The temporary lives to the end of
    // that full expression, so its arrays still exist while draw runs.
    DrawBatch batch(TextureId texture = 0, BlendMode blend = BlendMode::Normal,
                    std::optional<ClipRect> clip = std::nullopt) const {
        return DrawBatch{texture, blend, clip, vertices, indices};
    }
};

// Shifts 24, 16, 8 and 0 pick alpha, red, green and blue. The result is a signed int so that
// expectNear can subtract two channels and get a negative number instead of a wrapped one.
int channel(uint32_t argb, int shift) {
    return static_cast<int>((argb >> shift) & 0xFF);
}

// Compares channel by channel because a small blending difference can be a large difference in the
// packed value: red 0x7F against 0x80 is one step here but 0x10000 in the whole word.
void expectNear(uint32_t actual, uint32_t expected, int tolerance = 2) {
    for (int shift : {24, 16, 8, 0})
        EXPECT_LE(std::abs(channel(actual, shift) - channel(expected, shift)), tolerance)
            << std::hex << "pixel 0x" << actual << " expected about 0x" << expected;
}

class SdlRenderBackendTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture object for every test, so textures, ids and an open frame
    // never carry over from one case to the next.
    std::unique_ptr<RenderBackend> backend = createSoftwareBackend();
};

TEST_F(SdlRenderBackendTest, ClearsAndDrawsColouredQuads) {
    backend->beginFrame(8, 6, 0xFF0000FF);
    // The quad covers columns 2 to 4 and rows 2 to 3. Pixel (3, 3) is therefore in its last row,
    // and (5, 3) is the first one past its right edge.
    backend->draw(Quad(2, 2, 3, 2, 0xFFFF0000).batch());
    backend->endFrame();
    EXPECT_EQ(backend->drawCalls(), 1);
    Bitmap frame = backend->readPixels();
    ASSERT_EQ(frame.width(), 8);
    ASSERT_EQ(frame.height(), 6);
    EXPECT_EQ(frame.getPixel(0, 0), 0xFF0000FFu);
    EXPECT_EQ(frame.getPixel(3, 3), 0xFFFF0000u);
    EXPECT_EQ(frame.getPixel(5, 3), 0xFF0000FFu) << "the quad ends at x = 5";
}

TEST_F(SdlRenderBackendTest, BlendModesCombineSourceAndDestination) {
    struct Row {
        const char* name;
        BlendMode blend;
        uint32_t clear, source, expected;
    };
    // Worked by channel: white at 0x80 over black gives 128, and 0x80 times 0x80 over 255 gives
    // 64, or 0x40. A true screen of 0x40 and 0x20 would be 64 + 32 - 8 = 88, or 0x58, which is
    // outside the tolerance of 3, so the last row really pins the sum 0x60.
    const Row rows[] = {
        {"normal mixes by source alpha", BlendMode::Normal, 0xFF000000, 0x80FFFFFF, 0xFF808080},
        {"normal over transparent reads back straight", BlendMode::Normal, 0x00000000, 0x80FF0000,
         0x80FF0000},
        {"none copies the source with its alpha", BlendMode::None, 0xFF00FF00, 0x40FF0000, 0x40FF0000},
        {"add sums colours", BlendMode::Add, 0xFF404040, 0xFF202020, 0xFF606060},
        {"multiply darkens", BlendMode::Multiply, 0xFF808080, 0xFF808080, 0xFF404040},
        {"screen (add on software) brightens", BlendMode::Screen, 0xFF404040, 0xFF202020, 0xFF606060},
    };
    // The colour alone, and a white texture tinted by it: drawn as a fill and as a copy.
    TextureId white = backend->createTexture(Bitmap(2, 2, 0xFFFFFFFF), false);
    // Id 0 draws the vertex colour without a texture. White times a tint is the tint, so both
    // passes share the same expected values even if the backend takes different paths for them.
    for (TextureId texture : {TextureId(0), white}) {
        for (const Row& row : rows) {
            SCOPED_TRACE(std::string(row.name) + (texture ? ", textured" : ""));
            backend->beginFrame(4, 4, row.clear);
            backend->draw(Quad(0, 0, 4, 4, row.source).batch(texture, row.blend));
            backend->endFrame();
            expectNear(backend->readPixels().getPixel(1, 1), row.expected, 3);
        }
    }
}

// The frame must divide the colour by the alpha when it is read back. Left multiplied, the second
// pixel would hold red 0x40 and blue 0x80 instead of 0x55 and 0xAA.
TEST_F(SdlRenderBackendTest, LayersOverATransparentClearReadBackAsStraightAlpha) {
    backend->beginFrame(2, 1, 0x00000000);
    backend->draw(Quad(0, 0, 2, 1, 0x80FF0000).batch());
    backend->draw(Quad(1, 0, 1, 1, 0x800000FF).batch());
    backend->endFrame();
    Bitmap frame = backend->readPixels();
    expectNear(frame.getPixel(0, 0), 0x80FF0000);
    // Blue at half over red at half: alpha 0.75, colour (red 0.25 + blue 0.5) / 0.75.
    expectNear(frame.getPixel(1, 0), 0xC05500AA, 3);
}

TEST_F(SdlRenderBackendTest, ClipRectLimitsDrawingAndEmptyClipHidesAll) {
    backend->beginFrame(10, 10, 0xFF000000);
    // The clip is x, y, width, height, so it keeps columns 2 to 5 and rows 3 to 4. The probes at
    // (2, 3) and (5, 4) are its opposite corners; (6, 4) and (2, 5) lie one pixel outside.
    backend->draw(Quad(0, 0, 10, 10, 0xFFFFFFFF).batch(0, BlendMode::Normal, ClipRect{2, 3, 4, 2}));
    // A clip of zero width is still a clip, unlike nullopt. If it were taken for "no clip", red
    // would cover the whole frame, the probe at (1, 3) included.
    backend->draw(Quad(0, 0, 10, 10, 0xFFFF0000).batch(0, BlendMode::Normal, ClipRect{0, 0, 0, 5}));
    backend->draw(Quad(8, 8, 2, 2, 0xFF00FF00).batch());  // no clip after a clipped batch
    backend->endFrame();
    Bitmap frame = backend->readPixels();
    EXPECT_EQ(frame.getPixel(2, 3), 0xFFFFFFFFu);
    EXPECT_EQ(frame.getPixel(5, 4), 0xFFFFFFFFu);
    EXPECT_EQ(frame.getPixel(6, 4), 0xFF000000u);
    EXPECT_EQ(frame.getPixel(2, 5), 0xFF000000u);
    EXPECT_EQ(frame.getPixel(1, 3), 0xFF000000u) << "the empty clip must not let the red quad through";
    EXPECT_EQ(frame.getPixel(9, 9), 0xFF00FF00u) << "the clip must be lifted for an unclipped batch";
}

TEST_F(SdlRenderBackendTest, TexturesAreStraightAlphaModulatedByVertexColour) {
    Bitmap pixels(2, 1);
    pixels.setPixel(0, 0, 0xFF00FF00);
    pixels.setPixel(1, 0, 0x80FF0000);
    TextureId id = backend->createTexture(pixels, false);
    // Zero means "no texture" in a batch, so a real texture must never get it. The test stops here
    // because the draws below would otherwise show plain vertex colours.
    ASSERT_NE(id, 0u);

    backend->beginFrame(4, 2, 0xFF000000);
    // Two texels over four pixels give two pixels each, so pixel 3 shows the second texel: red at
    // half alpha over black, which is 0x80 red. The row below has full green times the 0x80 tint,
    // giving 0x80 green.
    backend->draw(Quad(0, 0, 4, 1, 0xFFFFFFFF).batch(id));
    backend->draw(Quad(0, 1, 4, 1, 0xFF808080).batch(id));  // tinted half grey
    backend->endFrame();
    Bitmap frame = backend->readPixels();
    expectNear(frame.getPixel(0, 0), 0xFF00FF00);
    expectNear(frame.getPixel(3, 0), 0xFF800000);
    expectNear(frame.getPixel(0, 1), 0xFF008000);

    pixels.setPixel(0, 0, 0xFF0000FF);
    // An update of the same size keeps the id and must replace what the earlier frame drew from
    // it, so the same batch now shows blue.
    backend->updateTexture(id, pixels);
    backend->beginFrame(4, 1, 0xFF000000);
    backend->draw(Quad(0, 0, 4, 1, 0xFFFFFFFF).batch(id));
    backend->endFrame();
    expectNear(backend->readPixels().getPixel(0, 0), 0xFF0000FF);

    // A new size recreates the texture under the same id.
    backend->updateTexture(id, Bitmap(3, 3, 0xFFFFFF00));
    backend->beginFrame(4, 1, 0xFF000000);
    backend->draw(Quad(0, 0, 4, 1, 0xFFFFFFFF).batch(id));
    backend->endFrame();
    expectNear(backend->readPixels().getPixel(3, 0), 0xFFFFFF00);
}

TEST_F(SdlRenderBackendTest, TexturesMapOneToOneWithoutLosingTheLastTexel) {
    Bitmap pixels(4, 3);
    // Steps of 0x40 give every texel a colour of its own (red up to 0xC0, blue up to 0x80), so a
    // shift by a single texel in either direction changes the pixels compared.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x) pixels.setPixel(x, y, 0xFF000000u | (x * 0x40u) << 16 | (y * 0x40u));
    TextureId id = backend->createTexture(pixels, false);
    backend->beginFrame(12, 3, 0xFFFFFFFF);
    backend->draw(Quad(0, 0, 4, 3, 0xFFFFFFFF).batch(id));
    backend->draw(Quad(4, 0, 8, 3, 0xFFFFFFFF).batch(id));  // stretched twice across
    backend->endFrame();
    Bitmap frame = backend->readPixels();
    EXPECT_EQ(frame.copyRect(0, 0, 4, 3), pixels);
    // Twice the width gives each texel two columns: x = 6 and 7 both map to texel 3, the last one.
    // Row 2 is the last row, so the bottom edge is checked too.
    for (int x = 0; x < 8; ++x) EXPECT_EQ(frame.getPixel(4 + x, 2), pixels.getPixel(x / 2, 2)) << "x " << x;
}

// Written in place, a texture draws as the same pixels uploaded from a bitmap would, its last
// texel and row included; a writer that throws makes no texture.
TEST_F(SdlRenderBackendTest, ATextureWrittenInPlaceDrawsAsOneUploadedFromItsBitmap) {
    Bitmap pixels(5, 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x) pixels.setPixel(x, y, 0xFF000000u | (x * 0x30u) << 16 | (y * 0x50u));
    TextureId uploaded = backend->createTexture(pixels, true);
    TextureId written = backend->createTextureInPlace(
        5, 3,
        [&](uint32_t* rows, int pitch) {
            // The pitch is counted in pixels, not bytes, since it multiplies an index into a
            // uint32_t pointer. Rows are addressed through it rather than through the width of 5,
            // because a row in memory may be longer than the picture.
            for (int y = 0; y < 3; ++y)
                for (int x = 0; x < 5; ++x) rows[y * pitch + x] = pixels.getPixel(x, y);
        },
        true);
    // Each half is 13 by 7 for a 5 by 3 texture, so neither direction scales by a whole number and
    // neighbouring texels get mixed. A wrong value beyond the last texel or row would show at the
    // edges.
    backend->beginFrame(26, 7, 0xFFFFFFFF);
    backend->draw(Quad(0, 0, 13, 7, 0xFFFFFFFF).batch(uploaded));  // stretched, smoothed to the edges
    backend->draw(Quad(13, 0, 13, 7, 0xFFFFFFFF).batch(written));
    backend->endFrame();
    Bitmap frame = backend->readPixels();
    // The halves are compared with each other, so the test needs no knowledge of the smoothing
    // weights.
    EXPECT_EQ(frame.copyRect(0, 0, 13, 7), frame.copyRect(13, 0, 13, 7));
    EXPECT_THROW(backend->createTextureInPlace(
                     2, 2, [](uint32_t*, int) { throw std::runtime_error("cut short"); }, true),
                 std::runtime_error);
}

// A texture whose every texel tells where it is: red = x, blue = y.
Bitmap coordinateTexture(int w, int h) {
    Bitmap pixels(w, h);
    // Works for sides up to 256: an x of 256 would shift into the alpha bits, which are already
    // set, and read as column 0.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) pixels.setPixel(x, y, 0xFF000000u | uint32_t(x) << 16 | uint32_t(y));
    return pixels;
}

// Corners in the painter's order, each with its own position and texture coordinates.
DrawBatch cornersBatch(std::array<Vertex, 4>& corners, TextureId texture, std::optional<ClipRect> clip = {}) {
    // The same two triangles as in Quad, with the second one starting at the top right corner. The
    // array is static, so a batch that merely refers to it stays valid after the return. Corners
    // come by non-const reference, which keeps callers from passing a temporary.
    static const std::array<int, 6> painterSplit{0, 1, 2, 1, 3, 2};
    return DrawBatch{texture, BlendMode::Normal, clip, corners, painterSplit};
}

TEST_F(SdlRenderBackendTest, QuadsShowTheTexelsUnderThemHoweverPlaced) {
    struct Row {
        const char* name;
        std::array<Vertex, 4> corners;
        std::optional<ClipRect> clip;
        struct Probe {
            // Target pixel to read, followed by the texel that must show there. When texelX is -1
            // the value of texelY is ignored.
            int x, y;
            int texelX, texelY;  // -1: the background shows
        };
        std::vector<Probe> probes;
    };
    auto v = [](float x, float y, float u, float w) { return Vertex{x, y, u, w, 0xFFFFFFFF}; };
    // The texel is found at the pixel's centre. For "mirrored, half off, scaled", pixel 0 has its
    // centre 16.5 of 32 pixels into the quad, so u is 1 - 16.5 / 32 = 0.484, times 16 is 7.75:
    // texel 7. For "a region", u = 0.25 and v = 0.5 of 16 texels start it at texel (4, 8). For
    // "cut by the clip", pixel (6, 6) lies (4, 3) into the quad, so a clip must not restart the
    // texture at its own corner.
    const Row rows[] = {
        {"one to one",
         {v(2, 3, 0, 0), v(18, 3, 1, 0), v(2, 19, 0, 1), v(18, 19, 1, 1)},
         {},
         {{2, 3, 0, 0}, {17, 18, 15, 15}, {18, 3, -1, -1}, {1, 3, -1, -1}}},
        {"a fraction off the pixel grid",
         {v(2.3f, 3.4f, 0, 0), v(18.3f, 3.4f, 1, 0), v(2.3f, 19.4f, 0, 1), v(18.3f, 19.4f, 1, 1)},
         {},
         {{2, 3, 0, 0}, {17, 18, 15, 15}}},
        {"mirrored across",
         {v(18, 3, 0, 0), v(2, 3, 1, 0), v(18, 19, 0, 1), v(2, 19, 1, 1)},
         {},
         {{2, 3, 15, 0}, {17, 3, 0, 0}, {17, 18, 0, 15}}},
        {"mirrored down",
         {v(2, 19, 0, 0), v(18, 19, 1, 0), v(2, 3, 0, 1), v(18, 3, 1, 1)},
         {},
         {{2, 3, 0, 15}, {2, 18, 0, 0}, {17, 18, 15, 0}}},
        {"twice the size",
         {v(0, 0, 0, 0), v(32, 0, 1, 0), v(0, 32, 0, 1), v(32, 32, 1, 1)},
         {},
         {{0, 0, 0, 0}, {3, 5, 1, 2}, {31, 31, 15, 15}}},
        {"a region",
         {v(4, 4, 0.25f, 0.5f), v(8, 4, 0.5f, 0.5f), v(4, 8, 0.25f, 0.75f), v(8, 8, 0.5f, 0.75f)},
         {},
         {{4, 4, 4, 8}, {7, 7, 7, 11}, {8, 8, -1, -1}}},
        {"half off the target",
         {v(-8, -6, 0, 0), v(8, -6, 1, 0), v(-8, 10, 0, 1), v(8, 10, 1, 1)},
         {},
         {{0, 0, 8, 6}, {7, 9, 15, 15}, {8, 9, -1, -1}}},
        {"mirrored, half off, scaled",
         {v(-16, 0, 1, 0), v(16, 0, 0, 0), v(-16, 32, 1, 1), v(16, 32, 0, 1)},
         {},
         {{0, 0, 7, 0}, {15, 31, 0, 15}}},
        {"cut by the clip",
         {v(2, 3, 0, 0), v(18, 3, 1, 0), v(2, 19, 0, 1), v(18, 19, 1, 1)},
         ClipRect{6, 6, 4, 4},
         {{6, 6, 4, 3}, {9, 9, 7, 6}, {5, 6, -1, -1}, {10, 9, -1, -1}}},
    };
    TextureId id = backend->createTexture(coordinateTexture(16, 16), false);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The rows are const and cornersBatch wants a mutable array, so each row is drawn from a
        // copy.
        std::array<Vertex, 4> corners = row.corners;
        // The background is pure green and the coordinate texture has no green at all, so a
        // background pixel can't pass for a texel. The frame is larger than the biggest quad, 32
        // by 32.
        backend->beginFrame(40, 36, 0xFF00FF00);
        backend->draw(cornersBatch(corners, id, row.clip));
        backend->endFrame();
        Bitmap frame = backend->readPixels();
        for (const auto& probe : row.probes) {
            uint32_t expected = probe.texelX < 0
                                    ? 0xFF00FF00u
                                    : 0xFF000000u | uint32_t(probe.texelX) << 16 | uint32_t(probe.texelY);
            EXPECT_EQ(frame.getPixel(probe.x, probe.y), expected) << "at " << probe.x << ", " << probe.y;
        }
    }
}

// Guards against one quad's colour being applied to the whole batch: red, half blue and white must
// each stay within their own four columns.
TEST_F(SdlRenderBackendTest, EachQuadOfABatchKeepsItsOwnTintAndAlpha) {
    TextureId white = backend->createTexture(Bitmap(4, 4, 0xFFFFFFFF), false);
    std::array<Vertex, 12> vertices;
    std::array<int, 18> indices;
    const uint32_t colours[] = {0xFFFF0000, 0x800000FF, 0xFFFFFFFF};
    for (int q = 0; q < 3; ++q) {
        float x = 4.0f * q;
        // c % 2 picks the column and c / 2 the row, which gives the order top left, top right,
        // bottom left, bottom right for both position and texture coordinates.
        for (int c = 0; c < 4; ++c)
            vertices[q * 4 + c] =
                Vertex{x + 4.0f * (c % 2), 4.0f * (c / 2), float(c % 2), float(c / 2), colours[q]};
        const int split[] = {0, 1, 2, 1, 3, 2};
        // Indices count from the start of the batch's vertex array, so quad 2 gets 8, 9, 10, 9,
        // 11, 10.
        for (int i = 0; i < 6; ++i) indices[q * 6 + i] = q * 4 + split[i];
    }
    backend->beginFrame(12, 4, 0xFF000000);
    backend->draw(DrawBatch{white, BlendMode::Normal, std::nullopt, vertices, indices});
    backend->endFrame();
    Bitmap frame = backend->readPixels();
    expectNear(frame.getPixel(1, 1), 0xFFFF0000);
    expectNear(frame.getPixel(5, 1), 0xFF000080);
    expectNear(frame.getPixel(9, 1), 0xFFFFFFFF);
}

// Colour fills of one batch, opaque and not, over a target that is transparent in part: an opaque
// one covers what was there exactly, and a translucent one after it in the batch still blends.
TEST_F(SdlRenderBackendTest, OpaqueFillsCoverAndLaterTranslucentFillsOfTheBatchBlend) {
    const uint32_t colours[] = {0xFFFF0000, 0x800000FF, 0xFF00FF00};
    // Each fill is 4 wide but starts 2 after the last, so they overlap: red on columns 0 to 3,
    // blue on 2 to 5, green on 4 to 7. Order matters; with blue painted before red, column 3 would
    // be plain red.
    const float lefts[] = {0, 2, 4};
    std::array<Vertex, 12> vertices;
    std::array<int, 18> indices;
    for (int q = 0; q < 3; ++q) {
        for (int c = 0; c < 4; ++c)
            vertices[q * 4 + c] = Vertex{lefts[q] + 4.0f * (c % 2), 2.0f * (c / 2), 0, 0, colours[q]};
        const int split[] = {0, 1, 2, 1, 3, 2};
        for (int i = 0; i < 6; ++i) indices[q * 6 + i] = q * 4 + split[i];
    }
    backend->beginFrame(10, 2, 0x00000000);
    // Leaves columns 6 to 9 translucent before the batch. Green then covers 6 and 7, where the
    // white must vanish, while 8 and 9 keep it.
    backend->draw(Quad(6, 0, 4, 2, 0x40FFFFFF).batch());
    backend->draw(DrawBatch{0, BlendMode::Normal, std::nullopt, vertices, indices});
    backend->endFrame();
    Bitmap frame = backend->readPixels();
    EXPECT_EQ(frame.getPixel(1, 0), 0xFFFF0000u) << "opaque red over the transparent clear";
    expectNear(frame.getPixel(3, 0), 0xFF7F0080);  // blue at half over the red
    EXPECT_EQ(frame.getPixel(7, 0), 0xFF00FF00u) << "opaque green over translucent white";
    expectNear(frame.getPixel(9, 0), 0x40FFFFFF);
}

TEST_F(SdlRenderBackendTest, QuadsFarLargerThanTheTargetAreCutToIt) {
    // A layer stretched to twice a tablet's stage, and large textures (a text field's) on it: the
    // rasteriser's integer arithmetic gave garbage or crashed on them before they were cut.
    struct Row {
        const char* name;
        int textureSide;        // 0: colour only
        float angle;            // turned about the target's centre
        uint32_t topLeftColor;  // the other corners are white
    };
    const Row rows[] = {
        {"colour layer", 0, 0, 0xFFFFFFFF},
        {"colour gradient", 0, 0, 0xFF000000},
        {"text-sized texture", 1024, 0, 0xFFFFFFFF},
        {"text-sized texture, tinted in one corner", 1024, 0, 0xFF000000},
        {"large texture turned", 2048, 0.3f, 0xFFFFFFFF},
    };
    const int W = 2048, H = 1536;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A fill keeps id 0, which also tells the end of the loop that there is nothing to
        // destroy.
        TextureId id = row.textureSide ? backend->createTexture(
                                             Bitmap(row.textureSide, row.textureSide, 0xFF3366CC), false)
                                       : 0;
        // What a pixel shows under a white tint: the texel itself, or white when there is no
        // texture.
        uint32_t base = row.textureSide ? 0xFF3366CCu : 0xFFFFFFFFu;
        std::array<Vertex, 4> corners;
        const float cx = W / 2.0f, cy = H / 2.0f, s = std::sin(row.angle), c = std::cos(row.angle);
        for (int i = 0; i < 4; ++i) {
            // The offsets are a full W and H to either side of the centre, so the unturned quad is
            // 4096 by 3072 and runs from -1024 to 3072 across. They are then turned by the angle
            // and moved to the centre.
            float x = (i % 2 ? 1.0f : -1.0f) * W, y = (i / 2 ? 1.0f : -1.0f) * H;
            corners[i] = Vertex{cx + x * c - y * s, cy + x * s + y * c, float(i % 2), float(i / 2),
                                i == 0 ? row.topLeftColor : 0xFFFFFFFFu};
        }
        backend->beginFrame(W, H, 0xFF000000);
        backend->draw(cornersBatch(corners, id));
        backend->endFrame();
        Bitmap frame = backend->readPixels();
        ASSERT_EQ(frame.width(), W);
        // Every probe lies well inside the quad; where its corner is darker, at most a little darker.
        for (auto [x, y] : {std::pair{W / 2, H / 2}, {0, 0}, {W - 1, 0}, {0, H - 1}, {W - 1, H - 1}}) {
            uint32_t p = frame.getPixel(x, y);
            EXPECT_EQ(p >> 24, 0xFFu) << x << ", " << y;
            if (row.topLeftColor == 0xFFFFFFFF) {
                EXPECT_EQ(p, base) << std::hex << "0x" << p << " at " << std::dec << x << ", " << y;
            } else {
                // At pixel (0, 0) the quad's coordinates are about 0.25 and 0.25, so the black
                // corner weighs 1 - 0.25 - 0.25 = 0.5 and half the brightness remains. The other
                // probes lie on or beyond the diagonal, where it weighs almost nothing. A third as
                // the limit leaves room for rounding but still catches garbage.
                for (int shift : {16, 8, 0})
                    EXPECT_GE(channel(p, shift), channel(base, shift) / 3)
                        << std::hex << "0x" << p << " at " << std::dec << x << ", " << y;
            }
        }
        if (id) backend->destroyTexture(id);
    }
}

TEST_F(SdlRenderBackendTest, ATurnedQuadCutIntoTilesKeepsItsTextureInEveryTile) {
    // A 1024-texel texture (red and green: x, blue and the low green bits: y) on a turned quad
    // larger than the target: the tiles inside the quad are squares the renderer must not take for
    // rectangles of its own.
    const int SIDE = 1024, W = 1200, H = 900;
    Bitmap pixels(SIDE, SIDE);
    // Coordinates up to 1023 need 10 bits, too many for one 8-bit channel. So x takes bits 12 to
    // 21 and y bits 0 to 9: a pixel of 0xFF3FF005 is texel (1023, 5).
    for (int y = 0; y < SIDE; ++y)
        for (int x = 0; x < SIDE; ++x) pixels.setPixel(x, y, 0xFF000000u | uint32_t(x) << 12 | uint32_t(y));
    TextureId id = backend->createTexture(pixels, false);
    // Big enough that the target lies wholly inside the turned quad: its corners reach about 706
    // along the quad's width and 607 along its height, under 1000 and 800. So every probe must hit
    // a texel, never the background.
    const float cx = W / 2.0f, cy = H / 2.0f, halfW = 1000, halfH = 800, angle = 0.3f;
    const float s = std::sin(angle), c = std::cos(angle);
    std::array<Vertex, 4> corners;
    for (int i = 0; i < 4; ++i) {
        float x = (i % 2 ? 1.0f : -1.0f) * halfW, y = (i / 2 ? 1.0f : -1.0f) * halfH;
        corners[i] = Vertex{cx + x * c - y * s, cy + x * s + y * c, float(i % 2), float(i / 2), 0xFFFFFFFF};
    }
    backend->beginFrame(W, H, 0xFF000000);
    backend->draw(cornersBatch(corners, id));
    backend->endFrame();
    Bitmap frame = backend->readPixels();
    for (int py = 30; py < H; py += 140) {
        for (int px = 30; px < W; px += 140) {
            // Back into the quad's own space, then to texels.
            float dx = px + 0.5f - cx, dy = py + 0.5f - cy;
            // The transpose of the rotation used for the corners, which undoes it. At the centre
            // lx is 0, and 1000 / 2000 * 1024 gives texel 512.
            float lx = dx * c + dy * s, ly = -dx * s + dy * c;
            int tx = int((lx + halfW) / (2 * halfW) * SIDE), ty = int((ly + halfH) / (2 * halfH) * SIDE);
            uint32_t p = frame.getPixel(px, py);
            int gotX = int((p >> 12) & 0xFFF), gotY = int(p & 0xFFF);
            // One texel of slack covers rounding at texel borders. It is read as an exact
            // coordinate, so the texture has to be drawn without mixing texels.
            EXPECT_LE(std::abs(gotX - tx), 1) << "at " << px << ", " << py;
            EXPECT_LE(std::abs(gotY - ty), 1) << "at " << px << ", " << py;
        }
    }
}

TEST_F(SdlRenderBackendTest, TextureIdsAreNotReusedAndUnknownUpdateThrows) {
    TextureId a = backend->createTexture(Bitmap(1, 1, 0xFFFFFFFF));
    backend->destroyTexture(a);
    TextureId b = backend->createTexture(Bitmap(1, 1, 0xFFFFFFFF));
    // A batch or a cache may still hold the old id; a reused number would silently make it show
    // another picture.
    EXPECT_NE(a, b);
    EXPECT_THROW(backend->updateTexture(a, Bitmap(1, 1)), std::invalid_argument);
    // Drawing a destroyed texture draws nothing rather than crashing.
    backend->beginFrame(2, 2, 0xFF000000);
    backend->draw(Quad(0, 0, 2, 2, 0xFFFFFFFF).batch(a));
    backend->endFrame();
    EXPECT_EQ(backend->readPixels().getPixel(0, 0), 0xFF000000u);
}

TEST_F(SdlRenderBackendTest, FrameSizeFollowsEachBeginFrame) {
    backend->beginFrame(3, 2, 0xFF112233);
    backend->endFrame();
    backend->beginFrame(5, 7, 0xFF445566);
    backend->endFrame();
    Bitmap frame = backend->readPixels();
    EXPECT_EQ(frame.width(), 5);
    EXPECT_EQ(frame.height(), 7);
    // The last pixel of the second size. It would be out of range or of the wrong colour if the
    // first frame's 3 by 2 target were kept.
    EXPECT_EQ(frame.getPixel(4, 6), 0xFF445566u);
}

TEST_F(SdlRenderBackendTest, RenderResetReportsLostTexturesOnceAndUpdateRecreates) {
    // The device events and the loss report are reached through the concrete SDL type here, on the
    // same object that the fixture owns.
    auto* sdl = dynamic_cast<SdlRenderBackend*>(backend.get());
    ASSERT_NE(sdl, nullptr) << "the software factory must build the SDL back end";
    TextureId id = sdl->createTexture(Bitmap(1, 1, 0xFFFF0000));
    EXPECT_FALSE(sdl->texturesLost());

    SDL_Event reset{};
    reset.type = SDL_RENDER_DEVICE_RESET;
    sdl->handleEvent(reset);
    // Before the loss is collected, an update brings the texture back.
    sdl->updateTexture(id, Bitmap(1, 1, 0xFF00FF00));
    sdl->beginFrame(2, 2, 0xFF000000);
    sdl->draw(Quad(0, 0, 2, 2, 0xFFFFFFFF).batch(id));
    sdl->endFrame();
    EXPECT_EQ(sdl->readPixels().getPixel(1, 1), 0xFF00FF00u);

    // Asking has a side effect: the first call after a reset answers true, clears the flag and
    // drops the textures, so callers must act on that answer at once.
    EXPECT_TRUE(sdl->texturesLost());
    EXPECT_FALSE(sdl->texturesLost()) << "reported once only";
    EXPECT_EQ(sdl->textureCount(), 0) << "the lost textures are released for the caller to create again";
    EXPECT_THROW(sdl->updateTexture(id, Bitmap(1, 1)), std::invalid_argument);
    TextureId fresh = sdl->createTexture(Bitmap(1, 1, 0xFF0000FF));
    // Numbering goes on across the reset, so an id from before the loss can't name a texture made
    // after it.
    EXPECT_GT(fresh, id);

    SDL_Event other{};
    other.type = SDL_MOUSEMOTION;
    sdl->handleEvent(other);
    EXPECT_FALSE(sdl->texturesLost());
}

TEST_F(SdlRenderBackendTest, MisorderedFrameCallsThrow) {
    EXPECT_THROW(backend->endFrame(), std::logic_error);
    EXPECT_THROW(backend->draw(Quad(0, 0, 1, 1, 0xFFFFFFFF).batch()), std::logic_error);
    backend->beginFrame(1, 1, 0);
    // The refused second beginFrame must leave the first frame open: the endFrame that follows has
    // to succeed and the 1-pixel frame has to be readable.
    EXPECT_THROW(backend->beginFrame(1, 1, 0), std::logic_error);
    backend->endFrame();
    EXPECT_TRUE(backend->readPixels().width() == 1);
}

TEST(SdlRenderBackendWindow, DrawsThroughTheFrameTargetAndReadsItBack) {
    // The dummy video driver gives a window without a screen; its renderer is SDL's software one.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << "no video driver: " << SDL_GetError();
    SDL_Window* window = SDL_CreateWindow("test", 0, 0, 64, 48, SDL_WINDOW_HIDDEN);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    {
        // The backend lives in an inner scope so that it is destroyed before the window it draws
        // to and before the video subsystem is shut down.
        auto backend = SdlRenderBackend::forWindow(window, false);
        EXPECT_FALSE(backend->isHeadless());
        // rfind with position 0 can match at the start alone, so this is a prefix test and leaves
        // the rest of the name open.
        EXPECT_EQ(backend->name().rfind("window", 0), 0u);
        TextureId id = backend->createTexture(Bitmap(4, 4, 0xFF00FF00));
        backend->beginFrame(32, 24, 0xFF000080);  // a stage half the window's size
        backend->draw(Quad(0, 0, 8, 8, 0xFFFFFFFF).batch(id));
        backend->endFrame();
        Bitmap frame = backend->readPixels();
        ASSERT_EQ(frame.width(), 32) << "the frame has the stage's size, not the window's";
        EXPECT_EQ(frame.getPixel(4, 4), 0xFF00FF00u);
        EXPECT_EQ(frame.getPixel(20, 20), 0xFF000080u);
    }
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace
}  // namespace rt
