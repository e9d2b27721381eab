/*
 * Draws one tile: the constructor asks TileAssetProvider for the atlas, and setAsset turns its
 * textures into movies inside a container centred on the view. Playing movies are registered with
 * a clock shared by the views, and reloadTextures swaps the art while carrying over frame and
 * transforms. For hit tests, checkIn first compares rectangles, then reads a pixel of a bitmap
 * that getBitmapdataForIso renders on first need and keeps in a cache. That cache, the clock and
 * the debug flag are static state, reset together through SingletonRegistry. The model's flipped
 * state chooses both the cache entry and whether layered art is mirrored.
 */
#include "com/tarnwick/iso/IsoTileView.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "com/tarnwick/core/SingletonRegistry.h"
#include "com/tarnwick/iso/IsoConfig.h"
#include "com/tarnwick/iso/TileAssetProvider.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/TextureAtlas.h"
#include "runtime/render/Bitmap.h"
#include "runtime/render/GlowFilter.h"
#include "runtime/render/Painter.h"
#include "runtime/render/RenderBackend.h"
#include "runtime/tween/Juggler.h"

namespace tarnwick::iso {

namespace {
// The origin travels with the bitmap because pixel (0, 0) is the art's top-left corner, not the
// container's own origin; checkIn needs it to turn a container point into a pixel.
struct CachedArt {
    rt::Bitmap bitmap;
    rt::Rect origin;  // the art's rectangle in the container's space when it was rendered
};
// A function-local static is built on first use, so it does not depend on the order in which
// source files initialise their globals.
std::unordered_map<std::string, CachedArt>& cache() {
    static std::unordered_map<std::string, CachedArt> c;
    return c;
}
// Returns a reference to the pointer, so callers can both read and replace it. The juggler is not
// owned: set the clock to null or to another juggler before destroying the current one, as the
// views dereference it.
rt::Juggler*& clock() {
    static rt::Juggler* j = nullptr;
    return j;
}
// The frames of one movie: the names that are the stem followed by nothing but frame digits, so that
// "Tree" never takes the frames of "TreeBig0001".
std::vector<std::shared_ptr<rt::Texture>> framesOf(const rt::TextureAtlas& atlas, const std::string& stem) {
    std::vector<std::shared_ptr<rt::Texture>> frames;
    for (const auto& name : atlas.getTextureNames(stem)) {
        // What remains of the name after the stem decides: "Tree0001" leaves "0001" and is kept,
        // "TreeBig0001" leaves "Big0001" and is dropped. A name equal to the stem leaves nothing,
        // which also passes, so a single unnumbered texture counts as a frame.
        std::string_view rest = std::string_view(name).substr(stem.size());
        if (std::all_of(rest.begin(), rest.end(), [](char c) { return c >= '0' && c <= '9'; }))
            frames.push_back(atlas.getTexture(name));
    }
    return frames;
}
bool& debugFlag() {
    static bool on = false;
    return on;
}
// The initialiser runs during static initialisation purely for its side effect of registering the
// reset; the value itself carries nothing.
const bool registered = [] {
    core::SingletonRegistry::add("IsoTileView.statics", [] {
        cache().clear();
        clock() = nullptr;
        debugFlag() = false;
    });
    return true;
}();

bool startsWith(const std::string& s, const std::string& prefix) {
    return s.compare(0, prefix.size(), prefix) == 0;
}

// Keeps the area a movie covers while its horizontal scale changes sign.
void mirrorInPlace(rt::MovieClip& movie) {
    // Width and left edge are read before the scale changes, since a negative scale makes the
    // movie extend leftwards from x. For example, x 10 and width 40 at scale 1 cover 10 to 50;
    // afterwards the scale is -1 and x is 50, covering the same span. A second call returns x to
    // 10.
    float w = std::abs(movie.width());
    float left = movie.scaleX() >= 0 ? movie.x() : movie.x() - w;
    movie.setScaleX(-movie.scaleX());
    movie.setX(movie.scaleX() >= 0 ? left : left + w);
}
}  // namespace

IsoTileView::IsoTileView(std::shared_ptr<IsoTile> model, bool inStore)
    : _model(std::move(model)), _inStore(inStore) {
    // A virtual call inside a constructor runs this class's setAsset, not an override, so a
    // subclass that needs its own art must build it in its own constructor.
    setAsset(TileAssetProvider::instance().getAsset(_model->info()->tileId(), _model->flipped()));
}

IsoTileView::~IsoTileView() = default;

void IsoTileView::setAnimationClock(rt::Juggler* juggler) {
    clock() = juggler;
}
rt::Juggler* IsoTileView::animationClock() {
    return clock();
}
void IsoTileView::clearBitmapCache() {
    cache().clear();
}
size_t IsoTileView::bitmapCacheSize() {
    return cache().size();
}
bool IsoTileView::debugPixelTest() {
    return debugFlag();
}
void IsoTileView::setDebugPixelTest(bool on) {
    debugFlag() = on;
}

// Must follow the model's current orientation, because views with equal ids share one bitmap and
// mirrored art has different pixels.
std::string IsoTileView::cacheId() const {
    return _model->info()->tileId() + (_model->flipped() ? "_SW" : "_SE");
}

// Builds a fresh container and fills it from the atlas; a null atlas leaves it empty and the
// placement layer null. The movies are appended to _movies, so reloadTextures empties that list
// before calling.
void IsoTileView::setAsset(std::shared_ptr<rt::TextureAtlas> atlas, bool) {
    if (_container) {
        removeChild(_container.get());
        _container->removeChildren(0, -1, true);
        _container->dispose();
        _container.reset();
    }
    _container = std::make_shared<rt::Sprite>();
    addChild(_container);
    _asset.reset();
    if (atlas) {
        const std::string& id = _model->info()->tileId();
        auto names = atlas->getTextureNames(id);
        bool layered =
            std::any_of(names.begin(), names.end(), [&](const auto& n) { return startsWith(n, id + "_SW"); });
        auto addMovie = [&](std::vector<std::shared_ptr<rt::Texture>> textures, bool mirrored) {
            if (textures.empty()) return;
            // Store views keep just the last frame, so the movie has one frame and takes the
            // stopped branch below.
            if (_inStore) textures = {textures.back()};
            auto movie = std::make_shared<rt::MovieClip>(std::move(textures));
            _container->addChild(movie);
            _movies.push_back(movie);
            if (movie->numFrames() > 1) {
                movie->play();
                if (auto* j = clock(); j && !j->contains(movie.get())) j->add(movie);
            } else {
                movie->stop();
            }
            // Scaling by -1 flips the movie to the left of its x, so x moves right by the width
            // and the mirrored layer still lines up with the container's origin.
            if (mirrored) {
                movie->setScaleX(-1);
                movie->setX(movie->x() + std::abs(movie->width()));
            }
        };
        if (layered) {
            int layers = _inStore ? 3 : 10;
            for (int n = 0; n < layers; ++n)
                addMovie(framesOf(*atlas, id + "_SW_0" + std::to_string(n)), !_model->flipped());
        } else {
            addMovie(framesOf(*atlas, id), false);
        }
    }
    // The first movie alone sets the centring: a first layer 80 wide and 60 high puts the
    // container at (-40, -30). Layers above it may reach past that rectangle without shifting the
    // tile.
    if (_container->numChildren() > 0) {
        _asset = std::dynamic_pointer_cast<rt::MovieClip>(_container->getChildAt(0));
        _container->setX(_container->x() - std::abs(_asset->width()) / 2);
        _container->setY(_container->y() - _asset->height() / 2);
    }
}

// Replaces the art but keeps how it looked. Frame and transforms are copied out first, because
// setAsset disposes the old container and its children.
void IsoTileView::reloadTextures() {
    int frame = _asset ? _asset->currentFrame() : 0;
    auto oldContainer = _container;
    // Moving the list out leaves _movies free for the new movies, so index i below pairs an old
    // movie with its replacement.
    auto oldMovies = std::move(_movies);
    _movies.clear();
    struct Transform {
        float x, y, sx, sy, r;
    };
    std::optional<Transform> kept;
    if (oldContainer)
        kept = Transform{oldContainer->x(), oldContainer->y(), oldContainer->scaleX(), oldContainer->scaleY(),
                         oldContainer->rotation()};
    std::vector<Transform> movieTransforms;
    for (const auto& m : oldMovies)
        movieTransforms.push_back({m->x(), m->y(), m->scaleX(), m->scaleY(), m->rotation()});
    setAsset(TileAssetProvider::instance().getAsset(_model->info()->tileId(), _model->flipped()));
    if (frame != 0) setCurrentFrame(frame);
    // Overrides the centring that setAsset has just computed, so the tile stays where it was even
    // if the new textures differ in size.
    if (kept) {
        _container->setPosition(kept->x, kept->y);
        _container->setScaleX(kept->sx);
        _container->setScaleY(kept->sy);
        _container->setRotation(kept->r);
    }
    // Restoring the movie scales also keeps a mirroring done by flip, which setAsset does not
    // repeat for art without layers. Old movies with no counterpart still leave the clock and are
    // disposed.
    for (size_t i = 0; i < oldMovies.size(); ++i) {
        if (i < _movies.size()) {
            const auto& t = movieTransforms[i];
            _movies[i]->setPosition(t.x, t.y);
            _movies[i]->setScaleX(t.sx);
            _movies[i]->setScaleY(t.sy);
            _movies[i]->setRotation(t.r);
        }
        if (auto* j = clock()) j->remove(oldMovies[i].get());
        oldMovies[i]->dispose();
    }
}

// The contains check keeps a movie from being added to the clock twice. With no clock the movies
// are marked as playing but are not registered anywhere.
void IsoTileView::startAnimation(bool) {
    if (!_container) return;
    for (const auto& m : _movies) {
        m->play();
        if (auto* j = clock(); j && !j->contains(m.get())) j->add(m);
    }
}

// Pausing keeps the current frame, so startAnimation resumes from it.
void IsoTileView::stopAnimation() {
    for (const auto& m : _movies) {
        m->pause();
        if (auto* j = clock()) j->remove(m.get());
    }
}

// Movies too short for the frame are left alone: with movies of 8 and 1 frames, frame 5 moves the
// first and not the second. The number is remembered only if at least one movie took it, so a
// negative or too large frame changes nothing.
void IsoTileView::setCurrentFrame(int frame) {
    bool taken = false;
    for (const auto& m : _movies) {
        if (m->numFrames() > frame && frame >= 0) {
            m->setCurrentFrame(frame);
            taken = true;
        }
    }
    if (taken) _currentFrame = frame;
}

// Affects the first movie only. Highlight and glow share that movie's single filter slot, so
// applying one replaces the other.
void IsoTileView::applyHighlight() {
    if (_asset) _asset->setFilter(std::make_shared<rt::GlowFilter>(0x00FF00, 1.0f, 1.0f, 1.0f, 0.5f));
}
void IsoTileView::removeHighlight() {
    if (_asset && _asset->filter()) _asset->setFilter(nullptr);
}
void IsoTileView::applyGlow() {
    if (_asset)
        _asset->setFilter(
            std::make_shared<rt::GlowFilter>(rt::GlowFilter::DEFAULT_COLOR, 1.0f, 1.0f, 1.0f, 0.5f));
}
// One filter slot serves both effects, so this clears a highlight as well.
void IsoTileView::removeGlow() {
    removeHighlight();
}

// The model changes along with the movies, so cacheId names the other orientation from here on and
// the next hit test reads that entry.
void IsoTileView::flip() {
    _model->setFlipped(!_model->flipped());
    for (const auto& m : _movies) mirrorInPlace(*m);
}

// Sorts a large footprint by its back rows instead of its anchor. With y 200, tile height 40 and a
// 2 by 3 footprint, the result is 200 - 2 * 40 / 2 = 160; a one-cell tile gives plain y.
float IsoTileView::depthY() const {
    const auto& info = *_model->info();
    // The view's y is in layer space, and so is the footprint's reach: the zoom scales the layer, not
    // the order of what is on it.
    float th = static_cast<float>(IsoConfig::instance().tileHeight());
    return y() - static_cast<float>(std::max(info.width(), info.depth()) - 1) * th / 2;
}

rt::Rect IsoTileView::artBounds() const {
    if (!_container || _movies.empty()) return {};
    bool first = true;
    rt::Rect r;
    for (const auto& m : _movies) {
        rt::Rect b = m->getBounds(_container.get());
        if (first) {
            r = b;
            first = false;
            continue;
        }
        // Grows the rectangle to the union: (0, 0, 40, 30) joined with (10, -20, 20, 40) gives (0,
        // -20, 40, 50).
        float l = std::min(r.x, b.x), t = std::min(r.y, b.y);
        float rr = std::max(r.right(), b.right()), bb = std::max(r.bottom(), b.bottom());
        r = rt::Rect{l, t, rr - l, bb - t};
    }
    return r;
}

// Measured on the first call and then kept, whereas getWidthBounds and getHeightBounds measure on
// each call.
rt::Rect IsoTileView::getFrameBounds() {
    if (!_frameBounds) _frameBounds = artBounds();
    return *_frameBounds;
}

std::pair<float, float> IsoTileView::getWidthBounds() const {
    rt::Rect r = artBounds();
    return {r.x, r.right()};
}

std::pair<float, float> IsoTileView::getHeightBounds() const {
    rt::Rect r = artBounds();
    return {r.y, r.bottom()};
}

int IsoTileView::getHeight() const {
    if (!_container) return 0;
    auto [lo, hi] = getHeightBounds();
    // Each end is cut towards zero before subtracting, so -10.7 to 20.9 gives 20 - (-10) = 30, not
    // 31.
    return static_cast<int>(hi) - static_cast<int>(lo);
}

// Returns a pointer into the cache, valid until the cache is cleared. A null result means the art
// is missing, is larger than 4096 on a side or could not be rendered; failures are not stored, so
// the next call tries again.
const rt::Bitmap* IsoTileView::getBitmapdataForIso(const std::string& requested) {
    std::string id = requested.empty() ? cacheId() : requested;
    if (auto it = cache().find(id); it != cache().end()) return &it->second.bitmap;
    if (!_container || _movies.empty()) return nullptr;
    rt::Rect art = artBounds();
    int w = static_cast<int>(std::ceil(art.width)), h = static_cast<int>(std::ceil(art.height));
    if (w <= 0 || h <= 0 || w > 4096 || h > 4096) return nullptr;
    try {
        // The container alone, at the art's top-left, on a transparent surface.
        int index = getChildIndex(_container.get());
        // The container is lent to a temporary holder, so its place among the children and its
        // transform are noted here and put back after rendering.
        float x = _container->x(), y = _container->y(), sx = _container->scaleX(), sy = _container->scaleY();
        float r = _container->rotation();
        auto holder = std::make_shared<rt::Sprite>();
        holder->setBlendMode(blendMode());
        auto container = _container;
        removeChild(container.get());
        // Moves the art's top-left to pixel (0, 0): art at (-5, -12) puts the container at (5,
        // 12). Scale and rotation are neutral so that one pixel equals one unit of container
        // space.
        container->setPosition(-art.x, -art.y);
        container->setScaleX(1);
        container->setScaleY(1);
        container->setRotation(0);
        holder->addChild(container);
        auto backend = rt::createSoftwareBackend();
        rt::Bitmap pixels;
        if (backend) pixels = rt::Painter::renderToBitmap(*holder, *backend, w, h, 0);
        holder->removeChild(container.get());
        container->setPosition(x, y);
        container->setScaleX(sx);
        container->setScaleY(sy);
        container->setRotation(r);
        // Returning to the same index keeps the draw order relative to the view's other children.
        addChildAt(container, std::min(index, numChildren()));
        if (pixels.width() < w || pixels.height() < h) return nullptr;
        auto& entry = cache()[id];
        entry.bitmap = pixels.copyRect(0, 0, w, h);
        entry.origin = art;
        return &entry.bitmap;
    } catch (const std::exception&) {
        return nullptr;
    }
}

// The rectangle test comes first because it is cheap and avoids rendering a bitmap for points far
// from the tile. If no bitmap can be had, the rectangle alone decides.
bool IsoTileView::checkIn(rt::Point stagePoint) {
    rt::Rect rect = _container ? _container->getBounds(nullptr) : getBounds(nullptr);
    if (!rect.contains(stagePoint)) return false;
    const rt::Bitmap* bitmap = getBitmapData();
    if (!bitmap || !_container) return true;
    // Looked up after getBitmapData, which may just have created the entry. The stored origin is
    // preferred because it belongs to the pixels being read.
    auto it = cache().find(cacheId());
    rt::Rect origin = it != cache().end() ? it->second.origin : artBounds();
    rt::Point local = _container->globalToLocal(stagePoint);
    // With origin (-5, -12), the local point (0.4, -10) reads pixel (5, 2). Floor matters just
    // outside the edge: -0.5 becomes -1 and is rejected, where truncation would give 0.
    int bx = static_cast<int>(std::floor(local.x - origin.x)),
        by = static_cast<int>(std::floor(local.y - origin.y));
    if (bx < 0 || by < 0 || bx >= bitmap->width() || by >= bitmap->height()) return false;
    return bitmap->getAlpha(bx, by) != 0;
}

void IsoTileView::disposeArt() {
    // The movies leave the clock before they are disposed, so it does not go on advancing released
    // art.
    stopAnimation();
    if (_container) {
        removeChild(_container.get());
        _container->removeChildren(0, -1, true);
        _container->dispose();
    }
    for (const auto& m : _movies) m->dispose();
}

void IsoTileView::onDispose() {
    disposeArt();
}

}  // namespace tarnwick::iso
