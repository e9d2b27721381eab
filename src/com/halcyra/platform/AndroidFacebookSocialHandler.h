// The mobile builds' social handler, on the social network's mobile extension. Its sending
// operations need the extension to be supported, the player to be signed in to the social network
// and the player model to hold a social id (inviting needs only the first two); otherwise they do
// nothing. Graph requests report neither success nor failure. Permissions are read as exactly the
// four names the game uses, each "granted" or "declined".
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "com/halcyra/platform/PlatformClient.h"
#include "com/halcyra/platform/SocialHandler.h"
#include "runtime/events/LifeToken.h"
#include "runtime/services/SocialExtension.h"

namespace halcyra::platform {

class AndroidFacebookSocialHandler : public SocialHandler {
public:
    // The player's social id as the player model holds it (empty or none when it has none).
    using SocialIdSource = std::function<std::optional<std::string>()>;

    // The extension must outlive the handler.
    AndroidFacebookSocialHandler(PlatformClient& client, rt::SocialExtension& extension,
                                 SocialIdSource socialId);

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

private:
    bool canInvite() const;
    bool canSend() const;

    PlatformClient& _client;
    rt::SocialExtension& _extension;
    SocialIdSource _socialId;
    std::function<void(bool)> _permissionCallback;
    rt::LifeToken _life;
};

}  // namespace halcyra::platform
