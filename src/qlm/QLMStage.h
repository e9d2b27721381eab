// The game root: the one object of the game on the display list, built once (as QLMStageAndroid)
// and kept for the whole process. It owns the four layers (town, scene, UI, popups; the loading
// screen lies between UI and popups, a child of the root and of no layer), the town canvas and HUD,
// the scene-play controller of the scene in progress and the quest engine, raises the root events
// below on itself, and routes the screens: the post-login start (groups, data files, the two joins,
// `init`, the town or the tutorial's first scene), the scene road (request, load, entry screen,
// play, results, replay, close, town rebuild) and the HUD's and map's requests. A road whose screen
// is not built yet logs its request and does nothing.
//
// Deferred work (loader and server answers, delayed calls) reaches the root only while it lives:
// answers hold it weakly and `restart` drops every tween and delayed call.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "com/tarnwick/loading/ICacheManager.h"
#include "qlm/RootLoadingScreen.h"
#include "qlm/data/Item.h"
#include "qlm/debug/DebugSettings.h"
#include "qlm/hog/IScenePlayNeighbours.h"
#include "qlm/iso/QLMStageIsoCanvas.h"
#include "qlm/popups/ScreenNeighbours.h"
#include "runtime/amf/Value.h"
#include "runtime/events/EventDispatcher.h"
#include "runtime/events/LifeToken.h"
#include "runtime/events/Subscription.h"

namespace rt {
class Device;
class DisplayObject;
class HttpClient;
class LocalStorage;
class PartnerOffers;
class PushNotifications;
class ProductAnalytics;
class SocialExtension;
class Sprite;
class Stage;
class GooglePlayBilling;
namespace anim {
class Library;
}
}  // namespace rt
namespace tarnwick::core {
class FrameTicker;
}
namespace halcyra::platform {
class PlatformClient;
}
namespace tarnwick::fluid {
class FluidContainer;
}
namespace qlm::services {
class RemoteEndpoint;
class LinkPopups;
class PlatformFacade;
struct DatabaseOperation;
}  // namespace qlm::services
namespace qlm::hog {
class HOGEntryScreen;
class QLMHOGCanvasController;
}  // namespace qlm::hog
namespace qlm::iso {
class IsoHUD;
}  // namespace qlm::iso
namespace qlm::quest {
class QLMQuestEngine;
}
namespace qlm::popups::events {
class SceneSelectEvent;
}
namespace qlm::popups {
class QuestDetailsHost;
}
namespace qlm::events {
class DatabaseServiceErrorEvent;
}
namespace qlm::debug {
class FakeGameData;
}
namespace qlm::model {
class UserManagerPlayerStats;
}

namespace qlm {

class GameQuestWorld;
class RootQuestHost;

class QLMStage : public rt::EventDispatcher, public hog::IScenePlayRoot {
public:
    static constexpr std::string_view AMAZON = "AMAZON";
    static constexpr std::string_view ANDROID = "ANDROID";
    static constexpr std::string_view IOS = "IOS";
    static constexpr std::string_view FACEBOOK = "FACEBOOK";
    static std::string VERSION;

    static constexpr std::string_view PLATFORM_LOGIN = "PLATFORM_LOGIN";
    static constexpr std::string_view INITIAL_LOAD_FINISHED = "QLMStage.INITIAL_LOAD_FINISHED";
    static constexpr std::string_view ISO_REACTIVATE = "ISO_REACTIVATE";
    static constexpr std::string_view ISO_ASSETS_RELOADED = "QLMStage.ISO_ASSETS_RELOADED";
    static constexpr std::string_view SOCIAL_USER_UPDATED = "SOCIAL_USER_UPDATED";
    static constexpr std::string_view CHAPTER_COMPLETE_EVENT = "CHAPTER_COMPLETE_EVENT";
    static constexpr std::string_view PURCHASE_EVENT = "PURCHASE_EVENT";
    static constexpr std::string_view OUT_OF_ENERGY_EVENT = "OUT_OF_ENERGY_EVENT";
    static constexpr std::string_view SCENE_UNLOCK_EVENT = "SCENE_UNLOCK_EVENT";
    static constexpr std::string_view FACEBOOK_LOGIN = "FACEBOOK_LOGIN";
    static constexpr std::string_view FACEBOOK_LOGIN_UPSELL = "FACEBOOK_LOGIN_UPSELL";
    static constexpr std::string_view ACCOUNT_SETTINGS = "ACCOUNT_SETTINGS";

    // The tutorial's first scene and its scripted objects; the objects of any scene chosen while
    // the tutorial runs.
    static constexpr std::string_view FIRST_SCENE = "scnrabbithole";
    static const std::vector<std::string> FIRST_SCENE_OBJECTS;
    static const std::vector<std::string> TUTORIAL_SCENE_OBJECTS;
    // The console's three-line build stamp: revision, last changed revision, last changed date
    // (a setting of the build).
    static std::string BUILD_STAMP;
    // Social ids whose players send no analytics outside debug mode (a setting).
    static std::vector<std::string> ANALYTICS_BLACKLIST;

    using SceneHudFactory = std::function<std::unique_ptr<hog::IScenePlayHUD>(
        hog::QLMHOGCanvasController& controller, const std::string& gameMode)>;
    using LoadingScreenFactory = std::function<std::shared_ptr<RootLoadingScreen>(
        QLMStage& root, const std::shared_ptr<const rt::anim::Library>& library)>;

    // What the root is built on; everything must outlive it.
    struct Environment {
        rt::Stage* stage = nullptr;
        tarnwick::core::FrameTicker* ticker = nullptr;
        rt::HttpClient* http = nullptr;  // the platform client's
        services::RemoteEndpoint* gameEndpoint = nullptr;
        services::LinkPopups* linkPopups = nullptr;
        rt::LocalStorage* storage = nullptr;
        rt::Device* device = nullptr;
        rt::SocialExtension* social = nullptr;
        rt::GooglePlayBilling* billing = nullptr;
        rt::PushNotifications* push = nullptr;  // none: no push notifications
        // The social access token of the test user that a build without the social extension signs
        // in with (a setting of debug runs, never in the source); empty: no such sign-in.
        std::string testSocialToken;
        std::shared_ptr<tarnwick::loading::ICacheManager> cache;
        // Host names ("host:port") of the publisher platform and of the game server.
        std::string platformHost;
        std::string gameHost;
        // The content base used until the server's settings name one.
        std::string resourcesUrl;
        // The folder of the files shipped beside the program (the asset manifest).
        std::filesystem::path bundleFolder;
        // The bytes of the loader library held by the program.
        std::vector<uint8_t> loaderLibraryBytes;
        // The intro video's bytes.
        std::vector<uint8_t> introVideo;
        // The splash picture's encoded bytes (PNG), shown over the whole screen from the start;
        // none: no splash.
        std::vector<uint8_t> splashPicture;
        std::string clientVersion = "1.0.0";
        std::vector<std::string> preferredLanguages{"en-US"};
        SceneHudFactory sceneHud;
        LoadingScreenFactory loadingScreen;
        // The sponsored offers' partner interface (the runtime's stand-in); none: no such offers.
        std::function<std::unique_ptr<rt::PartnerOffers>()> partnerOffers;
        // The parameters the game was launched with (a web container's); "socreq" names the
        // social request to redeem once the town is in.
        rt::Value launchParameters;
        // The local configuration of debug runs (test tokens); never part of the program.
        debug::DebugSettings debugSettings;
        // A product-analytics client for a project token (the debug "track"); none: no client.
        std::function<std::shared_ptr<rt::ProductAnalytics>(const std::string& token)> productAnalytics;
    };

    explicit QLMStage(Environment env);
    ~QLMStage() override;
    QLMStage(const QLMStage&) = delete;
    QLMStage& operator=(const QLMStage&) = delete;

    // The one root; throws std::logic_error before it exists.
    static QLMStage& instance();
    // The keep-alive's staffing answer: stored in the staffing catalogue, then shown on the
    // beacons of the town on screen.
    static void storeStaffingRequirements(const rt::Value& requirements);
    static bool exists() { return _instance != nullptr; }
    static RootLoadingScreen* loadingScreen() { return _loadingScreen.get(); }
    static hog::HOGEntryScreen* hogEntryScreen() { return _hogEntryScreen.get(); }

    // The root's display object: add it to the stage to start the screen chain.
    const std::shared_ptr<rt::Sprite>& display() const { return _display; }
    rt::Sprite* isoLayer() const { return _isoLayer.get(); }
    rt::Sprite* hogLayer() const { return _hogLayer.get(); }
    rt::DisplayObjectContainer* uiLayer() const;
    rt::Sprite* popupLayer() const { return _popupLayer.get(); }

    bool isLoggedIn() const;
    quest::QLMQuestEngine* questEngine() const { return _questEngine.get(); }
    hog::QLMHOGCanvasController* hogController() const { return _qlmhog.get(); }
    const std::shared_ptr<rt::anim::Library>& loaderLibrary() const { return _loaderLibrary; }
    // The town's canvas and its HUD, while the town is made.
    const std::shared_ptr<iso::QLMStageIsoCanvas>& isoGame() const { return _isoGame; }
    const std::shared_ptr<iso::IsoHUD>& isoHUD() const { return _isoHUD; }
    // Set while a purchase screen is open: going to the background then keeps the game as it is.
    bool purchasePopupShowing() const { return _purchasePopupShowing; }
    void setPurchasePopupShowing(bool on) { _purchasePopupShowing = on; }
    // How many of the two start-up chains (settings, libraries) are still to finish.
    int initCounter() const { return _initCounter; }
    int startInHogCount() const { return _startInHogCount; }
    const Environment& environment() const { return _env; }
    // The debug test data, made at construction.
    const debug::FakeGameData& fakeGameData() const { return *_faker; }

    // The button of that name for pointers and locks: the scene HUD, the town HUD, the current
    // popup, then the current popup's top bar; none when no one has it.
    rt::DisplayObject* getButton(const std::string& name) const;
    void disableButtons();
    void enableButtons();
    virtual void restart();
    // The start-up path run again on this root (the device root does it; here it only traces).
    virtual void reloadGame();
    // The session-expired popup, one at a time; its close reloads the game.
    void onSessionExpired(const events::DatabaseServiceErrorEvent& event);
    void onSessionExpiredClose();
    bool sessionExpiredShown() const { return _sessionExpiredShown; }
    void showRealmsMap(const rt::Event* hudEvent = nullptr);
    // A currency list; `from` is the screen it returns to. The lists are built on the shop's
    // library, which a newcomer's first scene comes without: it is fetched first, behind a notice
    // whose Continue gives up and returns to `from`.
    void openPurchaseList(popups::PurchaseList list, std::shared_ptr<ui::QLMPopup> from = nullptr);
    // A level-up of the player: its popup now, or on the town's return when in a scene.
    void onLevelUp();
    void showLevelUpPopup();
    bool levelUpInIso() const { return _levelUpInIso; }
    void shopShop(const std::string& isoId);
    void toggleFullscreen();

    // The shop at an object (the HUD event's id, else its remembered place) and the satchel; an
    // object taken from the shop starts its placement in the town.
    void showShop(const rt::Event* hudEvent = nullptr);
    void showInventory();
    void onIsoPurchasedFromShop(const std::string& itemId);
    void onIsoSelectedFromInventory(const std::string& itemId);
    // The friends screen after the friends permission step (granted or not), a visit and home.
    void showFriendsScreen();
    void onVisitFriend(const persist::QLMFriend& friendRecord);
    void onHomeClick();
    // A claim of the quest's reward; the chapter's end follows only a claim that was paid.
    void claimQuest(const std::string& questId);
    // The quest log over the town, not modal; its screens reach the root through the quest host.
    void showQuest();
    popups::QuestDetailsHost& questHost() const;
    // The chapter that a wrap quest ("c" + digits + "wrap") closes; -1 for any other id.
    static int getChapterWrap(const std::string& questId);
    void handleChapterWrap(int chapter);
    // The daily sale pack ("getDailySale"), a given pack for the console.
    void getSpecificPack(int packId);
    const std::optional<data::Item>& packItem() const { return _packItem; }
    // The sponsored ink offer of a town with less than a scene's ink.
    void offerSponsoredInk();

    // The scene road.
    void onSceneSelected(const popups::events::SceneSelectEvent& request);
    void onSceneClosed();
    void onHOGReplay();
    void onHogEntryPlay();
    void reloadIso();

    // The social request named by start parameters' "socreq" (a number, or digits), if any.
    static std::optional<int64_t> socialRequestNumber(const rt::Value& parameters);
    // Redeems a social request and shows its outcome, at the bottom of the popups.
    void showSocialRequest(int64_t requestNumber);

    // The requests of a hosting page's game bar, from the platform client's "addRoses" and
    // "freeGifts": the roses list, and the friends screen on its gifts tab. Each is ignored while the
    // tutorial runs, while its screen's library is not loaded, in a scene, behind the loading screen
    // and while the screen it opened is open.
    void tryBuyRoses();
    void trySendGift();
    bool rosesPopupIsShown() const { return _rosesPopupIsShown; }
    bool giftPopupIsShown() const { return _giftPopupIsShown; }

    // The loader's loaded fraction for the loading screen (an empty queue counts as full).
    static double loaderProgress();
    // The week of the player's creation: the Monday starting it, "month/day/year" (local time).
    static std::string cohortOf(std::optional<int64_t> creationMs, int64_t nowMs);

    // IScenePlayRoot
    void setLoadingProgress(double fraction) override;
    void startLoadingScreen(const std::string& target, const std::string& sceneId) override;
    void endLoadingScreen() override;
    void showPopupLayer() override;
    bool tutorialActive() const override;
    void showMisclickPenalty() override;
    void showResults(const hog::SceneResults& results, std::function<void()> onReplay,
                     std::function<void()> onClose) override;

protected:
    // Start of the screen chain, once the root is on the stage.
    virtual void onAddedToStage();
    virtual void onLibraryLoaded(std::shared_ptr<rt::anim::Library> library);
    void setupLayers();
    void setupConsole();
    // The base platform-login step: the offer providers, then the game login.
    void baseHandlePlatformLogin();
    void beginGameLogin();
    // The game-server link's session expiry, heard from the game login until the next restart.
    void listenForSessionExpiry();
    void handleGameLogin(const rt::Value& result, const services::DatabaseOperation& operation);
    void rememberUser(const rt::Value& record);
    // The offer manager's launches, results and closes, heard from each game login on.
    void listenForOffers();
    // The parameters that started the login.
    virtual rt::Value startParameters() const { return _env.launchParameters; }
    virtual void onGameLoginFailed() {}
    void showLoadingError(const std::optional<std::string>& title, const std::optional<std::string>& message);

    // Post-login.
    void onAssetListsLoaded();
    void onInitialAssetsLoaded();
    void onAnimLibrariesLoaded();
    void checkInit();
    virtual void init();
    void startInHOG();
    void loadingScreenToTutorial();
    // The tutorial: its script from the data files, its start for a new player, its disposal on
    // restart and the console's skip.
    void handOverTutorialScript();
    void startTutorial();
    void disposeTutorial();
    void saveStoryProgress(const std::string& state);
    void setCohort();
    void buildTown();
    iso::QLMStageIsoCanvas::Hooks townHooks();
    void addButtonEventListeners();
    void reinstantiateHud();
    void onSceneLoaded();
    void loadingScreenToHOG();
    void onHogEntryClose();
    void startSceneLoad(const popups::events::SceneSelectEvent& request,
                        std::optional<std::vector<std::string>> objects);
    void getDailySale(std::optional<int> packId);
    void onSalePackClosed(const data::Item& pack, const std::optional<std::string>& choice);
    void trace(const std::string& line) const;
    // The town engine works with the current HUD: its bar modes and the fly-offs to its map button.
    void attachHudToTown();
    // After a scene, with no free refill to show: the reminder of the other platform, when due.
    void remindOfOtherPlatform();
    // Runs `fn` after `seconds` on the display list's juggler, while the root lives.
    uint32_t later(double seconds, std::function<void()> fn);
    rt::LifeToken::Ptr<QLMStage> weakSelf() { return _life.weak(this); }

    // Debug mode: the cheats handed to the player-state manager at each game login.
    virtual void setupUserCheats();
    std::unique_ptr<debug::FakeGameData> _faker;

    Environment _env;
    std::shared_ptr<rt::Sprite> _display;
    std::shared_ptr<rt::Sprite> _isoLayer, _hogLayer, _popupLayer;
    std::shared_ptr<tarnwick::fluid::FluidContainer> _uiLayer;
    std::shared_ptr<rt::anim::Library> _loaderLibrary;
    std::shared_ptr<quest::QLMQuestEngine> _questEngine;
    std::unique_ptr<GameQuestWorld> _questWorld;
    std::unique_ptr<RootQuestHost> _questHost;
    std::shared_ptr<hog::QLMHOGCanvasController> _qlmhog;
    std::unique_ptr<popups::events::SceneSelectEvent> _curSceneSelectEvent;
    bool _loadingIntoTheTutorial = false;
    bool _levelUpInIso = false;
    std::optional<data::Item> _packItem;
    bool _firstTownPending = false;
    int _startInHogCount = 2;
    int _loginRetries = 0;
    bool _relog = false;
    bool _loginPathRemembered = false;
    bool _layersReady = false;
    double _loadStartTime = 0;
    std::string _fileMap;
    std::shared_ptr<rt::Sprite> _blackOverlay;
    std::optional<std::string> _tutorialScript;
    bool _sessionExpiredShown = false;

    // What the root listens to, by how long it lasts.
    rt::SubscriptionBag _subs;         // for the life of the root
    rt::SubscriptionBag _sessionSubs;  // until restart
    rt::SubscriptionBag _hudSubs;      // on the current HUD
    // The login's, until restart (the session-lost notice's until the reload).
    struct LoginSubscriptions {
        rt::Subscription expiry;  // a failed login's reload on the platform session's end
        rt::SubscriptionBag offers;
        rt::Subscription sessionExpiredClose;
    } _loginSubs;
    // The start after the login: the groups, the libraries and the quests' first answer.
    struct StartSubscriptions {
        rt::Subscription initialAssets, initialProgress, libraries, quest;
    } _startSubs;
    // The scene road's, from the map or a quest to the scene and back to the town.
    struct SceneSubscriptions {
        rt::Subscription mapSelect, mapClose, loader, progress, loadingClose, entryPlay, entryClose;
        rt::Subscription replay, closed, isoReload, isoQueue;
    } _sceneSubs;
    // The town's screens that wait on something: a level-up's loading, a sale pack's close.
    struct TownScreenSubscriptions {
        rt::Subscription levelUpLoading, salePackClose;
    } _townScreenSubs;
    // The platform client's requests ("add roses", "free gifts") and the popups they opened.
    struct PlatformSubscriptions {
        rt::Subscription facade[2];
        rt::Subscription rosesPopup, giftPopup;
    } _platformSubs;
    std::unique_ptr<services::PlatformFacade> _platformFacade;
    // The player's figures as the currency strips and the ink bar read them, for the life of the root.
    std::unique_ptr<model::UserManagerPlayerStats> _playerStats;
    // The platform client of the session (P2 holds it too; the store handler follows it weakly).
    std::shared_ptr<halcyra::platform::PlatformClient> _platformClient;
    rt::LifeToken _life;
    std::shared_ptr<iso::QLMStageIsoCanvas> _isoGame;
    std::shared_ptr<iso::IsoHUD> _isoHUD;
    bool _purchasePopupShowing = false;
    int _initCounter = 2;

    static std::shared_ptr<RootLoadingScreen> _loadingScreen;
    static std::shared_ptr<hog::HOGEntryScreen> _hogEntryScreen;

private:
    void makePlatformClient();
    // The hooks through which the services and screens reach the root (QLMStageWiring.cpp).
    void wireHooks();
    bool gameBarRequestIgnored(std::string_view library, bool shown) const;
    void awaitTheShopLibrary(popups::PurchaseList list, std::shared_ptr<ui::QLMPopup> from,
                             std::weak_ptr<ui::QLMPopup> notice, bool processed);

    bool _rosesPopupIsShown = false;
    bool _giftPopupIsShown = false;

    static QLMStage* _instance;
};

}  // namespace qlm
