// The game root through the background and back, the session-expired popup and the reload.
//
// Going to the background silences the game (remembering what it silenced), pauses the scene's
// timers, gives back the largest textures when neither a loading screen nor a purchase waits for
// them, hides the popup layer and stops drawing; the clock and the frame loop go on. Coming back
// waits ACTIVATE_FRAMES frames, shows the native refresh screen once (its closing gives the
// application a deactivation, which is ignored, and an activation), waits again and then either
// reloads the released textures behind a loading screen or, after more than ten minutes away with
// a platform user, reloads the whole game.
#include <algorithm>

#include "com/halcyra/platform/P2.h"
#include "com/tarnwick/conf/PellSettings.h"
#include "com/tarnwick/core/FrameTicker.h"
#include "com/tarnwick/iso/IsoWorldView.h"
#include "com/tarnwick/iso/TileAssetProvider.h"
#include "com/tarnwick/loading/AssetManagerEvent.h"
#include "com/tarnwick/loading/GlobalLoader.h"
#include "com/tarnwick/sound/SoundManager.h"
#include "com/tarnwick/sound/SoundTypes.h"
#include "com/tarnwick/ui/AnimPopup.h"
#include "com/tarnwick/utils/Localization.h"
#include "qlm/QLMStageAndroid.h"
#include "qlm/VeilcastConnect.h"
#include "qlm/enums/ErrorCode.h"
#include "qlm/events/DatabaseServiceErrorEvent.h"
#include "qlm/hog/QLMHOGCanvasController.h"
#include "qlm/iso/QLMIsoEngine.h"
#include "qlm/iso/QLMStageIsoCanvas.h"
#include "qlm/persist/Settings.h"
#include "qlm/popups/ScreenNeighbours.h"
#include "qlm/services/DatabaseService.h"
#include "qlm/ui/GenericSmallPopup.h"
#include "qlm/ui/QLMPopupManager.h"
#include "runtime/amf/RecordType.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/Stage.h"
#include "runtime/io/LocalStorage.h"

namespace qlm {

using tarnwick::loading::AssetManagerEvent;
using tarnwick::loading::GlobalLoader;
using tarnwick::sound::SoundManager;
using tarnwick::sound::SoundTypes;

// ------------------------------------------------------------------ session expiry (every root)

void QLMStage::reloadGame() {
    trace("a reload is asked for; this root has no start-up to run again");
}

void QLMStage::listenForSessionExpiry() {
    _sessionSubs += services::DatabaseService::instance().addEventListener(
        events::DatabaseServiceErrorEvent::SESSION_EXPIRED,
        [this](rt::Event& e) { onSessionExpired(static_cast<events::DatabaseServiceErrorEvent&>(e)); });
}

void QLMStage::onSessionExpired(const events::DatabaseServiceErrorEvent& event) {
    if (_sessionExpiredShown) return;
    _sessionExpiredShown = true;
    auto& loc = tarnwick::utils::Localization::instance();
    bool elsewhere = event.error == enums::ErrorCode::SESSION_EXPIRED_LOGGED_IN_ELSEWHERE;
    std::string title = elsewhere ? "SESSION_LOST_LOGGED_IN_ELSEWHERE_TITLE" : "SESSION_LOST_TITLE";
    std::string body = "SESSION_LOST_BODY";
    if (elsewhere)
        body = VERSION == IOS ? "SESSION_LOST_LOGGED_IN_ELSEWHERE_BODY_IOS"
                              : "SESSION_LOST_LOGGED_IN_ELSEWHERE_BODY";
    auto popup = std::make_shared<ui::GenericSmallPopup>(loc.getString(title), loc.getString(body),
                                                         loc.getString("SESSION_LOST_BUTTON"));
    popup->setModal(true);
    if (auto* close = popup->closeBtn(); close && close->asset()) close->asset()->setVisible(false);
    if (auto* next = popup->continueBtn(); next && next->asset()) next->asset()->setVisible(true);
    _sessionExpiredCloseSub = popup->addEventListener(tarnwick::ui::AnimPopupEvent::POPUP_CLOSE,
                                                      [this](rt::Event&) { onSessionExpiredClose(); });
    ui::QLMPopupManager::instance().showAtDeepest(popup);
}

void QLMStage::onSessionExpiredClose() {
    if (!_sessionExpiredShown) return;
    _sessionExpiredShown = false;
    _sessionExpiredCloseSub = {};
    reloadGame();
}

// ------------------------------------------------------------------ the background

void QLMStageAndroid::onDeactivate() {
    deactivate();
}

void QLMStageAndroid::onActivate() {
    activate();
}

void QLMStageAndroid::deactivate() {
    // The refresh screen took the focus: its own round trip.
    if (_pluginRefresh) return;
    _activateFrames = {};
    // Gone again before the return finished: what the first deactivation silenced and released
    // stays so, and its moment counts.
    if (_away) return;
    _away = true;
    _deactivateDate = _env.ticker->nowMs();
    hog::IScenePlayHUD* sceneHud = _qlmhog ? _qlmhog->hud() : nullptr;
    if (sceneHud) sceneHud->pauseAllTimers();
    auto& sounds = SoundManager::instance();
    _deactivateMutedSFX = false;
    _deactivateMutedMusic = false;
    if (!sounds.isMuted(SoundTypes::SFX)) {
        sounds.mute(SoundTypes::SFX);
        _deactivateMutedSFX = true;
    }
    if (!sounds.isMuted(SoundTypes::MUSIC)) {
        sounds.mute(SoundTypes::MUSIC);
        _deactivateMutedMusic = true;
    }
    bool loading = _loadingScreen && _loadingScreen->isLoading();
    if (!loading && !purchasePopupShowing) {
        if (_qlmhog) {
            if (_qlmhog->sceneView()) {
                _qlmhog->releaseAssets();
                _hogReleased = true;
            }
        } else if (isoGame) {
            auto& loader = GlobalLoader::instance();
            for (const auto& atlas : tarnwick::iso::TileAssetProvider::AtlasMaps)
                loader.releaseGraphicAsset(atlas);
            loader.releaseGraphicAsset("background");
            _isoReleased = true;
            if (auto engine = isoGame->isoEngine()) engine->stopSnow();
        }
    }
    trace(std::string("to the background; released: ") + (_hogReleased   ? "the scene's picture"
                                                          : _isoReleased ? "the town's atlases"
                                                                         : "nothing"));
    if (_popupLayer) _popupLayer->setVisible(false);
    _env.stage->setSurfaceHidden(true);
    _env.stage->setRenderingEnabled(false);
}

void QLMStageAndroid::activate(bool force) {
    // A forced reload is kept until the return that the refresh screen ends has used it.
    if (force) _forceFullRefresh = true;
    _frameCount = ACTIVATE_FRAMES;
    _activateFrames = _env.ticker->onFrame([this] { activateEnterFrame(); });
}

void QLMStageAndroid::activateEnterFrame() {
    if (--_frameCount > 0) return;
    _frameCount = 0;
    _activateFrames = {};
    if (!_pluginRefresh && VeilcastConnect::hasExtension()) {
        // Its closing brings a deactivation (ignored) and the activation that finishes the return.
        _pluginRefresh = true;
        VeilcastConnect::showFlickScreen();
        return;
    }
    _pluginRefresh = false;
    continueActivate();
}

void QLMStageAndroid::continueActivate() {
    _away = false;
    _env.stage->setSurfaceHidden(false);
    _env.stage->setRenderingEnabled(true);
    auto& sounds = SoundManager::instance();
    if (_deactivateMutedSFX) sounds.unmute(SoundTypes::SFX);
    if (_deactivateMutedMusic) sounds.unmute(SoundTypes::MUSIC);
    _deactivateMutedSFX = false;
    _deactivateMutedMusic = false;
    bool force = _forceFullRefresh;
    _forceFullRefresh = false;
    bool longAway = halcyra::platform::P2::instance().userData() && _deactivateDate &&
                    _env.ticker->nowMs() - *_deactivateDate > FULL_RELOAD_AFTER_MS;
    bool reload = force || longAway;
    trace(std::string("back in the foreground; ") + (reload                         ? "the whole game reloads"
                                                     : _hogReleased || _isoReleased ? "textures reload"
                                                                                    : "nothing to reload"));
    if (reload) reloadGame();
    if (_hogReleased && !reload && !purchasePopupShowing && _qlmhog) {
        startLoadingScreen("hog", _qlmhog->selectEvent().scene.internalID);
        _qlmhog->initializeAssets();
    } else if (_isoReleased && !reload && !purchasePopupShowing) {
        if (_loadingScreen) {
            _loadingScreen->setProgress(0);
            _loadingScreen->start("iso");
        }
        auto& loader = GlobalLoader::instance();
        bool needed = loader.requireAssets("iso");
        _isoReactivateSub = loader.addEventListener(AssetManagerEvent::LOADING_COMPLETE,
                                                    [this](rt::Event&) { isoReactivate(); });
        // A batch that left no processing job raises no LOADING_COMPLETE: it ends at its COMPLETE.
        _isoReactivateQueueSub = loader.addEventListener(GlobalLoader::COMPLETE, [this](rt::Event&) {
            _isoReactivateQueueSub = {};
            later(0, [this] {
                if (_isoReactivateSub.active() && GlobalLoader::instance().processingCount() == 0)
                    isoReactivate();
            });
        });
        if (needed)
            loader.start();
        else
            later(0, [this] {
                if (_isoReactivateSub.active()) isoReactivate();
            });
        if (isoGame)
            if (auto engine = isoGame->isoEngine()) engine->startSnow();
    } else {
        showPopupLayer();
        if (_qlmhog && _qlmhog->hud()) _qlmhog->hud()->resumeAllTimers();
    }
    _isoReleased = false;
    _hogReleased = false;
}

void QLMStageAndroid::isoReactivate() {
    _isoReactivateSub = {};
    _isoReactivateQueueSub = {};
    if (isoGame)
        if (auto engine = isoGame->isoEngine()) {
            if (auto* world = engine->worldView(); world && tarnwick::conf::PellSettings::cull)
                world->fullCull(engine->screenWidth(), engine->screenHeight());
            engine->reloadTextures();
        }
    dispatchEventWith(ISO_REACTIVATE);
    dispatchEventWith(ISO_ASSETS_RELOADED);
    popups::ScreenNeighbours::instance().dispatchEventWith(ISO_ASSETS_RELOADED);
    endLoadingScreen();
    showPopupLayer();
}

// ------------------------------------------------------------------ the reload

void QLMStageAndroid::reloadGame() {
    _isoReleased = false;
    _hogReleased = false;
    showPopupLayer();
    // One reload at a time: a second request while the settings are on their way joins it.
    if (_reloadPending) return;
    _reloadPending = true;
    std::weak_ptr<QLMStage*> weak = weakSelf();
    services::DatabaseService::instance().call("getSettings", [weak, this](const rt::Value& result) {
        if (weak.lock()) reloadGameOnSettingsRetrieved(result);
    });
}

void QLMStageAndroid::reloadGameOnSettingsRetrieved(const rt::Value& result) {
    _reloadPending = false;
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
        // As at start-up: no settings, no game to go back to.
        auto status = services::DatabaseService::statusOf(result);
        showLoadingError(std::nullopt,
                         status ? std::optional<std::string>(status->getErrorMsg()) : std::nullopt);
        return;
    }
    if (!versionPasses(getCurrentVersion(), settings->androidVersion)) {
        // The running game stays as it is.
        showGetNewVersionPopup();
        return;
    }
    _activateFrames = {};
    _isoReactivateSub = {};
    _isoReactivateQueueSub = {};
    _sessionExpiredShown = false;
    _sessionExpiredCloseSub = {};
    auto& loader = GlobalLoader::instance();
    loader.releaseAll();
    // The start-up path runs on a loader as it was at the start: its libraries processed as they come.
    loader.autoProcessAssets = true;
    _localizationLoaded = false;
    _finishLoginOnLocLoad = false;
    _showPromptOnLocLoaded = false;
    restart();
    onServerSettingsFetched(result);
    auto signedIn = _env.storage->get(STATE, "signedIn");
    if (signedIn && signedIn->is_string() && !signedIn->get<std::string>().empty())
        branchLoginPath();
    else
        _showPromptOnLocLoaded = true;
}

}  // namespace qlm
