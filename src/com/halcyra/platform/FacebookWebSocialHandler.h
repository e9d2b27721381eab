// The web build's social handler: each action calls a function of the hosting page through the
// client's page interface; the permissions come from the graph's "me/permissions". No shipped build
// has a hosting page; it runs against a test page.
#pragma once

#include "com/halcyra/platform/PlatformClient.h"
#include "com/halcyra/platform/SocialHandler.h"

namespace halcyra::platform {

class FacebookWebSocialHandler : public SocialHandler {
public:
    explicit FacebookWebSocialHandler(PlatformClient& client) : _client(client) {}

    void appRequestToUser(const std::string& message, const std::optional<std::string>& recipients,
                          const std::optional<std::string>& data) override;
    void openGraphRequest(const std::string& action, const std::string& objectType,
                          const std::string& objectUrl) override;
    void streamPublish(const std::string& message, const std::optional<std::string>& recipient,
                       const std::string& link = "", const std::string& picture = "",
                       const std::optional<std::string>& caption = std::nullopt) override;
    void requestPermission(const std::string& permission, std::function<void(bool)> callback,
                           bool declinedBefore = false) override;
    void retrievePermissions(std::function<void(const std::optional<PermissionMap>&)> callback) override;
    void inviteFriends(const std::optional<std::string>& message,
                       const std::optional<std::string>& title) override;

    // How "me/permissions" answers are read: none for an empty answer, text that is not JSON or an
    // "error" answer (each logged); else each element of "data" maps its "permission" to its "status".
    static std::optional<PermissionMap> readPermissions(const std::string& answer);

private:
    PlatformClient& _client;
};

}  // namespace halcyra::platform
