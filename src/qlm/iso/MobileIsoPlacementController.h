// The town's placement on a touch screen: the engine keeps its pans, pinches and taps during a
// placement; a bought object's ghost starts under the centre of the screen; a touch that begins on
// a ghost drags the group with the finger (the touched ghost leads) instead of panning; a tap never
// confirms. The construction overlays of the ghosts follow them, and a beacon's staffing popup on
// top takes the view being placed as its beacon's.
#pragma once

#include <memory>

#include "qlm/iso/QLMMultiIsoPlacementController.h"

namespace qlm::iso {

class MobileIsoPlacementController : public QLMMultiIsoPlacementController {
public:
    explicit MobileIsoPlacementController(tarnwick::iso::IsoEngine& engine);

    void beginPlacement(int x = 0, int z = 0) override;
    void removePlacementTileView() override;

    bool dragMode() const { return _dragMode; }
    // A placement of objects already in the town (they go back when it is cancelled).
    bool moveCase() const { return _originalTiles && !_originalTiles->empty(); }

protected:
    void onTileMouseOver(const rt::TouchEvent& event) override;
    void onMouseClick(const rt::TouchEvent& event) override;

private:
    void placeOverlays();

    bool _dragMode = false;
    int _dragTouch = 0;
};

}  // namespace qlm::iso
