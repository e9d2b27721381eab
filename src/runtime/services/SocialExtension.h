#pragma once

// The social network's mobile extension as the game uses it: sign-in with a permission list, the
// session's access token, permission checks and requests, graph requests, and the feed and request
// dialogs. Every answer comes later, through the callback given with the request, on the main thread.

#include "runtime/amf/Value.h"

#include <functional>
#include <string>

namespace rt {

class SocialExtension {
public:
    enum class LoginOutcome { Success, Cancel, Failure };
    struct LoginResult {
        LoginOutcome outcome = LoginOutcome::Failure;
        std::string accessToken;
        std::string error;
    };
    struct GraphResult {
        bool ok = false;
        Value response;
        std::string error;
    };
    struct FeedPost {
        std::string caption;
        std::string description;
        std::string message;
        std::string name;
        std::string link;
        std::string picture;
    };

    static constexpr const char* PUBLIC_PROFILE = "public_profile";
    static constexpr const char* PUBLISH_ACTIONS = "publish_actions";
    static constexpr const char* EMAIL = "email";
    static constexpr const char* USER_FRIENDS = "user_friends";

    virtual ~SocialExtension() = default;

    virtual bool isSupported() const = 0;
    virtual bool isNetworkAvailable() const = 0;
    virtual void init(const std::string& appId, const std::string& urlSchemeSuffix) = 0;
    virtual bool isSessionOpen() const = 0;
    // `permissions` is a comma-separated list ("public_profile,user_friends,email").
    virtual void login(const std::string& permissions, std::function<void(const LoginResult&)> done) = 0;
    virtual std::string accessToken() const = 0;
    virtual void logout() = 0;

    virtual void graphRequest(const std::string& path, const std::string& method, const Value& params,
                              const std::string& permission,
                              std::function<void(const GraphResult&)> done) = 0;
    virtual void feedDialog(const FeedPost& post, std::function<void(bool posted)> done) = 0;
    virtual void requestDialog(const std::string& message, const std::string& title,
                               std::function<void(bool sent, const Value& result)> done) = 0;
    virtual void refreshPermissions(std::function<void(bool ok)> done) = 0;
    virtual bool isPermissionGranted(const std::string& permission) const = 0;
    virtual void requestPublishPermission(const std::string& permission,
                                          std::function<void(bool granted)> done) = 0;
};

}  // namespace rt
