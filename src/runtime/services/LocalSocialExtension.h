#pragma once

// The social extension's stand-in. It signs in with a made-up token ("LOCAL-TOKEN-<n>"), with the
// outcome and token a login transport gives (`setLoginTransport`, for the local server), or with the
// outcome scripted by `scriptNextLogin`; a successful sign-in grants the permissions asked for.
// Graph requests are recorded and answered from canned answers set with `setGraphAnswer` (by path),
// else by a transport hook (`setGraphTransport`, for the local server), else with {"id": "<n>"};
// "me/permissions" (with or without a "/v2.2/" prefix) is answered from the granted permissions.
// Dialogs are recorded and answered as posted / sent unless `setDialogsCancelled(true)`. All answers
// arrive through the `DeferredCalls` on a later frame.

#include "runtime/services/DeferredCalls.h"
#include "runtime/services/SocialExtension.h"

#include <map>
#include <optional>
#include <set>
#include <vector>

namespace rt {

class LocalSocialExtension : public SocialExtension {
public:
    struct GraphCall {
        std::string path;
        std::string method;
        Value params;
        std::string permission;
    };
    struct DialogCall {
        std::string kind;  // "feed" or "request"
        FeedPost post;     // feed dialogs
        std::string message;
        std::string title;
    };
    using GraphTransport =
        std::function<void(const GraphCall& call, std::function<void(const GraphResult&)> answer)>;
    // Where a sign-in gets its outcome and token instead of making one up (the local server).
    using LoginTransport =
        std::function<void(const std::string& permissions, std::function<void(const LoginResult&)> answer)>;

    explicit LocalSocialExtension(DeferredCalls& calls) : _calls(calls) {}

    bool isSupported() const override { return _supported; }
    bool isNetworkAvailable() const override { return _network; }
    void init(const std::string& appId, const std::string& urlSchemeSuffix) override;
    bool isSessionOpen() const override { return !_token.empty(); }
    void login(const std::string& permissions, std::function<void(const LoginResult&)> done) override;
    std::string accessToken() const override { return _token; }
    void logout() override;
    void graphRequest(const std::string& path, const std::string& method, const Value& params,
                      const std::string& permission, std::function<void(const GraphResult&)> done) override;
    void feedDialog(const FeedPost& post, std::function<void(bool posted)> done) override;
    void requestDialog(const std::string& message, const std::string& title,
                       std::function<void(bool sent, const Value& result)> done) override;
    void refreshPermissions(std::function<void(bool ok)> done) override;
    bool isPermissionGranted(const std::string& permission) const override;
    void requestPublishPermission(const std::string& permission,
                                  std::function<void(bool granted)> done) override;

    // Script and inspect.
    void setSupported(bool supported) { _supported = supported; }
    void setNetworkAvailable(bool available) { _network = available; }
    void scriptNextLogin(LoginOutcome outcome, std::string error = "");
    void setPermission(const std::string& permission, bool granted);
    void setDenyPublishPermission(bool deny) { _denyPublish = deny; }
    void setGraphAnswer(const std::string& path, GraphResult answer) {
        _answers[normalise(path)] = std::move(answer);
    }
    void setGraphTransport(GraphTransport transport) { _transport = std::move(transport); }
    void setLoginTransport(LoginTransport transport) { _loginTransport = std::move(transport); }
    void setDialogsCancelled(bool cancelled) { _dialogsCancelled = cancelled; }
    const std::string& appId() const { return _appId; }
    const std::vector<GraphCall>& graphCalls() const { return _graphCalls; }
    const std::vector<DialogCall>& dialogs() const { return _dialogs; }
    const std::vector<std::string>& loginRequests() const { return _loginRequests; }

    // "/v2.2/me/feed" and "me/feed" name the same node.
    static std::string normalise(const std::string& path);

private:
    DeferredCalls& _calls;
    LifeToken _life;
    bool _supported = true;
    bool _network = true;
    bool _denyPublish = false;
    bool _dialogsCancelled = false;
    std::string _appId;
    std::string _token;
    int _logins = 0;
    int _ids = 0;
    std::optional<std::pair<LoginOutcome, std::string>> _scripted;
    std::set<std::string> _granted;
    std::map<std::string, GraphResult> _answers;
    GraphTransport _transport;
    LoginTransport _loginTransport;
    std::vector<GraphCall> _graphCalls;
    std::vector<DialogCall> _dialogs;
    std::vector<std::string> _loginRequests;
};

}  // namespace rt
