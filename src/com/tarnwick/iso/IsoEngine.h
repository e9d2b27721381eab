// The generic isometric engine: shows one world at a time and owns the camera over it. It turns a
// world model into a world view, converts between cells and screen positions, keeps the camera in
// fixed limits, pans by drag with inertia, zooms by pinch through the zoom controller, tweens onto
// a tile, routes taps to the object under the finger and enters what its placement controller
// places.
//
// Spaces: a tile view of cell (x, z) stands at (tw/2 (x - z), th/2 (x + z)) in its layer view; the
// layer views carry the zoom as their scale; the world view's position is the camera. Views are
// made at zoom 1, in layer space.
//
// A touch that ends a gesture in which two fingers were down is no tap: it reaches no object and
// confirms no placement.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "com/tarnwick/input/TouchTracker.h"
#include "com/tarnwick/iso/IsoWorld.h"
#include "com/tarnwick/iso/IsoWorldView.h"
#include "runtime/display/Point.h"
#include "runtime/display/Rect.h"
#include "runtime/events/EventDispatcher.h"
#include "runtime/events/Subscription.h"

namespace rt {
class DisplayObjectContainer;
class Stage;
class TouchEvent;
}  // namespace rt

namespace tarnwick::iso {

class AbstractTileFactory;
class IsoPlacementController;
class IsoTileEvent;
class IsoTileView;

struct IsoEngineStates {
    static constexpr std::string_view PLAY = "PLAY";
    static constexpr std::string_view PLACE = "PLACE";
    static constexpr std::string_view MOVE = "MOVE";
    static constexpr std::string_view FLIP = "FLIP";
    static constexpr std::string_view REMOVE = "REMOVE";
    static constexpr std::string_view DEFAULT = PLAY;
};

class IsoEngine : public rt::EventDispatcher, public std::enable_shared_from_this<IsoEngine> {
public:
    static constexpr std::string_view CAMERA_CENTER_ENDED = "CAMERA_CENTER_ENDED";
    static constexpr std::string_view NO_TERRAIN_ERROR =
        "[IsoCanvasControl : Error] World does not have a terrain layer.";
    using ControllerFactory = std::function<std::shared_ptr<IsoPlacementController>(IsoEngine&)>;

    // The factory chain that makes tiles and views (the world and layer models use it too).
    static AbstractTileFactory& tileFactory();
    static void setTileFactory(std::shared_ptr<AbstractTileFactory> factory);
    // True once a factory was installed or made (by an engine or a first `tileFactory` call).
    static bool hasTileFactory();
    static ControllerFactory PLACEMENT_CONTROLLER_CLASS;

    // The configuration must be loaded. Make engines with std::make_shared; the stage outlives the
    // engine (its juggler is the tile views' animation clock and runs the camera tween).
    IsoEngine(std::shared_ptr<rt::DisplayObjectContainer> container, rt::Stage& stage);
    ~IsoEngine() override;

    virtual void centerCameraOnTile(const IsoTileView& view, std::string alignment = "center");
    virtual void addWorld(std::shared_ptr<IsoWorld> world,
                          std::optional<IsoRectangle> placeable = std::nullopt, int64_t seed = 0);
    virtual void disableMouseInteractions() { _mouseInteractionsEnabled = false; }
    virtual void enableMouseInteractions() { _mouseInteractionsEnabled = true; }
    virtual void makePlaceableRectangle(IsoCell start, IsoCell end, IsoWorld& world);
    virtual void recalculateViewBoundaries();
    virtual void centerView();
    virtual void enforceWorldLimits();
    // Screen point less the world view's position, to the cell (x, z) whose diamond holds it.
    virtual IsoCell getClosestTile(rt::Point worldViewPoint) const;
    // The cell's position in the world view (the zoom applied).
    virtual rt::Point getTilePosition(IsoCell cell) const;
    virtual void startPlacement(const std::string& tileId);
    virtual void stopPlacement();
    virtual void startAnimations();
    virtual void stopAnimations();
    virtual void reloadTextures();
    virtual void cancelMove(const std::shared_ptr<IsoTileView>& view);
    virtual void updateBackgroundUVs() {}
    virtual void dispose();

    // The tracker's events, public so that drivers and derived engines can feed them.
    virtual void onPinch(const input::TouchTrackerEvent& event);
    virtual void onScroll(const input::TouchTrackerEvent& event);

    IsoWorldView* worldView() const { return _worldView.get(); }
    const std::shared_ptr<IsoWorldView>& worldViewShared() const { return _worldView; }
    IsoPlacementController* placementController() const { return _placementController.get(); }
    rt::DisplayObjectContainer& container() const { return *_container; }
    const std::shared_ptr<rt::DisplayObjectContainer>& containerShared() const { return _container; }
    rt::Stage& stage() const { return _stage; }
    double screenWidth() const;
    double screenHeight() const;
    const rt::Rect& worldLimits() const { return _worldLimits; }
    rt::Point velocity() const { return {static_cast<float>(_vx), static_cast<float>(_vy)}; }
    // True from the moment a second finger joins a gesture until a finger goes down on an empty
    // screen: a touch ending such a gesture is no tap.
    bool gestureHadTwoTouches() const { return _twoTouchGesture; }
    bool mouseInteractionsEnabled() const { return _mouseInteractionsEnabled; }

    bool scrolling = false;
    bool scrollingEnable = true;

protected:
    // The placement controller of a new world: PLACEMENT_CONTROLLER_CLASS by default.
    virtual std::shared_ptr<IsoPlacementController> makePlacementController() {
        return PLACEMENT_CONTROLLER_CLASS(*this);
    }
    virtual void onCameraCenterChanged();
    virtual void onCameraCenterComplete();
    virtual void zoomChanged();
    virtual void removeWorld();
    virtual void handleResize();
    virtual void onTapped(const input::TouchTrackerEvent& event);
    virtual void onTouch(const rt::TouchEvent& event);
    virtual void onPlacement(const IsoTileEvent& event);
    virtual void onMove(const IsoTileEvent& event);
    virtual void onFlairRemoved(const IsoTileEvent&) {}
    void localCullIfOn();

    double _dampenX = 0.8, _dampenY = 0.8;
    bool _mouseInteractionsEnabled = true;
    std::string _currentState;
    std::optional<IsoViewBoundaries> _viewBoundaries, _formerBoundaries;

private:
    void onEnterFrame();
    void savePinchZoom(const input::TouchTrackerEvent& event);
    void handlePinch(const input::TouchTrackerEvent& event);
    void changeWorldViewScroll(rt::Point d);
    void enterPlaced(const IsoTileEvent& event);
    void endCurrentPlacement();

    std::shared_ptr<rt::DisplayObjectContainer> _container;
    rt::Stage& _stage;
    std::shared_ptr<IsoWorldView> _worldView;
    std::shared_ptr<IsoPlacementController> _placementController;
    rt::Rect _worldLimits;
    input::TouchTracker _touches;
    double _vx = 0, _vy = 0;
    bool _activelyScrolling = false;
    bool _twoTouchGesture = false;
    double _pinchStartingZoom = 1, _pinchStartingDistance = 0;
    rt::Point _lastPinchLoc;
    rt::Point _moveFrom;  // the moving touch's position before its last move
    bool _disposed = false;
    rt::SubscriptionBag _subs;
    rt::SubscriptionBag _worldSubs;
    rt::SubscriptionBag _controllerSubs;
    rt::Subscription _touchSub, _resizeSub, _zoomSub;
};

}  // namespace tarnwick::iso
