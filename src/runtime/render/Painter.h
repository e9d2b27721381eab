#pragma once

// Turns what display objects emit into batches for a back end. Display objects walk themselves
// (DisplayObject::render); the painter keeps the state along the way — the transform to the back
// end's pixels, the product of the clamped alphas of the ancestors, the blend mode, the clip — and
// merges quads of one texture, blend mode and clip into one DrawBatch. Consecutive quads always
// merge; a quad may also join an earlier batch of its kind when it overlaps nothing drawn since
// (the batches in between, looked back a few batches and a bounded number of quads), so a small
// quad of another sheet between two runs of one sheet costs one batch, not two. Overlap is judged
// on the quads' bounding boxes in the back end's pixels.
//
// Textures are uploaded to the back end the first time they are drawn, again when their pixels
// change or the back end lost them, and destroyed once their root texture is gone.
//
// A filtered object is rendered, in its own space at the filter's resolution, into a bitmap on an
// offscreen back end (the software one unless `setOffscreenFactory` says otherwise), passed through
// its filter and kept as a texture until the object's content or the filter changes; it is drawn
// with the filter's alpha, so tweening that alpha never redoes the filter. Moving, scaling or fading
// the object itself does not redo it either. The offscreen back end lives as long as the painter, so
// the textures a filtered object draws are uploaded to it once, not at every redo.
//
// A back end that also implements QuadObserver (the recording one) is told about every quad.

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "runtime/display/Matrix.h"
#include "runtime/display/Rect.h"
#include "runtime/render/Bitmap.h"
#include "runtime/render/RenderBackend.h"

namespace rt {

class DisplayObject;
class Texture;

// One quad as the painter sent it, for tests.
struct QuadRecord {
    const Texture* texture = nullptr;
    TextureId textureId = 0;
    Rect region;               // in the root texture's pixels; empty without a texture
    Matrix transform;          // the object's local space to the back end's pixels
    float alpha = 1;           // the product of the clamped alphas
    uint32_t tint = 0xFFFFFF;  // colour of the first vertex
    BlendMode blend = BlendMode::Normal;
    std::optional<ClipRect> clip;
    std::string objectName;
    std::array<Vertex, 4>
        vertices;  // in the back end's pixels: top left, top right, bottom left, bottom right
};

class QuadObserver {
public:
    virtual ~QuadObserver() = default;
    virtual void onQuad(const QuadRecord& quad) = 0;
};

class Painter {
public:
    using BackendFactory = std::function<std::unique_ptr<RenderBackend>()>;

    // The back end must outlive the painter.
    explicit Painter(RenderBackend& backend);
    ~Painter();
    Painter(const Painter&) = delete;
    Painter& operator=(const Painter&) = delete;

    RenderBackend& backend() { return _backend; }

    // `stageToFrame` maps stage coordinates onto the frame's pixels (a frame drawn smaller than the
    // stage scales it down).
    void beginFrame(int width, int height, uint32_t clearArgb, const Matrix& stageToFrame = {});
    void endFrame();

    // Draws an object (skipped when invisible or fully transparent) with its transform, alpha,
    // blend mode and filter on top of the current state.
    void drawObject(DisplayObject& object);

    // Called by display objects: a quad in the current object's local space. Texture coordinates are
    // 0..1 across the texture; vertex colours are straight ARGB. A null texture draws colour only.
    void addQuad(const Texture* texture, const std::array<Vertex, 4>& local);
    // Narrows the clip by a rectangle in stage coordinates until the current object is done.
    void intersectClip(const Rect& stageRect);
    // True when the current clip leaves nothing to draw.
    bool clippedAway() const;

    // Sends the pending batch.
    void flush();
    // Batches sent since beginFrame.
    int drawCalls() const { return _drawCalls; }

    // Where the back ends for filters come from; new painters start with the default one (the
    // software back end when none was set; an empty factory draws filtered objects unfiltered).
    void setOffscreenFactory(BackendFactory factory);
    static void setDefaultOffscreenFactory(BackendFactory factory);

    // The back end's id of a texture, uploading it if needed; 0 for a disposed texture.
    TextureId textureIdFor(const Texture& texture);
    // What this painter holds uploaded now (its filters' offscreen painter included), for memory
    // figures: textures, and their pixels' bytes at four bytes a pixel.
    struct UploadTotals {
        size_t textures = 0;
        size_t bytes = 0;
    };
    UploadTotals uploadTotals() const;

    // Renders an object where it would appear on the stage into a (width x height) frame cleared to
    // `clearArgb` (opaque black by default; 0 for transparent) and reads the pixels back.
    static Bitmap renderToBitmap(DisplayObject& object, RenderBackend& backend, int width, int height,
                                 uint32_t clearArgb = 0xFF000000);

private:
    struct State {
        Matrix matrix;  // current object's space to back-end pixels
        float alpha = 1;
        BlendMode blend = BlendMode::Normal;
        std::optional<Rect> clip;  // in back-end pixels
        const std::string* name = nullptr;
    };
    struct Upload {
        TextureId id = 0;
        uint64_t version = 0;
        std::weak_ptr<const void> alive;
        size_t bytes = 0;
    };
    void drawFiltered(DisplayObject& object);
    std::optional<ClipRect> currentClip() const;
    void sweepUploads();

    struct Offscreen {
        std::unique_ptr<RenderBackend> backend;
        std::unique_ptr<Painter> painter;  // declared after its back end: goes first
    };
    RenderBackend& _backend;
    QuadObserver* _observer = nullptr;
    BackendFactory _offscreenFactory;
    std::unique_ptr<Offscreen> _offscreen;
    State _state;
    Matrix _stageToTarget;
    std::unordered_map<uint64_t, Upload> _uploads;
    // The pending batches, in drawing order; the first `_pending` of `_batches` are in use (the
    // rest keep their storage for the next frame).
    struct Batch {
        TextureId texture = 0;
        BlendMode blend = BlendMode::Normal;
        std::optional<ClipRect> clip;
        std::vector<Vertex> vertices;
        std::vector<int> indices;
        std::vector<Rect> quads;  // each quad's bounding box in back-end pixels
    };
    Batch& batchFor(TextureId texture, BlendMode blend, const std::optional<ClipRect>& clip,
                    const Rect& bounds);
    std::vector<Batch> _batches;
    size_t _pending = 0;
    int _drawCalls = 0;
};

}  // namespace rt
