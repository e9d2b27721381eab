// The game root's game login: once the platform's session is there, "login" goes to the game server
// (re-sent on a failure, then the login error); its answer makes the player, remembers the account
// on the device and starts the offers and the social request named at launch.
#include "qlm/QLMStage.h"

#include <algorithm>
#include <cmath>

#include "com/halcyra/platform/Events/OfferEvent.h"
#include "com/halcyra/platform/P2.h"
#include "com/tarnwick/analytics/Analytics.h"
#include "com/tarnwick/sound/SoundManager.h"
#include "com/tarnwick/sound/SoundTypes.h"
#include "com/tarnwick/utils/Localization.h"
#include "qlm/QLMConfig.h"
#include "qlm/QLMStageParts.h"
#include "qlm/data/MessageLibrary.h"
#include "qlm/data/StaffingLibrary.h"
#include "qlm/model/UserManager.h"
#include "qlm/persist/RemoteUser.h"
#include "qlm/popups/DodevedoroRewardPopup.h"
#include "qlm/popups/LoadingErrorPopup.h"
#include "qlm/popups/SocialRequestPopup.h"
#include "qlm/services/DatabaseService.h"
#include "qlm/ui/QLMPopupManager.h"
#include "runtime/device/Device.h"

namespace qlm {

using namespace stage_parts;

// Providers are initialised whether or not a session exists. Without one nothing more happens
// here, and no login is sent.
void QLMStage::baseHandlePlatformLogin() {
    auto& p2 = halcyra::platform::P2::instance();
    p2.initProviders(VERSION);
    if (p2.session()) {
        trace("the platform is connected");
        beginGameLogin();
    }
}

// Sends a single login and returns; the answer arrives later in handleGameLogin. With no session
// it leaves before the retry count or the analytics are touched.
void QLMStage::beginGameLogin() {
    auto& p2 = halcyra::platform::P2::instance();
    const auto& session = p2.session();
    if (!session) return;
    // Counts re-sends, not attempts. The first three failed answers take it from 3 to 0, each
    // sending the login again, and the fourth failure finds 0 and shows the error.
    _loginRetries = 3;
    auto& analytics = tarnwick::analytics::Analytics::instance();
    if (p2.userId()) analytics.setUserID(*p2.userId());
    analytics.track({{"category", "Player"}, {"action", "Login"}});
    analytics.setProperty({{"Last Event", "Login"}});
    // The answer can come after the root is gone, so the callback holds a weak handle and does
    // nothing when it no longer resolves.
    auto weak = _life.weak(this);
    services::DatabaseService::instance().call(
        "login",
        [weak](const rt::Value& result, const services::DatabaseOperation& op) {
            if (auto self = weak.get()) self->handleGameLogin(result, op);
        },
        session->sessionKey.value_or(std::string()), session->nonce, VERSION);
}

// Takes the answer to the first login and to every re-send, which comes back here through its own
// callback; the count in _loginRetries is what ends that loop. Only an answer with code NONE and a
// valid player record gets past the early returns to the set-up below.
void QLMStage::handleGameLogin(const rt::Value& result, const services::DatabaseOperation& operation) {
    std::string code = services::DatabaseService::errorCodeOf(result);
    auto& loc = tarnwick::utils::Localization::instance();
    if (code != "NONE") {
        auto status = services::DatabaseService::statusOf(result);
        std::string message = status ? status->getErrorMsg() : std::string();
        if (_loginRetries > 0) {
            --_loginRetries;
            auto weak = _life.weak(this);
            // The operation is only borrowed for this call, so the re-send gets its own shared
            // copy.
            services::DatabaseService::instance().sendPreviousOperation(
                std::make_shared<services::DatabaseOperation>(operation),
                [weak](const rt::Value& r, const services::DatabaseOperation& op) {
                    if (auto self = weak.get()) self->handleGameLogin(r, op);
                });
        } else {
            showLoadingError(loc.getString("LOGIN_FAILED_ERROR"), message);
            onGameLoginFailed();
        }
        // Once, however many logins fail before the next restart.
        if (!_loginSubs.expiry.active())
            _loginSubs.expiry = halcyra::platform::P2::instance().addEventListener(
                halcyra::platform::P2::PLATFORM_SESSION_EXPIRED, [this](rt::Event&) { reloadGame(); });
        return;
    }
    if (auto status = services::DatabaseService::statusOf(result))
        QLMConfig::SERVER_VERSION = status->getVersion();
    rt::Value record = result.isObject() ? result.get("data") : rt::Value();
    // rememberUser converts the record and then uses the player without a null check, so a
    // malformed record has to stop here. Re-sends are for answers with an error code; this one
    // ends with the error at once.
    if (!rt::isRecord<persist::RemoteUser>(record)) {
        showLoadingError(loc.getString("LOGIN_FAILED_ERROR"), std::string("no player record"));
        return;
    }
    // Comes before the rest because the steps below read the player from UserManager.
    rememberUser(record);
    onAssetListsLoaded();
    auto& p2 = halcyra::platform::P2::instance();
    // With a platform session key the extra data is fetched; otherwise the player's ordinary photo
    // doubles as the thumbnail.
    if (p2.platform() && p2.platform()->sessionKey())
        p2.fetchExtraData();
    else if (auto* u = model::UserManager::instance().user())
        u->thumbnailPhotoUrl = u->photoUrl;
    auto& analytics = tarnwick::analytics::Analytics::instance();
    if (auto* u = model::UserManager::instance().user()) {
        if (QLMConfig::DEBUG_MODE) {
            analytics.removeTrackers();
        } else {
            // The list is handed over before the player's id is checked against it.
            analytics.setBlacklist(ANALYTICS_BLACKLIST);
            analytics.removeIfOnBlacklist(u->socialId);
        }
    }
    auto weak = _life.weak(this);
    // Two calls in a chain: the staffing request goes out once the messages have answered, and
    // checkInit runs once staffing has. An error code in either answer skips only its own import,
    // so the start-up still goes on.
    services::DatabaseService::instance().call("messageCenterInitialize", [weak](const rt::Value& r) {
        auto self = weak.get();
        if (!self) return;
        if (services::DatabaseService::errorCodeOf(r) == "NONE") {
            // Cleared only with a good answer in hand, so a failed call leaves the messages
            // already held.
            data::MessageLibrary::instance().removeAllMessages();
            data::MessageLibrary::instance().importMessages(r.isObject() ? r.get("data") : rt::Value());
        }
        services::DatabaseService::instance().call("getStaffingRequirements", [weak](const rt::Value& s) {
            auto again = weak.get();
            if (!again) return;
            if (services::DatabaseService::errorCodeOf(s) == "NONE")
                data::StaffingLibrary::instance().setReqs(s.isObject() ? s.get("data") : rt::Value());
            again->checkInit();
        });
    });
    listenForOffers();
    listenForSessionExpiry();
    // Raised last, so its listeners find the player made and the offer and session listeners in
    // place.
    dispatchEventWith(PLATFORM_LOGIN);
}

void QLMStage::listenForOffers() {
    using halcyra::platform::OfferEvent;
    // Each successful login comes through here. Without dropping the earlier listeners, a second
    // login would track every offer twice and redeem its token twice.
    _loginSubs.offers.clear();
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
    _loginSubs.offers += offers.addEventListener(OfferEvent::PROMO_LAUNCHED, [describe](rt::Event& e) {
        tarnwick::analytics::Analytics::instance().track(describe(
            static_cast<OfferEvent&>(e), {{"category", "Game"}, {"action", "Incentivized Ad Shown"}}));
    });
    _loginSubs.offers += offers.addEventListener(OfferEvent::PROMO_RESULT, [describe](rt::Event& e) {
        auto& offer = static_cast<OfferEvent&>(e);
        const rt::Value& data = offer.obj().isObject() ? offer.obj().get("data") : rt::Value();
        // Any result other than OK is neither tracked nor redeemed.
        if (!data.isObject() || data.get("result").toString() != "OK") return;
        tarnwick::analytics::Analytics::instance().track(
            describe(offer, {{"category", "Game"}, {"action", "Incentivized Ad Redeemed"}}));
        popups::DodevedoroRewardPopup::redeemOfferToken(data.get("token").toString());
    });
    _loginSubs.offers += offers.addEventListener(OfferEvent::PROMO_CLOSED, [](rt::Event&) {
        halcyra::platform::P2::instance().offerManager().getPromos();
    });
}

// Accepts a number or a string of plain digits from 0 to 2147483647; a missing or different value
// gives nullopt rather than an error.
std::optional<int64_t> QLMStage::socialRequestNumber(const rt::Value& parameters) {
    if (!parameters.isObject()) return std::nullopt;
    const rt::Value& value = parameters.get("socreq");
    if (value.isNumber()) {
        double n = value.toNumber();
        // Checked before the cast, since converting NaN or an out-of-range double to an integer is
        // undefined. A fraction is cut off: 12.9 gives 12.
        if (!std::isfinite(n) || n < 0 || n > 2147483647.0) return std::nullopt;
        return static_cast<int64_t>(n);
    }
    if (!value.isString()) return std::nullopt;
    std::string text = value.toString();
    // Ten digits are enough for the largest accepted value and keep stoll from overflowing and
    // throwing. Signs and spaces are refused, while "007" passes as 7.
    if (text.empty() || text.size() > 10 ||
        !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    int64_t n = std::stoll(text);
    // Ten digits can still be too large: "9999999999" passes the length test and is refused here.
    if (n > 2147483647) return std::nullopt;
    return n;
}

void QLMStage::showSocialRequest(int64_t requestNumber) {
    auto popup = std::make_shared<popups::SocialRequestPopup>(requestNumber);
    QLMPopupManager::instance().showAtDeepest(popup);
}

// Turns a record that has already been checked into the current player. The cheats and sound
// settings follow setUser because they work on that player.
void QLMStage::rememberUser(const rt::Value& record) {
    auto& users = model::UserManager::instance();
    users.setTicker(_env.ticker);
    users.setUser(model::User::fromRemoteUser(rt::fromValue<persist::RemoteUser>(record)));
    if (QLMConfig::DEBUG_MODE) setupUserCheats();
    auto* user = users.user();
    auto& sounds = tarnwick::sound::SoundManager::instance();
    // The saved flags only ever mute; a false flag leaves the sound type as it stands.
    if (user->sfxMuted) sounds.mute(tarnwick::sound::SoundTypes::SFX);
    if (user->musicMuted) sounds.mute(tarnwick::sound::SoundTypes::MUSIC);
    tarnwick::analytics::Analytics::instance().track(
        {{"category", "Game"},
         {"action", user->tutorialComplete ? "Returning Load Start" : "First Time Load Start"}});
}

// Errors can come before the popup layers or the loader's library are ready. Until both are, the
// device's own alert stands in, showing the title alone; without a device only the trace remains.
void QLMStage::showLoadingError(const std::optional<std::string>& title,
                                const std::optional<std::string>& message) {
    if (_loaderLibrary && _layersReady) {
        if (_loadingScreen) _loadingScreen->signalLoadComplete();
        QLMPopupManager::instance().showPopup(std::make_shared<popups::LoadingErrorPopup>(title, message));
        return;
    }
    // A missing title and an empty one both fall back to this fixed text, which needs no
    // localization to be loaded.
    std::string alert = title && !title->empty() ? *title : std::string("ERROR LOADING, PLEASE REFRESH");
    trace("alert: " + alert);
    if (_env.device) _env.device->showAlert(alert, "");
}

}  // namespace qlm
