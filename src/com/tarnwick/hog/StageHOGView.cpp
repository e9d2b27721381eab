/*
 * Turns atlas regions into a scrollable, zoomable stack of images and turns raw touches into hit
 * or misclick reports. Nothing is drawn until the view reaches a stage: the constructor prepares
 * the containers and the picture size, and buildLayers then adds layers, pieces, sizing and
 * listeners in that order. Touches go from onTouch into the tracker, which answers with taps,
 * swipes and pinches handled here. Scroll and zoom share the upper-left corner, kept as fractions
 * of the picture; sizing sets the viewport scale first, then limits and scroll place it. An
 * image's touchable flag decides whether the hit test considers it, apart from whether it is
 * visible.
 */
#include "com/tarnwick/hog/StageHOGView.h"

#include <algorithm>
#include <any>
#include <cctype>
#include <cmath>
#include <set>
#include <stdexcept>

#include "com/tarnwick/core/Props.h"
#include "com/tarnwick/debug/GlobalLogger.h"
#include "com/tarnwick/hog/HiddenObject.h"
#include "com/tarnwick/hog/HiddenObjectEvent.h"
#include "com/tarnwick/hog/HiddenObjectGameEvent.h"
#include "runtime/display/DebugShape.h"
#include "runtime/display/Image.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/Quad.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/Stage.h"
#include "runtime/display/TextureAtlas.h"
#include "runtime/events/TouchEvent.h"
#include "runtime/render/Bitmap.h"
#include "runtime/render/GlowFilter.h"
#include "runtime/tween/Juggler.h"
#include "runtime/tween/Tween.h"

namespace tarnwick::hog {

// One switch for all views. The tap marker is created in buildLayers, so switching this on after a
// view is built logs nothing new and shows no marker there.
bool StageHOGView::DEBUG_ENABLED = false;

namespace {

// The cast keeps tolower defined for bytes above 127, which may be negative as plain char. The
// length stays the same, so a position found in the result is valid in the original text, as
// objectNameOf needs.
std::string lower(std::string_view s) {
    std::string out(s);
    for (auto& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

bool contains(std::string_view s, std::string_view part) {
    return s.find(part) != std::string_view::npos;
}

void log(std::string_view text) {
    debug::GlobalLogger::instance().log(text);
}

std::string noSuchObject(std::string_view name) {
    return "No such hidden object '" + std::string(name) + "'.";
}

// The hidden-object name of an object layer's region, or none for another layer.
std::optional<std::string> objectNameOf(const std::string& region) {
    // The search ignores case but the name keeps its own: "layer3_HO_key-copy2.png" matches at 7
    // and becomes "HO_key". The "-copy" and ".png" cuts are case-sensitive.
    auto at = lower(region).find(StageHOGView::HIDDEN_OBJECT_PREFIX);
    if (at == std::string::npos) return std::nullopt;
    std::string name = region.substr(at);
    if (auto cut = name.find("-copy"); cut != std::string::npos) name = name.substr(0, cut);
    if (auto cut = name.find(".png"); cut != std::string::npos) name = name.substr(0, cut);
    return name;
}

}  // namespace

// Only containers are made here. The layers wait for ADDED_TO_STAGE, because sizing and the
// pieces' playback need the stage and its juggler.
StageHOGView::StageHOGView(std::shared_ptr<rt::TextureAtlas> sceneAtlas,
                           std::shared_ptr<rt::TextureAtlas> animationAtlas,
                           std::shared_ptr<const rt::Bitmap> atlasPixels)
    : AnimMovieWrapper(std::make_shared<rt::Sprite>()),
      _sceneAtlas(std::move(sceneAtlas)),
      _animationAtlas(std::move(animationAtlas)),
      _pixels(atlasPixels ? std::make_shared<const rt::AlphaMask>(*atlasPixels) : nullptr),
      _tracker(std::make_unique<input::TouchTracker>()) {
    findPictureSize();
    _matte = std::make_shared<rt::Quad>(1, 1, 0x000000);
    _viewport = std::make_shared<rt::Sprite>();
    _viewport->setName("viewport");
    _container = std::make_shared<rt::Sprite>();
    _container->setName("sceneContainer");
    _viewport->addChild(_container);
    AnimMovieWrapper::container()->addChild(_matte);
    AnimMovieWrapper::container()->addChild(_viewport);
    _subs += _asset->addEventListener(rt::Event::ADDED_TO_STAGE, [this](rt::Event&) { onAddedToStage(); });
}

// Disposal has to run here: in the base destructor these members would be gone and a virtual call
// would no longer reach this class.
StageHOGView::~StageHOGView() {
    dispose();
}

// The first region named as background wins, in one of three spellings. The size found is the
// divisor of all later scroll and scale arithmetic.
void StageHOGView::findPictureSize() {
    if (!_sceneAtlas) return;
    std::shared_ptr<rt::Texture> background;
    auto names = _sceneAtlas->getTextureNames();
    for (const auto& name : names) {
        if (contains(name, "BACKGROUND") || contains(name, "Background") || contains(name, "background")) {
            background = _sceneAtlas->getTexture(name);
            break;
        }
    }
    if (!background) {
        // The full picture is the largest frame: trimmed regions carry its size.
        float best = -1;
        // Starting from -1 lets even an empty frame be chosen; the check on the size below then
        // rejects it. Of equal frames the first stays.
        for (const auto& name : names) {
            auto t = _sceneAtlas->getTexture(name);
            if (t && t->width() * t->height() > best) {
                best = t->width() * t->height();
                background = t;
            }
        }
        log("[StageHOGView : Warning] No background region; the picture's size is the largest frame of the "
            "atlas");
    }
    // An unusable size leaves the picture at 1 x 1, which keeps the divisions by it defined.
    if (background && background->width() > 0 && background->height() > 0) {
        _backgroundWidth = background->width();
        _backgroundHeight = background->height();
    }
}

// Being taken off the stage and put back raises the event again; the flag keeps the layers and
// listeners from being added twice.
void StageHOGView::onAddedToStage() {
    if (_built || isDisposed()) return;
    _built = true;
    buildLayers();
}

void StageHOGView::buildLayers() {
    if (_sceneAtlas) {
        auto names = _sceneAtlas->getTextureNames();
        // Walking backwards puts the last atlas name lowest and the first on top. The object names
        // are collected in the same order, so they run from lowest to highest, and hitTestPicture
        // relies on that.
        for (auto it = names.rbegin(); it != names.rend(); ++it) {
            auto image = std::make_shared<rt::Image>(_sceneAtlas->getTexture(*it));
            image->setName(*it);
            // Images start out of the hit test; an object joins it once showHiddenObject sets the
            // flag again.
            image->setTouchable(false);
            _layers.push_back(image);
            _container->addChild(image);
            if (auto objectName = objectNameOf(*it)) {
                std::string name = *objectName;
                if (_hiddenObjects.count(name)) {
                    // Three regions that all reduce to "ho_key" become "ho_key", "ho_key2" and
                    // "ho_key3", from the lowest layer up. The image takes the same name, so map
                    // key and display name agree.
                    int k = 2;
                    while (_hiddenObjects.count(name + std::to_string(k))) ++k;
                    name += std::to_string(k);
                }
                image->setName(name);
                _hiddenObjects.emplace(name, image);
                _hiddenObjectNames.push_back(name);
            }
        }
    }
    // Pieces are placed relative to the layers, so the layers must already be in the container.
    // Sizing comes before the first scroll, which multiplies by the viewport's scale.
    addAnimations();
    sizeViewport();
    if (DEBUG_ENABLED) {
        _tapMarker = rt::DebugShape::circle(20, 0xFFFF00);
        _tapMarker->setName("tapIndicator");
        _tapMarker->setTouchable(false);
        _tapMarker->setVisible(false);
        _container->addChild(_tapMarker);
    }
    _upperLeft = {0, 0};
    scroll(_upperLeft);

    if (auto* stage = _asset->stage())
        _stageSubs += stage->addEventListener(rt::Event::RESIZE, [this](rt::Event&) { onResize(); });
    _subs += _asset->addEventListener(rt::TouchEvent::TOUCH,
                                      [this](rt::Event& e) { onTouch(static_cast<rt::TouchEvent&>(e)); });
    _subs += _tracker->addEventListener(input::TouchTracker::TAPPED, [this](rt::Event& e) {
        onTapped(static_cast<input::TouchTrackerEvent&>(e).touch());
    });
    _subs += _tracker->addEventListener(input::TouchTracker::SWIPE_MOVED, [this](rt::Event& e) {
        onSwipeMoved(static_cast<input::TouchTrackerEvent&>(e).touch());
    });
    for (auto type : {input::TouchTracker::PINCH_BEGAN, input::TouchTracker::PINCH_MOVED,
                      input::TouchTracker::PINCH_ENDED})
        _subs += _tracker->addEventListener(
            type, [this](rt::Event& e) { onPinch(static_cast<input::TouchTrackerEvent&>(e)); });
}

// Finds the pieces by name alone, whether or not they are still on display. Names shorter than the
// three-character prefix match nothing.
std::vector<std::string> StageHOGView::animationsShowing(std::string_view objectName,
                                                         bool includeGlow) const {
    std::vector<std::string> out;
    if (objectName.size() < 3) return out;
    // For "ho_Key" the key is "key", so a piece "HO_KEY_GLOW" matches, and is listed only when
    // glows are asked for.
    std::string key = lower(objectName.substr(3));
    for (const auto& anim : _animationNames) {
        std::string l = lower(anim);
        if (!contains(l, HIDDEN_OBJECT_PREFIX) || !contains(l, key)) continue;
        if (!includeGlow && contains(l, "glow")) continue;
        out.push_back(anim);
    }
    return out;
}

// Groups the atlas regions into pieces, then starts and places one looping clip for each. Without
// an animation atlas the stills are the whole picture.
void StageHOGView::addAnimations() {
    if (!_animationAtlas) return;
    for (const auto& region : _animationAtlas->getTextureNames()) {
        // The part after the last underscore is the frame number: "ho_key_0001" and "ho_key_0002"
        // both give the piece "ho_key". A region without an underscore is a piece of its own.
        auto cut = region.rfind('_');
        std::string name = cut == std::string::npos ? region : region.substr(0, cut);
        if (std::find(_animationNames.begin(), _animationNames.end(), name) == _animationNames.end())
            _animationNames.push_back(name);
    }
    // The background place, taken once: just above the lowest background layer.
    std::shared_ptr<rt::DisplayObject> backgroundLayer;
    for (const auto& child : _container->children())
        if (contains(lower(child->name()), "background")) {
            backgroundLayer = child;
            break;
        }
    // Counted before any piece is added, so it marks the top of the still layers alone.
    int topPlace = _container->numChildren();
    auto* stage = _asset->stage();
    for (const auto& name : _animationNames) {
        auto movie = std::make_shared<rt::MovieClip>(_animationAtlas->getTextures(name), 12.f);
        movie->setName(name + "_anim");
        movie->setTouchable(false);
        movie->setLoop(true);
        movie->play();
        _movies.emplace(name, movie);
        if (stage) stage->juggler().add(movie);
        bool glow = contains(name, "GLOW");
        if (glow) startGlow(movie);

        std::shared_ptr<rt::Image> lastMatch;
        std::string l = lower(name);
        if (contains(l, HIDDEN_OBJECT_PREFIX))
            for (const auto& objectName : _hiddenObjectNames)
                if (objectName.size() >= 3 && contains(l, lower(std::string_view(objectName).substr(3)))) {
                    auto& image = _hiddenObjects.at(objectName);
                    // Only the visible flag is cleared. The hit test asks for the touchable flag
                    // and the still's pixels, so the hidden still goes on marking where the object
                    // can be tapped.
                    if (!glow) image->setVisible(false);
                    lastMatch = image;
                }
        if (lastMatch) {
            // When several objects match, this is the highest of them, since the names run from
            // lowest to highest.
            _container->addChildAt(movie, _container->getChildIndex(lastMatch.get()) + 1);
        } else if (contains(l, "_bg")) {
            // The index is looked up anew because earlier insertions shift it. Each new piece goes
            // directly above the background: "a_bg" followed by "b_bg" ends as background, "b_bg",
            // "a_bg".
            int place = backgroundLayer ? _container->getChildIndex(backgroundLayer.get()) + 1
                                        : std::min(topPlace, _container->numChildren());
            _container->addChildAt(movie, place);
        } else {
            _container->addChild(movie);
        }
    }
}

// Chains one tween after another, each completion starting the fade the other way: to 0, to 1, to
// 0 and so on, two seconds each. Without a stage there is no juggler and no pulse.
void StageHOGView::startGlow(const std::shared_ptr<rt::MovieClip>& movie) {
    auto* stage = _asset->stage();
    if (!stage) return;
    struct Pulse {
        static void fade(rt::Juggler& juggler, std::weak_ptr<rt::MovieClip> weak, rt::LifeToken::Weak alive,
                         float to) {
            auto target = weak.lock();
            // The chain ends here once the clip is gone or the view's life token has ended; the
            // weak references let either happen between two fades.
            if (!target || !alive) return;
            auto tween = std::make_shared<rt::Tween>(target, GLOW_FADE_SECONDS);
            tween->animate(
                [weak] {
                    auto m = weak.lock();
                    return m ? m->alpha() : 0.f;
                },
                [weak](float a) {
                    if (auto m = weak.lock()) m->setAlpha(a);
                },
                to);
            rt::Juggler* j = &juggler;  // the juggler runs this completion itself
            tween->setOnComplete([j, weak, alive, to] { fade(*j, weak, alive, to > 0.5f ? 0.f : 1.f); });
            juggler.add(tween);
        }
    };
    Pulse::fade(stage->juggler(), movie, _life.weak(), 0);
}

// Works out the visible area and the viewport scale, and resets the viewport's position. Callers
// must scroll afterwards to bring back the upper-left.
void StageHOGView::sizeViewport() {
    auto* stage = _asset->stage();
    float stageW = stage ? static_cast<float>(stage->stageWidth()) : 0;
    float stageH = stage ? static_cast<float>(stage->stageHeight()) : 0;
    rt::Point p = _asset->localToGlobal({0, 0});
    float w = stageW - p.x - rightMargin;
    float h;
    bool windowed = !stage || stage->fullScreenState() == rt::FullScreenState::Normal;
    if (windowed) {
        _asset->setY(sizeObject.y);
        bottomMargin = sizeObject.height;
        h = stageH - p.y - bottomMargin;
    } else {
        _asset->setY(0);
        bottomMargin = 0;
        h = stageH;
    }
    // Margins larger than the stage would give a negative size, which would mirror the matte and
    // the picture.
    _visibleWidth = std::max(w, 0.f);
    _visibleHeight = std::max(h, 0.f);
    _matte->setScaleX(_visibleWidth);
    _matte->setScaleY(_visibleHeight);
    // While fitting is on, every sizing drops the zoom to 1; a pinch switches it off so that a
    // later resize keeps the player's zoom.
    if (zoomToFit) _zoomX = _zoomY = 1;
    // Width and height are fitted separately: a 2000 x 1000 picture in a 1000 x 600 area at zoom 1
    // gets scales 0.5 and 0.6.
    _viewport->setScaleX(_zoomX * _visibleWidth / _backgroundWidth);
    _viewport->setScaleY(_zoomY * _visibleHeight / _backgroundHeight);
    float vw = _backgroundWidth * _viewport->scaleX();
    float vh = _backgroundHeight * _viewport->scaleY();
    _viewport->setX(vw < _visibleWidth ? (_visibleWidth - vw) / 2 : 0);
    _viewport->setY(vh < _visibleHeight ? (_visibleHeight - vh) / 2 : 0);
}

// The full scale from picture pixels to the view, fit included, unlike zoom(), which is the
// player's factor alone. It reads 1 once disposal has released the viewport.
float StageHOGView::zoomScaleX() const {
    return _viewport ? _viewport->scaleX() : 1;
}
float StageHOGView::zoomScaleY() const {
    return _viewport ? _viewport->scaleY() : 1;
}

// Keeps the visible window inside the picture. A scale of 0, as with no visible area, is skipped
// because it would be divided by.
void StageHOGView::applyLimits() {
    float sx = zoomScaleX(), sy = zoomScaleY();
    if (sx > 0) {
        // The share of the picture that is visible. With 800 visible, scale 1 and a width of 1600
        // it is 0.5, so a corner at 0.7 is pulled back to 0.5.
        float f = _visibleWidth / sx / _backgroundWidth;
        if (_upperLeft.x + f > 1) _upperLeft.x = 1 - f;
    }
    if (sy > 0) {
        float f = _visibleHeight / sy / _backgroundHeight;
        if (_upperLeft.y + f > 1) _upperLeft.y = 1 - f;
    }
    // Done last, so that a window larger than the picture ends at 0 rather than at a negative
    // corner.
    _upperLeft.x = std::max(_upperLeft.x, 0.f);
    _upperLeft.y = std::max(_upperLeft.y, 0.f);
}

// Does no limiting of its own; swipe, pinch and resize call applyLimits first. A corner at 0.25 of
// a 1600-wide picture at scale 1 puts the viewport at -400.
void StageHOGView::scroll(rt::Point upperLeft) {
    _upperLeft = upperLeft;
    _viewport->setX(-(upperLeft.x * _backgroundWidth * zoomScaleX()));
    _viewport->setY(-(upperLeft.y * _backgroundHeight * zoomScaleY()));
}

void StageHOGView::onResize() {
    if (isDisposed()) return;
    sizeViewport();
    // Sizing puts the viewport back unscrolled; the upper-left stays where the player left it.
    applyLimits();
    scroll(_upperLeft);
}

// Going through the container undoes both scroll and zoom, so the result is in picture pixels.
// After disposal the point comes back unchanged.
rt::Point StageHOGView::globalToScenePoint(rt::Point stagePoint) const {
    return _container ? _container->globalToLocal(stagePoint) : stagePoint;
}

void StageHOGView::onTouch(rt::TouchEvent& event) {
    for (const auto& touch : event.getTouches(_asset.get())) {
        input::TouchSample sample{touch.id(), touch.globalX(), touch.globalY()};
        switch (touch.phase()) {
            case rt::TouchPhase::Began:
                _tracker->began(sample);
                break;
            case rt::TouchPhase::Moved:
                // Stored before the tracker hears of the move, because onSwipeMoved looks the
                // movement up by touch id and does nothing without it.
                _lastMovement[touch.id()] = touch.getMovement(_asset.get());
                _tracker->moved(sample);
                break;
            case rt::TouchPhase::Ended:
                _lastMovement.erase(touch.id());
                _tracker->ended(sample);
                break;
            default:
                break;
        }
        // Disposal releases the tracker, so the remaining touches of this event must not reach it.
        if (isDisposed()) return;  // a listener of a report disposed the view
    }
}

void StageHOGView::onTapped(const input::TouchSample& touch) {
    // A finger lifted while another is still down is no tap on the picture.
    if (_tracker->numTouches() != 0) return;
    rt::Point p = globalToScenePoint({static_cast<float>(touch.x), static_cast<float>(touch.y)});
    if (DEBUG_ENABLED) showTapMarker(p);
    // Each tap that gets this far raises exactly one report, a hit or a misclick, and the return
    // keeps the two apart.
    if (auto name = hitTestPicture(p)) {
        log("HIT " + *name);
        core::Props data{{std::string(HiddenObjectEvent::OBJECT_NAME), *name}};
        rt::Event hit(std::string(HiddenObjectEvent::OBJECT_FOUND), false, data);
        dispatchEvent(hit);
        return;
    }
    HiddenObjectGameEvent misclick(HiddenObjectGameEvent::MISCLICK, std::nullopt, "", p);
    dispatchEvent(misclick);
}

void StageHOGView::showTapMarker(rt::Point p) {
    if (!_tapMarker) return;
    _tapMarker->setX(p.x);
    _tapMarker->setY(p.y);
    _tapMarker->setVisible(true);
    if (auto* stage = _asset->stage()) {
        // The view may be disposed before the delay runs out; the weak reference then makes the
        // call do nothing.
        std::weak_ptr<rt::DisplayObject> weak = _tapMarker;
        stage->juggler().delayCall(
            [weak] {
                if (auto m = weak.lock()) m->setVisible(false);
            },
            0.2);
    }
}

// Searches from the highest object down, so where enabled objects overlap, the upper one wins
// unless its pixel there is fully transparent.
std::optional<std::string> StageHOGView::hitTestPicture(rt::Point p) const {
    for (auto it = _hiddenObjectNames.rbegin(); it != _hiddenObjectNames.rend(); ++it) {
        const auto& image = _hiddenObjects.at(*it);
        if (image->touchable() && alphaTest(*image, p)) return *it;
    }
    return std::nullopt;
}

// Expects the point in picture pixels, which are also the image's own because layers stay at the
// origin. Without a mask nothing can be hit and every tap is a misclick.
bool StageHOGView::alphaTest(const rt::Image& image, rt::Point p) const {
    const auto& texture = image.texture();
    if (!texture || !_pixels || _pixels->empty()) return false;
    rt::Rect region = texture->region();
    float offsetX = 0, offsetY = 0;
    if (const auto& frame = texture->frame()) {
        // A trimmed region stores its place in the full picture as a negative frame origin. With
        // frame x at -100 and a region 50 wide, a point at 120 gives column 20, and 150 already
        // falls outside.
        offsetX = -frame->x;
        offsetY = -frame->y;
    }
    float qx = p.x - offsetX;
    float qy = p.y - offsetY;
    if (qx < 0 || qy < 0 || qx >= region.width || qy >= region.height) return false;
    rt::Rect fractions = texture->regionFractions();
    // The fractions place the region in the mask: 0.25 of a 2048-wide mask is 512, so column 20
    // reads pixel 532. The column is added unscaled, so the mask needs one pixel per picture
    // pixel.
    int x = static_cast<int>(std::floor(qx + fractions.x * static_cast<float>(_pixels->width())));
    int y = static_cast<int>(std::floor(qy + fractions.y * static_cast<float>(_pixels->height())));
    return _pixels->getAlpha(x, y) >= 1;
}

void StageHOGView::onSwipeMoved(const input::TouchSample& touch) {
    auto it = _lastMovement.find(touch.id);
    if (it == _lastMovement.end()) return;
    rt::Point m = it->second;
    // Subtracted so that the picture follows the finger: a positive movement lowers the corner
    // fraction, which raises the viewport's position.
    _upperLeft.x -= (m.x / _zoomX) / _backgroundWidth;
    _upperLeft.y -= (m.y / _zoomY) / _backgroundHeight;
    applyLimits();
    scroll(_upperLeft);
}

// Each move is reckoned from the values stored at the start of the pinch, not from the previous
// move, so rounding does not pile up.
void StageHOGView::onPinch(const input::TouchTrackerEvent& event) {
    auto mid = [](const input::TouchSample& a, const input::TouchSample& b) {
        return rt::Point{static_cast<float>((a.x + b.x) / 2), static_cast<float>((a.y + b.y) / 2)};
    };
    auto distance = [](const input::TouchSample& a, const input::TouchSample& b) {
        return std::hypot(a.x - b.x, a.y - b.y);
    };
    if (event.type() == input::TouchTracker::PINCH_BEGAN) {
        _pinchStartZoom = _zoomX;
        _pinchStartDistance = distance(event.first(), event.second());
        // The picture point between the fingers, which later moves try to hold under them.
        _pinchFocal = globalToScenePoint(mid(event.first(), event.second()));
        return;
    }
    if (event.type() == input::TouchTracker::PINCH_MOVED) {
        // A start distance of 0 cannot serve as a divisor, so such a pinch changes nothing.
        if (_pinchStartDistance == 0) return;
        rt::Point c = mid(event.first(), event.second());
        double d = distance(event.first(), event.second());
        if (d == 0) return;
        // Must be cleared before sizeViewport, which would otherwise put the zoom back to 1.
        zoomToFit = false;
        // From zoom 1, fingers going from 100 to 150 apart give 1.5; going to 300 gives 3, held at
        // 2.
        float z = std::clamp(static_cast<float>(_pinchStartZoom * d / _pinchStartDistance), ZOOM_SCALE_MIN,
                             ZOOM_SCALE_MAX);
        _zoomX = _zoomY = z;
        sizeViewport();
        // Read while the viewport is still unscrolled after sizing; scrolling first would count
        // the old scroll twice.
        rt::Point o = _viewport->localToGlobal({0, 0});
        float lx = (c.x - o.x) / zoomScaleX();
        float ly = (c.y - o.y) / zoomScaleY();
        // With the focal point at 800, the fingers 300 from the origin, scale 1 and a width of
        // 1600, the corner is 500 / 1600 = 0.3125. Scrolling there puts pixel 800 back under the
        // fingers, unless the limits intervene.
        _upperLeft = {(_pinchFocal.x - lx) / _backgroundWidth, (_pinchFocal.y - ly) / _backgroundHeight};
        applyLimits();
        scroll(_upperLeft);
        return;
    }
    // The zoom and scroll of the last move stand; the check only keeps this type from being logged
    // as unknown.
    if (event.type() == input::TouchTracker::PINCH_ENDED) return;
    log("Unknown pinch event type: '" + event.type() + "'.");
}

void StageHOGView::showHiddenObject(std::string_view name, bool touchable) {
    auto it = _hiddenObjects.find(name);
    if (it == _hiddenObjects.end()) {
        log(noSuchObject(name));
        return;
    }
    auto& image = it->second;
    image->setAlpha(1);
    image->setVisible(true);
    image->setTouchable(touchable);
    // The piece stands in for the still, which stays invisible but keeps the touchable flag just
    // set and can be hit. Glows are left out because they accompany the still.
    if (!animationsShowing(name, false).empty()) image->setVisible(false);
}

// Takes the object out of the hit test and its pieces, glows included, off the display. The
// still's visibility and alpha are left alone.
void StageHOGView::hideHiddenObject(std::string_view name) {
    auto it = _hiddenObjects.find(name);
    if (it == _hiddenObjects.end()) {
        log(noSuchObject(name));
        return;
    }
    it->second->setTouchable(false);
    auto* stage = _asset ? _asset->stage() : nullptr;
    for (const auto& anim : animationsShowing(name, true)) {
        auto m = _movies.find(anim);
        // Clips stay in the map after removal, so a missing parent tells that a piece has already
        // been taken down.
        if (m == _movies.end() || !m->second->parent()) continue;
        m->second->stop();
        if (stage) stage->juggler().remove(m->second.get());
        m->second->removeFromParent();
    }
}

void StageHOGView::enableHiddenObject(const HiddenObject& object) {
    showHiddenObject(object.textureName(), true);
}

// Clears just the touchable flag; unlike vanishing, it leaves the object's pieces playing.
void StageHOGView::disableHiddenObject(const HiddenObject& object) {
    auto it = _hiddenObjects.find(object.textureName());
    if (it == _hiddenObjects.end()) {
        log(noSuchObject(object.textureName()));
        return;
    }
    it->second->setTouchable(false);
}

void StageHOGView::vanishHiddenObject(const HiddenObject& object) {
    hideHiddenObject(object.textureName());
}

void StageHOGView::disableAllHiddenObjects() {
    for (auto& [name, image] : _hiddenObjects) image->setTouchable(false);
}

std::shared_ptr<rt::Image> StageHOGView::getHiddenObjectView(const HiddenObject& object) const {
    return getHiddenObjectViewByName(object.textureName());
}

std::shared_ptr<rt::Image> StageHOGView::getHiddenObjectViewByName(std::string_view name) const {
    auto it = _hiddenObjects.find(name);
    return it == _hiddenObjects.end() ? nullptr : it->second;
}

// Reads the still image's own flag, which is also false while a piece shows the object in its
// place.
bool StageHOGView::isHiddenObjectVisible(std::string_view name) const {
    auto image = getHiddenObjectViewByName(name);
    return image && image->visible();
}

void StageHOGView::setGlow(std::string_view name) {
    if (auto image = getHiddenObjectViewByName(name))
        image->setFilter(std::make_shared<rt::GlowFilter>(0xFF0000, 3.f, 1.f, 1.f, 0.1f));
}

std::shared_ptr<rt::DisplayObjectContainer> StageHOGView::pictureContainer() const {
    return _container;
}

std::shared_ptr<rt::MovieClip> StageHOGView::animation(std::string_view name) const {
    auto it = _movies.find(name);
    return it == _movies.end() ? nullptr : it->second;
}

// Replaces the bitmap inside the existing root textures, so the images and clips that share a root
// need no change themselves.
void StageHOGView::reapplyTextures(const std::shared_ptr<rt::Texture>& sceneTexture,
                                   const std::shared_ptr<rt::Texture>& animationTexture) {
    auto repoint = [](rt::Texture& root, const std::shared_ptr<rt::Texture>& fresh) {
        if (!fresh) throw std::invalid_argument("no texture given");
        const rt::Texture& freshRoot = fresh->root();
        if (&freshRoot == &root) return;
        if (freshRoot.pixels().empty()) throw std::runtime_error("the new texture holds no pixels");
        root.setBitmap(freshRoot.pixels());
    };
    std::set<const rt::Texture*> done;
    for (const auto& image : _layers) {
        // Failures are caught per layer, so one bad image is logged and the rest are still tried.
        // A root joins the done set only on success, so a later layer may try it again.
        try {
            if (!image->texture()) throw std::runtime_error("the image has no texture");
            rt::Texture& root = image->texture()->root();
            if (done.count(&root)) continue;
            repoint(root, sceneTexture);
            done.insert(&root);
        } catch (const std::exception& e) {
            log("Texture Name:  " + image->name());
            log(e.what());
        }
    }
    if (!animationTexture) return;
    for (const auto& [name, movie] : _movies) {
        try {
            if (movie->numFrames() == 0) continue;
            // The first frame stands for the whole clip, whose frames are taken to share one root.
            // A root already refreshed for the layers is skipped.
            rt::Texture& root = movie->frameTexture(0)->root();
            if (done.count(&root)) continue;
            repoint(root, animationTexture);
            done.insert(&root);
        } catch (const std::exception& e) {
            log("Texture Name:  " + movie->name());
            log(e.what());
        }
    }
}

void StageHOGView::onDispose() {
    if (isDisposed()) return;
    // Ended first, so that a fade completing during the teardown cannot start another.
    _life.end();
    auto* stage = _asset->stage();
    for (auto& [name, movie] : _movies) {
        movie->stop();
        if (stage) {
            stage->juggler().remove(movie.get());
            stage->juggler().removeTweens(movie);
        }
    }
    // Listeners go before the tracker and the display objects their callbacks use.
    _subs.clear();
    _stageSubs.clear();
    _tracker.reset();
    _pixels.reset();
    _animationAtlas.reset();
    if (_matte) _matte->removeFromParent(true);
    if (_container) _container->removeFromParent(true);
    if (_viewport) _viewport->removeFromParent(true);
    _matte.reset();
    _container.reset();
    _viewport.reset();
    _tapMarker.reset();
    _movies.clear();
    _layers.clear();
    _hiddenObjects.clear();
    _hiddenObjectNames.clear();
    _lastMovement.clear();
}

}  // namespace tarnwick::hog
