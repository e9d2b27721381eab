// The view of a town object. The touch build's form may be made as a still store picture.
#pragma once

#include <memory>

#include "com/tarnwick/iso/IsoTileView.h"

namespace qlm::iso {

class QLMIsoObjectTile;

class QLMIsoObjectTileView : public tarnwick::iso::IsoTileView {
public:
    explicit QLMIsoObjectTileView(std::shared_ptr<QLMIsoObjectTile> tile, bool inStore = false);

    std::shared_ptr<QLMIsoObjectTile> objectTile() const;
    bool inStore() const { return _inStore; }

    // The object is finished: out of construction, its creation time cleared.
    virtual void completeBuild();
    // Construction is over but not yet confirmed: the object waits for its completion.
    virtual void applyBuildDoneState();
    bool readyToComplete() const { return _readyToComplete; }

private:
    bool _inStore;
    bool _readyToComplete = false;
};

class MobileQLMIsoObjectTileView : public QLMIsoObjectTileView {
public:
    using QLMIsoObjectTileView::QLMIsoObjectTileView;
};

}  // namespace qlm::iso
