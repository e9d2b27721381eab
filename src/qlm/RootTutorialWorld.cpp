/*
 * Lets the tutorial steer the running game and listen to it. Small helpers walk from QLMStage down
 * to the scene controller, its HUD, the town engine or the shop and give null where a link is
 * absent, in which case the methods built on them do nothing or give an empty answer. Events of
 * short-lived sources pass through _relays: follow ties a relay to its live source and forwards
 * copies of one event type. The constructor, the frame listener and triggerSource keep the relays
 * up to date.
 */
#include "qlm/RootTutorialWorld.h"

#include "com/tarnwick/analytics/Analytics.h"
#include "com/tarnwick/hog/HiddenObject.h"
#include "com/tarnwick/hog/HiddenObjectEvent.h"
#include "com/tarnwick/hog/HiddenObjectGameEvent.h"
#include "com/tarnwick/hog/HiddenObjectScene.h"
#include "com/tarnwick/hog/StageHOGView.h"
#include "com/tarnwick/iso/IsoEngine.h"
#include "com/tarnwick/iso/IsoEvents.h"
#include "com/tarnwick/iso/IsoLayerView.h"
#include "com/tarnwick/iso/IsoPlacementController.h"
#include "com/tarnwick/iso/IsoTile.h"
#include "com/tarnwick/iso/IsoTileTypes.h"
#include "com/tarnwick/iso/IsoWorldView.h"
#include "com/tarnwick/loading/GlobalLoader.h"
#include "qlm/QLMConfig.h"
#include "qlm/QLMStage.h"
#include "qlm/hog/HiddenObjectHUD.h"
#include "qlm/hog/HintButton.h"
#include "qlm/hog/QLMHOGCanvasController.h"
#include "qlm/hog/QLMHiddenObjectGame.h"
#include "qlm/hog/ScreenParticles.h"
#include "qlm/iso/IsoHUD.h"
#include "qlm/iso/IsoHUDBottom.h"
#include "qlm/iso/IsoHUDBuildBar.h"
#include "qlm/iso/IsoHUDTopLeft.h"
#include "qlm/iso/QLMIsoEngine.h"
#include "qlm/iso/QLMIsoObjectTileView.h"
#include "qlm/iso/QLMStageIsoCanvas.h"
#include "qlm/iso/RealmMapButton.h"
#include "qlm/iso/engine/BuildController.h"
#include "qlm/iso/engine/events/BuildEvent.h"
#include "qlm/model/UserManager.h"
#include "qlm/popups/ConnectionLostPopup.h"
#include "qlm/popups/ExplanationPopups.h"
#include "qlm/popups/ShopPopup.h"
#include "qlm/popups/components/ShopIsoPanel.h"
#include "qlm/quest/QLMQuestEngine.h"
#include "qlm/services/DatabaseService.h"
#include "qlm/tutorial/TutorialController.h"
#include "qlm/ui/QLMButton.h"
#include "qlm/ui/QLMPopup.h"
#include "qlm/ui/QLMPopupManager.h"
#include "qlm/ui/TopBarController.h"
#include "runtime/display/Image.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/Stage.h"
#include "runtime/display/Texture.h"
#include "runtime/particles/ParticleSystem.h"

namespace qlm {

using tutorial::TriggerSource;

namespace {

void trace(const std::string& line) {
    QLMConfig::traceString("[RootTutorialWorld] " + line);
}

// The event each relayed source raises for its trigger.
std::string_view relayedType(TriggerSource source) {
    switch (source) {
        case TriggerSource::SceneMode:
            return tarnwick::hog::HiddenObjectEvent::OBJECT_FOUND;
        case TriggerSource::SceneGame:
            return tarnwick::hog::HiddenObjectGameEvent::GAME_COMPLETE;
        case TriggerSource::SceneHud:
            return hog::HiddenObjectHUD::HINT_USED_MAGNIFYING_GLASS;
        case TriggerSource::TownEngine:
            return tarnwick::iso::IsoEngine::CAMERA_CENTER_ENDED;
        case TriggerSource::PlacementController:
            return tarnwick::iso::IsoTileEvent::TILE_PLACED;
        case TriggerSource::BuildController:
            return iso::engine::events::BuildEvent::BUILD_COMPLETE_CLICK;
        default:
            return {};
    }
}

// A source listed here gets a relay that lasts as long as this object. A new entry also needs its
// event in relayedType and its lookup in liveSource; without the first, follow would subscribe to
// an empty type.
constexpr TriggerSource RELAYED[] = {
    TriggerSource::SceneMode,  TriggerSource::SceneGame,           TriggerSource::SceneHud,
    TriggerSource::TownEngine, TriggerSource::PlacementController, TriggerSource::BuildController};

hog::QLMHOGCanvasController* sceneController(QLMStage* root) {
    return root ? root->hogController() : nullptr;
}

// A HUD of another class counts as no HUD, so the slot, powerup and sparkle calls below then do
// nothing.
hog::HiddenObjectHUD* sceneHudOf(QLMStage* root) {
    auto* c = sceneController(root);
    return c ? dynamic_cast<hog::HiddenObjectHUD*>(c->hud()) : nullptr;
}

// The raw pointer does not keep the engine alive. It is meant for use within the current call and
// must not be stored.
iso::QLMIsoEngine* townEngine(QLMStage* root) {
    return root && root->isoGame() ? root->isoGame()->isoEngine().get() : nullptr;
}

tarnwick::iso::IsoLayerView* objectLayer(QLMStage* root) {
    auto* engine = townEngine(root);
    auto* world = engine ? engine->worldView() : nullptr;
    return world ? world->getLayerView(tarnwick::iso::IsoTileTypes::OBJECT) : nullptr;
}

// Only the popup on show counts: a shop that is not the manager's current popup gives null here.
popups::ShopPopup* currentShop() {
    if (!ui::QLMPopupManager::exists()) return nullptr;
    return dynamic_cast<popups::ShopPopup*>(ui::QLMPopupManager::instance().currentPopup().get());
}

}  // namespace

RootTutorialWorld::RootTutorialWorld(rt::Stage& stage) : _stage(&stage) {
    // Creates the entries up front. Their keys are how triggerSource later tells relayed sources
    // from direct ones, and since no entry is erased, the addresses of their dispatchers stay
    // valid for the life of the map.
    for (auto source : RELAYED) _relays[source];
    // _frameSub is declared after _relays and so is destroyed before them.
    _frameSub = stage.addEventListener(rt::Event::ENTER_FRAME, [this](rt::Event&) { repoint(); });
    // Ties the relays to whatever is live already, without waiting for the first frame.
    repoint();
}

RootTutorialWorld::~RootTutorialWorld() = default;

QLMStage* RootTutorialWorld::root() {
    return QLMStage::exists() ? &QLMStage::instance() : nullptr;
}

// Finds the dispatcher that stands for the source right now, or null when its scene, town, manager
// or loading screen is absent. For the relayed sources the pointer may go stale with the next
// scene or town, so triggerSource does not give it out.
rt::EventDispatcher* RootTutorialWorld::liveSource(TriggerSource source) const {
    auto* r = root();
    switch (source) {
        case TriggerSource::SceneMode: {
            auto* c = sceneController(r);
            // The game mode belongs to the game, so an open scene controller without a game has no
            // source yet.
            return c && c->hog() ? c->hog()->gameMode() : nullptr;
        }
        case TriggerSource::SceneGame: {
            auto* c = sceneController(r);
            return c ? c->hog() : nullptr;
        }
        case TriggerSource::SceneHud:
            return sceneHudOf(r);
        case TriggerSource::TownEngine:
            return townEngine(r);
        case TriggerSource::PlacementController: {
            auto* engine = townEngine(r);
            return engine ? engine->placementController() : nullptr;
        }
        case TriggerSource::BuildController: {
            auto* engine = townEngine(r);
            return engine ? engine->buildController() : nullptr;
        }
        case TriggerSource::PopupManager:
            return ui::QLMPopupManager::exists() ? &ui::QLMPopupManager::instance() : nullptr;
        case TriggerSource::LoadingScreen:
            return QLMStage::loadingScreen() ? &QLMStage::loadingScreen()->events() : nullptr;
    }
    return nullptr;
}

void RootTutorialWorld::follow(TriggerSource source) {
    auto& relay = _relays[source];
    auto* live = liveSource(source);
    // Nothing to do when the source is unchanged and still subscribed, or when there is none and
    // there was none, which keeps the check on each frame cheap. The address alone is not enough:
    // a new HUD may be allocated where a disposed one stood, and the inactive subscription then
    // forces a new one.
    if (live == relay.followed && (live == nullptr || relay.in.active())) return;
    // The old subscription is dropped before the new one is made, so a relay does not hear two
    // sources at once. When the source has gone, the relay stays silent until a later call finds a
    // new one.
    relay.in = {};
    // Kept only for the comparison above and not dereferenced, as the object may be gone by the
    // next call.
    relay.followed = live;
    if (!live) return;
    // Points into the map entry, which does not move when other entries are added.
    rt::EventDispatcher* out = &relay.out;
    relay.in = live->addEventListener(relayedType(source), [out](rt::Event& e) {
        // The source is still dispatching its own event, so the relay sends out a clone. The clone
        // has to keep the concrete class: placedTileView casts the event it is given to
        // IsoTileEvent and finds no tile otherwise.
        auto copy = e.clone();
        out->dispatchEvent(*copy);
    });
}

void RootTutorialWorld::repoint() {
    for (auto source : RELAYED) follow(source);
}

rt::EventDispatcher* RootTutorialWorld::triggerSource(TriggerSource source) {
    // Direct sources may be null. A relayed source gives its relay even when no scene or town is
    // open, so a trigger can be armed ahead of time.
    if (_relays.count(source) == 0) return liveSource(source);
    // Done here as well as on each frame: a HUD created since the last frame would otherwise go
    // unheard until the next one.
    follow(source);
    return &_relays[source].out;
}

// The event carries the tile's data, not its view, so the view is looked up in the object layer by
// the tile's x and z. Null when the event is of another kind, the town has gone or the view there
// is of another class.
std::shared_ptr<iso::QLMIsoObjectTileView> RootTutorialWorld::placedTileView(const rt::Event& placement) {
    const auto* placed = dynamic_cast<const tarnwick::iso::IsoTileEvent*>(&placement);
    auto* layer = objectLayer(root());
    if (!placed || !placed->tile() || !layer) return nullptr;
    return std::dynamic_pointer_cast<iso::QLMIsoObjectTileView>(
        layer->getTileViewByCoords(placed->tile()->x(), placed->tile()->z()));
}

rt::DisplayObject* RootTutorialWorld::connectionLostScreen() {
    auto popup = popups::ConnectionLostPopup::current();
    return popup ? popup->asset().get() : nullptr;
}

bool RootTutorialWorld::isPopupOfConnectionLost(const rt::Event& popupEvent) {
    auto popup = popups::ConnectionLostPopup::current();
    // Compares identity, not type. The test for a popup comes first, because with none up a null
    // from popupOf would equal the null pointer and count as a match.
    return popup && tarnwick::ui::AnimPopupEvent::popupOf(popupEvent) == popup.get();
}

rt::DisplayObject* RootTutorialWorld::townEngineContainer() {
    auto* engine = townEngine(root());
    return engine ? engine->containerShared().get() : nullptr;
}

rt::DisplayObject* RootTutorialWorld::townCanvas() {
    auto* r = root();
    return r && r->isoGame() ? r->isoGame()->asset().get() : nullptr;
}

bool RootTutorialWorld::shopIsCurrentPopup() {
    return currentShop() != nullptr;
}

rt::DisplayObject* RootTutorialWorld::shopPanelFor(const std::string& objectId) {
    auto* shop = currentShop();
    // Null both when the shop is not the current popup and when it has no panel for this object.
    auto* panel = shop ? shop->getAnimPanelForIso(objectId) : nullptr;
    return panel ? panel->asset().get() : nullptr;
}

std::string RootTutorialWorld::platform() {
    return QLMStage::VERSION;
}

rt::DisplayObject* RootTutorialWorld::getButton(const std::string& name) {
    auto* r = root();
    return r ? r->getButton(name) : nullptr;
}

// Searches the scene HUD, the town HUD, the current popup and the top bar in that order, and the
// first hit wins. For example, "questBtn" found in a scene HUD is returned without a look at the
// town.
ui::QLMButton* RootTutorialWorld::buttonWrapper(const std::string& name) const {
    auto* r = root();
    if (!r) return nullptr;
    // A button in the HUD that is not a QLMButton does not end the search; the later places are
    // still tried.
    if (auto* hud = sceneHudOf(r))
        if (auto* b = dynamic_cast<ui::QLMButton*>(hud->getButton(name))) return b;
    if (const auto& town = r->isoHUD()) {
        // The town HUD is matched by four fixed names. If the name fits but its bar is missing, b
        // stays null and the search goes on to the popups.
        ui::QLMButton* b = nullptr;
        if (name == "questBtn" && town->topLeft()) b = town->topLeft()->questBtn();
        if (name == "mapBtn" && town->bottom() && town->bottom()->realmBtn())
            b = town->bottom()->realmBtn()->realmsBtn();
        if (name == "BuildBtn" && town->bottom()) b = town->bottom()->shopBtn();
        if (name == "doneBtn" && town->buildHUDBottom()) b = town->buildHUDBottom()->doneBtn.get();
        if (b) return b;
    }
    if (!ui::QLMPopupManager::exists()) return nullptr;
    auto& popups = ui::QLMPopupManager::instance();
    if (auto& popup = popups.currentPopup())
        if (auto* b = dynamic_cast<ui::QLMButton*>(popup->getButton(name))) return b;
    // Last place to look, so its answer is final, null included.
    if (auto* bar = popups.currentTopBar()) return bar->getButton(name);
    return nullptr;
}

void RootTutorialWorld::setButtonEnabled(const std::string& name, bool enabled) {
    auto* button = buttonWrapper(name);
    // A missing button is logged and skipped, so a tutorial step that names a button not on show
    // carries on.
    if (!button) {
        trace("no button \"" + name + "\" to " + (enabled ? "enable" : "disable"));
        return;
    }
    if (enabled)
        button->enable();
    else
        button->disable();
}

void RootTutorialWorld::setAllButtonsEnabled(bool enabled) {
    auto* r = root();
    if (!r) return;
    if (enabled)
        r->enableButtons();
    else
        r->disableButtons();
}

// ------------------------------------------------------------------ the scene

bool RootTutorialWorld::sceneOpen() {
    auto* c = sceneController(root());
    // A controller alone is not enough: both the game and its picture must be there.
    return c && c->hog() && c->sceneView();
}

void RootTutorialWorld::setScenePictureTouchable(bool touchable) {
    auto* c = sceneController(root());
    if (c && c->sceneView() && c->sceneView()->asset()) c->sceneView()->asset()->setTouchable(touchable);
}

// The two directions are not mirror images: enabling also lends a magnifying glass, while
// disabling only switches the powerups off.
void RootTutorialWorld::setPowerupsEnabled(bool enabled) {
    auto* hud = sceneHudOf(root());
    if (!hud) return;
    if (enabled) {
        hud->enablePowerups();
        hud->lendMagnifyingGlass();
    } else {
        hud->disablePowerups();
    }
}

void RootTutorialWorld::disableAllSlots() {
    if (auto* hud = sceneHudOf(root())) hud->disableAllSlots();
}

void RootTutorialWorld::enableActiveSlots() {
    if (auto* hud = sceneHudOf(root())) hud->enableActiveSlots();
}

void RootTutorialWorld::enableSlot(int index) {
    if (auto* hud = sceneHudOf(root())) hud->enableSlot(index);
}

void RootTutorialWorld::setAllObjectsTouchable(bool touchable) {
    auto* c = sceneController(root());
    // The list of objects comes from the game's scene and the touch state is kept by the view, so
    // both are needed; with either missing nothing changes.
    auto* scene = c && c->hog() && c->hog()->gameMode() ? c->hog()->gameMode()->scene() : nullptr;
    auto* view = c ? c->sceneView() : nullptr;
    if (!scene || !view) return;
    // Only objects active at this moment are changed. One that becomes active later keeps the
    // touch state the view gives it, and the call has to be repeated to reach it.
    for (auto* object : scene->activeObjects()) {
        if (touchable)
            view->enableHiddenObject(*object);
        else
            view->disableHiddenObject(*object);
    }
}

// The name is compared with the object's texture name.
void RootTutorialWorld::setObjectTouchable(const std::string& name, bool touchable) {
    auto* c = sceneController(root());
    auto* scene = c && c->hog() && c->hog()->gameMode() ? c->hog()->gameMode()->scene() : nullptr;
    auto* view = c ? c->sceneView() : nullptr;
    if (!scene || !view) return;
    for (auto* object : scene->activeObjects()) {
        if (object->textureName() != name) continue;
        if (touchable)
            view->enableHiddenObject(*object);
        else
            view->disableHiddenObject(*object);
        // Stops at the first match: if two active objects share the name, only the one earlier in
        // the list changes.
        return;
    }
    trace("no active object \"" + name + "\" in the scene");
}

// Works with finishScene: the controller stops listening for the game's end, so the scene stays up
// until the tutorial closes it. The SceneGame relay has its own subscription, made in follow.
void RootTutorialWorld::dontFinishScene() {
    if (auto* c = sceneController(root())) c->stopHearingCompletion();
}

// Calls the controller's completion handler directly, so it does not depend on the completion
// event that dontFinishScene cut off.
void RootTutorialWorld::finishScene() {
    if (auto* c = sceneController(root())) c->handleGameComplete();
}

void RootTutorialWorld::pointToMagnifyingGlass() {
    if (auto* hud = sceneHudOf(root())) hud->tutorialSuggestMagnifyingGlass();
}

std::shared_ptr<rt::DisplayObject> RootTutorialWorld::sparkleObject(const std::string& texture,
                                                                    const std::string& xml,
                                                                    const std::string& object) {
    auto* hud = sceneHudOf(root());
    return hud ? hud->sparkleItem(texture, xml, object) : nullptr;
}

void RootTutorialWorld::stopSparkle() {
    if (auto* hud = sceneHudOf(root())) hud->stopSparkleItem();
}

std::shared_ptr<rt::DisplayObject> RootTutorialWorld::makeParticle(const std::string& texture,
                                                                   const std::string& xml) {
    // The argument order turns round here: this method takes the texture first, ScreenParticles
    // takes the xml first.
    return hog::ScreenParticles::make(xml, texture);
}

void RootTutorialWorld::startParticle(rt::DisplayObject& particle) {
    // An object that is not a particle system is ignored, here and in stopParticle.
    auto* ps = dynamic_cast<rt::particles::ParticleSystem*>(&particle);
    if (!ps) return;
    // The juggler is given a shared pointer, so the system must already be owned by one. The cast
    // is needed because shared_from_this gives a pointer to a base class.
    if (auto shared = std::dynamic_pointer_cast<rt::particles::ParticleSystem>(ps->shared_from_this()))
        _stage->juggler().add(shared);
    ps->start();
}

void RootTutorialWorld::stopParticle(rt::DisplayObject& particle) {
    auto* ps = dynamic_cast<rt::particles::ParticleSystem*>(&particle);
    if (!ps) return;
    ps->stop();
    // Undoes the add in startParticle; both must use the same stage's juggler.
    _stage->juggler().remove(ps);
}

rt::DisplayObjectContainer* RootTutorialWorld::sceneHud() {
    auto* hud = sceneHudOf(root());
    return hud ? &hud->layer() : nullptr;
}

// Only gathers the measurements of the picture, its texture and the view; the arithmetic is in
// TutorialController::arrowPointOnObject. No value when there is no scene, no object of that name
// or no texture.
std::optional<rt::Point> RootTutorialWorld::objectArrowPoint(const std::string& object) {
    auto* c = sceneController(root());
    auto* view = c ? c->sceneView() : nullptr;
    auto image = view ? view->getHiddenObjectViewByName(object) : nullptr;
    // A non-null image implies a non-null view, which is why the view can be used here without its
    // own test.
    if (!image || !image->texture() || !view->asset()) return std::nullopt;
    const auto& texture = *image->texture();
    tutorial::SceneObjectPlacement p;
    p.width = image->width();
    p.height = image->height();
    const auto clip = texture.regionFractions();
    p.clipWidth = clip.width;
    p.clipHeight = clip.height;
    // A texture without a frame, like a view without a viewport below, leaves these fields at
    // their defaults.
    if (texture.frame()) {
        p.frameX = texture.frame()->x;
        p.frameY = texture.frame()->y;
    }
    p.zoomX = view->zoomScaleX();
    p.zoomY = view->zoomScaleY();
    if (view->viewport()) {
        p.viewportX = view->viewport()->x();
        p.viewportY = view->viewport()->y();
    }
    p.viewX = view->asset()->x();
    p.viewY = view->asset()->y();
    return tutorial::TutorialController::arrowPointOnObject(p);
}

// ------------------------------------------------------------------ the town

void RootTutorialWorld::setTownScrolling(bool enabled) {
    if (auto* engine = townEngine(root())) engine->scrollingEnable = enabled;
}

std::shared_ptr<iso::QLMIsoObjectTileView> RootTutorialWorld::tileAt(int x, int z) {
    auto* layer = objectLayer(root());
    // Null for an empty cell and also for a view that is not a QLMIsoObjectTileView; a caller
    // cannot tell the two apart.
    return layer ? std::dynamic_pointer_cast<iso::QLMIsoObjectTileView>(layer->getTileViewByCoords(x, z))
                 : nullptr;
}

std::shared_ptr<iso::QLMIsoObjectTileView> RootTutorialWorld::selectedTile() {
    auto* engine = townEngine(root());
    return engine ? std::dynamic_pointer_cast<iso::QLMIsoObjectTileView>(engine->currentSelection())
                  : nullptr;
}

void RootTutorialWorld::centerOn(iso::QLMIsoObjectTileView& tile, bool alignRight) {
    // The TownEngine relay forwards CAMERA_CENTER_ENDED, so a step that must wait for the camera
    // can listen there.
    if (auto* engine = townEngine(root())) engine->centerCameraOnTile(tile, alignRight ? "right" : "center");
}

void RootTutorialWorld::showMouseOver(iso::QLMIsoObjectTileView& tile) {
    tile.showHover();
}

void RootTutorialWorld::highlightShopObject(const std::string& objectId, bool on) {
    auto* shop = currentShop();
    // Once the shop is no longer the current popup, neither highlighting nor removing a highlight
    // has any effect.
    if (!shop) return;
    if (on)
        shop->gotoAndHighlightIso(objectId);
    else
        shop->removeHiglight(objectId);
}

// ------------------------------------------------------------------ the rest of the game

void RootTutorialWorld::disableTopBar() {
    if (!ui::QLMPopupManager::exists()) return;
    if (auto* bar = ui::QLMPopupManager::instance().currentTopBar()) bar->disableButtons();
}

void RootTutorialWorld::requireAssets(const std::string& group) {
    // The loader rests once the town has loaded: what the group still needs is fetched now, and
    // processed as it arrives (or by the next pass while the first scene holds processing back).
    auto& loader = tarnwick::loading::GlobalLoader::instance();
    // The loader is started only when requireAssets reports that something is to be done;
    // otherwise it is left at rest.
    if (loader.requireAssets(group)) loader.start();
}

void RootTutorialWorld::showEnchantmentExplanation() {
    ui::QLMPopupManager::instance().showPopup(std::make_shared<popups::EnchantmentExplanationPopup>());
}

void RootTutorialWorld::enableQuests() {
    auto* r = root();
    if (r && r->questEngine()) r->questEngine()->enableActions();
}

void RootTutorialWorld::completeTutorialQuest() {
    auto* r = root();
    auto* quests = r ? r->questEngine() : nullptr;
    if (!quests) {
        trace("no quest engine to complete the tutorial's quest");
        return;
    }
    // Actions are switched on first, so this does not rely on an earlier call to enableQuests.
    quests->enableActions();
    quests->cheatComplete("c1_tutorial_1");
}

void RootTutorialWorld::sendCompleteTutorial() {
    // No answer handler is passed, so a failed call is not reported here. The user model in memory
    // is left alone; markTutorialComplete sets that flag.
    services::DatabaseService::instance().call("completeTutorial", nullptr);
}

void RootTutorialWorld::raiseFacebookLoginUpsell() {
    auto* r = root();
    if (!r) return;
    rt::Value data = rt::Value::object();
    // Listeners find the flag "first" in the event's data and can tell this login offer by it.
    data.set("first", true);
    r->dispatchEventWith(QLMStage::FACEBOOK_LOGIN_UPSELL, false, data);
}

void RootTutorialWorld::markTutorialComplete() {
    // Changes only the user in memory and sends nothing. With no user loaded the flag is not set
    // and nothing is kept for later.
    if (auto* user = model::UserManager::instance().user()) user->tutorialComplete = true;
}

void RootTutorialWorld::track(const std::string& category, const std::string& action) {
    tarnwick::analytics::Analytics::instance().track({{"category", category}, {"action", action}});
}

void RootTutorialWorld::setUserProperty(const std::string& name, const std::string& value) {
    tarnwick::analytics::Analytics::instance().setUserProperty({{name, value}});
}

}  // namespace qlm
