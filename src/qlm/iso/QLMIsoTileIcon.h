// A town object drawn as a still icon over a placeholder of another screen (shop panels, quest
// rewards, sale packs, reward popups). The icon wraps the placeholder; the object's store-form
// view is inserted into the placeholder's parent just above it, scaled to the placeholder's width
// and stood on its bottom edge. Callers adjust the scale and then call `reCenterAsset`.
//
// No view is made before the town engine has installed its tile factory, nor for an id the tile
// catalogue does not know: `isoAsset` is empty then and every operation does nothing.
//
// `dispose` releases the wrapper (the placeholder is torn down); the view stays in the
// placeholder's parent and goes with it.
#pragma once

#include <memory>
#include <string>

#include "qlm/QLMAssetWrapper.h"

namespace tarnwick::iso {
class IsoTileView;
}

namespace qlm::iso {

class QLMIsoTileIcon : public QLMAssetWrapper {
public:
    QLMIsoTileIcon(std::shared_ptr<rt::DisplayObject> placeholder, const std::string& objectId,
                   bool hidePlaceholder = true);

    // The still view of an object at cell (0, 0), zoom 1, in store form; paths stand still. None
    // before the town's tile factory exists or for an unknown id.
    static std::shared_ptr<tarnwick::iso::IsoTileView> makeIconView(const std::string& objectId);

    const std::shared_ptr<tarnwick::iso::IsoTileView>& isoAsset() const { return _view; }
    // Grows the view by steps of 0.05 until it is 1.5 times the placeholder on either axis.
    void fixScaling();
    // Centres the view on the placeholder's position, lifted by the part drawn above the cell.
    void reCenterAsset();
    // Adds `extra` to both scales of the view.
    void addScale(float extra);

    // The popups' stand-ins for the icon make this one: the placeholder maker of the popup
    // components and the catalogue icon of the screen neighbours, where nothing else is installed.
    static void installStandIns();

private:
    std::shared_ptr<tarnwick::iso::IsoTileView> _view;
};

}  // namespace qlm::iso
