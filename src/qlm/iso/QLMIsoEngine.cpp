/*
 * Extends the generic isometric engine into the player's town: it loads a world with its owned
 * plots, scenery and construction state, and turns taps into selecting, moving, rotating, storing,
 * selling and buying objects. An edit changes the world's model and its layer views here and is
 * handed to UserManager as a town action; a refused purchase is taken out again. Selection, hover,
 * the selected row and the origins of lifted tiles are shared by these steps, so their order
 * matters. addWorld() must run before most methods do anything, and dispose() ends the
 * subscriptions, timer and particle systems it set up. Callbacks that may outlive a call hold weak
 * pointers to the engine.
 */
#include "qlm/iso/QLMIsoEngine.h"

#include <algorithm>
#include <limits>

#include "com/tarnwick/conf/PellSettings.h"
#include "com/tarnwick/core/SingletonRegistry.h"
#include "com/tarnwick/iso/IsoConfig.h"
#include "com/tarnwick/iso/IsoEvents.h"
#include "com/tarnwick/iso/IsoLayerView.h"
#include "com/tarnwick/iso/IsoPlacementController.h"
#include "com/tarnwick/iso/IsoTileLibrary.h"
#include "com/tarnwick/iso/IsoTileTypes.h"
#include "com/tarnwick/iso/IsoTileView.h"
#include "com/tarnwick/iso/IsoZoomController.h"
#include "com/tarnwick/iso/PathHelper.h"
#include "com/tarnwick/iso/TileAssetProvider.h"
#include "com/tarnwick/iso/TileFactory.h"
#include "com/tarnwick/loading/GlobalLoader.h"
#include "com/tarnwick/loading/LoadedXml.h"
#include "com/tarnwick/ui/UiLibraries.h"
#include "com/tarnwick/utils/ExtendedTimer.h"
#include "com/tarnwick/utils/Localization.h"
#include "qlm/data/SceneLibrary.h"
#include "qlm/events/DatabaseServiceErrorEvent.h"
#include "qlm/iso/ExpansionController.h"
#include "qlm/iso/ExpansionTile.h"
#include "qlm/iso/QLMIsoObjectTile.h"
#include "qlm/iso/QLMIsoObjectTileInfo.h"
#include "qlm/iso/QLMIsoObjectTileView.h"
#include "qlm/iso/QLMIsoTileFactory.h"
#include "qlm/iso/QLMIsoTileIcon.h"
#include "qlm/iso/QLMMultiIsoPlacementController.h"
#include "qlm/iso/engine/BuildController.h"
#include "qlm/iso/engine/events/BuildInformationLoadedEvent.h"
#include "qlm/model/GameNeighbours.h"
#include "qlm/model/UserManager.h"
#include "qlm/model/actions/BuyTileAction.h"
#include "qlm/model/actions/FlipAndMoveTileAction.h"
#include "qlm/model/actions/MoveTileAction.h"
#include "qlm/model/actions/PlaceStoredTileAction.h"
#include "qlm/model/actions/SellTileAction.h"
#include "qlm/model/actions/StoreTileAction.h"
#include "qlm/ui/Flyoff.h"
#include "qlm/ui/QLMTextField.h"
#include "runtime/display/Image.h"
#include "runtime/display/Quad.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/Stage.h"
#include "runtime/display/TextureAtlas.h"
#include "runtime/events/Touch.h"
#include "runtime/events/TouchEvent.h"
#include "runtime/particles/ParticleSystem.h"
#include "runtime/tween/Juggler.h"
#include "runtime/tween/Tween.h"

#include <random>
#include <sstream>

namespace qlm::iso {

// Optional replacement for the town's placement controller. While it is null,
// makePlacementController() builds the multi-tile controller instead.
tarnwick::iso::IsoEngine::ControllerFactory QLMIsoEngine::TOWN_PLACEMENT_CONTROLLER_CLASS;

namespace {
// The value itself is of no interest: initialising it runs the registration while the program
// loads, so the registry has a way to put the static factory back to null.
const bool registered = [] {
    tarnwick::core::SingletonRegistry::add("QLMIsoEngine.statics",
                                           [] { QLMIsoEngine::TOWN_PLACEMENT_CONTROLLER_CLASS = nullptr; });
    return true;
}();
}  // namespace

using tarnwick::iso::IsoCell;
using tarnwick::iso::IsoEngine;
using tarnwick::iso::IsoTileLibrary;
using tarnwick::iso::IsoTileTypes;
using tarnwick::iso::IsoTileView;
using tarnwick::iso::IsoWorld;

namespace {
constexpr std::string_view BUILD_MODE = "build";
constexpr std::string_view ISO_MODE = "iso";
constexpr std::string_view VISIT_MODE = "visit";
constexpr std::string_view EXPANSION_ITEM_TYPE = "EXP";

// Takes a snapshot of a tile's id, cell, flip and construction flag, the form in which town
// actions receive it. It reads the live model, so a caller that needs the old position or flip
// must call it before changing the tile. A tile that is not a QLMIsoObjectTile reports false for
// the construction flag.
model::TownTile townTileOf(const tarnwick::iso::IsoTile& tile) {
    auto* object = dynamic_cast<const QLMIsoObjectTile*>(&tile);
    return {tile.info()->tileId(), tile.x(), tile.z(), tile.flipped(), object && object->inBuildState};
}
}  // namespace

QLMIsoEngine::QLMIsoEngine(std::shared_ptr<rt::DisplayObjectContainer> container, rt::Stage& stage)
    : IsoEngine(std::move(container), stage) {
    initTileFactory();
    // This is a static of IsoWorld, so it holds for every world in the process and has to be set
    // before the first world registers a plot.
    IsoWorld::EXPANSION_SIZE = TOWN_EXPANSION_SIZE;
    // The game runs the touch build: town objects get the touch form of their view.
    setTileFactory(
        std::make_shared<MobileQLMIsoTileFactory>(std::make_shared<tarnwick::iso::IsoTileFactory>()));
    QLMIsoTileIcon::installStandIns();
}

// Leaves the present factory alone when it is already a QLMIsoTileFactory or derived from one, so
// a repeated call does not discard it. Otherwise the town factory wraps a plain IsoTileFactory.
void QLMIsoEngine::initTileFactory() {
    if (dynamic_cast<QLMIsoTileFactory*>(&tileFactory())) return;
    setTileFactory(std::make_shared<QLMIsoTileFactory>(std::make_shared<tarnwick::iso::IsoTileFactory>()));
}

QLMIsoEngine::~QLMIsoEngine() = default;

std::shared_ptr<tarnwick::iso::IsoPlacementController> QLMIsoEngine::makePlacementController() {
    // A replacement controller need not be able to handle rows. Callers find that out through
    // multiController(), which then returns null.
    if (TOWN_PLACEMENT_CONTROLLER_CLASS) return TOWN_PLACEMENT_CONTROLLER_CLASS(*this);
    return std::make_shared<QLMMultiIsoPlacementController>(*this);
}

// Null means either that there is no controller yet or that it places one tile at a time. Callers
// must keep a single-tile path for that case.
QLMMultiIsoPlacementController* QLMIsoEngine::multiController() const {
    return dynamic_cast<QLMMultiIsoPlacementController*>(placementController());
}

// A loaded neighbour town is the one sign of visiting. It blocks selecting by tap and keeps the
// build states from being applied.
bool QLMIsoEngine::visiting() const {
    return model::UserManager::instance().neighborTown.has_value();
}

// Loads a world into the engine and can be called again for the next one. What belongs to the old
// world is dropped first, then the base class installs the new world, and then plots, camera,
// scenery, paths and build states are added in an order where each step finds what it reads. The
// background, the snow timer and the purchase error subscription are made once and carried over.
void QLMIsoEngine::addWorld(std::shared_ptr<IsoWorld> world,
                            std::optional<tarnwick::iso::IsoRectangle> placeable, int64_t seed) {
    // shared_from_this() needs an engine that is already owned by a shared_ptr, which is why this
    // happens here and not in the constructor.
    currentSlot() = std::static_pointer_cast<QLMIsoEngine>(shared_from_this());
    // The snow layout and the flair offers draw from this one generator in turn. Adding or
    // reordering a draw therefore shifts the results of all the draws after it for the same seed.
    _random = std::make_unique<SeededTownRandom>(static_cast<uint64_t>(seed));
    _selection.reset();
    _hover.reset();
    // An empty row is used rather than no row; selectedGroup() treats both alike and falls back to
    // the single selection.
    _multiSelection = TileViews{};
    makeBackground();
    _unownedSub = {};
    if (_expansionController) _expansionController->dispose();
    _expansionController.reset();
    // Has to come before the base call below: it takes the plots' sprites out of the cull bucket
    // of the world view that is still current.
    removeExpansions();
    IsoEngine::addWorld(world, placeable, seed);
    if (auto* controller = placementController()) {
        std::weak_ptr<IsoEngine> weak = weak_from_this();
        _unownedSub = controller->addEventListener(
            tarnwick::iso::IsoTileEvent::PLACED_ON_UNOWNED_LAND, [weak](rt::Event&) {
                if (auto self = std::static_pointer_cast<QLMIsoEngine>(weak.lock()))
                    self->isoPlacedOutsideOwned();
            });
    }
    auto& um = model::UserManager::instance();
    _expansionController = std::make_shared<ExpansionController>(*this);
    // A visited town lists its plots among its ordinary records, so they are picked out by item
    // type. The player's own plots come as a separate list. With neither a neighbour town nor a
    // user, no plots are added.
    if (um.neighborTown) {
        for (const auto& record : *um.neighborTown)
            if (record.isoTile && record.isoTile->item && record.isoTile->item->type == EXPANSION_ITEM_TYPE)
                addExpansion({record.x, record.z});
    } else if (const auto* user = um.user()) {
        for (const auto& record : user->expansionTiles) addExpansion({record.x, record.z});
    }
    // A second pass, so that every plot is already in the list when the first border is set up.
    for (const auto& plot : _expansionTiles) plot->setupBoarder();
    // The camera is placed first, then limited, and only then are the background coordinates
    // worked out, because they are computed from the view's final position.
    centerView();
    enforceWorldLimits();
    updateBackgroundUVs();
    buildEdgeOfWorld();
    layOutSnow();
    // The timer outlives a change of world. Making it once avoids a second listener, which would
    // double the flurries per tick.
    if (!_snowTimer) {
        _snowTimer = std::make_unique<tarnwick::utils::ExtendedTimer>(SNOW_TICK_MS);
        std::weak_ptr<IsoEngine> weak = weak_from_this();
        _snowSub = _snowTimer->addEventListener(tarnwick::utils::TimerEvent::TIMER, [weak](rt::Event&) {
            if (auto self = std::static_pointer_cast<QLMIsoEngine>(weak.lock())) self->onSnowTick();
        });
        _snowTimer->start();
    }
    localCullIfOn();
    if (auto* objects = worldView()->getLayerView(IsoTileTypes::OBJECT)) {
        // Works on a copy of the list, so the loop does not depend on the layer's own list staying
        // unchanged while path states are updated.
        auto views = objects->tileViews();
        for (const auto& v : views)
            if (v->model()->info()->belongsToSubgroup(tarnwick::iso::IsoTileSubgroups::PATH) ||
                v->model()->info()->belongsToSubgroup(tarnwick::iso::IsoTileSubgroups::INTERPATH))
                tarnwick::iso::PathHelper(v, *objects).updatePathState(v);
    }
    // Runs after the snow is laid out, since both use the same generator, and at most once per
    // engine because _flairAdded stays set.
    if (!_flairAdded && _sceneryHooks.tutorialActive && _sceneryHooks.tutorialActive()) addTutorialFlair();
    makeBuildController();
    showAppealOfWorld();
    // UserManager is shared and outlives a world, so one subscription per engine is enough. A
    // second one would show the error popup twice.
    if (!_purchaseErrorSub.active()) {
        std::weak_ptr<IsoEngine> weak = weak_from_this();
        _purchaseErrorSub =
            um.addEventListener(events::DatabaseServiceErrorEvent::TILE_PURCHASE_ERROR, [weak](rt::Event& e) {
                auto self = std::static_pointer_cast<QLMIsoEngine>(weak.lock());
                auto& error = static_cast<events::DatabaseServiceErrorEvent&>(e);
                // The failed operation carries the object id, x and z as its first three
                // arguments. Without an operation there is nothing to locate, so the event is
                // ignored.
                if (!self || !error.operation) return;
                const auto& op = *error.operation;
                self->onTilePurchaseError(error.error, op.arg(0).toString(),
                                          static_cast<int>(op.arg(1).toNumber()),
                                          static_cast<int>(op.arg(2).toNumber()));
            });
    }
}

// Puts the middle of the owned land at the middle of the screen. Without a world or plots the base
// class decides.
void QLMIsoEngine::centerView() {
    if (!worldView() || _expansionTiles.empty()) {
        IsoEngine::centerView();
        return;
    }
    int x0 = std::numeric_limits<int>::max(), z0 = x0;
    int x1 = std::numeric_limits<int>::min(), z1 = x1;
    // A plot's corner is its cell with the highest x and z, so the plot reaches back by the size
    // minus one. If the size were 6, a corner at (11, 11) would cover 6 to 11 each way, and the
    // middle would be 8.5.
    for (const auto& plot : _expansionTiles) {
        auto corner = plot->corner();
        x0 = std::min(x0, corner.x - (TOWN_EXPANSION_SIZE - 1));
        z0 = std::min(z0, corner.z - (TOWN_EXPANSION_SIZE - 1));
        x1 = std::max(x1, corner.x);
        z1 = std::max(z1, corner.z);
    }
    // The middle of the land in layer space: the centre of the cell (cx, cz), halfway along each way.
    double cx = (x0 + x1) / 2.0, cz = (z0 + z1) / 2.0;
    const auto& config = tarnwick::iso::IsoConfig::instance();
    // The isometric projection: x minus z runs across the screen and x plus z runs down it. With
    // tiles of 64 by 32, a centre at (10, 4) lies at 32 * 6 = 192 across and 16 * 14 = 224 down.
    double layerX = config.tileWidth() / 2.0 * (cx - cz), layerY = config.tileHeight() / 2.0 * (cx + cz);
    double zoom = tarnwick::iso::IsoZoomController::instance().currentZoom();
    // The layer point is multiplied by the zoom because the view's position is in screen units. At
    // zoom 0.5, a point 192 across on an 800 wide screen gives 400 - 96 = 304.
    worldView()->setPosition(static_cast<float>(screenWidth() / 2 - layerX * zoom),
                             static_cast<float>(screenHeight() / 2 - layerY * zoom));
}

// Replaces the build controller for the current world. The old subscriptions go first, so the old
// controller cannot call back while it is being disposed of.
void QLMIsoEngine::makeBuildController() {
    _buildSubs.clear();
    if (_buildController) _buildController->dispose();
    _buildController = std::make_shared<engine::BuildController>(*this);
    // The subscriptions end with the next world or the engine's disposal.
    auto view = [](rt::Event& e) { return static_cast<BuildEvent&>(e).tileView(); };
    _buildSubs += _buildController->addEventListener(
        BuildEvent::BUILD_COMPLETE_CLICK, [this, view](rt::Event& e) { onBuildCompleteClick(view(e)); });
    // The controller reports a bought completion, so only the announcement is made here.
    // onBuyBuildComplete() is the entry that also completes the build.
    _buildSubs += _buildController->addEventListener(BuildEvent::BUY_BUILD_COMPLETE,
                                                     [this, view](rt::Event& e) { announceBought(view(e)); });
    for (auto type :
         {BuildEvent::STAFFING_CLICK, engine::events::BuildInformationLoadedEvent::BUILD_INFO_LOADED})
        _buildSubs += _buildController->addEventListener(type, [this](rt::Event& e) {
            // A copy is sent on, because the event received is still in the middle of the
            // controller's own dispatch.
            auto copy = e.clone();
            dispatchEvent(*copy);
        });
    if (!visiting()) _buildController->applyBuildStates();
}

void QLMIsoEngine::updateStaffingStates() {
    if (_buildController) _buildController->updateStaffingStates();
}

// After the base class has handled the cancelled move, the build controller is told about the
// object again, just as after a completed move, so that its construction display can follow.
void QLMIsoEngine::cancelMove(const std::shared_ptr<IsoTileView>& view) {
    IsoEngine::cancelMove(view);
    if (auto object = std::dynamic_pointer_cast<QLMIsoObjectTileView>(view); object && _buildController)
        _buildController->handleTileMoved(object);
}

// Outside visit mode this is a plain recalculation of the player's appeal. In visit mode the HUD
// gets the friend's appeal along with the range it lies in.
void QLMIsoEngine::showAppealOfWorld() {
    auto hud = _hud.lock();
    if (!hud || hud->mode() != VISIT_MODE) {
        recomputeAppeal();
        return;
    }
    // A friend's town: its appeal is shown, never stored as the player's.
    int appeal =
        model::UserManager::instance().calculateTownAppeal(appealEntries(), std::nullopt, false, false);
    auto& scenes = data::SceneLibrary::instance();
    int minimum = 0, maximum = 0;
    // The range runs from the cost of the last scene unlocked by this appeal to that of the next
    // locked one. With an appeal of 130 and scenes at 100 and 150, the HUD gets 100, 150 and 130.
    // Once nothing is locked, both limits stay 0.
    if (const auto* next = scenes.getNextLockedSceneByAppeal(appeal)) {
        const auto* last = scenes.getLastAppealUnlockedSceneForAppeal(appeal);
        minimum = last ? last->appealCost : 0;
        maximum = next->appealCost;
    }
    hud->showVisitAppeal(minimum, maximum, appeal);
}

// Holds a weak pointer, so being the current engine does not keep it alive; current() returns null
// once its owners have let go.
std::weak_ptr<QLMIsoEngine>& QLMIsoEngine::currentSlot() {
    static std::weak_ptr<QLMIsoEngine> slot;
    return slot;
}

std::shared_ptr<QLMIsoEngine> QLMIsoEngine::current() {
    return currentSlot().lock();
}

void QLMIsoEngine::dispose() {
    // Another engine may have loaded a world since and taken the slot, so it is cleared only if it
    // still names this one.
    if (current().get() == this) currentSlot().reset();
    _buildSubs.clear();
    if (_buildController) _buildController->dispose();
    _buildController.reset();
    if (_expansionController) _expansionController->dispose();
    _expansionController.reset();
    // Must precede the base disposal, because the plots are taken out of the current world view's
    // cull bucket.
    removeExpansions();
    _unownedSub = {};
    _purchaseErrorSub = {};
    _snowSub = {};
    if (_snowTimer) _snowTimer->stop();
    _snowTimer.reset();
    for (auto& f : _flurries) {
        // The listener is dropped before the system leaves the juggler, so a late completion
        // cannot reach endFlurry() while the list is being walked.
        f.done = {};
        stage().juggler().remove(f.system.get());
    }
    _flurries.clear();
    IsoEngine::dispose();
}

// The player sees the message in every case. The object is then looked up by type and cell and
// taken off the town, provided its id is known and something still stands there.
void QLMIsoEngine::onTilePurchaseError(const std::string& message, const std::string& objectId, int x,
                                       int z) {
    model::GameNeighbours::instance().smallPopup("Error placing tile", message, false);
    auto* view = worldView();
    auto& library = IsoTileLibrary::instance();
    if (!view || !library.hasTileInfo(objectId)) return;
    auto* layer = view->getLayerView(library.getTileInfo(objectId)->typeId());
    if (auto placed = layer ? layer->getTileViewByCoords(x, z) : nullptr) {
        if (placed == _selection) _selection.reset();
        removeIso(placed);
    }
}

// Lays scenery over the world with the seeded generator, adding each piece to the model before its
// view. Ids missing from the library are skipped, so incomplete art leaves gaps instead of
// stopping the load.
void QLMIsoEngine::layOutSnow() {
    auto* view = worldView();
    if (!view) return;
    auto* objects = view->getLayerView(IsoTileTypes::OBJECT);
    if (!objects) return;
    const auto& world = *view->model();
    _snow = TownScenery::layOutSnow(world, world.width(), world.depth(), *_random);
    auto& library = IsoTileLibrary::instance();
    auto& factory = tileFactory();
    for (const auto& s : _snow) {
        if (!library.hasTileInfo(s.objectId)) continue;
        auto tile = factory.makeTileModel(s.x, s.z, library.getTileInfo(s.objectId));
        if (!tile) continue;
        view->model()->addTile(tile);
        if (auto v = factory.makeTileViewFromModel(tile, 1)) view->addTileView(v, *objects, false);
    }
    // One sort after the loop puts all the new views in drawing order, rather than sorting for
    // each piece.
    objects->sortTilesByY();
}

// Makes a plot part of the world: it is registered in the model, its ground and border sprites go
// to their layers, and scenery on its cleared cells fades out. It does not call setupBoarder();
// addWorld() does that for the plots it loads.
void QLMIsoEngine::addExpansion(IsoCell corner, bool animate) {
    auto* view = worldView();
    if (!view) return;
    view->model()->addExpansion(corner);
    auto plot = std::make_unique<ExpansionTile>(corner, *this);
    auto* terrain = view->getLayerView(IsoTileTypes::TERRAIN);
    auto* border = view->getLayerView(IsoTileTypes::BORDER);
    for (auto [layer, sprite] :
         {std::pair{terrain, plot->background()}, std::pair{border, plot->corners()}}) {
        if (!layer) continue;
        layer->addChild(sprite);
        if (tarnwick::conf::PellSettings::cull) view->addToCullBucket(sprite);
        if (!animate) continue;
        // An animated plot starts invisible and is brought to full alpha by the tween; otherwise
        // the sprite keeps the alpha it has.
        sprite->setAlpha(0);
        auto in = std::make_shared<rt::Tween>(sprite, PLOT_FADE_SECONDS);
        in->animate(sprite.get(), &rt::DisplayObject::alpha, &rt::DisplayObject::setAlpha, 1.f);
        stage().juggler().add(in);
    }
    _expansionTiles.push_back(std::move(plot));
    auto* objects = view->getLayerView(IsoTileTypes::OBJECT);
    if (!objects) return;
    for (IsoCell c : TownScenery::clearedCells(corner)) {
        auto v = objects->getTileViewByCoords(c.x, c.z);
        // Only scenery whose subgroups count as melting is removed, so other objects on those
        // cells stay.
        if (v && TownScenery::clearedBySnowMelt(v->model()->info()->subgroups())) fadeAway(v);
    }
}

void QLMIsoEngine::reloadExpansions() {
    for (const auto& plot : _expansionTiles) plot->reloadTextures();
}

// The sprites leave the cull bucket before dispose() ends the plots, so the bucket does not go on
// handling sprites of a plot that is gone. It also works without a world, when only the plots
// themselves are disposed of.
void QLMIsoEngine::removeExpansions() {
    auto* view = worldView();
    for (const auto& plot : _expansionTiles) {
        if (view) {
            view->removeFromCullBucket(*plot->background());
            view->removeFromCullBucket(*plot->corners());
        }
        plot->dispose();
    }
    _expansionTiles.clear();
}

bool QLMIsoEngine::expansionControllerActive() const {
    return _expansionController && _expansionController->curExpanding();
}

void QLMIsoEngine::enableExpansionController() {
    if (_expansionController) _expansionController->enable();
}

void QLMIsoEngine::disableExpansionController() {
    if (_expansionController) _expansionController->disable();
}

// Removes a scenery object once it has faded. Until the tween completes, the tile remains in the
// model, so its cell still counts as occupied during the fade.
void QLMIsoEngine::fadeAway(const std::shared_ptr<IsoTileView>& view) {
    auto fade = std::make_shared<rt::Tween>(view, FADE_SECONDS);
    fade->animate(view.get(), &rt::DisplayObject::alpha, &rt::DisplayObject::setAlpha, 0.f);
    std::weak_ptr<IsoEngine> weakEngine = weak_from_this();
    std::weak_ptr<IsoTileView> weakView = view;
    fade->setOnComplete([weakEngine, weakView] {
        auto self = std::static_pointer_cast<QLMIsoEngine>(weakEngine.lock());
        auto v = weakView.lock();
        auto* world = self ? self->worldView() : nullptr;
        auto* objects = world ? world->getLayerView(IsoTileTypes::OBJECT) : nullptr;
        // A world loaded meanwhile took the scenery with it.
        if (!v || !objects || v->parent() != objects) return;
        world->model()->removeTile(*v->model());
        objects->removeTileView(*v);
    });
    stage().juggler().add(fade);
}

// Begins placing a new object. A move in progress, recognised by its original tile, is cancelled
// first so that the lifted object is not lost to the new one. The id has to be one the library
// knows.
void QLMIsoEngine::startPlacement(const std::string& tileId) {
    auto* controller = placementController();
    if (!controller) return;
    if (controller->inPlacement() && controller->originalTile()) controller->cancelPlacement(true);
    auto info = IsoTileLibrary::instance().getTileInfo(tileId);
    if (!info->belongsToSubgroup(tarnwick::iso::IsoTileSubgroups::DECORATION)) {
        IsoEngine::startPlacement(tileId);
        return;
    }
    // Decorations skip the base class's start. The null view and the false mark them as new, so
    // newObjectInPlacement() can tell them from a lifted object.
    controller->setPlacementTile(info, nullptr, false);
    controller->beginPlacement();
}

void QLMIsoEngine::stopPlacement() {
    if (_selection) _selection->deselect();
    _selection.reset();
    IsoEngine::stopPlacement();
}

// A non-empty row takes precedence over the single selection. The result is a copy, so callers can
// remove views and reset the selection while looping over it.
QLMIsoEngine::TileViews QLMIsoEngine::selectedGroup() const {
    if (_multiSelection && !_multiSelection->empty()) return *_multiSelection;
    if (_selection) return {_selection};
    return {};
}

// Tells the multi-tile controller which member is the anchor. If the selection is not in the row,
// the first member takes that part.
int QLMIsoEngine::indexInGroup(const TileViews& group) const {
    for (size_t i = 0; i < group.size(); ++i)
        if (group[i] == _selection) return static_cast<int>(i);
    return 0;
}

// The HUD changes to move mode only if something was really lifted, and after liftSelection() has
// set build mode.
void QLMIsoEngine::moveSelected() {
    if (!liftSelection()) return;
    if (auto hud = _hud.lock()) hud->buildBarMoveMode();
}

// Takes the selected object or row off the town and gives it to the placement controller as a
// move. It returns false without changing anything if nothing is selected or a placement is
// already running.
bool QLMIsoEngine::liftSelection() {
    auto* controller = placementController();
    if (!_selection || !controller || controller->inPlacement()) return false;
    // This copy keeps the anchor view and its cell available to the end of the method, whatever
    // becomes of _selection on the way.
    auto view = _selection;
    auto* multi = multiController();
    // Origins left from an earlier move would otherwise be matched by cell in reportMove() and
    // give a wrong starting state.
    _moveOrigins.clear();
    // A row handed in may name a cell with no object: only the views there are lifted.
    TileViews group;
    if (_multiSelection)
        for (const auto& member : *_multiSelection)
            if (member) group.push_back(member);
    if (multi && !group.empty()) {
        std::vector<std::shared_ptr<tarnwick::iso::IsoTileInfo>> infos;
        for (const auto& member : group) {
            member->deselect();
            infos.push_back(member->model()->info());
            // The snapshot comes before the removal and before any flip, so it holds the state the
            // town last had on record.
            _moveOrigins.push_back(townTileOf(*member->model()));
            removeIso(member);
        }
        // The row is already off the town here, but _selection still names the anchor, since
        // removeIso() does not clear it. indexInGroup() depends on that.
        multi->setPlacementTiles(std::move(infos), group, indexInGroup(group), true);
    } else {
        view->deselect();
        _moveOrigins.push_back(townTileOf(*view->model()));
        controller->setPlacementTile(view->model()->info(), view, true);
        removeIso(view);
    }
    // Placement starts at the cell the anchor came from, so the object first appears where it
    // stood.
    controller->beginPlacement(view->model()->x(), view->model()->z());
    setHudMode(std::string(BUILD_MODE));
    return true;
}

// A lighter removal for rotating in place. Unlike removeIso() it does not refresh neighbouring
// paths, and it takes away the countdown panel.
void QLMIsoEngine::takeOut(const std::shared_ptr<IsoTileView>& view) {
    auto* world = worldView();
    if (!world || !view) return;
    if (view == _hover) _hover.reset();
    world->model()->removeTile(*view->model());
    if (auto* layer = world->getLayerView(view->model()->typeId())) layer->removeTileView(*view);
    view->deselect();
    // The countdown stays with the model; the view at the new cell makes its own panel.
    if (auto* object = dynamic_cast<QLMIsoObjectTileView*>(view.get())) object->removeBuildTimer();
}

// During a placement this only turns the ghost. Otherwise it performs a complete move onto the
// same cell: take out, begin placement, flip and confirm, so a rotation passes through the same
// controller steps as a move.
void QLMIsoEngine::rotateSelected() {
    auto* controller = placementController();
    if (!controller) return;
    auto* multi = multiController();
    if (controller->inPlacement()) {
        if (multi && _multiSelection && !_multiSelection->empty()) {
            multi->flip();
        } else if (auto ghost = controller->tileToPlaceView()) {
            if (multi)
                multi->flip();
            else
                ghost->flip();
            // The grid drawn under the ghost belongs to its old orientation, so it is taken away
            // and drawn again after the flip.
            ghost->ungrid();
            ghost->grid();
        }
        return;
    }
    if (!_selection) return;
    auto view = _selection;
    _moveOrigins.clear();
    // A row handed in may name a cell with no object: only the views there are lifted.
    TileViews group;
    if (_multiSelection)
        for (const auto& member : *_multiSelection)
            if (member) group.push_back(member);
    if (multi && !group.empty()) {
        std::vector<std::shared_ptr<tarnwick::iso::IsoTileInfo>> infos;
        for (const auto& member : group) {
            infos.push_back(member->model()->info());
            // Recorded before the flip. The cell does not change in a rotation, so this old flip
            // state is what lets reportMove() see that anything happened.
            _moveOrigins.push_back(townTileOf(*member->model()));
            takeOut(member);
        }
        multi->setPlacementTiles(std::move(infos), group, indexInGroup(group), true);
        multi->beginPlacement(view->model()->x(), view->model()->z());
        // The flip follows beginPlacement(), once the row is in placement; flipping first would
        // have nothing to act on.
        multi->flip();
    } else {
        _moveOrigins.push_back(townTileOf(*view->model()));
        takeOut(view);
        controller->setPlacementTile(view->model()->info(), view, true);
        controller->beginPlacement(view->model()->x(), view->model()->z());
        if (auto ghost = controller->tileToPlaceView()) {
            if (multi)
                multi->flip();
            else
                ghost->flip();
            ghost->ungrid();
            ghost->grid();
        }
    }
    // Confirms at once, so the player does not have to set down an object that was only turned.
    controller->confirmPlacement();
}

void QLMIsoEngine::cancelSelected() {
    stopPlacement();
    setHudMode(std::string(ISO_MODE));
}

void QLMIsoEngine::doneSelected() {
    stopPlacement();
    setHudMode(std::string(ISO_MODE));
}

// An original tile exists only for something lifted from the town. Its absence during placement
// therefore marks an object that is not yet the player's.
bool QLMIsoEngine::newObjectInPlacement() const {
    auto* controller = placementController();
    return controller && controller->inPlacement() && !controller->originalTile();
}

// Counterpart of the visit calculation: the two true flags are used for the player's own town,
// where the result counts as theirs.
void QLMIsoEngine::recomputeAppeal() {
    model::UserManager::instance().calculateTownAppeal(appealEntries(), std::nullopt, true, true);
}

// Puts the selection into storage. An object still being placed for the first time was never
// recorded, so its placement is just cancelled and no action is run.
void QLMIsoEngine::storeSelected() {
    auto* controller = placementController();
    if (newObjectInPlacement()) {
        controller->cancelPlacement(false);
    } else {
        // A lifted object is first put back by cancelling its move, so the store action describes
        // it as it stands in the town.
        if (controller && controller->inPlacement()) controller->cancelPlacement(true);
        for (const auto& view : selectedGroup()) {
            // The action is built before removeIso(), while the model still describes the tile in
            // its place.
            model::UserManager::instance().run(
                std::make_unique<model::actions::StoreTileAction>(townTileOf(*view->model())));
            removeIso(view);
        }
        _selection.reset();
        _multiSelection.reset();
    }
    model::GameNeighbours::instance().playSound("ISO_STORE_SFX");
    recomputeAppeal();
}

// Follows the same path as storing, with a coin note over each object sold. A placement that was
// never confirmed is cancelled and pays nothing.
void QLMIsoEngine::sellSelected() {
    auto* controller = placementController();
    if (newObjectInPlacement()) {
        controller->cancelPlacement(false);
    } else {
        if (controller && controller->inPlacement()) controller->cancelPlacement(true);
        for (const auto& view : selectedGroup()) {
            auto* info = dynamic_cast<const QLMIsoObjectTileInfo*>(view->model()->info().get());
            // The note is started while the view is still in the town. The callback holds the
            // view, so its position can still be read after the removal below.
            riseNote(view, "+" + std::to_string(info ? info->getSellCost() : 0), "IconGoldCoins");
            model::UserManager::instance().run(
                std::make_unique<model::actions::SellTileAction>(townTileOf(*view->model())));
            removeIso(view);
        }
        _selection.reset();
        _multiSelection.reset();
    }
    model::GameNeighbours::instance().playSound("ISO_SELL_SFX");
    recomputeAppeal();
}

// Runs after a new object has been set down. The base class puts it in the world first; then the
// purchase, or the use of a stored object, is tried, and a refusal takes the object off again.
void QLMIsoEngine::onPlacement(const tarnwick::iso::IsoTileEvent& event) {
    IsoEngine::onPlacement(event);
    if (!event.tile()) return;
    auto tile = townTileOf(*event.tile());
    std::unique_ptr<model::actions::TownAction> action;
    if (placementMode == INVENTORY)
        action = std::make_unique<model::actions::PlaceStoredTileAction>(tile);
    else
        action = std::make_unique<model::actions::BuyTileAction>(tile);
    // The action receives the world and the tile already standing in it, so its placement rule can
    // tell this tile from the others.
    bool taken = model::UserManager::instance().run(judgedHere(std::move(action), event.tile()));
    if (_selection) _selection->deselect();
    auto* world = worldView();
    auto* layer = world ? world->getLayerView(event.tile()->typeId()) : nullptr;
    // Looked up by cell because the event carries the model, while selecting, removing and showing
    // notes need the view.
    auto placed = layer ? layer->getTileViewByCoords(tile.x, tile.z) : nullptr;
    if (!taken) {
        // The placement rule refused it: the object is not the player's, the town takes it off.
        if (placed) removeIso(placed);
        setHudMode(std::string(ISO_MODE));
        recomputeAppeal();
        return;
    }
    auto* object = dynamic_cast<const QLMIsoObjectTile*>(event.tile().get());
    // Objects with no town state, such as plain tiles, count as complete. One that is being built
    // or waits for friends does not, and the HUD returns to iso mode for it.
    bool complete = !object || (!object->inBuildState && !object->inFriendsRequiredState());
    auto* controller = placementController();
    if (placed && complete) {
        // With repeated placement the next ghost is coming, so the object just placed is not
        // selected.
        if (!controller || controller->singlePlacement()) setSelection(placed);
        setHudMode(std::string(BUILD_MODE));
    } else {
        setHudMode(std::string(ISO_MODE));
    }
    if (placed && placementMode != INVENTORY) {
        auto* info = dynamic_cast<const QLMIsoObjectTileInfo*>(event.tile()->info().get());
        // A finished object's note starts lower, below where its appeal would fly from.
        double lowering =
            complete ? makeAppealLabel("+" + std::to_string(appealOf(*placed)))->height() + NOTE_LOWERING : 0;
        riseNote(placed, "+" + std::to_string(info ? info->xp() : 0), "Experience_flyoff", lowering);
    }
    recomputeAppeal();
}

void QLMIsoEngine::callIsoEngineOnMove(const tarnwick::iso::IsoTileEvent& event) {
    IsoEngine::onMove(event);
}

void QLMIsoEngine::onMove(const tarnwick::iso::IsoTileEvent& event) {
    callIsoEngineOnMove(event);
    if (!event.tile()) return;
    auto after = townTileOf(*event.tile());
    auto* view = worldView();
    // Lifting removed the old view from the layer, so the selection is set again to the view that
    // now stands at the new cell.
    if (auto* objects = view ? view->getLayerView(IsoTileTypes::OBJECT) : nullptr)
        _selection = objects->getTileViewByCoords(after.x, after.z);
    if (auto object = std::dynamic_pointer_cast<QLMIsoObjectTileView>(_selection); object && _buildController)
        _buildController->handleTileMoved(object);
    _multiSelection = TileViews{};
    reportMove(event);
}

// Turns a move event into the action that fits it. The starting state is the new state with the
// old cell put in, then replaced by the recorded origin if one was lifted from that cell.
void QLMIsoEngine::reportMove(const tarnwick::iso::IsoTileEvent& event) {
    if (!event.tile()) return;
    auto after = townTileOf(*event.tile());
    model::TownTile before = after;
    if (event.oldPosition()) {
        before.x = event.oldPosition()->x;
        before.z = event.oldPosition()->z;
    }
    for (auto it = _moveOrigins.begin(); it != _moveOrigins.end(); ++it)
        if (it->x == before.x && it->z == before.z) {
            // The recorded origin adds the old flip, which the event does not supply. An object
            // lifted unflipped from (4, 6) and set down flipped at (9, 6) matches the origin at
            // (4, 6) and becomes a flip and move. The entry is then erased, so each origin serves
            // one report.
            before = *it;
            _moveOrigins.erase(it);
            break;
        }
    std::unique_ptr<model::actions::TownAction> action;
    if (before.flipped != after.flipped)
        action = std::make_unique<model::actions::FlipAndMoveTileAction>(before, after);
    else
        action = std::make_unique<model::actions::MoveTileAction>(after, before.x, before.z);
    model::UserManager::instance().run(judgedHere(std::move(action), event.tile()));
}

// Gives an action the world and the tile that already stands there, which keeps a placement from
// being judged as blocked by itself. Without a world the action is returned as it came.
std::unique_ptr<model::actions::TownAction> QLMIsoEngine::judgedHere(
    std::unique_ptr<model::actions::TownAction> action,
    const std::shared_ptr<tarnwick::iso::IsoTile>& standing) {
    if (auto* view = worldView()) action->judgeIn(view->model(), standing);
    return action;
}

// Records removed flair as a sale. Taking the tile out of the world and recalculating the appeal
// are not done here.
void QLMIsoEngine::onFlairRemoved(const tarnwick::iso::IsoTileEvent& event) {
    if (event.tile())
        model::UserManager::instance().run(
            std::make_unique<model::actions::SellTileAction>(townTileOf(*event.tile())));
}

// Takes a tile out of the model first and then its view, and finally lets neighbouring paths
// adjust to the gap. It ends the highlight of a selected view but leaves _selection set, so
// callers that are done with it must reset it.
void QLMIsoEngine::removeIso(const std::shared_ptr<IsoTileView>& view) {
    auto* worldV = worldView();
    if (!worldV || !view) return;
    if (view == _selection) view->deselect();
    if (view == _hover) _hover.reset();
    worldV->model()->removeTile(*view->model());
    auto* layer = worldV->getLayerView(view->model()->typeId());
    if (!layer) return;
    layer->removeTileView(*view);
    if (auto* objects = worldV->getLayerView(IsoTileTypes::OBJECT))
        tarnwick::iso::PathHelper(view, *objects).updateNeighboringPathStates();
}

// Offers a random piece of flair at a cell and buys it at once. The model is added before the
// purchase so the rule sees it in place, and removed if the purchase is refused. The layer is not
// sorted here; a caller adding several pieces sorts afterwards.
void QLMIsoEngine::addFlairObjectsAtPoint(IsoCell cell, bool fade) {
    auto* view = worldView();
    if (!view || !_random) return;
    auto offer = TownScenery::offerFlair(*view->model(), cell, *_random);
    auto& library = IsoTileLibrary::instance();
    if (!offer || !library.hasTileInfo(offer->objectId)) return;
    auto& factory = tileFactory();
    auto tile = factory.makeTileModel(offer->x, offer->z, library.getTileInfo(offer->objectId));
    auto* objects = view->getLayerView(IsoTileTypes::OBJECT);
    if (!tile || !objects) return;
    view->model()->addTile(tile);
    auto buy = judgedHere(std::make_unique<model::actions::BuyTileAction>(
                              model::TownTile{offer->objectId, offer->x, offer->z, false, false}),
                          tile);
    if (!model::UserManager::instance().run(std::move(buy))) {
        view->model()->removeTile(*tile);
        return;
    }
    if (auto v = factory.makeTileViewFromModel(tile, 1)) {
        view->addTileView(v, *objects, false);
        if (fade) {
            v->setAlpha(0);
            auto in = std::make_shared<rt::Tween>(v, FADE_SECONDS);
            // The piece is invisible during the delay although it is already bought and occupies
            // its cell.
            in->setDelay(FLAIR_FADE_DELAY);
            in->animate(v.get(), &rt::DisplayObject::alpha, &rt::DisplayObject::setAlpha, 1.f);
            stage().juggler().add(in);
        }
    }
}

// Generic and unfinished objects are listed too, with flags, so that the calculation decides what
// they are worth. Without a world or an object layer the list is empty.
std::vector<model::AppealEntry> QLMIsoEngine::appealEntries() const {
    std::vector<model::AppealEntry> out;
    auto* view = worldView();
    auto* objects = view ? view->getLayerView(IsoTileTypes::OBJECT) : nullptr;
    if (!objects) return out;
    for (const auto& v : objects->tileViews()) {
        model::AppealEntry e;
        e.appeal = appealOf(*v);
        e.generic = v->model()->info()->belongsToSubgroup(tarnwick::iso::IsoTileSubgroups::GENERIC);
        if (auto* tile = dynamic_cast<const QLMIsoObjectTile*>(v->model().get())) {
            e.inBuildState = tile->inBuildState;
            e.inFriendsRequiredState = tile->inFriendsRequiredState();
        }
        out.push_back(e);
    }
    return out;
}

int QLMIsoEngine::appealOf(const IsoTileView& view) {
    auto* info = dynamic_cast<const QLMIsoObjectTileInfo*>(view.model()->info().get());
    return info ? info->appeal() : 0;
}

// The view's origin lies at its base, so a point one height above it is the top. For a view 90
// high, (0, -90) is converted to stage coordinates.
rt::Point QLMIsoEngine::topOf(const IsoTileView& view) const {
    rt::Rect bounds = view.getBounds(&view);
    return view.localToGlobal({0, -bounds.height});
}

// Completes a finished construction after the player's click. Quests hear of the click before the
// object changes state, while listeners of the engine hear of completion afterwards.
void QLMIsoEngine::onBuildCompleteClick(const std::shared_ptr<IsoTileView>& view) {
    if (!view) return;
    BuildEvent click(std::string(BuildEvent::BUILD_COMPLETE_CLICK), view);
    model::GameNeighbours::instance().questDispatch(click);
    if (auto* object = dynamic_cast<QLMIsoObjectTileView*>(view.get())) object->completeBuild();
    BuildEvent complete(std::string(BuildEvent::BUILD_COMPLETE), view);
    dispatchEvent(complete);
    // Only the start point is kept, not a text; startAppealFlight() then reads the appeal from
    // this tile when the label takes off.
    _buildTile = view;
    _flyStart = topOf(*view);
    dispatchFlyTo();
}

void QLMIsoEngine::onBuyBuildComplete(const std::shared_ptr<IsoTileView>& view) {
    if (!view) return;
    if (auto* object = dynamic_cast<QLMIsoObjectTileView*>(view.get())) object->completeBuild();
    announceBought(view);
}

// Announces a bought completion without touching the build state. The appeal text is fixed now, so
// it does not depend on the tile's state when the flight begins.
void QLMIsoEngine::announceBought(const std::shared_ptr<IsoTileView>& view) {
    if (!view) return;
    BuildEvent bought(std::string(BuildEvent::BUY_BUILD_COMPLETE), view);
    dispatchEvent(bought);
    _buildTile = view;
    _flyStart = topOf(*view);
    _flyText = "+" + std::to_string(appealOf(*view));
    dispatchFlyTo();
}

// Lets the HUD bring its map button into view first and starts the flight when that is done.
// Without that hook the flight starts at once.
void QLMIsoEngine::dispatchFlyTo() {
    _flyDestination = "REALMS_MAP_POPUP_DEST";
    std::weak_ptr<IsoEngine> weak = weak_from_this();
    auto arrived = [weak] {
        if (auto self = std::static_pointer_cast<QLMIsoEngine>(weak.lock())) self->startAppealFlight();
    };
    if (_flyOff.tweenRealmUp)
        _flyOff.tweenRealmUp(arrived);
    else
        arrived();
}

// Sends the appeal label from the object to the centre of the map button. It needs the popup
// layer, a tile, and at least a pending start or text.
void QLMIsoEngine::startAppealFlight() {
    // A flight takes the pending start and text; a later call back finds none and flies nothing.
    if (!_flyOff.popupLayer || !_buildTile || (!_flyStart && !_flyText)) return;
    rt::Point start = _flyStart ? *_flyStart : topOf(*_buildTile);
    std::string text = _flyText ? *_flyText : "+" + std::to_string(_buildTile ? appealOf(*_buildTile) : 0);
    _flyStart.reset();
    _flyText.reset();
    rt::Rect button = _flyOff.realmsButtonBounds ? _flyOff.realmsButtonBounds() : rt::Rect{};
    // With a button at x 100, 80 wide, and a factor of 0.5, the label heads for x = 140. Without
    // the bounds hook the button is an empty rectangle, and only its default position counts.
    rt::Point target{static_cast<float>(button.x + button.width * DEST_MAP_CENTER_FACTOR_X),
                     static_cast<float>(button.y + button.height * DEST_MAP_CENTER_FACTOR_Y)};
    auto label = makeAppealLabel(text);
    // Index 0 puts the label beneath everything else on the popup layer.
    _flyOff.popupLayer->addChildAt(label, 0);
    // Half the width is taken off so the label starts centred over the point: 140 wide at x 300
    // starts at 230.
    label->setX(start.x - label->width() / 2);
    label->setY(start.y);
    auto flight = std::make_shared<rt::Tween>(label, APPEAL_FLIGHT_SECONDS);
    flight->animate(label.get(), &rt::DisplayObject::x, &rt::DisplayObject::setX, target.x);
    flight->animate(label.get(), &rt::DisplayObject::y, &rt::DisplayObject::setY, target.y);
    std::weak_ptr<rt::DisplayObject> weakLabel = label;
    flight->setOnComplete([weakLabel] {
        auto l = std::dynamic_pointer_cast<rt::DisplayObjectContainer>(weakLabel.lock());
        if (!l) return;
        while (l->numChildren() > 0) l->removeChildAt(0, true);
        l->removeFromParent(true);
    });
    stage().juggler().add(flight);
}

// Finds the object under a point by looking at cells further down the screen first, because a tall
// object there covers the ones behind it. The first view that accepts the point wins; generic
// objects are passed over.
std::shared_ptr<IsoTileView> QLMIsoEngine::getOver(rt::Point stagePoint, IsoCell cell) const {
    auto* view = worldView();
    if (!view) return nullptr;
    for (int k = MAX_HEIGHT_CHECK - 1; k >= 0; --k) {
        // For cell (10, 10) and k = 2 this tries (12, 12), (11, 12) and (12, 11). The next round
        // tries (11, 11), (10, 11) and (11, 10), down to k = 0, which still includes the two cells
        // just behind.
        const IsoCell cells[] = {
            {cell.x + k, cell.z + k}, {cell.x + k - 1, cell.z + k}, {cell.x + k, cell.z + k - 1}};
        for (IsoCell c : cells) {
            auto v = view->getObjectAt(c.x, c.z);
            if (!v || v->model()->info()->belongsToSubgroup(tarnwick::iso::IsoTileSubgroups::GENERIC))
                continue;
            if (v->checkIn(stagePoint)) return v;
        }
    }
    return nullptr;
}

// Decides what a tap means after the base class has handled it. Gestures that involved two fingers
// are ignored, so the end of a pinch does not select anything.
void QLMIsoEngine::onTapped(const tarnwick::input::TouchTrackerEvent& event) {
    if (disabled) return;
    IsoEngine::onTapped(event);
    auto* view = worldView();
    if (!view || !mouseInteractionsEnabled() || gestureHadTwoTouches()) return;
    rt::Point global{static_cast<float>(event.touch().x), static_cast<float>(event.touch().y)};
    IsoCell cell = getClosestTile({global.x - view->x(), global.y - view->y()});
    // An object already under the pointer is taken first; touch alone gives no hover, so the
    // search by cell finds the target then.
    auto target = _hover ? _hover : getOver(global, cell);
    auto* placing = placementController();
    // Empty ground goes to the expansion controller, but not while an object is being placed, when
    // the same tap belongs to the placement.
    if (!target && _expansionController && !(placing && placing->inPlacement()))
        _expansionController->handleMouseClick(global);
    // Only objects on owned land, other than flair, can be selected, and not in a visited town. A
    // tap elsewhere, or on something not selectable, clears the selection; a tap on the selected
    // object changes nothing.
    if (target && target != _selection &&
        view->model()->isOwned(target->model()->x(), target->model()->z()) &&
        !target->model()->info()->belongsToSubgroup(tarnwick::iso::IsoTileSubgroups::FLAIR) && !visiting()) {
        setSelection(target);
    } else if (_selection && target != _selection) {
        deselect();
    }
}

// Ends the old highlight and any row before the new view is selected. The HUD enters build mode
// first, because the bar fitted afterwards belongs to that mode.
void QLMIsoEngine::setSelection(const std::shared_ptr<IsoTileView>& view) {
    if (_selection) _selection->deselect();
    _selection.reset();
    if (_multiSelection && !_multiSelection->empty()) removeMultiselection();
    _selection = view;
    if (_selection) _selection->select();
    setHudMode(std::string(BUILD_MODE));
    fitBuildBarToSelection();
}

// Chooses the build bar by precedence: paths have their own bar even when they are under
// construction, then unfinished objects, then everything else.
void QLMIsoEngine::fitBuildBarToSelection() {
    auto hud = _hud.lock();
    if (!hud || !_selection || !_selection->model()) return;
    const auto& info = _selection->model()->info();
    auto* object = dynamic_cast<const QLMIsoObjectTile*>(_selection->model().get());
    if (info && info->belongsToSubgroup("path"))
        hud->buildBarPathMode();
    else if (object && (object->inBuildState || object->inFriendsRequiredState()))
        hud->buildBarConstructionMode();
    else
        hud->buildBarSelectionMode();
}

void QLMIsoEngine::deselect() {
    if (_selection) _selection->deselect();
    _selection.reset();
    if (_multiSelection) removeMultiselection();
    // Other modes, such as visiting, are left alone, so clearing a selection does not throw the
    // player out of them.
    if (auto hud = _hud.lock(); hud && hud->mode() == BUILD_MODE) hud->setMode(std::string(ISO_MODE));
}

void QLMIsoEngine::setHudMode(const std::string& mode) {
    if (auto hud = _hud.lock()) hud->setMode(mode);
}

// Replaces the row and highlights its members. The selected view is skipped because setSelection()
// has already highlighted it.
void QLMIsoEngine::setMultiselection(std::optional<TileViews> views) {
    removeMultiselection();
    if (views)
        for (const auto& v : *views)
            if (v && v != _selection) v->select();
    _multiSelection = std::move(views);
}

void QLMIsoEngine::removeMultiselection() {
    if (_multiSelection)
        for (const auto& v : *_multiSelection)
            if (v) v->deselect();
    _multiSelection.reset();
}

// Handles hovering only, on top of the base class's touch handling. With an object under the
// pointer or a placement running, the expansion marker is withdrawn.
void QLMIsoEngine::onTouch(const rt::TouchEvent& event) {
    IsoEngine::onTouch(event);
    auto* view = worldView();
    if (disabled || !view) return;
    for (const auto& t : event.getTouches(&container())) {
        if (t.phase() != rt::TouchPhase::Hover) continue;
        rt::Point global = t.global();
        IsoCell cell = getClosestTile({global.x - view->x(), global.y - view->y()});
        auto found = getOver(global, cell);
        if (_expansionController) {
            auto* placing = placementController();
            if (!found && !(placing && placing->inPlacement()))
                _expansionController->handleMouseMove(cell);
            else
                _expansionController->expansionOut();
        }
        // Nothing is sent while the pointer stays on the same object, so out and over arrive once
        // per change and always in that order.
        if (found == _hover) continue;
        if (_hover) _hover->onMouseOut(t);
        _hover = found;
        if (_hover) _hover->onMouseOver(t);
    }
}

void QLMIsoEngine::isoPlacedOutsideOwned() {
    auto& loc = tarnwick::utils::Localization::instance();
    model::GameNeighbours::instance().smallPopup(loc.getString("CANT_EXPAND_TITLE"),
                                                 loc.getString("CANT_EXPAND_MAIN"), false);
}

// Makes the ground once; later worlds reuse it. A texture from the scenery hook takes precedence
// over the loader's, and the image is tiled so it can repeat across the screen.
void QLMIsoEngine::makeBackground() {
    if (_background) return;
    auto texture = _sceneryHooks.backgroundTexture
                       ? _sceneryHooks.backgroundTexture()
                       : tarnwick::loading::GlobalLoader::instance().getTexture("background");
    float W = static_cast<float>(screenWidth()), H = static_cast<float>(screenHeight());
    if (texture) {
        auto image = std::make_shared<rt::Image>(texture);
        image->setTiled(true);
        _background = image;
    } else {
        // Without its art the ground is the town's colour; it still takes the touches.
        _background = std::make_shared<rt::Quad>(W, H, 0x176668);
    }
    _background->setName("background");
    _background->setBlendMode(rt::BlendMode::None);
    _background->setWidth(W);
    _background->setHeight(H);
    _background->setTouchable(true);
    // Index 0 keeps the ground behind everything else in the container.
    container().addChildAt(_background, 0);
}

// The ground always fills the screen, so scrolling and zooming are shown by shifting its texture
// coordinates. The plain coloured quad has none and is left as it is.
void QLMIsoEngine::updateBackgroundUVs() {
    auto* image = dynamic_cast<rt::Image*>(_background.get());
    auto* view = worldView();
    if (!image || !view || !image->texture()) return;
    auto uv = BackgroundUVs::of(view->x(), view->y(),
                                tarnwick::iso::IsoZoomController::instance().currentZoom(), screenWidth(),
                                screenHeight(), image->texture()->width(), image->texture()->height());
    auto point = [](double u, double v) { return rt::Point{static_cast<float>(u), static_cast<float>(v)}; };
    // Corners go top left, top right, bottom left, bottom right. With left at 0.25 and across at
    // 2, the right corners get 2.25, so the texture repeats twice over the width.
    image->setTexCoords(0, point(uv.left, uv.top));
    image->setTexCoords(1, point(uv.left + uv.across, uv.top));
    image->setTexCoords(2, point(uv.left, uv.top + uv.down));
    image->setTexCoords(3, point(uv.left + uv.across, uv.top + uv.down));
}

void QLMIsoEngine::handleResize() {
    if (_background) {
        _background->setWidth(static_cast<float>(screenWidth()));
        _background->setHeight(static_cast<float>(screenHeight()));
    }
    IsoEngine::handleResize();
}

void QLMIsoEngine::zoomChanged() {
    IsoEngine::zoomChanged();
    auto* view = worldView();
    auto* overlay = view ? view->getLayerView(IsoTileTypes::OVERLAY) : nullptr;
    if (!overlay) return;
    // Undoes the zoom of the world view so notes keep their size on screen. At zoom 0.5 and a
    // uiScale of 1 the scale is 2, and 2 * 0.5 shows them at their normal size.
    float scale = static_cast<float>(1 / tarnwick::iso::IsoZoomController::instance().currentZoom() *
                                     tarnwick::conf::PellSettings::uiScale);
    for (int i = 0; i < overlay->numChildren(); ++i) {
        const auto& child = overlay->getChildAt(i);
        child->setScaleX(scale);
        child->setScaleY(scale);
    }
}

// Puts a note at the top of an object, in the overlay layer's coordinates. It gets the same scale
// as in zoomChanged(), so it does not jump when the zoom changes next.
void QLMIsoEngine::addOverlay(const IsoTileView& view, const std::shared_ptr<rt::DisplayObject>& note) {
    auto* world = worldView();
    auto* overlay = world ? world->getLayerView(IsoTileTypes::OVERLAY) : nullptr;
    if (!overlay || !note) return;
    float scale = static_cast<float>(1 / tarnwick::iso::IsoZoomController::instance().currentZoom() *
                                     tarnwick::conf::PellSettings::uiScale);
    rt::Rect frame = view.getBounds(&view);
    note->setPosition(view.x(), view.y() - frame.height);
    note->setScaleX(scale);
    note->setScaleY(scale);
    overlay->addChild(note);
}

void QLMIsoEngine::riseNote(const std::shared_ptr<IsoTileView>& view, const std::string& text,
                            const std::string& icon, double lowering) {
    auto* world = worldView();
    if (!world) return;
    std::weak_ptr<IsoEngine> weak = weak_from_this();
    ui::Flyoff::createOver(
        text, icon,
        [weak, view, lowering](const std::shared_ptr<rt::DisplayObject>& note) {
            auto self = std::static_pointer_cast<QLMIsoEngine>(weak.lock());
            // The engine may be gone when the note is made, and then it is not added. The view is
            // held strongly, so a sold object's position remains readable.
            if (!self || !view) return;
            self->addOverlay(*view, note);
            // The offset is applied after addOverlay(), which sets the position and would
            // otherwise overwrite it.
            note->setY(note->y() + static_cast<float>(lowering));
        },
        stage().juggler());
}

// Builds the number with a tree icon to its right. The text ends at x 100 because it is
// right-aligned in a field of that width, which is where the icon begins.
std::shared_ptr<rt::DisplayObject> QLMIsoEngine::makeAppealLabel(const std::string& text) const {
    auto label = std::make_shared<rt::Sprite>();
    label->setName(text);
    auto field = ui::QLMTextField::create(nullptr, text);
    field->setWidth(100);
    field->setHAlign(rt::HAlign::Right);
    label->addChild(field);
    auto icon = tarnwick::ui::UiLibraries::create("ISO_HUD", "Tree");
    if (!icon) icon = std::make_shared<rt::Quad>(40, 40, 0x40a040);
    rt::Rect b = icon->getBounds(icon.get());
    // Art may be drawn around its own origin. If its bounds begin at (-12, -30), that pivot moves
    // this corner onto the icon's position, so the icon starts exactly at 100.
    icon->setPivotX(b.x);
    icon->setPivotY(b.y);
    icon->setX(100);
    label->addChild(icon);
    return label;
}

// Rebuilds the rim of the town and can be repeated, since the old pieces leave the cull bucket and
// the display first. Both loading a world and reloading textures use it.
void QLMIsoEngine::buildEdgeOfWorld() {
    auto* world = worldView();
    auto* top = world ? world->getLayerView(IsoTileTypes::TOP_BORDER) : nullptr;
    for (const auto& piece : _edgePieces) {
        if (world) world->removeFromCullBucket(*piece);
        piece->removeFromParent(true);
    }
    _edgePieces.clear();
    if (!top) return;
    top->removeChildren(0, -1, true);
    // The tile asset provider maps the atlas when its sheet is listed; the loader has it anyway.
    std::string edgeId(EDGE_ATLAS);
    auto atlas = tarnwick::iso::TileAssetProvider::instance().getAsset(edgeId);
    if (!atlas || !atlas->getTexture(edgeId))
        atlas = tarnwick::loading::GlobalLoader::instance().getTextureAtlas(edgeId);
    if (!atlas) return;
    auto& config = tarnwick::iso::IsoConfig::instance();
    for (const auto& piece : EdgeOfWorld::pieces(config.townWidth(), config.townDepth())) {
        auto texture = atlas->getTexture(piece.texture);
        // A missing piece is left out and the rest of the rim is still built.
        if (!texture) continue;
        auto image = std::make_shared<rt::Image>(texture);
        image->setName(piece.texture);
        auto at = EdgeOfWorld::position(piece, config.tileWidth(), config.tileHeight());
        image->setPosition(static_cast<float>(at.x), static_cast<float>(at.y));
        image->setScaleX(static_cast<float>(EdgeOfWorld::PIECE_SCALE));
        image->setScaleY(static_cast<float>(EdgeOfWorld::PIECE_SCALE));
        image->setTouchable(false);
        top->addChild(image);
        world->addToCullBucket(image);
        _edgePieces.push_back(image);
    }
}

void QLMIsoEngine::reloadTextures() {
    IsoEngine::reloadTextures();
    if (auto* image = dynamic_cast<rt::Image*>(_background.get())) {
        auto texture = _sceneryHooks.backgroundTexture
                           ? _sceneryHooks.backgroundTexture()
                           : tarnwick::loading::GlobalLoader::instance().getTexture("background");
        if (texture) {
            // The image object is kept and only its texture replaced, so its place behind the
            // world is unchanged. The coordinates are worked out again because they depend on the
            // texture's size.
            image->setTexture(texture);
            image->setTiled(true);
            updateBackgroundUVs();
        }
    }
    buildEdgeOfWorld();
    if (_expansionController) _expansionController->reloadTextures();
    reloadExpansions();
    if (_selection) _selection->deselect();
}

void QLMIsoEngine::startSnow() {
    if (_snowTimer) _snowTimer->start();
}

void QLMIsoEngine::stopSnow() {
    if (_snowTimer) _snowTimer->stop();
}

bool QLMIsoEngine::snowRunning() const {
    // Asks the list of running timers instead of keeping a flag, so it follows every start and
    // stop. Before the first world there is no timer to match, and the answer is false.
    for (auto* t : tarnwick::utils::ExtendedTimer::runningTimers())
        if (t == _snowTimer.get()) return true;
    return false;
}

// Starts at most one short snow flurry per tick over land the player does not own. Nothing happens
// if animations are off, a scene is showing or there is no world.
void QLMIsoEngine::onSnowTick() {
    const auto* user = model::UserManager::instance().user();
    if (!user || !user->animationsEnabled) return;
    if (_sceneryHooks.sceneActive && _sceneryHooks.sceneActive()) return;
    auto* world = worldView();
    auto* objects = world ? world->getLayerView(IsoTileTypes::OBJECT) : nullptr;
    if (!objects) return;
    if (!_sceneryHooks.random) {
        auto engine = std::make_shared<std::mt19937_64>(std::random_device{}());
        // The generator is shared by every copy of this function, so copies continue one sequence.
        // It is separate from the seeded town generator and does not disturb the scenery's draws.
        _sceneryHooks.random = [engine] { return std::uniform_real_distribution<double>(0, 1)(*engine); };
    }
    auto& config = tarnwick::iso::IsoConfig::instance();
    // Rounds down to a multiple of 3. With a width of 60, a draw of 0.52 gives 31.2, which becomes
    // 10 and then 30; the largest result is 57.
    int x = static_cast<int>(config.townWidth() * _sceneryHooks.random() / 3) * 3;
    int z = static_cast<int>(config.townDepth() * _sceneryHooks.random() / 3) * 3;
    // A draw on owned land is not repeated, so the more land is owned, the fewer flurries appear.
    if (world->model()->isOwned(x, z)) return;
    std::shared_ptr<rt::particles::ParticleSystem> flurry;
    if (_sceneryHooks.makeFlurry) {
        flurry = _sceneryHooks.makeFlurry();
    } else if (auto description = tarnwick::loading::LoadedXml::find("SNOWFALL_XML")) {
        auto texture = tarnwick::loading::GlobalLoader::instance().getTexture("CIRCLE_PARTICLE_IMG");
        std::ostringstream xml;
        description->save(xml);
        try {
            if (texture) flurry = std::make_shared<rt::particles::ParticleSystem>(xml.str(), texture);
        } catch (const rt::particles::ParticleFormatError&) {
            flurry.reset();
        }
    }
    if (!flurry) return;
    double hw = config.tileWidth() / 2.0, hh = config.tileHeight() / 2.0;
    flurry->setPosition(static_cast<float>(hw * (x - z)), static_cast<float>(hh * (x + z)));
    objects->addChild(flurry);
    stage().juggler().add(flurry);
    flurry->start(FLURRY_SECONDS);
    std::weak_ptr<IsoEngine> weak = weak_from_this();
    std::weak_ptr<rt::particles::ParticleSystem> weakFlurry = flurry;
    // The completion listener holds weak pointers, so the entry does not keep itself alive through
    // its own subscription.
    Flurry entry{flurry, flurry->addEventListener(rt::Event::COMPLETE, [weak, weakFlurry](rt::Event&) {
                     auto self = std::static_pointer_cast<QLMIsoEngine>(weak.lock());
                     if (auto system = weakFlurry.lock(); self && system) self->endFlurry(system.get());
                 })};
    _flurries.push_back(std::move(entry));
}

// Takes a finished flurry off the list, the juggler and the display. An unknown system is ignored.
void QLMIsoEngine::endFlurry(const rt::particles::ParticleSystem* flurry) {
    for (auto it = _flurries.begin(); it != _flurries.end(); ++it) {
        if (it->system.get() != flurry) continue;
        // Keeps the system alive until this listener has returned.
        auto system = it->system;
        _flurries.erase(it);
        stage().juggler().remove(system.get());
        system->removeFromParent(true);
        return;
    }
}

// Offers flair on every third cell across the whole town, without fading. In a town 12 wide, x
// takes the values 2, 5, 8 and 11.
void QLMIsoEngine::addTutorialFlair() {
    auto* world = worldView();
    auto* objects = world ? world->getLayerView(IsoTileTypes::OBJECT) : nullptr;
    if (!objects) return;
    auto& config = tarnwick::iso::IsoConfig::instance();
    for (int x = 2; x < config.townWidth(); x += 3)
        for (int z = 2; z < config.townDepth(); z += 3) addFlairObjectsAtPoint({x, z}, false);
    objects->sortTilesByY();
    // Set only after the pass, so a call that finds no object layer can be tried again with the
    // next world.
    _flairAdded = true;
}

}  // namespace qlm::iso
