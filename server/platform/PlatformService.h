// The publisher platform's side of the local server: destination "platformService" at both platform
// paths, each operation answering in the envelope {errors, data} (errors: a list of {error: CODE}),
// state in SQLite ("quillmere-platform.sqlite" in the data folder, in memory without one).
//
// Accounts hold an e-mail, a user name, the password and the device secret (both only as salted slow
// hashes: PBKDF2-HMAC-SHA256 with a random salt), the bound social id and the game player the account
// maps to. Logins (by e-mail and password, by e-mail and device secret, by social token) are limited
// per account and peer address together and per peer address; an account as a whole is only slowed,
// so that a stranger's wrong passwords never lock its owner out. Each success issues a fresh random
// session key and nonce.
//
// Platform sessions: an operation that acts for a player finds the caller by the session key carried
// in the remoting message header "PlatformSessionKey" (never in an address). A missing, unknown or
// idle-expired key answers "SESSION_NOT_VALID"; each use renews the session; the idle expiry is a
// setting, and the loopback control POST /control/platform/expire-sessions ends every session at once.
// The game server's "login" takes a session key and nonce only from `takeGameLogin`: once per session.
//
// Password resets are limited per e-mail address; the mail (with its link) goes to the outbox table,
// never to a log. Store items come from the content file "platform/store_items.json", offer providers
// from "offer_providers.json" in the data folder (none by default). Social tokens are the social
// stand-in's (DevServices). Share requests and their redemptions are kept here. A request of the
// game's own kinds "quillmere:ShareCurrency" (silver), "quillmere:SharePremium" (gold) and
// "quillmere:ShareXP" (or "silver", "gold", "xp") is priced by this server's table of kinds, whatever
// amount its text names, and allows at most the game's 10 redemptions; each redemption credits the
// redeemer that price, once per request and at most SHARE_REDEMPTIONS_PER_DAY times a server day, and
// the game server pays that credit out, never more.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "HandlerTable.h"
#include "com/halcyra/platform/dto/PlatformRecords.h"
#include "game/GameStore.h"

namespace qlmserver {
class DevServer;
namespace dev {
class DevServices;
}
}  // namespace qlmserver

namespace qlmserver::platform {

// The account behind a platform session, as the game server needs it.
struct PlatformIdentity {
    std::string platformId;  // the platform user id, in decimal
    std::string socialId;    // empty when none is bound
    std::string displayName;
};

class PlatformService {
public:
    static constexpr const char* DESTINATION = "platformService";
    static constexpr const char* STORE_ITEMS_FILE = "platform/store_items.json";
    static constexpr const char* HOME_PAGE = "/platform/home";
    // Login failures in LIMIT_WINDOW_MS: an account from one peer, then refused to that peer; a peer
    // over all accounts, then refused; an account from all peers, then slowed: each peer's next try
    // at it waits LOGIN_SLOW_MS after that peer's last failure at it.
    static constexpr int LOGIN_FAILURES_PER_ACCOUNT_AND_PEER = 10;
    static constexpr int LOGIN_FAILURES_PER_PEER = 50;
    static constexpr int LOGIN_FAILURES_PER_ACCOUNT = 10;
    static constexpr double LOGIN_SLOW_MS = 30 * 1000.0;
    static constexpr int RESETS_PER_ADDRESS = 3;
    static constexpr double LIMIT_WINDOW_MS = 15 * 60 * 1000.0;
    // What one redemption of a share request grants, by the currency its kind names.
    static constexpr int64_t SHARE_SILVER = 500;
    static constexpr int64_t SHARE_GOLD = 5;
    static constexpr int64_t SHARE_XP = 50;
    static constexpr int64_t SHARE_REDEMPTIONS_PER_REQUEST = 10;  // as the game's share requests ask
    static constexpr int64_t SHARE_REDEMPTIONS_PER_DAY = 5;       // by one redeemer

    struct Options {
        std::string contentDir;
        std::string dataDir;
        double sessionIdleMs = 30 * 60 * 1000.0;
        int hashIterations = 100000;
    };

    PlatformService(Options options, dev::DevServices& social);
    ~PlatformService();

    void install(HandlerTable& table, DevServer& server);
    // Where the server answers, for the addresses it hands out ("http://127.0.0.1:PORT").
    void setBaseUrl(std::string url) { _baseUrl = std::move(url); }

    // The account of a session key and nonce this service issued, when the session is live and has
    // not signed in to the game before; that use is spent.
    std::optional<PlatformIdentity> takeGameLogin(const std::string& sessionKey, const std::string& nonce);
    // The share credits the account's redemptions granted ("silver", "gold" or "xp" with an amount),
    // taken out: the game server pays them.
    std::vector<std::pair<std::string, int64_t>> takeShareCredits(const std::string& platformId);
    // The item of a verified store purchase's token issued to the account, when not redeemed before;
    // that token is spent.
    std::optional<std::string> redeemPurchaseToken(const std::string& platformId, const std::string& token);
    // Records the game player an account maps to.
    void mapPlayer(const std::string& platformId, int64_t gameUserId);
    // Whether the account's last question whether a social account it holds a token of is free was
    // answered with the other account that holds it: the game server may then show that account's
    // summary, so that the player can choose between the two.
    bool answeredConflict(const std::string& platformId, const std::string& otherPlatformId);

    struct Refusal {
        std::string code;
    };
    struct Ctx;

private:
    using Op = std::function<rt::Value(Ctx&)>;
    void add(HandlerTable& table, const std::string& name, Op op, bool needsSession);
    rt::Value run(const Call& call, const Op& op, bool needsSession);
    void registerAccountOperations(HandlerTable& table);
    void registerLoginOperations(HandlerTable& table);
    void registerCatalogueOperations(HandlerTable& table);
    void registerRequestOperations(HandlerTable& table);
    void registerPurchaseOperations(HandlerTable& table,
                                    std::shared_ptr<std::vector<halcyra::platform::BuyableItem>> items);
    rt::Value grantPurchase(Ctx& c, const std::string& purchaseKey, const std::string& item);

    double nowMs() const;
    int64_t sessionAccount(const std::string& key, double now);
    rt::Value issueLogin(int64_t accountId, double now);
    rt::Value sharedUser(int64_t accountId);
    std::string hashSecret(const std::string& secret) const;
    static bool matches(const std::string& secret, const std::string& stored);
    // Failures of a login in the window, for the account with the peer, for the peer, and for the
    // account (then slowed): refused when over a limit.
    bool overLoginLimit(Ctx& c, int64_t accountId);
    void recordLoginFailure(Ctx& c, int64_t accountId);

    Options _options;
    dev::DevServices& _social;
    game::GameStore _store;
    std::mutex _mutex;
    std::string _baseUrl;
    std::map<int64_t, int64_t> _conflicts;  // account -> the other account holding its social login
};

}  // namespace qlmserver::platform
