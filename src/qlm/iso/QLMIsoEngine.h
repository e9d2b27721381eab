// The town engine: the isometric engine specialised for a town. It owns the town's land in blocks
// of 3 x 3 cells, scatters the snow scenery over the land not owned (laid out from the owner's
// seed, so a town always looks the same), selects placed objects by tap with a hit test that looks
// up to seven cells in front of the touched one, and tells the town's frame which mode the HUD is
// in. The HUD stands behind `TownHud`; a missing one is "no HUD".
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "com/tarnwick/iso/IsoEngine.h"
#include "qlm/iso/TownScenery.h"
#include "qlm/iso/engine/events/BuildEvent.h"
#include "qlm/model/TownTile.h"
#include "runtime/events/Subscription.h"

namespace qlm::iso {

// What the town engine asks of the town's heads-up display.
class TownHud {
public:
    virtual ~TownHud() = default;
    virtual std::string mode() const = 0;
    virtual void setMode(const std::string& mode) = 0;
};

using engine::events::BuildEvent;

// Where the appeal of a finished building flies: the build bar's realms-map button, raised first,
// and the layer of popups, whose bottom the label flies in.
struct TownFlyOffHooks {
    // Raises the realms-map button and calls back when it is up (at once when it already is).
    std::function<void(std::function<void()> arrived)> tweenRealmUp;
    // The screen rectangle of the button's picture.
    std::function<rt::Rect()> realmsButtonBounds;
    std::shared_ptr<rt::DisplayObjectContainer> popupLayer;
};

class QLMIsoEngine : public tarnwick::iso::IsoEngine {
public:
    static constexpr std::string_view PURCHASE = "purchase";
    static constexpr std::string_view INVENTORY = "inventory";
    static constexpr int MAX_HEIGHT_CHECK = 8;
    static constexpr int TOWN_EXPANSION_SIZE = 3;

    QLMIsoEngine(std::shared_ptr<rt::DisplayObjectContainer> container, rt::Stage& stage);

    // The town's owned blocks come from the player's expansion records, or from the shown
    // friend's records of item type "EXP" while a friend's town is shown.
    void addWorld(std::shared_ptr<tarnwick::iso::IsoWorld> world,
                  std::optional<tarnwick::iso::IsoRectangle> placeable = std::nullopt,
                  int64_t seed = 0) override;

    // Owns the 3 x 3 block whose far corner is the cell and clears the scenery on and around it.
    void addExpansion(tarnwick::iso::IsoCell corner);

    // A decoration is placed again with each confirm, like a path. A move still in progress is
    // cancelled first and its object put back, so that a purchase started meanwhile (from the
    // quest screens, say) never drops the moved object.
    void startPlacement(const std::string& tileId) override;
    // Stops listening to the player-state manager, then the base disposal.
    void dispose() override;
    void stopPlacement() override;
    // Takes the selected object out of the town and makes it the placement's ghost; a cancel puts
    // it back at its cell.
    void moveSelected();
    // A newly bought object being placed is dropped and nothing is stored or sold; a move in
    // progress first puts its object back. Then the selection is stored or sold through the
    // player-state manager and leaves the town.
    void storeSelected();
    void sellSelected();
    // The object's model leaves the world and its view the object layer.
    void removeIso(const std::shared_ptr<tarnwick::iso::IsoTileView>& view);

    // Offers flair around the block of the cell (bought for its price through the player-state
    // manager); a cell that holds any object, flair included, gets none.
    void addFlairObjectsAtPoint(tarnwick::iso::IsoCell cell);

    // The first object view, from the furthest in front, whose picture holds the stage point;
    // scenery is never hit.
    std::shared_ptr<tarnwick::iso::IsoTileView> getOver(rt::Point stagePoint,
                                                        tarnwick::iso::IsoCell cell) const;

    const std::shared_ptr<tarnwick::iso::IsoTileView>& currentSelection() const { return _selection; }
    const std::shared_ptr<tarnwick::iso::IsoTileView>& selection() const { return _selection; }
    virtual void setSelection(const std::shared_ptr<tarnwick::iso::IsoTileView>& view);
    virtual void deselect();

    // The town's objects as the appeal count reads them.
    std::vector<model::AppealEntry> appealEntries() const;

    // The snow objects laid out at the last world load, in layout order.
    const std::vector<SceneryPlacement>& snowLayout() const { return _snow; }
    TownRandom* random() const { return _random.get(); }

    void setHud(std::shared_ptr<TownHud> hud) { _hud = std::move(hud); }

    static constexpr double APPEAL_FLIGHT_SECONDS = 2;
    static constexpr double DEST_MAP_CENTER_FACTOR_X = -1.0 / 3, DEST_MAP_CENTER_FACTOR_Y = 1.0 / 8;
    void setFlyOffHooks(TownFlyOffHooks hooks) { _flyOff = std::move(hooks); }
    // The build controller's completions: by tap (or at once on placement), and bought for roses.
    void onBuildCompleteClick(const std::shared_ptr<tarnwick::iso::IsoTileView>& view);
    void onBuyBuildComplete(const std::shared_ptr<tarnwick::iso::IsoTileView>& view);
    // Flies the pending appeal to the realms-map button once it is up; a second completion before
    // then replaces the pending text, so only one label flies.
    void dispatchFlyTo();

    std::string placementMode{PURCHASE};
    bool disabled = false;

protected:
    void onTapped(const tarnwick::input::TouchTrackerEvent& event) override;
    // After the base has entered the object (and the canvas heard it): charged or taken from the
    // satchel, moved or flipped, or the flair swept away sold.
    void onPlacement(const tarnwick::iso::IsoTileEvent& event) override;
    void onMove(const tarnwick::iso::IsoTileEvent& event) override;
    void onFlairRemoved(const tarnwick::iso::IsoTileEvent& event) override;
    // A purchase the server refused: the popup, and the object at the failed call's cell (if one
    // still stands there) leaves the town.
    void onTilePurchaseError(const std::string& message, const std::string& objectId, int x, int z);

private:
    bool visiting() const;
    void layOutSnow();
    void setHudMode(const std::string& mode);

    std::unique_ptr<TownRandom> _random;
    std::vector<SceneryPlacement> _snow;
    std::shared_ptr<tarnwick::iso::IsoTileView> _selection;
    std::weak_ptr<TownHud> _hud;
    void startAppealFlight();
    static int appealOf(const tarnwick::iso::IsoTileView& view);
    rt::Point topOf(const tarnwick::iso::IsoTileView& view) const;
    TownFlyOffHooks _flyOff;
    std::shared_ptr<tarnwick::iso::IsoTileView> _buildTile;
    std::optional<rt::Point> _flyStart;
    std::optional<std::string> _flyText;
    std::string _flyDestination;
    bool newObjectInPlacement() const;
    void recomputeAppeal();
    std::optional<model::TownTile> _moveOrigin;
    rt::Subscription _purchaseErrorSub;
};

}  // namespace qlm::iso
