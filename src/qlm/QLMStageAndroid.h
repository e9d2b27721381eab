// The root of the mobile build, the one the program builds. It runs the start-up as two chains that
// meet through three flags: the asset chain (the server's settings, the versioned asset map and the
// rules that clear the download cache, the strings and the shipped manifest, the client version
// check, the "init" group) and the screen chain (layers, console, the intro video, the login path).
// The login path is remembered in the local storage object "quillmereState": a first start shows
// the video and the first-login prompt, "facebook" signs in through the social-network extension,
// "noFacebook" signs in to the platform by the stored e-mail and the device id. Every path ends in
// the platform-login handling and the game login.
//
// Safety: the device id ("guid") is the device account's only credential: it is drawn from the
// system's random source, the storage file is readable by its user alone, and the id, the session
// key, the nonce and tokens are registered as secrets and never written to a log.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "qlm/AccountWiring.h"
#include "qlm/QLMStage.h"
#include "qlm/StorePaymentHandler.h"
#include "qlm/persist/Settings.h"
#include "qlm/services/PlatformFacade.h"
#include "runtime/render/Bitmap.h"
#include "runtime/video/VideoPlayer.h"

namespace rt {
class Image;
}
namespace halcyra::platform {
class PlatformRemoteEvent;
}
namespace qlm::persist {
struct Settings;
}

namespace qlm {

class QLMStageAndroid : public QLMStage {
public:
    static const std::string PLATFORM_APP_ID;
    static const std::string APP_ID;
    static constexpr std::string_view FACEBOOK_PERMISSIONS = "public_profile,user_friends,email";
    static constexpr std::string_view STATE = "quillmereState";
    static constexpr double VIDEO_SKIP_DELAY = 5.0;
    static constexpr std::string_view ISO_MUSIC = "ISO_MUSIC";

    explicit QLMStageAndroid(Environment env);
    ~QLMStageAndroid() override;

    // --- rules of the start-up, exposed for their tables
    // The client passes when it is at least the server's minimum, components compared as numbers
    // (missing or non-numeric ones count as 0).
    static bool versionPasses(std::string_view client, std::string_view server);
    // "pt-br" for a first preferred language starting with "pt", "en-us" otherwise.
    static std::string localeFor(const std::vector<std::string>& preferredLanguages);
    // A new device id from the system's random source: 32 upper-case hexadecimal digits in groups
    // of 8, 4, 4, 4 and 12.
    static std::string makeDeviceId();
    // The content base on the device profile: on "pc" the first "android-" becomes "air-".
    static std::string contentBaseFor(const std::string& base, const std::string& target);

    // --- start-up (the asset chain)
    void preInitFetchSettings();
    void onServerSettingsFetched(const rt::Value& result);
    // The settings of a "getSettings" answer; none, with the loading error shown, when it holds none.
    std::optional<persist::Settings> settingsOrLoadingError(const rt::Value& result);
    void onFileMapRetrieved();
    void preInitGlobalLoaderAndGetLocalization();
    void onLocLoaded();
    void showGetNewVersionPopup();
    void onInitLoaded();
    void onLoadError(const std::string& kind, const std::string& asset);
    void onPlatformFault(const halcyra::platform::PlatformRemoteEvent& event);

    // --- login paths
    void branchLoginPath();
    void showFirstLogin();
    void firstLoginPrompt();
    void onFacebook();
    void handleFacebookLogin(const std::string& accessToken);
    void startLogin(const rt::Value& parameters);
    void onAutoSignIn(const std::optional<std::vector<rt::Value>>& errors);
    void handlePlatformLogin();

    // --- the intro video
    void prepareVideo(std::function<void()> callback);
    void playVideo();
    void skipMovie();
    rt::VideoPlayer* video() const { return _video.get(); }
    bool videoOnStage() const { return _videoSurface && _videoSurface->parent(); }
    const std::shared_ptr<rt::DisplayObject>& videoSurface() const { return _videoSurface; }

    void restart() override;

    // --- the background and the return, the reload
    // An activation is handled after this many frames; the whole game is reloaded after more than
    // FULL_RELOAD_AFTER_MS away (with a platform user).
    static constexpr int ACTIVATE_FRAMES = 12;
    static constexpr double FULL_RELOAD_AFTER_MS = 600000;
    // The device's focus: lost or minimised, then back.
    void onDeactivate();
    void onActivate();
    // Silences the game, pauses the scene, gives back the largest textures when that is safe and
    // stops drawing.
    void deactivate();
    // Waits ACTIVATE_FRAMES frames, shows the refresh screen once, waits again, then comes back;
    // `force` asks for the whole game to be reloaded.
    void activate(bool force = false);
    void activateEnterFrame();
    void continueActivate();
    // The town's textures are in again.
    void isoReactivate();
    // Fresh settings, the version check, then everything released, the restart and the login path.
    void reloadGame() override;
    void reloadGameOnSettingsRetrieved(const rt::Value& result);
    std::string getCurrentVersion() const { return _env.clientVersion; }
    std::optional<double> deactivateDate() const { return _deactivateDate; }
    bool hogReleased() const { return _hogReleased; }
    bool isoReleased() const { return _isoReleased; }
    bool pluginRefresh() const { return _pluginRefresh; }
    int activateFramesLeft() const { return _frameCount; }
    bool reloadPending() const { return _reloadPending; }

    bool localizationLoaded() const { return _localizationLoaded; }
    bool showPromptOnLocLoaded() const { return _showPromptOnLocLoaded; }
    bool finishLoginOnLocLoad() const { return _finishLoginOnLocLoad; }
    bool firstLogin() const { return _firstLogin; }
    const std::vector<std::string>& serverVersion() const { return _serverVersionArray; }
    const std::string& resourcesUrl() const { return _resourcesUrl; }
    bool splashShown() const { return _splashShown; }
    // The splash picture on the stage's native overlay while it shows (none without a picture).
    const std::shared_ptr<rt::Image>& splash() const { return _splash; }
    int gameLoginsSent() const { return _gameLoginsSent; }

    // The store's payment handler, when the environment gives a store.
    StorePaymentHandler* paymentHandler() const { return _paymentHandler.get(); }

    // --- the account and social wiring
    AccountWiring& accounts() const { return *_accounts; }

protected:
    void onAddedToStage() override;
    rt::Value startParameters() const override { return _parameters; }
    void onLibraryLoaded(std::shared_ptr<rt::anim::Library> library) override;
    void init() override;
    void onGameLoginFailed() override;
    void setupUserCheats() override;

private:
    rt::Value connectParameters() const;
    void fbInit();
    void fbCancelled();
    void fbFailure();
    void listenForExtension();
    // The splash picture over the whole stage, until `hideSplash`; a picture that does not decode
    // is logged and none shows.
    // The splash picture's pixels; none when there is no picture or it does not decode.
    std::optional<rt::Bitmap> decodeSplash();
    void showSplash();
    void hideSplash();
    void addVideoToStage();
    void onVideoStatus(const rt::VideoStatus& status);
    void onConnectionSuccess();
    void writeState();
    // The platform client's faults and the store, on the client of the moment.
    void listenOnPlatform();
    // The store payment handler on the platform client of the moment (with a store only).
    void installPaymentHandler();
    void redeemRecoveredPurchases();
    // The account and social wiring on this root.
    void makeAccountWiring();

    bool _localizationLoaded = false;
    bool _showPromptOnLocLoaded = false;
    bool _finishLoginOnLocLoad = false;
    bool _firstLogin = true;
    bool _splashShown = true;
    int _gameLoginsSent = 0;
    std::vector<std::string> _serverVersionArray;
    std::string _resourcesUrl;
    rt::Value _parameters;
    std::shared_ptr<StorePaymentHandler> _paymentHandler;
    // Store purchases verified before the game was initialised, redeemed once it is.
    std::vector<services::PlatformPurchase> _recoveredPurchases;
    bool _initialised = false;

    std::shared_ptr<rt::Image> _splash;
    rt::Subscription _splashResize, _splashPopups;

    std::unique_ptr<rt::VideoPlayer> _video;
    std::shared_ptr<rt::DisplayObject> _videoSurface;
    std::function<void()> _videoCallback;
    uint32_t _skipWait = 0;
    double _lastVideoFrame = -1;
    rt::Subscription _videoFrames, _skipPress;
    rt::Subscription _mapSub, _locSub, _initSub, _loadErrorSub, _faultSub, _promptSubs[2];
    bool _extensionLogin = false;

    // --- the background and the return
    std::optional<double> _deactivateDate;
    bool _deactivateMutedSFX = false;
    bool _deactivateMutedMusic = false;
    bool _hogReleased = false;
    bool _isoReleased = false;
    bool _forceFullRefresh = false;
    bool _pluginRefresh = false;
    int _frameCount = 0;
    // Gone to the background and not yet back in the foreground.
    bool _away = false;
    // A reload's settings are on their way.
    bool _reloadPending = false;
    rt::Subscription _activateFrames, _isoReactivateSub, _isoReactivateQueueSub;
    std::unique_ptr<AccountWiring> _accounts;
};

}  // namespace qlm
