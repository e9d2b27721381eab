// The scene view: the painted picture of a hidden-object scene built layer by layer from the scene
// atlas (every region one image at the origin, trimmed regions carrying their frame), with the
// animated pieces of the animation atlas; pan within the picture, pinch zoom between the fit and
// twice the fit, and the reports of taps: a tap on an opaque pixel of an enabled object image is a
// hit ("HiddenObjectEvent:OBJECT_FOUND" with the image name under "objectName"), any other tap a
// misclick (HiddenObjectGameEvent::MISCLICK at the tap in picture pixels).
//
// Display tree: the view's sprite holds a black matte stretched to the visible area and the
// "viewport" (scaled by the zoom, moved by the scroll), which holds the "sceneContainer" of layers
// in picture pixels. Layers are built once, when the view is first put on the stage.
//
// Object layers: regions whose name contains "ho_" in any case; the name from that "ho_" on, cut
// before "-copy" and ".png", with 2, 3, ... appended when taken. Pieces whose name matches an
// object (contains "ho_" and the object's name without its "ho_") stand just above it and show it
// in place of its still image (unless "GLOW"); pieces with "_bg" stand just above the lowest
// background layer; others on top. "GLOW" pieces pulse.
//
// The hit test reads the processor-side copy of the atlas image through a bounds-checked accessor
// and refuses points outside the region (x >= width or y >= height included). Without a region
// named background, the largest frame of the atlas gives the picture's size.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "com/tarnwick/core/AnimMovieWrapper.h"
#include "com/tarnwick/hog/IHiddenObjectSceneView.h"
#include "com/tarnwick/input/TouchTracker.h"
#include "runtime/display/Point.h"
#include "runtime/display/Rect.h"
#include "runtime/events/LifeToken.h"
#include "runtime/events/Subscription.h"
#include "runtime/render/AlphaMask.h"

namespace rt {
class Bitmap;
class Image;
class MovieClip;
class Quad;
class Sprite;
class Texture;
class TextureAtlas;
class TouchEvent;
}  // namespace rt

namespace tarnwick::hog {

class StageHOGView : public core::AnimMovieWrapper, public IHiddenObjectSceneView {
public:
    static constexpr std::string_view HIDDEN_OBJECT_PREFIX = "ho_";
    static constexpr float ZOOM_SCALE_MIN = 1;
    static constexpr float ZOOM_SCALE_MAX = 2;
    static constexpr double MOTION_TAP_THRESHOLD = 15;
    static constexpr double GLOW_FADE_SECONDS = 2;
    static bool DEBUG_ENABLED;

    // The animation atlas may be none. The view keeps only the alpha of the atlas pixels (for its
    // hit test), not the pixels themselves, and frees it on disposal.
    StageHOGView(std::shared_ptr<rt::TextureAtlas> sceneAtlas,
                 std::shared_ptr<rt::TextureAtlas> animationAtlas,
                 std::shared_ptr<const rt::Bitmap> atlasPixels);
    ~StageHOGView() override;

    bool zoomToFit = true;
    float rightMargin = 0;
    float bottomMargin = 0;
    rt::Rect sizeObject;

    // --- object images
    void showHiddenObject(std::string_view name, bool touchable = false);
    void hideHiddenObject(std::string_view name);
    void disableAllHiddenObjects();
    std::shared_ptr<rt::Image> getHiddenObjectViewByName(std::string_view name) const;
    const std::map<std::string, std::shared_ptr<rt::Image>, std::less<>>& hiddenObjects() const {
        return _hiddenObjects;
    }
    const std::vector<std::string>& objectNames() const { return _hiddenObjectNames; }

    // IHiddenObjectSceneView
    rt::EventDispatcher& reports() override { return *this; }
    void enableHiddenObject(const HiddenObject& object) override;
    void disableHiddenObject(const HiddenObject& object) override;
    void vanishHiddenObject(const HiddenObject& object) override;
    std::shared_ptr<rt::Image> getHiddenObjectView(const HiddenObject& object) const override;
    bool isHiddenObjectVisible(std::string_view name) const override;
    std::vector<std::string> hiddenObjectNames() const override { return _hiddenObjectNames; }
    void setGlow(std::string_view name) override;
    std::shared_ptr<rt::DisplayObjectContainer> pictureContainer() const override;

    // --- geometry
    const std::shared_ptr<rt::Sprite>& container() const { return _container; }
    const std::shared_ptr<rt::Sprite>& viewport() const { return _viewport; }
    float zoomScaleX() const;
    float zoomScaleY() const;
    float zoom() const { return _zoomX; }
    rt::Point upperLeft() const { return _upperLeft; }
    rt::Point pictureSize() const { return {_backgroundWidth, _backgroundHeight}; }
    rt::Point visibleSize() const { return {_visibleWidth, _visibleHeight}; }
    rt::Point globalToScenePoint(rt::Point stagePoint) const;
    void scroll(rt::Point upperLeft);

    // --- pieces
    const std::vector<std::string>& animationNames() const { return _animationNames; }
    std::shared_ptr<rt::MovieClip> animation(std::string_view name) const;

    // Points every layer and piece at fresh textures after the device lost its own.
    void reapplyTextures(const std::shared_ptr<rt::Texture>& sceneTexture,
                         const std::shared_ptr<rt::Texture>& animationTexture);

    // The hit test of a point in picture pixels: the name of the upper enabled object whose pixel
    // there is not fully transparent.
    std::optional<std::string> hitTestPicture(rt::Point picturePoint) const;
    // The alpha of the atlas pixels, which the hit test reads.
    const std::shared_ptr<const rt::AlphaMask>& atlasPixels() const { return _pixels; }

    void onDispose() override;

private:
    void onAddedToStage();
    void buildLayers();
    void addAnimations();
    void sizeViewport();
    void applyLimits();
    void onResize();
    void onTouch(rt::TouchEvent& event);
    void onTapped(const input::TouchSample& touch);
    void onSwipeMoved(const input::TouchSample& touch);
    void onPinch(const input::TouchTrackerEvent& event);
    bool alphaTest(const rt::Image& image, rt::Point p) const;
    void startGlow(const std::shared_ptr<rt::MovieClip>& movie);
    std::vector<std::string> animationsShowing(std::string_view objectName, bool includeGlow) const;
    void findPictureSize();
    void showTapMarker(rt::Point p);

    std::shared_ptr<rt::TextureAtlas> _sceneAtlas;
    std::shared_ptr<rt::TextureAtlas> _animationAtlas;
    std::shared_ptr<const rt::AlphaMask> _pixels;
    std::shared_ptr<rt::Quad> _matte;
    std::shared_ptr<rt::Sprite> _viewport;
    std::shared_ptr<rt::Sprite> _container;
    std::shared_ptr<rt::DisplayObject> _tapMarker;
    std::unique_ptr<input::TouchTracker> _tracker;
    std::map<std::string, std::shared_ptr<rt::Image>, std::less<>> _hiddenObjects;
    std::vector<std::string> _hiddenObjectNames;
    std::vector<std::shared_ptr<rt::Image>> _layers;
    std::vector<std::string> _animationNames;
    std::map<std::string, std::shared_ptr<rt::MovieClip>, std::less<>> _movies;
    std::map<int, rt::Point> _lastMovement;
    float _zoomX = 1, _zoomY = 1;
    rt::Point _upperLeft;
    float _backgroundWidth = 1, _backgroundHeight = 1;
    float _visibleWidth = 0, _visibleHeight = 0;
    float _pinchStartZoom = 1;
    double _pinchStartDistance = 0;
    rt::Point _pinchFocal;
    bool _built = false;
    // Ends at dispose, and the glow pulses with it.
    rt::LifeToken _life;
    rt::SubscriptionBag _subs;
    rt::SubscriptionBag _stageSubs;
};

}  // namespace tarnwick::hog
