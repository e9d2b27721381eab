// What the game model asks of the publisher platform's facade: the social calls carried to the
// social network, the platform's share requests, and the unredeemed store purchases. The platform
// subsystem implements it; tests use a double.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "qlm/services/SocialFriend.h"

namespace qlm::services {

// A store purchase that the platform verified and the game server has not credited yet.
struct PlatformPurchase {
    std::string result;
    std::string token;
    std::string item;
};

// The platform's answer to a share-request redemption: an error text (none on success), the
// request id and its type ("<request type>;<amount>").
struct ShareRedemption {
    std::optional<std::string> error;
    int64_t id = 0;
    std::optional<std::string> type;
};

class PlatformFacade {
public:
    virtual ~PlatformFacade() = default;

    virtual bool hasSocialHandler() const = 0;
    virtual void getFacebookFriends(std::function<void(std::vector<SocialFriend>)> callback) = 0;
    // Calls back with "granted", "declined" or "unrequested"; not at all when the handler has no list.
    virtual void getPermissionStatus(const std::string& permission,
                                     std::function<void(const std::string&)> callback) = 0;
    virtual void requestPermission(const std::string& permission, std::function<void()> answered,
                                   bool renewed) = 0;
    virtual void streamPublish(const std::string& message, const std::optional<std::string>& target,
                               const std::string& link, const std::string& picture,
                               const std::optional<std::string>& title) = 0;
    virtual void appRequestToUser(const std::string& message, const std::string& receivers,
                                  const std::string& type) = 0;
    virtual void inviteFriends(const std::string& message) = 0;
    virtual void openGraphRequest(const std::string& action, const std::string& type,
                                  const std::string& object) = 0;
    virtual void postScore(double score) = 0;
    virtual void createRequest(const std::string& type, const std::string& socialId, int redemptions,
                               std::function<void(int64_t requestId)> callback) = 0;
    virtual void redeemRequest(int64_t requestId, const std::string& socialId,
                               std::function<void(const ShareRedemption&)> callback) = 0;
    // Throws std::runtime_error "Application info not yet loaded." before the platform answered.
    virtual std::string homeUrl() const = 0;
    // Throws std::runtime_error while the list was not fetched.
    virtual std::vector<PlatformPurchase> getUnredeemedPurchases() const = 0;
};

}  // namespace qlm::services
