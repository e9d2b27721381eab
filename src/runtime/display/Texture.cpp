/*
 * Keeps pixel storage in root textures and lets sub-textures be mere rectangles that find their
 * root through the parent chain. Regions are stored in root pixels, so lookups need one walk to
 * the root and no adding up of offsets. Painters learn of changes through three values of the
 * root: the serial says which texture it is, the version rises with new pixels, and the liveness
 * token expires on disposal. Root pixels may be absent for a while, and `pixels` then fills them
 * from the source.
 */
#include "runtime/display/Texture.h"

#include <cmath>
#include <stdexcept>

namespace rt {

namespace {
uint64_t nextSerial() {
    static uint64_t serial = 0;
    return ++serial;
}
}  // namespace

std::shared_ptr<Texture> Texture::fromBitmap(Bitmap bitmap, TextureOptions options) {
    // Written as a negation so that NaN is refused too.
    if (!(options.scale > 0)) throw std::invalid_argument("[Texture] scale must be positive");
    std::shared_ptr<Texture> t(new Texture());
    // The size has to be read before the bitmap is moved away on the next line.
    t->_region = {0, 0, static_cast<float>(bitmap.width()), static_cast<float>(bitmap.height())};
    t->_pixels = std::move(bitmap);
    t->_keepBitmap = options.keepBitmap;
    t->_scale = options.scale;
    t->_smoothing = options.smoothing;
    t->_serial = nextSerial();
    // The number held is never read; what counts is when the pointer expires.
    t->_alive = std::make_shared<const int>(0);
    return t;
}

std::shared_ptr<Texture> Texture::fromSource(int width, int height, std::function<Bitmap()> source,
                                             PixelWriter writer, TextureOptions options) {
    if (width <= 0 || height <= 0) throw std::invalid_argument("[Texture] a source needs a positive size");
    options.keepBitmap = false;
    // The empty bitmap yields a 0 by 0 region, so the declared size is set right after. Size
    // queries then work before anything is decoded.
    auto t = fromBitmap(Bitmap(), options);
    t->_region = {0, 0, static_cast<float>(width), static_cast<float>(height)};
    t->_source = std::move(source);
    t->_writer = std::move(writer);
    return t;
}

std::shared_ptr<Texture> Texture::fromTexture(std::shared_ptr<Texture> parent, Rect region,
                                              std::optional<Rect> frame) {
    if (!parent) throw std::invalid_argument("[Texture] a sub-texture needs a parent");
    // Checked against the parent's region, not the whole root, so a nested sub-texture cannot
    // reach its parent's neighbours.
    if (region.x < 0 || region.y < 0 || region.width < 0 || region.height < 0 ||
        region.right() > parent->_region.width || region.bottom() > parent->_region.height)
        throw std::invalid_argument("[Texture] region outside the parent texture");
    std::shared_ptr<Texture> t(new Texture());
    // Shifts the region into root pixels: a region at (10, 20) in a parent lying at (100, 50) is
    // stored at (110, 70).
    t->_region = {parent->_region.x + region.x, parent->_region.y + region.y, region.width, region.height};
    t->_frame = frame;
    t->_parent = std::move(parent);
    return t;
}

std::shared_ptr<Texture> Texture::fromFractions(std::shared_ptr<Texture> parent, Rect f) {
    if (!parent) throw std::invalid_argument("[Texture] a sub-texture needs a parent");
    float w = parent->_region.width, h = parent->_region.height;
    return fromTexture(std::move(parent), {f.x * w, f.y * h, f.width * w, f.height * h});
}

const Texture& Texture::root() const {
    const Texture* t = this;
    while (t->_parent) t = t->_parent.get();
    return *t;
}

Texture& Texture::root() {
    Texture* t = this;
    while (t->_parent) t = t->_parent.get();
    return *t;
}

float Texture::width() const {
    // A region trimmed to 40 pixels with a frame 64 wide at scale 2 is 32 points wide.
    return (_frame ? _frame->width : _region.width) / scale();
}
float Texture::height() const {
    return (_frame ? _frame->height : _region.height) / scale();
}

Rect Texture::regionFractions() const {
    const Texture& r = root();
    float w = static_cast<float>(r._pixels.width()), h = static_cast<float>(r._pixels.height());
    // With no pixels held, released or not yet decoded, the root's region supplies the size. A
    // region (64, 0, 32, 32) in a 128 by 64 root gives (0.5, 0, 0.25, 0.5) either way.
    if (w == 0 || h == 0) {
        w = r._region.width;
        h = r._region.height;
    }
    if (w == 0 || h == 0) return {};
    return {_region.x / w, _region.y / h, _region.width / w, _region.height / h};
}

Point Texture::mapUV(Point uv) const {
    Rect f = regionFractions();
    return {f.x + uv.x * f.width, f.y + uv.y * f.height};
}

const Bitmap* Texture::bitmap() const {
    const Texture& r = root();
    return r._keepBitmap && !r._disposed ? &r._pixels : nullptr;
}

uint32_t Texture::getPixel(float x, float y) const {
    const Bitmap* b = bitmap();
    if (!b) return 0;
    float px = x * scale(), py = y * scale();
    if (_frame) {
        // Moves from frame to region coordinates: with a frame x of -5, pixel 8 becomes 3, while
        // pixel 3 becomes -2, which is trimmed margin and reads as 0 below.
        px += _frame->x;
        py += _frame->y;
    }
    if (px < 0 || py < 0 || px >= _region.width || py >= _region.height) return 0;
    return b->getPixel(static_cast<int>(std::floor(_region.x + px)),
                       static_cast<int>(std::floor(_region.y + py)));
}

const Bitmap& Texture::pixels() const {
    const Texture& r = root();
    if (r._pixels.empty() && r._source && !r._disposed) {
        bool restored = false;
        try {
            Bitmap fresh = r._source();
            // Sub-texture regions were laid out for this size, so an image of another size is
            // refused rather than stretched under them.
            if (fresh.width() == static_cast<int>(r._region.width) &&
                fresh.height() == static_cast<int>(r._region.height)) {
                r._pixels = std::move(fresh);
                restored = true;
            }
        } catch (const std::exception&) {
        }
        // A source that failed once is not asked every frame: the texture draws nothing until new
        // pixels come.
        if (!restored) r.forgetSource();
    }
    return r._pixels;
}

const PixelWriter* Texture::pixelWriter() const {
    const Texture& r = root();
    if (!r._writer || !r._pixels.empty() || r._disposed) return nullptr;
    return &r._writer;
}

void Texture::forgetSource() const {
    const Texture& r = root();
    r._source = nullptr;
    r._writer = nullptr;
}

void Texture::releasePixels() const {
    const Texture& r = root();
    // Without a source the pixels could not be made again, so they stay.
    if (r._source && !r._keepBitmap) r._pixels = Bitmap();
}

void Texture::setPixelSource(PixelSource source) {
    if (!isRoot()) throw std::logic_error("[Texture] only a root texture has its own pixels");
    _source = std::move(source);
    _writer = nullptr;  // it wrote what the old source gave
}

void Texture::setBitmap(Bitmap bitmap) {
    if (!isRoot()) throw std::logic_error("[Texture] only a root texture has its own pixels");
    _region = {0, 0, static_cast<float>(bitmap.width()), static_cast<float>(bitmap.height())};
    _pixels = std::move(bitmap);
    forgetSource();
    _disposed = false;
    // The serial stays the same; the higher version tells painters that their upload is out of
    // date.
    ++_version;
    // Only a disposed root lacks a token. Replacing a live one would make painters take this
    // texture for dead.
    if (!_alive) _alive = std::make_shared<const int>(0);
}

void Texture::dispose() {
    Texture& r = root();
    if (&r != this) return;  // a sub-texture owns nothing
    r._pixels = Bitmap();
    r.forgetSource();
    r._disposed = true;
    r._alive.reset();
}

}  // namespace rt
