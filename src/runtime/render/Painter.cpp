/*
 * Turns display objects into batches of quads for a RenderBackend. drawObject folds an object's
 * matrix, alpha and blend mode into _state and lets it render; quads given to addQuad take that
 * state, get a texture id from textureIdFor and join a batch, and flush sends the batches in
 * order. An object with a filter goes through drawFiltered, which renders it with a second,
 * offscreen painter, filters the pixels and draws the cached result as one quad. Drawing belongs
 * between beginFrame, which resets the state, and endFrame, which flushes and drops uploads of
 * dead textures.
 */
#include "runtime/render/Painter.h"

#include <algorithm>
#include <cmath>

#include "runtime/display/DisplayObjectContainer.h"
#include "runtime/display/Texture.h"

namespace rt {

namespace {
// A static inside a function is built on first use, so a default can be set even while other
// globals are still being initialised.
Painter::BackendFactory& defaultOffscreenFactory() {
    static Painter::BackendFactory factory;
    return factory;
}

uint32_t withAlpha(uint32_t argb, float alpha) {
    float a = static_cast<float>(argb >> 24) * alpha;
    // Adding 0.5 rounds to nearest: alpha 255 at 0.5 is 127.5 and becomes 128.
    auto byte = static_cast<uint32_t>(std::clamp(a, 0.0f, 255.0f) + 0.5f);
    return (std::min(byte, 255u) << 24) | (argb & 0xFFFFFF);
}

constexpr int MAX_FILTER_SIZE = 4096;

// Blending onto a transparent target leaves colours multiplied by their alpha (straight-alpha
// "over" onto nothing); filters work on straight alpha, so divide it out again.
void unpremultiply(Bitmap& bitmap) {
    uint32_t* p = bitmap.data();
    size_t n = static_cast<size_t>(bitmap.width()) * static_cast<size_t>(bitmap.height());
    for (size_t i = 0; i < n; ++i) {
        uint32_t a = p[i] >> 24;
        if (a == 0 || a == 255) continue;
        // With alpha 128 a stored 64 becomes (16320 + 64) / 128 = 128. The cap is for a channel
        // that rounding left above its alpha.
        auto channel = [a](uint32_t c) { return std::min<uint32_t>(255, (c * 255 + a / 2) / a); };
        uint32_t r = channel((p[i] >> 16) & 0xFF), g = channel((p[i] >> 8) & 0xFF), b = channel(p[i] & 0xFF);
        p[i] = (a << 24) | (r << 16) | (g << 8) | b;
    }
}
}  // namespace

// The default factory is copied here, so changing it later affects only painters built afterwards.
// _observer is null unless the backend also implements QuadObserver.
Painter::Painter(RenderBackend& backend)
    : _backend(backend),
      _observer(dynamic_cast<QuadObserver*>(&backend)),
      _offscreenFactory(defaultOffscreenFactory()) {
    if (!_offscreenFactory) _offscreenFactory = createSoftwareBackend;
}

// The uploads belong to this painter but live in the backend, which must therefore outlive it.
Painter::~Painter() {
    for (auto& [serial, upload] : _uploads) _backend.destroyTexture(upload.id);
}

// The offscreen painter is dropped because its backend came from the old factory. With an empty
// factory, drawObject renders filtered objects without their filter.
void Painter::setOffscreenFactory(BackendFactory factory) {
    _offscreenFactory = std::move(factory);
    _offscreen.reset();
}

void Painter::setDefaultOffscreenFactory(BackendFactory factory) {
    defaultOffscreenFactory() = std::move(factory);
}

void Painter::beginFrame(int width, int height, uint32_t clearArgb, const Matrix& stageToFrame) {
    if (_backend.texturesLost()) {
        // Every upload is gone with the device: release the ids and upload again on first use.
        for (auto& [serial, upload] : _uploads) _backend.destroyTexture(upload.id);
        _uploads.clear();
    }
    _state = {};
    _state.matrix = stageToFrame;
    _stageToTarget = stageToFrame;
    _drawCalls = 0;
    _pending = 0;
    _backend.beginFrame(width, height, clearArgb);
}

void Painter::endFrame() {
    // Pending batches hold texture ids, so they must be drawn before the frame ends and before the
    // sweep destroys any of those textures.
    flush();
    _backend.endFrame();
    sweepUploads();
    // The offscreen painter has frames of its own only when a filter is redone; without this its
    // dead uploads would stay until then.
    if (_offscreen) _offscreen->painter->sweepUploads();
}

void Painter::sweepUploads() {
    for (auto it = _uploads.begin(); it != _uploads.end();) {
        if (it->second.alive.expired()) {
            _backend.destroyTexture(it->second.id);
            it = _uploads.erase(it);
        } else {
            ++it;
        }
    }
}

// Returns the backend's id for a texture, uploading it on first use and again when its version
// changes. 0 means there is nothing to draw, and addQuad then skips the quad.
TextureId Painter::textureIdFor(const Texture& texture) {
    if (texture.isDisposed()) return 0;
    auto it = _uploads.find(texture.serial());
    if (it != _uploads.end()) {
        if (it->second.version == texture.version() && !it->second.alive.expired()) return it->second.id;
        flush();  // pending batches may still draw the old upload
        _backend.destroyTexture(it->second.id);
        _uploads.erase(it);
    }
    if (const PixelWriter* writer = texture.pixelWriter()) {
        // Written straight into the upload: the pixels are never decoded into a CPU copy beside it.
        const Rect size = texture.root().region();
        const int w = static_cast<int>(size.width), h = static_cast<int>(size.height);
        bool writerFailed = false;
        auto write = [&](uint32_t* rows, int pitch) {
            try {
                (*writer)(rows, pitch);
            } catch (...) {
                // Tells a failing pixel source, which only leaves this texture undrawn, from a
                // failure of the backend itself, which is passed on to the caller.
                writerFailed = true;
                throw;
            }
        };
        Upload upload;
        try {
            upload.id = _backend.createTextureInPlace(w, h, write, texture.smoothing());
        } catch (...) {
            if (!writerFailed) throw;
            texture.forgetSource();  // as a failing source: nothing is drawn until new pixels come
            return 0;
        }
        upload.version = texture.version();
        upload.alive = texture.liveness();
        upload.bytes = static_cast<size_t>(w) * static_cast<size_t>(h) * 4;
        _uploads[texture.serial()] = upload;
        return upload.id;
    }
    // Textures without a writer hand over decoded pixels instead.
    const Bitmap& pixels = texture.pixels();
    if (pixels.empty()) return 0;
    Upload upload;
    upload.id = _backend.createTexture(pixels, texture.smoothing());
    upload.version = texture.version();
    upload.alive = texture.liveness();
    upload.bytes = static_cast<size_t>(pixels.width()) * static_cast<size_t>(pixels.height()) * 4;
    _uploads[texture.serial()] = upload;
    texture.releasePixels();  // the upload is the copy now, when the texture can be restored
    return upload.id;
}

Painter::UploadTotals Painter::uploadTotals() const {
    UploadTotals totals;
    for (const auto& [serial, upload] : _uploads) {
        if (upload.alive.expired()) continue;  // destroyed at the next frame's end
        ++totals.textures;
        totals.bytes += upload.bytes;
    }
    if (_offscreen) {
        // The offscreen painter may hold another one for nested filters, so the call recurses
        // through them all.
        UploadTotals inner = _offscreen->painter->uploadTotals();
        totals.textures += inner.textures;
        totals.bytes += inner.bytes;
    }
    return totals;
}

void Painter::drawObject(DisplayObject& object) {
    if (!object.visible()) return;
    float alpha = std::clamp(object.alpha(), 0.0f, 1.0f);
    if (alpha <= 0) return;
    // Saving the whole state undoes everything the object and its children change, including clips
    // from intersectClip. Alpha multiplies down the tree (0.5 inside 0.5 draws at 0.25), while a
    // blend mode is inherited until an object sets its own.
    State saved = _state;
    _state.matrix = object.transformationMatrix().appended(_state.matrix);
    _state.alpha *= alpha;
    if (object.blendMode()) _state.blend = *object.blendMode();
    _state.name = &object.name();
    if (object.filter() && _offscreenFactory) {
        drawFiltered(object);
    } else {
        object.render(*this);
    }
    _state = saved;
}

void Painter::intersectClip(const Rect& stageRect) {
    // Clips are kept in target pixels, so nested ones can be intersected whatever the matrices of
    // the objects that set them.
    Rect r = _stageToTarget.transformRect(stageRect);
    _state.clip = _state.clip ? _state.clip->intersection(r) : r;
}

bool Painter::clippedAway() const {
    return _state.clip && _state.clip->empty();
}

std::optional<ClipRect> Painter::currentClip() const {
    if (!_state.clip) return std::nullopt;
    const Rect& r = *_state.clip;
    // Rounds outwards so that partly covered pixels stay in: 10.4 to 20.2 becomes x 10 and width
    // 11.
    int x = static_cast<int>(std::floor(r.x)), y = static_cast<int>(std::floor(r.y));
    int right = static_cast<int>(std::ceil(r.right())), bottom = static_cast<int>(std::ceil(r.bottom()));
    return ClipRect{x, y, std::max(0, right - x), std::max(0, bottom - y)};
}

void Painter::addQuad(const Texture* texture, const std::array<Vertex, 4>& local) {
    if (clippedAway()) return;
    TextureId id = 0;
    if (texture) {
        // Must come before batchFor: replacing a stale upload flushes, which would empty the batch
        // this quad is about to join.
        id = textureIdFor(*texture);
        if (id == 0) return;
    }
    std::optional<ClipRect> clip = currentClip();
    std::array<Vertex, 4> out;
    for (int i = 0; i < 4; ++i) {
        Point p = _state.matrix.transformPoint({local[i].x, local[i].y});
        Point uv = texture ? texture->mapUV({local[i].u, local[i].v}) : Point{local[i].u, local[i].v};
        out[i] = Vertex{p.x, p.y, uv.x, uv.y, withAlpha(local[i].color, _state.alpha)};
    }
    if (_observer) {
        QuadRecord rec;
        rec.texture = texture;
        rec.textureId = id;
        if (texture) rec.region = texture->region();
        rec.transform = _state.matrix;
        rec.alpha = _state.alpha;
        // Only the first corner's colour is recorded as the tint; the vertices carry all four.
        rec.tint = local[0].color & 0xFFFFFF;
        rec.blend = _state.blend;
        rec.clip = clip;
        if (_state.name) rec.objectName = *_state.name;
        rec.vertices = out;
        _observer->onQuad(rec);
    }
    float left = out[0].x, right = out[0].x, top = out[0].y, bottom = out[0].y;
    for (const Vertex& v : out) {
        left = std::min(left, v.x);
        right = std::max(right, v.x);
        top = std::min(top, v.y);
        bottom = std::max(bottom, v.y);
    }
    Rect bounds{left, top, right - left, bottom - top};
    Batch& batch = batchFor(id, _state.blend, clip, bounds);
    int base = static_cast<int>(batch.vertices.size());
    batch.vertices.insert(batch.vertices.end(), out.begin(), out.end());
    // Two triangles share the edge between corners 1 and 2, with corners ordered top left, top
    // right, bottom left, bottom right. The second quad of a batch has base 4 and gets 4, 5, 6, 5,
    // 7, 6.
    for (int i : {0, 1, 2, 1, 3, 2}) batch.indices.push_back(base + i);
    batch.quads.push_back(bounds);
}

namespace {
// How far back a quad may look for a batch of its kind, in batches and in quads it must miss.
constexpr size_t LOOK_BACK_BATCHES = 8;
constexpr size_t LOOK_BACK_QUADS = 128;

// True when the boxes share a pixel or lie within a pixel of each other (rasterising and filtering
// may reach that far past an edge).
bool near(const Rect& a, const Rect& b) {
    return a.x < b.right() + 1 && b.x < a.right() + 1 && a.y < b.bottom() + 1 && b.y < a.bottom() + 1;
}
}  // namespace

// Finds a batch for a quad without changing what is seen, to save draw calls. If quads use
// textures A, B, A and the third is not near the second, it joins the first batch and two draws do
// instead of three. Failing that, it opens a new batch at the end.
Painter::Batch& Painter::batchFor(TextureId texture, BlendMode blend, const std::optional<ClipRect>& clip,
                                  const Rect& bounds) {
    auto sameKind = [&](const Batch& b) {
        return b.texture == texture && b.blend == blend && b.clip == clip;
    };
    size_t passed = 0;
    for (size_t k = _pending; k > 0 && _pending - k < LOOK_BACK_BATCHES; --k) {
        Batch& candidate = _batches[k - 1];
        // Checked before this batch's quads are counted or compared: within its own batch the new
        // quad still comes last and lands on top.
        if (sameKind(candidate)) return candidate;
        // Joining an earlier batch draws the quad below this one's: it must miss all of them.
        passed += candidate.quads.size();
        if (passed > LOOK_BACK_QUADS) break;
        if (std::any_of(candidate.quads.begin(), candidate.quads.end(),
                        [&](const Rect& q) { return near(q, bounds); }))
            break;
    }
    // Slots past _pending are left from earlier flushes; reusing them keeps the memory their
    // vectors have already allocated.
    if (_pending == _batches.size()) _batches.emplace_back();
    Batch& fresh = _batches[_pending++];
    fresh.texture = texture;
    fresh.blend = blend;
    fresh.clip = clip;
    fresh.vertices.clear();
    fresh.indices.clear();
    fresh.quads.clear();
    return fresh;
}

void Painter::flush() {
    for (size_t k = 0; k < _pending; ++k) {
        const Batch& b = _batches[k];
        DrawBatch batch;
        batch.texture = b.texture;
        batch.blend = b.blend;
        batch.clip = b.clip;
        batch.vertices = b.vertices;
        batch.indices = b.indices;
        _backend.draw(batch);
        ++_drawCalls;
    }
    // Only the count is reset; batchFor clears a slot when it takes it again.
    _pending = 0;
}

// Draws an object through its filter. The filtered pixels are kept in the object's cache and
// redone only when its content stamp, the filter's version or the filter itself changes. The
// filter's address is compared too, since two filters can have equal versions.
void Painter::drawFiltered(DisplayObject& object) {
    FragmentFilter& filter = *object.filter();
    auto& cache = object.filterCache();
    if (!cache.texture || cache.contentStamp != object.contentStamp() ||
        cache.filterVersion != filter.version() || cache.filter != &filter) {
        // Cleared first, so the early returns below leave no outdated texture behind and the next
        // draw tries again.
        cache = {};
        Rect bounds = object.getBounds(&object);
        float res = filter.resolution() > 0 ? filter.resolution() : 1;
        int w = static_cast<int>(std::ceil(bounds.width * res)),
            h = static_cast<int>(std::ceil(bounds.height * res));
        if (w <= 0 || h <= 0) return;
        // The scale stays the same, so what lies beyond the limit is cut off, not shrunk.
        w = std::min(w, MAX_FILTER_SIZE);
        h = std::min(h, MAX_FILTER_SIZE);
        Bitmap source;
        {
            if (!_offscreen) {
                _offscreen = std::make_unique<Offscreen>();
                _offscreen->backend = _offscreenFactory();
                _offscreen->painter = std::make_unique<Painter>(*_offscreen->backend);
                // Objects with filters inside this one then use the same kind of backend, one
                // offscreen painter deeper.
                _offscreen->painter->_offscreenFactory = _offscreenFactory;
            }
            Painter& sub = *_offscreen->painter;
            // Moves the corner of the bounds to (0, 0), then scales: with bounds starting at (-10,
            // -5) and res 2, the local point (0, 0) lands on (20, 10).
            Matrix base = Matrix::translation(-bounds.x, -bounds.y).appended(Matrix::scaling(res, res));
            sub.beginFrame(w, h, 0);
            // Set after beginFrame, which resets the state.
            sub._state.matrix = base;
            // Clips arrive in stage coordinates, so they are first taken back into the object's
            // own space and then through the same base matrix.
            sub._stageToTarget = object.getTransformationMatrix(nullptr).inverted().appended(base);
            // render rather than drawObject, which would run the filter again without end and
            // apply the object's matrix and alpha a second time.
            object.render(sub);
            sub.endFrame();
            source = _offscreen->backend->readPixels();
        }
        unpremultiply(source);
        FragmentFilter::Result result =
            filter.keepsObjectOnTop() ? filter.applyEffect(source) : filter.apply(source);
        if (result.bitmap.empty()) return;
        // Back from bitmap pixels to local units: an offset of -5 at resolution 0.5 is 10 units
        // outside the bounds.
        cache.localRect = {bounds.x + static_cast<float>(result.offsetX) / res,
                           bounds.y + static_cast<float>(result.offsetY) / res,
                           static_cast<float>(result.bitmap.width()) / res,
                           static_cast<float>(result.bitmap.height()) / res};
        cache.texture = Texture::fromBitmap(std::move(result.bitmap));
        cache.contentStamp = object.contentStamp();
        cache.filterVersion = filter.version();
        cache.filter = &filter;
    }
    float savedAlpha = _state.alpha;
    // Applied at draw time, outside the cache, and restored below so that an object kept on top is
    // not faded with its effect.
    _state.alpha *= std::clamp(filter.alpha(), 0.0f, 1.0f);
    const Rect& r = cache.localRect;
    std::array<Vertex, 4> v{Vertex{r.x, r.y, 0, 0}, Vertex{r.right(), r.y, 1, 0},
                            Vertex{r.x, r.bottom(), 0, 1}, Vertex{r.right(), r.bottom(), 1, 1}};
    if (_state.alpha > 0) addQuad(cache.texture.get(), v);
    _state.alpha = savedAlpha;
    if (filter.keepsObjectOnTop()) object.render(*this);
}

// Draws one object in a frame of its own and reads it back. Starting from the parent's matrix puts
// it where it stands on the stage; the parents' alpha, blend mode and clips are not applied. The
// temporary painter destroys its uploads on return, after the pixels have been read.
Bitmap Painter::renderToBitmap(DisplayObject& object, RenderBackend& backend, int width, int height,
                               uint32_t clearArgb) {
    Painter painter(backend);
    painter.beginFrame(width, height, clearArgb);
    if (object.parent())
        painter._state.matrix =
            static_cast<DisplayObject*>(object.parent())->getTransformationMatrix(nullptr);
    painter.drawObject(object);
    painter.endFrame();
    return backend.readPixels();
}

}  // namespace rt
