/*
 * Runs the Android start of the game as two chains that go on side by side and meet at the game
 * login. The asset chain fetches the server's settings, an optional file map, the strings and the
 * manifest, checks the client's version and loads the first group. The screen chain shows a
 * splash, prepares the intro video and picks a login path from what local storage remembers.
 * Whichever chain is first leaves a flag: `_localizationLoaded` says the assets are ready, while
 * `_showPromptOnLocLoaded` and `_finishLoginOnLocLoad` say what the login side is waiting to do.
 * Callbacks from services test a weak handle, because the root may be gone when they answer.
 */
#include "qlm/QLMStageAndroid.h"

#include <sys/random.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <stdexcept>

#include "com/halcyra/platform/AndroidFacebookSocialHandler.h"
#include "com/halcyra/platform/Events/PlatformRemoteEvent.h"
#include "com/halcyra/platform/P2.h"
#include "com/halcyra/platform/PlatformClient.h"
#include "com/tarnwick/analytics/Analytics.h"
#include "com/tarnwick/conf/PellSettings.h"
#include "com/tarnwick/core/FrameTicker.h"
#include "com/tarnwick/debug/TraceLog.h"
#include "com/tarnwick/loading/AssetKeys.h"
#include "com/tarnwick/loading/AssetManagerEvent.h"
#include "com/tarnwick/loading/AssetXmlParser.h"
#include "com/tarnwick/loading/GlobalLoader.h"
#include "com/tarnwick/loading/LoaderErrorEvent.h"
#include "com/tarnwick/sound/SoundManager.h"
#include "com/tarnwick/sound/SoundTypes.h"
#include "com/tarnwick/ui/StageContext.h"
#include "com/tarnwick/utils/Localization.h"
#include "qlm/AndroidPaymentHandler.h"
#include "qlm/QLMConfig.h"
#include "qlm/VeilcastConnect.h"
#include "qlm/debug/FakeGameData.h"
#include "qlm/iso/MobileQLMIsoEngine.h"
#include "qlm/model/UserManager.h"
#include "qlm/persist/Settings.h"
#include "qlm/popups/ConnectionLostPopup.h"
#include "qlm/popups/FirstTimeSelectionPopup.h"
#include "qlm/popups/LoadingMessagePopup.h"
#include "qlm/popups/NewVersionReleased.h"
#include "qlm/popups/WaitingForPurchasePopup.h"
#include "qlm/services/DatabaseService.h"
#include "qlm/services/PlatformFacade.h"
#include "qlm/ui/QLMPopupManager.h"
#include "runtime/amf/RecordType.h"
#include "runtime/device/Device.h"
#include "runtime/display/Image.h"
#include "runtime/display/Quad.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/Stage.h"
#include "runtime/display/Texture.h"
#include "runtime/events/TouchEvent.h"
#include "runtime/io/ImageCodec.h"
#include "runtime/io/LocalStorage.h"
#include "runtime/services/SocialExtension.h"

namespace qlm {

using tarnwick::loading::AssetManagerEvent;
using tarnwick::loading::GlobalLoader;
using tarnwick::loading::LoaderErrorEvent;
using ui::QLMPopupManager;

const std::string QLMStageAndroid::PLATFORM_APP_ID = "25";
const std::string QLMStageAndroid::APP_ID = "386551418155291";

namespace {

tarnwick::analytics::Analytics& analytics() {
    return tarnwick::analytics::Analytics::instance();
}

void track(const std::string& category, const std::string& action) {
    analytics().track({{"category", category}, {"action", action}});
}

// Splits a dotted version into numbers, with at least three entries so that `versionPasses` can
// index them without a check. A part that is empty or not all digits counts as 0: "1.x.3" gives 1,
// 0, 3 and "2" gives 2, 0, 0.
std::vector<int> versionNumbers(std::string_view text) {
    std::vector<int> out;
    size_t start = 0;
    // `<=` lets the loop run once for an empty text and once more after a trailing dot, each time
    // adding a 0.
    while (start <= text.size()) {
        size_t dot = text.find('.', start);
        if (dot == std::string_view::npos) dot = text.size();
        std::string_view part = text.substr(start, dot - start);
        int value = 0;
        // At most eight digits are accepted, so `stoi` cannot overflow an int and throw; a longer
        // part counts as 0.
        bool numeric = !part.empty() && part.size() < 9;
        for (char c : part) numeric = numeric && std::isdigit(static_cast<unsigned char>(c));
        if (numeric) value = std::stoi(std::string(part));
        out.push_back(value);
        start = dot + 1;
    }
    while (out.size() < 3) out.push_back(0);
    return out;
}

}  // namespace

// ------------------------------------------------------------------ rules

bool QLMStageAndroid::versionPasses(std::string_view client, std::string_view server) {
    // The parts are compared as numbers from the left, and the first difference decides: 1.10
    // passes against 1.9.5 because 10 > 9, though as text it would sort lower. Equal versions
    // pass, a fourth part is ignored, and an empty server version reads as 0.0.0, which every
    // client passes.
    auto c = versionNumbers(client), s = versionNumbers(server);
    if (c[0] != s[0]) return c[0] > s[0];
    if (c[1] != s[1]) return c[1] > s[1];
    return c[2] >= s[2];
}

// Picks one of the two folders of strings from the device's first language; the rest of the list
// is not consulted. "PT-PT" and "pt" both give "pt-br", and anything else, or an empty list, gives
// "en-us".
std::string QLMStageAndroid::localeFor(const std::vector<std::string>& languages) {
    if (languages.empty() || languages.front().size() < 2) return "en-us";
    std::string first = languages.front().substr(0, 2);
    for (auto& ch : first) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return first == "pt" ? "pt-br" : "en-us";
}

// Makes a random identifier of 16 bytes, written as 32 upper-case hex digits in groups of
// 8-4-4-4-12, 36 characters with the dashes. `branchLoginPath` stores it, so it is made when the
// storage holds none.
std::string QLMStageAndroid::makeDeviceId() {
    unsigned char bytes[16];
    size_t got = 0;
    while (got < sizeof bytes) {
        // `getrandom` may return fewer bytes than asked or be interrupted by a signal, so the loop
        // goes on from where it stopped until all 16 are filled. Any other failure throws, as a
        // half-filled buffer must not become an id.
        ssize_t n = ::getrandom(bytes + got, sizeof bytes - got, 0);
        if (n < 0) {
            if (errno == EINTR) continue;
            throw std::runtime_error("[QLMStageAndroid] the system's random source failed");
        }
        got += static_cast<size_t>(n);
    }
    std::string id;
    char hex[3];
    for (size_t i = 0; i < sizeof bytes; ++i) {
        // A dash goes before bytes 4, 6, 8 and 10, which gives the group lengths above.
        if (i == 4 || i == 6 || i == 8 || i == 10) id += '-';
        std::snprintf(hex, sizeof hex, "%02X", bytes[i]);
        id += hex;
    }
    return id;
}

// For the "pc" target the first "android-" in the address becomes "air-", so ".../android-v1"
// turns into ".../air-v1". For other targets, or without that word, the address is returned as it
// is.
std::string QLMStageAndroid::contentBaseFor(const std::string& base, const std::string& target) {
    if (target != "pc") return base;
    std::string out = base;
    auto at = out.find("android-");
    if (at != std::string::npos) out.replace(at, 8, "air-");
    return out;
}

// ------------------------------------------------------------------ construction

namespace {
// Called in the initializer of the base class, so these settings are in force before the
// constructor of `QLMStage` runs; moved into the constructor's body they would come too late for
// it. The environment passes through unchanged.
QLMStage::Environment androidEnvironment(QLMStage::Environment env) {
    VeilcastConnect::init();
    QLMStage::VERSION = std::string(QLMStage::ANDROID);
    iso::MobileQLMIsoEngine::useOnTouchBuilds();
    return env;
}
}  // namespace

// The order matters: the game host is set before the first database call, the source of the device
// id before the platform connects, and the settings are fetched last, when everything their answer
// touches exists.
QLMStageAndroid::QLMStageAndroid(Environment env) : QLMStage(androidEnvironment(std::move(env))) {
    _resourcesUrl = _env.resourcesUrl;
    auto& db = services::DatabaseService::instance();
    db.update(rt::Value::object({{"backend_host", _env.gameHost}}));
    auto& p2 = halcyra::platform::P2::instance();
    rt::LocalStorage* storage = _env.storage;
    // The id is read from the storage whenever the platform asks, not captured now: on a first
    // start it does not exist until `branchLoginPath` makes it, and until then the answer is an
    // empty string.
    p2.setDeviceIdSource([storage] {
        auto guid = storage->get(STATE, "guid");
        return guid && guid->is_string() ? guid->get<std::string>() : std::string();
    });
    p2.connect(connectParameters());
    listenOnPlatform();
    makeAccountWiring();
    if (_env.social && _env.social->isSupported()) _env.social->init(APP_ID, "");
    showSplash();
    // The device's focus; the destructor takes both handlers back.
    if (_env.device) {
        _env.device->setOnDeactivate([this] { onDeactivate(); });
        _env.device->setOnActivate([this] { onActivate(); });
    }
    preInitFetchSettings();
}

// The device and the payment handler can outlive this object or call into it, so their links are
// cut here by hand. The frame callbacks are dropped before the video is closed, so no frame
// advances a closed player.
QLMStageAndroid::~QLMStageAndroid() {
    hideSplash();
    if (_env.device) {
        _env.device->setOnDeactivate({});
        _env.device->setOnActivate({});
    }
    _activateFrames = {};
    _faultSub = {};
    if (_paymentHandler) _paymentHandler->dispose();
    _paymentHandler.reset();
    _videoFrames = {};
    _skipPress = {};
    if (_video) _video->close();
}

// Shared by the constructor and `restart`, so that a new connection after a restart has the same
// parameters as the first.
rt::Value QLMStageAndroid::connectParameters() const {
    return rt::Value::object({{"pl_appId", PLATFORM_APP_ID},
                              {"environment", 1},
                              {"platform_host", _env.platformHost},
                              {"backend_host", _env.gameHost},
                              {"container", "android"},
                              {"disableSecure", true}});
}

// Writes the storage out after a change. A failure is traced and the game goes on with the values
// in memory, which are then lost if the game closes before a later write succeeds.
void QLMStageAndroid::writeState() {
    if (!_env.storage->flush()) trace("the local storage could not be written: " + _env.storage->lastError());
}

// ------------------------------------------------------------------ the asset chain

void QLMStageAndroid::preInitFetchSettings() {
    auto weak = weakSelf();
    services::DatabaseService::instance().call("getSettings", [weak, this](const rt::Value& result) {
        if (weak.get()) onServerSettingsFetched(result);
    });
}

// Returns the server's settings, or shows the loading error and returns nothing. An error code, a
// missing data object and data that does not fit the record all end the same way, so the caller
// just has to stop on an empty result.
std::optional<persist::Settings> QLMStageAndroid::settingsOrLoadingError(const rt::Value& result) {
    std::optional<persist::Settings> settings;
    if (services::DatabaseService::errorCodeOf(result) == "NONE" && result.isObject()) {
        try {
            rt::Value data = result.get("data");
            if (data.isObject()) settings = rt::fromValue<persist::Settings>(data);
        } catch (const std::exception&) {
            settings.reset();
        }
    }
    if (!settings) {
        auto status = services::DatabaseService::statusOf(result);
        showLoadingError(std::nullopt,
                         status ? std::optional<std::string>(status->getErrorMsg()) : std::nullopt);
    }
    return settings;
}

void QLMStageAndroid::onServerSettingsFetched(const rt::Value& result) {
    // No settings, no content: the loading error with the server's message.
    std::optional<persist::Settings> settings = settingsOrLoadingError(result);
    if (!settings) return;
    // An address from the server replaces the one the program was started with; an empty one keeps
    // it.
    if (!settings->androidAssets.empty()) _resourcesUrl = settings->androidAssets;
    _fileMap = settings->androidAssetMap;
    std::string prefix = contentBaseFor(_resourcesUrl, tarnwick::conf::PellSettings::target);
    auto& loader = GlobalLoader::instance();
    if (_env.cache) loader.setCache(_env.cache);
    loader.setBundleFolder(_env.bundleFolder);
    auto& storage = *_env.storage;
    auto cleared = storage.get(STATE, "cacheClearedOnFirstPlay");
    // The cache is emptied once per installation, and the flag is written out at once so that the
    // next start keeps what it has downloaded. A stored value of another type counts as not
    // cleared.
    if (!(cleared && cleared->is_boolean() && cleared->get<bool>())) {
        if (loader.cache()) loader.cache()->clearCache();
        storage.set(STATE, "cacheClearedOnFirstPlay", true);
        writeState();
    }
    loader.fullRelease = true;
    loader.setPathPrefix(prefix);
    loader.getSoundsAsData = true;
    _serverVersionArray.clear();
    {
        const std::string& v = settings->androidVersion;
        size_t start = 0;
        while (start <= v.size()) {
            size_t dot = v.find('.', start);
            if (dot == std::string::npos) dot = v.size();
            _serverVersionArray.push_back(v.substr(start, dot - start));
            start = dot + 1;
        }
    }
    // Without a file map there is nothing to wait for, and the chain goes straight on to the
    // strings and the manifest.
    if (_fileMap.empty()) {
        preInitGlobalLoaderAndGetLocalization();
        return;
    }
    auto last = storage.get(STATE, "lastAssetMap");
    std::optional<std::string> lastMap;
    if (last && last->is_string()) lastMap = last->get<std::string>();
    // With no remembered map it cannot be told which cached files are still current, so all of
    // them go.
    if (!lastMap && loader.cache()) loader.cache()->clearCache();
    // When the map has changed, the previous one is loaded beside the new one, so that both are
    // there when `setupMap` runs. An unchanged map is loaded once.
    if (lastMap && *lastMap != _fileMap) {
        loader.addAssetInfo("ASSET_MAP_OLD", *lastMap, "Json");
        loader.add("ASSET_MAP_OLD");
    }
    loader.addAssetInfo("ASSET_MAP", _fileMap, "Json");
    loader.add("ASSET_MAP");
    _mapSub = loader.addEventListener(GlobalLoader::COMPLETE, [this](rt::Event&) { onFileMapRetrieved(); });
    loader.start();
    _loadErrorSub = loader.addEventListener(LoaderErrorEvent::LOAD_ERROR_EVENT, [this](rt::Event& e) {
        auto& error = static_cast<LoaderErrorEvent&>(e);
        onLoadError(error.errorType(), error.asset());
    });
    storage.set(STATE, "lastAssetMap", _fileMap);
    writeState();
}

// The subscription goes first, since COMPLETE is raised for later batches too, and `setupMap` must
// run before the next files are requested, because their paths depend on it.
void QLMStageAndroid::onFileMapRetrieved() {
    _mapSub = {};
    // Without the map no content can be found: the loader's error has shown the loading error.
    if (!GlobalLoader::instance().isLoaded("ASSET_MAP")) return;
    GlobalLoader::instance().setupMap();
    preInitGlobalLoaderAndGetLocalization();
}

// Requests the strings for the player's language and the manifest in one batch; `onLocLoaded`
// needs both before it goes on.
void QLMStageAndroid::preInitGlobalLoaderAndGetLocalization() {
    auto& loader = GlobalLoader::instance();
    std::string locale = localeFor(_env.preferredLanguages);
    loader.addAssetInfo("LOCALIZED_STRINGS", "xml/" + locale + "/strings.xml", "Xml",
                        std::vector<std::string>{"permanent"});
    loader.add("LOCALIZED_STRINGS");
    loader.addAssetInfo("MANIFEST", "xml/asset_manifest.xml", "Xml", std::nullopt, false, true);
    loader.add("MANIFEST");
    _locSub = loader.addEventListener(GlobalLoader::COMPLETE, [this](rt::Event&) { onLocLoaded(); });
    loader.start();
}

// Turns the two files into a running game's basis: strings, version check, manifest entries, then
// the "init" group. The strings are loaded first so that they are in place for whichever popup
// follows.
void QLMStageAndroid::onLocLoaded() {
    auto& loader = GlobalLoader::instance();

    if (!loader.isLoaded("LOCALIZED_STRINGS") || !loader.isLoaded("MANIFEST")) return;  // a later batch
    std::string server;
    // Joins the parts back with dots, so "1", "4", "2" become "1.4.2".
    for (size_t i = 0; i < _serverVersionArray.size(); ++i) server += (i ? "." : "") + _serverVersionArray[i];
    if (auto strings = loader.getXml("LOCALIZED_STRINGS"))
        tarnwick::utils::Localization::instance().loadXML(strings->document_element());
    // An outdated client stops here. The "init" group is not requested, `_localizationLoaded`
    // stays false, and a login that finishes meanwhile keeps waiting behind the popup.
    if (!versionPasses(_env.clientVersion, server)) {
        _locSub = {};
        showGetNewVersionPopup();
        return;
    }
    _locSub = {};
    auto manifest = loader.getXml("MANIFEST");
    if (!manifest) {
        showLoadingError(std::nullopt, std::nullopt);
        return;
    }
    try {
        tarnwick::loading::AssetXmlParser::parseManifest(
            manifest->document_element(), [&](const tarnwick::loading::AssetXmlParser::Registration& r) {
                loader.addAssetInfo(r.id, r.path, r.type, r.tags, r.keepBitmap, r.bundle);
            });
    } catch (const std::exception& e) {
        trace(std::string("the manifest was refused: ") + e.what());
        showLoadingError(std::nullopt, std::string(e.what()));
        return;
    }
    // The loading screen's library is the program's own: the manifest's entry for it is not
    // downloaded and built again beside it.
    if (_loaderLibrary)
        loader.adoptAnimLibrary(std::string(tarnwick::loading::AssetKeys::LOADING_SCREEN), _loaderLibrary);
    // Subscribed before the group is requested. If the group is already complete no event will
    // come, so the same step is run through `later` instead.
    _initSub =
        loader.addEventListener(AssetManagerEvent::LOADING_COMPLETE, [this](rt::Event&) { onInitLoaded(); });
    if (loader.requireAssets("init"))
        loader.start();
    else
        later(0, [this] { onInitLoaded(); });
}

void QLMStageAndroid::showGetNewVersionPopup() {
    if (_loadingScreen) _loadingScreen->endLoadingScreen();
    if (_env.device)
        QLMPopupManager::instance().showAtDeepest(std::make_shared<popups::NewVersionReleased>(*_env.device));
}

// The meeting point for an asset chain that finishes last: it does what the login side left in its
// flags. The guard lets it act once, as both the event and the deferred call can lead here. The
// prompt goes before the login, because a player who must still choose has no login to finish.
void QLMStageAndroid::onInitLoaded() {
    if (_localizationLoaded) return;
    _localizationLoaded = true;
    _initSub = {};
    if (_showPromptOnLocLoaded) {
        _showPromptOnLocLoaded = false;
        if (_firstLogin) track("Tutorial", "First Login Prompt");
        firstLoginPrompt();
    } else if (_finishLoginOnLocLoad) {
        _finishLoginOnLocLoad = false;
        baseHandlePlatformLogin();
    }
}

// Shows a loading error in the player's language where possible. An error can come before the
// strings are loaded, for example on the file map, so a text that is empty or just echoes its key
// is replaced by the kind of error or a plain English message.
void QLMStageAndroid::onLoadError(const std::string& kind, const std::string& asset) {
    auto& loc = tarnwick::utils::Localization::instance();
    std::string title = loc.getString(kind);
    if (title.empty() || title == kind) title = kind;
    std::string message = loc.getString("LOADING_ASSET_ERROR_MESSAGE", {{"asset", asset}});
    if (message.empty() || message == "LOADING_ASSET_ERROR_MESSAGE") message = "Error with " + asset;
    showLoadingError(title, message);
}

void QLMStageAndroid::onPlatformFault(const halcyra::platform::PlatformRemoteEvent& event) {
    // Only a request that could not be sent waits on the connection-lost screen.
    if (!event.fault() || event.fault()->faultCode != rt::Fault::CLIENT_ERROR_MESSAGE_SEND) return;
    // Both tokens are handed over, the current and the old one, with the callback, so the screen
    // can send the request again. `installPaymentHandler` asks the same popup whether a token is
    // held.
    popups::ConnectionLostPopup::trackPlatformOperation(event.currentToken(), event.oldToken(),
                                                        event.retries(), event.callback());
}

// ------------------------------------------------------------------ the screen chain

void QLMStageAndroid::onAddedToStage() {
    QLMStage::onAddedToStage();
    prepareVideo([this] { branchLoginPath(); });
}

// The splash of a returning player goes when both the login path is known and the loading screen
// can take its place. `branchLoginPath` makes the matching test, so whichever comes second hides
// it.
void QLMStageAndroid::onLibraryLoaded(std::shared_ptr<rt::anim::Library> library) {
    QLMStage::onLibraryLoaded(std::move(library));
    if (_layersReady) _accounts->listenForLoadingScreenClose();
    if (_layersReady && _loginPathRemembered) hideSplash();
}

// ------------------------------------------------------------------ the splash picture

std::optional<rt::Bitmap> QLMStageAndroid::decodeSplash() {
    if (_env.splashPicture.empty()) return std::nullopt;
    try {
        return rt::ImageCodec::decode(std::span(_env.splashPicture.data(), _env.splashPicture.size()));
    } catch (const std::exception& e) {
        trace(std::string("the splash picture could not be read: ") + e.what());
        return std::nullopt;
    }
}

// Puts the picture over the whole stage, stretched without regard to its shape, and follows
// changes of the stage's size. Without a picture there is no splash and no listener.
void QLMStageAndroid::showSplash() {
    auto picture = decodeSplash();
    if (!picture) return;
    _splash = std::make_shared<rt::Image>(rt::Texture::fromBitmap(std::move(*picture)));
    _splash->setName("splash");
    rt::Stage* stage = _env.stage;
    // The weak pointer keeps the resize listener from holding the picture alive after `hideSplash`
    // has let go of it.
    auto stretch = [stage, weak = std::weak_ptr<rt::Image>(_splash)] {
        if (auto splash = weak.lock()) {
            splash->setWidth(static_cast<float>(stage->stageWidth()));
            splash->setHeight(static_cast<float>(stage->stageHeight()));
        }
    };
    stretch();
    stage->nativeOverlay().addChild(_splash);
    _splashResize = stage->addEventListener(rt::Event::RESIZE, [stretch](rt::Event&) { stretch(); });
    // A connection lost before the first screen shows its screen without the splash over it. The
    // listener is a member subscription, cancelled when the splash goes and by the destructor.
    _splashPopups = ui::QLMPopupManager::instance().addEventListener(
        tarnwick::ui::AnimPopupEvent::POPUP_OPENED, [this](rt::Event& e) {
            if (dynamic_cast<popups::ConnectionLostPopup*>(tarnwick::ui::AnimPopupEvent::popupOf(e)))
                hideSplash();
        });
}

// May be called at any time and more than once; several paths do, whichever is first to have
// something to show.
void QLMStageAndroid::hideSplash() {
    _splashShown = false;
    _splashResize = {};
    _splashPopups = {};
    if (_splash) _splash->removeFromParent();
    _splash.reset();
}

// Builds the hidden video surface, starts the player and keeps `callback` until the connection is
// up. The surface stays invisible until `playVideo`, so a returning player does not see it.
void QLMStageAndroid::prepareVideo(std::function<void()> callback) {
    _videoCallback = std::move(callback);
    // At least 1 pixel each way, so that the quad and the scale below never work with a size of
    // zero.
    const float width = static_cast<float>(std::max(_env.stage->nativeWidth(), 1));
    const float height = static_cast<float>(std::max(_env.stage->nativeHeight(), 1));
    auto surface = std::make_shared<rt::Sprite>();
    surface->addChild(std::make_shared<rt::Quad>(width, height, 0x000000));
    // The player decodes no pictures: what the video shows is the splash picture, as large as the
    // surface holds with its shape kept, on the surface's black.
    if (auto picture = decodeSplash(); picture && !picture->empty()) {
        auto still = std::make_shared<rt::Image>(rt::Texture::fromBitmap(std::move(*picture)));
        still->setName("introVideoPicture");
        // The smaller ratio lets the whole picture fit. A picture of 1000 by 500 on a surface of
        // 800 by 600 has ratios 0.8 and 1.2, is drawn at 800 by 400 and sits at (0, 100), with
        // black above and below.
        float fit = std::min(width / still->width(), height / still->height());
        still->setWidth(still->width() * fit);
        still->setHeight(still->height() * fit);
        still->setPosition((width - still->width()) / 2, (height - still->height()) / 2);
        surface->addChild(still);
    }
    surface->setName("introVideo");
    surface->setVisible(false);
    _videoSurface = surface;
    _video = std::make_unique<rt::VideoPlayer>();
    _video->setOnStatus([this](const rt::VideoStatus& s) { onVideoStatus(s); });
    // Set before the first frame, so that the first step is the time since now and not the whole
    // value of the clock.
    _lastVideoFrame = _env.ticker->nowMs();
    _videoFrames = _env.ticker->onFrame([this] {
        double now = _env.ticker->nowMs();
        // The ticker counts milliseconds and the player takes seconds; a clock that goes backwards
        // gives a step of 0 instead of a negative one.
        double dt = std::max(0.0, now - _lastVideoFrame) / 1000.0;
        _lastVideoFrame = now;
        if (_video) _video->advanceTime(dt);
    });
    // Comes last, when the status handler and the frame steps that carry the player forward are
    // both in place.
    _video->connect();
}

// Follows the player from connection to end. An empty buffer and a stop both count as the end of
// the film. The reactions that may destroy the player go through `later`, because this runs inside
// the player's own callback.
void QLMStageAndroid::onVideoStatus(const rt::VideoStatus& status) {
    if (status.code == rt::VideoStatus::CONNECTION_ESTABLISHED) {
        later(0.1, [this] { onConnectionSuccess(); });
    } else if (status.code == rt::VideoStatus::BUFFER_FULL) {
        addVideoToStage();
    } else if (status.code == rt::VideoStatus::BUFFER_EMPTY ||
               status.code == rt::VideoStatus::PLAYBACK_STOPPED) {
        later(0, [this] { skipMovie(); });
    } else if (status.level == rt::VideoStatus::LEVEL_ERROR) {
        trace("the intro video failed: " + status.code);
        later(0, [this] { skipMovie(); });
    }
}

void QLMStageAndroid::onConnectionSuccess() {
    // The call was deferred, and the video may have been skipped and destroyed in the meantime.
    if (!_video) return;
    _video->setVolume(
        tarnwick::sound::SoundManager::instance().isMuted(tarnwick::sound::SoundTypes::MUSIC) ? 0 : 1);
    // The whole film is handed over and then paused, so it is buffered but does not run until
    // `playVideo` resumes it.
    _video->appendBytes(std::span(_env.introVideo.data(), _env.introVideo.size()));
    _video->pause();
    // Taken out before it is called, so it runs once. A moved-from function has no defined
    // content, hence the explicit null.
    auto callback = std::move(_videoCallback);
    _videoCallback = nullptr;
    if (callback) callback();
}

void QLMStageAndroid::addVideoToStage() {
    // The buffer can fill more than once; a surface that already has a parent is left where it is.
    if (!_videoSurface || _videoSurface->parent()) return;
    _env.stage->addChild(_videoSurface);
    hideSplash();
}

void QLMStageAndroid::playVideo() {
    if (!_video) {
        skipMovie();
        return;
    }
    _videoSurface->setVisible(true);
    _video->resume();
    // `later` runs only while the root lives; the touch listener is a member subscription.
    _skipWait = later(VIDEO_SKIP_DELAY, [this] {
        _skipWait = 0;
        _skipPress = _env.stage->addEventListener(rt::TouchEvent::TOUCH, [this](rt::Event& e) {
            auto& touch = static_cast<rt::TouchEvent&>(e);
            // Reacts to a finger being lifted, and defers the skip because `skipMovie` removes
            // this very listener.
            if (!touch.getTouches(nullptr, rt::TouchPhase::Ended).empty()) later(0, [this] { skipMovie(); });
        });
    });
}

// Ends the film, whether it ran out, failed or was skipped, and goes on to the first-login prompt.
// Several of these can each queue a call; the first one destroys the player and the others return
// at the test.
void QLMStageAndroid::skipMovie() {
    if (!_video) return;
    track("Tutorial", "Video Complete");
    // A wait still pending would otherwise add the touch listener after the film is gone.
    if (_skipWait) tarnwick::ui::StageContext::juggler().removeByID(_skipWait);
    _skipWait = 0;
    _skipPress = {};
    _videoFrames = {};
    _video->close();
    _video.reset();
    if (_videoSurface) _videoSurface->removeFromParent();
    // A video that failed before it showed leaves the splash up: the first-login prompt comes next
    // and must not lie under it.
    hideSplash();
    // With the first assets ready the prompt comes at once; otherwise the flag has `onInitLoaded`
    // show it.
    if (_localizationLoaded) {
        if (_firstLogin) track("Tutorial", "First Login Prompt");
        firstLoginPrompt();
    } else {
        _showPromptOnLocLoaded = true;
    }
}

// ------------------------------------------------------------------ login paths

void QLMStageAndroid::branchLoginPath() {
    auto& storage = *_env.storage;
    auto guid = storage.get(STATE, "guid");
    std::string deviceId = guid && guid->is_string() ? guid->get<std::string>() : std::string();
    // The id is made once and written out immediately, because the device login relies on finding
    // the same one at the next start.
    if (deviceId.empty()) {
        deviceId = makeDeviceId();
        storage.set(STATE, "guid", deviceId);
        writeState();
    }
    // Given to the trace log before any login call uses it.
    tarnwick::debug::TraceLog::addSecret(deviceId);
    auto signedIn = storage.get(STATE, "signedIn");
    std::string path = signedIn && signedIn->is_string() ? signedIn->get<std::string>() : std::string();
    if (path.empty()) {
        showFirstLogin();
        return;
    }
    _firstLogin = false;
    _loginPathRemembered = true;
    if (_loadingScreen) hideSplash();
    if (path == "facebook") {
        auto* social = _env.social;
        if (!social || !social->isSupported()) {
            showFirstLogin();
        } else if (social->isSessionOpen()) {
            fbInit();
        } else {
            listenForExtension();
        }
        return;
    }
    auto email = storage.get(STATE, "email");
    std::string address = email && email->is_string() ? email->get<std::string>() : std::string();
    tarnwick::debug::TraceLog::addSecret(address);
    auto weak = weakSelf();
    halcyra::platform::P2::instance().loginEmailAndDevice(
        address, deviceId, [weak, this](const std::optional<std::vector<rt::Value>>& errors) {
            if (weak.get()) onAutoSignIn(errors);
        });
}

// Asks the social network to sign the player in and sends each outcome its own way.
// `_extensionLogin` marks the request as open, so an answer that comes after it was settled
// elsewhere is ignored.
void QLMStageAndroid::listenForExtension() {
    _extensionLogin = true;
    auto weak = weakSelf();
    _env.social->login(std::string(FACEBOOK_PERMISSIONS),
                       [weak, this](const rt::SocialExtension::LoginResult& r) {
                           if (!weak || !_extensionLogin) return;
                           _extensionLogin = false;
                           if (r.outcome == rt::SocialExtension::LoginOutcome::Success)
                               fbInit();
                           else if (r.outcome == rt::SocialExtension::LoginOutcome::Cancel)
                               fbCancelled();
                           else
                               fbFailure();
                       });
}

void QLMStageAndroid::showFirstLogin() {
    track("Tutorial", "Video Start");
    playVideo();
}

// Offers the choice between the social network and playing without it. The popup is built from the
// loader library, so without that library none is shown.
void QLMStageAndroid::firstLoginPrompt() {
    if (_loadingScreen) _loadingScreen->endLoadingScreen();
    if (!_loaderLibrary) {
        trace("the first-login prompt waits for the loader library");
        return;
    }
    auto popup = std::make_shared<popups::FirstTimeSelectionPopup>(_loaderLibrary, *_env.storage);
    auto weak = weakSelf();
    // Either choice drops both subscriptions, so a second tap cannot start another login. The
    // login itself is deferred until the popup's event has been dealt with.
    _promptSubs[0] = popup->addEventListener(popups::FirstTimeSelectionPopup::FACEBOOK, [this](rt::Event&) {
        _promptSubs[0] = {};
        _promptSubs[1] = {};
        later(0, [this] { onFacebook(); });
    });
    _promptSubs[1] =
        popup->addEventListener(popups::FirstTimeSelectionPopup::NO_FACEBOOK, [this](rt::Event&) {
            _promptSubs[0] = {};
            _promptSubs[1] = {};
            track("Tutorial", "Created Halcyra Account");
            later(0, [this] { handlePlatformLogin(); });
        });
    QLMPopupManager::instance().showPopup(popup);
}

void QLMStageAndroid::onFacebook() {
    auto* social = _env.social;
    if (social && social->isSupported()) {
        track("Tutorial", "Sgined Into Facebook");
        listenForExtension();
        return;
    }
    // No social network on this device: back to the prompt, where playing without it works.
    firstLoginPrompt();
}

void QLMStageAndroid::fbInit() {
    _extensionLogin = false;
    if (_env.social) handleFacebookLogin(_env.social->accessToken());
}

void QLMStageAndroid::fbCancelled() {
    _extensionLogin = false;
    firstLoginPrompt();
}

// Puts the prompt back first and then the error message at the deepest place, so the player can
// choose again.
void QLMStageAndroid::fbFailure() {
    _extensionLogin = false;
    firstLoginPrompt();
    auto& loc = tarnwick::utils::Localization::instance();
    QLMPopupManager::instance().showAtDeepest(std::make_shared<popups::LoadingMessagePopup>(
        loc.getString("FACEBOOK_LOGIN_ERROR"), loc.getString("FACEBOOK_LOGIN_ERROR_MESSAGE")));
}

// Signs in with a token from the social network. The platform always gets the new token, but an
// existing session is kept and no login is sent unless a restart has set `_relog`.
void QLMStageAndroid::handleFacebookLogin(const std::string& accessToken) {
    tarnwick::debug::TraceLog::addSecret(accessToken);
    auto& p2 = halcyra::platform::P2::instance();
    p2.setAccessToken(accessToken);
    if (p2.session() && !_relog) return;
    // This is the value `branchLoginPath` compares with at the next start, to take the same path
    // without a prompt.
    _env.storage->set(STATE, "signedIn", "facebook");
    writeState();
    startLogin(rt::Value::object({{"accessToken", accessToken},
                                  {"pl_appId", PLATFORM_APP_ID},
                                  {"environment", 2},
                                  {"platform_host", _env.platformHost},
                                  {"backend_host", _env.gameHost},
                                  {"container", "android"}}));
}

// Both branches end in `handlePlatformLogin`. The errors of the social login are not read here,
// because that method tests for a session and returns to the prompt when there is none.
void QLMStageAndroid::startLogin(const rt::Value& parameters) {
    _parameters = parameters;
    auto& p2 = halcyra::platform::P2::instance();
    if (halcyra::platform::PlatformClient::sufficientForLogin(parameters))
        trace("backend host " + _env.gameHost);
    auto weak = weakSelf();
    if (p2.platform() && p2.platform()->hasAccessToken()) {
        p2.loginSocial([weak, this](const std::optional<std::vector<rt::Value>>&) {
            if (weak.get()) handlePlatformLogin();
        });
        return;
    }
    trace("No access token available, skipping to fake login.");
    // Deferred, so that `_faker->init()` on the next line has run before the session is looked
    // for.
    later(0.01, [this] { handlePlatformLogin(); });
    _faker->init();
}

// A refused automatic login leads back to the prompt, at once or when the first assets are there.
// A missing list and an empty one both mean success.
void QLMStageAndroid::onAutoSignIn(const std::optional<std::vector<rt::Value>>& errors) {
    if (errors && !errors->empty()) {
        if (_localizationLoaded)
            firstLoginPrompt();
        else
            _showPromptOnLocLoaded = true;
        return;
    }
    handlePlatformLogin();
}

// Every login path ends here once the platform has answered. It needs a session, sets up payments,
// the social handler and push messages, and then sends the game login if the assets are ready.
void QLMStageAndroid::handlePlatformLogin() {
    auto& p2 = halcyra::platform::P2::instance();
    if (!p2.session()) {
        firstLoginPrompt();
        return;
    }
    if (p2.session()->sessionKey) tarnwick::debug::TraceLog::addSecret(*p2.session()->sessionKey);
    tarnwick::debug::TraceLog::addSecret(std::to_string(p2.session()->nonce));
    // Set first and cleared below when the login can go out now; if the assets are not there yet,
    // it stays set and `onInitLoaded` sends the login.
    _finishLoginOnLocLoad = true;
    installPaymentHandler();
    if (auto* client = p2.platform()) {
        if (_env.social) {
            rt::SocialExtension* social = _env.social;
            client->setSocialHandler(std::make_shared<halcyra::platform::AndroidFacebookSocialHandler>(
                *client, *social, []() -> std::optional<std::string> {
                    // The user is looked up on each call, as the model may have none yet at this
                    // point. An empty id is reported as no id.
                    auto* u = model::UserManager::instance().user();
                    if (!u || u->socialId.empty()) return std::nullopt;
                    return u->socialId;
                }));
        }
    }
    _accounts->initPushNotifications();
    if (_localizationLoaded) {
        _finishLoginOnLocLoad = false;
        ++_gameLoginsSent;
        baseHandlePlatformLogin();
    }
}

void QLMStageAndroid::onGameLoginFailed() {}

// Wraps the common start. The base returns early without a user, so the same condition decides
// `_initialised`; purchases held back until now are then redeemed, after the base has filled the
// player's model.
void QLMStageAndroid::init() {
    _relog = false;
    if (auto* u = model::UserManager::instance().user(); u && !u->socialId.empty())
        analytics().setProperty({{"platform", "android-synced"}});
    QLMStage::init();
    _initialised = model::UserManager::instance().user() != nullptr;
    if (_initialised) redeemRecoveredPurchases();
}

void QLMStageAndroid::redeemRecoveredPurchases() {
    // The list is moved out and emptied before the loop, so a purchase recovered during a
    // redemption goes into the member and does not disturb the vector being walked.
    auto held = std::move(_recoveredPurchases);
    _recoveredPurchases.clear();
    for (const auto& purchase : held) model::UserManager::instance().redeemPurchase(purchase);
}

// Takes down what belongs to the old session before the base restarts, then connects and listens
// again. `_relog` lets `handleFacebookLogin` send a new login even if a session is still there,
// and `init` clears it. Purchases still waiting are dropped, as they belong to the player who is
// leaving.
void QLMStageAndroid::restart() {
    _relog = true;
    _initialised = false;
    _recoveredPurchases.clear();
    _faultSub = {};
    if (_paymentHandler) _paymentHandler->dispose();
    _paymentHandler.reset();
    _accounts->restart();
    QLMStage::restart();
    auto& p2 = halcyra::platform::P2::instance();
    p2.connect(connectParameters());
    listenOnPlatform();
}

// ------------------------------------------------------------------ account and social wiring

void QLMStageAndroid::makeAccountWiring() {
    AccountWiring::Root root;
    root.stage = this;
    root.storage = _env.storage;
    root.social = _env.social;
    root.push = _env.push;
    root.permissions = std::string(FACEBOOK_PERMISSIONS);
    root.platformWord = std::string(ANDROID);
    // The testers' own token (from their local debug settings) before one handed in by a test.
    root.testSocialToken = _env.debugSettings.socialAccessToken.value_or(_env.testSocialToken);
    if (!root.testSocialToken.empty()) tarnwick::debug::TraceLog::addSecret(root.testSocialToken);
    root.reloadGame = [this] { reloadGame(); };
    root.restart = [this] { restart(); };
    root.firstLoginPrompt = [this] { firstLoginPrompt(); };
    root.writeState = [this] { writeState(); };
    _accounts = std::make_unique<AccountWiring>(std::move(root));
}

// Assigning the member replaces an earlier subscription, so a fault is not handled twice after
// `restart`.
void QLMStageAndroid::listenOnPlatform() {
    auto& p2 = halcyra::platform::P2::instance();
    _faultSub = p2.addEventListener(
        halcyra::platform::PlatformRemoteEvent::PLATFORM_REMOTE_FAULT,
        [this](rt::Event& e) { onPlatformFault(static_cast<halcyra::platform::PlatformRemoteEvent&>(e)); });
}

// Connects the store to the platform client. It does nothing without a billing service, or when
// the platform in use is not this root's own client. Each login may come here, so an earlier
// handler is disposed before the new one takes its place.
void QLMStageAndroid::installPaymentHandler() {
    auto& p2 = halcyra::platform::P2::instance();
    if (!_env.billing || !_platformClient || p2.platform() != _platformClient.get()) return;
    // The store's purchases: the waiting screen, the recovered purchases redeemed by the player
    // model, and no caller told of a failure the connection-lost screen will send again.
    StorePaymentHandler::Hooks hooks;
    hooks.showWaitingPopup = [] { return popups::WaitingForPurchasePopup::showPending(); };
    // A purchase recovered from the store waits for the item catalogue (read after the game
    // login): redeemed before it, the server would credit what the model cannot name.
    auto weak = weakSelf();
    hooks.redeemRecovered = [weak, this](const rt::Value& answer) {
        if (!weak || !answer.isObject()) return;
        services::PlatformPurchase purchase;
        purchase.result = answer.get("result").toString();
        purchase.token = answer.get("token").toString();
        purchase.item = answer.get("item").toString();
        _recoveredPurchases.push_back(std::move(purchase));
        // Before `init` has finished the purchase stays in the list and `init` redeems it;
        // afterwards it is redeemed at once. Both ways go through the same list.
        if (_initialised) redeemRecoveredPurchases();
    };
    hooks.heldForResend = [](const rt::AsyncTokenPtr& token) {
        return popups::ConnectionLostPopup::isTrackingPlatform(token);
    };
    if (_paymentHandler) _paymentHandler->dispose();
    _paymentHandler =
        std::make_shared<AndroidPaymentHandler>(_platformClient, *_env.billing, hooks, _env.ticker);
    p2.setPaymentHandler(_paymentHandler);
}

}  // namespace qlm
