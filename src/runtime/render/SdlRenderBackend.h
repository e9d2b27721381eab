#pragma once

// The SDL_Renderer back end, in two forms:
//   - window: an accelerated (vsync) renderer on an SDL window;
//   - headless: SDL's software renderer on a memory surface, which needs no video driver.
//
// Both draw each frame into an offscreen target of the stage size, so the last frame can always be
// read back; the window form then stretches that target over the window and presents it. On a GPU
// renderer each DrawBatch becomes one SDL_RenderGeometry call. Under the software renderer (the
// headless form, and a window without a GPU) a batch is cut up first (see SoftwareGeometry.h): the
// quads that are screen rectangles become rectangle copies (mirrored copies for mirrored texture
// coordinates) or fills of the part inside the target and the clip, with their pixel edges rounded
// to the nearest pixel; every other triangle is cut to the target and into tiles the rasteriser
// handles. SDL's own rectangle detection in SDL_RenderGeometry is never relied on: it maps texture
// coordinates differently from its triangles and loses a turn of the texture, so the pairs of
// triangles it would take are drawn as four.
//
// Blend modes: Normal, None, Add and Multiply map to SDL's blend, none, add and mul modes. Screen is
// a composed mode, src·(1 − dst) + dst on the colour (the source alpha does not weaken it, so it
// suits opaque art; the alpha channel is treated like Normal), where the renderer takes composed
// modes; the software renderer does not, and there Screen falls back to Add, its nearest built-in
// mode.
//
// The software renderer maps texture coordinate 1 onto the last texel's left edge (texel = u·(w − 1),
// so the last column and row are never drawn and images shrink by a texel). Under it every texture
// is stored with one extra column and row repeating its edge, which makes u·w land on the right
// texel while callers keep passing plain 0..1 coordinates. It samples nearest texels only.
//
// Blending is SDL's blend of straight-alpha sources: dst = src·a + dst·(1 − a) for the colour and
// a + dstA·(1 − a) for the alpha. Started from a transparent clear, that keeps premultiplied colour
// in the target, so `readPixels` divides the colour by the alpha wherever a pixel is not opaque and
// hands out straight alpha (a half-transparent red drawn on a transparent clear reads back as
// 0x80FF0000). Opaque frames are unchanged. A None-blended draw stores straight colour itself; over
// a transparent target only its alpha reads back exactly.
//
// Lost textures: the window layer hands every SDL event to `handleEvent`; a render-targets or
// device reset makes `texturesLost()` true once; that call also destroys every texture, since the
// caller creates them all again from their CPU copies. Until it is asked, a texture lost in a device
// reset is recreated by its next `updateTexture`.

#include <SDL.h>

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "runtime/render/RenderBackend.h"

namespace rt {

class SdlRenderBackend : public RenderBackend {
public:
    // A renderer on the window (accelerated with vsync, software as the fallback). The window must
    // outlive the back end.
    static std::unique_ptr<SdlRenderBackend> forWindow(SDL_Window* window, bool vsync = true);
    // SDL's software renderer on a memory surface.
    static std::unique_ptr<SdlRenderBackend> headless();
    // Where a frame of `frameWidth` x `frameHeight` shows on an output of `outWidth` x `outHeight`:
    // as large as fits with its shape kept, centred, the bars on the output's longer side.
    static SDL_Rect fitted(int frameWidth, int frameHeight, int outWidth, int outHeight);

    ~SdlRenderBackend() override;
    SdlRenderBackend(const SdlRenderBackend&) = delete;
    SdlRenderBackend& operator=(const SdlRenderBackend&) = delete;

    std::string name() const override;

    TextureId createTexture(const Bitmap& pixels, bool smoothing = true) override;
    TextureId createTextureInPlace(int width, int height, const PixelWriter& write,
                                   bool smoothing = true) override;
    void updateTexture(TextureId id, const Bitmap& pixels) override;
    void destroyTexture(TextureId id) override;

    void beginFrame(int width, int height, uint32_t clearArgb) override;
    void draw(const DrawBatch& batch) override;
    void endFrame() override;

    Bitmap readPixels() override;

    bool texturesLost() override;
    int drawCalls() const override { return _drawCalls; }

    // Watches for render resets; any other event is ignored.
    void handleEvent(const SDL_Event& event);

    bool isHeadless() const { return _window == nullptr; }
    int textureCount() const { return static_cast<int>(_textures.size()); }

private:
    struct TextureEntry {
        SDL_Texture* texture = nullptr;
        int width = 0;
        int height = 0;
        bool smoothing = true;
        bool stale = false;  // lost in a device reset: recreated on the next update
    };

    SdlRenderBackend() = default;
    SDL_Texture* makeTexture(const Bitmap& pixels, bool smoothing);
    void upload(SDL_Texture* texture, const Bitmap& pixels);
    bool ensureFrameTarget(int width, int height);
    bool applyBlend(SDL_Texture* texture, BlendMode mode);
    void drawSoftware(const DrawBatch& batch, SDL_Texture* texture, const TextureEntry* entry);
    void drawPieces(SDL_Texture* texture);

    SDL_Window* _window = nullptr;
    SDL_Surface* _surface = nullptr;  // headless only
    SDL_Renderer* _renderer = nullptr;
    SDL_Texture* _frame = nullptr;  // offscreen target of the stage size
    int _frameWidth = 0;
    int _frameHeight = 0;
    bool _inFrame = false;
    bool _hasFrame = false;
    bool _lost = false;
    int _drawCalls = 0;
    SDL_BlendMode _screenMode = SDL_BLENDMODE_ADD;
    TextureId _nextId = 1;
    std::unordered_map<TextureId, TextureEntry> _textures;
    int _targetWidth = 0;  // the stage size of the frame being drawn
    int _targetHeight = 0;
    bool _software = false;  // SDL's software renderer: padded textures, batches cut up
    std::vector<SDL_Vertex> _scratch;
    std::vector<Vertex> _pieces;
    std::vector<uint32_t> _padScratch;
};

}  // namespace rt
