// The town engine on a touch screen. Selecting an object lifts it at once for moving (a row of
// paths as a group); its ghost is dragged with the finger and is confirmed by the build bar's Done,
// by selecting another object or by tapping the ground, never by the tap that ends a drag. A bought
// object's ghost is confirmed by Done alone. Done over land the player does not own explains that
// the land must be expanded first and keeps the ghost. The zoom reaches 1.6.
#pragma once

#include <memory>
#include <optional>

#include "qlm/iso/QLMIsoEngine.h"

namespace qlm::iso {

class MobileIsoPlacementController;

// The construction overlays of an object view (its build timer, staffing meter and build button),
// as the touch town moves them with the ghosts of a placement.
class PlacementOverlays {
public:
    virtual ~PlacementOverlays() = default;
    // Attaches to the view the overlays its object needs.
    virtual void attach(const std::shared_ptr<tarnwick::iso::IsoTileView>& view) = 0;
    // Shows the view's overlays and puts them at the view.
    virtual void place(const std::shared_ptr<tarnwick::iso::IsoTileView>& view) = 0;
    // Moves the overlays of one view to another; a piece the other already has is removed first.
    virtual void handOver(const std::shared_ptr<tarnwick::iso::IsoTileView>& from,
                          const std::shared_ptr<tarnwick::iso::IsoTileView>& to) = 0;
    virtual void hideBuildTimer(const std::shared_ptr<tarnwick::iso::IsoTileView>& view) = 0;
};

class MobileQLMIsoEngine : public QLMIsoEngine {
public:
    static constexpr double ZOOM_SCALE_MAX = 1.6;

    MobileQLMIsoEngine(std::shared_ptr<rt::DisplayObjectContainer> container, rt::Stage& stage);

    // Makes the town canvas build this engine and its worlds take the touch placement controller;
    // the touch builds call it before the canvas is made.
    static void useOnTouchBuilds();

    // A placement in progress is settled first: refused while a bought object is being placed; a
    // move is confirmed when its place is valid, else its object goes back. Then the object is
    // lifted and the build bar shows the set for moving (or for construction).
    void setSelection(const std::shared_ptr<tarnwick::iso::IsoTileView>& view) override;
    // The same for a row: a move in progress is put back, and the row is lifted around the
    // current selection.
    void setMultiselection(std::optional<TileViews> views) override;
    // Confirms a valid placement, else cancels it; the multi-selection list stays.
    void deselect() override;
    void cancelSelected() override;
    void doneSelected() override;

    void setPlacementOverlays(std::shared_ptr<PlacementOverlays> overlays) {
        _overlays = std::move(overlays);
    }
    PlacementOverlays* placementOverlays() const { return _overlays.get(); }
    MobileIsoPlacementController* mobileController() const;

    // Every ghost stands on owned free cells; any ghost reaches onto land not owned.
    bool placementValid() const;
    bool placementOutsideTown() const;
    bool purchasePlacement() const;
    bool placementShown() const;

protected:
    void initTileFactory() override;
    void onMove(const tarnwick::iso::IsoTileEvent& event) override;
    // A tap that began on a ghost is the start of a drag, no tap on the ground.
    void onTapped(const tarnwick::input::TouchTrackerEvent& event) override;

private:
    void settleMove(bool confirmValid);
    void showModeFor(const tarnwick::iso::IsoTileView& view);
    std::vector<std::shared_ptr<tarnwick::iso::IsoTileView>> ghosts() const;

    std::shared_ptr<PlacementOverlays> _overlays;
};

}  // namespace qlm::iso
