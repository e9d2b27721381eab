/*
 * Turns each social action into a call by name on the client's page interface, passing arguments
 * by position and absent optional ones as empty strings. A permission request hands the page's
 * answer to its callback. The current permissions come instead from a graph query whose text
 * answer is parsed into a map: no map means the answer could not be used, an empty map that it
 * listed nothing.
 */
#include "com/halcyra/platform/FacebookWebSocialHandler.h"

#include <nlohmann/json.hpp>

#include "com/tarnwick/debug/TraceLog.h"

namespace halcyra::platform {

using tarnwick::debug::TraceLog;

void FacebookWebSocialHandler::appRequestToUser(const std::string& message,
                                                const std::optional<std::string>& recipients,
                                                const std::optional<std::string>& data) {
    _client.callExternal("appRequestToUser", {message, recipients.value_or(""), data.value_or("")}, {});
}

void FacebookWebSocialHandler::openGraphRequest(const std::string& action, const std::string& objectType,
                                                const std::string& objectUrl) {
    // No separator is added between the two parts: "base/" and "item.html" give "base/item.html".
    std::string address = _client.baseUrl() + objectUrl;
    TraceLog::write("[FacebookWebSocialHandler] Open graph object: " + address);
    _client.callExternal("postToOpenGraph", {action, objectType, address}, {});
}

void FacebookWebSocialHandler::streamPublish(const std::string& message,
                                             const std::optional<std::string>& recipient,
                                             const std::string& link, const std::string& picture,
                                             const std::optional<std::string>& caption) {
    _client.callExternal("streamPublish",
                         {message, recipient.value_or(""), link, picture, caption.value_or("")}, {});
}

void FacebookWebSocialHandler::requestPermission(const std::string& permission,
                                                 std::function<void(bool)> callback, bool declinedBefore) {
    _client.callExternal("requestPermission", {permission, declinedBefore ? "true" : "false"},
                         [callback](const rt::Value& v) {
                             // The page may answer with text or another value. Text counts as
                             // granted only when it is exactly "true", so "false" and "True" both
                             // give false.
                             if (callback) callback(v.isString() ? v.asString() == "true" : v.toBool());
                         });
}

void FacebookWebSocialHandler::inviteFriends(const std::optional<std::string>& message,
                                             const std::optional<std::string>& title) {
    _client.callExternal("inviteFriends", {message.value_or(""), title.value_or("")}, {});
}

void FacebookWebSocialHandler::retrievePermissions(
    std::function<void(const std::optional<PermissionMap>&)> callback) {
    _client.callFacebookGraph("me/permissions", [callback](const std::string& answer) {
        if (callback) callback(readPermissions(answer));
    });
}

std::optional<PermissionMap> FacebookWebSocialHandler::readPermissions(const std::string& answer) {
    if (answer.empty()) return std::nullopt;
    nlohmann::json doc;
    try {
        doc = nlohmann::json::parse(answer);
    } catch (const nlohmann::json::exception& e) {
        TraceLog::write("Error parsing permission return:" + answer.substr(0, 256) + "Error:" + e.what());
        return std::nullopt;
    }
    if (doc.is_object() && doc.contains("error")) {
        TraceLog::write("Error from permission call:" + doc["error"].dump());
        return std::nullopt;
    }
    PermissionMap map;
    // The object checks come first because operator[] with a key throws on an array or a number.
    // On an object it adds a null for a missing key, so an absent "data" fails is_array and an
    // incomplete element is skipped. If a permission is listed twice, the later status wins.
    if (doc.is_object() && doc["data"].is_array())
        for (auto& e : doc["data"])
            if (e.is_object() && e["permission"].is_string() && e["status"].is_string())
                map[e["permission"].get<std::string>()] = e["status"].get<std::string>();
    return map;
}

}  // namespace halcyra::platform
