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

}  // namespace
}  // namespace rt
