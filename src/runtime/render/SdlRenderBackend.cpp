/*
 * Draws the painter's batches through an SDL renderer, on a window or on a memory surface. A frame
 * runs beginFrame, one draw per batch, then endFrame; where the renderer supports it, the batches
 * land in a target texture of the frame's size, which endFrame fits into the window and readPixels
 * reads back. Textures sit in a table by id that creation, update, drawing and loss all share.
 * With SDL's software renderer they carry one extra edge column and row, and draw hands over to
 * drawSoftware, which copies rectangles directly and clips the remaining triangles.
 */
#include "runtime/render/SdlRenderBackend.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <span>
#include <stdexcept>

#include "runtime/render/SoftwareGeometry.h"

namespace rt {

namespace {

// The casts keep the low eight bits of each shifted value: 0x80FF4020 becomes r 0xFF, g 0x40, b
// 0x20, a 0x80.
SDL_Color toSdlColor(uint32_t argb) {
    return SDL_Color{static_cast<Uint8>(argb >> 16), static_cast<Uint8>(argb >> 8), static_cast<Uint8>(argb),
                     static_cast<Uint8>(argb >> 24)};
}

// Builds the exception but leaves throwing to the caller; the SDL message is read at the moment of
// this call.
std::runtime_error sdlError(const char* what) {
    return std::runtime_error(std::string("[SdlRenderBackend] ") + what + ": " + SDL_GetError());
}

}  // namespace

std::unique_ptr<SdlRenderBackend> SdlRenderBackend::forWindow(SDL_Window* window, bool vsync) {
    if (!window) throw std::invalid_argument("[SdlRenderBackend] no window");
    // Owned from the start, so a throw further down still runs the destructor on whatever was
    // created.
    std::unique_ptr<SdlRenderBackend> backend(new SdlRenderBackend());
    backend->_window = window;
    Uint32 flags = SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE;
    if (vsync) flags |= SDL_RENDERER_PRESENTVSYNC;
    backend->_renderer = SDL_CreateRenderer(window, -1, flags);
    // A machine without a usable accelerated renderer still gets a window, drawn by the CPU.
    if (!backend->_renderer) backend->_renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!backend->_renderer) throw sdlError("cannot create a window renderer");
    SDL_RendererInfo info{};
    // Asks SDL which renderer it really made, because `_software` decides texture padding and the
    // drawing path and has to be settled before the first texture is created.
    if (SDL_GetRendererInfo(backend->_renderer, &info) == 0 && info.name &&
        std::string(info.name) == "software")
        backend->_software = true;
    // Colour becomes src * (1 - dst) + dst, so 0.5 over 0.5 gives 0.75; alpha becomes src + dst *
    // (1 - src), the usual coverage.
    SDL_BlendMode screen = SDL_ComposeCustomBlendMode(
        SDL_BLENDFACTOR_ONE_MINUS_DST_COLOR, SDL_BLENDFACTOR_ONE, SDL_BLENDOPERATION_ADD, SDL_BLENDFACTOR_ONE,
        SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
    // Probe the composed mode once; renderers that refuse it keep Add.
    if (SDL_SetRenderDrawBlendMode(backend->_renderer, screen) == 0) backend->_screenMode = screen;
    // The probe changed the renderer's draw mode, so it is put back to plain blending.
    SDL_SetRenderDrawBlendMode(backend->_renderer, SDL_BLENDMODE_BLEND);
    return backend;
}

// Finds the largest centred area of the output that keeps the frame's shape. An 800x600 frame in a
// 1920x1080 output compares 1152000 with 864000, so it is limited by height: 1440 wide with 240
// pixels free on each side. Sizes below 1 count as 1, which keeps the divisions defined.
SDL_Rect SdlRenderBackend::fitted(int frameWidth, int frameHeight, int outWidth, int outHeight) {
    frameWidth = std::max(frameWidth, 1);
    frameHeight = std::max(frameHeight, 1);
    outWidth = std::max(outWidth, 1);
    outHeight = std::max(outHeight, 1);
    // Compared in integers, so that an output of the frame's own shape has no bar at all.
    int64_t wide = static_cast<int64_t>(outWidth) * frameHeight,
            tall = static_cast<int64_t>(outHeight) * frameWidth;
    SDL_Rect area{0, 0, outWidth, outHeight};
    if (wide > tall) {
        area.w = std::max(
            1, static_cast<int>(std::lround(static_cast<double>(outHeight) * frameWidth / frameHeight)));
        area.x = (outWidth - area.w) / 2;
    } else if (tall > wide) {
        // The output is too tall here: 800x600 in 600x900 becomes 450 high, starting at y 225.
        area.h = std::max(
            1, static_cast<int>(std::lround(static_cast<double>(outWidth) * frameHeight / frameWidth)));
        area.y = (outHeight - area.h) / 2;
    }
    return area;
}

std::unique_ptr<SdlRenderBackend> SdlRenderBackend::headless() {
    std::unique_ptr<SdlRenderBackend> backend(new SdlRenderBackend());
    // One pixel is enough for the surface, since frames are drawn into the target texture that
    // ensureFrameTarget makes at the size asked for.
    backend->_surface = SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!backend->_surface) throw sdlError("cannot create a surface");
    backend->_renderer = SDL_CreateSoftwareRenderer(backend->_surface);
    if (!backend->_renderer) throw sdlError("cannot create a software renderer");
    backend->_software = true;
    return backend;
}

// The order matters: SDL frees a renderer's textures along with it, so they are destroyed first,
// and the software renderer draws on the surface, so the surface goes last. The window is left to
// its owner.
SdlRenderBackend::~SdlRenderBackend() {
    for (auto& [id, entry] : _textures)
        if (entry.texture) SDL_DestroyTexture(entry.texture);
    if (_frame) SDL_DestroyTexture(_frame);
    if (_renderer) SDL_DestroyRenderer(_renderer);
    if (_surface) SDL_FreeSurface(_surface);
}

std::string SdlRenderBackend::name() const {
    if (isHeadless()) return "software";
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(_renderer, &info) == 0 && info.name) return std::string("window:") + info.name;
    return "window";
}

// Fills a texture that makeTexture sized, so both must agree on the padding. `_software` therefore
// must not change while textures exist.
void SdlRenderBackend::upload(SDL_Texture* texture, const Bitmap& pixels) {
    int w = std::max(pixels.width(), 1);
    int h = std::max(pixels.height(), 1);
    if (!_software) {
        if (pixels.empty()) {
            uint32_t clear = 0;
            SDL_UpdateTexture(texture, nullptr, &clear, 4);
        } else {
            SDL_UpdateTexture(texture, nullptr, pixels.data(), w * 4);
        }
        return;
    }
    // One extra column and row repeating the edge (see the header): the pixels go in as they are,
    // then the column of each row's last texel, then the last row with its extra texel once more.
    // Only the edges pass through a scratch buffer, so an upload never holds a second copy of the
    // image.
    size_t pw = static_cast<size_t>(w) + 1;
    // Serves first as the column (h entries) and then as the row (w + 1 entries), so it takes the
    // larger: 9 for a 4x9 image, 10 for a 9x4 one.
    _padScratch.assign(std::max(pw, static_cast<size_t>(h)), 0u);
    if (pixels.empty()) {
        SDL_Rect all{0, 0, static_cast<int>(pw), h + 1};
        std::vector<uint32_t> clear(pw * (static_cast<size_t>(h) + 1), 0u);
        SDL_UpdateTexture(texture, &all, clear.data(), static_cast<int>(pw * 4));
        return;
    }
    const uint32_t* from = pixels.data();
    SDL_Rect body{0, 0, w, h};
    SDL_UpdateTexture(texture, &body, from, w * 4);
    // Collects the last texel of each row; in an image 3 wide, row 1 gives index 1 * 3 + 2 = 5.
    for (int y = 0; y < h; ++y)
        _padScratch[static_cast<size_t>(y)] = from[static_cast<size_t>(y) * w + w - 1];
    SDL_Rect column{w, 0, 1, h};
    // The pitch is 4 bytes because each row of this one-pixel-wide column is a single texel in the
    // scratch buffer.
    SDL_UpdateTexture(texture, &column, _padScratch.data(), 4);
    const uint32_t* last = from + static_cast<size_t>(h - 1) * w;
    std::copy_n(last, w, _padScratch.data());
    // The corner repeats the last texel of the last row, so the bottom right of the padding is
    // filled too.
    _padScratch[static_cast<size_t>(w)] = last[w - 1];
    SDL_Rect row{0, h, static_cast<int>(pw), 1};
    SDL_UpdateTexture(texture, &row, _padScratch.data(), static_cast<int>(pw * 4));
}

// Shared by createTexture and updateTexture. A bitmap without size still gets a texture of at
// least one texel, as SDL refuses zero dimensions.
SDL_Texture* SdlRenderBackend::makeTexture(const Bitmap& pixels, bool smoothing) {
    int pad = _software ? 1 : 0;
    int w = std::max(pixels.width(), 1) + pad;
    int h = std::max(pixels.height(), 1) + pad;
    SDL_Texture* texture =
        SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h);
    if (!texture) throw sdlError("cannot create a texture");
    upload(texture, pixels);
    SDL_SetTextureScaleMode(texture, smoothing ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    return texture;
}

TextureId SdlRenderBackend::createTexture(const Bitmap& pixels, bool smoothing) {
    TextureEntry entry;
    entry.texture = makeTexture(pixels, smoothing);
    // The entry keeps the bitmap's own size without the padding; drawSoftware and updateTexture
    // rely on that.
    entry.width = pixels.width();
    entry.height = pixels.height();
    entry.smoothing = smoothing;
    TextureId id = _nextId++;
    _textures.emplace(id, entry);
    return id;
}

TextureId SdlRenderBackend::createTextureInPlace(int width, int height, const PixelWriter& write,
                                                 bool smoothing) {
    // Only the software renderer hands out its own pixels when a texture is locked; others would
    // keep a staging copy beside the texture for as long as it lives.
    if (!_software || width <= 0 || height <= 0)
        return RenderBackend::createTextureInPlace(width, height, write, smoothing);
    // Streaming access is what allows the lock below; SDL does not lock static textures.
    SDL_Texture* texture = SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                             width + 1, height + 1);
    if (!texture) throw sdlError("cannot create a texture");
    void* locked = nullptr;
    int pitchBytes = 0;
    if (SDL_LockTexture(texture, nullptr, &locked, &pitchBytes) != 0) {
        SDL_DestroyTexture(texture);
        throw sdlError("cannot lock a texture");
    }
    auto* rows = static_cast<uint32_t*>(locked);
    // SDL reports the pitch in bytes while the writer counts in pixels. The rows are at least
    // width + 1 pixels apart, so a writer has to step by the pitch it is given and not by the
    // width.
    const size_t pitch = static_cast<size_t>(pitchBytes) / 4;
    try {
        write(rows, static_cast<int>(pitch));
    } catch (...) {
        // A throwing writer must not leak a locked texture; no id has been taken at this point, so
        // the table is unchanged.
        SDL_UnlockTexture(texture);
        SDL_DestroyTexture(texture);
        throw;
    }
    // The extra column and row repeating the edge, as `upload` makes them.
    const size_t w = static_cast<size_t>(width), h = static_cast<size_t>(height);
    // The column is filled before the row, because the row copy takes w + 1 texels and so carries
    // the corner along. For a 2x2 image with a pitch of 3, index 2 takes index 1, index 5 takes
    // index 4, then 3..5 are copied to 6..8.
    for (size_t y = 0; y < h; ++y) rows[y * pitch + w] = rows[y * pitch + w - 1];
    std::copy(rows + (h - 1) * pitch, rows + (h - 1) * pitch + w + 1, rows + h * pitch);
    SDL_UnlockTexture(texture);
    SDL_SetTextureScaleMode(texture, smoothing ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    TextureEntry entry;
    entry.texture = texture;
    entry.width = width;
    entry.height = height;
    entry.smoothing = smoothing;
    TextureId id = _nextId++;
    _textures.emplace(id, entry);
    return id;
}

void SdlRenderBackend::updateTexture(TextureId id, const Bitmap& pixels) {
    auto it = _textures.find(id);
    if (it == _textures.end())
        throw std::invalid_argument("[SdlRenderBackend] unknown texture " + std::to_string(id));
    TextureEntry& entry = it->second;
    // A stale texture or one of another size cannot be refilled, so a new one takes its place
    // under the same id and with the same smoothing; ids held by callers stay valid.
    if (entry.stale || entry.width != pixels.width() || entry.height != pixels.height() || pixels.empty()) {
        // Made before the old texture is destroyed: if this throws, the entry still holds what it
        // had.
        SDL_Texture* fresh = makeTexture(pixels, entry.smoothing);
        if (entry.texture) SDL_DestroyTexture(entry.texture);
        entry.texture = fresh;
        entry.width = pixels.width();
        entry.height = pixels.height();
        entry.stale = false;
        return;
    }
    upload(entry.texture, pixels);
}

// An unknown id is ignored, so destroying an id that texturesLost already dropped does no harm.
void SdlRenderBackend::destroyTexture(TextureId id) {
    auto it = _textures.find(id);
    if (it == _textures.end()) return;
    if (it->second.texture) SDL_DestroyTexture(it->second.texture);
    _textures.erase(it);
}

// Keeps the target texture from frame to frame and makes a new one only when the size changes. On
// failure `_frame` stays null, and beginFrame and endFrame take that as drawing straight to the
// window.
bool SdlRenderBackend::ensureFrameTarget(int width, int height) {
    if (_frame && _frameWidth == width && _frameHeight == height) return true;
    if (_frame) SDL_DestroyTexture(_frame);
    _frame = nullptr;
    // The last finished frame went with the old target, so readPixels has nothing to return until
    // the next endFrame.
    _hasFrame = false;
    if (!SDL_RenderTargetSupported(_renderer)) return false;
    _frame = SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height);
    if (!_frame) return false;
    _frameWidth = width;
    _frameHeight = height;
    return true;
}

void SdlRenderBackend::beginFrame(int width, int height, uint32_t clearArgb) {
    if (_inFrame) throw std::logic_error("[SdlRenderBackend] beginFrame inside a frame");
    width = std::max(width, 1);
    height = std::max(height, 1);
    _inFrame = true;
    _drawCalls = 0;
    _targetWidth = width;
    _targetHeight = height;
    if (ensureFrameTarget(width, height)) {
        SDL_SetRenderTarget(_renderer, _frame);
        SDL_RenderSetScale(_renderer, 1.0f, 1.0f);
    } else {
        // No offscreen targets: draw straight to the window, fitted to it as a frame would be.
        SDL_SetRenderTarget(_renderer, nullptr);
        int outW = 0, outH = 0;
        SDL_GetRendererOutputSize(_renderer, &outW, &outH);
        SDL_Rect area = fitted(width, height, outW, outH);
        SDL_RenderSetViewport(_renderer, &area);
        // Batches keep using frame pixels; the scale maps them to the fitted area, so an area 1440
        // wide for a frame of 800 scales by 1.8.
        SDL_RenderSetScale(_renderer, static_cast<float>(area.w) / width,
                           static_cast<float>(area.h) / height);
    }
    // A scissor left by an earlier batch would otherwise still be set when the new frame starts.
    SDL_RenderSetClipRect(_renderer, nullptr);
    SDL_Color c = toSdlColor(clearArgb);
    SDL_SetRenderDrawColor(_renderer, c.r, c.g, c.b, c.a);
    SDL_RenderClear(_renderer);
}

// The mode is set on the texture when there is one and on the renderer otherwise, since SDL takes
// it from there for untextured drawing. Returns false when SDL refuses the mode.
bool SdlRenderBackend::applyBlend(SDL_Texture* texture, BlendMode mode) {
    SDL_BlendMode sdl = SDL_BLENDMODE_BLEND;
    switch (mode) {
        case BlendMode::Normal:
            sdl = SDL_BLENDMODE_BLEND;
            break;
        case BlendMode::None:
            sdl = SDL_BLENDMODE_NONE;
            break;
        case BlendMode::Add:
            sdl = SDL_BLENDMODE_ADD;
            break;
        case BlendMode::Multiply:
            sdl = SDL_BLENDMODE_MUL;
            break;
        case BlendMode::Screen:
            sdl = _screenMode;
            break;
    }
    int rc = texture ? SDL_SetTextureBlendMode(texture, sdl) : SDL_SetRenderDrawBlendMode(_renderer, sdl);
    return rc == 0;
}

void SdlRenderBackend::draw(const DrawBatch& batch) {
    if (!_inFrame) throw std::logic_error("[SdlRenderBackend] draw outside a frame");
    if (batch.vertices.empty()) return;
    SDL_Texture* texture = nullptr;
    const TextureEntry* entry = nullptr;
    if (batch.texture != 0) {
        auto it = _textures.find(batch.texture);
        // An unknown, destroyed or stale id drops the batch quietly instead of throwing, so a
        // frame drawn between a device reset and the new uploads merely lacks those quads.
        if (it == _textures.end() || !it->second.texture || it->second.stale) return;  // nothing to draw
        entry = &it->second;
        texture = entry->texture;
    }
    // A renderer that does not support the mode asked for draws the batch additively.
    if (!applyBlend(texture, batch.blend)) applyBlend(texture, BlendMode::Add);

    if (batch.clip) {
        SDL_Rect rect{batch.clip->x, batch.clip->y, std::max(batch.clip->width, 0),
                      std::max(batch.clip->height, 0)};
        if (rect.w == 0 || rect.h == 0) return;  // an empty scissor hides everything
        SDL_RenderSetClipRect(_renderer, &rect);
    } else {
        SDL_RenderSetClipRect(_renderer, nullptr);
    }
    // Batches dropped above are not counted, but on the software path one whose clip misses the
    // target still is.
    ++_drawCalls;
    if (_software) {
        drawSoftware(batch, texture, entry);
        return;
    }

    _scratch.resize(batch.vertices.size());
    for (size_t i = 0; i < batch.vertices.size(); ++i) {
        const Vertex& v = batch.vertices[i];
        _scratch[i] = SDL_Vertex{SDL_FPoint{v.x, v.y}, toSdlColor(v.color), SDL_FPoint{v.u, v.v}};
    }
    // With no indices SDL takes the vertices in order, three to a triangle.
    const int* indices = batch.indices.empty() ? nullptr : batch.indices.data();
    SDL_RenderGeometry(_renderer, texture, _scratch.data(), static_cast<int>(_scratch.size()), indices,
                       static_cast<int>(batch.indices.size()));
}

// Walks the triangles in order. Two neighbouring triangles that form a rectangle which can be
// copied become a fill or a copy; the others are clipped to `bounds` and gathered in `_pieces`
// until drawPieces sends them.
void SdlRenderBackend::drawSoftware(const DrawBatch& batch, SDL_Texture* texture, const TextureEntry* entry) {
    // What shows: the target, narrowed by the clip.
    ClipRect bounds{0, 0, _targetWidth, _targetHeight};
    if (batch.clip) {
        int x0 = std::max(bounds.x, batch.clip->x), y0 = std::max(bounds.y, batch.clip->y);
        // `bounds` starts at 0, 0, so its width and height are also its right and bottom edges
        // here. On a target 100 wide, a clip at x 80 of width 50 leaves 80 to 100.
        int x1 = std::min(bounds.width, batch.clip->x + batch.clip->width);
        int y1 = std::min(bounds.height, batch.clip->y + batch.clip->height);
        if (x1 <= x0 || y1 <= y0) return;
        bounds = ClipRect{x0, y0, x1 - x0, y1 - y0};
    }
    // The texels of the texture's own pixels (the padding lies beyond them).
    int texelsX = entry ? std::max(entry->width, 1) : 0, texelsY = entry ? std::max(entry->height, 1) : 0;
    // Measured with the padding included, as that is the size the SDL texture really has.
    int tile = software::safeTileSize(texelsX + (entry ? 1 : 0), texelsY + (entry ? 1 : 0));
    size_t count = batch.indices.empty() ? batch.vertices.size() : batch.indices.size();
    auto vertexAt = [&](size_t k) -> const Vertex* {
        size_t index = batch.indices.empty() ? k : static_cast<size_t>(batch.indices[k]);
        // An index that is negative or past the vertices gives null, and the loop then skips that
        // whole triangle.
        if (!batch.indices.empty() && (batch.indices[k] < 0 || index >= batch.vertices.size()))
            return nullptr;
        return &batch.vertices[index];
    };
    _pieces.clear();
    for (size_t k = 0; k + 3 <= count;) {
        const Vertex* first[3] = {vertexAt(k), vertexAt(k + 1), vertexAt(k + 2)};
        if (!first[0] || !first[1] || !first[2]) {
            k += 3;
            continue;
        }
        // Both triangles of a quad are tried together. If they do not qualify, only the first is
        // queued and k moves by 3, so the second is tested again, with the triangle after it if
        // there is one.
        if (k + 6 <= count) {
            const Vertex* second[3] = {vertexAt(k + 3), vertexAt(k + 4), vertexAt(k + 5)};
            std::optional<software::ScreenRect> rect;
            if (second[0] && second[1] && second[2]) rect = software::rectangleOf(first, second);
            std::optional<software::RectCopy> copy;
            if (rect) copy = software::rectCopy(*rect, bounds, texelsX, texelsY);
            if (copy) {
                // Both triangles are used up even when no pixel remains to be copied, which a
                // target width of 0 signals.
                k += 6;
                if (copy->target.width == 0) continue;
                // Queued triangles came earlier in the batch, so they have to be drawn before this
                // rectangle or the stacking order would change.
                drawPieces(texture);  // what came before goes first
                SDL_Color c = toSdlColor(rect->color);
                SDL_Rect target{copy->target.x, copy->target.y, copy->target.width, copy->target.height};
                if (!texture) {
                    // An opaque colour over the target leaves the colour whatever was there, which
                    // a plain fill writes without blending each pixel.
                    bool opaque = c.a == 255 && batch.blend == BlendMode::Normal;
                    if (opaque) SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_NONE);
                    SDL_SetRenderDrawColor(_renderer, c.r, c.g, c.b, c.a);
                    SDL_RenderFillRect(_renderer, &target);
                    // Puts the blend mode back, because later untextured fills and pieces of this
                    // batch depend on it.
                    if (opaque) applyBlend(nullptr, batch.blend);
                    continue;
                }
                SDL_Rect source{copy->source.x, copy->source.y, copy->source.width, copy->source.height};
                // A copy has no vertex colours, so the rectangle's colour and alpha go in through
                // the texture's modulation, which is set anew for each copy.
                SDL_SetTextureColorMod(texture, c.r, c.g, c.b);
                SDL_SetTextureAlphaMod(texture, c.a);
                int flip =
                    (copy->mirrorX ? SDL_FLIP_HORIZONTAL : 0) | (copy->mirrorY ? SDL_FLIP_VERTICAL : 0);
                if (flip == 0)
                    SDL_RenderCopy(_renderer, texture, &source, &target);
                else
                    SDL_RenderCopyEx(_renderer, texture, &source, &target, 0, nullptr,
                                     static_cast<SDL_RendererFlip>(flip));
                continue;
            }
        }
        software::appendClipped(*first[0], *first[1], *first[2], bounds, tile, _pieces);
        k += 3;
    }
    // Sends the triangles still queued after the last rectangle.
    drawPieces(texture);
}

// Draws the queued triangles in one call and empties the queue, so calling it with nothing queued
// costs nothing. The vectors keep their storage for the next batch.
void SdlRenderBackend::drawPieces(SDL_Texture* texture) {
    if (_pieces.empty()) return;
    software::spreadRectanglePairs(_pieces);
    _scratch.resize(_pieces.size());
    for (size_t i = 0; i < _pieces.size(); ++i) {
        const Vertex& v = _pieces[i];
        _scratch[i] = SDL_Vertex{SDL_FPoint{v.x, v.y}, toSdlColor(v.color), SDL_FPoint{v.u, v.v}};
    }
    SDL_RenderGeometry(_renderer, texture, _scratch.data(), static_cast<int>(_scratch.size()), nullptr, 0);
    _pieces.clear();
}

void SdlRenderBackend::endFrame() {
    if (!_inFrame) throw std::logic_error("[SdlRenderBackend] endFrame outside a frame");
    _inFrame = false;
    SDL_RenderSetClipRect(_renderer, nullptr);
    // Only a frame held in the target texture can be read back; one drawn straight to the window
    // cannot.
    _hasFrame = _frame != nullptr;
    if (isHeadless()) {
        // SDL queues its drawing commands, and with no window to present this is what carries them
        // out.
        SDL_RenderFlush(_renderer);
        return;
    }
    if (_frame) {
        SDL_SetRenderTarget(_renderer, nullptr);
        SDL_RenderSetScale(_renderer, 1.0f, 1.0f);
        SDL_SetRenderDrawColor(_renderer, 0, 0, 0, 255);
        // Black fills the bars that the fitted area leaves free.
        SDL_RenderClear(_renderer);
        // Copies the frame as it is; blending would mix its translucent pixels with the black
        // behind.
        SDL_SetTextureBlendMode(_frame, SDL_BLENDMODE_NONE);
        int outW = 0, outH = 0;
        SDL_GetRendererOutputSize(_renderer, &outW, &outH);
        SDL_Rect area = fitted(_frameWidth, _frameHeight, outW, outH);
        SDL_RenderCopy(_renderer, _frame, nullptr, &area);
    }
    SDL_RenderPresent(_renderer);
}

// Returns an empty bitmap when no finished frame is held or the read fails, so callers should
// check for that.
Bitmap SdlRenderBackend::readPixels() {
    if (!_hasFrame || !_frame) return {};
    Bitmap out(_frameWidth, _frameHeight);
    SDL_Texture* previous = SDL_GetRenderTarget(_renderer);
    // SDL reads from the current target, so the frame is selected for the read and the previous
    // target restored after it.
    SDL_SetRenderTarget(_renderer, _frame);
    SDL_Rect all{0, 0, _frameWidth, _frameHeight};
    int rc = SDL_RenderReadPixels(_renderer, &all, SDL_PIXELFORMAT_ARGB8888, out.data(), _frameWidth * 4);
    SDL_SetRenderTarget(_renderer, previous);
    if (rc != 0) return {};
    // The target holds premultiplied colour wherever it was not opaque (see the header).
    for (uint32_t& p : std::span<uint32_t>(out.data(), out.pixels().size())) {
        uint32_t a = p >> 24;
        if (a == 255) continue;
        if (a == 0) {
            p = 0;
            continue;
        }
        // Divides the alpha back out, rounding to nearest: at alpha 128 a stored 64 gives (16320 +
        // 64) / 128 = 128. The cap holds channels brighter than their alpha at 255.
        auto un = [a](uint32_t c) { return std::min<uint32_t>(255, (c * 255 + a / 2) / a); };
        p = (a << 24) | (un((p >> 16) & 0xFF) << 16) | (un((p >> 8) & 0xFF) << 8) | un(p & 0xFF);
    }
    return out;
}

// Reports a loss once. Old ids are gone after a true result: draw skips them and updateTexture
// throws, so the caller has to take the new ids from createTexture.
bool SdlRenderBackend::texturesLost() {
    if (!_lost) return false;
    _lost = false;
    // The caller creates every texture again, so the old ones go now.
    for (auto& [id, entry] : _textures)
        if (entry.texture) SDL_DestroyTexture(entry.texture);
    _textures.clear();
    return true;
}

// Only marks the loss; the textures themselves are destroyed when texturesLost is next asked.
void SdlRenderBackend::handleEvent(const SDL_Event& event) {
    if (event.type != SDL_RENDER_TARGETS_RESET && event.type != SDL_RENDER_DEVICE_RESET) return;
    _lost = true;
    // The frame target's contents are gone either way; a device reset takes every texture with it.
    _hasFrame = false;
    if (event.type == SDL_RENDER_DEVICE_RESET) {
        for (auto& [id, entry] : _textures) entry.stale = true;
        // Dropping the target makes the next beginFrame build a new one even at the same size.
        if (_frame) SDL_DestroyTexture(_frame);
        _frame = nullptr;
        _frameWidth = _frameHeight = 0;
    }
}

std::unique_ptr<RenderBackend> createSoftwareBackend() {
    return SdlRenderBackend::headless();
}

}  // namespace rt
