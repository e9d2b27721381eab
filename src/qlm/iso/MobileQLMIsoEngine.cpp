/*
 * Drives selection, lifting and settling of town objects on touch screens. Selecting a view first
 * settles any placement in progress, then lifts the new selection through the placement controller
 * and switches the build bar. Deselecting, or selecting another object, confirms a valid move and
 * cancels an invalid one, while a purchase blocks both kinds of selection until it is settled.
 * When a tile has moved, its overlays pass from the ghost to the view now standing in the layer,
 * and the HUD returns to its normal mode.
 */
#include "qlm/iso/MobileQLMIsoEngine.h"

#include "com/tarnwick/iso/IsoEvents.h"
#include "com/tarnwick/iso/IsoLayerView.h"
#include "com/tarnwick/iso/IsoTileView.h"
#include "com/tarnwick/iso/IsoWorldView.h"
#include "com/tarnwick/iso/IsoZoomController.h"
#include "com/tarnwick/iso/TileFactory.h"
#include "com/tarnwick/utils/Localization.h"
#include "qlm/iso/MobileIsoPlacementController.h"
#include "qlm/iso/QLMIsoObjectTile.h"
#include "qlm/iso/QLMIsoTileFactory.h"
#include "qlm/iso/QLMStageIsoCanvas.h"
#include "qlm/model/GameNeighbours.h"

namespace qlm::iso {

using tarnwick::iso::IsoTileView;

namespace {
constexpr std::string_view BUILD_MODE = "build";
constexpr std::string_view ISO_MODE = "iso";
}  // namespace

// Virtual calls made while the base is being constructed do not reach this class's override, so
// the factory is chosen again here.
MobileQLMIsoEngine::MobileQLMIsoEngine(std::shared_ptr<rt::DisplayObjectContainer> container,
                                       rt::Stage& stage)
    : QLMIsoEngine(std::move(container), stage) {
    // The base's construction ran its own factory choice.
    initTileFactory();
    tarnwick::iso::IsoZoomController::ZOOM_SCALE_MAX = ZOOM_SCALE_MAX;
}

void MobileQLMIsoEngine::useOnTouchBuilds() {
    QLMStageIsoCanvas::ENGINE_CLASS = [](std::shared_ptr<rt::DisplayObjectContainer> container,
                                         rt::Stage& stage) -> std::shared_ptr<QLMIsoEngine> {
        return std::make_shared<MobileQLMIsoEngine>(std::move(container), stage);
    };
    QLMIsoEngine::TOWN_PLACEMENT_CONTROLLER_CLASS = [](tarnwick::iso::IsoEngine& engine) {
        return std::make_shared<MobileIsoPlacementController>(engine);
    };
}

void MobileQLMIsoEngine::initTileFactory() {
    // Makes repeated calls harmless: a touch factory already in place is kept.
    if (dynamic_cast<MobileQLMIsoTileFactory*>(&tileFactory())) return;
    setTileFactory(
        std::make_shared<MobileQLMIsoTileFactory>(std::make_shared<tarnwick::iso::IsoTileFactory>()));
}

MobileIsoPlacementController* MobileQLMIsoEngine::mobileController() const {
    return dynamic_cast<MobileIsoPlacementController*>(placementController());
}

std::vector<std::shared_ptr<IsoTileView>> MobileQLMIsoEngine::ghosts() const {
    // A group controller answers even when its list is empty; the single view is asked for only
    // when there is no group controller.
    if (auto* multi = multiController()) return multi->tilesToPlaceViews();
    auto* controller = placementController();
    if (controller && controller->tileToPlaceView()) return {controller->tileToPlaceView()};
    return {};
}

bool MobileQLMIsoEngine::placementShown() const {
    return !ghosts().empty();
}

bool MobileQLMIsoEngine::purchasePlacement() const {
    auto* multi = multiController();
    if (multi) return placementShown() && !(multi->originalTiles() && !multi->originalTiles()->empty());
    auto* controller = placementController();
    // The controller is not null on the right-hand side, because without one there are no ghosts
    // and placementShown is already false.
    return placementShown() && !controller->originalTile();
}

bool MobileQLMIsoEngine::placementValid() const {
    auto* controller = placementController();
    auto views = ghosts();
    // No ghosts means not valid, so an empty placement can never be confirmed.
    if (!controller || views.empty()) return false;
    for (const auto& ghost : views)
        if (!controller->placementIsValid(*ghost->model())) return false;
    return true;
}

bool MobileQLMIsoEngine::placementOutsideTown() const {
    auto* controller = placementController();
    if (!controller) return false;
    for (const auto& ghost : ghosts())
        if (controller->placedOutsideTown(*ghost->model())) return true;
    return false;
}

// Makes no distinction between purchases and moves, so callers that must not settle a purchase
// check for one first.
void MobileQLMIsoEngine::settleMove(bool confirmValid) {
    auto* controller = placementController();
    if (!controller || !placementShown()) return;
    if (confirmValid && placementValid())
        controller->confirmPlacement();
    else
        controller->cancelPlacement(true);
}

void MobileQLMIsoEngine::showModeFor(const IsoTileView& view) {
    auto h = hud();
    if (!h) return;
    auto* object = dynamic_cast<const QLMIsoObjectTile*>(view.model().get());
    if (object && (object->inBuildState || object->inFriendsRequiredState()))
        h->buildBarConstructionMode();
    else
        h->buildBarMoveMode();
}

void MobileQLMIsoEngine::setSelection(const std::shared_ptr<IsoTileView>& view) {
    if (placementShown()) {
        // A bought object waits for Done.
        if (purchasePlacement()) return;
        settleMove(true);
    }
    if (currentSelection()) currentSelection()->deselect();
    replaceSelection(nullptr);
    if (multiSelectionList() && !multiSelectionList()->empty()) removeMultiselection();
    if (!view) return;
    // The selection is stored before liftSelection, which is given no view of its own to work on.
    replaceSelection(view);
    view->select();
    if (auto h = hud(); h && h->mode() == ISO_MODE) h->setMode(std::string(BUILD_MODE));
    liftSelection();
    showModeFor(*view);
}

void MobileQLMIsoEngine::setMultiselection(std::optional<TileViews> views) {
    if (placementShown()) {
        if (purchasePlacement()) return;
        // Unlike a single selection, a row puts the running move back even where its place is
        // valid.
        settleMove(false);
    }
    if (currentSelection()) currentSelection()->deselect();
    removeMultiselection();
    if (views)
        for (const auto& v : *views)
            if (v) v->select();
    bool any = views && !views->empty();
    // The first view is taken out before the list is moved from below, as it is still needed to
    // choose the bar's mode.
    std::shared_ptr<IsoTileView> first = any ? views->front() : nullptr;
    multiSelectionList() = std::move(views);
    if (!any) return;
    if (auto h = hud(); h && h->mode() == ISO_MODE) h->setMode(std::string(BUILD_MODE));
    liftSelection();
    if (first) showModeFor(*first);
}

void MobileQLMIsoEngine::deselect() {
    settleMove(true);
    if (currentSelection()) currentSelection()->deselect();
    replaceSelection(nullptr);
    // The HUD leaves build mode only when settling really ended the placement; with ghosts still
    // shown it stays.
    if (auto h = hud(); h && h->mode() == BUILD_MODE && !placementShown()) h->setMode(std::string(ISO_MODE));
}

void MobileQLMIsoEngine::cancelSelected() {
    // The timer is hidden before the base cancels, while the controller still holds the ghost it
    // belongs to.
    if (_overlays)
        if (auto* controller = placementController(); controller && controller->tileToPlaceView())
            _overlays->hideBuildTimer(controller->tileToPlaceView());
    QLMIsoEngine::cancelSelected();
}

// Ends in deselect only for a valid placement, because deselect would cancel an invalid one and
// lose the ghost.
void MobileQLMIsoEngine::doneSelected() {
    auto* controller = placementController();
    if (!controller || !placementShown()) return;
    if (_overlays && controller->tileToPlaceView()) _overlays->hideBuildTimer(controller->tileToPlaceView());
    if (placementOutsideTown()) {
        const auto& hooks = sceneryHooks();
        // While the tutorial runs, the refusal is silent, without the popup.
        if (hooks.tutorialActive && hooks.tutorialActive()) return;
        auto& loc = tarnwick::utils::Localization::instance();
        model::GameNeighbours::instance().smallPopup(loc.getString("CANT_EXPAND_TITLE"),
                                                     loc.getString("CANT_EXPAND_MAIN"), false);
        return;
    }
    // Over another object nothing happens; the ghost stays for another try.
    if (placementValid()) deselect();
}

void MobileQLMIsoEngine::onMove(const tarnwick::iso::IsoTileEvent& event) {
    callIsoEngineOnMove(event);
    if (!event.tile()) return;
    // The list becomes an empty one rather than no list at all, so code reading it must test for
    // both.
    multiSelectionList() = TileViews{};
    reportMove(event);
    auto* view = worldView();
    auto* layer = view ? view->getLayerView(event.tile()->typeId()) : nullptr;
    auto moved = layer ? layer->getTileViewByCoords(event.tile()->x(), event.tile()->z()) : nullptr;
    // The ghost is matched to the placed tile by its cell: for a tile now at x 4, z 7, the ghost
    // whose model is at 4, 7 hands its overlays over, and the search stops there.
    if (_overlays && moved)
        for (const auto& ghost : ghosts())
            if (ghost->model()->x() == event.tile()->x() && ghost->model()->z() == event.tile()->z()) {
                _overlays->handOver(ghost, moved);
                break;
            }
    if (auto h = hud()) h->setMode(std::string(ISO_MODE));
}

void MobileQLMIsoEngine::onTapped(const tarnwick::input::TouchTrackerEvent& event) {
    // With a group ghost under the finger the tap goes no further, so the base's tap handling
    // cannot settle the placement in the middle of a drag.
    if (auto* controller = mobileController(); controller && controller->dragMode()) return;
    QLMIsoEngine::onTapped(event);
}

}  // namespace qlm::iso
