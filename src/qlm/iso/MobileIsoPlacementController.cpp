/*
 * Runs a touch placement on top of the shared group placement. Beginning one puts a bought ghost
 * under the screen centre and attaches the overlays; touches then either drag the group or are
 * left to the engine's scrolling. The drag flag and the engine's scrolling switch change together:
 * scrolling is off exactly while a finger leads a ghost, and each way out of a drag turns it on
 * again.
 */
#include "qlm/iso/MobileIsoPlacementController.h"

#include "com/tarnwick/iso/IsoEngine.h"
#include "com/tarnwick/iso/IsoTileView.h"
#include "com/tarnwick/iso/IsoWorldView.h"
#include "qlm/iso/MobileQLMIsoEngine.h"
#include "qlm/popups/StaffingPopup.h"
#include "runtime/events/Touch.h"
#include "runtime/events/TouchEvent.h"

namespace qlm::iso {

MobileIsoPlacementController::MobileIsoPlacementController(tarnwick::iso::IsoEngine& engine)
    : QLMMultiIsoPlacementController(engine) {}

void MobileIsoPlacementController::beginPlacement(int x, int z) {
    QLMMultiIsoPlacementController::beginPlacement(x, z);
    // Pans, pinches and taps go on during a placement.
    _engineRef.enableMouseInteractions();
    _dragMode = false;
    if (_tilesToPlaceViews.empty()) return;
    // Only a purchase is centred; objects being moved keep the position the base gave them.
    if (!moveCase()) {
        auto* view = _engineRef.worldView();
        if (view) {
            // Subtracting the view's offset turns the screen centre into world view coordinates:
            // with a width of 1000 and the view at x = -200, the centre is 500 + 200 = 700.
            rt::Point centre{static_cast<float>(_engineRef.screenWidth() / 2 - view->x()),
                             static_cast<float>(_engineRef.screenHeight() / 2 - view->y())};
            updateFromPoint(_engineRef.getClosestTile(centre));
        }
    }
    if (auto* town = dynamic_cast<MobileQLMIsoEngine*>(&_engineRef); town && town->placementOverlays()) {
        auto ghosts = _tilesToPlaceViews;
        for (const auto& ghost : ghosts) town->placementOverlays()->attach(ghost);
        placeOverlays();
    }
    popups::StaffingPopup::adoptPlacementView(_tileToPlaceView);
}

void MobileIsoPlacementController::placeOverlays() {
    auto* town = dynamic_cast<MobileQLMIsoEngine*>(&_engineRef);
    if (!town || !town->placementOverlays()) return;
    auto ghosts = _tilesToPlaceViews;
    for (const auto& ghost : ghosts) town->placementOverlays()->place(ghost);
}

void MobileIsoPlacementController::onTileMouseOver(const rt::TouchEvent& event) {
    auto& container = _engineRef.container();
    if (_tilesToPlaceViews.empty()) {
        _dragMode = false;
        _engineRef.scrollingEnable = true;
        return;
    }
    // The finger that began on a ghost leads; a second finger (a pinch) moves no ghost.
    for (const auto& touch : event.getTouches(&container)) {
        if (touch.phase() == rt::TouchPhase::Began && !_dragMode) {
            for (size_t i = 0; i < _tilesToPlaceViews.size(); ++i) {
                if (!_tilesToPlaceViews[i]->checkIn(touch.global())) continue;
                _dragMode = true;
                // The finger's id is kept so that later moves and ends can be matched to it; if
                // touch 0 drags, lifting touch 1 leaves the drag running.
                _dragTouch = touch.id();
                _engineRef.scrollingEnable = false;
                _placementTileIdx = static_cast<int32_t>(i);
                break;
            }
        } else if (touch.phase() == rt::TouchPhase::Moved && _dragMode && touch.id() == _dragTouch) {
            updateViewFromTouch(touch);
            _startPlace = false;
            placeOverlays();
        } else if (touch.phase() == rt::TouchPhase::Ended && (!_dragMode || touch.id() == _dragTouch)) {
            _dragMode = false;
            _engineRef.scrollingEnable = true;
        }
    }
}

// Left empty so that a tap cannot confirm the placement as a click.
void MobileIsoPlacementController::onMouseClick(const rt::TouchEvent&) {}

void MobileIsoPlacementController::removePlacementTileView() {
    // The copy keeps the ghosts alive through the base's removal, so they can still be disposed
    // afterwards.
    auto ghosts = _tilesToPlaceViews;
    QLMMultiIsoPlacementController::removePlacementTileView();
    for (const auto& ghost : ghosts) ghost->dispose();
    if (!ghosts.empty()) {
        _dragMode = false;
        _engineRef.scrollingEnable = true;
    }
}

}  // namespace qlm::iso
