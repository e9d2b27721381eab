/*
 * Ties one world to the screen: it builds views from the models, moves the camera and passes taps
 * and placements on. Touches on the container go through the touch tracker, whose gestures come
 * back as scroll, pinch or tap handlers. Camera moves share a pattern: set the world view's
 * position, clamp it to the world limits, update the background, then cull. Placement events from
 * the controller enter the model and the views and are sent on to the engine's own listeners.
 * IsoConfig must be loaded before an engine is built, since the limits are computed in the
 * constructor.
 */
#include "com/tarnwick/iso/IsoEngine.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "com/tarnwick/conf/PellSettings.h"
#include "com/tarnwick/core/SingletonRegistry.h"
#include "com/tarnwick/iso/IsoConfig.h"
#include "com/tarnwick/iso/IsoEvents.h"
#include "com/tarnwick/iso/IsoLayerView.h"
#include "com/tarnwick/iso/IsoPlacementController.h"
#include "com/tarnwick/iso/IsoTileLibrary.h"
#include "com/tarnwick/iso/IsoTileTypes.h"
#include "com/tarnwick/iso/IsoTileView.h"
#include "com/tarnwick/iso/IsoZoomController.h"
#include "com/tarnwick/iso/PathHelper.h"
#include "com/tarnwick/iso/TileAssetProvider.h"
#include "com/tarnwick/iso/TileFactory.h"
#include "com/tarnwick/utils/DataUtils.h"
#include "runtime/display/Stage.h"
#include "runtime/events/Touch.h"
#include "runtime/events/TouchEvent.h"
#include "runtime/tween/Juggler.h"
#include "runtime/tween/Tween.h"

namespace tarnwick::iso {

namespace {
std::shared_ptr<AbstractTileFactory>& factorySlot() {
    static std::shared_ptr<AbstractTileFactory> f;
    return f;
}
IsoEngine::ControllerFactory defaultControllerClass() {
    return [](IsoEngine& e) { return std::make_shared<IsoPlacementController>(e); };
}
// The registered callback puts both statics back to their start values: no tile factory and the
// default placement controller.
const bool registered = [] {
    core::SingletonRegistry::add("IsoEngine.statics", [] {
        factorySlot().reset();
        IsoEngine::PLACEMENT_CONTROLLER_CLASS = defaultControllerClass();
    });
    return true;
}();

bool isRoad(const IsoTileInfo& info) {
    return info.belongsToSubgroup(IsoTileSubgroups::PATH) ||
           info.belongsToSubgroup(IsoTileSubgroups::INTERPATH);
}
}  // namespace

IsoEngine::ControllerFactory IsoEngine::PLACEMENT_CONTROLLER_CLASS = defaultControllerClass();

// Creates the default factory on first need and goes through setTileFactory(), so that the model
// side gets the same object.
AbstractTileFactory& IsoEngine::tileFactory() {
    if (!factorySlot()) setTileFactory(std::make_shared<IsoTileFactory>());
    return *factorySlot();
}

bool IsoEngine::hasTileFactory() {
    return factorySlot() != nullptr;
}

// One object serves both as view factory and as model factory. Setting both slots here keeps tiles
// and their views coming from the same chain; null clears both.
void IsoEngine::setTileFactory(std::shared_ptr<AbstractTileFactory> factory) {
    factorySlot() = factory;
    ITileModelFactory::setCurrent(std::move(factory));
}

IsoEngine::IsoEngine(std::shared_ptr<rt::DisplayObjectContainer> container, rt::Stage& stage)
    : _container(std::move(container)), _stage(stage) {
    // Pivot and position are the same point, the screen centre, so scaling the container keeps
    // that centre fixed and at scale 1 nothing shifts.
    float W = static_cast<float>(screenWidth()), H = static_cast<float>(screenHeight());
    _container->setPivotX(W / 2);
    _container->setPivotY(H / 2);
    _container->setPosition(W / 2, H / 2);
    IsoZoomController::instance().init(this);
    // Binds a tracker event to a member function. The cast holds because the tracker sends its
    // events as TouchTrackerEvent.
    auto on = [this](std::string_view type, void (IsoEngine::*handler)(const input::TouchTrackerEvent&)) {
        _subs += _touches.addEventListener(type, [this, handler](rt::Event& e) {
            (this->*handler)(static_cast<input::TouchTrackerEvent&>(e));
        });
    };
    on(input::TouchTracker::PINCH_BEGAN, &IsoEngine::onPinch);
    on(input::TouchTracker::PINCH_MOVED, &IsoEngine::onPinch);
    on(input::TouchTracker::PINCH_ENDED, &IsoEngine::onPinch);
    on(input::TouchTracker::SWIPE_MOVED, &IsoEngine::onScroll);
    on(input::TouchTracker::TAPPED, &IsoEngine::onTapped);
    auto& c = IsoConfig::instance();
    // The limits are in unzoomed pixels, with one tile of margin. A town depth of 10 with tiles of
    // 100 by 50 gives x -550, y -50, width 1200 and height 600.
    double D = c.townDepth(), tw = c.tileWidth(), th = c.tileHeight();
    _worldLimits = rt::Rect{static_cast<float>(-(D + 1) * tw / 2), static_cast<float>(-th),
                            static_cast<float>((D + 2) * tw), static_cast<float>((D + 2) * th)};
    _subs += _stage.addEventListener(rt::Event::ENTER_FRAME, [this](rt::Event&) { onEnterFrame(); });
    IsoTileView::setAnimationClock(&_stage.juggler());
}

IsoEngine::~IsoEngine() {
    IsoZoomController::instance().release(this);
    // The animation clock is shared by all tile views, so it is cleared only if it is still this
    // stage's juggler and not one set by a later engine.
    if (IsoTileView::animationClock() == &_stage.juggler()) IsoTileView::setAnimationClock(nullptr);
}

double IsoEngine::screenWidth() const {
    return _stage.stageWidth();
}
double IsoEngine::screenHeight() const {
    return _stage.stageHeight();
}

void IsoEngine::localCullIfOn() {
    if (conf::PellSettings::cull && _worldView) _worldView->localCull(screenWidth(), screenHeight());
}

// Glides the camera to a tile in one second. User scrolling is off until the tween completes, and
// the leftover scroll speed is zeroed so that onEnterFrame() does not pull against the tween.
// Alignment ignores case; a word other than "center" or "right" leaves the target at 0, 0.
void IsoEngine::centerCameraOnTile(const IsoTileView& view, std::string alignment) {
    if (!_worldView) return;
    scrolling = false;
    scrollingEnable = false;
    _vx = _vy = 0;
    std::transform(alignment.begin(), alignment.end(), alignment.begin(),
                   [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
    double W = screenWidth(), H = screenHeight(), tx = view.x(), ty = view.y();
    double targetX = 0, targetY = 0;
    if (alignment == "center") {
        // On a screen 800 wide, a tile at x 1000 gives -(1000 - 400) = -600, which brings it to x
        // 400, the middle.
        targetX = std::trunc(-(tx - W / 2));
        targetY = std::trunc(-(ty - H / 2));
    } else if (alignment == "right") {
        targetX = std::trunc(-(tx - W + view.width() / 2));
        targetY = std::trunc(-(ty - H / 2) + view.height() / 2);
    }
    auto wv = _worldView;
    auto tween = std::make_shared<rt::Tween>(wv, 1.0, "ease-out");
    tween->animate(wv.get(), &rt::DisplayObject::x, &rt::DisplayObject::setX, static_cast<float>(targetX));
    tween->animate(wv.get(), &rt::DisplayObject::y, &rt::DisplayObject::setY, static_cast<float>(targetY));
    // The callbacks hold the engine weakly, as the tween may outlive it. The engine must be owned
    // by a shared_ptr, or lock() fails and scrolling is never switched back on.
    std::weak_ptr<IsoEngine> self = weak_from_this();
    tween->setOnUpdate([self] {
        if (auto e = self.lock(); e && !e->_disposed) e->onCameraCenterChanged();
    });
    // A strong pointer here would make the tween own itself through its own callback and never be
    // freed.
    std::weak_ptr<rt::Tween> weakTween = tween;
    tween->setOnComplete([self, weakTween] {
        if (auto t = weakTween.lock()) {
            t->setOnUpdate(nullptr);
        }
        if (auto e = self.lock(); e && !e->_disposed) e->onCameraCenterComplete();
    });
    _stage.juggler().add(tween);
}

void IsoEngine::onCameraCenterChanged() {
    // Clamping on every step means a tile near the rim may end short of the asked alignment.
    enforceWorldLimits();
    updateBackgroundUVs();
    localCullIfOn();
}

void IsoEngine::onCameraCenterComplete() {
    scrollingEnable = true;
    dispatchEventWith(CAMERA_CENTER_ENDED);
}

// Replaces any current world. The order matters: placeable cells are marked before views are made
// from the tiles, the controller exists before roads are adjusted, and the view is in the
// container and centred before the first cull. WORLD_LOADED goes out once the views are built and
// sorted.
void IsoEngine::addWorld(std::shared_ptr<IsoWorld> world, std::optional<IsoRectangle> placeable, int64_t) {
    if (_worldView) removeWorld();
    if (placeable) makePlaceableRectangle(placeable->startPoint, placeable->endPoint, *world);
    _worldView = std::make_shared<IsoWorldView>(world);
    utils::DataUtils::traceString("creating world view...");
    _controllerSubs.clear();
    _placementController = makePlacementController();
    _controllerSubs += _placementController->addEventListener(
        IsoTileEvent::TILE_PLACED, [this](rt::Event& e) { onPlacement(static_cast<IsoTileEvent&>(e)); });
    _controllerSubs += _placementController->addEventListener(
        IsoTileEvent::TILE_MOVED, [this](rt::Event& e) { onMove(static_cast<IsoTileEvent&>(e)); });
    _controllerSubs += _placementController->addEventListener(
        IsoTileEvent::FLAIR_REMOVED, [this](rt::Event& e) { onFlairRemoved(static_cast<IsoTileEvent&>(e)); });
    auto& factory = tileFactory();
    for (const auto& layer : world->layers()) {
        auto layerView = std::make_shared<IsoLayerView>(layer, _worldView.get());
        _worldView->addLayerView(layerView);
        for (const auto& tile : layer->tiles()) {
            auto view = factory.makeTileViewFromModel(tile, 1);
            // Tiles without a view, and those with the id "Gray", stay in the model but are not
            // drawn.
            if (!view || tile->info()->tileId() == "Gray") continue;
            _worldView->addTileView(view, *layerView, false);
        }
        // Tiles were added with false and are sorted once here, rather than on each insertion.
        layerView->sortTilesByY();
    }
    utils::DataUtils::traceString("adjusting roads...");
    if (auto* objects = _worldView->getLayerView(IsoTileTypes::OBJECT)) {
        // A copy of the list, so the loop stays valid if handlePathPlacement() changes the layer.
        auto views = objects->tileViews();
        for (const auto& v : views)
            if (isRoad(*v->model()->info())) _placementController->handlePathPlacement(v);
    }
    _container->addChild(_worldView);
    recalculateViewBoundaries();
    // Every view starts visible; the first cull decides for all of them at the centred camera, so
    // that later camera movements only touch the strips that enter or leave the screen.
    if (conf::PellSettings::cull) _worldView->fullCull(screenWidth(), screenHeight());
    auto* terrain = _worldView->getLayerView(IsoTileTypes::TERRAIN);
    // Terrain is required: without its layer view this throws, and WORLD_LOADED is not sent.
    if (!terrain) throw std::runtime_error(std::string(NO_TERRAIN_ERROR));
    utils::DataUtils::traceString("performing depth sort...");
    terrain->sortTilesByY();
    utils::DataUtils::traceString("done");
    // The touch, resize and zoom subscriptions outlast a single world. The active() checks keep a
    // second addWorld() from subscribing twice.
    if (!_touchSub.active())
        _touchSub = _container->addEventListener(
            rt::TouchEvent::TOUCH, [this](rt::Event& e) { onTouch(static_cast<rt::TouchEvent&>(e)); });
    if (!_resizeSub.active())
        _resizeSub = _stage.addEventListener(rt::Event::RESIZE, [this](rt::Event&) { handleResize(); });
    IsoWorldEvent loaded(IsoWorldEvent::WORLD_LOADED, world);
    dispatchEvent(loaded);
    if (!_zoomSub.active())
        _zoomSub = IsoZoomController::instance().addEventListener(IsoZoomEvent::CHANGE_ZOOM,
                                                                  [this](rt::Event&) { zoomChanged(); });
}

void IsoEngine::zoomChanged() {
    enforceWorldLimits();
    updateBackgroundUVs();
    localCullIfOn();
}

// Shared by removeWorld() and dispose(). A tile that was chosen but not yet begun also counts as a
// placement to end; the placement view and listeners are removed in either case. Does nothing
// without a controller.
void IsoEngine::endCurrentPlacement() {
    if (!_placementController) return;
    if (_placementController->inPlacement() || _placementController->tileToPlaceInfo())
        _placementController->endPlacement();
    _placementController->removePlacementTileView();
    _placementController->removePlacementListeners();
}

void IsoEngine::removeWorld() {
    // A placement still running ends with its world: its ghost goes, its handlers leave the shared
    // container and object taps come back; the controller and the world view are released.
    endCurrentPlacement();
    // Dropped before the controller is disposed, so that nothing it sends while closing reaches
    // the engine.
    _controllerSubs.clear();
    if (_placementController) _placementController->dispose();
    _placementController.reset();
    if (_worldView) {
        _container->removeChild(_worldView.get());
        _worldView->dispose();
        _worldView.reset();
    }
    _mouseInteractionsEnabled = true;
}

void IsoEngine::handleResize() {
    enforceWorldLimits();
    updateBackgroundUVs();
    // A resize can uncover any part of the world, so a full cull is needed, not the local one used
    // for camera steps.
    if (conf::PellSettings::cull && _worldView) _worldView->fullCull(screenWidth(), screenHeight());
}

// Both corners are included: (2, 3) to (4, 3) marks three cells. Cells without a terrain tile are
// skipped, and a start beyond the end marks nothing.
void IsoEngine::makePlaceableRectangle(IsoCell start, IsoCell end, IsoWorld& world) {
    auto* terrain = world.getLayer(IsoTileTypes::TERRAIN);
    if (!terrain) return;
    for (int x = start.x; x <= end.x; ++x)
        for (int z = start.z; z <= end.z; ++z)
            if (auto* t = dynamic_cast<IsoTerrainTile*>(terrain->getTileByCoords(x, z).get()))
                t->setPlacement(true);
}

// Keeps the previous boundaries in _formerBoundaries, computes new ones at the current zoom and
// recentres the camera, so calling it discards the current scroll position.
void IsoEngine::recalculateViewBoundaries() {
    if (!_worldView) return;
    double z = IsoZoomController::instance().currentZoom();
    double w = _worldView->width(), h = std::trunc(_container->height());
    double hh = IsoConfig::instance().tileHeight() / 2.0 * z;
    auto& m = *_worldView->model();
    if (_viewBoundaries) _formerBoundaries = _viewBoundaries;
    // The world's diamond is half a tile high per cell of width plus depth. With a container
    // height of 900, tile height 50, zoom 1 and a 10 by 10 model, the third value is 900 - 25 * 20
    // - 100 = 300.
    _viewBoundaries = IsoViewBoundaries(w - w / 2 * z, w / 2 * z, h - hh * (m.width() + m.depth()) - 100, 30);
    centerView();
}

void IsoEngine::centerView() {
    if (!_worldView) return;
    double z = IsoZoomController::instance().currentZoom();
    _worldView->setPosition(static_cast<float>(screenWidth() / 2 * z),
                            static_cast<float>((screenHeight() / 2 - _worldLimits.height / 2) * z));
}

// Keeps the screen inside the world limits, scaled by the zoom. With limits x -550 and width 1200,
// zoom 1 and a screen 800 wide, x stays between 150 and 550.
void IsoEngine::enforceWorldLimits() {
    if (!_worldView) return;
    double z = IsoZoomController::instance().currentZoom();
    double Lx = _worldLimits.x, Ly = _worldLimits.y, Lw = _worldLimits.width, Lh = _worldLimits.height;
    double x = _worldView->x(), y = _worldView->y(), W = screenWidth(), H = screenHeight();
    if (x > -Lx * z) x = -Lx * z;
    if (y > -Ly * z) y = -Ly * z;
    // These checks come last and win when the world is smaller than the screen. In the same
    // example at zoom 0.5, the first check caps x at 275 and this one then sets 475, pinning the
    // world's right edge to the screen's.
    if (x < -(Lx + Lw) * z + W) x = -(Lx + Lw) * z + W;
    if (y < -(Ly + Lh) * z + H) y = -(Ly + Lh) * z + H;
    _worldView->setPosition(static_cast<float>(x), static_cast<float>(y));
}

// The inverse of getTilePosition(), for a point relative to the world view. With tiles of 100 by
// 50 at zoom 1, cell (3, 1) lies at (100, 100), and that point gives ceil(125 / 50) = 3 and
// ceil(25 / 50) = 1. Negative results become 0, but there is no upper bound, so the cell may lie
// outside the world. Zoom and tile sizes must not be zero.
IsoCell IsoEngine::getClosestTile(rt::Point p) const {
    auto& c = IsoConfig::instance();
    double z = IsoZoomController::instance().currentZoom();
    double tw = c.tileWidth(), th = c.tileHeight();
    double px = p.x / z, py = p.y / z - th / 2, r = th / tw;
    int a = std::max(0, static_cast<int>(std::ceil((px * r + py) / th)));
    int b = std::max(0, static_cast<int>(std::ceil((py - px * r) / th)));
    return {a, b};
}

rt::Point IsoEngine::getTilePosition(IsoCell cell) const {
    auto& c = IsoConfig::instance();
    double z = IsoZoomController::instance().currentZoom();
    double hw = c.tileWidth() / 2.0, hh = c.tileHeight() / 2.0;
    return {static_cast<float>((hw * cell.x - hw * cell.z) * z),
            static_cast<float>((hh * cell.x + hh * cell.z) * z)};
}

// Moves the view and remembers the step as the speed for the later glide. The flag keeps
// onEnterFrame() from moving the view again in the same frame. Nothing is clamped here; that is
// left to the callers.
void IsoEngine::changeWorldViewScroll(rt::Point d) {
    _vx = d.x;
    _vy = d.y;
    if (_worldView) _worldView->setPosition(_worldView->x() + d.x, _worldView->y() + d.y);
    _activelyScrolling = true;
}

void IsoEngine::onScroll(const input::TouchTrackerEvent& event) {
    if (!scrollingEnable || !_worldView) return;
    // onTouch() sets _moveFrom to the touch's previous position just before the tracker reports
    // the move, so this is the step of one move, not the whole drag.
    rt::Point d{static_cast<float>(event.touch().x) - _moveFrom.x,
                static_cast<float>(event.touch().y) - _moveFrom.y};
    changeWorldViewScroll(d);
    enforceWorldLimits();
    scrolling = true;
    localCullIfOn();
    updateBackgroundUVs();
}

void IsoEngine::onEnterFrame() {
    // Glides on after a scroll, in frames without a new scroll step. The speed shrinks by the
    // damping factors each frame and drops to zero below half a pixel, since multiplying alone
    // would never quite reach it.
    if ((_vx != 0 || _vy != 0) && !_activelyScrolling) {
        _vx *= _dampenX;
        _vy *= _dampenY;
        if (std::abs(_vx) < 0.5) _vx = 0;
        if (std::abs(_vy) < 0.5) _vy = 0;
        if ((_vx != 0 || _vy != 0) && _worldView) {
            _worldView->setPosition(static_cast<float>(_worldView->x() + _vx),
                                    static_cast<float>(_worldView->y() + _vy));
            enforceWorldLimits();
            updateBackgroundUVs();
            _worldView->localCull(screenWidth(), screenHeight());
        }
    }
    // Cleared at the end of each frame, so the glide starts in the first frame that brings no
    // further scroll step.
    _activelyScrolling = false;
}

void IsoEngine::onPinch(const input::TouchTrackerEvent& event) {
    if (event.type() == input::TouchTracker::PINCH_BEGAN) {
        // Stays set after the pinch ends, until a new gesture starts with no finger down.
        // onTapped() reads it to ignore the taps the tracker sends when pinch fingers lift.
        _twoTouchGesture = true;
        savePinchZoom(event);
    } else if (event.type() == input::TouchTracker::PINCH_MOVED) {
        handlePinch(event);
    } else if (event.type() != input::TouchTracker::PINCH_ENDED) {
        utils::DataUtils::traceString("Unknown pinch event type: '" + event.type() + "'.");
    }
}

// Records the zoom, midpoint and finger distance that handlePinch() measures against.
void IsoEngine::savePinchZoom(const input::TouchTrackerEvent& e) {
    _pinchStartingZoom = IsoZoomController::instance().currentZoom();
    _lastPinchLoc = {static_cast<float>((e.first().x + e.second().x) / 2),
                     static_cast<float>((e.first().y + e.second().y) / 2)};
    _pinchStartingDistance = std::hypot(e.first().x - e.second().x, e.first().y - e.second().y);
}

void IsoEngine::handlePinch(const input::TouchTrackerEvent& e) {
    // Fingers that began on the same point give no ratio, and the division below would fail.
    if (_pinchStartingDistance == 0) return;
    double d = std::hypot(e.first().x - e.second().x, e.first().y - e.second().y);
    if (d == 0) return;
    auto& zoom = IsoZoomController::instance();
    // Scaled from the zoom at the start of the pinch, not from the last step, so limiting does not
    // build up errors: zoom 0.5 with fingers going from 100 to 150 apart gives 0.75.
    double z = zoom.limitZoom(_pinchStartingZoom * d / _pinchStartingDistance);
    rt::Point m{static_cast<float>((e.first().x + e.second().x) / 2),
                static_cast<float>((e.first().y + e.second().y) / 2)};
    // The midpoint's shift pans the camera, so two fingers can drag and zoom at once.
    changeWorldViewScroll({m.x - _lastPinchLoc.x, m.y - _lastPinchLoc.y});
    _lastPinchLoc = m;
    // When the zoom changes, clamping and culling are left to zoomChanged(), which answers
    // CHANGE_ZOOM. Otherwise the pan still needs them here.
    if (z != zoom.currentZoom()) {
        zoom.setZoom(z, m);
    } else {
        enforceWorldLimits();
        updateBackgroundUVs();
        if (_worldView) _worldView->localCull(screenWidth(), screenHeight());
    }
}

void IsoEngine::onTouch(const rt::TouchEvent& event) {
    for (const auto& t : event.getTouches(_container.get())) {
        input::TouchSample s{t.id(), t.globalX(), t.globalY()};
        switch (t.phase()) {
            case rt::TouchPhase::Began:
                // Checked before began() adds this touch, while a count of zero still means a new
                // gesture.
                if (_touches.numTouches() == 0) _twoTouchGesture = false;
                _moveFrom = t.global();
                _touches.began(s);
                scrolling = false;
                break;
            case rt::TouchPhase::Ended:
                _touches.ended(s);
                break;
            case rt::TouchPhase::Moved:
                // Must be set before moved(), which can call onScroll() at once, and that reads
                // it.
                _moveFrom = {t.previousGlobalX(), t.previousGlobalY()};
                _touches.moved(s);
                break;
            default:
                break;
        }
    }
}

// Ignored after a pinch, without a world or while object taps are switched off. The tap is turned
// into a cell, and the object found there gets an ended touch rebuilt from the sample's id and
// position.
void IsoEngine::onTapped(const input::TouchTrackerEvent& event) {
    if (!_mouseInteractionsEnabled || _twoTouchGesture || !_worldView) return;
    rt::Point global{static_cast<float>(event.touch().x), static_cast<float>(event.touch().y)};
    IsoCell cell = getClosestTile({global.x - _worldView->x(), global.y - _worldView->y()});
    if (auto view = _worldView->getObjectAt(cell.x, cell.z)) {
        rt::Touch touch(event.touch().id, rt::TouchPhase::Ended, global, global, nullptr);
        view->onTapped(touch);
    }
}

// Needs a known tile id, as the info is read without a null check, and a world, since the
// controller is made in addWorld().
void IsoEngine::startPlacement(const std::string& tileId) {
    auto info = IsoTileLibrary::instance().getTileInfo(tileId);
    if (!_placementController) return;
    // Just the first subgroup decides: a tile that lists PATH first is not placed singly, and one
    // without subgroups is.
    bool single = info->subgroups().empty() || info->subgroups().front() != IsoTileSubgroups::PATH;
    _placementController->setPlacementTile(info, nullptr, single);
    _placementController->beginPlacement();
}

void IsoEngine::stopPlacement() {
    if (_placementController) _placementController->cancelPlacement();
}

// Takes a placed or moved tile into the world: model first, then view, then road shapes, so
// listeners of the repeated event find it in place. A tile whose type has no layer view still
// enters the model and is still announced.
void IsoEngine::enterPlaced(const IsoTileEvent& event) {
    if (!_worldView || !event.tile()) return;
    const auto& tile = event.tile();
    _worldView->model()->addTile(tile);
    auto view = tileFactory().makeTileViewFromModel(tile, 1);
    auto* layer = _worldView->getLayerView(tile->typeId());
    if (view && layer) {
        _worldView->addTileView(view, *layer, true);
        if (isRoad(*tile->info()) && _placementController) _placementController->handlePathPlacement(view);
    }
    // The received event is const and belongs to the controller's dispatch, so a copy is sent from
    // the engine.
    auto again = event.clone();
    dispatchEvent(*again);
}

void IsoEngine::onPlacement(const IsoTileEvent& event) {
    enterPlaced(event);
}
void IsoEngine::onMove(const IsoTileEvent& event) {
    enterPlaced(event);
}

// Puts a lifted tile back where its model says, reusing the same view. Path tiles have the path
// states updated again. Unlike enterPlaced(), it sends no event.
void IsoEngine::cancelMove(const std::shared_ptr<IsoTileView>& view) {
    if (!_worldView || !view) return;
    _worldView->model()->addTile(view->model());
    if (auto* layer = _worldView->getLayerView(view->model()->typeId())) {
        _worldView->addTileView(view, *layer, true);
        if (view->model()->info()->belongsToSubgroup(IsoTileSubgroups::PATH))
            if (auto* objects = _worldView->getLayerView(IsoTileTypes::OBJECT))
                PathHelper(view, *objects).updatePathStates();
    }
}

void IsoEngine::startAnimations() {
    if (_worldView) _worldView->startAnimations();
}
void IsoEngine::stopAnimations() {
    if (_worldView) _worldView->stopAnimations();
}
void IsoEngine::reloadTextures() {
    TileAssetProvider::instance().reloadAtlasMap();
}

// Can be called repeatedly; later calls return at once. Subscriptions go first so that no frame,
// touch or zoom event arrives during the teardown. The placement ends while controller and world
// view still exist, and the container goes after the world view has left it.
void IsoEngine::dispose() {
    if (_disposed) return;
    _subs.clear();
    _touchSub = {};
    _resizeSub = {};
    _zoomSub = {};
    endCurrentPlacement();
    _controllerSubs.clear();
    if (_placementController) _placementController->dispose();
    _placementController.reset();
    if (_worldView) {
        _worldView->removeFromParent();
        _worldView->dispose();
        _worldView.reset();
    }
    _container->dispose();
    IsoZoomController::instance().release(this);
    // Camera tweens still running check this flag and then leave the engine alone.
    _disposed = true;
}

}  // namespace tarnwick::iso
