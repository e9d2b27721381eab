// The game's one connection to the publisher's platform: the remote object of the destination
// "platformService" and its channels, built from the connect parameters; named operations sent with an
// argument list, each with its result handler and retry count; a failed request re-sent after
// RETRY_TIME while retries remain; every fault and every answer announced as a PlatformRemoteEvent.
// It holds the social-network access token, the platform session key, the installed payment and
// social handlers, and makes plain web requests to the social network's graph.
//
// Safety:
//  - the plain channel is used only for a loopback host or when `setAllowPlainChannels(true)` says so
//    (the channel set skips it otherwise), and "disableSecure" is honoured only there, so a session
//    key, password, device secret or token never goes out in the clear after a TLS failure;
//  - the session key travels in the message header SESSION_KEY_HEADER of each remoting message, never
//    in an address;
//  - graph requests percent-encode every pair; their address (which holds the access token) is never
//    logged, and goes over plain http only to a loopback graph host;
//  - the held session key and access token are registered with the trace log as secrets.
//
// The web build's page interface (`PageBridge`) is optional; no shipped build has one.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "com/halcyra/platform/Events/PlatformRemoteEvent.h"
#include "com/halcyra/platform/PaymentHandler.h"
#include "com/halcyra/platform/SocialHandler.h"
#include "com/tarnwick/core/FrameTicker.h"
#include "runtime/events/EventDispatcher.h"
#include "runtime/events/LifeToken.h"
#include "runtime/net/HttpClient.h"
#include "runtime/remoting/RemoteObject.h"

namespace halcyra::platform {

// The hosting web page, for the web build: calls of its functions and callbacks it makes.
class PageBridge {
public:
    virtual ~PageBridge() = default;
    virtual bool available() const = 0;
    // Calls the page function; throws std::runtime_error when the page throws.
    virtual rt::Value call(const std::string& method, const std::vector<std::string>& args) = 0;
    // Lets the page call back under that name with one value.
    virtual void addCallback(const std::string& name, std::function<void(const rt::Value&)> fn) = 0;
};

class PlatformClient : public rt::EventDispatcher {
public:
    static constexpr const char* FB_GRAPH_VERSION = "v2.2";
    static constexpr int NUM_RETRIES = 3;
    static constexpr int RETRY_TIME = 500;  // milliseconds
    static constexpr int SECURE_PORT = 47170;
    static constexpr const char* DESTINATION = "platformService";
    static constexpr const char* SECURE_CHANNEL_ID = "secure-platform2-amf";
    static constexpr const char* PLAIN_CHANNEL_ID = "platform2-amf";
    // The remoting message header that carries the platform session key.
    static constexpr const char* SESSION_KEY_HEADER = "PlatformSessionKey";

    // The operations the client declares; any other name gives no operation.
    static const std::vector<std::string>& operationNames();

    // Settings of the build.
    static std::string defaultPlatformHost();
    static void setDefaultPlatformHost(std::string host);
    static std::string graphHost();
    static void setGraphHost(std::string host);
    // Lets plain channels and "disableSecure" apply beyond loopback hosts.
    static void setAllowPlainChannels(bool allow);

    // The HTTP client must outlive the client; without a ticker the current one serves.
    explicit PlatformClient(rt::HttpClient& http, tarnwick::core::FrameTicker* ticker = nullptr,
                            PageBridge* page = nullptr);
    ~PlatformClient() override;
    PlatformClient(const PlatformClient&) = delete;
    PlatformClient& operator=(const PlatformClient&) = delete;

    void connect(const rt::Value& params);
    static bool sufficientForLogin(const rt::Value& params);
    bool isConnected() const { return _connected; }
    // Another way for the messages than the channels (a scripted stand-in in tests); after `connect`.
    void setTransport(std::shared_ptr<rt::RemoteTransport> transport);

    rt::AsyncTokenPtr call(const std::string& name, const std::optional<std::vector<rt::Value>>& args = {},
                           ResultHandler handler = nullptr, int retries = NUM_RETRIES);
    void callFacebook(const std::string& name, const std::optional<std::vector<rt::Value>>& args = {},
                      ResultHandler handler = nullptr);
    void callFacebookGraph(const std::string& node, std::function<void(const std::string&)> callback = {},
                           const std::vector<std::pair<std::string, std::string>>& args = {});
    rt::AsyncTokenPtr pending(const ResultHandler& handler) const;

    bool hasAccessToken() const { return _accessToken && !_accessToken->empty(); }
    const std::optional<std::string>& accessToken() const { return _accessToken; }
    void setAccessToken(std::optional<std::string> token);
    void setSessionKey(const std::string& key);
    const std::optional<std::string>& sessionKey() const { return _sessionKey; }
    int appId() const { return _appId; }
    int environment() const { return _environment; }
    const std::optional<std::string>& container() const { return _container; }
    std::string baseUrl() const;

    PaymentHandler* paymentHandler() const { return _paymentHandler.get(); }
    // Disposes the handler it replaces, so that no store answer reaches two handlers.
    void setPaymentHandler(std::shared_ptr<PaymentHandler> handler) {
        if (_paymentHandler && _paymentHandler != handler) _paymentHandler->dispose();
        _paymentHandler = std::move(handler);
    }
    SocialHandler* socialHandler() const { return _socialHandler.get(); }
    void setSocialHandler(std::shared_ptr<SocialHandler> handler) { _socialHandler = std::move(handler); }

    void error(const std::string& text) const;
    void showLoginError() {}
    void dispose();

    // Web build only.
    void callExternal(const std::string& method, const std::vector<std::string>& args,
                      std::function<void(const rt::Value&)> callback);
    PageBridge* page() const { return _page && _page->available() ? _page : nullptr; }

    rt::RemoteObject* remoteObject() const { return _remote.get(); }

private:
    struct Wait {
        double due;
        std::string name;
        std::vector<rt::Value> args;
        ResultHandler handler;
        int retries;
        rt::AsyncTokenPtr failed;
        rt::Fault fault;
    };
    void onResult(const rt::AsyncTokenPtr& token, const rt::Value& result);
    void onFault(const rt::AsyncTokenPtr& token, const rt::Fault& fault);
    void runDueWaits();
    void forget(const rt::AsyncTokenPtr& token);
    void registerPageCallbacks();

    rt::HttpClient& _http;
    tarnwick::core::FrameTicker* _ticker;
    PageBridge* _page;
    std::unique_ptr<rt::RemoteObject> _remote;
    bool _connected = false;
    std::optional<std::string> _host;
    std::map<rt::AsyncTokenPtr, ResultHandler> _handlers;
    std::map<rt::AsyncTokenPtr, int> _retries;
    std::vector<rt::AsyncTokenPtr> _order;  // tokens in the order sent, for `pending`
    std::vector<Wait> _waits;
    std::map<std::string, std::function<void(const rt::Value&)>> _pageCallbacks;
    std::shared_ptr<PaymentHandler> _paymentHandler;
    std::shared_ptr<SocialHandler> _socialHandler;
    std::optional<std::string> _accessToken;
    std::optional<std::string> _sessionKey;
    std::optional<std::string> _container;
    std::optional<std::string> _locale;
    int _appId = 0;
    int _environment = 0;
    rt::SubscriptionBag _subs;
    rt::Subscription _frameSub;
    rt::LifeToken _life;
};

}  // namespace halcyra::platform
