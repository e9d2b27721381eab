/*
 * Runs a placement around one ghost view: setPlacementTile stores what to place, beginPlacement
 * builds the ghost and listens for touches and zoom, hovering moves and tints it, and a release
 * leads to confirmPlacement. That step turns the ghost's state into a candidate tile, checks it,
 * sweeps flair and hands the candidate out in an event; entering it into the world is left to the
 * listeners. After endPlacement, setPlacementTile has to be called again before beginPlacement,
 * which without a description only removes an old ghost. The world view is held weakly and locked
 * when needed, so it may go away before the controller does.
 */
#include "com/tarnwick/iso/IsoPlacementController.h"

#include "com/tarnwick/iso/IsoEngine.h"
#include "com/tarnwick/iso/IsoEvents.h"
#include "com/tarnwick/iso/IsoLayerView.h"
#include "com/tarnwick/iso/IsoPlacementRule.h"
#include "com/tarnwick/iso/IsoTileLibrary.h"
#include "com/tarnwick/iso/IsoTileTypes.h"
#include "com/tarnwick/iso/IsoTileView.h"
#include "com/tarnwick/iso/IsoWorldView.h"
#include "com/tarnwick/iso/IsoZoomController.h"
#include "com/tarnwick/iso/PathHelper.h"
#include "com/tarnwick/iso/TileFactory.h"
#include "runtime/display/Stage.h"
#include "runtime/events/TouchEvent.h"
#include "runtime/render/ColorMatrixFilter.h"
#include "runtime/tween/Juggler.h"
#include "runtime/tween/Tween.h"

namespace tarnwick::iso {

IsoPlacementController::IsoPlacementController(IsoEngine& engine)
    : IsoBaseController(&engine), _engineRef(engine), _worldViewLayer(engine.worldViewShared()) {
    auto& lib = IsoTileLibrary::instance();
    // getTileInfo throws for an id the catalogue lacks, so both descriptions have to be loaded
    // before a controller is built.
    _validTile = lib.getTileInfo("PlacementValid");
    _invalidTile = lib.getTileInfo("PlacementInvalid");
}

IsoPlacementController::~IsoPlacementController() = default;

// The pointer does not own the world: the lock on the view ends on return, so use the result at
// once and do not keep it.
IsoWorld* IsoPlacementController::world() const {
    auto wv = _worldViewLayer.lock();
    return wv ? wv->model().get() : nullptr;
}

// A non-null moving view makes the placement a move, and a move ends after one confirmation
// whatever single says.
void IsoPlacementController::setPlacementTile(std::shared_ptr<IsoTileInfo> info,
                                              std::shared_ptr<IsoTileView> moving, bool single) {
    _tileToPlaceInfo = std::move(info);
    _originalTile = std::move(moving);
    _singlePlacement = single;
}

void IsoPlacementController::startPlacementListeners() {
    // The active checks let beginPlacement run again during a placement without adding a second
    // set of listeners, which would handle one release twice.
    if (!_zoomSub.active())
        _zoomSub = IsoZoomController::instance().addEventListener(IsoZoomEvent::CHANGE_ZOOM,
                                                                  [this](rt::Event&) { onZoomChanged(); });
    auto& container = _engineRef.container();
    if (!_hoverSub.active())
        _hoverSub = container.addEventListener(rt::TouchEvent::TOUCH, [this](rt::Event& e) {
            onTileMouseOver(static_cast<rt::TouchEvent&>(e));
        });
    if (!_clickSub.active())
        _clickSub = container.addEventListener(
            rt::TouchEvent::TOUCH, [this](rt::Event& e) { onMouseClick(static_cast<rt::TouchEvent&>(e)); });
    _engineRef.disableMouseInteractions();
}

void IsoPlacementController::beginPlacement(int x, int z) {
    // The ghost of an earlier call goes first, even when the checks below then stop the new
    // placement.
    removePlacementTileView();
    auto wv = _worldViewLayer.lock();
    if (!wv || !_tileToPlaceInfo) return;
    startPlacementListeners();
    auto& factory = IsoEngine::tileFactory();
    // A move works on a clone, starting at the original's cell and ignoring x and z. Hovering
    // rewrites the ghost's cell, while the original's model has to keep the cell its layer keys it
    // by.
    auto tile =
        _originalTile ? _originalTile->model()->clone() : factory.makeTileModel(x, z, _tileToPlaceInfo);
    // Views are made in layer space: the layer views carry the zoom.
    _tileToPlaceView = factory.makeTileViewFromModel(tile, 1);
    if (!_tileToPlaceView) return;
    _tileToPlaceView->setAlpha(GHOST_ALPHA);
    _tileToPlaceView->grid();
    _tileToPlaceView->stopAnimation();
    // addChild rather than addTileView keeps the ghost out of the cell index, so it cannot push
    // out the view registered at its cell.
    if (auto* layer = wv->getLayerView(tile->typeId())) layer->addChild(_tileToPlaceView);
    // For a move, the next touch event to reach onMouseClick only clears this flag, unless a hover
    // has cleared it already, so that event cannot confirm.
    if (_originalTile) _startPlace = true;
}

void IsoPlacementController::onZoomChanged() {
    // The cell stays the same but its position depends on the zoom, so the ghost is laid out again
    // where it stands.
    if (_tileToPlaceView) updateFromPoint({_tileToPlaceView->model()->x(), _tileToPlaceView->model()->z()});
}

void IsoPlacementController::onTileMouseOver(const rt::TouchEvent& event) {
    if (auto touch = event.getTouch(&_engineRef.container(), rt::TouchPhase::Hover)) {
        updateViewFromTouch(*touch);
        _startPlace = false;
    }
}

void IsoPlacementController::onMouseClick(const rt::TouchEvent& event) {
    // A listener of the confirmation may replace the world, and this controller with it.
    auto keepAlive = weak_from_this().lock();
    // Both cases swallow the event whole, before its phase is looked at.
    if (_engineRef.scrolling || _startPlace) {
        _startPlace = false;
        return;
    }
    auto touch = event.getTouch(&_engineRef.container(), rt::TouchPhase::Ended);
    if (!touch) return;
    // The end of a pinch is no confirmation (a zoom must never buy an object).
    if (_engineRef.gestureHadTwoTouches()) return;
    // confirmPlacement takes the cell from the ghost, so the ghost must reach the release point
    // first; this matters where no hover came before.
    updateViewFromTouch(*touch);
    confirmPlacement();
}

void IsoPlacementController::updateViewFromTouch(const rt::Touch& touch) {
    auto* wv = _engineRef.worldView();
    if (!wv) return;
    // Global coordinates become relative to the world view: a touch at 500 with the view at -120
    // gives 620.
    updateFromPoint(_engineRef.getClosestTile({touch.globalX() - wv->x(), touch.globalY() - wv->y()}));
}

void IsoPlacementController::updateFromPoint(IsoCell cell) {
    if (!_tileToPlaceView) return;
    auto& tile = *_tileToPlaceView->model();
    tile.setX(cell.x);
    tile.setZ(cell.z);
    rt::Point p = _engineRef.getTilePosition(cell);
    float zoom = static_cast<float>(IsoZoomController::instance().currentZoom());
    // The position comes at the current zoom, but the layer view scales its children itself. At
    // zoom 2 a position of 300 is set as 150, which is drawn at 300 again.
    _tileToPlaceView->setPosition(p.x / zoom, p.y / zoom);
    if (tile.typeId() == IsoTileTypes::OBJECT) addValidationTiles();
}

void IsoPlacementController::addValidationTiles() {
    if (!_tileToPlaceView) return;
    bool valid =
        _tileToPlaceView->model()->footprint().allCells([&](int x, int z) { return allowsPlacement(x, z); });
    if (!valid) {
        // The filter doubles as the memory of the last verdict: a new one is built only when the
        // ghost turns from valid to invalid, not on every hover.
        if (!_tileToPlaceView->filter()) applyInvalid();
        return;
    }
    if (_tileToPlaceView->filter()) applyValid();
}

void IsoPlacementController::applyInvalid() {
    if (_tileToPlaceView)
        _tileToPlaceView->setFilter(
            std::make_shared<rt::ColorMatrixFilter>(rt::ColorMatrixFilter::saturation(-1)));
}

void IsoPlacementController::applyValid() {
    if (_tileToPlaceView) _tileToPlaceView->setFilter(nullptr);
}

// Both the tint and placementIsValid ask here, so an override changes what the player sees and
// what is accepted together. Without a world no cell is allowed.
bool IsoPlacementController::allowsPlacement(int x, int z) const {
    auto* w = world();
    return w && IsoPlacementRule::allowsPlacement(*w, x, z);
}

bool IsoPlacementController::placedOutsideTown(const IsoTile& tile) const {
    auto* w = world();
    return !w || IsoPlacementRule::placedOutsideTown(*w, tile);
}

bool IsoPlacementController::placementIsValid(const IsoTile& tile) const {
    if (tile.typeId() == IsoTileTypes::TERRAIN) return true;
    return tile.footprint().allCells([&](int x, int z) { return allowsPlacement(x, z); });
}

// Drops the hover listener alone; a release still moves the ghost and confirms until endPlacement
// drops the click listener.
void IsoPlacementController::removePlacementListeners() {
    _hoverSub = {};
}

void IsoPlacementController::removePlacementTileView() {
    if (!_tileToPlaceView) return;
    _tileToPlaceView->ungrid();
    _tileToPlaceView->removeFromParent();
    _tileToPlaceView->disposeArt();
    _tileToPlaceView.reset();
}

// Lets go of the ghost without taking it off its parent or disposing its art, unlike
// removePlacementTileView, so the view can live on with another holder.
void IsoPlacementController::clearPlacementTileView() {
    if (!_tileToPlaceView) return;
    _tileToPlaceView.reset();
    _tileToPlaceInfo.reset();
}

void IsoPlacementController::confirmPlacement() {
    if (!_tileToPlaceView) return;
    // Needed here too for direct callers: endPlacement still runs on this object after the
    // listeners return.
    auto keepAlive = weak_from_this().lock();
    const auto& ghost = *_tileToPlaceView->model();
    std::shared_ptr<IsoTile> candidate;
    std::optional<IsoCell> oldPosition;
    if (_originalTile) {
        candidate = getTileModelClone(*_originalTile->model());
        oldPosition = IsoCell{_originalTile->model()->x(), _originalTile->model()->z()};
    } else if (!_singlePlacement) {
        // Painting keeps the ghost in use, so the world gets a clone; a shared model would change
        // its cell with the next hover while a layer is keyed by it.
        candidate = getTileModelClone(ghost);
    } else {
        // A single placement can give away the ghost's own model, because endPlacement then drops
        // the ghost and nothing here moves it again.
        candidate = _tileToPlaceView->model();
    }
    // A move's clone still has the original's cell and flip, so the ghost's are copied over.
    // Moving from (4, 6) to (7, 6) sends a candidate at (7, 6) with the old position (4, 6).
    candidate->setX(ghost.x());
    candidate->setZ(ghost.z());
    candidate->setFlipped(ghost.flipped());
    if (placementIsValid(*candidate)) {
        // Flair goes before the event, so its cells are clear when a listener enters the new tile.
        sweepFlair(*candidate);
        // Read before dispatching, since a listener may change these fields through
        // setPlacementTile.
        bool ends = _originalTile || _singlePlacement;
        if (_originalTile) {
            IsoTileEvent moved(IsoTileEvent::TILE_MOVED, candidate, oldPosition);
            dispatchEvent(moved);
        } else {
            IsoTileEvent placed(IsoTileEvent::TILE_PLACED, candidate);
            dispatchEvent(placed);
        }
        if (ends) endPlacement();
        return;
    }
    if (placedOutsideTown(*candidate)) {
        IsoTileEvent unowned(IsoTileEvent::PLACED_ON_UNOWNED_LAND);
        dispatchEvent(unowned);
    }
}

void IsoPlacementController::sweepFlair(const IsoTile& tile) {
    auto wv = _worldViewLayer.lock();
    auto* objects = wv ? wv->getLayerView(IsoTileTypes::OBJECT) : nullptr;
    if (!objects) return;
    auto fp = tile.footprint();
    // The footprint runs from its anchor towards lower coordinates, hence the negative bounds.
    // With fp.x = 10 and fp.w = 2 the loop visits x = 11, 10, 9 and 8: the two covered columns and
    // one on either side.
    for (int i = 1; i >= -fp.w; --i)
        for (int j = 1; j >= -fp.d; --j) {
            auto v = objects->getTileViewByCoords(fp.x + i, fp.z + j);
            if (!v || !v->model()->info()->belongsToSubgroup(IsoTileSubgroups::FLAIR)) continue;
            // A shared pointer of its own keeps the model alive for the event after world and
            // layer have let it go.
            auto flair = v->model();
            wv->model()->removeTile(*flair);
            objects->removeTileView(*v);
            IsoTileEvent removed(IsoTileEvent::FLAIR_REMOVED, flair);
            dispatchEvent(removed);
        }
}

void IsoPlacementController::handlePathPlacement(const std::shared_ptr<IsoTileView>& view) {
    auto wv = _worldViewLayer.lock();
    if (!wv || !view) return;
    if (auto* objects = wv->getLayerView(IsoTileTypes::OBJECT)) PathHelper(view, *objects).updatePathStates();
}

void IsoPlacementController::playCantPlaceAnim() {
    if (_tileToPlaceView) shake(_tileToPlaceView);
}

void IsoPlacementController::shake(const std::shared_ptr<IsoTileView>& ghost) {
    if (!ghost) return;
    auto container = _engineRef.containerShared();
    auto scaleTo = [ghost](float to, double seconds) {
        auto t = std::make_shared<rt::Tween>(ghost, seconds);
        t->animate(ghost.get(), &rt::DisplayObject::scaleX, &rt::DisplayObject::setScaleX, to);
        t->animate(ghost.get(), &rt::DisplayObject::scaleY, &rt::DisplayObject::setScaleY, to);
        return t;
    };
    auto rotateTo = [container](float to, double seconds) {
        auto t = std::make_shared<rt::Tween>(container, seconds);
        t->animate(container.get(), &rt::DisplayObject::rotation, &rt::DisplayObject::setRotation, to);
        return t;
    };
    std::shared_ptr<rt::Tween> steps[] = {scaleTo(1.4f, 0.1),  scaleTo(1, 0.05),     rotateTo(-0.5f, 0.1),
                                          rotateTo(0.5f, 0.2), rotateTo(-0.5f, 0.2), rotateTo(0.5f, 0.2),
                                          rotateTo(0, 0.1)};
    // Only the first tween is given to the juggler; each names its successor, so the steps run in
    // turn, 0.95 seconds in all. The last one returns the rotation to 0, or the container would
    // stay tilted.
    for (size_t i = 0; i + 1 < std::size(steps); ++i) steps[i]->setNextTween(steps[i + 1]);
    _shakeIds.push_back(_engineRef.stage().juggler().add(steps[0]));
}

void IsoPlacementController::endPlacement() {
    removePlacementTileView();
    _zoomSub = {};
    removePlacementListeners();
    if (auto wv = _worldViewLayer.lock())
        if (auto* objects = wv->getLayerView(IsoTileTypes::OBJECT)) objects->enableMouseInteraction();
    _clickSub = {};
    _engineRef.enableMouseInteractions();
    _originalTile.reset();
    _singlePlacement = true;
    _tileToPlaceInfo.reset();
}

void IsoPlacementController::cancelPlacement(bool restore) {
    // Has to come before endPlacement, which drops _originalTile.
    if (_originalTile && restore) _engineRef.cancelMove(_originalTile);
    endPlacement();
}

void IsoPlacementController::dispose() {
    removePlacementTileView();
    _zoomSub = {};
    _hoverSub = {};
    _clickSub = {};
    // The juggler belongs to the stage, so a shake still running is taken out by its id instead of
    // going on without this controller.
    for (uint32_t id : _shakeIds) _engineRef.stage().juggler().removeByID(id);
    _shakeIds.clear();
    _originalTile.reset();
    _tileToPlaceInfo.reset();
    removeEventListeners();
}

}  // namespace tarnwick::iso
