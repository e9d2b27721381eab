#include "qlm/iso/TownPlacementOverlays.h"

#include "qlm/iso/BuildTimer.h"
#include "qlm/iso/QLMIsoObjectTileView.h"
#include "qlm/iso/StaffingMeter.h"
#include "qlm/iso/engine/BuildController.h"
#include "qlm/ui/QLMButton.h"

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
    if (auto timer = object->buildTimer(); timer && timer->asset()) timer->asset()->setVisible(true);
    object->updateBuildTimerPosition();
    object->updateStaffingMeterPosition();
    object->updateBuildButtonPosition();
}

void TownPlacementOverlays::handOver(const std::shared_ptr<tarnwick::iso::IsoTileView>& from,
                                     const std::shared_ptr<tarnwick::iso::IsoTileView>& to) {
    auto source = objectView(from), target = objectView(to);
    if (!source || !target || source == target) return;
    if (auto timer = source->buildTimer()) {
        target->removeBuildTimer();
        source->setBuildTimer(nullptr);
        target->setBuildTimer(std::move(timer));
    }
    if (auto meter = source->staffingMeter()) {
        target->removeStaffingMeter();
        source->setStaffingMeter(nullptr);
        target->setStaffingMeter(std::move(meter));
    }
    if (auto button = source->buildButton()) {
        target->removeBuildButton();
        source->setBuildButton(nullptr);
        target->setBuildButton(std::move(button));
    }
}

void TownPlacementOverlays::hideBuildTimer(const std::shared_ptr<tarnwick::iso::IsoTileView>& view) {
    auto object = objectView(view);
    if (!object) return;
    if (auto timer = object->buildTimer(); timer && timer->asset()) timer->asset()->setVisible(false);
}

}  // namespace qlm::iso
