/*
 * Connects the town engine to the player's data, the server, the HUD and the quests. The
 * constructor reads the catalogues, and Init must follow to make the engine, subscribe to its
 * events and load the home town. Going home and visiting both end in loadWorld, which hands the
 * engine a new world on the terrain already shown. Server answers arrive through callbacks that
 * hold the canvas weakly and check _engine and, for visits, _curNeighbor before they touch
 * anything. Placement and build events flow the other way, from the engine to the user manager and
 * the quest bus.
 */
#include "qlm/iso/QLMStageIsoCanvas.h"

#include <pugixml.hpp>

#include "com/tarnwick/analytics/Analytics.h"
#include "com/tarnwick/core/SingletonRegistry.h"
#include "com/tarnwick/debug/TraceLog.h"
#include "com/tarnwick/iso/IsoConfig.h"
#include "com/tarnwick/iso/IsoEvents.h"
#include "com/tarnwick/iso/IsoLayer.h"
#include "com/tarnwick/iso/IsoLayerView.h"
#include "com/tarnwick/iso/IsoPlacementController.h"
#include "com/tarnwick/iso/IsoTileTypes.h"
#include "com/tarnwick/iso/IsoTileView.h"
#include "com/tarnwick/iso/IsoZoomController.h"
#include "com/tarnwick/loading/LoadedXml.h"
#include "qlm/iso/QLMIsoObjectTile.h"
#include "qlm/iso/QLMIsoObjectTileView.h"
#include "qlm/iso/QLMIsoTileLoader.h"
#include "qlm/iso/TownPlacementOverlays.h"
#include "qlm/iso/TownPurchaseRule.h"
#include "qlm/iso/TownWorldBuilder.h"
#include "qlm/iso/engine/BuildController.h"
#include "qlm/model/GameNeighbours.h"
#include "qlm/model/UserManager.h"
#include "qlm/popups/StaffingPopup.h"
#include "qlm/services/DatabaseService.h"
#include "qlm/services/FacebookService.h"
#include "runtime/amf/RecordType.h"
#include "runtime/display/Sprite.h"

namespace qlm::iso {

using tarnwick::iso::IsoWorld;

QLMStageIsoCanvas::EngineClass QLMStageIsoCanvas::ENGINE_CLASS;

namespace {
const bool registered = [] {
    // Registers a reset that empties ENGINE_CLASS, after which Init falls back to QLMIsoEngine.
    tarnwick::core::SingletonRegistry::add("QLMStageIsoCanvas.statics",
                                           [] { QLMStageIsoCanvas::ENGINE_CLASS = nullptr; });
    return true;
}();

void trackGame(const char* action) {
    tarnwick::analytics::Analytics::instance().track({{"category", "Game"}, {"action", action}});
}

// The town's descriptions loaded so far. A canvas made at the login of a newcomer, who starts in a
// scene, comes before the town's assets: the town's building hands them over once they are in.
pugi::xml_node rootOf(const std::string& id) {
    // An id that isn't loaded gives a null node, which tests false in the constructor's conditions
    // and skips that catalogue.
    auto document = tarnwick::loading::LoadedXml::find(id);
    return document ? document->document_element() : pugi::xml_node();
}
}  // namespace

QLMStageIsoCanvas::QLMStageIsoCanvas(rt::Stage& stage, Hooks hooks)
    : AnimMovieWrapper(std::make_shared<rt::Sprite>()),
      _stage(stage),
      _hooks(std::move(hooks)),
      _engineContainer(std::make_shared<rt::Sprite>()) {
    // The asset is the sprite handed to the base above; the engine draws into a child of it.
    if (auto* movie = dynamic_cast<rt::DisplayObjectContainer*>(asset().get()))
        movie->addChild(_engineContainer);
    if (auto config = rootOf("ISO_CONFIG_XML")) tarnwick::iso::IsoConfig::instance().loadConfig(config);
    if (auto tiles = rootOf("ISO_TILES_XML")) QLMIsoTileLoader::loadIsoTiles(tiles);
    if (auto objects = rootOf("ISO_OBJECTS_XML")) QLMIsoTileLoader::loadTileTypeNode(objects);
}

void QLMStageIsoCanvas::Init() {
    _engine = ENGINE_CLASS ? ENGINE_CLASS(_engineContainer, _stage)
                           : std::make_shared<QLMIsoEngine>(_engineContainer, _stage);
    _engine->setHud(_hooks.hud);
    // Only an engine of the mobile class takes the overlays; for another class the cast gives null
    // and the step is skipped.
    if (auto* touch = dynamic_cast<MobileQLMIsoEngine*>(_engine.get()))
        touch->setPlacementOverlays(std::make_shared<TownPlacementOverlays>(_engine));
    // Cancelled by dispose, which empties the subscriptions first.
    _subs += _engine->addEventListener(BuildEvent::BUILD_COMPLETE, [this](rt::Event& e) {
        onBuildComplete(static_cast<const BuildEvent&>(e), false);
    });
    _subs += _engine->addEventListener(BuildEvent::BUY_BUILD_COMPLETE, [this](rt::Event& e) {
        onBuildComplete(static_cast<const BuildEvent&>(e), true);
    });
    _subs += _engine->addEventListener(tarnwick::iso::IsoTileEvent::TILE_PLACED, [this](rt::Event& e) {
        onTilePlaced(static_cast<const tarnwick::iso::IsoTileEvent&>(e));
    });
    // A beacon's staffing meter opens its staffing popup.
    _subs += _engine->addEventListener(BuildEvent::STAFFING_CLICK, [](rt::Event& e) {
        auto view =
            std::dynamic_pointer_cast<QLMIsoObjectTileView>(static_cast<const BuildEvent&>(e).tileView());
        if (view) popups::StaffingPopup::open(std::move(view));
    });

    // Loaded after the subscriptions, so events raised while the first world goes in are heard.
    // Without a user the town has no records and its seed comes from id 0.
    const auto* user = model::UserManager::instance().user();
    loadWorld(user ? user->townTiles : std::vector<persist::UserTownTile>{},
              TownWorldBuilder::seedOf(user ? user->userId : 0));
}

void QLMStageIsoCanvas::loadWorld(const std::vector<persist::UserTownTile>& records, int32_t seed) {
    tarnwick::iso::IsoZoomController::instance().resetZoom();
    std::shared_ptr<IsoWorld> world;
    auto* shown = _engine->worldView();
    if (!shown) {
        // First load: there is no terrain to take over yet. An unset hook or a null world from it
        // falls back to an empty 63 by 63 world.
        world = _hooks.grayMap ? _hooks.grayMap() : nullptr;
        if (!world) world = std::make_shared<IsoWorld>(63, 63);
    } else {
        // Later loads make a world of the same size and take over only the terrain layer, so the
        // objects of the town shown before stay behind.
        const auto& old = *shown->model();
        world = std::make_shared<IsoWorld>(old.width(), old.depth());
        auto terrain = old.getLayerShared(tarnwick::iso::IsoTileTypes::TERRAIN);
        if (terrain) {
            // The ground tiles are shared with the new world, so their placement marks are cleared
            // first; otherwise marks from the old town would carry over into the next one.
            for (const auto& t : terrain->tiles())
                if (auto* ground = dynamic_cast<tarnwick::iso::IsoTerrainTile*>(t.get()))
                    ground->setPlacement(false);
            auto& layers = world->layers();
            // Bound by reference, so the assignment replaces the new world's own terrain at the
            // same place in the layer order.
            for (auto& l : layers)
                if (l->typeId() == tarnwick::iso::IsoTileTypes::TERRAIN) l = terrain;
        }
    }
    // The records go in before addWorld, so the engine receives a world that already holds its
    // town.
    TownWorldBuilder::addRecords(*world, records);
    _engine->addWorld(world, std::nullopt, seed);
}

void QLMStageIsoCanvas::goHome() {
    auto& um = model::UserManager::instance();
    const auto* user = um.user();
    if (_hooks.setTownName && user) _hooks.setTownName(user->firstName);
    setHudMode("iso");
    // Cleared before the home town loads. A visit answer still on its way then finds no current
    // neighbour and is dropped.
    _curNeighbor.reset();
    um.neighborTown.reset();
    if (_engine)
        loadWorld(user ? user->townTiles : std::vector<persist::UserTownTile>{},
                  TownWorldBuilder::seedOf(user ? user->userId : 0));
    // Undoes the disabling done when a friend's town is shown.
    if (_engine) _engine->enableExpansionController();
}

void QLMStageIsoCanvas::visitNeighbor(const persist::QLMFriend& friendRecord) {
    // Asking again for the current neighbour does nothing, also while the first request is still
    // waiting for its answer.
    if (_curNeighbor && _curNeighbor->id == friendRecord.id) return;
    trackGame("Neighbor Town Load Start");
    if (_hooks.setTownName) _hooks.setTownName(friendRecord.firstName);
    // Set before the call, because the answer is checked against it.
    _curNeighbor = friendRecord;
    setHudMode("visit");
    // Held weakly, so a pending request doesn't keep the canvas alive; an answer that comes after
    // its end does nothing.
    std::weak_ptr<QLMStageIsoCanvas> weak = weak_from_this();
    double sent = friendRecord.id;
    services::DatabaseService::instance().call(
        "visitFriend",
        [weak, sent](const rt::Value& result) {
            if (auto self = weak.lock()) self->neighborTownRetrieved(result, sent);
        },
        std::vector<rt::Value>{rt::Value(sent)});
}

void QLMStageIsoCanvas::neighborTownRetrieved(const rt::Value& result, double sentFriendId) {
    // After visits to friend 7 and then friend 9, the answer for 7 finds 9 as the current
    // neighbour and is dropped, whichever answer comes first. The engine test covers an answer
    // that comes after disposal.
    if (!_engine || !_curNeighbor || _curNeighbor->id != sentFriendId) {
        tarnwick::debug::TraceLog::write("[QLMStageIsoCanvas] Dropped a town that is no longer asked for.");
        return;
    }
    auto& um = model::UserManager::instance();
    // Any code other than "NONE" counts as a refusal.
    if (services::DatabaseService::errorCodeOf(result) != "NONE") {
        // The home town is still on screen: only the state goes back.
        _curNeighbor.reset();
        um.neighborTown.reset();
        setHudMode("iso");
        return;
    }
    std::vector<persist::UserTownTile> town;
    const rt::Value& list = result.get("data1");
    // Entries that aren't town tile records are skipped, and an answer without a list gives an
    // empty town.
    if (list.isList())
        for (const auto& v : list.listItems())
            if (rt::isRecord<persist::UserTownTile>(v))
                town.push_back(rt::fromValue<persist::UserTownTile>(v));
    bool gold = result.get("data2").toBool(), ink = result.get("data3").toBool();
    // Copied, so the steps below all use the same friend even if one of them changes _curNeighbor.
    persist::QLMFriend visited = *_curNeighbor;
    um.neighborTown = town;
    loadWorld(town, TownWorldBuilder::seedOf(visited.id));
    _engine->disableExpansionController();
    // The bonus is booked only when at least one flag is set, while the popup hook below is called
    // either way and gets both flags.
    if (gold || ink) um.handleVisitBonus(visited, gold, ink);
    if (_hooks.showVisitReward) _hooks.showVisitReward(visited, gold, ink);
    VisitNeighborEvent event(visited);
    model::GameNeighbours::instance().questDispatch(event);
    trackGame("Neighbor Town Load Complete");
}

void QLMStageIsoCanvas::onTilePlaced(const tarnwick::iso::IsoTileEvent& event) {
    if (!_engine || !event.tile()) return;
    auto* controller = _engine->placementController();
    // True when the controller stays open for further copies after this one; only then may the
    // code below have to end it.
    bool repeats = controller && !controller->singlePlacement();
    const auto& tile = *event.tile();
    auto* user = model::UserManager::instance().user();
    if (_engine->placementMode == QLMIsoEngine::INVENTORY) {
        auto* item = user ? user->getUserItemByName(tile.info()->tileId()) : nullptr;
        // Ends the series when the user's item is gone or down to its last copy: a quantity of 2
        // leaves the placement open, 1 ends it.
        if (repeats && (!item || item->quantity <= 1)) controller->endPlacement();
        // Tiles from the inventory stop here: they raise no place event for the quests and don't
        // go through the construction step.
        return;
    }
    std::shared_ptr<tarnwick::iso::IsoTileView> view;
    // The event is only asked for its model, so the view is looked up by cell. It stays null if
    // the layer has none there, and the construction step is then skipped.
    if (auto* objects = _engine->worldView()->getLayerView(tile.typeId()))
        view = objects->getTileViewByCoords(tile.x(), tile.z());
    BuildEvent placed(std::string(VisitNeighborEvent::PLACE_COMPLETE), view);
    model::GameNeighbours::instance().questDispatch(placed);
    auto* info = dynamic_cast<const QLMIsoObjectTileInfo*>(tile.info().get());
    // Construction: what needs neither build time nor staff is finished at once; anything else
    // starts in its build state.
    if (info && view) {
        // A build controller, when there is one, takes over the object whatever its build time.
        // Without one, 0 seconds and 0 friends completes at once, while 0 seconds and 3 friends,
        // or 30 seconds and none, goes into the build state.
        auto object = std::dynamic_pointer_cast<QLMIsoObjectTileView>(view);
        if (object && _engine->buildController())
            _engine->buildController()->handleTilePlaced(object);
        else if (info->secondsToBuild() <= 0 && info->friends() <= 0)
            _engine->onBuildCompleteClick(view);
        else if (auto* object = dynamic_cast<QLMIsoObjectTile*>(event.tile().get()))
            object->inBuildState = true;
    }
    // Done last. confirmPlacement checks inPlacement() after this listener returns, so ending here
    // also stops its remaining pieces.
    if (repeats && info && TownPurchaseRule::endsAfterCopy(*info)) controller->endPlacement();
}

void QLMStageIsoCanvas::onBuildComplete(const BuildEvent& event, bool bought) {
    if (!event.tileView() || !_engine) return;
    auto& um = model::UserManager::instance();
    // The appeal is stored only once the completion stands; a refused one goes back to waiting
    // for its completion.
    int appeal = um.calculateTownAppeal(_engine->appealEntries(), {}, false);
    const auto& tile = *event.tileView()->model();
    model::TownTile town{tile.info()->tileId(), tile.x(), tile.z(), tile.flipped(), false};
    // The answer may come after the canvas or the view is gone, so both are held weakly and tested
    // when it arrives.
    std::weak_ptr<QLMStageIsoCanvas> weak = weak_from_this();
    std::weak_ptr<tarnwick::iso::IsoTileView> weakView = event.tileView();
    auto answered = [weak, weakView](bool agreed) {
        auto self = weak.lock();
        if (!self || !self->_engine) return;
        if (agreed) {
            // Worked out again from the engine's entries at the time of the answer, not from the
            // figure sent with the request.
            model::UserManager::instance().calculateTownAppeal(self->_engine->appealEntries());
            return;
        }
        // Refused: the view, if it still exists, shows the done state again so that the completion
        // can be asked for once more.
        if (auto view = std::dynamic_pointer_cast<QLMIsoObjectTileView>(weakView.lock()))
            view->applyBuildDoneState();
    };
    // Both calls get the same tile, appeal and answer handler; only the way the build was finished
    // differs.
    if (bought)
        um.onTownTileBuildPurchased(town, appeal, answered);
    else
        um.onTownTileComplete(town, appeal, answered);
    if (tile.info()->belongsToSubgroup(tarnwick::iso::IsoTileSubgroups::BEACONS))
        services::FacebookService::instance().openGraphRequest("built", "beacon",
                                                               "og/" + tile.info()->tileId() + ".html");
    // Sent whatever the answer turns out to be. A new event is made so that a bought completion
    // reaches the quests under the same type as an ordinary one.
    BuildEvent complete(std::string(BuildEvent::BUILD_COMPLETE), event.tileView());
    model::GameNeighbours::instance().questDispatch(complete);
}

void QLMStageIsoCanvas::setHudMode(const std::string& mode) {
    if (_hooks.hud) _hooks.hud->setMode(mode);
}

void QLMStageIsoCanvas::onDispose() {
    // The engine is disposed before it is released. The null pointer left behind is what late
    // answers and goHome test.
    if (_engine) _engine->dispose();
    _engine.reset();
}

}  // namespace qlm::iso
