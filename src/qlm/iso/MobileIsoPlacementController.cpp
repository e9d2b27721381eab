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
    if (!moveCase()) {
        auto* view = _engineRef.worldView();
        if (view) {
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
    if (auto began = event.getTouch(&container, rt::TouchPhase::Began)) {
        for (size_t i = 0; i < _tilesToPlaceViews.size(); ++i) {
            if (!_tilesToPlaceViews[i]->checkIn(began->global())) continue;
            _dragMode = true;
            _engineRef.scrollingEnable = false;
            _placementTileIdx = static_cast<int32_t>(i);
            break;
        }
    }
    if (_dragMode)
        if (auto moved = event.getTouch(&container, rt::TouchPhase::Moved)) {
            updateViewFromTouch(*moved);
            _startPlace = false;
            placeOverlays();
        }
    if (event.getTouch(&container, rt::TouchPhase::Ended)) {
        _dragMode = false;
        _engineRef.scrollingEnable = true;
    }
}

void MobileIsoPlacementController::onMouseClick(const rt::TouchEvent&) {}

void MobileIsoPlacementController::removePlacementTileView() {
    auto ghosts = _tilesToPlaceViews;
    QLMMultiIsoPlacementController::removePlacementTileView();
    for (const auto& ghost : ghosts) ghost->dispose();
    if (!ghosts.empty()) {
        _dragMode = false;
        _engineRef.scrollingEnable = true;
    }
}

}  // namespace qlm::iso
