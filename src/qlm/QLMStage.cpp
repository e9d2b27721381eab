#include "qlm/QLMStage.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <limits>
#include <pugixml.hpp>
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
#include "runtime/device/Device.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/Stage.h"

namespace qlm {

using popups::events::SceneSelectEvent;
using tarnwick::loading::AssetManagerEvent;
using tarnwick::loading::GlobalLoader;
using ui::QLMPopupManager;

std::string QLMStage::VERSION{QLMStage::FACEBOOK};
QLMStage* QLMStage::_instance = nullptr;
std::shared_ptr<RootLoadingScreen> QLMStage::_loadingScreen;
std::shared_ptr<hog::HOGEntryScreen> QLMStage::_hogEntryScreen;

std::string QLMStage::BUILD_STAMP = "Revision: local\nLast Changed Rev: local\nLast Changed Date: unknown";

namespace {
// The platform is set once by the launcher; a reset puts the web container's back.
const bool versionRegistered = [] {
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

namespace {

constexpr const char* TAG = "[QLMStage] ";

const data::Scene* firstScene() {
    return data::SceneLibrary::instance().getSceneById(std::string(QLMStage::FIRST_SCENE));
}

// A named object anywhere below `root`, first found depth first.
rt::DisplayObject* findNamed(rt::DisplayObject* root, const std::string& name) {
    if (!root) return nullptr;
    if (root->name() == name) return root;
    auto* container = dynamic_cast<rt::DisplayObjectContainer*>(root);
    if (!container) return nullptr;
    for (int i = 0; i < container->numChildren(); ++i)
        if (auto* found = findNamed(container->getChildAt(i).get(), name)) return found;
    return nullptr;
}

std::vector<std::string> splitCommas(const std::string& text) {
    std::vector<std::string> out;
    size_t start = 0;
    while (start <= text.size()) {
        size_t comma = text.find(',', start);
        if (comma == std::string::npos) comma = text.size();
        if (comma > start) out.push_back(text.substr(start, comma - start));
        start = comma + 1;
    }
    return out;
}

// The loader's loaded fraction: finished items over all items; an empty queue counts as full.
double loadedRatio() {
    auto items = GlobalLoader::instance().queue().items();
    if (items.empty()) return 1;
    double done = 0;
    for (const auto* item : items) {
        if (item->status == rt::BatchLoader::Status::Finished)
            done += 1;
        else if (item->bytesTotal > 0)
            done += static_cast<double>(item->bytesLoaded) / static_cast<double>(item->bytesTotal);
    }
    return done / static_cast<double>(items.size());
}

// The reward names of the quest conversations: the item catalogue's and the town objects'.
class CatalogueRewardNames : public popups::IRewardNames {
public:
    std::optional<std::string> itemName(const std::string& itemId) const override {
        if (const auto* item = data::ItemLibrary::instance().getItemByName(itemId)) return item->display;
        return std::nullopt;
    }
    std::string townObjectName(const std::string& typeId) const override {
        auto info = iso::TownObjectCatalogue::find(typeId);
        return info ? info->display : typeId;
    }
};

const popups::IRewardNames& rewardNames() {
    static const CatalogueRewardNames names;
    return names;
}

}  // namespace

double QLMStage::loaderProgress() {
    return loadedRatio();
}

QLMStage::QLMStage(Environment env)
    : _env(std::move(env)),
      _display(std::make_shared<rt::Sprite>()),
      _self(std::make_shared<QLMStage*>(this)) {
    if (_instance) throw std::logic_error("[QLMStage] the game root exists already");
    if (!_env.stage || !_env.ticker || !_env.http || !_env.gameEndpoint || !_env.storage)
        throw std::invalid_argument("[QLMStage] the environment lacks a stage, clock, transport or storage");
    _display->setName("QLMStage");
    tarnwick::ui::StageContext::setStage(_env.stage);
    if (_env.device) tarnwick::conf::PellSettings::setDefaults(_env.device->profile());
    _faker = std::make_unique<debug::FakeGameData>(_env.platformHost, _env.gameHost, _env.debugSettings);
    _loadStartTime = _env.ticker->nowMs();

    auto& db = services::DatabaseService::instance();
    services::DatabaseService::Hooks hooks;
    hooks.platform = [] { return VERSION; };
    hooks.hasPlayer = [] { return model::UserManager::instance().user() != nullptr; };
    hooks.playerHasSocialId = [] {
        auto* u = model::UserManager::instance().user();
        return u && !u->socialId.empty();
    };
    hooks.storeStaffingRequirements = &QLMStage::storeStaffingRequirements;
    hooks.checkForMessages = [] { data::MessageLibrary::instance().checkForMessages(); };
    // A game-server call whose channel failed waits on the connection-lost screen for its re-send.
    hooks.trackConnectionLost = [](const services::DatabaseOperationPtr& operation,
                                   const services::DatabaseCallback& callback, int retriesLeft) {
        popups::ConnectionLostPopup::trackDBOperation(operation, callback, retriesLeft);
    };
    hooks.isFullScreen = [] { return ResolutionTracker::FULLSCREEN(); };
    hooks.reloadGame = [root = std::weak_ptr<QLMStage*>(_self)] {
        if (auto self = root.lock()) (*self)->reloadGame();
    };
    db.setHooks(hooks);
    popups::SocialScreens::installLeaderboard();
    if (_env.linkPopups) db.setPopups(_env.linkPopups);
    db.init(*_env.gameEndpoint, _env.ticker);
    tarnwick::conf::PellSettings::cache = VERSION != FACEBOOK;
    makePlatformClient();
    // The social screens and the player model reach the platform through the facade.
    _platformFacade = std::make_unique<services::P2PlatformFacade>();
    services::FacebookService::instance().setPlatformClient(_platformFacade.get());
    _playerStats = std::make_unique<model::UserManagerPlayerStats>();
    // The service asks for a missing permission through the guide's question.
    services::FacebookService::instance().setPermissionPopup(&popups::PermissionRequestPopup::ask);
    if (_env.partnerOffers) halcyra::platform::DodevEdoroOfferHandler::setPartnerFactory(_env.partnerOffers);

    auto& neighbours = model::GameNeighbours::instance().hooks;
    std::weak_ptr<QLMStage*> weak = _self;
    neighbours.platform = [] { return VERSION; };
    neighbours.announceOnRoot = [weak](std::string_view type) {
        if (auto self = weak.lock()) (*self)->dispatchEventWith(type);
        // The scene screens' leaderboards hear the social account's change on their own dispatcher.
        if (type == SOCIAL_USER_UPDATED)
            popups::ScreenNeighbours::instance().dispatchEventWith(
                popups::ScreenNeighbours::SOCIAL_USER_UPDATED);
    };
    // Prices, sale values and levels of town objects, for placements and sales.
    neighbours.townObject = &iso::TownObjectCatalogue::find;
    // The player model's notices (a pack bought, ink already full, a cell that cannot be bought).
    neighbours.showSmallPopup = [](const std::string& title, const std::string& body, bool atBottom) {
        std::shared_ptr<ui::GenericSmallPopup> popup;
        try {
            popup = std::make_shared<ui::GenericSmallPopup>(title, body);
        } catch (const std::exception& e) {
            QLMConfig::traceString(std::string(TAG) + "no notice '" + title + "': " + e.what());
            return;
        }
        if (atBottom)
            QLMPopupManager::instance().showAtDeepest(popup);
        else
            QLMPopupManager::instance().showPopup(popup);
    };
    // What the scene screens and the realms map open of the root's: the store's popups, the lists,
    // the map, the build's word and the tutorial's flag.
    auto& screens = popups::ScreenNeighbours::instance().hooks;
    popups::InkAndConfirmationPopups::install(screens);
    screens.version = [] { return VERSION; };
    screens.showRealmsMap = [weak] {
        if (auto self = weak.lock()) (*self)->showRealmsMap();
    };
    screens.showPurchaseList = [weak](popups::PurchaseList list, std::shared_ptr<ui::QLMPopup> from) {
        if (auto self = weak.lock()) (*self)->openPurchaseList(list, std::move(from));
    };
    screens.tutorialActive = [] { return tutorial::TutorialController::isActive(); };
    // The level-up's new object and the social upsell's reward are found in the town's catalogue.
    screens.townCatalogue = &iso::TownObjectCatalogue::all;
    screens.shareChapterComplete = [weak](int chapter) {
        auto self = weak.lock();
        if (self && (*self)->questEngine()) (*self)->questEngine()->shareChapterComplete(chapter);
    };
    neighbours.questDispatch = [](rt::Event& e) {
        tarnwick::quest::QuestDispatcher::instance().dispatchEvent(e);
    };
    neighbours.playSound = [](const std::string& key) {
        tarnwick::sound::SoundManager::instance().playSound(key, tarnwick::sound::SoundTypes::SFX);
    };
    neighbours.showRealmsMap = [weak] {
        if (auto self = weak.lock()) (*self)->showRealmsMap();
    };
    // The scene catalogue's announcement of a scene the town's appeal has opened: its popup queues
    // like any other, and its answer goes back to the catalogue as it closes.
    neighbours.showSceneUnlocked = [](const data::Scene& scene,
                                      std::function<void(const std::string&)> closed) {
        std::shared_ptr<popups::SceneUnlockedPopup> popup;
        try {
            popup = std::make_shared<popups::SceneUnlockedPopup>(scene);
        } catch (const std::exception& e) {
            QLMConfig::traceString(std::string(TAG) + "no scene-unlocked popup: " + e.what());
            return;
        }
        std::weak_ptr<popups::SceneUnlockedPopup> weakPopup = popup;
        // The listener lives as long as the popup it listens to, and answers once.
        popup
            ->addEventListener(tarnwick::ui::AnimPopupEvent::POPUP_CLOSE,
                               [weakPopup, closed = std::move(closed)](rt::Event&) mutable {
                                   auto answer = std::exchange(closed, nullptr);
                                   auto shown = weakPopup.lock();
                                   if (shown && answer) answer(shown->choice().value_or(""));
                               })
            .release();
        QLMPopupManager::instance().showPopup(popup);
    };

    // What the currency lists ask of the root; their purchases go to the platform facade.
    auto& purchases = popups::PurchaseRoot::instance();
    purchases = {};
    purchases.setPurchasePopupShowing = [weak](bool on) {
        if (auto self = weak.lock()) (*self)->purchasePopupShowing = on;
    };
    purchases.showRealmsMap = [weak] {
        if (auto self = weak.lock()) (*self)->showRealmsMap();
    };
    purchases.isRealmsMap = [](const ui::QLMPopup& popup) {
        return dynamic_cast<const popups::RealmsMapPopup*>(&popup) != nullptr;
    };
    purchases.dispatchOnRoot = [weak](rt::Event& e) {
        if (auto self = weak.lock()) (*self)->dispatchEvent(e);
    };
    popups::PurchaseRoot::installScreens();

    // The quest screens' requests and checks, and the reminder of the other platform after a
    // scene's results.
    _questHost = std::make_unique<RootQuestHost>(*this, rewardNames());
    screens.platformSwitchReminder = []() -> std::shared_ptr<ui::QLMPopup> {
        try {
            return std::make_shared<popups::PlatformSwitchReminder>(VERSION == FACEBOOK);
        } catch (const std::exception& e) {
            QLMConfig::traceString(std::string(TAG) + "no platform-switch reminder: " + e.what());
            return nullptr;
        }
    };

    // Layers once on the stage; the library is read from the program's bytes on the next frame.
    _subs += _display->addEventListener(rt::Event::ADDED_TO_STAGE, [this](rt::Event&) {
        if (!_layersReady) onAddedToStage();
    });
    later(0, [this] {
        if (_env.loaderLibraryBytes.empty())
            throw std::runtime_error("[QLMStage] the program holds no loader library");
        auto library = rt::anim::Library::fromBytes(
            std::span(_env.loaderLibraryBytes.data(), _env.loaderLibraryBytes.size()));
        onLibraryLoaded(std::move(library));
    });
    // Only a root built to the end is the game's root: one whose construction threw leaves none.
    _instance = this;
}

QLMStage::~QLMStage() {
    // The cheats reach the root and the stage: they go first.
    if (model::UserManager::exists()) model::UserManager::instance().userCheats.reset();
    disposeTutorial();
    _subs.clear();
    _sessionSubs.clear();
    _loginExpirySub.cancel();
    _hudSubs.clear();
    if (_qlmhog) _qlmhog->dispose();
    if (_hogEntryScreen) _hogEntryScreen->dispose();
    _hogEntryScreen.reset();
    if (isoHUD) isoHUD->dispose();
    if (isoGame) isoGame->dispose();
    if (_questEngine) _questEngine->dispose();
    if (_loadingScreen) _loadingScreen->dispose();
    _loadingScreen.reset();
    if (_questHost) _questHost->reset();
    if (QLMPopupManager::exists()) QLMPopupManager::instance().dispose();
    tarnwick::ui::StageContext::juggler().purge();
    ui::QLMLoadingScreen::setNewspaperFactory({});
    ResolutionTracker::setScreen(nullptr, 0, 0);
    if (_env.partnerOffers) halcyra::platform::DodevEdoroOfferHandler::setPartnerFactory({});
    if (services::FacebookService::exists()) {
        services::FacebookService::instance().setPlatformClient(nullptr);
        services::FacebookService::instance().setPermissionPopup({});
    }
    _offerSubs.clear();
    popups::PurchaseRoot::instance() = {};
    auto& neighbours = model::GameNeighbours::instance().hooks;
    neighbours = {};
    _self.reset();
    if (_instance == this) _instance = nullptr;
}

void QLMStage::storeStaffingRequirements(const rt::Value& requirements) {
    data::StaffingLibrary::instance().setReqs(requirements);
    if (auto town = iso::QLMIsoEngine::current()) town->updateStaffingStates();
}

QLMStage& QLMStage::instance() {
    if (!_instance) throw std::logic_error("[QLMStage] no game root");
    return *_instance;
}

rt::DisplayObjectContainer* QLMStage::uiLayer() const {
    return _uiLayer.get();
}

bool QLMStage::isLoggedIn() const {
    auto* client = halcyra::platform::P2::instance().platform();
    return client && client->isConnected();
}

void QLMStage::trace(const std::string& line) const {
    QLMConfig::traceString(TAG + line);
}

uint32_t QLMStage::later(double seconds, std::function<void()> fn) {
    std::weak_ptr<QLMStage*> weak = _self;
    return tarnwick::ui::StageContext::juggler().delayCall(
        [weak, fn = std::move(fn)] {
            if (weak.lock()) fn();
        },
        seconds);
}

void QLMStage::makePlatformClient() {
    auto& p2 = halcyra::platform::P2::instance();
    for (auto& s : _platformFacadeSubs) s = {};
    _platformClient = std::make_shared<halcyra::platform::PlatformClient>(*_env.http, _env.ticker);
    p2.setClient(_platformClient);
    _platformFacadeSubs[0] = p2.addEventListener("addRoses", [this](rt::Event&) { tryBuyRoses(); });
    _platformFacadeSubs[1] = p2.addEventListener("freeGifts", [this](rt::Event&) { trySendGift(); });
    // A restart has taken the screens these requests opened.
    _rosesPopupIsShown = _giftPopupIsShown = false;
    _rosesPopupSub = {};
    _giftPopupSub = {};
}

// ------------------------------------------------------------------ the game bar's requests

bool QLMStage::gameBarRequestIgnored(std::string_view library, bool shown) const {
    return tutorial::TutorialController::isActive() || !tarnwick::ui::UiLibraries::library(library) ||
           _qlmhog || (_loadingScreen && _loadingScreen->isLoading()) || shown;
}

namespace {
// The asset group that brings the shop's library.
constexpr const char* SHOP_GROUP = "permanent_notNeededForTut";
constexpr double SHOP_POLL_SECONDS = 0.1;

std::shared_ptr<ui::QLMPopup> makePurchaseList(popups::PurchaseList list,
                                               std::shared_ptr<ui::QLMPopup> from) {
    switch (list) {
        case popups::PurchaseList::Ink:
            return std::make_shared<popups::BuyPagesPopup>(std::move(from));
        case popups::PurchaseList::Roses:
            return std::make_shared<popups::BuyRosePopup>(std::move(from));
        case popups::PurchaseList::Gold:
            break;
    }
    return std::make_shared<popups::BuyGoldPopup>(std::move(from));
}
}  // namespace

void QLMStage::openPurchaseList(popups::PurchaseList list, std::shared_ptr<ui::QLMPopup> from) {
    if (tarnwick::ui::UiLibraries::library(tarnwick::loading::AssetKeys::SHOP_UI)) {
        QLMPopupManager::instance().showPopup(makePurchaseList(list, std::move(from)));
        return;
    }
    // The caller parks its screen as the list would have it parked.
    if (from) from->dontDispose = true;
    auto& loader = GlobalLoader::instance();
    if (loader.requireAssets(SHOP_GROUP)) loader.start();
    std::shared_ptr<ui::QLMPopup> notice;
    try {
        auto& loc = tarnwick::utils::Localization::instance();
        notice = std::make_shared<popups::LoadingMessagePopup>(
            loc.getString("PURCHASE_LIST_WAIT_TITLE"), loc.getString("PURCHASE_LIST_WAIT_BODY"), true);
        QLMPopupManager::instance().showPopup(notice);
    } catch (const std::exception& e) {
        trace(std::string("no notice while the shop's library loads: ") + e.what());
    }
    awaitTheShopLibrary(list, std::move(from), notice, false);
}

void QLMStage::awaitTheShopLibrary(popups::PurchaseList list, std::shared_ptr<ui::QLMPopup> from,
                                   std::weak_ptr<ui::QLMPopup> notice, bool processed) {
    later(SHOP_POLL_SECONDS,
          [this, list, from = std::move(from), notice = std::move(notice), processed]() mutable {
              auto shown = notice.lock();
              if (shown && shown->closed()) {
                  // The player gave up waiting.
                  if (from) popups::PurchasePopup::returnTo(std::move(from));
                  return;
              }
              auto& loader = GlobalLoader::instance();
              if (tarnwick::ui::UiLibraries::library(tarnwick::loading::AssetKeys::SHOP_UI)) {
                  if (shown) shown->close();
                  QLMPopupManager::instance().showPopup(makePurchaseList(list, std::move(from)));
                  return;
              }
              // Downloaded while the first scene holds processing back: processed now, once.
              if (!processed && loader.isLoaded(std::string(tarnwick::loading::AssetKeys::SHOP_UI))) {
                  processed = true;
                  loader.processAssets();
              }
              awaitTheShopLibrary(list, std::move(from), std::move(notice), processed);
          });
}

void QLMStage::tryBuyRoses() {
    if (gameBarRequestIgnored(tarnwick::loading::AssetKeys::SHOP_UI, _rosesPopupIsShown)) return;
    auto& popups = QLMPopupManager::instance();
    if (auto& current = popups.currentPopup()) current->close();
    auto list = std::make_shared<popups::BuyRosePopup>();
    std::weak_ptr<QLMStage*> weak = _self;
    _rosesPopupSub = list->addEventListener(tarnwick::ui::AnimPopupEvent::POPUP_CLOSE, [weak](rt::Event&) {
        if (auto self = weak.lock()) (*self)->_rosesPopupIsShown = false;
    });
    popups.showPopup(list);
    _rosesPopupIsShown = true;
}

void QLMStage::trySendGift() {
    if (gameBarRequestIgnored(tarnwick::loading::AssetKeys::ISO_HUD, _giftPopupIsShown)) return;
    _giftPopupIsShown = true;
    std::weak_ptr<QLMStage*> weak = _self;
    // Granted or refused, the gifts tab opens.
    auto open = [weak] {
        auto self = weak.lock();
        if (!self) return;
        QLMStage& root = **self;
        auto& popups = QLMPopupManager::instance();
        if (auto& current = popups.currentPopup()) current->close();
        auto screen = popups::SocialScreens::showFriendsScreen(
            [weak](const persist::QLMFriend& friendRecord) {
                if (auto again = weak.lock()) (*again)->onVisitFriend(friendRecord);
            },
            std::string(popups::FriendsPopup::GIFTS));
        root._giftPopupSub =
            screen->addEventListener(tarnwick::ui::AnimPopupEvent::POPUP_CLOSE, [weak](rt::Event&) {
                if (auto again = weak.lock()) (*again)->_giftPopupIsShown = false;
            });
    };
    services::FacebookService::instance().CheckPermissionAndShowRequest(
        services::FacebookPermissions::PERMISSION_TYPE_USER_FRIENDS, open, open);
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
    _subs += stage.addEventListener(rt::Event::RESIZE, [this](rt::Event&) {
        ResolutionTracker::setStageSize(_env.stage->stageWidth(), _env.stage->stageHeight());
    });
    _display->addChild(_isoLayer);
    _display->addChild(_hogLayer);
    _display->addChild(_uiLayer);
    _display->addChild(_popupLayer);
    _layersReady = true;
    if (_loaderLibrary && !_loadingScreen) onLibraryLoaded(_loaderLibrary);
}

void QLMStage::setupConsole() {
    auto* client = halcyra::platform::P2::instance().platform();
    std::string base = client ? client->baseUrl() : std::string();
    QLMConfig::DEBUG_MODE = base.find("-dev") != std::string::npos || base.find("-qa") != std::string::npos;
    auto& console = tarnwick::debug::Console::instance();
    console.init("Quillmere - " + std::string(QLMConfig::VERSION) + "\n" + BUILD_STAMP);
    console.setEnabled(QLMConfig::DEBUG_MODE);
    if (QLMConfig::DEBUG_MODE) console.attach(*_env.stage);
    // The frame statistics, for debug builds only.
    _env.stage->setShowStats(QLMConfig::DEBUG_MODE);
    _env.stage->setBackgroundColor(0x000000);
}

void QLMStage::onLibraryLoaded(std::shared_ptr<rt::anim::Library> library) {
    _loaderLibrary = std::move(library);
    tarnwick::ui::UiLibraries::setLibrary(std::string(QLMPopupManager::LOADER_LIBRARY), _loaderLibrary);
    if (!_layersReady) return;  // held until the layers exist
    if (!_loadingScreen) {
        if (_env.loadingScreen) {
            _loadingScreen = _env.loadingScreen(*this, _loaderLibrary);
        } else if (_loaderLibrary->hasSymbol("LoadingScreen")) {
            std::weak_ptr<QLMStage*> weak = _self;
            popups::NewspaperPopup::Neighbours paper;
            paper.loadingScreen = []() -> ui::QLMLoadingScreen* {
                auto* screen = dynamic_cast<LibraryLoadingScreen*>(_loadingScreen.get());
                return screen ? &screen->screen() : nullptr;
            };
            paper.shopShop = [weak](const std::string& objectId) {
                if (auto self = weak.lock()) (*self)->shopShop(objectId);
            };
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
    if (cover->parent()) cover->removeFromParent();
    _display->addChildAt(cover, _display->getChildIndex(_popupLayer.get()));
    _loadingScreen->start("init");
}

// ------------------------------------------------------------------ root operations

rt::DisplayObject* QLMStage::getButton(const std::string& name) const {
    if (_qlmhog && _qlmhog->hud()) {
        if (auto* hud = dynamic_cast<hog::HiddenObjectHUD*>(_qlmhog->hud())) {
            if (auto* b = hud->getButton(name)) return b->asset().get();
        } else if (auto* b = findNamed(_qlmhog->hud()->displayObject().get(), name)) {
            return b;
        }
    }
    if (isoHUD)
        if (auto b = isoHUD->getButton(name)) return b.get();
    if (!QLMPopupManager::exists()) return nullptr;
    auto& popups = QLMPopupManager::instance();
    if (auto& popup = popups.currentPopup())
        if (auto* b = popup->getButton(name)) return b->asset().get();
    if (auto* bar = popups.currentTopBar())
        if (auto* b = bar->getButton(name)) return b->asset().get();
    return nullptr;
}

void QLMStage::disableButtons() {
    if (isoHUD) isoHUD->disableButtons();
    if (isoGame && isoGame->isoEngine()) isoGame->isoEngine()->disabled = true;
    if (_qlmhog && _qlmhog->hud()) _qlmhog->hud()->disableButtons();
    if (!QLMPopupManager::exists()) return;
    auto& popups = QLMPopupManager::instance();
    if (auto& popup = popups.currentPopup()) popup->disableButtons();
    if (auto* bar = popups.currentTopBar()) bar->disableButtons();
}

void QLMStage::enableButtons() {
    if (isoHUD) isoHUD->enableButtons();
    if (isoGame && isoGame->isoEngine()) isoGame->isoEngine()->disabled = false;
    if (_qlmhog && _qlmhog->hud()) _qlmhog->hud()->enableButtons();
    if (!QLMPopupManager::exists()) return;
    auto& popups = QLMPopupManager::instance();
    if (auto& popup = popups.currentPopup()) popup->enableButtons();
    if (auto* bar = popups.currentTopBar()) bar->enableButtons();
}

void QLMStage::toggleFullscreen() {
    if (VERSION != FACEBOOK) return;
    auto& stage = *_env.stage;
    stage.setFullScreenState(stage.fullScreenState() == rt::FullScreenState::Normal
                                 ? rt::FullScreenState::FullScreen
                                 : rt::FullScreenState::Normal);
}

void QLMStage::restart() {
    disposeTutorial();
    if (_loadingScreen) _loadingScreen->reload();
    _curSceneSelectEvent.reset();
    _sessionSubs.clear();
    _loginExpirySub.cancel();
    model::UserManager::instance().setUser(std::nullopt);
    if (_isoLayer) _isoLayer->setVisible(true);
    if (_uiLayer) _uiLayer->setVisible(true);
    tarnwick::iso::IsoTileView::clearBitmapCache();
    tarnwick::sound::SoundManager::instance().stopSound("ISO_MUSIC", false);
    if (QLMPopupManager::exists()) QLMPopupManager::instance().dispose();
    data::SceneLibrary::instance().dispose();
    _hudSubs.clear();
    _sceneLoaderSub = {};
    _sceneClosedSub = {};
    _replaySub = {};
    _loadingCloseSub = {};
    _isoReloadSub = {};
    _entryPlaySub = {};
    _entryCloseSub = {};
    _mapSelectSub = {};
    _mapCloseSub = {};
    _initialAssetsSub = {};
    _initialProgressSub = {};
    _librariesSub = {};
    _sceneProgressSub = {};
    if (isoGame) isoGame->dispose();
    isoGame.reset();
    if (_hogEntryScreen) _hogEntryScreen->dispose();
    _hogEntryScreen.reset();
    if (_qlmhog) _qlmhog->dispose();
    _qlmhog.reset();
    if (isoHUD) isoHUD->dispose();
    isoHUD.reset();
    if (tarnwick::iso::TileAssetProvider::exists()) tarnwick::iso::TileAssetProvider::instance().dispose();
    _questSub = {};
    _offerSubs.clear();
    if (_questHost) _questHost->reset();
    if (_questEngine) _questEngine->dispose();
    _questEngine.reset();
    _questWorld.reset();
    for (auto* layer : std::initializer_list<rt::DisplayObjectContainer*>{_isoLayer.get(), _uiLayer.get(),
                                                                          _popupLayer.get(), _hogLayer.get()})
        if (layer) layer->removeChildren(0, -1, true);
    initCounter = 2;
    _startInHogCount = 2;
    _loadingIntoTheTutorial = false;
    halcyra::platform::P2::instance().setUserData(std::nullopt);
    makePlatformClient();
    auto& loader = GlobalLoader::instance();
    loader.stop();
    for (const char* group : {"iso", "hog", "permanent_notNeededForTut"}) loader.releaseAssets(group);
    tarnwick::ui::StageContext::juggler().purge();
    if (_loadingScreen) _loadingScreen->show();
}

// ------------------------------------------------------------------ game login

void QLMStage::baseHandlePlatformLogin() {
    auto& p2 = halcyra::platform::P2::instance();
    p2.initProviders(VERSION);
    if (p2.session()) {
        trace("the platform is connected");
        beginGameLogin();
    }
}

void QLMStage::beginGameLogin() {
    auto& p2 = halcyra::platform::P2::instance();
    const auto& session = p2.session();
    if (!session) return;
    retry = 3;
    auto& analytics = tarnwick::analytics::Analytics::instance();
    if (p2.userId()) analytics.setUserID(*p2.userId());
    analytics.track({{"category", "Player"}, {"action", "Login"}});
    analytics.setProperty({{"Last Event", "Login"}});
    std::weak_ptr<QLMStage*> weak = _self;
    services::DatabaseService::instance().call(
        "login",
        [weak](const rt::Value& result, const services::DatabaseOperation& op) {
            if (auto self = weak.lock()) (*self)->handleGameLogin(result, op);
        },
        session->sessionKey.value_or(std::string()), session->nonce, VERSION);
}

void QLMStage::handleGameLogin(const rt::Value& result, const services::DatabaseOperation& operation) {
    std::string code = services::DatabaseService::errorCodeOf(result);
    auto& loc = tarnwick::utils::Localization::instance();
    if (code != "NONE") {
        auto status = services::DatabaseService::statusOf(result);
        std::string message = status ? status->getErrorMsg() : std::string();
        if (retry > 0) {
            --retry;
            std::weak_ptr<QLMStage*> weak = _self;
            services::DatabaseService::instance().sendPreviousOperation(
                std::make_shared<services::DatabaseOperation>(operation),
                [weak](const rt::Value& r, const services::DatabaseOperation& op) {
                    if (auto self = weak.lock()) (*self)->handleGameLogin(r, op);
                });
        } else {
            showLoadingError(loc.getString("LOGIN_FAILED_ERROR"), message);
            onGameLoginFailed();
        }
        // Once, however many logins fail before the next restart.
        if (!_loginExpirySub.active())
            _loginExpirySub = halcyra::platform::P2::instance().addEventListener(
                halcyra::platform::P2::PLATFORM_SESSION_EXPIRED, [this](rt::Event&) { reloadGame(); });
        return;
    }
    if (auto status = services::DatabaseService::statusOf(result))
        QLMConfig::SERVER_VERSION = status->getVersion();
    rt::Value record = result.isObject() ? result.get("data") : rt::Value();
    if (!rt::isRecord<persist::RemoteUser>(record)) {
        showLoadingError(loc.getString("LOGIN_FAILED_ERROR"), std::string("no player record"));
        return;
    }
    rememberUser(record);
    onAssetListsLoaded();
    auto& p2 = halcyra::platform::P2::instance();
    if (p2.platform() && p2.platform()->sessionKey())
        p2.fetchExtraData();
    else if (auto* u = model::UserManager::instance().user())
        u->thumbnailPhotoUrl = u->photoUrl;
    auto& analytics = tarnwick::analytics::Analytics::instance();
    if (auto* u = model::UserManager::instance().user()) {
        if (QLMConfig::DEBUG_MODE) {
            analytics.removeTrackers();
        } else {
            analytics.setBlacklist(ANALYTICS_BLACKLIST);
            analytics.removeIfOnBlacklist(u->socialId);
        }
    }
    std::weak_ptr<QLMStage*> weak = _self;
    services::DatabaseService::instance().call("messageCenterInitialize", [weak](const rt::Value& r) {
        auto self = weak.lock();
        if (!self) return;
        if (services::DatabaseService::errorCodeOf(r) == "NONE") {
            data::MessageLibrary::instance().removeAllMessages();
            data::MessageLibrary::instance().importMessages(r.isObject() ? r.get("data") : rt::Value());
        }
        services::DatabaseService::instance().call("getStaffingRequirements", [weak](const rt::Value& s) {
            auto again = weak.lock();
            if (!again) return;
            if (services::DatabaseService::errorCodeOf(s) == "NONE")
                data::StaffingLibrary::instance().setReqs(s.isObject() ? s.get("data") : rt::Value());
            (*again)->checkInit();
        });
    });
    listenForOffers();
    listenForSessionExpiry();
    dispatchEventWith(PLATFORM_LOGIN);
}

void QLMStage::listenForOffers() {
    using halcyra::platform::OfferEvent;
    _offerSubs.clear();
    auto& offers = halcyra::platform::P2::instance().offerManager();
    // Provider and price of the handler that raised the event, for analytics.
    auto describe = [](const OfferEvent& e, tarnwick::core::Props props) {
        props["label"] = "Energy";
        if (auto handler = e.offerHandler()) {
            props["provider"] = handler->name();
            props["cpm"] = handler->weight();
        }
        return props;
    };
    _offerSubs += offers.addEventListener(OfferEvent::PROMO_LAUNCHED, [describe](rt::Event& e) {
        tarnwick::analytics::Analytics::instance().track(describe(
            static_cast<OfferEvent&>(e), {{"category", "Game"}, {"action", "Incentivized Ad Shown"}}));
    });
    _offerSubs += offers.addEventListener(OfferEvent::PROMO_RESULT, [describe](rt::Event& e) {
        auto& offer = static_cast<OfferEvent&>(e);
        const rt::Value& data = offer.obj().isObject() ? offer.obj().get("data") : rt::Value();
        if (!data.isObject() || data.get("result").toString() != "OK") return;
        tarnwick::analytics::Analytics::instance().track(
            describe(offer, {{"category", "Game"}, {"action", "Incentivized Ad Redeemed"}}));
        popups::DodevedoroRewardPopup::redeemOfferToken(data.get("token").toString());
    });
    _offerSubs += offers.addEventListener(OfferEvent::PROMO_CLOSED, [](rt::Event&) {
        halcyra::platform::P2::instance().offerManager().getPromos();
    });
}

std::optional<int64_t> QLMStage::socialRequestNumber(const rt::Value& parameters) {
    if (!parameters.isObject()) return std::nullopt;
    const rt::Value& value = parameters.get("socreq");
    if (value.isNumber()) {
        double n = value.toNumber();
        if (!std::isfinite(n) || n < 0 || n > 2147483647.0) return std::nullopt;
        return static_cast<int64_t>(n);
    }
    if (!value.isString()) return std::nullopt;
    std::string text = value.toString();
    if (text.empty() || text.size() > 10 ||
        !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    int64_t n = std::stoll(text);
    if (n > 2147483647) return std::nullopt;
    return n;
}

void QLMStage::showSocialRequest(int64_t requestNumber) {
    auto popup = std::make_shared<popups::SocialRequestPopup>(requestNumber);
    QLMPopupManager::instance().showAtDeepest(popup);
}

void QLMStage::rememberUser(const rt::Value& record) {
    auto& users = model::UserManager::instance();
    users.setTicker(_env.ticker);
    users.setUser(model::User::fromRemoteUser(rt::fromValue<persist::RemoteUser>(record)));
    if (QLMConfig::DEBUG_MODE) setupUserCheats();
    auto* user = users.user();
    auto& sounds = tarnwick::sound::SoundManager::instance();
    if (user->sfxMuted) sounds.mute(tarnwick::sound::SoundTypes::SFX);
    if (user->musicMuted) sounds.mute(tarnwick::sound::SoundTypes::MUSIC);
    tarnwick::analytics::Analytics::instance().track(
        {{"category", "Game"},
         {"action", user->tutorialComplete ? "Returning Load Start" : "First Time Load Start"}});
}

void QLMStage::showLoadingError(const std::optional<std::string>& title,
                                const std::optional<std::string>& message) {
    if (_loaderLibrary && _layersReady) {
        if (_loadingScreen) _loadingScreen->signalLoadComplete();
        QLMPopupManager::instance().showPopup(std::make_shared<popups::LoadingErrorPopup>(title, message));
        return;
    }
    std::string alert = title && !title->empty() ? *title : std::string("ERROR LOADING, PLEASE REFRESH");
    trace("alert: " + alert);
    if (_env.device) _env.device->showAlert(alert, "");
}

// ------------------------------------------------------------------ post-login

void QLMStage::onAssetListsLoaded() {
    auto* user = model::UserManager::instance().user();
    if (!user) return;
    if (_loaderLibrary && !user->tutorialComplete) --_startInHogCount;
    tarnwick::sound::SoundManager::instance().stopSound("HO_PEACEFUL", false);
    if (_loadingScreen) _loadingScreen->loadTipXML();
    auto& loader = GlobalLoader::instance();
    auto& scenes = data::SceneLibrary::instance();
    if (!scenes.loaded())
        if (auto doc = loader.getXml("HOG_SCENE_XML")) scenes.loadSceneXml(*doc);
    bool needs = false;
    // A returning player, and one whose tutorial is over though no quest is completed yet (the
    // game closed before the first claim): the town's shop and popups need these groups.
    if (!user->completedQuestsAtLoginTime.empty() || user->tutorialComplete) {
        needs = loader.requireAssets("iso") || needs;
        needs = loader.requireAssets("permanent_notNeededForTut") || needs;
    }
    needs = loader.requireAssets("permanent") || needs;
    if (needs) {
        _initialAssetsSub = loader.addEventListener(GlobalLoader::COMPLETE, [this](rt::Event&) {
            onInitialAssetsLoaded();
            // A batch that left no processing job raises no LOADING_COMPLETE: count the join now.
            later(0, [this] {
                if (_librariesSub.active() && GlobalLoader::instance().processingCount() == 0)
                    onAnimLibrariesLoaded();
            });
        });
        _initialProgressSub = loader.addEventListener(GlobalLoader::PROGRESS, [this](rt::Event&) {
            if (_loadingScreen) _loadingScreen->setProgress(loadedRatio());
        });
        _librariesSub = loader.addEventListener(AssetManagerEvent::LOADING_COMPLETE,
                                                [this](rt::Event&) { onAnimLibrariesLoaded(); });
        loader.autoProcessAssets = true;
        loader.start();
    }
    if (_loadingScreen) {
        _loadingScreen->setProgress(0);
        if (user->tutorialComplete)
            _loadingScreen->start("iso");
        else
            _loadingScreen->start("hog", std::string(FIRST_SCENE));
    }
    if (!needs) {
        onInitialAssetsLoaded();
        onAnimLibrariesLoaded();
    }
}

void QLMStage::onInitialAssetsLoaded() {
    _initialAssetsSub = {};
    _initialProgressSub = {};
    auto& loader = GlobalLoader::instance();
    if (auto config = loader.getXml("CONFIG")) QLMConfig::loadConfiguration(*config);
    ui::ScreenHeaderFont::registerFrom(loader);
    tarnwick::iso::TileAssetProvider::AtlasMaps = splitCommas(QLMConstants::ISO_SHEETS);
    if (auto staffing = loader.getXml("STAFFING_XML"))
        data::StaffingLibrary::instance().setStaffingXml(*staffing);
    if (_loadingScreen) _loadingScreen->loadTipXML();
    auto& scenes = data::SceneLibrary::instance();
    if (!scenes.loaded())
        if (auto doc = loader.getXml("HOG_SCENE_XML")) scenes.loadSceneXml(*doc);
    if (auto items = loader.getXml("ITEMS_XML")) data::ItemLibrary::instance().loadItemXml(*items);
    if (auto packs = loader.getXml("PACKS_XML")) data::ItemLibrary::instance().loadPackXml(*packs);
    if (auto expansions = loader.getXml("EXPANSIONS_XML"))
        data::ExpansionLibrary::instance().loadExpansionXml(*expansions);
    handOverTutorialScript();
}

void QLMStage::onAnimLibrariesLoaded() {
    if (!_librariesSub.active() && initCounter <= 0) return;
    _librariesSub = {};
    checkInit();
}

void QLMStage::checkInit() {
    if (--initCounter == 0) init();
}

void QLMStage::init() {
    auto& users = model::UserManager::instance();
    auto* user = users.user();
    if (!user) return;
    trace("Initializing The Game!");
    users.init();
    setCohort();
    _questWorld = std::make_unique<GameQuestWorld>([this] { return _env.ticker->nowMs(); });
    _questEngine =
        std::make_shared<quest::QLMQuestEngine>(std::make_unique<quest::QLMActionResolver>(), *_questWorld);
    try {
        _questEngine->loadScript();
        if (QLMConfig::RESET_QUESTS || !user->tutorialComplete) {
            user->completedQuestsAtLoginTime.clear();
            user->questActions.clear();
            pugi::xml_document empty;
            _questEngine->loadSavedState(empty);
        } else {
            _questEngine->loadSavedStateText(user->story ? user->story->storyXml : std::string());
        }
        _questEngine->enableListeners();
    } catch (const std::exception& e) {
        trace(std::string("the quest scripts could not be loaded: ") + e.what());
    }
    _questSub = tarnwick::quest::QuestDispatcher::instance().addEventListener(
        tarnwick::quest::QuestStateEvent::QUEST_STATE_CHANGE, [this](rt::Event& e) {
            auto& state = static_cast<tarnwick::quest::QuestStateEvent&>(e);
            std::string text;
            if (state.state) {
                struct Writer : pugi::xml_writer {
                    std::string* out;
                    void write(const void* data, size_t size) override {
                        out->append(static_cast<const char*>(data), size);
                    }
                } writer;
                writer.out = &text;
                state.state->save(writer, "", pugi::format_raw);
            }
            saveStoryProgress(text);
        });
    _sessionSubs += users.addEventListener(events::UserEvent::LEVEL_UP, [this](rt::Event&) { onLevelUp(); });
    isoGame = std::make_shared<iso::QLMStageIsoCanvas>(*_env.stage, townHooks());
    auto& analytics = tarnwick::analytics::Analytics::instance();
    if (!user->tutorialComplete) {
        analytics.track({{"category", "Game"}, {"action", "First Time Load Complete"}});
        if (--_startInHogCount == 0) startInHOG();
    } else {
        buildTown();
        analytics.track(
            {{"category", "Game"}, {"action", "Returning Load Complete"}, {"firstLoad", "false"}});
        std::time_t now = static_cast<std::time_t>(_env.ticker->nowMs() / 1000);
        std::tm local{};
        localtime_r(&now, &local);
        analytics.setUserProperty(
            {{"Last Session", std::to_string(local.tm_mday) + "/" + std::to_string(local.tm_mon + 1) + "/" +
                                  std::to_string(local.tm_year + 1900)}});
        analytics.incrementUserProperty({{"Sessions Played", "1"}});
        popups::InkAndConfirmationPopups::showPlatformRewardIfDue(*user);
        if (QLMConfig::START_QUESTS && _questEngine) _questEngine->enableActions();
        tarnwick::sound::SoundManager::instance().playMusic("ISO_MUSIC", 0, std::numeric_limits<int>::max());
        _loadingCloseSub =
            _loadingScreen ? _loadingScreen->events().addEventListener(RootLoadingScreen::LOAD_SCREEN_CLOSED,
                                                                       [this](rt::Event&) {
                                                                           _loadingCloseSub = {};
                                                                           getDailySale(std::nullopt);
                                                                       })
                           : rt::Subscription{};
        if (_loadingScreen) _loadingScreen->signalLoadComplete();
        analytics.track({{"category", "Game"}, {"action", "ISO World Loaded"}});
        if (auto request = socialRequestNumber(startParameters())) showSocialRequest(*request);
    }
    std::weak_ptr<QLMStage*> weak = _self;
    services::DatabaseService::instance().call("getSales", [weak](const rt::Value& r) {
        if (!weak.lock()) return;
        if (services::DatabaseService::errorCodeOf(r) == "NONE")
            data::SalesItemsLibrary::instance().setSalesItems(r.isObject() ? r.get("data") : rt::Value());
    });
    auto& p2 = halcyra::platform::P2::instance();
    if (p2.userId())
        p2.getBuyableItems([weak](const std::vector<halcyra::platform::BuyableItem>& items) {
            if (!weak.lock()) return;
            std::vector<data::BuyableItem> list;
            for (const auto& i : items)
                list.push_back({i.name, i.salePercent, static_cast<double>(i.baseCost)});
            data::ItemLibrary::instance().setBuyableItems(list);
        });
    dispatchEventWith(INITIAL_LOAD_FINISHED);
    users.checkUnredeemedPurchases();
}

iso::QLMStageIsoCanvas::Hooks QLMStage::townHooks() {
    iso::QLMStageIsoCanvas::Hooks hooks;
    hooks.showVisitReward = popups::SocialScreens::showVisitReward;
    // The town's name on the HUD of the moment: the friend's on a visit, the player's at home.
    std::weak_ptr<QLMStage*> weak = _self;
    hooks.setTownName = [weak](const std::string& name) {
        auto self = weak.lock();
        if (self && (*self)->isoHUD && (*self)->isoHUD->topCenter())
            (*self)->isoHUD->topCenter()->setTownTxt(name);
    };
    // The terrain every town stands on: the gray map of the permanent group.
    hooks.grayMap = []() -> std::shared_ptr<tarnwick::iso::IsoWorld> {
        auto doc = GlobalLoader::instance().getXml("GRAY_MAP");
        if (!doc) return nullptr;
        try {
            return tarnwick::iso::IsoWorld::parse(doc->document_element());
        } catch (const std::exception& e) {
            QLMConfig::traceString(std::string(TAG) + "the gray map could not be read: " + e.what());
            return nullptr;
        }
    };
    return hooks;
}

void QLMStage::buildTown() {
    auto& loader = GlobalLoader::instance();
    auto config = loader.getXml("ISO_CONFIG_XML");
    auto tiles = loader.getXml("ISO_TILES_XML");
    auto objects = loader.getXml("ISO_OBJECTS_XML");
    if (config) tarnwick::iso::IsoConfig::instance().loadConfig(config->document_element());
    auto& lib = tarnwick::iso::IsoTileLibrary::instance();
    if (tiles) {
        auto root = tiles->document_element();
        auto& factory = tarnwick::iso::IsoEngine::tileFactory();
        for (auto type : root.children("TileType")) {
            std::string typeId = type.attribute("id").as_string();
            lib.addTypeInfo(
                std::make_shared<tarnwick::iso::IsoTypeInfo>(typeId, type.attribute("source").as_string()));
            for (auto tile : type.children("IsoTile")) lib.addTileInfo(factory.getTileInfo(typeId, tile));
        }
        if (lib.hasTileInfo(root.attribute("defaultTile").as_string()))
            lib.setDefaultTile(lib.getTileInfo(root.attribute("defaultTile").as_string()));
    }
    if (objects) {
        auto root = objects->document_element();
        lib.addTypeInfo(
            std::make_shared<tarnwick::iso::IsoTypeInfo>("object", root.attribute("source").as_string()));
        for (auto tile : root.children("IsoTile"))
            lib.addTileInfo(iso::QLMIsoObjectTileInfo::Parse("object", tile));
    }
    if (!isoGame) isoGame = std::make_shared<iso::QLMStageIsoCanvas>(*_env.stage, townHooks());
    reinstantiateHud();
    try {
        isoGame->Init();
    } catch (const std::exception& e) {
        trace(std::string("the town could not be built: ") + e.what());
    }
    attachHudToTown();
    _isoLayer->addChild(isoGame->asset());
    if (isoHUD) isoHUD->refresh();
}

void QLMStage::saveStoryProgress(const std::string& state) {
    if (auto* user = model::UserManager::instance().user()) {
        if (!user->story) user->story = persist::Story{};
        user->story->storyXml = state;
    }
    services::DatabaseService::instance().call("updateStoryProgress", nullptr, state);
}

std::string QLMStage::cohortOf(std::optional<int64_t> creationMs, int64_t nowMs) {
    // Calendar days in local time: a day of 23 or 25 hours under daylight saving is one day.
    std::time_t created = static_cast<std::time_t>((creationMs ? *creationMs : nowMs) / 1000);
    if ((creationMs ? *creationMs : nowMs) < 0 && (creationMs ? *creationMs : nowMs) % 1000) --created;
    std::tm local{};
    localtime_r(&created, &local);
    auto civilDays = [](int y, unsigned m, unsigned d) {
        y -= m <= 2;
        const int era = (y >= 0 ? y : y - 399) / 400;
        const unsigned yoe = static_cast<unsigned>(y - era * 400);
        const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
        const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
        return era * 146097 + static_cast<int>(doe) - 719468;
    };
    int reference = civilDays(2014, 1, 6);
    int day = civilDays(local.tm_year + 1900, static_cast<unsigned>(local.tm_mon + 1),
                        static_cast<unsigned>(local.tm_mday));
    int days = day - reference;
    int weeks = days >= 0 ? days / 7 : -((-days + 6) / 7);
    int monday = reference + weeks * 7;
    // Back from days to a date.
    int z = monday + 719468;
    const int era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    int y = static_cast<int>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    y += m <= 2;
    return std::to_string(m) + "/" + std::to_string(d) + "/" + std::to_string(y);
}

void QLMStage::setCohort() {
    auto* user = model::UserManager::instance().user();
    std::optional<int64_t> created;
    if (user && user->createdDate) created = static_cast<int64_t>(user->createdDate->ms);
    std::string cohort = cohortOf(created, static_cast<int64_t>(_env.ticker->nowMs()));
    auto& analytics = tarnwick::analytics::Analytics::instance();
    analytics.setPermanentProperty({{"Cohort", cohort}});
    analytics.setUserProperty({{"Cohort", cohort}});
}

// ------------------------------------------------------------------ the tutorial's first scene

void QLMStage::startInHOG() {
    const auto* scene = firstScene();
    if (!scene) {
        trace("the first scene is not in the catalogue");
        return;
    }
    _loadingIntoTheTutorial = true;
    SceneSelectEvent request(SceneSelectEvent::PLAY_SCENE, *scene, "FIND");
    _curSceneSelectEvent.reset();
    startSceneLoad(request, FIRST_SCENE_OBJECTS);
    services::DatabaseService::instance().call("startScene", nullptr, std::string(FIRST_SCENE));
    model::UserManager::instance().handleScenePlay(*scene);
}

void QLMStage::loadingScreenToTutorial() {
    _loadingCloseSub = {};
    try {
        if (auto cover = GlobalLoader::instance().getAnimAsset("HOG_GUI", "blackPlaceholder")) {
            cover->setWidth(static_cast<float>(_env.stage->stageWidth()));
            cover->setHeight(static_cast<float>(_env.stage->stageHeight()));
            cover->setX(0);
            cover->setY(0);
            cover->setAlpha(0);
            _display->addChild(cover);
            std::weak_ptr<rt::DisplayObject> weakCover = cover;
            later(1, [weakCover] {
                if (auto c = weakCover.lock()) c->removeFromParent(true);
            });
        }
    } catch (const std::exception&) {
        trace("no cover for the tutorial's start");
    }
    tarnwick::analytics::Analytics::instance().track(
        {{"category", "Tutorial"}, {"action", "Tutorial Start"}});
    startTutorial();
    auto& loader = GlobalLoader::instance();
    loader.autoProcessAssets = false;
    loader.requireAssets("iso");
    loader.start();
}

// ------------------------------------------------------------------ the tutorial

void QLMStage::handOverTutorialScript() {
    _tutorialScript = GlobalLoader::instance().getText("TUTORIAL");
    if (!_tutorialScript) trace("no tutorial script among the initial assets");
}

void QLMStage::startTutorial() {
    if (!_tutorialScript) {
        trace("no tutorial script: the first scene plays unguided");
        return;
    }
    try {
        tutorial::TutorialController::startTutorial(*_tutorialScript,
                                                    std::make_shared<RootTutorialWorld>(*_env.stage));
    } catch (const std::exception& e) {
        // A broken script leaves no half-started tutorial behind: the game goes on unguided.
        trace(std::string("the tutorial could not start: ") + e.what());
        disposeTutorial();
    }
}

void QLMStage::disposeTutorial() {
    if (tutorial::TutorialController::exists()) tutorial::TutorialController::instance().dispose();
}

// ------------------------------------------------------------------ the scene road

void QLMStage::startSceneLoad(const SceneSelectEvent& request,
                              std::optional<std::vector<std::string>> objects) {
    _isoLayer->setVisible(false);
    _uiLayer->setVisible(false);
    if (_loadingScreen) _loadingScreen->setProgress(0);
    // An empty factory leaves the controller its own scene HUD.
    _qlmhog = std::make_shared<hog::QLMHOGCanvasController>(*this, _env.sceneHud, _env.ticker);
    auto& loader = GlobalLoader::instance();
    // Before the controller's own listener, so that this step runs first.
    _sceneLoaderSub =
        loader.addEventListener(AssetManagerEvent::LOADING_COMPLETE, [this](rt::Event&) { onSceneLoaded(); });
    _sceneProgressSub = loader.addEventListener(GlobalLoader::PROGRESS, [this](rt::Event&) {
        if (_loadingScreen) _loadingScreen->setProgress(loadedRatio());
    });
    hog::SceneSelection selection{request.scene(), request.gameMode()};
    _qlmhog->loadScene(selection, std::move(objects));
    if (_qlmhog) _hogLayer->addChild(_qlmhog->asset());
}

void QLMStage::onSceneSelected(const SceneSelectEvent& request) {
    tarnwick::sound::SoundManager::instance().stopSound("ISO_MUSIC", false);
    _curSceneSelectEvent =
        std::make_unique<SceneSelectEvent>(request.type(), request.scene(), request.gameMode());
    tarnwick::sound::SoundManager::instance().playSound("HOG_LOADER", tarnwick::sound::SoundTypes::SFX);
    std::optional<std::vector<std::string>> objects;
    if (tutorialActive()) objects = TUTORIAL_SCENE_OBJECTS;
    startSceneLoad(request, std::move(objects));
}

void QLMStage::onSceneLoaded() {
    _sceneLoaderSub = {};
    _sceneProgressSub = {};
    if (!_qlmhog) return;
    _sceneClosedSub = _qlmhog->addEventListener(hog::QLMHOGCanvasController::HOG_CLOSED, [this](rt::Event&) {
        // Disposing the controller inside its own dispatch is left to the next frame.
        later(0, [this] { onSceneClosed(); });
    });
    _replaySub = _qlmhog->addEventListener(hog::QLMHOGCanvasController::ON_REPLAY,
                                           [this](rt::Event&) { later(0, [this] { onHOGReplay(); }); });
    if (_curSceneSelectEvent) {
        _qlmhog->hudContainer()->setVisible(false);
        if (_loadingScreen)
            _loadingCloseSub = _loadingScreen->events().addEventListener(
                RootLoadingScreen::LOAD_SCREEN_CLOSED, [this](rt::Event&) { loadingScreenToHOG(); });
    } else if (_loadingIntoTheTutorial) {
        _loadingIntoTheTutorial = false;
        if (_loadingScreen)
            _loadingCloseSub = _loadingScreen->events().addEventListener(
                RootLoadingScreen::LOAD_SCREEN_CLOSED, [this](rt::Event&) { loadingScreenToTutorial(); });
    }
    if (_loadingScreen) _loadingScreen->signalLoadComplete();
}

void QLMStage::loadingScreenToHOG() {
    _loadingCloseSub = {};
    if (!_curSceneSelectEvent) return;
    // The scene's interface library that failed to load leaves the loading-error notice alone on
    // the screen: nothing is built from what is missing.
    auto& loader = GlobalLoader::instance();
    if (!loader.hasAnimLibrary("HOG_GUI") && !tarnwick::ui::UiLibraries::library("HOG_GUI")) {
        trace("the scene interface library is missing: no entry screen");
        return;
    }
    _hogEntryScreen = std::make_shared<hog::HOGEntryScreen>(*_curSceneSelectEvent);
    _entryCloseSub = _hogEntryScreen->addEventListener(
        hog::HOGEntryScreen::ON_CLOSE, [this](rt::Event&) { later(0, [this] { onHogEntryClose(); }); });
    _entryPlaySub = _hogEntryScreen->addEventListener(hog::HOGEntryScreen::ON_PLAY,
                                                      [this](rt::Event&) { onHogEntryPlay(); });
    QLMPopupManager::instance().showPopup(_hogEntryScreen);
}

namespace {

// The scene HUD's power-ups show what the player holds now (the entry screen sells them).
void refreshPowerupCounts(hog::QLMHOGCanvasController& controller) {
    auto* hud = dynamic_cast<hog::HiddenObjectHUD*>(controller.hud());
    if (!hud) return;
    if (auto* b = hud->multiplierPowerup()) b->updateQuantity();
    if (auto* b = hud->swapperPowerup()) b->updateQuantity();
    if (auto* b = hud->magnifyingGlassPowerup()) b->updateQuantity();
}

}  // namespace

void QLMStage::onHogEntryPlay() {
    if (!_qlmhog) return;
    _qlmhog->hudContainer()->setVisible(true);
    refreshPowerupCounts(*_qlmhog);
    tarnwick::sound::SoundManager::instance().playSound("HOG_START", tarnwick::sound::SoundTypes::SFX);
}

void QLMStage::onHogEntryClose() {
    onSceneClosed();
}

void QLMStage::onHOGReplay() {
    if (!_qlmhog) return;
    hog::SceneSelection selection = _qlmhog->selectEvent();
    _sceneClosedSub = {};
    _replaySub = {};
    _qlmhog->dispose();
    _qlmhog.reset();
    _hogLayer->removeChildren(0, -1, true);
    SceneSelectEvent request(SceneSelectEvent::PLAY_SCENE, selection.scene, selection.gameMode);
    _curSceneSelectEvent.reset();
    std::optional<std::vector<std::string>> objects;
    if (tutorialActive()) objects = TUTORIAL_SCENE_OBJECTS;
    startSceneLoad(request, std::move(objects));
    _curSceneSelectEvent.reset();
}

void QLMStage::onSceneClosed() {
    _sceneClosedSub = {};
    _replaySub = {};
    _sceneLoaderSub = {};
    _sceneProgressSub = {};
    if (_qlmhog) _qlmhog->dispose();
    _qlmhog.reset();
    _hogLayer->removeChildren(0, -1, true);
    auto& loader = GlobalLoader::instance();
    loader.autoProcessAssets = true;
    if (_loadingScreen) {
        _loadingScreen->setProgress(0);
        _loadingScreen->start("iso");
    }
    tarnwick::iso::IsoTileView::clearBitmapCache();
    if (loader.requireAssets("iso")) {
        // Processing jobs end in LOADING_COMPLETE; a batch that left none to do ends at its COMPLETE.
        _isoReloadSub =
            loader.addEventListener(AssetManagerEvent::LOADING_COMPLETE, [this](rt::Event&) { reloadIso(); });
        _isoQueueSub = loader.addEventListener(GlobalLoader::COMPLETE, [this](rt::Event&) {
            _isoQueueSub = {};
            later(0, [this] {
                if (_isoReloadSub.active() && GlobalLoader::instance().processingCount() == 0) reloadIso();
            });
        });
        loader.start();
    }
    if (_hogEntryScreen) {
        _entryCloseSub = {};
        _entryPlaySub = {};
        // A screen the popup manager still shows (closing itself) is disposed by the manager.
        auto& popups = QLMPopupManager::instance();
        const auto& queue = popups.popupQueue();
        bool shown = popups.currentPopup() == _hogEntryScreen ||
                     std::find(queue.begin(), queue.end(), _hogEntryScreen) != queue.end();
        if (!shown) _hogEntryScreen->dispose();
        _hogEntryScreen.reset();
    }
    _curSceneSelectEvent.reset();
    if (!_isoReloadSub.active()) reloadIso();
}

void QLMStage::reloadIso() {
    _isoReloadSub = {};
    _isoQueueSub = {};
    auto& analytics = tarnwick::analytics::Analytics::instance();
    bool firstTown = false;
    if (isoGame && isoGame->isoEngine()) {
        reinstantiateHud();
        auto& engine = *isoGame->isoEngine();
        // The boundaries are made anew (which centres the view) before the limits have the last word.
        engine.recalculateViewBoundaries();
        engine.enforceWorldLimits();
        engine.reloadTextures();
        dispatchEventWith(ISO_REACTIVATE);
        dispatchEventWith(ISO_ASSETS_RELOADED);
        popups::ScreenNeighbours::instance().dispatchEventWith(ISO_ASSETS_RELOADED);
        analytics.track({{"category", "Game"}, {"action", "ISO World Loaded"}});
    } else {
        buildTown();
        firstTown = true;
    }
    // A level-up of the scene joins one earned behind the loading screen before the screen closes:
    // one popup for both, when it has closed.
    if (_levelUpInIso) {
        _levelUpInIso = false;
        onLevelUp();
    }
    if (_loadingScreen) _loadingScreen->signalLoadComplete();
    _isoLayer->setVisible(true);
    _uiLayer->setVisible(true);
    // Back from a scene whose start earned the free first refill: its notice over the town;
    // otherwise the other platform's reminder, when due.
    bool refilled = !firstTown && popups::InkAndConfirmationPopups::showFreeRefillIfDue();
    if (!refilled) remindOfOtherPlatform();
    tarnwick::sound::SoundManager::instance().playMusic("ISO_MUSIC", 0, std::numeric_limits<int>::max());
    if (firstTown) {
        double seconds = _loadingScreen ? _loadingScreen->lastLoadTime() : 0;
        analytics.track({{"category", "Tutorial"},
                         {"action", "Iso World Loaded tut"},
                         {"label", "load time"},
                         {"value", std::to_string(seconds)}});
        analytics.setProperty({{"Last Event", "Iso World Loaded"}});
    }
    const auto* user = model::UserManager::instance().user();
    if (user && user->energy() < QLMConstants::SCENE_ENERGY_COST) offerSponsoredInk();
}

bool QLMStage::tutorialActive() const {
    return tutorial::TutorialController::isActive();
}

void QLMStage::reinstantiateHud() {
    if (isoHUD) {
        _hudSubs.clear();
        isoHUD->dispose();
        if (isoHUD->asset()) isoHUD->asset()->removeFromParent();
    }
    isoHUD = std::make_shared<iso::IsoHUD>(*_env.stage, static_cast<double>(_env.stage->stageWidth()));
    if (isoHUD->asset()) isoHUD->asset()->setName("isoHud");
    addButtonEventListeners();
    _uiLayer->addChild(isoHUD->asset());
    attachHudToTown();
}

void QLMStage::attachHudToTown() {
    auto engine = isoGame ? isoGame->isoEngine() : nullptr;
    if (!engine || !isoHUD) return;
    engine->setHud(isoHUD);
    engine->setFlyOffHooks(isoHUD->flyOffHooks(_popupLayer));
}

void QLMStage::remindOfOtherPlatform() {
    const auto* user = model::UserManager::instance().user();
    if (!user || !popups::PlatformSwitchReminder::shouldRemind(*user)) return;
    const auto& make = popups::ScreenNeighbours::instance().hooks.platformSwitchReminder;
    if (auto reminder = make ? make() : nullptr) QLMPopupManager::instance().showAtDeepest(reminder);
}

void QLMStage::addButtonEventListeners() {
    if (!isoHUD || !isoHUD->asset()) return;
    using popups::events::QuestDetailsSelectEvent;
    auto& hud = *isoHUD->asset();
    _hudSubs +=
        hud.addEventListener(iso::IsoHUDEvent::REALMS_CLICK, [this](rt::Event& e) { showRealmsMap(&e); });
    _hudSubs += hud.addEventListener(iso::IsoHUDEvent::SHOP_CLICK, [this](rt::Event& e) { showShop(&e); });
    _hudSubs +=
        hud.addEventListener(iso::IsoHUDEvent::INVENTORY_CLICK, [this](rt::Event&) { showInventory(); });
    _hudSubs +=
        hud.addEventListener(iso::IsoHUDEvent::FRIENDS_CLICK, [this](rt::Event&) { showFriendsScreen(); });
    _hudSubs += hud.addEventListener(iso::IsoHUDEvent::QUEST_CLICK, [this](rt::Event&) { showQuest(); });
    _hudSubs += hud.addEventListener(QuestDetailsSelectEvent::SUBGROUP_CLICK, [](rt::Event&) {});
    _hudSubs += hud.addEventListener(QuestDetailsSelectEvent::SUBGROUP_CLAIM, [this](rt::Event& e) {
        if (auto* request = dynamic_cast<QuestDetailsSelectEvent*>(&e)) claimQuest(request->questID());
    });
    _hudSubs += hud.addEventListener(QuestDetailsSelectEvent::TASK_GOTO_FRIENDS, [this](rt::Event&) {
        QLMPopupManager::instance().closeAllPopups(true);
        showFriendsScreen();
    });
    _hudSubs += hud.addEventListener(QuestDetailsSelectEvent::TASK_GOTO_STORE, [this](rt::Event& e) {
        QLMPopupManager::instance().closeAllPopups(true);
        showShop(&e);
    });
    _hudSubs += hud.addEventListener(QuestDetailsSelectEvent::TASK_GOTO_MAP, [this](rt::Event& e) {
        QLMPopupManager::instance().closeAllPopups(true);
        showRealmsMap(&e);
    });
    _hudSubs += hud.addEventListener(QuestDetailsSelectEvent::TASK_GOTO_ISO,
                                     [](rt::Event&) { QLMPopupManager::instance().closeAllPopups(true); });
    _hudSubs += hud.addEventListener(iso::IsoHUDEvent::HOME_CLICK, [this](rt::Event&) { onHomeClick(); });
}

void QLMStage::onLevelUp() {
    // In a scene (its loading, entry, play or results) the popup waits for the town's return.
    if (_qlmhog) {
        _levelUpInIso = true;
        return;
    }
    // A popup already waits for the loading screen's close: it covers this level-up too, also when
    // the screen is fading out already.
    if (_levelUpLoadingSub.active()) return;
    // Behind a loading screen it waits for the screen's close; more level-ups meanwhile give one
    // popup, with the level of that moment.
    if (_loadingScreen && _loadingScreen->isLoading()) {
        if (!_levelUpLoadingSub.active())
            _levelUpLoadingSub = _loadingScreen->events().addEventListener(
                RootLoadingScreen::LOAD_SCREEN_CLOSED, [this](rt::Event&) {
                    _levelUpLoadingSub = {};
                    showLevelUpPopup();
                });
        return;
    }
    showLevelUpPopup();
}

void QLMStage::showLevelUpPopup() {
    auto* user = model::UserManager::instance().user();
    if (!user || !QLMPopupManager::exists()) return;
    QLMPopupManager::instance().showPopup(std::make_shared<popups::LevelUpPopup>(user->level()));
}

void QLMStage::showRealmsMap(const rt::Event* hudEvent) {
    if (auto* quest = dynamic_cast<const popups::events::QuestDetailsSelectEvent*>(hudEvent)) {
        if (quest->sceneID && !quest->sceneID->empty()) {
            if (const auto* scene = data::SceneLibrary::instance().getSceneById(*quest->sceneID)) {
                onSceneSelected(SceneSelectEvent(SceneSelectEvent::SELECT_SCENE, *scene, "FIND"));
                return;
            }
        }
    }
    auto map = std::make_shared<popups::RealmsMapPopup>();
    _mapSelectSub = map->addEventListener(SceneSelectEvent::SELECT_SCENE, [this](rt::Event& e) {
        auto& request = static_cast<SceneSelectEvent&>(e);
        SceneSelectEvent copy(request.type(), request.scene(), request.gameMode());
        _mapSelectSub = {};
        _mapCloseSub = {};
        onSceneSelected(copy);
    });
    _mapCloseSub = map->addEventListener(tarnwick::ui::AnimPopupEvent::POPUP_CLOSE, [this](rt::Event&) {
        _mapSelectSub = {};
        _mapCloseSub = {};
    });
    QLMPopupManager::instance().showPopup(map);
}

void QLMStage::shopShop(const std::string& isoId) {
    iso::IsoHUDEvent request(std::string(iso::IsoHUDEvent::SHOP_CLICK), false, false, isoId);
    showShop(&request);
}

void QLMStage::showShop(const rt::Event* hudEvent) {
    std::optional<std::string> objectId;
    if (const auto* request = dynamic_cast<const iso::IsoHUDEvent*>(hudEvent))
        if (request->isoID && !request->isoID->empty()) objectId = request->isoID;
    std::weak_ptr<QLMStage*> weak = _self;
    popups::ShopPopup::show(objectId, [weak](rt::Event& e, popups::ShopPopup&) {
        auto self = weak.lock();
        auto* taken = dynamic_cast<popups::events::ShopEvent*>(&e);
        if (!self || !taken) return;
        if (e.type() == popups::events::ShopEvent::BUY_ISO_OBJECT)
            (*self)->onIsoPurchasedFromShop(taken->itemId());
        else if (e.type() == popups::events::ShopEvent::GET_ISO_OBJECT_FROM_STORE)
            (*self)->onIsoSelectedFromInventory(taken->itemId());
    });
}

void QLMStage::showInventory() {
    popups::InventoryPopup::show();
}

namespace {

// The town in build mode with the build bar placing, and the object's placement started.
bool startTownPlacement(QLMStage& root, const std::string& itemId, std::string_view mode) {
    auto engine = root.isoGame ? root.isoGame->isoEngine() : nullptr;
    if (!engine || !root.isoHUD) return false;
    root.isoHUD->setMode(std::string(iso::IsoHUD::BUILD_MODE));
    if (const auto& bar = root.isoHUD->buildHUDBottom()) bar->placeMode();
    engine->placementMode = std::string(mode);
    engine->startPlacement(itemId);
    return true;
}

}  // namespace

void QLMStage::onIsoPurchasedFromShop(const std::string& itemId) {
    if (!startTownPlacement(*this, itemId, iso::QLMIsoEngine::PURCHASE)) return;
    auto info = iso::TownObjectCatalogue::find(itemId);
    bool premiumClick = info && (info->premium || info->level > model::UserManager::instance().userLevel());
    tarnwick::sound::SoundManager::instance().playSound(
        premiumClick ? "BUY_PREMIUM_CLICK_SFX" : "BUY_CLICK_SFX", tarnwick::sound::SoundTypes::SFX);
}

void QLMStage::onIsoSelectedFromInventory(const std::string& itemId) {
    startTownPlacement(*this, itemId, iso::QLMIsoEngine::INVENTORY);
}

void QLMStage::showFriendsScreen() {
    std::weak_ptr<QLMStage*> weak = _self;
    // Granted or refused, the screen opens.
    auto open = [weak] {
        if (!weak.lock()) return;
        popups::SocialScreens::showFriendsScreen([weak](const persist::QLMFriend& friendRecord) {
            if (auto self = weak.lock()) (*self)->onVisitFriend(friendRecord);
        });
    };
    services::FacebookService::instance().CheckPermissionAndShowRequest("user_friends", open, open);
}

void QLMStage::onVisitFriend(const persist::QLMFriend& friendRecord) {
    if (!isoGame) return;
    if (auto engine = isoGame->isoEngine(); engine && engine->expansionControllerActive()) return;
    trace("Visiting friend: " + friendRecord.displayName);
    isoGame->visitNeighbor(friendRecord);
    // The canvas was made before the first HUD, and the HUD is made again after every scene.
    if (isoHUD) isoHUD->setMode(std::string(iso::IsoHUD::VISIT_MODE));
}

void QLMStage::onHomeClick() {
    if (isoGame) isoGame->goHome();
    if (isoHUD) isoHUD->setMode(std::string(iso::IsoHUD::ISO_MODE));
    // The home town's name by the HUD's own rule (the platform's name without a first name).
    if (isoHUD && isoHUD->topCenter()) isoHUD->topCenter()->onSocialUserUpdate();
    showFriendsScreen();
}

void QLMStage::claimQuest(const std::string& questId) {
    auto* quest = _questEngine ? _questEngine->getQuestByID(questId) : nullptr;
    // A refused claim (tasks still open) shows nothing and ends no chapter.
    if (!quest || !quest->tryToClaimReward()) return;
    auto conversation = std::make_shared<popups::QuestConversationPopup>(*_questEngine, rewardNames());
    if (conversation->initialize(questId))
        QLMPopupManager::instance().showPopup(conversation);
    else
        conversation->dispose();
    int chapter = getChapterWrap(questId);
    if (chapter >= 0) handleChapterWrap(chapter);
}

void QLMStage::showQuest() {
    if (!_questEngine || !_questHost) return;
    std::shared_ptr<popups::QuestListPopup> log;
    try {
        log = std::make_shared<popups::QuestListPopup>(*_questEngine, rewardNames(), *_questHost);
    } catch (const std::exception& e) {
        trace(std::string("the quest log could not be built: ") + e.what());
        return;
    }
    log->setModal(false);
    QLMPopupManager::instance().showPopup(log);
}

popups::QuestDetailsHost& QLMStage::questHost() const {
    return *_questHost;
}

int QLMStage::getChapterWrap(const std::string& questId) {
    constexpr std::string_view suffix = "wrap";
    if (questId.size() < 2 + suffix.size() || questId.front() != 'c' || !questId.ends_with(suffix)) return -1;
    std::string_view digits(questId.data() + 1, questId.size() - 1 - suffix.size());
    if (digits.size() > 6) return -1;
    int chapter = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return -1;
        chapter = chapter * 10 + (c - '0');
    }
    return chapter;
}

void QLMStage::handleChapterWrap(int chapter) {
    auto& analytics = tarnwick::analytics::Analytics::instance();
    analytics.track({{"category", "Game"}, {"action", "Chapter Quests Complete"}, {"value", chapter}});
    analytics.setProperty({{"Last Event", "Chapter Complete"}});
    dispatchEventWith(CHAPTER_COMPLETE_EVENT);
    QLMPopupManager::instance().showPopup(std::make_shared<popups::ChapterCompletePopup>(chapter));
}

void QLMStage::getSpecificPack(int packId) {
    getDailySale(packId);
}

void QLMStage::getDailySale(std::optional<int> packId) {
    std::weak_ptr<QLMStage*> weak = _self;
    auto answer = [weak](const rt::Value& r) {
        auto self = weak.lock();
        if (!self) return;
        if (services::DatabaseService::errorCodeOf(r) != "NONE") {
            (*self)->trace("no sale available");
            return;
        }
        const auto* item = data::ItemLibrary::instance().getItemByName(r.get("data").toString());
        auto& root = **self;
        root._packItem = item ? std::optional<data::Item>(*item) : std::nullopt;
        if (!item) return;
        auto popup = std::make_shared<popups::SalesPackPopup>(*item);
        std::weak_ptr<popups::SalesPackPopup> weakPopup = popup;
        root._salePackCloseSub =
            popup->addEventListener(tarnwick::ui::AnimPopupEvent::POPUP_CLOSE, [weak, weakPopup](rt::Event&) {
                auto again = weak.lock();
                auto closed = weakPopup.lock();
                if (!again || !closed) return;
                (*again)->_salePackCloseSub = {};
                (*again)->onSalePackClosed(closed->packItem(), closed->choice());
            });
        QLMPopupManager::instance().showPopup(popup);
    };
    if (packId)
        services::DatabaseService::instance().call("getDailySale", std::move(answer), *packId);
    else
        services::DatabaseService::instance().call("getDailySale", std::move(answer));
}

void QLMStage::onSalePackClosed(const data::Item& pack, const std::optional<std::string>& choice) {
    if (choice != popups::SalesPackPopup::OK) return;
    purchasePopupShowing = true;
    // Every answer clears the flag; one that is not a verified "OK" shows the purchase-failed message.
    popups::PurchaseRoot::instance().buy(pack.internalId, &popups::BuyRosePopup::onStoreAnswer);
}

void QLMStage::offerSponsoredInk() {
    auto& analytics = tarnwick::analytics::Analytics::instance();
    analytics.track({{"category", "Game"}, {"action", "Incentivized Ad Opportunity"}, {"label", "Energy"}});
    auto& offers = halcyra::platform::P2::instance().offerManager();
    if (!offers.isOfferAvailable()) return;
    if (isoHUD && isoHUD->topRight()) isoHUD->topRight()->showDodevedoroOffer();
    tarnwick::core::Props offered{
        {"category", "Game"}, {"action", "Incentivized Ad Offered"}, {"label", "Energy"}};
    if (auto best = offers.getCurrentBest()) {
        offered["provider"] = best->name();
        offered["cpm"] = best->weight();
    }
    analytics.track(offered);
}

// ------------------------------------------------------------------ the scene controller's root

void QLMStage::setLoadingProgress(double fraction) {
    if (_loadingScreen) _loadingScreen->setProgress(fraction);
}

void QLMStage::startLoadingScreen(const std::string& target, const std::string& sceneId) {
    if (_loadingScreen) _loadingScreen->start(target, sceneId);
}

void QLMStage::endLoadingScreen() {
    if (_loadingScreen) _loadingScreen->endLoadingScreen();
}

void QLMStage::showPopupLayer() {
    if (_popupLayer) _popupLayer->setVisible(true);
}

void QLMStage::showMisclickPenalty() {
    std::shared_ptr<hog::MisclickPopup> penalty;
    try {
        penalty = std::make_shared<hog::MisclickPopup>();
    } catch (const std::exception& e) {
        trace(std::string("no misclick penalty: ") + e.what());
        return;
    }
    penalty->setFullscreen();
    QLMPopupManager::instance().showPopup(penalty);
}

void QLMStage::showResults(const hog::SceneResults& results, std::function<void()> onReplay,
                           std::function<void()> onClose) {
    SceneSelectEvent request(SceneSelectEvent::PLAY_SCENE, results.selection.scene,
                             results.selection.gameMode);
    hog::HOGResultsScreen::Play play;
    play.baseScore = results.baseScore;
    play.xp = results.experience;
    play.gold = results.gold;
    play.bonusScore = results.bonusScore;
    play.sceneScoreBefore = results.pointsBefore;
    play.sceneScoreAfter = results.pointsAfter;
    std::shared_ptr<rt::DisplayObject> view = results.sceneView ? results.sceneView->asset() : nullptr;
    std::shared_ptr<rt::DisplayObject> strip =
        results.topStrip ? results.topStrip->shared_from_this() : nullptr;
    auto screen = std::make_shared<hog::HOGResultsScreen>(request, play, view, strip);
    _sessionSubs += screen->addEventListener(hog::HOGResultsScreen::ON_REPLAY, [onReplay](rt::Event&) {
        if (onReplay) onReplay();
    });
    _sessionSubs += screen->addEventListener(hog::HOGResultsScreen::ON_CLOSE, [onClose](rt::Event&) {
        if (onClose) onClose();
    });
    QLMPopupManager::instance().showPopup(screen);
}

}  // namespace qlm
