/*
 * Moves a building's overlays along with its view during placement. attach has the engine's build
 * controller handle the object as moved, place puts the overlays at the view's position, and
 * handOver strips both views before doing the two in that order for the new one. Views that are
 * not town objects are ignored, and the engine is held weakly, so attach does nothing once it is
 * gone.
 */
#include "qlm/iso/TownPlacementOverlays.h"

#include "qlm/iso/BuildTimer.h"
#include "qlm/iso/QLMIsoObjectTileView.h"
#include "qlm/iso/engine/BuildController.h"

namespace qlm::iso {

namespace {
std::shared_ptr<QLMIsoObjectTileView> objectView(const std::shared_ptr<tarnwick::iso::IsoTileView>& view) {
    return std::dynamic_pointer_cast<QLMIsoObjectTileView>(view);
}
}  // namespace

void TownPlacementOverlays::attach(const std::shared_ptr<tarnwick::iso::IsoTileView>& view) {
    auto engine = _engine.lock();
    auto object = objectView(view);
    if (engine && object && engine->buildController()) engine->buildController()->handleTileMoved(object);
}

void TownPlacementOverlays::place(const std::shared_ptr<tarnwick::iso::IsoTileView>& view) {
    auto object = objectView(view);
    if (!object) return;
    object->updateBuildTimerPosition();
    object->updateStaffingMeterPosition();
    object->updateBuildButtonPosition();
}

void TownPlacementOverlays::handOver(const std::shared_ptr<tarnwick::iso::IsoTileView>& from,
                                     const std::shared_ptr<tarnwick::iso::IsoTileView>& to) {
    auto source = objectView(from), target = objectView(to);
    if (!source || !target || source == target) return;
    // The countdown lives in the object's model, which both views share: the new view builds its
    // panels from it afresh and listens to it, and the old view's go.
    source->removeBuildTimer();
    source->removeStaffingMeter();
    source->removeBuildButton();
    // The target is stripped too, so that no panel it already had remains beside those attach
    // brings; place comes last because it positions what is there by then.
    target->removeBuildTimer();
    target->removeStaffingMeter();
    target->removeBuildButton();
    attach(to);
    place(to);
}

void TownPlacementOverlays::hideBuildTimer(const std::shared_ptr<tarnwick::iso::IsoTileView>& view) {
    auto object = objectView(view);
    if (!object) return;
    // Just the timer is hidden, not removed; the staffing meter and build button stay as they are.
    if (auto timer = object->buildTimer()) timer->setVisible(false);
}

}  // namespace qlm::iso
