/*
 * Fronts one platform client: logs the player in, keeps the session's user data, and forwards
 * account, request, social and payment calls. The client must be set before connecting, and
 * connected before the guarded logins. Login answers reach handlers built once in the constructor,
 * and onLoginAnswer then fills the session and runs the waiting callback. Many other requests go
 * through send, which drops answers arriving after this object is gone. Buyable items, unredeemed
 * purchases and application info are kept once fetched.
 */
#include "com/halcyra/platform/P2.h"

#include <stdexcept>

#include "com/halcyra/platform/RedactedDump.h"
#include "com/halcyra/platform/offers/OfferHandlerClasses.h"
#include "com/tarnwick/debug/TraceLog.h"

namespace halcyra::platform {

using tarnwick::debug::TraceLog;

namespace {

// An empty "errors" list counts as success, as does a missing one or one that is not a list, so
// callers can test the result for failure without checking its size.
std::optional<std::vector<rt::Value>> errorsOf(const rt::Value& result) {
    const rt::Value& errors = result.get("errors");
    if (!errors.isList()) return std::nullopt;
    std::vector<rt::Value> list = errors.listItems();
    if (list.empty()) return std::nullopt;
    return list;
}

void log(const std::string& line) {
    TraceLog::write(line);
}

}  // namespace

// The handlers are built once and reused because the client finds a pending request by its handler
// pointer; a new handler for each call would not match. Each tests a weak life token before
// touching this, since an answer can arrive after the object is gone.
P2::P2() : Singleton("[P2 : Error] Instantiating singleton P2 forbidden.") {
    auto life = _life.weak();
    _loginHandler = makeHandler([this, life](const rt::Value& r) {
        if (life) onLoginAnswer(r, _loginCallback);
    });
    // Creation has its own handler and callback slot, so it can be pending beside a login without
    // either replacing the other's callback.
    _creationHandler = makeHandler([this, life](const rt::Value& r) {
        if (life) onLoginAnswer(r, _creationCallback);
    });
    _itemsHandler = makeHandler([this, life](const rt::Value& r) {
        if (!life) return;
        if (errorsOf(r)) {
            log("[P2 : Error] Could not get buyable items. " + redactedDump(r.get("errors")));
            return;
        }
        std::vector<BuyableItem> items;
        for (auto& v : r.get("data").listItems())
            if (v.isObject()) items.push_back(rt::fromValue<BuyableItem>(v));
        // The cache is filled and the queue moved out before any callback runs, so a callback that
        // calls getBuyableItems again is served from the cache and does not change the list being
        // walked. The loop passes the local copy and tests life each round because a callback may
        // destroy this object.
        _items = items;
        auto waiting = std::move(_itemsCallbacks);
        _itemsCallbacks.clear();
        for (auto& cb : waiting) {
            if (!life) return;
            if (cb) cb(items);
        }
    });
    _keepAliveHandler = makeHandler([this, life](const rt::Value& r) {
        if (!life) return;
        if (r.isBool() && !r.asBool()) return;
        if (auto errors = errorsOf(r)) {
            // However many entries say so, the session expired once.
            for (auto& e : *errors)
                if (e.get("error").toString() == "SESSION_NOT_VALID") {
                    if (_client) _client->dispatchEventWith(PLATFORM_SESSION_EXPIRED);
                    break;
                }
            return;
        }
        // Moved out and cleared before the call, so a new callback that it registers through
        // keepAlive is not wiped afterwards.
        if (_keepAliveCallback) {
            auto cb = std::move(_keepAliveCallback);
            _keepAliveCallback = nullptr;
            cb();
        }
    });
}

P2::~P2() {
    if (_client) _client->dispose();
}

// A replaced client is disposed, but setting the same one again must not dispose it, as it stays
// in use.
void P2::setClient(std::shared_ptr<PlatformClient> client) {
    if (_client && _client != client) _client->dispose();
    _client = std::move(client);
}

void P2::connect(const rt::Value& params) {
    if (!_client) throw std::logic_error("[P2] connect before a platform client was set");
    _client->connect(params);
}

void P2::setAccessToken(std::optional<std::string> token) {
    if (_client) _client->setAccessToken(std::move(token));
}

void P2::setPaymentHandler(std::shared_ptr<PaymentHandler> handler) {
    if (_client) _client->setPaymentHandler(std::move(handler));
}

// Without a client the returned subscription is empty, and the listener is not remembered for a
// client set later.
rt::Subscription P2::addEventListener(std::string_view type, rt::Listener listener) {
    if (!_client) {
        log("[P2 : Error] No platform client to listen on for '" + std::string(type) + "'.");
        return {};
    }
    return _client->addEventListener(type, std::move(listener));
}

bool P2::connectedOrLog() const {
    if (_client && _client->isConnected()) return true;
    log("[P2] Cannot login until platform client is connected.");
    return false;
}

// Callers store their callback only after this returns true. Otherwise a refused second login
// would overwrite the callback of the one still pending. A refused call is logged and its own
// callback is not run.
bool P2::loginGuard(const ResultHandler& handler, const std::string& operation, bool creation) const {
    if (!connectedOrLog()) return false;
    if (_client->pending(handler)) {
        log(creation ? "[P2] Account Creation already pending when createAccount was called."
                     : "[P2] Login already pending when " + operation + " was called.");
        return false;
    }
    return true;
}

// The slot is the callback member of the answered request, passed by reference so that it can be
// kept or cleared here. An errors answer keeps it; a login result, or an answer without one, uses
// it up.
void P2::onLoginAnswer(const rt::Value& result, ErrorsCallback& slot) {
    if (auto errors = errorsOf(result)) {
        log("[P2 : Error] Login failed. " + redactedDump(result));
        if (slot) {
            // A copy is called because the callback may start another login, which assigns the
            // slot and would otherwise destroy the function while it runs.
            auto cb = slot;  // the slot keeps it
            cb(errors);
        }
        return;
    }
    const rt::Value& data = result.get("data");
    if (!rt::isRecord<PlatformLoginResult>(data)) {
        log("[P2 : Error] Could not get login result. " + redactedDump(result));
        if (_client) _client->showLoginError();
        // Answer the caller anyway: an error entry of our own rather than a wait without end.
        if (slot) {
            auto cb = std::move(slot);
            slot = nullptr;
            cb(std::vector<rt::Value>{rt::Value::object({{"error", LOGIN_RESULT_MISSING}})});
        }
        return;
    }
    PlatformLoginResult login = rt::fromValue<PlatformLoginResult>(data);
    _userData = login.sharedUser;
    _userId = std::to_string(login.sharedUser.userId);
    _nonce = login.nonce;
    if (_client) _client->setSessionKey(login.sessionKey);
    // The key is read back from the client that was just given it. User data, session and page
    // registration all come before the callback, so the callback can read the new user at once.
    _session = PlatformSession(
        _nonce, _client ? _client->sessionKey() : std::optional<std::string>(login.sessionKey));
    if (_client && _client->page()) {
        // A throwing page call is reported through the client and does not stop the login callback
        // below from running.
        try {
            rt::Value answer = _client->page()->call("registerUser", {*_userId});
            log("[P2] Call to registerUser result: " + redactedDump(answer));
        } catch (const std::exception& e) {
            _client->error(e.what());
        }
    }
    if (slot) {
        // Emptied before the call: the callback may log in again and fill the slot, and clearing
        // it afterwards would lose that new callback.
        auto cb = std::move(slot);
        slot = nullptr;
        cb(std::nullopt);
    }
}

void P2::loginEmailAndPassword(const std::string& email, const std::string& password,
                               const std::string& deviceId, ErrorsCallback callback) {
    if (!loginGuard(_loginHandler, "loginEmailAndPassword", false)) return;
    TraceLog::addSecret(password);
    TraceLog::addSecret(deviceId);
    _loginCallback = std::move(callback);
    _client->call("loginEmailAndPassword",
                  std::vector<rt::Value>{email, password, deviceId, _client->appId()}, _loginHandler);
}

void P2::loginEmailAndDevice(const std::string& email, const std::string& deviceId, ErrorsCallback callback) {
    if (!loginGuard(_loginHandler, "loginEmailAndDevice", false)) return;
    TraceLog::addSecret(deviceId);
    _loginCallback = std::move(callback);
    _client->call("loginEmailAndDevice", std::vector<rt::Value>{email, deviceId, _client->appId()},
                  _loginHandler);
}

void P2::loginSocial(ErrorsCallback callback, bool allowBinding) {
    // Shares its handler with the email logins, so a pending login of either kind refuses the
    // other.
    if (!loginGuard(_loginHandler, "loginSocial", false)) return;
    std::string device = storedDeviceId();
    TraceLog::addSecret(device);
    _loginCallback = std::move(callback);
    _client->callFacebook(
        "loginSocialAllowBindingToCache",
        std::vector<rt::Value>{_client->environment(), device, _client->appId(), allowBinding},
        _loginHandler);
}

void P2::switchUser(const std::string& accessToken, ErrorsCallback callback) {
    if (!_client) return;
    _loginCallback = std::move(callback);
    _client->call(
        "switchGameUserId",
        std::vector<rt::Value>{accessToken, storedDeviceId(), _client->environment(), _client->appId()},
        _loginHandler);
}

void P2::createAccount(const std::string& email, const std::string& userName, const std::string& password,
                       const std::string& deviceId, ErrorsCallback callback) {
    if (!loginGuard(_creationHandler, "createAccount", true)) return;
    TraceLog::addSecret(password);
    TraceLog::addSecret(deviceId);
    _creationCallback = std::move(callback);
    // The arguments go by position, in an order that differs from this method's parameters. Email,
    // device, name and password are all strings, so the compiler would not notice a swap.
    _client->call("createAccountWithPassword",
                  std::vector<rt::Value>{email, deviceId, userName, _client->appId(), password},
                  _creationHandler);
}

// Returns false without a client or when the client gives back no token. An empty callback becomes
// a null handler. The wrapper tests the life token, so a callback that does not itself use this
// object needs no guard of its own.
bool P2::send(const std::string& name, std::vector<rt::Value> args, RawCallback callback, int retries) {
    if (!_client) return false;
    ResultHandler handler;
    if (callback) {
        auto life = _life.weak();
        handler = makeHandler([life, callback](const rt::Value& r) {
            if (life) callback(r);
        });
    }
    return _client->call(name, std::move(args), std::move(handler), retries) != nullptr;
}

void P2::setPassword(const std::string& current, const std::string& next, RawCallback callback) {
    TraceLog::addSecret(current);
    TraceLog::addSecret(next);
    send("setPasswordIfMatching", {current, next}, std::move(callback), PlatformClient::NUM_RETRIES);
}

void P2::resetPassword(const std::string& email, const std::string& productCode, RawCallback callback) {
    // The reset screen waits behind a button-less notice: it must hear when nothing was sent.
    if (send("resetPassword", {email, productCode}, callback, PlatformClient::NUM_RETRIES) || !callback)
        return;
    // Has the shape of an answer with one error entry, so the caller can handle both alike. It
    // runs before resetPassword returns. The callback is still usable here because send was given
    // a copy.
    callback(
        rt::Value::object({{"errors", rt::Value::array({rt::Value::object({{"error", REQUEST_NOT_SENT}})})},
                           {"data", rt::Value::null()}}));
}

void P2::isThisSocialAvailableOnThisAccount(const std::string& accessToken, RawCallback callback) {
    if (!connectedOrLog()) return;
    send("isThisSocialAvailableOnThisAccount", {accessToken, _client->environment(), _client->appId()},
         std::move(callback), PlatformClient::NUM_RETRIES);
}

void P2::isEmailAvailable(const std::string& email, RawCallback callback) {
    if (!connectedOrLog()) return;
    send("isEmailAvailable", {email}, std::move(callback), PlatformClient::NUM_RETRIES);
}

void P2::isUsernameAvailable(const std::string& userName, RawCallback callback) {
    if (!connectedOrLog()) return;
    send("isUsernameAvailable", {userName}, std::move(callback), PlatformClient::NUM_RETRIES);
}

void P2::isPasswordCorrect(const std::string& password, RawCallback callback) {
    if (!connectedOrLog()) return;
    TraceLog::addSecret(password);
    send("isPasswordCorrect", {password}, std::move(callback), PlatformClient::NUM_RETRIES);
}

void P2::initProviders(const std::string& version) {
    // Needed although send tests the client too: the argument list calls appId before send runs.
    if (!_client) return;
    auto life = _life.weak();
    send(
        "getOfferProviders", {version, _client->appId()},
        [this, life](const rt::Value& r) {
            if (life) OfferHandlerClasses::createOfferHandlers(_offers, r);
        },
        PlatformClient::NUM_RETRIES);
}

void P2::registerPushToken(const std::string& token, const std::string& platformName) {
    send(
        "registerPushDeviceTokenByPlatform", {token, platformName},
        [](const rt::Value& r) {
            if (errorsOf(r))
                log("[P2 : Error] Could not register the push token. " + redactedDump(r.get("errors")));
        },
        PlatformClient::NUM_RETRIES);
}

// Three calls before the first answer queue three callbacks but send one request. Once the items
// are cached, a call runs its callback inside this method. An empty item list is cached too, as an
// empty vector rather than nothing.
void P2::getBuyableItems(std::function<void(const std::vector<BuyableItem>&)> callback) {
    if (!_client) return;
    if (_items) {
        if (callback) callback(*_items);
        return;
    }
    _itemsCallbacks.push_back(std::move(callback));
    if (_client->pending(_itemsHandler)) return;
    _client->call("getBuyableItems", std::vector<rt::Value>{_client->appId()}, _itemsHandler);
}

// There is one callback slot: a new callback replaces one still waiting, and a call without a
// callback leaves it in place.
void P2::keepAlive(std::function<void()> callback) {
    if (!_client) return;
    if (callback) _keepAliveCallback = std::move(callback);
    _client->call("keepAlive", std::vector<rt::Value>{}, _keepAliveHandler);
}

void P2::fetchExtraData() {
    if (!_client) return;
    auto life = _life.weak();
    send(
        "getUnredeemedPurchases", {_client->appId()},
        [this, life](const rt::Value& r) {
            if (!life) return;
            if (errorsOf(r)) {
                log("[P2 : Error] Could not get unredeemed purchases. " + redactedDump(r.get("errors")));
                return;
            }
            _unredeemed = r.get("data").isList() ? r.get("data").listItems() : std::vector<rt::Value>{};
        },
        PlatformClient::NUM_RETRIES);
    send(
        "getAppInfo", {_client->appId(), _client->environment()},
        [this, life](const rt::Value& r) {
            if (!life) return;
            if (errorsOf(r)) {
                log("[P2 : Error] Could not get application info. " + redactedDump(r.get("errors")));
                return;
            }
            _appInfo = r.get("data");
        },
        PlatformClient::NUM_RETRIES);
}

// Throws until fetchExtraData has had a successful answer; an empty list means loaded with none.
// The reference is to the stored list, which a later fetch replaces, so copy it to keep it.
const std::vector<rt::Value>& P2::getUnredeemedPurchases() const {
    if (!_unredeemed) throw std::runtime_error("Player's unredeemed purchases not initialized.");
    return *_unredeemed;
}

std::string P2::homeUrl() const {
    if (!_appInfo) throw std::runtime_error("Application info not yet loaded.");
    return _appInfo->get("homeUrl").isNullish() ? std::string() : _appInfo->get("homeUrl").toString();
}

void P2::getFacebookFriends(RawCallback callback) {
    if (!_client) return;
    auto life = _life.weak();
    _client->callFacebook("getFriends", std::vector<rt::Value>{std::to_string(FACEBOOK_NETWORK)},
                          makeHandler([life, callback](const rt::Value& r) {
                              if (life && callback) callback(r.get("data"));
                          }));
}

// The callback gets just the answer's "data". An empty callback is passed on empty, because
// wrapping it would pass send's test and the answer would then call an empty function, which
// throws.
void P2::createRequest(const std::string& type, const std::string& socialId, int redemptions,
                       RawCallback callback) {
    send("createRequest", {type, socialId, redemptions},
         callback ? RawCallback([callback](const rt::Value& r) { callback(r.get("data")); }) : RawCallback(),
         PlatformClient::NUM_RETRIES);
}

void P2::getRequestType(int requestId, RawCallback callback) {
    send("getRequestType", {requestId},
         callback ? RawCallback([callback](const rt::Value& r) { callback(r.get("data")); }) : RawCallback(),
         PlatformClient::NUM_RETRIES);
}

void P2::redeemRequest(int requestId, const std::string& redeemer,
                       std::function<void(const ShareRedemption&)> callback) {
    send("redeemRequest", {requestId, redeemer},
         callback ? RawCallback([callback](const rt::Value& r) {
             callback(rt::fromValue<ShareRedemption>(r.get("data")));
         })
                  : RawCallback(),
         PlatformClient::NUM_RETRIES);
}

void P2::deactivateRequest(int requestId) {
    send("deactivateRequest", {requestId}, {}, PlatformClient::NUM_RETRIES);
}

void P2::postScore(double score) {
    send("postScore", {score}, {}, PlatformClient::NUM_RETRIES);
}

void P2::redeemVEXCode(const std::string& code, const std::string& metadata, const std::string& partner,
                       RawCallback callback) {
    send("redeemVEXCode", {code, metadata, partner}, std::move(callback), PlatformClient::NUM_RETRIES);
}

// Looked up for each call and not stored, since the client can be replaced. A missing handler is
// logged here, so callers simply skip the action, and a callback given to them is then not run.
SocialHandler* P2::social() const {
    SocialHandler* h = _client ? _client->socialHandler() : nullptr;
    if (!h) log("[P2 : Error] No social handler is installed.");
    return h;
}

void P2::appRequestToUser(const std::string& message, const std::optional<std::string>& recipients,
                          const std::optional<std::string>& data) {
    if (auto* h = social()) h->appRequestToUser(message, recipients, data);
}

void P2::openGraphRequest(const std::string& action, const std::string& objectType,
                          const std::string& objectUrl) {
    if (auto* h = social()) h->openGraphRequest(action, objectType, objectUrl);
}

void P2::streamPublish(const std::string& message, const std::optional<std::string>& recipient,
                       const std::string& link, const std::string& picture,
                       const std::optional<std::string>& caption) {
    if (auto* h = social()) h->streamPublish(message, recipient, link, picture, caption);
}

void P2::requestPermission(const std::string& permission, std::function<void(bool)> callback,
                           bool declinedBefore) {
    if (auto* h = social()) h->requestPermission(permission, std::move(callback), declinedBefore);
}

void P2::inviteFriends(const std::optional<std::string>& message, const std::optional<std::string>& title) {
    if (auto* h = social()) h->inviteFriends(message, title);
}

void P2::getPermissions(std::function<void(const std::optional<PermissionMap>&)> callback) {
    if (auto* h = social()) h->retrievePermissions(std::move(callback));
}

// The callback gets nullopt when the permissions could not be read, "unrequested" when the map
// lacks the name, else the status. If the map holds just "email" as "granted", asking for "email"
// gives "granted" and asking for "user_friends" gives "unrequested".
void P2::getPermissionStatus(const std::string& permission,
                             std::function<void(const std::optional<std::string>&)> callback) {
    getPermissions([permission, callback](const std::optional<PermissionMap>& map) {
        if (!callback) return;
        if (!map) return callback(std::nullopt);
        auto it = map->find(permission);
        callback(it == map->end() ? std::string("unrequested") : it->second);
    });
}

// Without a client or a payment handler this logs and returns, and the callback is not run.
void P2::purchaseItem(const std::string& itemId, PaymentHandler::Callback callback) {
    PaymentHandler* h = _client ? _client->paymentHandler() : nullptr;
    if (!h) {
        log("[P2 : Error] No payment handler is installed.");
        return;
    }
    h->purchaseItem(itemId, std::move(callback));
}

}  // namespace halcyra::platform
