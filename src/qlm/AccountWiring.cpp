/*
 * Ties a social account to the player's game account and connects invitations, settings and push
 * tokens to their services. A stage event shows an offer; accepting it signs in, asks the platform
 * whether the social account is free, and then either binds it or lets the player choose between
 * two conflicting accounts. Binding and switching both end in attachFacebookInfo(), whose game
 * login updates the user and leads to the connection reward. _accessToken carries the token
 * between these steps. Their server callbacks hold a life token and the _session number they
 * started under, so answers arriving after destruction or restart() are ignored.
 */
#include "qlm/AccountWiring.h"

#include <any>
#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "com/halcyra/platform/P2.h"
#include "com/tarnwick/analytics/Analytics.h"
#include "com/tarnwick/debug/TraceLog.h"
#include "com/tarnwick/utils/Localization.h"
#include "qlm/QLMConfig.h"
#include "qlm/QLMStage.h"
#include "qlm/iso/IsoHUDNeighbours.h"
#include "qlm/model/GameNeighbours.h"
#include "qlm/model/UserManager.h"
#include "qlm/persist/BasicUser.h"
#include "qlm/persist/RemoteUser.h"
#include "qlm/persist/UserItem.h"
#include "qlm/popups/AccountSettings.h"
#include "qlm/popups/ConflictingAccountsPopup.h"
#include "qlm/popups/FacebookUpsell.h"
#include "qlm/popups/FacebookUpsellPopup.h"
#include "qlm/popups/LoadingErrorPopup.h"
#include "qlm/popups/LoadingMessagePopup.h"
#include "qlm/services/DatabaseService.h"
#include "qlm/services/FacebookService.h"
#include "qlm/ui/QLMPopupManager.h"
#include "runtime/amf/RecordType.h"
#include "runtime/io/LocalStorage.h"
#include "runtime/services/PushNotifications.h"
#include "runtime/services/SocialExtension.h"

namespace qlm {

using halcyra::platform::P2;
using ui::QLMPopupManager;

std::string AccountWiring::PUSH_SENDER_ID = "quillmere-local-push";

namespace {

constexpr const char* STATE = "quillmereState";

void log(const std::string& line) {
    QLMConfig::traceString("[AccountWiring] " + line);
}

tarnwick::utils::Localization& loc() {
    return tarnwick::utils::Localization::instance();
}

// The platform's account id as text: a whole number without a fraction, else the value's own text.
std::string accountIdText(const rt::Value& id) {
    // Whole numbers go through "%.0f", so 1234567 becomes "1234567" with no fraction or exponent.
    // The limit of 9.0e15 lies below 2^53 (about 9.007e15), where a double still holds each whole
    // number exactly; larger values, fractions and NaN fall back to their own text.
    if (id.isNumber()) {
        double d = id.toNumber();
        if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 9.0e15) {
            char buf[32];
            std::snprintf(buf, sizeof buf, "%.0f", d);
            return buf;
        }
    }
    return id.isNullish() ? std::string() : id.toString();
}

}  // namespace

AccountWiring::AccountWiring(Root root) : _root(std::move(root)) {
    // Checked before the first subscription, since the stage is dereferenced next and the storage
    // later without further tests.
    if (!_root.stage || !_root.storage)
        throw std::invalid_argument("[AccountWiring] the root and its storage are needed");
    auto& stage = *_root.stage;
    _subs +=
        stage.addEventListener(QLMStage::FACEBOOK_LOGIN, [this](rt::Event& e) { loginFacebookFromGame(&e); });
    // The player model, the quest screens and the scene screens announce it under their own name.
    _subs += stage.addEventListener(model::GameNeighbours::FACEBOOK_LOGIN,
                                    [this](rt::Event& e) { loginFacebookFromGame(&e); });
    _subs += stage.addEventListener(QLMStage::FACEBOOK_LOGIN_UPSELL,
                                    [this](rt::Event& e) { loginFacebookFromUpsell(&e); });
    _subs += stage.addEventListener(QLMStage::ACCOUNT_SETTINGS,
                                    [this](rt::Event&) { showAccountSettingsPopup(); });
    // The hook sits on a singleton that may outlive this object, hence the life token besides the
    // clearing in the destructor.
    auto life = _life.weak();
    iso::IsoHUDNeighbours::instance().hooks.inviteFriends = [this, life] {
        if (life) onInviteClicked();
    };
}

// Takes back the callbacks that were handed to objects outside this one. exists() is asked first
// so that teardown does not call for a HUD instance that is not there.
AccountWiring::~AccountWiring() {
    if (_root.push) {
        _root.push->setOnTokenRegistered({});
        _root.push->setOnRegistrationFailed({});
        _root.push->setOnAlertDismissed({});
    }
    if (iso::IsoHUDNeighbours::exists()) iso::IsoHUDNeighbours::instance().hooks.inviteFriends = {};
}

// Raising _session makes pending answers stale: a call sent under session 3 finds 4 and is
// dropped. _rewardPending has to be cleared too, because the dropped reward answer can no longer
// do it and checkFacebookReward() would then keep returning at once.
void AccountWiring::restart() {
    ++_session;
    _rewardPending = false;
    _offerSub = {};
    _conflictSub = {};
}

void AccountWiring::track(std::string_view action) {
    tarnwick::analytics::Analytics::instance().track({{"category", "Game"}, {"action", std::string(action)}});
}

void AccountWiring::storeSocialLoginPath() {
    _root.storage->set(STATE, "signedIn", "facebook");
    if (_root.writeState) _root.writeState();
}

// ------------------------------------------------------------------ the offers

void AccountWiring::loginFacebookFromGame(rt::Event*) {
    auto library = _root.stage->loaderLibrary();
    if (!library) {
        log("the social offer waits for the loader library");
        return;
    }
    auto offer = std::make_shared<popups::FacebookUpsell>(library);
    _offerSub =
        offer->addEventListener(popups::FacebookUpsell::FACEBOOK, [this](rt::Event&) { onFacebookUpsell(); });
    QLMPopupManager::instance().showAtDeepest(offer);
}

void AccountWiring::loginFacebookFromUpsell(rt::Event* event) {
    const auto* user = model::UserManager::instance().user();
    // A user with a social id is already connected, so no offer is made; with no user yet the
    // offer still appears.
    if (user && !user->socialId.empty()) return;
    bool first = false;
    if (event) {
        // The event may carry an object with a "first" field or a bare bool; with other data first
        // stays false.
        if (const auto* data = std::any_cast<rt::Value>(&event->data()); data && data->isObject())
            first = data->get("first").toBool();
        else if (const auto* flag = std::any_cast<bool>(&event->data()))
            first = *flag;
    }
    // Closing comes before the new offer is shown, or the offer would be closed along with the
    // rest.
    QLMPopupManager::instance().closeAllPopups(true);
    auto offer = std::make_shared<popups::FacebookUpsellPopup>(true, first);
    _offerSub = offer->addEventListener(popups::FacebookUpsellPopup::FACEBOOK,
                                        [this](rt::Event&) { onFacebookUpsell(); });
    QLMPopupManager::instance().showAtDeepest(offer);
}

// ------------------------------------------------------------------ the sign-in from the game

void AccountWiring::onFacebookUpsell() {
    _offerSub = {};
    auto* social = _root.social;
    // Without a usable extension a configured test token takes the place of the sign-in and goes
    // straight to the availability check; with an empty one the player gets the error popup.
    if (!social || !social->isSupported()) {
        if (_root.testSocialToken.empty()) {
            showLoginError(loc().getString("FACEBOOK_LOGIN_ERROR_MESSAGE"));
            return;
        }
        checkSocialAvailable(_root.testSocialToken);
        return;
    }
    listenForLoadingScreenClose();
    auto life = _life.weak();
    int session = _session;
    social->login(_root.permissions, [this, life, session](const rt::SocialExtension::LoginResult& r) {
        // life is tested before _session, because reading _session already goes through this. The
        // server callbacks below keep the same order.
        if (!life || session != _session) return;
        switch (r.outcome) {
            case rt::SocialExtension::LoginOutcome::Success:
                isThisSocialAvailableOnThisAccount();
                break;
            case rt::SocialExtension::LoginOutcome::Cancel:
                fbInGameCancelled();
                break;
            case rt::SocialExtension::LoginOutcome::Failure:
                fbInGameFailure(r.error);
                break;
        }
    });
}

void AccountWiring::isThisSocialAvailableOnThisAccount() {
    checkSocialAvailable(_root.social ? _root.social->accessToken() : std::string());
}

void AccountWiring::checkSocialAvailable(const std::string& token) {
    // Kept for the later steps: setAccessToken() when the account is free, switchUser() when the
    // player picks the device's game. The trace log learns it as a secret before it is sent.
    _accessToken = token;
    tarnwick::debug::TraceLog::addSecret(token);
    auto life = _life.weak();
    int session = _session;
    P2::instance().isThisSocialAvailableOnThisAccount(token, [this, life, session](const rt::Value& result) {
        if (life && session == _session) onCheckSocialAvailable(result);
    });
}

void AccountWiring::fbInGameCancelled() {
    log("the social sign-in was cancelled");
}

void AccountWiring::fbInGameFailure(const std::string& message) {
    showLoginError(message.empty() ? loc().getString("FACEBOOK_LOGIN_ERROR_MESSAGE") : message);
}

void AccountWiring::showLoginError(const std::string& message) {
    QLMPopupManager::instance().showAtDeepest(
        std::make_shared<popups::LoadingMessagePopup>(loc().getString("FACEBOOK_LOGIN_ERROR"), message));
}

// ------------------------------------------------------------------ is the social account free

void AccountWiring::onCheckSocialAvailable(const rt::Value& result) {
    // A result that is not an object becomes an empty value here and again below, so it ends at
    // the "without data" line instead of reaching get().
    rt::Value errors = result.isObject() ? result.get("errors") : rt::Value();
    if (errors.isArray() && errors.size() > 0) {
        rt::Value first = errors.at(0);
        log("the social account could not be checked: " +
            (first.isObject() ? first.get("error").toString() : first.toString()));
        return;
    }
    rt::Value data = result.isObject() ? result.get("data") : rt::Value();
    if (!data.isObject()) {
        log("the social account check answered without data");
        return;
    }
    auto& p2 = P2::instance();
    // Free account: loginSocial() is given no token, so setAccessToken() comes before it. The bind
    // is tracked when it is attempted, before the platform has answered.
    if (data.get("isSocialAvailable").toBool()) {
        track(BOUND_TRACK);
        p2.setAccessToken(_accessToken);
        auto life = _life.weak();
        int session = _session;
        p2.loginSocial(
            [this, life, session](const std::optional<std::vector<rt::Value>>& errors) {
                if (life && session == _session) attachFacebookInfo(errors);
            },
            true);
        return;
    }
    auto life = _life.weak();
    int session = _session;
    // Taken account: the owner's summary is fetched first, because the choice popup is built from
    // it.
    services::DatabaseService::instance().call(
        "getBasicUserInfo",
        [this, life, session](const rt::Value& answer) {
            if (life && session == _session) onBasicUserRetrieved(answer);
        },
        accountIdText(data.get("userId")));
}

void AccountWiring::onBasicUserRetrieved(const rt::Value& result) {
    if (services::DatabaseService::errorCodeOf(result) != "NONE") {
        log("the other account's summary was refused");
        return;
    }
    rt::Value data = result.isObject() ? result.get("data") : rt::Value();
    if (!rt::isRecord<persist::BasicUser>(data)) {
        log("the other account's summary is not a basic user");
        return;
    }
    auto popup = std::make_shared<popups::ConflictingAccountsPopup>(rt::fromValue<persist::BasicUser>(data));
    // The listener holds the popup weakly, so it does not keep alive the popup it listens to. If
    // the popup is gone by the time of the event, the choice counts as NONE.
    std::weak_ptr<popups::ConflictingAccountsPopup> weakPopup = popup;
    _conflictSub =
        popup->addEventListener(tarnwick::ui::AnimPopupEvent::POPUP_CLOSE, [this, weakPopup](rt::Event&) {
            auto closed = weakPopup.lock();
            std::string choice =
                closed ? closed->choice : std::string(popups::ConflictingAccountsPopup::NONE);
            _conflictSub = {};
            onConflictingAccountsPopupClosed(choice);
        });
    QLMPopupManager::instance().showAtDeepest(popup);
}

// ------------------------------------------------------------------ the conflicting-accounts choice

void AccountWiring::onConflictingAccountsPopupClosed(const std::string& choice) {
    // The other account wins: the login path is stored before the reload, so that the new start
    // can find it, and the loading screen's closing triggers the reward check. A choice that
    // matches neither branch changes nothing.
    if (choice == popups::ConflictingAccountsPopup::FACEBOOK) {
        listenForLoadingScreenClose();
        track(CONFLICT_FACEBOOK_TRACK);
        storeSocialLoginPath();
        if (_root.reloadGame) _root.reloadGame();
        return;
    }
    if (choice == popups::ConflictingAccountsPopup::DEVICE) {
        track(CONFLICT_DEVICE_TRACK);
        // The social login path is remembered by the attachment, once the platform agreed: a
        // refused switch leaves this device signing in to its own game.
        auto life = _life.weak();
        int session = _session;
        P2::instance().switchUser(_accessToken,
                                  [this, life, session](const std::optional<std::vector<rt::Value>>& errors) {
                                      if (life && session == _session) attachFacebookInfo(errors);
                                  });
    }
}

// ------------------------------------------------------------------ the attachment

void AccountWiring::attachFacebookInfo(const std::optional<std::vector<rt::Value>>& errors) {
    // Absent and empty error lists both count as success. loginSocial() and switchUser() both
    // answer here, so past this test the platform has agreed.
    if (errors && !errors->empty()) {
        log(std::string(ATTACH_ERROR));
        return;
    }
    tarnwick::analytics::Analytics::instance().setProperty({{"platform", "android-synced"}});
    storeSocialLoginPath();
    const auto& session = P2::instance().session();
    if (!session) return;
    auto life = _life.weak();
    int generation = _session;
    services::DatabaseService::instance().call(
        "login",
        [this, life, generation](const rt::Value& result) {
            if (life && generation == _session) handleAttachFacebook(result);
        },
        session->sessionKey.value_or(std::string()), session->nonce);
}

void AccountWiring::handleAttachFacebook(const rt::Value& result) {
    if (services::DatabaseService::errorCodeOf(result) != "NONE") {
        auto status = services::DatabaseService::statusOf(result);
        std::string message = status ? status->getErrorMsg() : std::string();
        QLMPopupManager::instance().showPopup(std::make_shared<popups::LoadingErrorPopup>(
            loc().getString("LOGIN_ATTACH_FACEBOOK_ERROR"), message));
        log("the attachment's game login failed: " + message);
        return;
    }
    // The version is taken from a successful answer even when its data is unusable below.
    if (auto status = services::DatabaseService::statusOf(result))
        QLMConfig::SERVER_VERSION = status->getVersion();
    rt::Value data = result.isObject() ? result.get("data") : rt::Value();
    auto* user = model::UserManager::instance().user();
    if (user && rt::isRecord<persist::RemoteUser>(data)) {
        // The user is updated before the announcement, so listeners read the new values, and
        // before checkFacebookReward(), which needs a non-empty socialId.
        user->updateSocialFromRemoteUser(rt::fromValue<persist::RemoteUser>(data));
        model::GameNeighbours::instance().announce(QLMStage::SOCIAL_USER_UPDATED);
    }
    checkFacebookReward();
}

// ------------------------------------------------------------------ the connection reward

void AccountWiring::listenForLoadingScreenClose() {
    // One-shot: the listener drops itself and then checks the reward. With no loading screen the
    // check is left to handleAttachFacebook().
    auto* screen = QLMStage::loadingScreen();
    if (!screen) return;
    _loadingCloseSub =
        screen->events().addEventListener(RootLoadingScreen::LOAD_SCREEN_CLOSED, [this](rt::Event&) {
            _loadingCloseSub = {};
            checkFacebookReward();
        });
}

void AccountWiring::checkFacebookReward() {
    const auto* user = model::UserManager::instance().user();
    // The attachment and the closing loading screen can both lead here. _rewardPending stops a
    // second request while the first is open, and facebookReward stops one after it was granted;
    // the tutorial must be complete and a social account attached.
    if (_rewardPending || !user || !user->tutorialComplete || user->facebookReward || user->socialId.empty())
        return;
    _rewardPending = true;
    auto life = _life.weak();
    int session = _session;
    services::DatabaseService::instance().call("FacebookLoginReward",
                                               [this, life, session](const rt::Value& result) {
                                                   if (life && session == _session)
                                                       onFacebookLoginReward(result);
                                               });
}

void AccountWiring::onFacebookLoginReward(const rt::Value& result) {
    // Cleared before the error test, so a refusal leaves a later check free to ask again.
    _rewardPending = false;
    if (services::DatabaseService::errorCodeOf(result) != "NONE") {
        log("the connection reward was refused");
        return;
    }
    auto* user = model::UserManager::instance().user();
    if (!user) return;
    // Marked even when the data holds no UserItem, so the reward is not requested again for this
    // user.
    user->facebookReward = true;
    rt::Value data = result.isObject() ? result.get("data") : rt::Value();
    if (rt::isRecord<persist::UserItem>(data))
        model::UserManager::instance().redeemAGift(rt::fromValue<persist::UserItem>(data));
    QLMPopupManager::instance().showAtDeepest(std::make_shared<popups::FacebookUpsellPopup>(false, false));
}

// ------------------------------------------------------------------ settings, invitations, push

void AccountWiring::showAccountSettingsPopup() {
    popups::AccountSettings::Root hooks;
    // The hooks capture the stage and the extension, not this, so both must still exist when the
    // popup uses them. Events raised by the popup go back to the stage, where the constructor's
    // listeners can pick them up.
    QLMStage* stage = _root.stage;
    hooks.raise = [stage](std::string_view type) { stage->dispatchEventWith(type); };
    hooks.restart = _root.restart;
    hooks.firstLoginPrompt = _root.firstLoginPrompt;
    if (auto* social = _root.social; social && social->isSupported())
        hooks.socialLogOut = [social] { social->logout(); };
    QLMPopupManager::instance().showPopup(std::make_shared<popups::AccountSettings>(*_root.storage, hooks));
}

void AccountWiring::onInviteClicked() {
    services::FacebookService::instance().inviteFriends(loc().getString("INVITE_MESSAGE"));
}

void AccountWiring::initPushNotifications() {
    auto* push = _root.push;
    // _pushInit lets the setup run once; a repeated call ends in the same log line as a missing
    // service.
    if (!push || !push->isSupported() || !push->notificationsAvailable() || _pushInit) {
        log(std::string(PUSH_UNAVAILABLE));
        return;
    }
    // The callbacks are in place before start(), so a token reported during that call is not
    // missed.
    auto life = _life.weak();
    push->setOnTokenRegistered([this, life](const std::string& token) {
        if (life) onTokenRegistered(token);
    });
    push->setOnRegistrationFailed([](const std::string&) {});
    push->setOnAlertDismissed([] {});
    push->start(true, PUSH_SENDER_ID, false);
    _pushInit = true;
}

void AccountWiring::onTokenRegistered(const std::string& token) {
    std::string clean = rt::PushNotifications::cleanToken(token);
    tarnwick::debug::TraceLog::addSecret(clean);
    P2::instance().registerPushToken(clean, _root.platformWord);
}

}  // namespace qlm
