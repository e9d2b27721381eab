#pragma once

// A texture: either a root holding a CPU bitmap, or a sub-texture naming a region of its parent.
//
// A root is uploaded lazily: each painter uploads it to its back end the first time it is drawn and
// again whenever its pixels change (`setBitmap`) or the back end lost its textures. A root with a
// pixel source (the bytes it was decoded from, given by whoever decoded it) lets its CPU pixels go
// once a painter has uploaded them (`releasePixels`), so that the upload is the only copy; the next
// upload that needs them (another painter, a device reset) has `pixels()` decode them again from the
// source. A root without a source, or made with `keepBitmap`, keeps its pixels; `bitmap()` hands
// them out only with `keepBitmap` (the pixel hit tests of the game ask for that explicitly).
//
// A sub-texture has a `region` in its parent's pixels and an optional `frame`: the untrimmed
// rectangle relative to the region, as atlases give it (frame x and y are zero or negative). Its
// width and height are the frame's when there is one. Sizes are in points: pixels / scale.
//
// `dispose` releases the pixels and every upload; `setBitmap` on a disposed root brings it back.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "runtime/display/Point.h"
#include "runtime/display/Rect.h"
#include "runtime/render/Bitmap.h"

namespace rt {

struct TextureOptions {
    bool keepBitmap = false;
    float scale = 1;
    bool smoothing = true;
};

class Texture {
public:
    static std::shared_ptr<Texture> fromBitmap(Bitmap bitmap, TextureOptions options = {});
    // A root of the size that holds no CPU pixels: its pixel source gives them when they are asked
    // for, and a painter's upload has the writer put them straight into the upload's own buffer.
    // `keepBitmap` does not apply.
    static std::shared_ptr<Texture> fromSource(int width, int height, std::function<Bitmap()> source,
                                               PixelWriter writer, TextureOptions options = {});
    // `region` is in the parent's pixels (relative to the parent's region); `frame` in this
    // texture's pixels.
    static std::shared_ptr<Texture> fromTexture(std::shared_ptr<Texture> parent, Rect region,
                                                std::optional<Rect> frame = {});
    // A sub-texture whose region is given as fractions (0..1) of the parent's region.
    static std::shared_ptr<Texture> fromFractions(std::shared_ptr<Texture> parent, Rect fractions);

    bool isRoot() const { return !_parent; }
    const std::shared_ptr<Texture>& parent() const { return _parent; }
    const Texture& root() const;
    Texture& root();

    // Points (frame size when there is a frame).
    float width() const;
    float height() const;
    float scale() const { return root()._scale; }
    // The region in the root's pixels.
    Rect region() const { return _region; }
    // The region as fractions of the root's size.
    Rect regionFractions() const;
    const std::optional<Rect>& frame() const { return _frame; }
    bool smoothing() const { return root()._smoothing; }

    // Maps texture coordinates (0..1 across this texture's region) to the root's.
    Point mapUV(Point uv) const;

    // The kept CPU copy of the root's pixels (nullptr unless made with keepBitmap).
    const Bitmap* bitmap() const;
    // The ARGB pixel under a point of this texture (in points, frame included); 0 outside the
    // region, when disposed or without a kept copy.
    uint32_t getPixel(float x, float y) const;

    // Root only: new pixels (reload after dispose, or re-pointing to a fresh decode). The pixel
    // source, if any, goes: it would give the old pixels.
    void setBitmap(Bitmap bitmap);

    // Re-makes a root's pixels. When it throws or gives an image of another size, the texture
    // forgets it and draws nothing until new pixels come (`setBitmap`).
    using PixelSource = std::function<Bitmap()>;
    // Root only.
    void setPixelSource(PixelSource source);
    bool hasPixelSource() const { return static_cast<bool>(root()._source); }
    // True while the root holds its pixels on the CPU.
    bool holdsPixels() const { return !root()._pixels.empty(); }
    // After an upload: a root with a pixel source and without keepBitmap drops its CPU pixels.
    void releasePixels() const;
    // The root's writer while it holds no CPU pixels (none otherwise): an upload can then be made
    // without decoding into a bitmap first. One that failed is forgotten with the source
    // (`forgetSource`), and the texture draws nothing until new pixels come.
    const PixelWriter* pixelWriter() const;
    void forgetSource() const;
    void dispose();
    bool isDisposed() const { return root()._disposed; }

    // Identity and version of the root's pixels, for uploads.
    uint64_t serial() const { return root()._serial; }
    uint64_t version() const { return root()._version; }
    // The root's pixels for uploading, decoded again from the source when they were released (empty
    // once disposed, or when the source fails or gives another size).
    const Bitmap& pixels() const;
    // Expires when the root is disposed or destroyed; painters drop their uploads then.
    std::weak_ptr<const void> liveness() const { return root()._alive; }

    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

private:
    Texture() = default;

    std::shared_ptr<Texture> _parent;
    Rect _region;
    std::optional<Rect> _frame;
    // Root only. The pixels are a cache of the source when there is one: released after an upload and
    // restored by `pixels()`, both from const paths of the painters; a source that fails is dropped
    // there too.
    mutable Bitmap _pixels;
    mutable PixelSource _source;
    mutable PixelWriter _writer;
    bool _keepBitmap = false;
    float _scale = 1;
    bool _smoothing = true;
    bool _disposed = false;
    uint64_t _serial = 0;
    uint64_t _version = 1;
    std::shared_ptr<const int> _alive;
};

}  // namespace rt
