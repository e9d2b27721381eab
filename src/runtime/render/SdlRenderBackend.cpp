#include "runtime/render/SdlRenderBackend.h"

#include <algorithm>
#include <span>
#include <stdexcept>

namespace rt {

namespace {

SDL_Color toSdlColor(uint32_t argb) {
    return SDL_Color{static_cast<Uint8>(argb >> 16), static_cast<Uint8>(argb >> 8), static_cast<Uint8>(argb),
                     static_cast<Uint8>(argb >> 24)};
}

std::runtime_error sdlError(const char* what) {
    return std::runtime_error(std::string("[SdlRenderBackend] ") + what + ": " + SDL_GetError());
}

}  // namespace

std::unique_ptr<SdlRenderBackend> SdlRenderBackend::forWindow(SDL_Window* window, bool vsync) {
    if (!window) throw std::invalid_argument("[SdlRenderBackend] no window");
    std::unique_ptr<SdlRenderBackend> backend(new SdlRenderBackend());
    backend->_window = window;
    Uint32 flags = SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE;
    if (vsync) flags |= SDL_RENDERER_PRESENTVSYNC;
    backend->_renderer = SDL_CreateRenderer(window, -1, flags);
    if (!backend->_renderer) backend->_renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!backend->_renderer) throw sdlError("cannot create a window renderer");
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(backend->_renderer, &info) == 0 && info.name &&
        std::string(info.name) == "software")
        backend->_padTextures = true;
    SDL_BlendMode screen = SDL_ComposeCustomBlendMode(
        SDL_BLENDFACTOR_ONE_MINUS_DST_COLOR, SDL_BLENDFACTOR_ONE, SDL_BLENDOPERATION_ADD, SDL_BLENDFACTOR_ONE,
        SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
    // Probe the composed mode once; renderers that refuse it keep Add.
    if (SDL_SetRenderDrawBlendMode(backend->_renderer, screen) == 0) backend->_screenMode = screen;
    SDL_SetRenderDrawBlendMode(backend->_renderer, SDL_BLENDMODE_BLEND);
    return backend;
}

std::unique_ptr<SdlRenderBackend> SdlRenderBackend::headless() {
    std::unique_ptr<SdlRenderBackend> backend(new SdlRenderBackend());
    backend->_surface = SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!backend->_surface) throw sdlError("cannot create a surface");
    backend->_renderer = SDL_CreateSoftwareRenderer(backend->_surface);
    if (!backend->_renderer) throw sdlError("cannot create a software renderer");
    backend->_padTextures = true;
    return backend;
}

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

void SdlRenderBackend::upload(SDL_Texture* texture, const Bitmap& pixels) {
    int w = std::max(pixels.width(), 1);
    int h = std::max(pixels.height(), 1);
    if (!_padTextures) {
        if (pixels.empty()) {
            uint32_t clear = 0;
            SDL_UpdateTexture(texture, nullptr, &clear, 4);
        } else {
            SDL_UpdateTexture(texture, nullptr, pixels.data(), w * 4);
        }
        return;
    }
    // One extra column and row repeating the edge (see the header).
    int pw = w + 1;
    _padScratch.assign(static_cast<size_t>(pw) * (h + 1), 0);
    for (int y = 0; y <= h; ++y)
        for (int x = 0; x <= w; ++x)
            _padScratch[static_cast<size_t>(y) * pw + x] =
                pixels.getPixel(std::min(x, w - 1), std::min(y, h - 1));
    SDL_UpdateTexture(texture, nullptr, _padScratch.data(), pw * 4);
}

SDL_Texture* SdlRenderBackend::makeTexture(const Bitmap& pixels, bool smoothing) {
    int pad = _padTextures ? 1 : 0;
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
    entry.width = pixels.width();
    entry.height = pixels.height();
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
    if (entry.stale || entry.width != pixels.width() || entry.height != pixels.height() || pixels.empty()) {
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

void SdlRenderBackend::destroyTexture(TextureId id) {
    auto it = _textures.find(id);
    if (it == _textures.end()) return;
    if (it->second.texture) SDL_DestroyTexture(it->second.texture);
    _textures.erase(it);
}

bool SdlRenderBackend::ensureFrameTarget(int width, int height) {
    if (_frame && _frameWidth == width && _frameHeight == height) return true;
    if (_frame) SDL_DestroyTexture(_frame);
    _frame = nullptr;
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
    if (ensureFrameTarget(width, height)) {
        SDL_SetRenderTarget(_renderer, _frame);
        SDL_RenderSetScale(_renderer, 1.0f, 1.0f);
    } else {
        // No offscreen targets: draw straight to the window, stretched to its size.
        SDL_SetRenderTarget(_renderer, nullptr);
        int outW = 0, outH = 0;
        SDL_GetRendererOutputSize(_renderer, &outW, &outH);
        SDL_RenderSetScale(_renderer, static_cast<float>(outW) / width, static_cast<float>(outH) / height);
    }
    SDL_RenderSetClipRect(_renderer, nullptr);
    SDL_Color c = toSdlColor(clearArgb);
    SDL_SetRenderDrawColor(_renderer, c.r, c.g, c.b, c.a);
    SDL_RenderClear(_renderer);
}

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
    if (batch.texture != 0) {
        auto it = _textures.find(batch.texture);
        if (it == _textures.end() || !it->second.texture || it->second.stale) return;  // nothing to draw
        texture = it->second.texture;
    }
    if (!applyBlend(texture, batch.blend)) applyBlend(texture, BlendMode::Add);

    if (batch.clip) {
        SDL_Rect rect{batch.clip->x, batch.clip->y, std::max(batch.clip->width, 0),
                      std::max(batch.clip->height, 0)};
        if (rect.w == 0 || rect.h == 0) return;  // an empty scissor hides everything
        SDL_RenderSetClipRect(_renderer, &rect);
    } else {
        SDL_RenderSetClipRect(_renderer, nullptr);
    }

    _scratch.resize(batch.vertices.size());
    for (size_t i = 0; i < batch.vertices.size(); ++i) {
        const Vertex& v = batch.vertices[i];
        _scratch[i] = SDL_Vertex{SDL_FPoint{v.x, v.y}, toSdlColor(v.color), SDL_FPoint{v.u, v.v}};
    }
    const int* indices = batch.indices.empty() ? nullptr : batch.indices.data();
    SDL_RenderGeometry(_renderer, texture, _scratch.data(), static_cast<int>(_scratch.size()), indices,
                       static_cast<int>(batch.indices.size()));
    ++_drawCalls;
}

void SdlRenderBackend::endFrame() {
    if (!_inFrame) throw std::logic_error("[SdlRenderBackend] endFrame outside a frame");
    _inFrame = false;
    SDL_RenderSetClipRect(_renderer, nullptr);
    _hasFrame = _frame != nullptr;
    if (isHeadless()) {
        SDL_RenderFlush(_renderer);
        return;
    }
    if (_frame) {
        SDL_SetRenderTarget(_renderer, nullptr);
        SDL_RenderSetScale(_renderer, 1.0f, 1.0f);
        SDL_SetRenderDrawColor(_renderer, 0, 0, 0, 255);
        SDL_RenderClear(_renderer);
        SDL_SetTextureBlendMode(_frame, SDL_BLENDMODE_NONE);
        SDL_RenderCopy(_renderer, _frame, nullptr, nullptr);
    }
    SDL_RenderPresent(_renderer);
}

Bitmap SdlRenderBackend::readPixels() {
    if (!_hasFrame || !_frame) return {};
    Bitmap out(_frameWidth, _frameHeight);
    SDL_Texture* previous = SDL_GetRenderTarget(_renderer);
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
        auto un = [a](uint32_t c) { return std::min<uint32_t>(255, (c * 255 + a / 2) / a); };
        p = (a << 24) | (un((p >> 16) & 0xFF) << 16) | (un((p >> 8) & 0xFF) << 8) | un(p & 0xFF);
    }
    return out;
}

bool SdlRenderBackend::texturesLost() {
    if (!_lost) return false;
    _lost = false;
    // The caller creates every texture again, so the old ones go now.
    for (auto& [id, entry] : _textures)
        if (entry.texture) SDL_DestroyTexture(entry.texture);
    _textures.clear();
    return true;
}

void SdlRenderBackend::handleEvent(const SDL_Event& event) {
    if (event.type != SDL_RENDER_TARGETS_RESET && event.type != SDL_RENDER_DEVICE_RESET) return;
    _lost = true;
    // The frame target's contents are gone either way; a device reset takes every texture with it.
    _hasFrame = false;
    if (event.type == SDL_RENDER_DEVICE_RESET) {
        for (auto& [id, entry] : _textures) entry.stale = true;
        if (_frame) SDL_DestroyTexture(_frame);
        _frame = nullptr;
        _frameWidth = _frameHeight = 0;
    }
}

std::unique_ptr<RenderBackend> createSoftwareBackend() {
    return SdlRenderBackend::headless();
}

}  // namespace rt
