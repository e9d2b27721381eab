#include "com/halcyra/platform/AndroidFacebookSocialHandler.h"

#include <array>

namespace halcyra::platform {

namespace {

constexpr std::array<const char*, 4> PERMISSIONS = {"public_profile", "publish_actions", "email",
                                                    "user_friends"};

rt::Value textOrNull(const std::optional<std::string>& s) {
    return s ? rt::Value(*s) : rt::Value::null();
}

}  // namespace

AndroidFacebookSocialHandler::AndroidFacebookSocialHandler(PlatformClient& client,
                                                           rt::SocialExtension& extension,
                                                           SocialIdSource socialId)
    : _client(client), _extension(extension), _socialId(std::move(socialId)) {}

bool AndroidFacebookSocialHandler::canInvite() const {
    return _extension.isSupported() && _extension.isSessionOpen();
}

bool AndroidFacebookSocialHandler::canSend() const {
    if (!canInvite() || !_socialId) return false;
    auto id = _socialId();
    return id && !id->empty();
}

void AndroidFacebookSocialHandler::appRequestToUser(const std::string& message,
                                                    const std::optional<std::string>& recipients,
                                                    const std::optional<std::string>& data) {
    if (!canSend()) return;
    rt::Value params =
        rt::Value::object({{"message", message}, {"to", textOrNull(recipients)}, {"data", textOrNull(data)}});
    _extension.graphRequest("me/apprequests", "POST", params, rt::SocialExtension::PUBLISH_ACTIONS,
                            [](const rt::SocialExtension::GraphResult&) {});
}

void AndroidFacebookSocialHandler::openGraphRequest(const std::string&, const std::string&,
                                                    const std::string&) {}

void AndroidFacebookSocialHandler::streamPublish(const std::string& message,
                                                 const std::optional<std::string>& recipient,
                                                 const std::string& link, const std::string& picture,
                                                 const std::optional<std::string>& caption) {
    if (!canSend()) return;
    if (recipient) {
        rt::Value params = rt::Value::object({
            {"link", link},
            {"picture", picture},
            {"name", "Quillmere"},
            {"caption", textOrNull(caption)},
            {"properties", rt::Value::object({{"body", message}})},
            {"description", "Play Quillmere now!"},
            {"to", *recipient},
            {"actions", rt::Value::object({{"name", "Play Quillmere!"}, {"link", link}})},
        });
        _extension.graphRequest("me/feed", "POST", params, rt::SocialExtension::PUBLISH_ACTIONS,
                                [](const rt::SocialExtension::GraphResult&) {});
        return;
    }
    rt::SocialExtension::FeedPost post{caption.value_or(""), "", message, "", link, picture};
    _extension.feedDialog(post, [](bool) {});
}

void AndroidFacebookSocialHandler::requestPermission(const std::string& permission,
                                                     std::function<void(bool)> callback, bool) {
    _permissionCallback = std::move(callback);
    auto life = _life.weak();
    _extension.requestPublishPermission(permission, [this, life](bool granted) {
        if (!life || !_permissionCallback) return;
        auto cb = _permissionCallback;
        cb(granted);
    });
}

void AndroidFacebookSocialHandler::retrievePermissions(
    std::function<void(const std::optional<PermissionMap>&)> callback) {
    auto life = _life.weak();
    // A failed refresh answers too, from what the extension reports.
    _extension.refreshPermissions([this, life, callback](bool) {
        if (!life) return;
        PermissionMap map;
        for (const char* p : PERMISSIONS) map[p] = _extension.isPermissionGranted(p) ? "granted" : "declined";
        if (callback) callback(map);
    });
}

void AndroidFacebookSocialHandler::inviteFriends(const std::optional<std::string>& message,
                                                 const std::optional<std::string>& title) {
    if (!canInvite()) return;
    _extension.requestDialog(message.value_or(""), title.value_or(""), [](bool, const rt::Value&) {});
}

}  // namespace halcyra::platform
