#include "runtime/display/TextureUploads.h"

#include <gtest/gtest.h>

#include "runtime/display/Stage.h"
#include "runtime/display/Texture.h"
#include "runtime/render/RecordingBackend.h"

namespace rt {
namespace {

// Loaded art that no screen shows yet still goes to the back end with the next stage frame and
// lets its CPU pixels go; textures gone or disposed before that frame are skipped.
TEST(TextureUploads, TheNextStageFrameUploadsRequestedArtBeforeAnyDraw) {
    auto source = [] { return Bitmap(4, 4, 0xFFFF0000); };
    auto shown = Texture::fromBitmap(Bitmap(4, 4, 0xFFFF0000));
    shown->setPixelSource(source);
    auto disposed = Texture::fromBitmap(Bitmap(2, 2));
    disposed->setPixelSource(source);
    auto gone = Texture::fromBitmap(Bitmap(2, 2));
    gone->setPixelSource(source);
    for (const auto& t : {shown, disposed, gone}) TextureUploads::request(t);
    disposed->dispose();
    gone.reset();

    RecordingBackend backend;
    {
        Stage stage(10, 10);
        stage.render(backend);
        EXPECT_EQ(backend.texturesCreated(), 1) << "only the live texture is uploaded";
        EXPECT_FALSE(shown->holdsPixels()) << "its upload is the only copy, though nothing drew it";
        EXPECT_EQ(TextureUploads::pending(), 0u);
        stage.render(backend);
        EXPECT_EQ(backend.texturesCreated(), 1) << "a request is taken once";
    }
}

// Once a stage has drawn a frame, art made between frames goes to its back end as it is made, so
// decoded pictures do not pile up until the next frame; a painter let go takes no more, and the
// next frame's painter uploads what came meanwhile.
TEST(TextureUploads, AfterAFrameArtIsUploadedAsItIsMadeUntilThePainterGoes) {
    auto source = [] { return Bitmap(4, 4, 0xFF00FF00); };
    auto made = [&] {
        auto t = Texture::fromBitmap(Bitmap(4, 4, 0xFF00FF00));
        t->setPixelSource(source);
        return t;
    };
    RecordingBackend backend;
    Stage stage(10, 10);
    stage.render(backend);
    ASSERT_EQ(backend.texturesCreated(), 0);

    auto between = made();
    TextureUploads::request(between);
    EXPECT_EQ(backend.texturesCreated(), 1) << "made between frames, uploaded at once";
    EXPECT_FALSE(between->holdsPixels());
    EXPECT_EQ(TextureUploads::pending(), 0u);
    auto disposed = made();
    disposed->dispose();
    TextureUploads::request(disposed);
    EXPECT_EQ(backend.texturesCreated(), 1) << "a disposed texture is never uploaded";

    stage.releasePainter();
    auto afterRelease = made();
    TextureUploads::request(afterRelease);
    EXPECT_EQ(backend.texturesCreated(), 1) << "a released painter must take nothing";
    EXPECT_TRUE(afterRelease->holdsPixels());
    stage.render(backend);
    EXPECT_EQ(backend.texturesCreated(), 2) << "the next frame's painter uploads what came meanwhile";
    EXPECT_FALSE(afterRelease->holdsPixels());
    {
        RecordingBackend otherBackend;
        Stage other(10, 10);
        other.render(otherBackend);
    }
    auto afterOther = made();
    TextureUploads::request(afterOther);
    EXPECT_EQ(backend.texturesCreated(), 2) << "a stage gone leaves no painter behind";
    EXPECT_EQ(TextureUploads::pending(), 1u);
    stage.render(backend);
    EXPECT_EQ(backend.texturesCreated(), 3);
}

}  // namespace
}  // namespace rt
