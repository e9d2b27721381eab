// The town's placement controller: places or moves a group of objects as one rigid shape. A group
// of one is the ordinary placement (a purchase, an object from the satchel, the move of one
// object); a larger group is a row of paths moved together. The group follows the input by its
// anchor piece, turns a quarter turn about the anchor, shows for every piece whether its own
// footprint is free, is framed by four shared arrows, and a confirm commits all pieces or none.
#pragma once

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "com/tarnwick/iso/IsoPlacementController.h"

namespace rt {
class DisplayObject;
}

namespace tarnwick::iso {
class IsoLayerView;
}  // namespace tarnwick::iso

namespace qlm::iso {

class QLMMultiIsoPlacementController : public tarnwick::iso::IsoPlacementController {
public:
    static constexpr std::string_view IDX_OUT_OF_RANGE = "Placement idx out of range";
    static constexpr std::string_view ARROW_LIBRARY = "ISO_HUD";

    explicit QLMMultiIsoPlacementController(tarnwick::iso::IsoEngine& engine);

    // A group of one.
    void setPlacementTile(std::shared_ptr<tarnwick::iso::IsoTileInfo> info,
                          std::shared_ptr<tarnwick::iso::IsoTileView> moving = nullptr,
                          bool single = true) override;
    // A group. The lists are stored first; an anchor index past the group then throws
    // std::out_of_range with IDX_OUT_OF_RANGE before the single flag is set.
    void setPlacementTiles(
        std::vector<std::shared_ptr<tarnwick::iso::IsoTileInfo>> infos,
        std::optional<std::vector<std::shared_ptr<tarnwick::iso::IsoTileView>>> moving = {},
        int anchorIndex = 0, bool single = true);
    void beginPlacement(int x = 0, int z = 0) override;
    // A quarter turn of the group about the anchor: a piece at offset (dx, dz) goes to (dz, -dx).
    // Path pieces keep their art (the road piece shows its joins).
    void flip();
    void confirmPlacement() override;
    void cancelPlacement(bool restore = true) override;
    void endPlacement() override;
    void removePlacementTileView() override;
    void clearPlacementTileView() override;
    void playCantPlaceAnim() override;
    bool inPlacement() const override { return !_tilesToPlaceInfo.empty() && !_tilesToPlaceViews.empty(); }
    void dispose() override;

    const std::vector<std::shared_ptr<tarnwick::iso::IsoTileInfo>>& tilesToPlaceInfo() const {
        return _tilesToPlaceInfo;
    }
    const std::vector<std::shared_ptr<tarnwick::iso::IsoTileView>>& tilesToPlaceViews() const {
        return _tilesToPlaceViews;
    }
    const std::optional<std::vector<std::shared_ptr<tarnwick::iso::IsoTileView>>>& originalTiles() const {
        return _originalTiles;
    }
    int placementTileIdx() const { return _placementTileIdx; }
    // The shared arrows of a group of two or more, in the order NE, SW, NW, SE; empty otherwise.
    std::vector<std::shared_ptr<rt::DisplayObject>> arrows() const;

protected:
    void updateFromPoint(tarnwick::iso::IsoCell cell) override;
    void onZoomChanged() override;
    void addValidationTiles() override;
    virtual void applyInvalidToTile(tarnwick::iso::IsoTileView& view);
    virtual void applyValidToTile(tarnwick::iso::IsoTileView& view);

    std::vector<std::shared_ptr<tarnwick::iso::IsoTileInfo>> _tilesToPlaceInfo;
    std::vector<std::shared_ptr<tarnwick::iso::IsoTileView>> _tilesToPlaceViews;
    std::optional<std::vector<std::shared_ptr<tarnwick::iso::IsoTileView>>> _originalTiles;
    int32_t _placementTileIdx = 0;

private:
    // The base's single-object fields follow the group's first piece, so that the base's input
    // handling and the engine's readers see the group.
    void mirrorFirst();
    void placeArrows();
    void removeArrows();
    std::shared_ptr<tarnwick::iso::IsoTileView> anchorView() const;
    tarnwick::iso::IsoLayerView* layerOf(std::string_view typeId) const;

    std::shared_ptr<rt::DisplayObject> _neArrow, _seArrow, _swArrow, _nwArrow;
};

}  // namespace qlm::iso
