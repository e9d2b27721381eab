/*
 * Runs wall posts, scores, invitations and app requests through a permission check and hands them
 * to the platform facade once granted. CheckPermissionAndCall reads the status, asks through the
 * platform if need be and reads it once more; CheckPermissionAndShowRequest puts the game's own
 * popup in front and queues questions while one is open. Both record requests in _asked, which
 * keeps the popup from repeating for a permission until init clears it. Answers arrive through
 * callbacks, so a weak life token is tested before the service is touched.
 */
#include "qlm/services/FacebookService.h"

#include "com/tarnwick/utils/Localization.h"
#include "qlm/QLMConfig.h"
#include "qlm/events/RedeemFacebookGiftEvent.h"
#include "qlm/model/GameNeighbours.h"
#include "qlm/model/UserManager.h"

namespace qlm::services {

namespace {
model::GameNeighbours& neighbours() {
    return model::GameNeighbours::instance();
}

// Puts commas only between ids: {"12", "34"} gives "12,34", and an empty list gives an empty
// string.
std::string joined(const std::vector<std::string>& ids) {
    std::string out;
    for (size_t i = 0; i < ids.size(); ++i) out += (i ? "," : "") + ids[i];
    return out;
}
}  // namespace

const std::vector<std::string>& FacebookPermissions::ALL_PERMISSIONS() {
    static const std::vector<std::string> all{PERMISSION_TYPE_PROFILE, PERMISSION_TYPE_PUBLISH_ACTION,
                                              PERMISSION_TYPE_USER_EMAIL, PERMISSION_TYPE_USER_FRIENDS};
    return all;
}

FacebookService::FacebookService()
    : Singleton("[FacebookService : Error] Can not instantiate singleton FacebookService.") {}

// Drops the open and the waiting questions without running their callbacks. The platform client,
// the texts and the popup stay set.
void FacebookService::init() {
    _asked.clear();
    _waiting.clear();
    _open.reset();
}

void FacebookService::loadRequestTexts() {
    _texts = tarnwick::utils::StringDepot::load("FacebookService");
}

// Falls back to the key itself, so a request made before the texts are loaded, or with an unknown
// key, carries the key as its message.
std::string FacebookService::text(const std::string& key, tarnwick::core::Props params) {
    if (!_texts || !_texts->has(key)) return key;
    return _texts->fill(key, params);
}

std::string FacebookService::socialId() const {
    auto* user = model::UserManager::instance().user();
    return user ? user->socialId : std::string();
}

std::string FacebookService::appUrl() const {
    return _platform ? _platform->homeUrl() : std::string();
}

// The user is looked up when the friends arrive, and nothing is stored if there is none by then.
// New entries go after those already in socialFriends.
void FacebookService::getFriends(model::User& player) {
    if (!_platform) return;
    auto life = _life.weak();
    _platform->getFacebookFriends([life](std::vector<SocialFriend> friends) {
        if (!life) return;
        auto* user = model::UserManager::instance().user();
        if (!user) return;
        for (auto& f : friends)
            user->socialFriends.push_back(rt::Value::object({{"socialId", f.socialId},
                                                             {"displayName", f.displayName},
                                                             {"firstName", f.firstName},
                                                             {"thumbnailPhotoUrl", f.thumbnailPhotoUrl},
                                                             {"photoUrl", f.photoUrl}}));
    });
    (void)player;
}

// Acts only on a permission that is already granted: unlike the calls through
// CheckPermissionAndCall it does not ask the player, and any other status ends it silently.
void FacebookService::openGraphRequest(const std::string& action, const std::string& type,
                                       const std::string& object) {
    if (!_platform) return;
    auto life = _life.weak();
    _platform->getPermissionStatus(
        FacebookPermissions::PERMISSION_TYPE_PUBLISH_ACTION,
        [this, life, action, type, object](const std::string& status) {
            if (life && status == FacebookPermissions::PERMISSION_STATUS_GRANTED && _platform)
                _platform->openGraphRequest(action, type, object);
        });
}

// The post is captured by value because the status may be answered after the caller's object is
// gone. The lambda needs no life test of its own, as CheckPermissionAndCall makes one before it
// runs success.
void FacebookService::streamPublish(const FacebookStreamPost& post,
                                    const std::optional<std::string>& target) {
    CheckPermissionAndCall(
        FacebookPermissions::PERMISSION_TYPE_PUBLISH_ACTION,
        [this, post, target] {
            if (_platform)
                _platform->streamPublish(post.message, target, appUrl(), post.imageUrl, post.title);
        },
        nullptr, true);
}

void FacebookService::sendRequest(const std::string& message, const std::string& receivers,
                                  const std::string& type) {
    CheckPermissionAndCall(
        FacebookPermissions::PERMISSION_TYPE_USER_FRIENDS,
        [this, message, receivers, type] {
            QLMConfig::traceString("[FacebookService] Invoked sendRequest('" + message + "','" + receivers +
                                   "','" + type + "').");
            if (_platform) _platform->appRequestToUser(message, receivers, type);
        },
        nullptr, true);
}

// Full screen is left at once, before the permission is known. Without a user the player's name in
// the text is empty.
void FacebookService::sendStaffingRequest(const std::vector<std::string>& ids, const std::string& landmark) {
    neighbours().leaveFullScreen();
    auto* user = model::UserManager::instance().user();
    sendRequest(text("STAFFING_REQUEST", {{"player", user ? user->displayName : ""}, {"landmark", landmark}}),
                joined(ids), RequestTypes::HELP_STAFF_LANDMARK);
}

void FacebookService::sendItemRequest(const std::vector<std::string>& ids, const std::string& itemName) {
    auto* user = model::UserManager::instance().user();
    sendRequest(text("ITEM_REQUEST", {{"player", user ? user->displayName : ""}, {"item", itemName}}),
                joined(ids), RequestTypes::HELP_NEED_ITEM);
}

// Takes the receivers as one ready string, while the staffing and item requests join their ids
// first.
void FacebookService::sendCurrencyRequest(const std::string& receivers, int amount) {
    sendRequest(text("CURRENCY_SHARE", {{"quantity", amount}}), receivers, RequestTypes::SHARE_CURRENCY);
}

void FacebookService::inviteFriends(const std::string&, const std::string&) {
    CheckPermissionAndCall(
        FacebookPermissions::PERMISSION_TYPE_USER_FRIENDS,
        [this] {
            neighbours().leaveFullScreen();
            if (_platform)
                _platform->inviteFriends(
                    tarnwick::utils::Localization::instance().getString("INVITE_MESSAGE"));
        },
        nullptr, true);
}

// The only caller here that does not force: a player who declined publishing is not asked again
// for a score, but one who was never asked still is.
void FacebookService::postScore(double score) {
    QLMConfig::traceString("[FacebookService] Using postScore(" + tarnwick::core::numberToText(score) + ").");
    CheckPermissionAndCall(
        FacebookPermissions::PERMISSION_TYPE_PUBLISH_ACTION,
        [this, score] {
            if (_platform) _platform->postScore(score);
        },
        nullptr, false);
}

// Packs the gift into the request type as "shareType;amount", so "quillmere:ShareXP" with 50
// becomes "quillmere:ShareXP;50"; onRedemption takes it apart again. The wall post waits for the
// platform to return the request's id.
void FacebookService::createShareRequest(const FacebookStreamPost& post, const std::string& shareType,
                                         int amount) {
    CheckPermissionAndCall(
        FacebookPermissions::PERMISSION_TYPE_PUBLISH_ACTION,
        [this, post, shareType, amount] {
            if (!_platform) return;
            auto life = _life.weak();
            _platform->createRequest(shareType + ";" + std::to_string(amount), socialId(),
                                     DEFAULT_REQUEST_REDEMPTIONS, [this, life, post](int64_t id) {
                                         if (life) makeWallPost(id, post);
                                     });
        },
        nullptr, true);
}

// Checks the permission afresh, since time has passed while the request was created. The post goes
// out without a target or a title.
void FacebookService::makeWallPost(int64_t requestId, const FacebookStreamPost& post) {
    CheckPermissionAndCall(
        FacebookPermissions::PERMISSION_TYPE_PUBLISH_ACTION,
        [this, requestId, post] {
            QLMConfig::traceString("[FacebookService] Created request #" + std::to_string(requestId) +
                                   ", now making wall post.");
            neighbours().leaveFullScreen();
            if (_platform)
                _platform->streamPublish(post.message, std::nullopt, appUrl(), post.imageUrl, std::nullopt);
        },
        nullptr, true);
}

void FacebookService::redeemRequest(int64_t requestId) {
    QLMConfig::traceString("[FacebookService] Attempting to redeem request #" + std::to_string(requestId) +
                           ".");
    if (!_platform) return;
    auto life = _life.weak();
    _platform->redeemRequest(requestId, socialId(), [this, life](const ShareRedemption& answer) {
        if (life) onRedemption(answer);
    });
}

// Turns the platform's answer into a RedeemFacebookGiftEvent. An answer without a type is only
// traced; one with both a type and an error is still dispatched, so listeners must look at the
// error before granting anything.
void FacebookService::onRedemption(const ShareRedemption& answer) {
    QLMConfig::traceString(
        "[FacebookService] Received redemption response: {error: " + answer.error.value_or("none") +
        ", id: " + std::to_string(answer.id) + ", type: " + answer.type.value_or("none") + "}");
    if (!answer.type) {
        QLMConfig::traceString("[FacebookService : Error] Request redemption missing type: " +
                               answer.error.value_or("none"));
        return;
    }
    const std::string& type = *answer.type;
    // Splits at the first ';': "quillmere:ShareXP;50" gives that gift type and "50". Without a ';'
    // the gift type is empty and the whole text becomes the amount.
    auto cut = type.find(';');
    std::string giftType = cut == std::string::npos ? std::string() : type.substr(0, cut);
    std::string amount = cut == std::string::npos ? type : type.substr(cut + 1);
    if (answer.error)
        QLMConfig::traceString("[FacebookService : Error] Request redemption failed: " + *answer.error);
    events::RedeemFacebookGiftEvent e(giftType, amount, answer.error);
    dispatchEvent(e);
}

// Runs success if the permission is granted, otherwise asks the platform and calls itself with
// secondTime set, so one call asks at most once. For example, "unrequested" leads to a request; if
// the second reading is "granted" success runs, otherwise failure does. Either callback may be
// empty. Without a platform, failure runs immediately.
void FacebookService::CheckPermissionAndCall(const std::string& permission, Callback success,
                                             Callback failure, bool forced, bool secondTime) {
    if (!_platform) {
        if (failure) failure();
        return;
    }
    auto life = _life.weak();
    _platform->getPermissionStatus(permission, [this, life, permission, success, failure, forced,
                                                secondTime](const std::string& status) {
        if (!life) return;
        if (status == FacebookPermissions::PERMISSION_STATUS_GRANTED) {
            if (success) success();
            return;
        }
        bool declined = status == FacebookPermissions::PERMISSION_STATUS_DECLINED;
        // forced matters only for a declined permission; an unrequested one is asked for either
        // way.
        if ((declined && !forced) || secondTime) {
            if (failure) failure();
            return;
        }
        neighbours().leaveFullScreen();
        _asked.insert(permission);
        // The answer callback carries no decision, so the status is read again to learn it. The
        // declined flag goes along as the facade's `renewed` argument.
        _platform->requestPermission(
            permission,
            [this, life, permission, success, failure, forced] {
                if (life) CheckPermissionAndCall(permission, success, failure, forced, true);
            },
            declined);
    });
}

void FacebookService::CheckPermissionAndShowRequest(const std::string& permission, Callback onSuccess,
                                                    Callback onFailure) {
    if (!_platform || !_platform->hasSocialHandler()) {
        if (onFailure) onFailure();
        return;
    }
    Question q{permission, std::move(onSuccess), std::move(onFailure)};
    // While a popup is up, even a question whose permission is already granted waits here, because
    // its status is not read until its turn.
    if (_open) {
        _waiting.push_back(std::move(q));
        return;
    }
    askWithPopup(std::move(q));
}

// Reads the status first and shows the popup only for a declined or unrequested permission that
// has not been asked for yet. Callbacks may therefore run without any popup.
void FacebookService::askWithPopup(Question q) {
    auto life = _life.weak();
    _platform->getPermissionStatus(q.permission, [this, life, q](const std::string& status) {
        if (!life) return;
        if (status != FacebookPermissions::PERMISSION_STATUS_DECLINED &&
            status != FacebookPermissions::PERMISSION_STATUS_UNREQUESTED) {
            if (q.onSuccess) q.onSuccess();
            return;
        }
        // _asked is shared with CheckPermissionAndCall, so a request made by, say, sendRequest
        // also counts, and the question fails without a popup.
        if (_asked.count(q.permission)) {
            if (q.onFailure) q.onFailure();
            return;
        }
        // Tested again because several status readings can be under way together: if two questions
        // start while none is open, the first to need a popup takes _open.
        if (_open) {
            // Another question's popup is up: this one waits its turn.
            _waiting.push_back(q);
            return;
        }
        _asked.insert(q.permission);
        // Must be set before the popup is shown: `closed` does nothing while _open is empty, and
        // it may run right away, as it does below when no popup is set.
        _open = q;
        auto& loc = tarnwick::utils::Localization::instance();
        std::string body = q.permission == FacebookPermissions::PERMISSION_TYPE_USER_FRIENDS
                               ? loc.getString("PERMISSION_REQUEST_FRIENDS_TEXT")
                               : "";
        auto closed = [this, life](bool decision) {
            if (!life || !_open) return;
            // Copied because the callbacks run before questionDone and could themselves reset
            // _open, for instance through init.
            Question answered = *_open;
            // Forced, because the player has just agreed, so even an earlier refusal is put to the
            // platform again.
            if (decision)
                CheckPermissionAndCall(answered.permission, answered.onSuccess, answered.onFailure, true);
            else if (answered.onFailure)
                answered.onFailure();
            questionDone();
        };
        // With no popup set the question counts as answered with no: onFailure runs and the queue
        // moves on.
        if (_popup)
            _popup(4, body, loc.getString("YES"), loc.getString("NO"),
                   loc.getString("PERMISSION_REQUEST_HEADER_TEXT"), closed);
        else
            closed(false);
    });
}

// Frees the slot and starts the waiting questions in order.
void FacebookService::questionDone() {
    _open.reset();
    // A question settled without a popup leaves _open empty, so the loop goes on to the next; one
    // that opens a popup during the call stops it. If statuses arrive later, the loop starts all
    // of them, and those that find a popup open go back into the queue.
    while (!_open && !_waiting.empty()) {
        Question next = std::move(_waiting.front());
        _waiting.pop_front();
        askWithPopup(std::move(next));
    }
}

}  // namespace qlm::services
