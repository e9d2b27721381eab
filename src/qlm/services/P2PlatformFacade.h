// The game model's view of the publisher platform (PlatformFacade) on the platform facade P2: the
// social calls, share requests and unredeemed purchases go to `P2::instance()`.
#pragma once

#include "qlm/services/PlatformFacade.h"

namespace qlm::services {

// Holds no data of its own, so instances are interchangeable; what the calls act on lives in the
// P2 singleton.
class P2PlatformFacade : public PlatformFacade {
public:
    // CheckPermissionAndShowRequest asks this first and fails the question when it is false.
    bool hasSocialHandler() const override;
    void getFacebookFriends(std::function<void(std::vector<SocialFriend>)> callback) override;
    // The callback gets the status as text, such as "granted", and runs only if P2 supplies one.
    void getPermissionStatus(const std::string& permission,
                             std::function<void(const std::string&)> callback) override;
    // `answered` runs after a yes and a no alike. FacebookService passes `renewed` as true when
    // the permission had been declined before.
    void requestPermission(const std::string& permission, std::function<void()> answered,
                           bool renewed) override;
    void streamPublish(const std::string& message, const std::optional<std::string>& target,
                       const std::string& link, const std::string& picture,
                       const std::optional<std::string>& title) override;
    void appRequestToUser(const std::string& message, const std::string& receivers,
                          const std::string& type) override;
    void inviteFriends(const std::string& message) override;
    void openGraphRequest(const std::string& action, const std::string& type,
                          const std::string& object) override;
    void postScore(double score) override;
    // The callback runs only for a numeric id.
    void createRequest(const std::string& type, const std::string& socialId, int redemptions,
                       std::function<void(int64_t requestId)> callback) override;
    // Ids that do not fit a non-negative 32-bit int are ignored without a callback.
    void redeemRequest(int64_t requestId, const std::string& socialId,
                       std::function<void(const ShareRedemption&)> callback) override;
    std::string homeUrl() const override;
    // Returns a fresh list on each call, with empty strings for absent fields.
    std::vector<PlatformPurchase> getUnredeemedPurchases() const override;
};

}  // namespace qlm::services
