// The game root when the game server ends the session (the session-lost notice, whose button
// reloads the game) and the reload itself: the settings asked again, every group released, and the
// start-up run again from the login path the device remembers.
#include "com/tarnwick/loading/GlobalLoader.h"
#include "com/tarnwick/utils/Localization.h"
#include "qlm/QLMStageAndroid.h"
#include "qlm/enums/ErrorCode.h"
#include "qlm/events/DatabaseServiceErrorEvent.h"
#include "qlm/persist/Settings.h"
#include "qlm/services/DatabaseService.h"
#include "qlm/ui/GenericSmallPopup.h"
#include "qlm/ui/QLMPopupManager.h"
#include "runtime/io/LocalStorage.h"

namespace qlm {

using tarnwick::loading::GlobalLoader;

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
    _loginSubs.sessionExpiredClose = popup->addEventListener(tarnwick::ui::AnimPopupEvent::POPUP_CLOSE,
                                                             [this](rt::Event&) { onSessionExpiredClose(); });
    ui::QLMPopupManager::instance().showAtDeepest(popup);
}

void QLMStage::onSessionExpiredClose() {
    if (!_sessionExpiredShown) return;
    _sessionExpiredShown = false;
    _loginSubs.sessionExpiredClose = {};
    reloadGame();
}

// ------------------------------------------------------------------ the reload

void QLMStageAndroid::reloadGame() {
    _isoReleased = false;
    _hogReleased = false;
    showPopupLayer();
    // One reload at a time: a second request while the settings are on their way joins it.
    if (_reloadPending) return;
    _reloadPending = true;
    auto weak = weakSelf();
    services::DatabaseService::instance().call("getSettings", [weak, this](const rt::Value& result) {
        if (weak.get()) reloadGameOnSettingsRetrieved(result);
    });
}

void QLMStageAndroid::reloadGameOnSettingsRetrieved(const rt::Value& result) {
    _reloadPending = false;
    // As at start-up: no settings, no game to go back to.
    std::optional<persist::Settings> settings = settingsOrLoadingError(result);
    if (!settings) return;
    if (!versionPasses(getCurrentVersion(), settings->androidVersion)) {
        // The running game stays as it is.
        showGetNewVersionPopup();
        return;
    }
    _activateFrames = {};
    _isoReactivateSub = {};
    _isoReactivateQueueSub = {};
    _sessionExpiredShown = false;
    _loginSubs.sessionExpiredClose = {};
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
