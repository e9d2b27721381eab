#include "runtime/render/SdlRenderBackend.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>

namespace rt {
namespace {

// One axis-aligned quad as two triangles, with the full texture on it.
struct Quad {
    std::array<Vertex, 4> vertices;
    std::array<int, 6> indices{0, 1, 2, 2, 1, 3};

    Quad(float x, float y, float w, float h, uint32_t color) {
        vertices = {Vertex{x, y, 0, 0, color}, Vertex{x + w, y, 1, 0, color}, Vertex{x, y + h, 0, 1, color},
                    Vertex{x + w, y + h, 1, 1, color}};
    }

    DrawBatch batch(TextureId texture = 0, BlendMode blend = BlendMode::Normal,
                    std::optional<ClipRect> clip = std::nullopt) const {
        return DrawBatch{texture, blend, clip, vertices, indices};
    }
};

int channel(uint32_t argb, int shift) {
    return static_cast<int>((argb >> shift) & 0xFF);
}

void expectNear(uint32_t actual, uint32_t expected, int tolerance = 2) {
    for (int shift : {24, 16, 8, 0})
        EXPECT_LE(std::abs(channel(actual, shift) - channel(expected, shift)), tolerance)
            << std::hex << "pixel 0x" << actual << " expected about 0x" << expected;
}

class SdlRenderBackendTest : public ::testing::Test {
protected:
    std::unique_ptr<RenderBackend> backend = createSoftwareBackend();
};

TEST_F(SdlRenderBackendTest, ClearsAndDrawsColouredQuads) {
    backend->beginFrame(8, 6, 0xFF0000FF);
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
    const Row rows[] = {
        {"normal mixes by source alpha", BlendMode::Normal, 0xFF000000, 0x80FFFFFF, 0xFF808080},
        {"normal over transparent reads back straight", BlendMode::Normal, 0x00000000, 0x80FF0000,
         0x80FF0000},
        {"none copies the source with its alpha", BlendMode::None, 0xFF00FF00, 0x40FF0000, 0x40FF0000},
        {"add sums colours", BlendMode::Add, 0xFF404040, 0xFF202020, 0xFF606060},
        {"multiply darkens", BlendMode::Multiply, 0xFF808080, 0xFF808080, 0xFF404040},
        {"screen (add on software) brightens", BlendMode::Screen, 0xFF404040, 0xFF202020, 0xFF606060},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        backend->beginFrame(4, 4, row.clear);
        backend->draw(Quad(0, 0, 4, 4, row.source).batch(0, row.blend));
        backend->endFrame();
        expectNear(backend->readPixels().getPixel(1, 1), row.expected, 3);
    }
}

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
    backend->draw(Quad(0, 0, 10, 10, 0xFFFFFFFF).batch(0, BlendMode::Normal, ClipRect{2, 3, 4, 2}));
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
    ASSERT_NE(id, 0u);

    backend->beginFrame(4, 2, 0xFF000000);
    backend->draw(Quad(0, 0, 4, 1, 0xFFFFFFFF).batch(id));
    backend->draw(Quad(0, 1, 4, 1, 0xFF808080).batch(id));  // tinted half grey
    backend->endFrame();
    Bitmap frame = backend->readPixels();
    expectNear(frame.getPixel(0, 0), 0xFF00FF00);
    expectNear(frame.getPixel(3, 0), 0xFF800000);
    expectNear(frame.getPixel(0, 1), 0xFF008000);

    pixels.setPixel(0, 0, 0xFF0000FF);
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
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x) pixels.setPixel(x, y, 0xFF000000u | (x * 0x40u) << 16 | (y * 0x40u));
    TextureId id = backend->createTexture(pixels, false);
    backend->beginFrame(12, 3, 0xFFFFFFFF);
    backend->draw(Quad(0, 0, 4, 3, 0xFFFFFFFF).batch(id));
    backend->draw(Quad(4, 0, 8, 3, 0xFFFFFFFF).batch(id));  // stretched twice across
    backend->endFrame();
    Bitmap frame = backend->readPixels();
    EXPECT_EQ(frame.copyRect(0, 0, 4, 3), pixels);
    for (int x = 0; x < 8; ++x) EXPECT_EQ(frame.getPixel(4 + x, 2), pixels.getPixel(x / 2, 2)) << "x " << x;
}

TEST_F(SdlRenderBackendTest, TextureIdsAreNotReusedAndUnknownUpdateThrows) {
    TextureId a = backend->createTexture(Bitmap(1, 1, 0xFFFFFFFF));
    backend->destroyTexture(a);
    TextureId b = backend->createTexture(Bitmap(1, 1, 0xFFFFFFFF));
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
    EXPECT_EQ(frame.getPixel(4, 6), 0xFF445566u);
}

TEST_F(SdlRenderBackendTest, RenderResetReportsLostTexturesOnceAndUpdateRecreates) {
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

    EXPECT_TRUE(sdl->texturesLost());
    EXPECT_FALSE(sdl->texturesLost()) << "reported once only";
    EXPECT_EQ(sdl->textureCount(), 0) << "the lost textures are released for the caller to create again";
    EXPECT_THROW(sdl->updateTexture(id, Bitmap(1, 1)), std::invalid_argument);
    TextureId fresh = sdl->createTexture(Bitmap(1, 1, 0xFF0000FF));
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
        auto backend = SdlRenderBackend::forWindow(window, false);
        EXPECT_FALSE(backend->isHeadless());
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
