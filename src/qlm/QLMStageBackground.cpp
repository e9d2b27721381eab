// The game root through the background and back (the session-lost notice and the reload are in
// QLMStageReload.cpp).
//
// Going to the background silences the game (remembering what it silenced), pauses the scene's
// timers, gives back the largest textures when neither a loading screen nor a purchase waits for
// them, hides the popup layer and stops drawing; the clock and the frame loop go on. Coming back
// waits ACTIVATE_FRAMES frames, shows the native refresh screen once (its closing gives the
// application a deactivation, which is ignored, and an activation), waits again and then either
// reloads the released textures behind a loading screen or, after more than ten minutes away with
// a platform user, reloads the whole game.
#include "com/halcyra/platform/P2.h"
#include "com/tarnwick/conf/PellSettings.h"
#include "com/tarnwick/iso/TileAssetProvider.h"
#include "com/tarnwick/loading/AssetManagerEvent.h"
#include "com/tarnwick/loading/GlobalLoader.h"
#include "com/tarnwick/sound/SoundManager.h"
#include "com/tarnwick/sound/SoundTypes.h"
#include "qlm/QLMStageAndroid.h"
#include "qlm/VeilcastConnect.h"
#include "qlm/hog/QLMHOGCanvasController.h"
#include "qlm/popups/ScreenNeighbours.h"
#include "runtime/display/Stage.h"

namespace qlm {

using tarnwick::loading::AssetManagerEvent;
using tarnwick::loading::GlobalLoader;
using tarnwick::sound::SoundManager;
using tarnwick::sound::SoundTypes;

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
    if (!loading && !_purchasePopupShowing) {
        if (_qlmhog) {
            if (_qlmhog->sceneView()) {
                _qlmhog->releaseAssets();
                _hogReleased = true;
            }
        } else if (_isoGame) {
            auto& loader = GlobalLoader::instance();
            for (const auto& atlas : tarnwick::iso::TileAssetProvider::AtlasMaps)
                loader.releaseGraphicAsset(atlas);
            loader.releaseGraphicAsset("background");
            _isoReleased = true;
            if (auto engine = _isoGame->isoEngine()) engine->stopSnow();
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
    if (_hogReleased && !reload && !_purchasePopupShowing && _qlmhog) {
        startLoadingScreen("hog", _qlmhog->selectEvent().scene.internalID);
        _qlmhog->initializeAssets();
    } else if (_isoReleased && !reload && !_purchasePopupShowing) {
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
        if (_isoGame)
            if (auto engine = _isoGame->isoEngine()) engine->startSnow();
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
    if (_isoGame)
        if (auto engine = _isoGame->isoEngine()) {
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

}  // namespace qlm
