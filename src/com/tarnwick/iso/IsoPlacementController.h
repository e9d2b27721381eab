// Lets the player put one tile into the world: a half-transparent ghost follows the pointer over
// the cells, grey while a footprint cell may not take it; a release on a cell confirms when every
// footprint cell is owned and free (flair never blocks), clears the flair on and around the new
// tile and raises TILE_PLACED (TILE_MOVED for a move), which the engine enters into the world.
// A refused confirmation leaves the ghost; over unowned land it raises PLACED_ON_UNOWNED_LAND.
//
// A release that ends a camera drag, or a gesture in which two fingers were down, confirms nothing.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "com/tarnwick/iso/IsoBaseController.h"
#include "com/tarnwick/iso/IsoTile.h"
#include "com/tarnwick/iso/IsoWorld.h"
#include "runtime/events/Subscription.h"

namespace rt {
class Touch;
class TouchEvent;
}  // namespace rt

namespace tarnwick::iso {

class IsoTileView;
class IsoWorldView;

struct IsoPlacementModes {
    static constexpr std::string_view PLACE = "PLACE";
    static constexpr std::string_view PAINT = "PAINT";
};

class IsoPlacementController : public IsoBaseController,
                               public std::enable_shared_from_this<IsoPlacementController> {
public:
    static constexpr float GHOST_ALPHA = 0.7f;

    explicit IsoPlacementController(IsoEngine& engine);
    ~IsoPlacementController() override;

    virtual void setPlacementTile(std::shared_ptr<IsoTileInfo> info,
                                  std::shared_ptr<IsoTileView> moving = nullptr, bool single = true);
    virtual void beginPlacement(int x = 0, int z = 0);
    virtual void endPlacement();
    virtual void cancelPlacement(bool restore = true);
    virtual void removePlacementListeners();
    virtual bool placedOutsideTown(const IsoTile& tile) const;
    virtual bool placementIsValid(const IsoTile& tile) const;
    virtual void removePlacementTileView();
    virtual void clearPlacementTileView();
    virtual void confirmPlacement();
    virtual void handlePathPlacement(const std::shared_ptr<IsoTileView>& view);
    virtual void playCantPlaceAnim();
    virtual bool inPlacement() const { return _tileToPlaceInfo && _tileToPlaceView; }
    void dispose() override;

    const std::shared_ptr<IsoTileInfo>& tileToPlaceInfo() const { return _tileToPlaceInfo; }
    const std::shared_ptr<IsoTileView>& tileToPlaceView() const { return _tileToPlaceView; }
    const std::shared_ptr<IsoTileView>& originalTile() const { return _originalTile; }
    bool singlePlacement() const { return _singlePlacement; }
    void setCurrentMode(std::string mode) { _currentMode = std::move(mode); }
    const std::string& currentMode() const { return _currentMode; }

protected:
    virtual void onZoomChanged();
    virtual void onMouseClick(const rt::TouchEvent& event);
    virtual void updateViewFromTouch(const rt::Touch& touch);
    virtual void updateFromPoint(IsoCell cell);
    virtual void onTileMouseOver(const rt::TouchEvent& event);
    virtual void addValidationTiles();
    virtual void applyInvalid();
    virtual void applyValid();
    virtual bool allowsPlacement(int x, int z) const;
    virtual std::shared_ptr<IsoTile> getTileModelClone(const IsoTile& tile) const { return tile.clone(); }
    IsoWorld* world() const;
    // The listeners of a placement in progress: zoom changes, hover and click on the engine's
    // container; the engine's own taps are turned off meanwhile.
    void startPlacementListeners();
    // The refusal effect on one ghost: a pulse, then the engine's container shakes.
    void shake(const std::shared_ptr<IsoTileView>& ghost);
    // Takes the flair on the tile's footprint and one cell around it out of the world, raising
    // FLAIR_REMOVED for each.
    void sweepFlair(const IsoTile& tile);

    IsoEngine& _engineRef;
    std::weak_ptr<IsoWorldView> _worldViewLayer;
    std::shared_ptr<IsoTileInfo> _tileToPlaceInfo;
    std::shared_ptr<IsoTileView> _tileToPlaceView;
    std::shared_ptr<IsoTileView> _originalTile;
    bool _singlePlacement = true;
    std::shared_ptr<IsoTileInfo> _validTile, _invalidTile;
    std::string _currentMode{IsoPlacementModes::PLACE};
    bool _startPlace = false;

    rt::Subscription _zoomSub, _hoverSub, _clickSub;

private:
    std::vector<uint32_t> _shakeIds;
};

}  // namespace tarnwick::iso
