#pragma once

// The one drawing interface. Everything the display list draws reaches a back end as batches of
// textured, coloured triangles; the painter above it merges consecutive quads of one texture and
// blend state into one batch, so a back end sees one `draw` call per batch.
//
// Back ends:
//   - window: SDL_Renderer on the GPU, one SDL_RenderGeometry call per batch;
//   - headless: SDL's software renderer on a memory surface (also used for offscreen targets);
//   - recording: keeps every batch (and, through the painter, every quad) for tests; draws nothing.
//
// Coordinates are stage pixels with y down. Vertex colours are straight-alpha 0xAARRGGBB and
// modulate the texture. A texture id of 0 means "no texture": the vertex colours alone are drawn.

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "runtime/render/Bitmap.h"

namespace rt {

enum class BlendMode { Normal, None, Add, Multiply, Screen };

struct Vertex {
    float x = 0, y = 0;  // stage pixels
    float u = 0, v = 0;  // texture coordinates, 0..1
    uint32_t color = 0xFFFFFFFF;
};

struct ClipRect {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const ClipRect&) const = default;
};

using TextureId = uint32_t;

struct DrawBatch {
    TextureId texture = 0;
    BlendMode blend = BlendMode::Normal;
    std::optional<ClipRect> clip;  // stage-space scissor, already intersected with outer clips
    std::span<const Vertex> vertices;
    std::span<const int> indices;  // triangles, three indices each
};

class RenderBackend {
public:
    virtual ~RenderBackend() = default;

    virtual std::string name() const = 0;

    // Textures. Ids are never reused within one back end. `smoothing` picks linear filtering.
    virtual TextureId createTexture(const Bitmap& pixels, bool smoothing = true) = 0;
    // A texture whose pixels the writer puts straight into the back end's own buffer where the back
    // end can hand one out (the software renderer's), so that no CPU copy of the image is made
    // beside it; elsewhere through a bitmap. A writer that throws makes no texture.
    virtual TextureId createTextureInPlace(int width, int height, const PixelWriter& write,
                                           bool smoothing = true) {
        Bitmap pixels(width, height);
        write(pixels.data(), width);
        return createTexture(pixels, smoothing);
    }
    virtual void updateTexture(TextureId id, const Bitmap& pixels) = 0;
    virtual void destroyTexture(TextureId id) = 0;

    // One frame: clear to the colour, draw batches, present.
    virtual void beginFrame(int width, int height, uint32_t clearArgb) = 0;
    virtual void draw(const DrawBatch& batch) = 0;
    virtual void endFrame() = 0;

    // The pixels of the last finished frame (empty where a back end keeps none, as the recording one).
    virtual Bitmap readPixels() = 0;

    // True once after the device lost its textures (an SDL render reset): every texture must be
    // created again from its CPU copy.
    virtual bool texturesLost() { return false; }

    // Batches sent since the last beginFrame.
    virtual int drawCalls() const = 0;
};

// Factories for the back ends; defined with the back ends themselves.
std::unique_ptr<RenderBackend> createSoftwareBackend();  // headless, on a memory surface
std::unique_ptr<RenderBackend> createRecordingBackend();

}  // namespace rt
