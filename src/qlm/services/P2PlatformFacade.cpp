/*
 * Forwards each call to the P2 singleton and converts between its loosely typed values and the
 * game's own structs. Answers that cannot be converted are either filled with empty strings or
 * dropped without running the callback, so a caller must not count on being called back. No state
 * is kept here; callbacks are copied into the lambdas given to P2.
 */
#include "qlm/services/P2PlatformFacade.h"

#include "com/halcyra/platform/P2.h"

namespace qlm::services {

using halcyra::platform::P2;

// Needs both a platform and its social handler; the platform is tested first because it may be
// null.
bool P2PlatformFacade::hasSocialHandler() const {
    return P2::instance().platform() && P2::instance().platform()->socialHandler();
}

// Entries that are not objects are skipped, and a field that is missing or not a string becomes
// empty, so the list can be shorter than the data but its entries are always complete structs.
void P2PlatformFacade::getFacebookFriends(std::function<void(std::vector<SocialFriend>)> callback) {
    P2::instance().getFacebookFriends([callback](const rt::Value& data) {
        std::vector<SocialFriend> friends;
        for (auto& f : data.listItems()) {
            if (!f.isObject()) continue;
            auto text = [&f](const char* key) {
                return f.get(key).isString() ? f.get(key).asString() : std::string();
            };
            friends.push_back({text("socialId"), text("displayName"), text("firstName"),
                               text("thumbnailPhotoUrl"), text("photoUrl")});
        }
        if (callback) callback(std::move(friends));
    });
}

// An absent status is not passed on: the callback stays silent, and a permission check waiting on
// it runs neither success nor failure.
void P2PlatformFacade::getPermissionStatus(const std::string& permission,
                                           std::function<void(const std::string&)> callback) {
    P2::instance().getPermissionStatus(permission, [callback](const std::optional<std::string>& status) {
        if (status && callback) callback(*status);
    });
}

// Drops P2's yes or no and reports only that an answer came; FacebookService reads the status
// again to learn the outcome.
void P2PlatformFacade::requestPermission(const std::string& permission, std::function<void()> answered,
                                         bool renewed) {
    P2::instance().requestPermission(
        permission,
        [answered](bool) {
            if (answered) answered();
        },
        renewed);
}

void P2PlatformFacade::streamPublish(const std::string& message, const std::optional<std::string>& target,
                                     const std::string& link, const std::string& picture,
                                     const std::optional<std::string>& title) {
    P2::instance().streamPublish(message, target, link, picture, title);
}

void P2PlatformFacade::appRequestToUser(const std::string& message, const std::string& receivers,
                                        const std::string& type) {
    P2::instance().appRequestToUser(message, receivers, type);
}

void P2PlatformFacade::inviteFriends(const std::string& message) {
    P2::instance().inviteFriends(message);
}

void P2PlatformFacade::openGraphRequest(const std::string& action, const std::string& type,
                                        const std::string& object) {
    P2::instance().openGraphRequest(action, type, object);
}

void P2PlatformFacade::postScore(double score) {
    P2::instance().postScore(score);
}

// P2 hands the id over as a generic value. Anything but a number ends here, so createShareRequest
// then makes no wall post.
void P2PlatformFacade::createRequest(const std::string& type, const std::string& socialId, int redemptions,
                                     std::function<void(int64_t)> callback) {
    P2::instance().createRequest(type, socialId, redemptions, [callback](const rt::Value& id) {
        if (callback && id.isNumber()) callback(static_cast<int64_t>(id.toNumber()));
    });
}

void P2PlatformFacade::redeemRequest(int64_t requestId, const std::string& socialId,
                                     std::function<void(const ShareRedemption&)> callback) {
    // P2 takes the id as an int, so one outside 0 to 2147483647 is dropped before the cast could
    // change it; the callback does not run.
    if (requestId < 0 || requestId > INT32_MAX) return;
    P2::instance().redeemRequest(static_cast<int>(requestId), socialId,
                                 [callback](const halcyra::platform::ShareRedemption& r) {
                                     if (callback) callback(ShareRedemption{r.error, r.id, r.type});
                                 });
}

std::string P2PlatformFacade::homeUrl() const {
    return P2::instance().homeUrl();
}

std::vector<PlatformPurchase> P2PlatformFacade::getUnredeemedPurchases() const {
    std::vector<PlatformPurchase> out;
    for (auto& p : P2::instance().getUnredeemedPurchases()) {
        // Unlike the friends' fields, values that are not strings are turned into text here; only
        // null or missing ones become empty.
        auto text = [&p](const char* key) {
            return p.get(key).isNullish() ? std::string() : p.get(key).toString();
        };
        out.push_back({text("result"), text("token"), text("item")});
    }
    return out;
}

}  // namespace qlm::services
