// The touch town's overlays of an object being moved: the build timer, staffing meter and
// completion button of a building under construction follow it from its old view to the ghost
// and on to the view it is placed as, built again from the countdown its model keeps.
#pragma once

#include <memory>

#include "qlm/iso/MobileQLMIsoEngine.h"

namespace qlm::iso {

class QLMIsoObjectTileView;

class TownPlacementOverlays : public PlacementOverlays {
public:
    explicit TownPlacementOverlays(std::weak_ptr<QLMIsoEngine> engine) : _engine(std::move(engine)) {}

    void attach(const std::shared_ptr<tarnwick::iso::IsoTileView>& view) override;
    void place(const std::shared_ptr<tarnwick::iso::IsoTileView>& view) override;
    void handOver(const std::shared_ptr<tarnwick::iso::IsoTileView>& from,
                  const std::shared_ptr<tarnwick::iso::IsoTileView>& to) override;
    void hideBuildTimer(const std::shared_ptr<tarnwick::iso::IsoTileView>& view) override;

private:
    std::weak_ptr<QLMIsoEngine> _engine;
};

}  // namespace qlm::iso
