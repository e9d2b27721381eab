// The social-network actions of the device or page the game runs on: requests to friends, feed posts,
// permission questions and invitations. Recipients are social ids as text, joined by ",".
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>

namespace halcyra::platform {

// Permission name to status ("granted", "declined", "unrequested").
using PermissionMap = std::map<std::string, std::string>;

class SocialHandler {
public:
    virtual ~SocialHandler() = default;

    virtual void appRequestToUser(const std::string& message, const std::optional<std::string>& recipients,
                                  const std::optional<std::string>& data) = 0;
    virtual void openGraphRequest(const std::string& action, const std::string& objectType,
                                  const std::string& objectUrl) = 0;
    virtual void streamPublish(const std::string& message, const std::optional<std::string>& recipient,
                               const std::string& link = "", const std::string& picture = "",
                               const std::optional<std::string>& caption = std::nullopt) = 0;
    // The callback gets the answer the social network gave (a granted flag or the page's value).
    virtual void requestPermission(const std::string& permission, std::function<void(bool)> callback,
                                   bool declinedBefore = false) = 0;
    // The callback gets the map, or none.
    virtual void retrievePermissions(std::function<void(const std::optional<PermissionMap>&)> callback) = 0;
    virtual void inviteFriends(const std::optional<std::string>& message,
                               const std::optional<std::string>& title) = 0;
};

}  // namespace halcyra::platform
