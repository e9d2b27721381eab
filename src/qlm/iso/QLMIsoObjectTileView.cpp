#include "qlm/iso/QLMIsoObjectTileView.h"

#include "qlm/iso/QLMIsoObjectTile.h"

namespace qlm::iso {

QLMIsoObjectTileView::QLMIsoObjectTileView(std::shared_ptr<QLMIsoObjectTile> tile, bool inStore)
    : IsoTileView(std::move(tile), inStore), _inStore(inStore) {}

std::shared_ptr<QLMIsoObjectTile> QLMIsoObjectTileView::objectTile() const {
    return std::dynamic_pointer_cast<QLMIsoObjectTile>(model());
}

void QLMIsoObjectTileView::completeBuild() {
    _readyToComplete = false;
    if (auto tile = objectTile()) {
        tile->inBuildState = false;
        tile->timeCreated.reset();
    }
}

void QLMIsoObjectTileView::applyBuildDoneState() {
    _readyToComplete = true;
    if (auto tile = objectTile()) tile->inBuildState = true;
}

}  // namespace qlm::iso
