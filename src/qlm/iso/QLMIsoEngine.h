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
#include "qlm/model/actions/TownAction.h"
#include "runtime/events/Subscription.h"

namespace rt {
class Quad;
class Texture;
namespace particles {
class ParticleSystem;
}  // namespace particles
}  // namespace rt

namespace tarnwick::utils {
class ExtendedTimer;
}  // namespace tarnwick::utils

namespace qlm::iso {

class QLMMultiIsoPlacementController;
namespace engine {
class BuildController;
}
class ExpansionController;
class ExpansionTile;

// What the town engine asks of the town's heads-up display.
class TownHud {
public:
    virtual ~TownHud() = default;
    virtual std::string mode() const = 0;
    virtual void setMode(const std::string& mode) = 0;
    // The build bar's button sets for a selected path and for any other selected object.
    virtual void buildBarPathMode() {}
    virtual void buildBarSelectionMode() {}
    // The appeal bar of a friend's town: its bounds and the town's appeal (bounds 0 and 0 when no
    // scene is locked by that appeal).
    virtual void showVisitAppeal(int minimum, int maximum, int appeal) {
        (void)minimum;
        (void)maximum;
        (void)appeal;
    }
    // The build bar's button sets for an object lifted for moving, and for one under construction
    // or waiting for its staff.
    virtual void buildBarMoveMode() {}
    virtual void buildBarConstructionMode() {}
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

// What the town's scenery asks of the rest of the game. A missing hook takes the default: the
// tutorial and the scene are not running, flurries and the ground come from the asset loader
// ("SNOWFALL_XML" with "CIRCLE_PARTICLE_IMG", the texture "background") and the flurries' cells
// from the platform's ordinary random source.
struct TownSceneryHooks {
    std::function<bool()> tutorialActive;
    std::function<bool()> sceneActive;
    std::function<std::shared_ptr<rt::particles::ParticleSystem>()> makeFlurry;
    std::function<std::shared_ptr<rt::Texture>()> backgroundTexture;
    // A real from 0 (included) to 1 (excluded).
    std::function<double()> random;
};

class QLMIsoEngine : public tarnwick::iso::IsoEngine {
public:
    using TileViews = std::vector<std::shared_ptr<tarnwick::iso::IsoTileView>>;
    // The placement controller each world gets; the town's multi-select controller when unset.
    static ControllerFactory TOWN_PLACEMENT_CONTROLLER_CLASS;
    static constexpr double SNOW_TICK_MS = 500;
    static constexpr double FLURRY_SECONDS = 0.4;
    static constexpr double FADE_SECONDS = 1;
    static constexpr double FLAIR_FADE_DELAY = 1.5;
    static constexpr double NOTE_LOWERING = 50;
    static constexpr std::string_view EDGE_ATLAS = "EdgeOfWorld";

    static constexpr std::string_view PURCHASE = "purchase";
    static constexpr std::string_view INVENTORY = "inventory";
    static constexpr int MAX_HEIGHT_CHECK = 8;
    static constexpr int TOWN_EXPANSION_SIZE = 3;

    QLMIsoEngine(std::shared_ptr<rt::DisplayObjectContainer> container, rt::Stage& stage);
    ~QLMIsoEngine() override;

    // The town's owned blocks come from the player's expansion records, or from the shown
    // friend's records of item type "EXP" while a friend's town is shown.
    void addWorld(std::shared_ptr<tarnwick::iso::IsoWorld> world,
                  std::optional<tarnwick::iso::IsoRectangle> placeable = std::nullopt,
                  int64_t seed = 0) override;

    // The town opens on its owned land: the middle of the owned blocks' extent goes to the screen
    // centre (the camera limits, which the callers apply next, may hold it back at the town's
    // edge). A town without owned blocks opens on its middle, as any world does.
    void centerView() override;

    // Owns the 3 x 3 block whose far corner is the cell and lays its plot view (grass in the
    // terrain layer, snow corners in the border layer, fading in over 2 s when `animate`); the
    // scenery on and around it fades away and then leaves the town.
    void addExpansion(tarnwick::iso::IsoCell corner, bool animate = false);
    // Every plot view lays out its snow edges again (after a neighbour was bought).
    void reloadExpansions();
    ExpansionController* expansionController() const { return _expansionController.get(); }
    const std::vector<std::unique_ptr<ExpansionTile>>& expansionTiles() const { return _expansionTiles; }
    bool expansionControllerActive() const;
    void enableExpansionController();
    void disableExpansionController();

    // A decoration is placed again with each confirm, like a path. A move still in progress is
    // cancelled first and its object put back, so that a purchase started meanwhile (from the
    // quest screens, say) never drops the moved object.
    void startPlacement(const std::string& tileId) override;
    // Stops listening to the player-state manager, then the base disposal.
    void dispose() override;
    void stopPlacement() override;
    // Takes the selected object out of the town and makes it the placement's ghost (a cancel puts
    // it back at its cell), and shows the build bar's move set.
    void moveSelected();
    // A newly bought object being placed is dropped and nothing is stored or sold; a move in
    // progress first puts its object back. Then the selection is stored or sold through the
    // player-state manager and leaves the town.
    void storeSelected();
    void sellSelected();
    // The object's model leaves the world and its view the object layer.
    void removeIso(const std::shared_ptr<tarnwick::iso::IsoTileView>& view);

    // Offers flair around the block of the cell (bought for its price through the player-state
    // manager); a cell that holds any object, flair included, gets none. With fade the flair
    // fades in after a short delay.
    void addFlairObjectsAtPoint(tarnwick::iso::IsoCell cell, bool fade = false);

    // A row of paths selected with the selection (the selection among them); none or an empty
    // list selects no row.
    virtual void setMultiselection(std::optional<TileViews> views);
    const std::optional<TileViews>& multiSelection() const { return _multiSelection; }
    // Turns the ghosts of a placement in progress, or flips the selection (with its row) in place.
    void rotateSelected();
    // Both stop the placement and return the HUD to the town.
    virtual void cancelSelected();
    virtual void doneSelected();
    // The snow flurries pause while the game is in the background.
    void startSnow();
    void stopSnow();
    // The ground's texture window follows the camera and the zoom.
    void updateBackgroundUVs() override;
    void reloadTextures() override;
    // Puts a note over a placed object: on the overlay layer above the object's picture, scaled
    // so that it keeps its size on screen.
    void addOverlay(const tarnwick::iso::IsoTileView& view, const std::shared_ptr<rt::DisplayObject>& note);
    void setSceneryHooks(TownSceneryHooks hooks) { _sceneryHooks = std::move(hooks); }
    QLMMultiIsoPlacementController* multiController() const;
    const std::shared_ptr<rt::Quad>& background() const { return _background; }
    // The pieces that close the world at its edge, in drawing order.
    const std::vector<std::shared_ptr<rt::DisplayObject>>& edgePieces() const { return _edgePieces; }
    bool snowRunning() const;
    size_t flurriesInFlight() const { return _flurries.size(); }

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
    // The construction of the town shown: made anew with each world, its build states applied
    // only in the player's own town. STAFFING_CLICK and BUILD_INFO_LOADED are raised again here.
    engine::BuildController* buildController() const { return _buildController.get(); }
    // The keep-alive's new staffing reaches the beacons' meters.
    void updateStaffingStates();
    void cancelMove(const std::shared_ptr<tarnwick::iso::IsoTileView>& view) override;
    // Flies the pending appeal to the realms-map button once it is up; a second completion before
    // then replaces the pending text, so only one label flies.
    void dispatchFlyTo();

    std::string placementMode{PURCHASE};
    bool disabled = false;
    // The engine that shows a town now (the last to add a world, until it is disposed); the
    // object views and their panels reach the overlay layer and the placement through it.
    static std::shared_ptr<QLMIsoEngine> current();

protected:
    // The lifting of `moveSelected` without a word to the build bar; false when nothing was lifted.
    bool liftSelection();

    // Puts the town's factory in front of the default one (once: a factory already in front stays).
    virtual void initTileFactory();
    std::shared_ptr<tarnwick::iso::IsoPlacementController> makePlacementController() override;
    void zoomChanged() override;
    void handleResize() override;
    void onTouch(const rt::TouchEvent& event) override;
    virtual void removeMultiselection();
    // The isometric engine's own handling of a move, for a derived engine that replaces onMove.
    void callIsoEngineOnMove(const tarnwick::iso::IsoTileEvent& event);
    // A confirm refused over land the player does not own.
    virtual void isoPlacedOutsideOwned();
    // For a derived engine: the selection's slot, the multi-selection as it stands, the HUD and the
    // scenery's hooks.
    void replaceSelection(std::shared_ptr<tarnwick::iso::IsoTileView> view) { _selection = std::move(view); }
    std::optional<TileViews>& multiSelectionList() { return _multiSelection; }
    std::shared_ptr<TownHud> hud() const { return _hud.lock(); }
    const TownSceneryHooks& sceneryHooks() const { return _sceneryHooks; }
    // Tells the player-state manager of a confirmed move: the flip and the move, or the move alone.
    void reportMove(const tarnwick::iso::IsoTileEvent& event);
    // The action, judged by the placement rule in this town's world, where `standing` now stands.
    std::unique_ptr<model::actions::TownAction> judgedHere(
        std::unique_ptr<model::actions::TownAction> action,
        const std::shared_ptr<tarnwick::iso::IsoTile>& standing);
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
    static std::weak_ptr<QLMIsoEngine>& currentSlot();
    void makeBuildController();
    void announceBought(const std::shared_ptr<tarnwick::iso::IsoTileView>& view);
    std::shared_ptr<engine::BuildController> _buildController;
    rt::SubscriptionBag _buildSubs;
    bool visiting() const;
    void layOutSnow();
    void makeBackground();
    void buildEdgeOfWorld();
    void onSnowTick();
    void endFlurry(const rt::particles::ParticleSystem* flurry);
    void fadeAway(const std::shared_ptr<tarnwick::iso::IsoTileView>& view);
    void addTutorialFlair();
    void riseNote(const std::shared_ptr<tarnwick::iso::IsoTileView>& view, const std::string& text,
                  const std::string& icon, double lowering = 0);
    std::shared_ptr<rt::DisplayObject> makeAppealLabel(const std::string& text) const;
    TileViews selectedGroup() const;
    int indexInGroup(const TileViews& group) const;
    void takeOut(const std::shared_ptr<tarnwick::iso::IsoTileView>& view);
    void setHudMode(const std::string& mode);
    // The build bar's buttons for what is selected: a path, an object under construction or
    // waiting for staff, or any other object.
    void fitBuildBarToSelection();
    void showAppealOfWorld();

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
    std::vector<model::TownTile> _moveOrigins;
    rt::Subscription _purchaseErrorSub;
    rt::Subscription _unownedSub;
    std::optional<TileViews> _multiSelection{TileViews{}};
    std::shared_ptr<tarnwick::iso::IsoTileView> _hover;
    TownSceneryHooks _sceneryHooks;
    std::shared_ptr<rt::Quad> _background;
    std::vector<std::shared_ptr<rt::DisplayObject>> _edgePieces;
    std::unique_ptr<tarnwick::utils::ExtendedTimer> _snowTimer;
    rt::Subscription _snowSub;
    struct Flurry {
        std::shared_ptr<rt::particles::ParticleSystem> system;
        rt::Subscription done;
    };
    std::vector<Flurry> _flurries;
    bool _flairAdded = false;
    std::shared_ptr<ExpansionController> _expansionController;
    std::vector<std::unique_ptr<ExpansionTile>> _expansionTiles;
    void removeExpansions();
    static constexpr double PLOT_FADE_SECONDS = 2;
};

}  // namespace qlm::iso
