// The game root's construction and teardown, its layers and the loader library, and the operations
// every road uses (the buttons, the full screen, the restart). The roads are in files of their own:
// QLMStageWiring.cpp (the hooks the constructor makes), QLMStageGameBar.cpp (the currency lists and
// the platform's requests), QLMStageLogin.cpp, QLMStageAfterLogin.cpp, QLMStageTutorial.cpp,
// QLMStageScenes.cpp, QLMStageTownScreens.cpp, QLMStageReload.cpp and QLMStageBackground.cpp; the
// start-up chains of the device's root are in QLMStageAndroid.cpp.
#include "qlm/QLMStage.h"

#include <span>
#include <stdexcept>
#include <utility>

#include "com/halcyra/platform/Events/OfferEvent.h"
#include "com/halcyra/platform/P2.h"
#include "com/halcyra/platform/PlatformClient.h"
#include "com/halcyra/platform/offers/DodevEdoroOfferHandler.h"
#include "com/tarnwick/analytics/Analytics.h"
#include "com/tarnwick/conf/PellSettings.h"
#include "com/tarnwick/core/FrameTicker.h"
#include "com/tarnwick/core/SingletonRegistry.h"
#include "com/tarnwick/debug/Console.h"
#include "com/tarnwick/debug/TraceLog.h"
#include "com/tarnwick/fluid/FluidContainer.h"
#include "com/tarnwick/hog/StageHOGView.h"
#include "com/tarnwick/iso/IsoConfig.h"
#include "com/tarnwick/iso/IsoEngine.h"
#include "com/tarnwick/iso/IsoTileLibrary.h"
#include "com/tarnwick/iso/IsoTileView.h"
#include "com/tarnwick/iso/IsoWorld.h"
#include "com/tarnwick/iso/TileAssetProvider.h"
#include "com/tarnwick/iso/TileFactory.h"
#include "com/tarnwick/loading/AssetKeys.h"
#include "com/tarnwick/loading/AssetManagerEvent.h"
#include "com/tarnwick/loading/GlobalLoader.h"
#include "com/tarnwick/quest/QuestDispatcher.h"
#include "com/tarnwick/quest/QuestEvents.h"
#include "com/tarnwick/sound/SoundManager.h"
#include "com/tarnwick/sound/SoundTypes.h"
#include "com/tarnwick/ui/AnimButton.h"
#include "com/tarnwick/ui/AnimText.h"
#include "com/tarnwick/ui/StageContext.h"
#include "com/tarnwick/ui/UiLibraries.h"
#include "com/tarnwick/utils/Localization.h"
#include "qlm/GameQuestWorld.h"
#include "qlm/QLMConfig.h"
#include "qlm/QLMConstants.h"
#include "qlm/QLMStageParts.h"
#include "qlm/ResolutionTracker.h"
#include "qlm/RootQuestHost.h"
#include "qlm/RootTutorialWorld.h"
#include "qlm/data/ExpansionLibrary.h"
#include "qlm/data/ItemLibrary.h"
#include "qlm/data/MessageLibrary.h"
#include "qlm/data/SalesItemsLibrary.h"
#include "qlm/data/SceneLibrary.h"
#include "qlm/data/StaffingLibrary.h"
#include "qlm/debug/FakeGameData.h"
#include "qlm/debug/UserCheats.h"
#include "qlm/events/UserEvent.h"
#include "qlm/hog/HOGEntryScreen.h"
#include "qlm/hog/HOGResultsScreen.h"
#include "qlm/hog/HiddenObjectHUD.h"
#include "qlm/hog/HintButton.h"
#include "qlm/hog/MisclickPopup.h"
#include "qlm/hog/QLMHOGCanvasController.h"
#include "qlm/iso/IsoHUD.h"
#include "qlm/iso/QLMIsoEngine.h"
#include "qlm/iso/QLMIsoObjectTileInfo.h"
#include "qlm/iso/QLMStageIsoCanvas.h"
#include "qlm/iso/TownObjectCatalogue.h"
#include "qlm/model/GameNeighbours.h"
#include "qlm/model/UserManager.h"
#include "qlm/model/UserManagerPlayerStats.h"
#include "qlm/persist/RemoteUser.h"
#include "qlm/popups/BuyGoldPopup.h"
#include "qlm/popups/BuyPagesPopup.h"
#include "qlm/popups/BuyRosePopup.h"
#include "qlm/popups/ChapterCompletePopup.h"
#include "qlm/popups/ConnectionLostPopup.h"
#include "qlm/popups/DodevedoroRewardPopup.h"
#include "qlm/popups/FriendsPopup.h"
#include "qlm/popups/InkAndConfirmationPopups.h"
#include "qlm/popups/InventoryPopup.h"
#include "qlm/popups/LevelUpPopup.h"
#include "qlm/popups/LoaderPopupParts.h"
#include "qlm/popups/LoadingErrorPopup.h"
#include "qlm/popups/LoadingMessagePopup.h"
#include "qlm/popups/NewspaperPopup.h"
#include "qlm/popups/PermissionRequestPopup.h"
#include "qlm/popups/PlatformSwitchReminder.h"
#include "qlm/popups/PurchasePopup.h"
#include "qlm/popups/PurchaseRoot.h"
#include "qlm/popups/QuestConversationPopup.h"
#include "qlm/popups/QuestListPopup.h"
#include "qlm/popups/QuestRewardText.h"
#include "qlm/popups/RealmsMapPopup.h"
#include "qlm/popups/SalesPackPopup.h"
#include "qlm/popups/SceneUnlockedPopup.h"
#include "qlm/popups/ScreenNeighbours.h"
#include "qlm/popups/ShopPopup.h"
#include "qlm/popups/SocialRequestPopup.h"
#include "qlm/popups/SocialScreens.h"
#include "qlm/popups/events/QuestDetailsSelectEvent.h"
#include "qlm/popups/events/SceneSelectEvent.h"
#include "qlm/popups/events/ShopEvent.h"
#include "qlm/quest/QLMActionResolver.h"
#include "qlm/quest/QLMQuestAction.h"
#include "qlm/quest/QLMQuestEngine.h"
#include "qlm/services/DatabaseService.h"
#include "qlm/services/FacebookService.h"
#include "qlm/services/P2PlatformFacade.h"
#include "qlm/tutorial/TutorialController.h"
#include "qlm/ui/GenericSmallPopup.h"
#include "qlm/ui/QLMLoadingScreen.h"
#include "qlm/ui/QLMPopup.h"
#include "qlm/ui/QLMPopupManager.h"
#include "qlm/ui/ScreenHeaderFont.h"
#include "qlm/ui/TopBarController.h"
#include "runtime/amf/RecordType.h"
#include "runtime/anim/Library.h"
#include "runtime/app/FreedMemory.h"
#include "runtime/device/Device.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/Stage.h"

namespace qlm {

using namespace stage_parts;

// Copied from a constexpr view, so the value does not depend on the order in which other source
// files initialise their statics. It is mutable: whoever launches another platform overwrites it,
// and code such as toggleFullscreen compares against it at run time.
std::string QLMStage::VERSION{QLMStage::FACEBOOK};
// Set as the last act of the constructor and cleared as the last act of the destructor, so a
// non-null pointer means a root whose base construction succeeded.
QLMStage* QLMStage::_instance = nullptr;
// Static, so it outlives any one root unless dropped by hand; the destructor does that, while
// restart keeps the same screen and only reloads and shows it.
std::shared_ptr<RootLoadingScreen> QLMStage::_loadingScreen;
std::shared_ptr<hog::HOGEntryScreen> QLMStage::_hogEntryScreen;

std::string QLMStage::BUILD_STAMP = "Revision: local\nLast Changed Rev: local\nLast Changed Date: unknown";

namespace {
// The platform is set once by the launcher; a reset puts the web container's back.
const bool versionRegistered = [] {
    // The flag exists only so that this call runs during static initialisation. The inner function
    // touches VERSION when the registry calls it, not here.
    tarnwick::core::SingletonRegistry::add("QLMStage::VERSION",
                                           [] { QLMStage::VERSION = QLMStage::FACEBOOK; });
    return true;
}();
}  // namespace

// The studio's own social-network accounts, whose play is kept out of the analytics.
std::vector<std::string> QLMStage::ANALYTICS_BLACKLIST{
    "100000000000000901", "100000000000000902", "100000000000000903", "100000000000000904",
    "100000000000000905", "100000000000000906", "100000000000000907", "100000000000000908",
    "100000000000000909", "100000000000000910", "100000000000000911", "100000000000000912",
    "100000000000000913", "100000000000000914", "100000000000000915", "100000000000000916",
    "100000000000000917", "100000000000000918"};
const std::vector<std::string> QLMStage::FIRST_SCENE_OBJECTS{"ho_lantern", "ho_cupcake", "ho_shoe"};
const std::vector<std::string> QLMStage::TUTORIAL_SCENE_OBJECTS{"ho_tie", "ho_swan",    "ho_penguin",
                                                                "ho_tag", "ho_glasses", "ho_rubber_duck"};

double QLMStage::loaderProgress() {
    return loadedRatio();
}

// The steps are ordered by need: checks first, then the shared stage and device settings, then the
// hooks, then the loader library. The layers wait until the display object is put on the stage,
// because their sizes and listeners come from there.
QLMStage::QLMStage(Environment env) : _env(std::move(env)), _display(std::make_shared<rt::Sprite>()) {
    // Refused before any shared state is touched, so a mistaken second root leaves the first one's
    // stage and hooks as they were.
    if (_instance) throw std::logic_error("[QLMStage] the game root exists already");
    // These five are used without a null check later on. The device is optional: without one the
    // default settings are not taken from a profile and the window's own size stands in for the
    // screen's.
    if (!_env.stage || !_env.ticker || !_env.http || !_env.gameEndpoint || !_env.storage)
        throw std::invalid_argument("[QLMStage] the environment lacks a stage, clock, transport or storage");
    _display->setName("QLMStage");
    tarnwick::ui::StageContext::setStage(_env.stage);
    if (_env.device) tarnwick::conf::PellSettings::setDefaults(_env.device->profile());
    _faker = std::make_unique<debug::FakeGameData>(_env.platformHost, _env.gameHost, _env.debugSettings);
    _loadStartTime = _env.ticker->nowMs();

    wireHooks();

    // Layers once on the stage; the library is announced on the next frame. It is read from the
    // program's bytes at once, though: a call that fails in the first frame, before that, shows the
    // connection-lost screen, which is made from it.
    _subs += _display->addEventListener(rt::Event::ADDED_TO_STAGE, [this](rt::Event&) {
        // The event comes again if the display object is taken off and put back, and a second run
        // would build a second set of layers.
        if (!_layersReady) onAddedToStage();
    });
    if (_env.loaderLibraryBytes.empty())
        throw std::invalid_argument("[QLMStage] the program holds no loader library");
    std::shared_ptr<rt::anim::Library> library = rt::anim::Library::fromBytes(
        std::span(_env.loaderLibraryBytes.data(), _env.loaderLibraryBytes.size()));
    // onLibraryLoaded registers the same library under the same name again, which changes nothing
    // for the screens made in between.
    tarnwick::ui::UiLibraries::setLibrary(std::string(QLMPopupManager::LOADER_LIBRARY), library);
    // The delay matters for derived roots: a virtual call made inside this constructor would run
    // QLMStage's own onLibraryLoaded and not an override. The captured shared pointer keeps the
    // library alive until the call comes.
    later(0, [this, library] { onLibraryLoaded(library); });
    // Only a root built to the end is the game's root: one whose construction threw leaves none.
    _instance = this;
}

QLMStage::~QLMStage() {
    // The cheats reach the root and the stage: they go first.
    if (model::UserManager::exists()) model::UserManager::instance().userCheats.reset();
    disposeTutorial();
    // Subscriptions go before the screens are disposed, so events raised during the disposals do
    // not reach handlers held in these bags while the root is half gone.
    _subs.clear();
    _sessionSubs.clear();
    _loginSubs.expiry.cancel();
    _hudSubs.clear();
    if (_qlmhog) _qlmhog->dispose();
    if (_hogEntryScreen) _hogEntryScreen->dispose();
    // A static pointer is not released with the members, so without this the entry screen would
    // stay alive after its root.
    _hogEntryScreen.reset();
    if (_isoHUD) _isoHUD->dispose();
    if (_isoGame) _isoGame->dispose();
    if (_questEngine) _questEngine->dispose();
    if (_loadingScreen) _loadingScreen->dispose();
    _loadingScreen.reset();
    if (_questHost) _questHost->reset();
    if (QLMPopupManager::exists()) QLMPopupManager::instance().dispose();
    // Purged after the disposals, so tweens or delayed calls that they start are dropped too.
    tarnwick::ui::StageContext::juggler().purge();
    // From here on, what was registered outside the root is taken back: factories, the tracked
    // screen, the service's client and popup, the purchase neighbours. These live in statics or
    // singletons and would otherwise go on pointing at a root and an environment that are gone.
    ui::QLMLoadingScreen::setNewspaperFactory({});
    ResolutionTracker::setScreen(nullptr, 0, 0);
    if (_env.partnerOffers) halcyra::platform::DodevEdoroOfferHandler::setPartnerFactory({});
    if (services::FacebookService::exists()) {
        services::FacebookService::instance().setPlatformClient(nullptr);
        services::FacebookService::instance().setPermissionPopup({});
    }
    _loginSubs.offers.clear();
    popups::PurchaseRoot::instance() = {};
    auto& neighbours = model::GameNeighbours::instance().hooks;
    neighbours = {};
    // Callbacks wrapped by later and the weak handles depend on this token; once it has ended they
    // no longer reach the root.
    _life.end();
    // Left to the end so that a disposal above which calls instance() still gets the root and not
    // an exception.
    if (_instance == this) _instance = nullptr;
}

void QLMStage::storeStaffingRequirements(const rt::Value& requirements) {
    // Stored whether or not a town is on screen; the update of the beacons is the part that needs
    // one, and it has to follow the store to show the new figures.
    data::StaffingLibrary::instance().setReqs(requirements);
    if (auto town = iso::QLMIsoEngine::current()) town->updateStaffingStates();
}

QLMStage& QLMStage::instance() {
    // This also throws while the constructor is running, since the pointer is set at its very end.
    // A hook that runs during construction has to use the root it was given.
    if (!_instance) throw std::logic_error("[QLMStage] no game root");
    return *_instance;
}

rt::DisplayObjectContainer* QLMStage::uiLayer() const {
    return _uiLayer.get();
}

bool QLMStage::isLoggedIn() const {
    // The answer concerns the publisher platform's connection, not the login to the game server.
    // No client at all counts as logged out.
    auto* client = halcyra::platform::P2::instance().platform();
    return client && client->isConnected();
}

void QLMStage::trace(const std::string& line) const {
    QLMConfig::traceString(TAG + line);
}

uint32_t QLMStage::later(double seconds, std::function<void()> fn) {
    // The guard drops the call when the root has ended, so the function may capture the root
    // directly. A purge of the juggler, as in restart, cancels it as well; work that must survive
    // a restart has to be scheduled after it.
    return tarnwick::ui::StageContext::juggler().delayCall(_life.guard(std::move(fn)), seconds);
}

void QLMStage::makePlatformClient() {
    auto& p2 = halcyra::platform::P2::instance();
    // The listeners from the previous client's time are let go first. Otherwise a restart would
    // briefly leave two of each, and one "addRoses" request could be answered twice.
    for (auto& s : _platformSubs.facade) s = {};
    _platformClient = std::make_shared<halcyra::platform::PlatformClient>(*_env.http, _env.ticker);
    p2.setClient(_platformClient);
    _platformSubs.facade[0] = p2.addEventListener("addRoses", [this](rt::Event&) { tryBuyRoses(); });
    _platformSubs.facade[1] = p2.addEventListener("freeGifts", [this](rt::Event&) { trySendGift(); });
    // A restart has taken the screens these requests opened.
    _rosesPopupIsShown = _giftPopupIsShown = false;
    _platformSubs.rosesPopup = {};
    _platformSubs.giftPopup = {};
}

// ------------------------------------------------------------------ layers and library

void QLMStage::onAddedToStage() {
    setupLayers();
    setupConsole();
}

void QLMStage::setupLayers() {
    tarnwick::ui::AnimText::defaultFont = "PT Serif";
    tarnwick::ui::StageContext::setStage(_env.stage);
    _isoLayer = std::make_shared<rt::Sprite>();
    _isoLayer->setName("isoLayer");
    _uiLayer = std::make_shared<tarnwick::fluid::FluidContainer>();
    _uiLayer->setName("uiLayer");
    _popupLayer = std::make_shared<rt::Sprite>();
    _popupLayer->setName("popupLayer");
    _hogLayer = std::make_shared<rt::Sprite>();
    _hogLayer->setName("hogLayer");
    QLMPopupManager::instance().init(_popupLayer);
    // While a scene is being played the popup manager's wish is ignored: the scene covers the
    // town, and closing a popup there must not bring the town and its HUD back into view.
    QLMPopupManager::instance().setTownVisibilityHook([this](bool visible) {
        if (_qlmhog) return;
        _isoLayer->setVisible(visible);
        _uiLayer->setVisible(visible);
    });
    // The screen's full-screen size is the device's; without one the window's own.
    auto& stage = *_env.stage;
    double screenWidth = _env.device ? _env.device->screenWidth() : stage.nativeWidth();
    double screenHeight = _env.device ? _env.device->screenHeight() : stage.nativeHeight();
    ResolutionTracker::setScreen(&stage, screenWidth, screenHeight);
    ResolutionTracker::setStageSize(stage.stageWidth(), stage.stageHeight());
    // Kept in the bag that lasts as long as the root, because a restart empties the layers but
    // does not build them again, so this listener would not be made a second time.
    _subs += stage.addEventListener(rt::Event::RESIZE, [this](rt::Event&) {
        ResolutionTracker::setStageSize(_env.stage->stageWidth(), _env.stage->stageHeight());
    });
    // Children are drawn in the order they are added, so this is the stack from bottom to top:
    // town, scene, UI, popups. onLibraryLoaded relies on the popup layer being here when it places
    // the loading screen beneath it.
    _display->addChild(_isoLayer);
    _display->addChild(_hogLayer);
    _display->addChild(_uiLayer);
    _display->addChild(_popupLayer);
    // Has to be set before the next line, because onLibraryLoaded returns early while it is false.
    // The library and the layers may come in either order: if the library was first, it was only
    // stored, and this call finishes the work.
    _layersReady = true;
    if (_loaderLibrary && !_loadingScreen) onLibraryLoaded(_loaderLibrary);
}

void QLMStage::setupConsole() {
    auto* client = halcyra::platform::P2::instance().platform();
    std::string base = client ? client->baseUrl() : std::string();
    // A plain search for the text anywhere in the base address: in "town-dev" the match is at
    // position 4, which is not npos, so debug mode is on. With no client the text is empty,
    // nothing matches and debug mode is off.
    QLMConfig::DEBUG_MODE = base.find("-dev") != std::string::npos || base.find("-qa") != std::string::npos;
    auto& console = tarnwick::debug::Console::instance();
    console.init("Quillmere - " + std::string(QLMConfig::VERSION) + "\n" + BUILD_STAMP);
    console.setEnabled(QLMConfig::DEBUG_MODE);
    // The console is initialised in every build, but it is attached to the stage only in debug
    // mode.
    if (QLMConfig::DEBUG_MODE) console.attach(*_env.stage);
    // The frame statistics, for debug builds only.
    _env.stage->setShowStats(QLMConfig::DEBUG_MODE);
    _env.stage->setBackgroundColor(0x000000);
}

void QLMStage::onLibraryLoaded(std::shared_ptr<rt::anim::Library> library) {
    _loaderLibrary = std::move(library);
    tarnwick::ui::UiLibraries::setLibrary(std::string(QLMPopupManager::LOADER_LIBRARY), _loaderLibrary);
    if (!_layersReady) return;  // held until the layers exist
    // A screen that exists already is kept: a repeated call only puts it back in its place and
    // starts it again. Otherwise the choice goes from the environment's own factory, to the
    // library's "LoadingScreen" symbol, to a basic screen that needs no artwork.
    if (!_loadingScreen) {
        if (_env.loadingScreen) {
            _loadingScreen = _env.loadingScreen(*this, _loaderLibrary);
        } else if (_loaderLibrary->hasSymbol("LoadingScreen")) {
            auto weak = _life.weak(this);
            popups::NewspaperPopup::Neighbours paper;
            // Looks the screen up when it is asked, not now, since the static pointer is assigned
            // only further down. The result is null when there is no screen or when it is of
            // another kind.
            paper.loadingScreen = []() -> ui::QLMLoadingScreen* {
                auto* screen = dynamic_cast<LibraryLoadingScreen*>(_loadingScreen.get());
                return screen ? &screen->screen() : nullptr;
            };
            // Holds the root weakly, so a click in the newspaper after the root's end does
            // nothing.
            paper.shopShop = [weak](const std::string& objectId) {
                if (auto self = weak.get()) self->shopShop(objectId);
            };
            // Set before the loading screen below is made, so the factory is in place from that
            // screen's first moment.
            ui::QLMLoadingScreen::setNewspaperFactory(popups::NewspaperPopup::factory(std::move(paper)));
            ui::QLMLoadingScreen::Neighbours neighbours;
            neighbours.root = this;
            neighbours.version = VERSION;
            _loadingScreen = std::make_shared<LibraryLoadingScreen>(std::make_shared<ui::QLMLoadingScreen>(
                popups::libraryMovie(_loaderLibrary, "LoadingScreen", "QLMStage"), neighbours));
        } else {
            _loadingScreen = std::make_shared<BasicLoadingScreen>(*_env.stage, *_env.ticker);
        }
    }
    auto cover = _loadingScreen->display();
    // Removal comes before the index is asked for, because taking out a lower child shifts the
    // popup layer down. On the first call the layers are at 0 to 3 with the popups at 3; the cover
    // goes in at 3 and the popups move to 4. On a repeat, removal brings the popups back to 3 and
    // the result is the same.
    if (cover->parent()) cover->removeFromParent();
    _display->addChildAt(cover, _display->getChildIndex(_popupLayer.get()));
    _loadingScreen->start("init");
}

// ------------------------------------------------------------------ root operations

rt::DisplayObject* QLMStage::getButton(const std::string& name) const {
    if (_qlmhog && _qlmhog->hud()) {
        // The hidden-object HUD keeps its buttons by name; any other scene HUD is searched through
        // its display tree. If the hidden-object HUD lacks the name, its tree is not searched and
        // the lookup moves on to the town's HUD.
        if (auto* hud = dynamic_cast<hog::HiddenObjectHUD*>(_qlmhog->hud())) {
            if (auto* b = hud->getButton(name)) return b->asset().get();
        } else if (auto* b = findNamed(_qlmhog->hud()->displayObject().get(), name)) {
            return b;
        }
    }
    if (_isoHUD)
        if (auto b = _isoHUD->getButton(name)) return b.get();
    if (!QLMPopupManager::exists()) return nullptr;
    auto& popups = QLMPopupManager::instance();
    if (auto& popup = popups.currentPopup())
        if (auto* b = popup->getButton(name)) return b->asset().get();
    if (auto* bar = popups.currentTopBar())
        if (auto* b = bar->getButton(name)) return b->asset().get();
    return nullptr;
}

// Acts on the HUDs, the popup and the top bar that exist at this moment. A screen opened
// afterwards is not touched by this call.
void QLMStage::disableButtons() {
    if (_isoHUD) _isoHUD->disableButtons();
    // The town itself takes clicks as well as its HUD, so its engine is switched off too. This is
    // a flag and not a count: after two disables a single enable turns the town on again.
    if (_isoGame && _isoGame->isoEngine()) _isoGame->isoEngine()->disabled = true;
    if (_qlmhog && _qlmhog->hud()) _qlmhog->hud()->disableButtons();
    if (!QLMPopupManager::exists()) return;
    auto& popups = QLMPopupManager::instance();
    if (auto& popup = popups.currentPopup()) popup->disableButtons();
    if (auto* bar = popups.currentTopBar()) bar->disableButtons();
}

// Mirrors disableButtons over whatever is current now, which need not be the same popup or bar
// that was current at the disabling.
void QLMStage::enableButtons() {
    if (_isoHUD) _isoHUD->enableButtons();
    if (_isoGame && _isoGame->isoEngine()) _isoGame->isoEngine()->disabled = false;
    if (_qlmhog && _qlmhog->hud()) _qlmhog->hud()->enableButtons();
    if (!QLMPopupManager::exists()) return;
    auto& popups = QLMPopupManager::instance();
    if (auto& popup = popups.currentPopup()) popup->enableButtons();
    if (auto* bar = popups.currentTopBar()) bar->enableButtons();
}

void QLMStage::toggleFullscreen() {
    if (VERSION != FACEBOOK) return;
    auto& stage = *_env.stage;
    // Any state other than Normal goes back to Normal, so the call toggles between two states
    // only.
    stage.setFullScreenState(stage.fullScreenState() == rt::FullScreenState::Normal
                                 ? rt::FullScreenState::FullScreen
                                 : rt::FullScreenState::Normal);
}

// Ends the session but keeps the root, its layer objects, the loading screen and the listeners in
// _subs. Most steps check for null because a restart may come before the layers, the town or the
// quests were made.
void QLMStage::restart() {
    disposeTutorial();
    if (_loadingScreen) _loadingScreen->reload();
    _curSceneSelectEvent.reset();
    // Dropped before the player is cleared and the screens go, so nothing those steps raise is
    // taken for an event of a running session.
    _sessionSubs.clear();
    _loginSubs.expiry.cancel();
    model::UserManager::instance().setUser(std::nullopt);
    // A popup may have hidden both layers through the visibility hook. The same layer objects
    // serve the next town, which would otherwise start out invisible.
    if (_isoLayer) _isoLayer->setVisible(true);
    if (_uiLayer) _uiLayer->setVisible(true);
    tarnwick::iso::IsoTileView::clearBitmapCache();
    tarnwick::sound::SoundManager::instance().stopSound("ISO_MUSIC", false);
    if (QLMPopupManager::exists()) QLMPopupManager::instance().dispose();
    data::SceneLibrary::instance().dispose();
    // The HUD, scene and start listeners go before the objects they listen to are disposed.
    _hudSubs.clear();
    _sceneSubs = {};
    _startSubs = {};
    // Disposed explicitly and then released: these are shared pointers, and another holder could
    // keep the object alive after the reset.
    if (_isoGame) _isoGame->dispose();
    _isoGame.reset();
    if (_hogEntryScreen) _hogEntryScreen->dispose();
    _hogEntryScreen.reset();
    if (_qlmhog) _qlmhog->dispose();
    _qlmhog.reset();
    if (_isoHUD) _isoHUD->dispose();
    _isoHUD.reset();
    if (tarnwick::iso::TileAssetProvider::exists()) tarnwick::iso::TileAssetProvider::instance().dispose();
    _loginSubs.offers.clear();
    if (_questHost) _questHost->reset();
    if (_questEngine) _questEngine->dispose();
    _questEngine.reset();
    _questWorld.reset();
    // The element type is spelled out because the layers are pointers to different classes, from
    // which no common type would be deduced. The loading screen is a child of the root and not of
    // a layer, so emptying the layers leaves it in place.
    for (auto* layer : std::initializer_list<rt::DisplayObjectContainer*>{_isoLayer.get(), _uiLayer.get(),
                                                                          _popupLayer.get(), _hogLayer.get()})
        if (layer) layer->removeChildren(0, -1, true);
    // Both counters return to their starting value so that the next start waits for both chains
    // again; a 0 left from the last login would mean that nothing is still to finish.
    _initCounter = 2;
    _startInHogCount = 2;
    _loadingIntoTheTutorial = false;
    halcyra::platform::P2::instance().setUserData(std::nullopt);
    // From here isLoggedIn asks the new client, so the ended session's connection no longer
    // counts.
    makePlatformClient();
    auto& loader = GlobalLoader::instance();
    // Stopped before the groups are released, so that a load still running does not add to a group
    // that has just been emptied.
    loader.stop();
    for (const char* group : {"iso", "hog", "permanent_notNeededForTut"}) loader.releaseAssets(group);
    // Comes after the disposals, to catch what they schedule, and cancels calls made through later
    // before this point.
    tarnwick::ui::StageContext::juggler().purge();
    rt::FreedMemory::giveBack();
    // Last, after the purge, which would also drop any tween that showing the screen starts.
    if (_loadingScreen) _loadingScreen->show();
}

}  // namespace qlm
