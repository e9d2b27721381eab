#include "qlm/iso/QLMIsoEngine.h"

#include "com/tarnwick/iso/IsoEvents.h"
#include "com/tarnwick/iso/IsoLayerView.h"
#include "com/tarnwick/iso/IsoPlacementController.h"
#include "com/tarnwick/iso/IsoTileLibrary.h"
#include "com/tarnwick/iso/IsoTileTypes.h"
#include "com/tarnwick/iso/IsoTileView.h"
#include "com/tarnwick/iso/TileFactory.h"
#include "qlm/events/DatabaseServiceErrorEvent.h"
#include "qlm/iso/QLMIsoObjectTile.h"
#include "qlm/iso/QLMIsoObjectTileInfo.h"
#include "qlm/iso/QLMIsoObjectTileView.h"
#include "qlm/iso/QLMIsoTileFactory.h"
#include "qlm/model/GameNeighbours.h"
#include "qlm/model/UserManager.h"
#include "runtime/display/Quad.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/Stage.h"
#include "runtime/tween/Juggler.h"
#include "runtime/tween/Tween.h"

namespace qlm::iso {

using tarnwick::iso::IsoCell;
using tarnwick::iso::IsoTileLibrary;
using tarnwick::iso::IsoTileTypes;
using tarnwick::iso::IsoTileView;
using tarnwick::iso::IsoWorld;

namespace {
constexpr std::string_view BUILD_MODE = "build";
constexpr std::string_view ISO_MODE = "iso";
constexpr std::string_view EXPANSION_ITEM_TYPE = "EXP";

model::TownTile townTileOf(const tarnwick::iso::IsoTile& tile) {
    auto* object = dynamic_cast<const QLMIsoObjectTile*>(&tile);
    return {tile.info()->tileId(), tile.x(), tile.z(), tile.flipped(), object && object->inBuildState};
}
}  // namespace

QLMIsoEngine::QLMIsoEngine(std::shared_ptr<rt::DisplayObjectContainer> container, rt::Stage& stage)
    : IsoEngine(std::move(container), stage) {
    IsoWorld::EXPANSION_SIZE = TOWN_EXPANSION_SIZE;
    // The game runs the touch build: town objects get the touch form of their view.
    setTileFactory(
        std::make_shared<MobileQLMIsoTileFactory>(std::make_shared<tarnwick::iso::IsoTileFactory>()));
}

bool QLMIsoEngine::visiting() const {
    return model::UserManager::instance().neighborTown.has_value();
}

void QLMIsoEngine::addWorld(std::shared_ptr<IsoWorld> world,
                            std::optional<tarnwick::iso::IsoRectangle> placeable, int64_t seed) {
    _random = std::make_unique<SeededTownRandom>(static_cast<uint64_t>(seed));
    _selection.reset();
    IsoEngine::addWorld(world, placeable, seed);
    auto& um = model::UserManager::instance();
    if (um.neighborTown) {
        for (const auto& record : *um.neighborTown)
            if (record.isoTile && record.isoTile->item && record.isoTile->item->type == EXPANSION_ITEM_TYPE)
                world->addExpansion({record.x, record.z});
    } else if (const auto* user = um.user()) {
        for (const auto& record : user->expansionTiles) world->addExpansion({record.x, record.z});
    }
    layOutSnow();
    if (!_purchaseErrorSub.active()) {
        std::weak_ptr<IsoEngine> weak = weak_from_this();
        _purchaseErrorSub =
            um.addEventListener(events::DatabaseServiceErrorEvent::TILE_PURCHASE_ERROR, [weak](rt::Event& e) {
                auto self = std::static_pointer_cast<QLMIsoEngine>(weak.lock());
                auto& error = static_cast<events::DatabaseServiceErrorEvent&>(e);
                if (!self || !error.operation) return;
                const auto& op = *error.operation;
                self->onTilePurchaseError(error.error, op.arg(0).toString(),
                                          static_cast<int>(op.arg(1).toNumber()),
                                          static_cast<int>(op.arg(2).toNumber()));
            });
    }
}

void QLMIsoEngine::dispose() {
    _purchaseErrorSub = {};
    IsoEngine::dispose();
}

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
    objects->sortTilesByY();
}

void QLMIsoEngine::addExpansion(IsoCell corner) {
    auto* view = worldView();
    if (!view) return;
    view->model()->addExpansion(corner);
    auto* objects = view->getLayerView(IsoTileTypes::OBJECT);
    if (!objects) return;
    for (IsoCell c : TownScenery::clearedCells(corner)) {
        auto v = objects->getTileViewByCoords(c.x, c.z);
        if (!v || !TownScenery::clearedBySnowMelt(v->model()->info()->subgroups())) continue;
        auto model = v->model();
        view->model()->removeTile(*model);
        objects->removeTileView(*v);
    }
}

void QLMIsoEngine::startPlacement(const std::string& tileId) {
    auto* controller = placementController();
    if (!controller) return;
    if (controller->inPlacement() && controller->originalTile()) controller->cancelPlacement(true);
    auto info = IsoTileLibrary::instance().getTileInfo(tileId);
    if (!info->belongsToSubgroup(tarnwick::iso::IsoTileSubgroups::DECORATION)) {
        IsoEngine::startPlacement(tileId);
        return;
    }
    controller->setPlacementTile(info, nullptr, false);
    controller->beginPlacement();
}

void QLMIsoEngine::stopPlacement() {
    if (_selection) _selection->deselect();
    _selection.reset();
    IsoEngine::stopPlacement();
}

void QLMIsoEngine::moveSelected() {
    auto* controller = placementController();
    if (!_selection || !controller || controller->inPlacement()) return;
    auto view = _selection;
    view->deselect();
    _moveOrigin = townTileOf(*view->model());
    controller->setPlacementTile(view->model()->info(), view, true);
    removeIso(view);
    controller->beginPlacement(view->model()->x(), view->model()->z());
    setHudMode(std::string(BUILD_MODE));
}

bool QLMIsoEngine::newObjectInPlacement() const {
    auto* controller = placementController();
    return controller && controller->inPlacement() && !controller->originalTile();
}

void QLMIsoEngine::recomputeAppeal() {
    model::UserManager::instance().calculateTownAppeal(appealEntries(), std::nullopt, true, true);
}

void QLMIsoEngine::storeSelected() {
    auto* controller = placementController();
    if (newObjectInPlacement()) {
        controller->cancelPlacement(false);
    } else {
        if (controller && controller->inPlacement()) controller->cancelPlacement(true);
        if (auto view = _selection) {
            model::UserManager::instance().onStoreTile(townTileOf(*view->model()));
            removeIso(view);
        }
        _selection.reset();
    }
    model::GameNeighbours::instance().playSound("ISO_STORE_SFX");
    recomputeAppeal();
}

void QLMIsoEngine::sellSelected() {
    auto* controller = placementController();
    if (newObjectInPlacement()) {
        controller->cancelPlacement(false);
    } else {
        if (controller && controller->inPlacement()) controller->cancelPlacement(true);
        if (auto view = _selection) {
            model::UserManager::instance().onSellTile(townTileOf(*view->model()));
            removeIso(view);
        }
        _selection.reset();
    }
    model::GameNeighbours::instance().playSound("ISO_SELL_SFX");
    recomputeAppeal();
}

void QLMIsoEngine::onPlacement(const tarnwick::iso::IsoTileEvent& event) {
    IsoEngine::onPlacement(event);
    if (!event.tile()) return;
    auto tile = townTileOf(*event.tile());
    auto& um = model::UserManager::instance();
    if (placementMode == INVENTORY)
        um.onPlaceStoredTile(tile);
    else
        um.onBuyAndPlaceTile(tile);
    if (_selection) _selection->deselect();
    recomputeAppeal();
}

void QLMIsoEngine::onMove(const tarnwick::iso::IsoTileEvent& event) {
    IsoEngine::onMove(event);
    if (!event.tile()) return;
    auto after = townTileOf(*event.tile());
    auto* view = worldView();
    if (auto* objects = view ? view->getLayerView(IsoTileTypes::OBJECT) : nullptr)
        _selection = objects->getTileViewByCoords(after.x, after.z);
    auto& um = model::UserManager::instance();
    model::TownTile before = _moveOrigin.value_or(after);
    if (!_moveOrigin && event.oldPosition()) {
        before.x = event.oldPosition()->x;
        before.z = event.oldPosition()->z;
    }
    _moveOrigin.reset();
    if (before.flipped != after.flipped)
        um.onFlipAndMoveTile(before, after);
    else
        um.onMoveTile(after, before.x, before.z);
}

void QLMIsoEngine::onFlairRemoved(const tarnwick::iso::IsoTileEvent& event) {
    if (event.tile()) model::UserManager::instance().onSellTile(townTileOf(*event.tile()));
}

void QLMIsoEngine::removeIso(const std::shared_ptr<IsoTileView>& view) {
    auto* worldV = worldView();
    if (!worldV || !view) return;
    if (view == _selection) view->deselect();
    worldV->model()->removeTile(*view->model());
    if (auto* layer = worldV->getLayerView(view->model()->typeId())) layer->removeTileView(*view);
}

void QLMIsoEngine::addFlairObjectsAtPoint(IsoCell cell) {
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
    if (auto v = factory.makeTileViewFromModel(tile, 1)) view->addTileView(v, *objects, false);
    model::UserManager::instance().onBuyAndPlaceTile({offer->objectId, offer->x, offer->z, false, false});
}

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

rt::Point QLMIsoEngine::topOf(const IsoTileView& view) const {
    rt::Rect bounds = view.getBounds(&view);
    return view.localToGlobal({0, -bounds.height});
}

void QLMIsoEngine::onBuildCompleteClick(const std::shared_ptr<IsoTileView>& view) {
    if (!view) return;
    BuildEvent click(std::string(BuildEvent::BUILD_COMPLETE_CLICK), view);
    model::GameNeighbours::instance().questDispatch(click);
    if (auto* object = dynamic_cast<QLMIsoObjectTileView*>(view.get())) object->completeBuild();
    BuildEvent complete(std::string(BuildEvent::BUILD_COMPLETE), view);
    dispatchEvent(complete);
    _buildTile = view;
    _flyStart = topOf(*view);
    dispatchFlyTo();
}

void QLMIsoEngine::onBuyBuildComplete(const std::shared_ptr<IsoTileView>& view) {
    if (!view) return;
    if (auto* object = dynamic_cast<QLMIsoObjectTileView*>(view.get())) object->completeBuild();
    BuildEvent bought(std::string(BuildEvent::BUY_BUILD_COMPLETE), view);
    dispatchEvent(bought);
    _buildTile = view;
    _flyStart = topOf(*view);
    _flyText = "+" + std::to_string(appealOf(*view));
    dispatchFlyTo();
}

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

void QLMIsoEngine::startAppealFlight() {
    // A flight takes the pending start and text; a later call back finds none and flies nothing.
    if (!_flyOff.popupLayer || !_buildTile || (!_flyStart && !_flyText)) return;
    rt::Point start = _flyStart ? *_flyStart : topOf(*_buildTile);
    std::string text = _flyText ? *_flyText : "+" + std::to_string(_buildTile ? appealOf(*_buildTile) : 0);
    _flyStart.reset();
    _flyText.reset();
    rt::Rect button = _flyOff.realmsButtonBounds ? _flyOff.realmsButtonBounds() : rt::Rect{};
    rt::Point target{static_cast<float>(button.x + button.width * DEST_MAP_CENTER_FACTOR_X),
                     static_cast<float>(button.y + button.height * DEST_MAP_CENTER_FACTOR_Y)};
    // The label: the tree icon at x 100 beside the right-aligned text 100 wide.
    auto label = std::make_shared<rt::Sprite>();
    label->setName(text);
    auto icon = std::make_shared<rt::Quad>(40, 40, 0x40a040);
    icon->setX(100);
    label->addChild(icon);
    _flyOff.popupLayer->addChildAt(label, 0);
    label->setX(start.x - label->width() / 2);
    label->setY(start.y);
    auto flight = std::make_shared<rt::Tween>(label, APPEAL_FLIGHT_SECONDS);
    flight->animate(label.get(), &rt::DisplayObject::x, &rt::DisplayObject::setX, target.x);
    flight->animate(label.get(), &rt::DisplayObject::y, &rt::DisplayObject::setY, target.y);
    std::weak_ptr<rt::Sprite> weakLabel = label;
    flight->setOnComplete([weakLabel] {
        auto l = weakLabel.lock();
        if (!l) return;
        while (l->numChildren() > 0) l->removeChildAt(0, true);
        l->removeFromParent(true);
    });
    stage().juggler().add(flight);
}

std::shared_ptr<IsoTileView> QLMIsoEngine::getOver(rt::Point stagePoint, IsoCell cell) const {
    auto* view = worldView();
    if (!view) return nullptr;
    for (int k = MAX_HEIGHT_CHECK - 1; k >= 0; --k) {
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

void QLMIsoEngine::onTapped(const tarnwick::input::TouchTrackerEvent& event) {
    if (disabled) return;
    IsoEngine::onTapped(event);
    auto* view = worldView();
    if (!view || !mouseInteractionsEnabled() || gestureHadTwoTouches()) return;
    rt::Point global{static_cast<float>(event.touch().x), static_cast<float>(event.touch().y)};
    IsoCell cell = getClosestTile({global.x - view->x(), global.y - view->y()});
    auto target = getOver(global, cell);
    if (target && target != _selection &&
        view->model()->isOwned(target->model()->x(), target->model()->z()) &&
        !target->model()->info()->belongsToSubgroup(tarnwick::iso::IsoTileSubgroups::FLAIR) && !visiting()) {
        setSelection(target);
    } else if (_selection && target != _selection) {
        deselect();
    }
}

void QLMIsoEngine::setSelection(const std::shared_ptr<IsoTileView>& view) {
    if (_selection) _selection->deselect();
    _selection = view;
    if (_selection) _selection->select();
    setHudMode(std::string(BUILD_MODE));
}

void QLMIsoEngine::deselect() {
    if (_selection) _selection->deselect();
    _selection.reset();
    if (auto hud = _hud.lock(); hud && hud->mode() == BUILD_MODE) hud->setMode(std::string(ISO_MODE));
}

void QLMIsoEngine::setHudMode(const std::string& mode) {
    if (auto hud = _hud.lock()) hud->setMode(mode);
}

}  // namespace qlm::iso
