/*
 * Builds the channels to the platform, sends named operations over them and follows each request
 * until its answer or last fault. A request lives under its token in three containers that change
 * together, filled when it is sent and emptied when it is settled. A fault with retries left moves
 * the request into a waiting list, which the frame ticker drains by sending it again under a new
 * token. Handlers run only for answers, while both answers and faults go out as events. Handlers,
 * listeners and page callbacks may destroy the client, so a life token is tested where such code
 * returns or comes in late.
 */
#include "com/halcyra/platform/PlatformClient.h"

#include <cstdio>
#include <stdexcept>

#include "com/halcyra/platform/RedactedDump.h"
#include "com/halcyra/platform/dto/PlatformRecords.h"
#include "com/tarnwick/core/SingletonRegistry.h"
#include "com/tarnwick/debug/TraceLog.h"
#include "runtime/remoting/ChannelSet.h"
#include "runtime/remoting/FaultEvent.h"
#include "runtime/remoting/ResultEvent.h"

namespace halcyra::platform {

using tarnwick::debug::TraceLog;

namespace {

struct Settings {
    std::string defaultHost = "platform.halcyra.com";
    std::string graphHost = "graph.facebook.com";
    bool allowPlain = false;
};

// One set of values serves every client in the process. The flag is raised before the reset
// function is registered, so the registration happens once even though that function calls back
// into here.
Settings& settings() {
    static Settings s;
    static bool registered = false;
    if (!registered) {
        registered = true;
        tarnwick::core::SingletonRegistry::add("halcyra::platform::PlatformClient settings",
                                               [] { settings() = Settings{}; });
    }
    return s;
}

// Absent and null both give no value, but an empty text is kept as an empty text.
std::optional<std::string> textParam(const rt::Value& params, std::string_view key) {
    const rt::Value& v = params.get(key);
    if (v.isNullish()) return std::nullopt;
    return v.toString();
}

int intParam(const rt::Value& params, std::string_view key) {
    const rt::Value& v = params.get(key);
    // Text is read up to the first character that is not a digit: "12abc" gives 12, and "abc"
    // gives 0.
    if (v.isString()) return static_cast<int>(std::strtol(v.asString().c_str(), nullptr, 10));
    return v.isNumber() ? v.toInt() : 0;
}

bool isLoopbackHost(const std::string& host) {
    // Asks a throwaway channel, so that this test and the channels' own follow the same rule.
    return rt::Channel{"", "http://" + host + "/"}.isLoopback();
}

// Works byte by byte, so "a b&" becomes "a%20b%26" and a multi-byte character becomes several
// escapes. The bytes must be unsigned: a negative value is not valid for isalnum and would print
// as more than two hex digits.
std::string percentEncode(std::string_view text) {
    std::string out;
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            char buf[4];
            std::snprintf(buf, sizeof buf, "%%%02X", c);
            out += buf;
        }
    }
    return out;
}

// An argument of a social-token request as text: numbers in decimal, booleans as words; an absent
// value stays absent.
rt::Value asText(const rt::Value& v) {
    if (v.isNullish() || v.isString()) return v;
    if (v.isBool()) return rt::Value(v.asBool() ? "true" : "false");
    return rt::Value(v.toString());
}

}  // namespace

// A new operation has to be listed here before `call` can send it, as `connect` declares exactly
// these names on the remote object.
const std::vector<std::string>& PlatformClient::operationNames() {
    static const std::vector<std::string> names = {
        "loginEmailAndPassword",
        "loginEmailAndDevice",
        "loginSocialAllowBindingToCache",
        "switchGameUserId",
        "createAccountWithPassword",
        "setPasswordIfMatching",
        "resetPassword",
        "isThisSocialAvailableOnThisAccount",
        "isEmailAvailable",
        "isUsernameAvailable",
        "isPasswordCorrect",
        "getOfferProviders",
        "registerPushDeviceTokenByPlatform",
        "getBuyableItems",
        "keepAlive",
        "getUnredeemedPurchases",
        "getAppInfo",
        "getFriends",
        "createRequest",
        "getRequestType",
        "redeemRequest",
        "deactivateRequest",
        "postScore",
        "redeemVEXCode",
        "redeemTrialPay",
        "verifyAndroidPurchase",
        "verifyAmazonPurchase",
        "verifyFacebookPurchase",
    };
    return names;
}

std::string PlatformClient::defaultPlatformHost() {
    return settings().defaultHost;
}
void PlatformClient::setDefaultPlatformHost(std::string host) {
    settings().defaultHost = std::move(host);
}
std::string PlatformClient::graphHost() {
    return settings().graphHost;
}
void PlatformClient::setGraphHost(std::string host) {
    settings().graphHost = std::move(host);
}
// `connect` reads the flag while it builds the channels, so it has to be set earlier; a later
// change leaves the existing channel set as it is.
void PlatformClient::setAllowPlainChannels(bool allow) {
    settings().allowPlain = allow;
}

PlatformClient::PlatformClient(rt::HttpClient& http, tarnwick::core::FrameTicker* ticker, PageBridge* page)
    : _http(http), _ticker(ticker ? ticker : &tarnwick::core::FrameTicker::current()), _page(page) {
    // Retries depend on this subscription: without frames a waiting request is never sent again.
    _frameSub = _ticker->onFrame([this] { runDueWaits(); });
    if (this->page()) registerPageCallbacks();
}

PlatformClient::~PlatformClient() {
    if (_sessionKey) TraceLog::forgetSecret(*_sessionKey);
}

// May be called again. A missing session key leaves the earlier one in place, whereas a missing
// access token clears the one held.
void PlatformClient::connect(const rt::Value& params) {
    _host = textParam(params, "platform_host");
    // An empty host counts as none, so the default host and its channel path apply.
    if (_host && _host->empty()) _host.reset();
    if (auto key = textParam(params, "fb_sig_session_key")) setSessionKey(*key);
    setAccessToken(textParam(params, "accessToken"));
    _locale = textParam(params, "fb_sig_locale");
    _appId = intParam(params, "pl_appId");
    _environment = intParam(params, "environment");
    _container = textParam(params, "container");

    registerPlatformAliases();
    // Drops the listeners on the previous remote object before it is replaced.
    _subs.clear();
    _remote = std::make_unique<rt::RemoteObject>(DESTINATION, operationNames());
    std::string host = _host.value_or(defaultPlatformHost());
    bool plainAllowed = settings().allowPlain || isLoopbackHost(host);
    bool disableSecure = params.get("disableSecure").toBool() && plainAllowed;
    auto set = std::make_shared<rt::ChannelSet>(_http);
    set->setAllowPlainChannels(settings().allowPlain);
    if (!disableSecure) {
        std::string secure = "https://" + host + ":" + std::to_string(SECURE_PORT) +
                             (_host ? "/p/flex/amf/secure" : "/p/flex/amf");
        set->addChannel(SECURE_CHANNEL_ID, secure);
    }
    set->addChannel(PLAIN_CHANNEL_ID, baseUrl() + "flex/amf");
    _remote->setChannelSet(std::move(set));
    _subs += _remote->addEventListener(rt::ResultEvent::RESULT, [this](rt::Event& e) {
        auto& r = static_cast<rt::ResultEvent&>(e);
        onResult(r.token(), r.result());
    });
    _subs += _remote->addEventListener(rt::FaultEvent::FAULT, [this](rt::Event& e) {
        auto& f = static_cast<rt::FaultEvent&>(e);
        onFault(f.token(), f.fault());
    });
    _connected = true;
}

// The transport belongs to the current remote object; a new `connect` builds another one, and the
// transport must then be given again.
void PlatformClient::setTransport(std::shared_ptr<rt::RemoteTransport> transport) {
    if (!_remote) throw std::logic_error("[PlatformClient] a transport given before connect");
    _remote->setTransport(std::move(transport));
}

bool PlatformClient::sufficientForLogin(const rt::Value& params) {
    return params.has("accessToken") && params.has("pl_appId") && params.has("environment");
}

std::string PlatformClient::baseUrl() const {
    return "http://" + _host.value_or(defaultPlatformHost()) + "/p/";
}

// Gives null without a connection, silently, and for an undeclared name, with a log line. The
// handler does not run in either case.
rt::AsyncTokenPtr PlatformClient::call(const std::string& name,
                                       const std::optional<std::vector<rt::Value>>& args,
                                       ResultHandler handler, int retries) {
    rt::Operation* op = _remote ? _remote->getOperation(name) : nullptr;
    if (!op) {
        if (_remote) error("Unknown RPC method '" + name + "'.");
        return nullptr;
    }
    rt::Value headers = rt::Value::object();
    if (_sessionKey && !_sessionKey->empty()) headers.set(SESSION_KEY_HEADER, *_sessionKey);
    rt::AsyncTokenPtr token = op->send(args.value_or(std::vector<rt::Value>{}), headers);
    // Recorded under the token that `send` returns, so an answer must arrive after `send` has
    // returned to find its handler.
    _handlers[token] = std::move(handler);
    _retries[token] = retries;
    _order.push_back(token);
    return token;
}

// The access token goes first and the arguments follow as text: 42 and true are sent as token,
// "42", "true". Without a token the request is only logged and the handler never runs.
void PlatformClient::callFacebook(const std::string& name, const std::optional<std::vector<rt::Value>>& args,
                                  ResultHandler handler) {
    if (!_accessToken) {
        error("Facebook access token is currently null.");
        return;
    }
    if (_accessToken->empty()) {
        error("Facebook access token is currently empty.");
        return;
    }
    std::vector<rt::Value> list{rt::Value(*_accessToken)};
    if (args)
        for (auto& a : *args) list.push_back(asText(a));
    call(name, list, std::move(handler));
}

void PlatformClient::callFacebookGraph(const std::string& node,
                                       std::function<void(const std::string&)> callback,
                                       const std::vector<std::pair<std::string, std::string>>& args) {
    std::string host = graphHost();
    std::string url =
        (isLoopbackHost(host) ? "http://" : "https://") + host + "/" + FB_GRAPH_VERSION + "/" + node + "?";
    std::vector<std::pair<std::string, std::string>> pairs = args;
    // Added last and even when empty, so there is at least one pair and the character removed
    // below is always the trailing "&".
    pairs.emplace_back("access_token", _accessToken.value_or(""));
    for (auto& [k, v] : pairs) url += percentEncode(k) + "=" + percentEncode(v) + "&";
    url.pop_back();
    rt::HttpRequest request;
    request.url = std::move(url);
    auto life = _life.weak();
    _http.send(std::move(request), [life, callback](const rt::HttpResponse& response) {
        // A failed request is dropped silently; callers hear only of success.
        if (!life || !response.ok() || !callback) return;
        callback(response.text());
    });
}

rt::AsyncTokenPtr PlatformClient::pending(const ResultHandler& handler) const {
    if (!handler) return nullptr;
    // Walks the send order because the map is sorted by token, not by time; the oldest request
    // with this handler wins. A request waiting for its retry still counts, since its failed token
    // stays recorded.
    for (auto& token : _order) {
        auto it = _handlers.find(token);
        if (it != _handlers.end() && it->second == handler) return token;
    }
    return nullptr;
}

void PlatformClient::setAccessToken(std::optional<std::string> token) {
    if (token) TraceLog::addSecret(*token);
    _accessToken = std::move(token);
}

void PlatformClient::setSessionKey(const std::string& key) {
    if (_sessionKey && *_sessionKey != key) TraceLog::write("[PlatformClient] Overriding old session key");
    TraceLog::addSecret(key);
    _sessionKey = key;
}

void PlatformClient::error(const std::string& text) const {
    TraceLog::write("[PlatformClient : Error] " + text);
}

void PlatformClient::forget(const rt::AsyncTokenPtr& token) {
    _handlers.erase(token);
    _retries.erase(token);
    std::erase(_order, token);
}

void PlatformClient::onResult(const rt::AsyncTokenPtr& token, const rt::Value& result) {
    // The handler is copied out and the request forgotten before it runs, so that inside the
    // handler `pending` no longer reports this request.
    ResultHandler handler;
    if (auto it = _handlers.find(token); it != _handlers.end()) handler = it->second;
    forget(token);
    if (handler && *handler) {
        auto life = _life.weak();
        (*handler)(result);
        if (!life) return;
    } else {
        TraceLog::write("[PlatformClient : Warn] Discarding result because there is currently no handler.");
    }
    PlatformRemoteEvent ev(PlatformRemoteEvent::PLATFORM_REMOTE_RESPONDED, std::nullopt, 0, handler, token,
                           token);
    dispatchEvent(ev);
}

// Neither path runs the handler; a fault is told by event only. With 3 retries a request goes out
// at most four times, and its fault events carry 2, 1, 0 and finally 0. The last one names the
// same token twice, as nothing was sent again.
void PlatformClient::onFault(const rt::AsyncTokenPtr& token, const rt::Fault& fault) {
    TraceLog::write(fault.message());
    int left = 0;
    if (auto it = _retries.find(token); it != _retries.end()) left = it->second;
    ResultHandler handler;
    if (auto it = _handlers.find(token); it != _handlers.end()) handler = it->second;
    if (left > 0) {
        // The fault is announced only when the wait ends, together with the new token. The session
        // key is not stored here: `call` adds the one held at that time.
        _waits.push_back({_ticker->nowMs() + RETRY_TIME, token->operationName(), token->arguments(), handler,
                          left - 1, token, fault});
        return;
    }
    forget(token);
    PlatformRemoteEvent ev(PlatformRemoteEvent::PLATFORM_REMOTE_FAULT, fault, 0, handler, token, token);
    dispatchEvent(ev);
}

void PlatformClient::runDueWaits() {
    double now = _ticker->nowMs();
    auto life = _life.weak();
    while (true) {
        // Searches from the start each round, because a listener may add waits or clear them. The
        // time is read once, so a resend that fails at once is due 500 ms later and cannot keep
        // this loop running.
        auto it = std::find_if(_waits.begin(), _waits.end(), [now](const Wait& w) { return w.due <= now; });
        if (it == _waits.end()) return;
        Wait w = std::move(*it);
        _waits.erase(it);
        // Sent again before the failed token is forgotten, so that `pending` finds the request
        // throughout.
        rt::AsyncTokenPtr resent = call(w.name, w.args, w.handler, w.retries);
        forget(w.failed);
        PlatformRemoteEvent ev(PlatformRemoteEvent::PLATFORM_REMOTE_FAULT, w.fault, w.retries, w.handler,
                               resent, w.failed);
        dispatchEvent(ev);
        if (!life) return;
    }
}

// Stops all retries and cuts the handlers off. An answer still on its way is then logged as
// discarded, though its event goes out.
void PlatformClient::dispose() {
    _handlers.clear();
    _retries.clear();
    _order.clear();
    _waits.clear();
    if (_paymentHandler) _paymentHandler->dispose();
}

void PlatformClient::registerPageCallbacks() {
    for (const char* method : {"appRequestToUser", "streamPublish", "requestPermission"}) {
        std::string name = method;
        auto life = _life.weak();
        _page->addCallback(name + "Result", [this, life, name](const rt::Value& value) {
            if (!life) return;
            TraceLog::write("[PlatformClient] Got '" + name + "' result: " + redactedDump(value));
            auto it = _pageCallbacks.find(name);
            if (it == _pageCallbacks.end()) return;
            // Taken out before it runs, so it is called once and may itself invoke the same page
            // method again.
            auto fn = std::move(it->second);
            _pageCallbacks.erase(it);
            if (fn) fn(value);
        });
    }
    auto life = _life.weak();
    _page->addCallback("fromGamebar", [this, life](const rt::Value& value) {
        if (!life || !value.isString()) return;
        // Only the page events the game knows; the page cannot raise any other type on the client.
        if (value.asString() != "addRoses" && value.asString() != "freeGifts") {
            error("Ignoring the page event '" + value.asString().substr(0, 64) + "'.");
            return;
        }
        dispatchEventWith(value.asString());
    });
}

void PlatformClient::callExternal(const std::string& method, const std::vector<std::string>& args,
                                  std::function<void(const rt::Value&)> callback) {
    if (!page()) {
        TraceLog::write("[PlatformClient : Warn] No page interface for '" + method + "'.");
        return;
    }
    // Stored before the page is called, as the page may answer during the call. There is one place
    // per method: a second call replaces the callback of an unanswered first one.
    _pageCallbacks[method] = std::move(callback);
    TraceLog::write("[PlatformClient] Invoking page method '" + method + "'.");
    try {
        _page->call(method, args);
    } catch (const std::exception& e) {
        error(e.what());
    }
}

}  // namespace halcyra::platform
