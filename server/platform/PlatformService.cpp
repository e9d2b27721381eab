/*
 * Runs the platform's operations against one SQLite store and keeps the sessions, secrets and
 * login limits they depend on. A call enters through the handler that add registers and goes to
 * run, which takes the mutex, resolves the session key to an account, opens a transaction and
 * hands a Ctx to the operation. Logins end in issueLogin, whose key and nonce the game login later
 * redeems once through takeGameLogin. Entry points that bypass run take the same mutex themselves,
 * while helpers such as sessionAccount and overLoginLimit count on the caller holding it.
 */
#include "PlatformService.h"

#include <httplib.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <chrono>

#include "DevServer.h"
#include "PlatformContext.h"
#include "com/halcyra/platform/dto/PlatformRecords.h"
#include "dev/DevServices.h"
#include "game/OperationContext.h"

namespace qlmserver::platform {

namespace {

// Entry N brings the schema from version N to N + 1. Append only.
const std::vector<game::StoreMigration>& migrations() {
    // The UPDATE and INSERT on sqlite_sequence make the first account id 1001. SQLite adds a
    // table's row there only on its first insert, so the UPDATE alone may change nothing, and the
    // INSERT is guarded against a second row. The UNIQUE columns email, user_name and social_id
    // may be NULL, and SQLite allows many NULLs in such a column, so accounts without an e-mail or
    // a social id can exist side by side.
    static const std::vector<game::StoreMigration> list = {
        // Accounts (secrets only as salted slow hashes), live sessions (only digests of the key and the
        // nonce), login failures and password resets for the limits, the outbox of mails.
        {"CREATE TABLE accounts (id INTEGER PRIMARY KEY AUTOINCREMENT, email TEXT UNIQUE COLLATE NOCASE, "
         "user_name TEXT UNIQUE COLLATE NOCASE, password_hash TEXT, device_hash TEXT, social_id TEXT UNIQUE, "
         "display_name TEXT NOT NULL DEFAULT '', game_user_id INTEGER NOT NULL DEFAULT 0, created REAL NOT "
         "NULL);"
         "UPDATE sqlite_sequence SET seq = 1000 WHERE name = 'accounts';"
         "INSERT INTO sqlite_sequence (name, seq) SELECT 'accounts', 1000 WHERE NOT EXISTS (SELECT 1 FROM "
         "sqlite_sequence WHERE name = 'accounts');"
         "CREATE TABLE sessions (key_digest TEXT PRIMARY KEY, nonce_digest TEXT NOT NULL, account_id INTEGER "
         "NOT NULL, last_seen REAL NOT NULL, game_login_used INTEGER NOT NULL DEFAULT 0);"
         "CREATE TABLE login_failures (scope TEXT NOT NULL, at REAL NOT NULL);"
         "CREATE INDEX login_failures_scope ON login_failures (scope, at);"
         "CREATE TABLE password_resets (email TEXT NOT NULL COLLATE NOCASE, token_digest TEXT NOT NULL, at "
         "REAL NOT NULL);"
         "CREATE TABLE outbox (id INTEGER PRIMARY KEY AUTOINCREMENT, recipient TEXT NOT NULL, subject TEXT "
         "NOT "
         "NULL, body TEXT NOT NULL, at REAL NOT NULL);"
         "CREATE TABLE push_tokens (account_id INTEGER NOT NULL, platform TEXT NOT NULL, token_digest TEXT "
         "NOT "
         "NULL, PRIMARY KEY (account_id, platform));"
         "CREATE TABLE scores (account_id INTEGER NOT NULL, score REAL NOT NULL, at REAL NOT NULL);"
         "CREATE TABLE requests (id INTEGER PRIMARY KEY AUTOINCREMENT, account_id INTEGER NOT NULL, "
         "social_id "
         "TEXT NOT NULL, type TEXT NOT NULL, max_redemptions INTEGER NOT NULL, active INTEGER NOT NULL "
         "DEFAULT "
         "1, at REAL NOT NULL);"
         "CREATE TABLE redemptions (request_id INTEGER NOT NULL, social_id TEXT NOT NULL, account_id INTEGER "
         "NOT "
         "NULL, at REAL NOT NULL, PRIMARY KEY (request_id, social_id));",
         {}},
        // What redeemed share requests granted, until the game server pays it out.
        {"CREATE TABLE share_credits (account_id INTEGER NOT NULL, currency TEXT NOT NULL, amount INTEGER "
         "NOT "
         "NULL, PRIMARY KEY (account_id, currency));",
         {}},
        // Verified store purchases (by store and order or receipt id), each with the token the game
        // server redeems once.
        {"CREATE TABLE purchase_grants (purchase_key TEXT PRIMARY KEY, account_id INTEGER NOT NULL, token "
         "TEXT NOT NULL, token_digest TEXT NOT NULL UNIQUE, item_name TEXT NOT NULL, redeemed INTEGER NOT "
         "NULL DEFAULT 0, at REAL NOT NULL);",
         {}},
    };
    return list;
}

std::string hexOf(const unsigned char* p, size_t n) {
    return game::hex(p, n);
}

}  // namespace

// Members are initialised in the order the class declares them, not the order written here. _store
// reads _options.dataDir, so _options has to be declared before it.
PlatformService::PlatformService(Options options, dev::DevServices& social)
    : _options(std::move(options)),
      _social(social),
      _store(_options.dataDir, "quillmere-platform.sqlite", migrations()) {
    halcyra::platform::registerPlatformAliases();
}

PlatformService::~PlatformService() = default;

// Wall-clock time, because these values are stored and compared after a restart, which a steady
// clock would not allow. A double holds whole milliseconds of this size exactly.
double PlatformService::nowMs() const {
    using namespace std::chrono;
    return static_cast<double>(duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count());
}

// Each call draws a fresh salt, so hashing the same secret twice gives two different texts. A
// stored hash therefore cannot be found by comparing in SQL; load the account's row and use
// matches.
std::string PlatformService::hashSecret(const std::string& secret) const {
    unsigned char salt[16];
    if (RAND_bytes(salt, sizeof salt) != 1) throw std::runtime_error("[PlatformService] no random bytes");
    unsigned char out[32];
    // 1000 is also the lowest count that matches accepts, so a smaller option value cannot produce
    // a hash that is refused later.
    int iterations = std::max(1000, _options.hashIterations);
    if (PKCS5_PBKDF2_HMAC(secret.data(), static_cast<int>(secret.size()), salt, sizeof salt, iterations,
                          EVP_sha256(), sizeof out, out) != 1)
        throw std::runtime_error("[PlatformService] hashing failed");
    // The iteration count and salt travel with the hash, so hashes made under an earlier
    // hashIterations still verify after the option changes. In hex the 16 salt bytes take 32
    // characters and the 32 hash bytes take 64, the lengths matches insists on.
    return "pbkdf2-sha256$" + std::to_string(iterations) + "$" + hexOf(salt, sizeof salt) + "$" +
           hexOf(out, sizeof out);
}

bool PlatformService::matches(const std::string& secret, const std::string& stored) {
    // "pbkdf2-sha256$<iterations>$<salt hex>$<hash hex>"
    std::vector<std::string> parts;
    size_t at = 0;
    // Cuts at each $ and stops after four parts or at the end of the text. "a$b" gives two parts
    // and is refused by the count check below.
    while (parts.size() < 4) {
        size_t next = stored.find('$', at);
        parts.push_back(stored.substr(at, next == std::string::npos ? std::string::npos : next - at));
        if (next == std::string::npos) break;
        at = next + 1;
    }
    // The length checks carry the code below: the salt loop reads 32 characters, and the final
    // comparison reads 64 from the stored hash.
    if (parts.size() != 4 || parts[0] != "pbkdf2-sha256" || parts[2].size() != 32 || parts[3].size() != 64)
        return false;
    int iterations = std::atoi(parts[1].c_str());
    // atoi gives 0 for text that is not a number, which falls under the lower bound. The upper
    // bound limits the work one stored value can cause.
    if (iterations < 1000 || iterations > 10000000) return false;
    unsigned char salt[16];
    // Two hex digits make one byte: "1f" at position 0 becomes salt[0] = 31.
    for (size_t i = 0; i < sizeof salt; ++i)
        salt[i] = static_cast<unsigned char>(std::stoi(parts[2].substr(i * 2, 2), nullptr, 16));
    unsigned char out[32];
    if (PKCS5_PBKDF2_HMAC(secret.data(), static_cast<int>(secret.size()), salt, sizeof salt, iterations,
                          EVP_sha256(), sizeof out, out) != 1)
        return false;
    std::string computed = hexOf(out, sizeof out);
    // CRYPTO_memcmp takes the same time wherever the first difference lies, so the duration does
    // not tell how much of the hash agreed.
    return CRYPTO_memcmp(computed.data(), parts[3].data(), computed.size()) == 0;
}

// Gives 0 for an empty, unknown or expired key; account ids start above 1000, so 0 is free to mean
// no account. run calls this before it opens the transaction, so the refresh or removal of the
// session stands even when the operation is rolled back.
int64_t PlatformService::sessionAccount(const std::string& key, double now) {
    if (key.empty()) return 0;
    auto rows =
        _store.query("SELECT account_id, last_seen FROM sessions WHERE key_digest = ?;", {game::digest(key)});
    if (rows.empty()) return 0;
    // The column is REAL and normally arrives as a double; the other branch covers a value handed
    // back as an integer.
    const auto* seen = std::get_if<double>(&rows[0][1]);
    double lastSeen = seen ? *seen : static_cast<double>(GameStore::asInt(rows[0][1]));
    // The limit is on idle time, not on age. With sessionIdleMs at 60000 and a last use at 100000,
    // a call at 160000 still passes and moves last_seen on, while one at 160001 deletes the
    // session.
    if (now - lastSeen > _options.sessionIdleMs) {
        _store.exec("DELETE FROM sessions WHERE key_digest = ?;", {game::digest(key)});
        return 0;
    }
    _store.exec("UPDATE sessions SET last_seen = ? WHERE key_digest = ?;", {now, game::digest(key)});
    return GameStore::asInt(rows[0][0]);
}

rt::Value PlatformService::sharedUser(int64_t accountId) {
    auto rows = _store.query(
        "SELECT email, user_name, social_id, display_name, game_user_id FROM accounts WHERE id = ?;",
        {accountId});
    halcyra::platform::SharedUser u;
    // An account that does not exist gives a record with its default values, not an error.
    if (rows.empty()) return rt::toValue(u);
    u.userId = static_cast<uint32_t>(accountId);
    u.gameUserId = static_cast<int32_t>(GameStore::asInt(rows[0][4]));
    u.email = GameStore::asText(rows[0][0]);
    u.userName = GameStore::asText(rows[0][1]);
    u.socialId = GameStore::asText(rows[0][2]);
    u.displayName = GameStore::asText(rows[0][3]);
    // Splits at the first blank: "Ann Lee Poe" gives "Ann" and "Lee Poe". A name without a blank
    // goes entirely into firstName and leaves lastName unset.
    u.firstName = u.displayName.substr(0, u.displayName.find(' '));
    if (auto blank = u.displayName.find(' '); blank != std::string::npos)
        u.lastName = u.displayName.substr(blank + 1);
    u.container = "android";
    return rt::toValue(u);
}

// The plain key and nonce exist only in this answer, as the table receives their digests. Nothing
// is deleted here, so earlier sessions of the account stay valid beside the new one.
rt::Value PlatformService::issueLogin(int64_t accountId, double now) {
    std::string key = game::randomSecret();
    int32_t nonce = 0;
    // Draws again in the rare case of 0, so a nonce handed out is never 0. It may be negative.
    while (nonce == 0) {
        if (RAND_bytes(reinterpret_cast<unsigned char*>(&nonce), sizeof nonce) != 1)
            throw std::runtime_error("[PlatformService] no random bytes");
    }
    // The nonce is digested in its decimal text form, such as "-52". takeGameLogin digests the
    // text it is given, so it must arrive in exactly this form. game_login_used starts at its
    // default of 0.
    _store.exec("INSERT INTO sessions (key_digest, nonce_digest, account_id, last_seen) VALUES (?, ?, ?, ?);",
                {game::digest(key), game::digest(std::to_string(nonce)), accountId, now});
    halcyra::platform::PlatformLoginResult r;
    r.nonce = nonce;
    r.sessionKey = key;
    r.sharedUser = rt::fromValue<halcyra::platform::SharedUser>(sharedUser(accountId));
    r.friends = rt::Value::array();
    return envelope(rt::toValue(r));
}

namespace {

std::string accountScope(int64_t accountId) {
    return "account:" + std::to_string(accountId);
}

// Failures of one account from one peer, such as "account:1001@peerA". They are counted apart from
// accountScope, which gathers the failures of the account from everywhere.
std::string accountAndPeerScope(int64_t accountId, const std::string& peer) {
    return "account:" + std::to_string(accountId) + "@" + peer;
}

}  // namespace

// Applies three limits in turn: the peer over all accounts, this peer on this account, and the
// account over all peers. It only reads; the rows come from recordLoginFailure. With accountId 0,
// for an unknown e-mail, the peer limit alone applies.
bool PlatformService::overLoginLimit(Ctx& c, int64_t accountId) {
    double since = c.now - LIMIT_WINDOW_MS;
    // The failures of a scope in the window, and the time of the last.
    auto failures = [&](const std::string& scope) {
        auto rows = _store.query("SELECT COUNT(*), MAX(at) FROM login_failures WHERE scope = ? AND at > ?;",
                                 {scope, since});
        int64_t n = rows.empty() ? 0 : GameStore::asInt(rows[0][0]);
        // MAX(at) is NULL when no row matches, so the time is read only when the count is above 0.
        const auto* at = n ? std::get_if<double>(&rows[0][1]) : nullptr;
        double last = at ? *at : 0;
        return std::pair{n, last};
    };
    const std::string& peer = c.call.peer;
    if (!peer.empty() && failures("peer:" + peer).first >= LOGIN_FAILURES_PER_PEER) return true;
    if (!accountId) return false;
    auto [mine, myLast] = failures(accountAndPeerScope(accountId, peer));
    if (mine >= LOGIN_FAILURES_PER_ACCOUNT_AND_PEER) return true;
    // The account-wide limit only slows down peers that have failed on this account themselves; a
    // peer without failures here is not held up by those of others. If LOGIN_SLOW_MS were 5000 and
    // this peer last failed at 10000, a try at 14000 is refused and one at 15000 goes ahead.
    return mine > 0 && myLast > c.now - LOGIN_SLOW_MS &&
           failures(accountScope(accountId)).first >= LOGIN_FAILURES_PER_ACCOUNT;
}

// Callers must return their failure rather than throw a Refusal, because run would roll these rows
// back and the attempt would not count.
void PlatformService::recordLoginFailure(Ctx& c, int64_t accountId) {
    // Rows older than the window no longer count for any scope, so each new failure also clears
    // them out and the table stays small.
    _store.exec("DELETE FROM login_failures WHERE at < ?;", {c.now - LIMIT_WINDOW_MS});
    std::vector<std::string> scopes;
    if (!c.call.peer.empty()) scopes.push_back("peer:" + c.call.peer);
    // One failure writes a row per scope: three for a known account with a known peer, one for an
    // unknown account, and none when the peer is unknown too.
    if (accountId) {
        scopes.push_back(accountScope(accountId));
        scopes.push_back(accountAndPeerScope(accountId, c.call.peer));
    }
    for (auto& scope : scopes)
        _store.exec("INSERT INTO login_failures (scope, at) VALUES (?, ?);", {scope, c.now});
}

// Exchanges a session key and its nonce for the player's identity, once per session. An unknown
// key, a wrong nonce and a second use all give nullopt, so the caller cannot tell them apart. The
// mutex covers both the check and the mark, so two calls at once cannot both succeed.
std::optional<PlatformIdentity> PlatformService::takeGameLogin(const std::string& sessionKey,
                                                               const std::string& nonce) {
    std::lock_guard lock(_mutex);
    double now = nowMs();
    int64_t account = sessionAccount(sessionKey, now);
    if (!account) return std::nullopt;
    auto rows = _store.query("SELECT nonce_digest, game_login_used FROM sessions WHERE key_digest = ?;",
                             {game::digest(sessionKey)});
    if (rows.empty() || GameStore::asText(rows[0][0]) != game::digest(nonce) ||
        GameStore::asInt(rows[0][1]) != 0)
        return std::nullopt;
    // Marked before the account is loaded, so the one use is spent even if the account turns out
    // not to exist.
    _store.exec("UPDATE sessions SET game_login_used = 1 WHERE key_digest = ?;", {game::digest(sessionKey)});
    auto acc = _store.query("SELECT social_id, display_name FROM accounts WHERE id = ?;", {account});
    if (acc.empty()) return std::nullopt;
    return PlatformIdentity{std::to_string(account), GameStore::asText(acc[0][0]),
                            GameStore::asText(acc[0][1])};
}

// Hands the credits over and forgets them: a second call returns an empty list until new ones are
// granted. Reading and deleting happen under one lock, so a credit granted by an operation in
// between cannot be deleted unseen. The caller has to keep what it receives.
std::vector<std::pair<std::string, int64_t>> PlatformService::takeShareCredits(
    const std::string& platformId) {
    std::lock_guard lock(_mutex);
    std::vector<std::pair<std::string, int64_t>> out;
    for (auto& r :
         _store.query("SELECT currency, amount FROM share_credits WHERE account_id = ?;", {platformId}))
        out.emplace_back(GameStore::asText(r[0]), GameStore::asInt(r[1]));
    _store.exec("DELETE FROM share_credits WHERE account_id = ?;", {platformId});
    return out;
}

void PlatformService::mapPlayer(const std::string& platformId, int64_t gameUserId) {
    std::lock_guard lock(_mutex);
    // The id arrives as text, and SQLite converts it for the INTEGER column, so "1001" finds
    // account 1001. An unknown id changes no row and raises no error. sharedUser reports the
    // number from the next login on.
    _store.exec("UPDATE accounts SET game_user_id = ? WHERE id = ?;", {gameUserId, platformId});
}

// Tells whether the account's last check of a social account found it held by exactly the other
// account. isThisSocialAvailableOnThisAccount records that finding, and a completed
// switchGameUserId removes it.
bool PlatformService::answeredConflict(const std::string& platformId, const std::string& otherPlatformId) {
    std::lock_guard lock(_mutex);
    char* end = nullptr;
    long long account = std::strtoll(platformId.c_str(), &end, 10);
    // *end is the first character strtoll did not read, so "12x" is refused. Empty text leaves
    // *end at the terminator as well and needs its own test.
    if (platformId.empty() || *end) return false;
    auto it = _conflicts.find(account);
    return it != _conflicts.end() && std::to_string(it->second) == otherPlatformId;
}

void PlatformService::add(HandlerTable& table, const std::string& name, Op op, bool needsSession) {
    // The handler keeps a pointer to this service, so the service must outlive the table's use of
    // it.
    table.add(DESTINATION, name, [this, op = std::move(op), needsSession](const Call& call) {
        return run(call, op, needsSession);
    });
}

rt::Value PlatformService::run(const Call& call, const Op& op, bool needsSession) {
    std::lock_guard lock(_mutex);
    // The clock is read once, so everything one call stores or compares uses the same time.
    Ctx c{call, 0, nowMs()};
    c.accountId = sessionAccount(call.sessionKey, c.now);
    // Returned before the transaction begins, so there is nothing to undo.
    if (needsSession && !c.accountId) return failure("SESSION_NOT_VALID");
    _store.begin();
    try {
        // A failure that the operation returns is an ordinary answer and is committed with
        // whatever was written before it; recorded login failures rely on this. To undo its writes
        // an operation must throw, for example through refuse.
        rt::Value answer = op(c);
        _store.commit();
        return answer;
    } catch (const Refusal& r) {
        // Ctx::text and Ctx::integer come here when an argument is out of range. The caller gets
        // the code in the usual envelope.
        _store.rollback();
        return failure(r.code);
    } catch (...) {
        // Any other exception passes on to the caller of the handler, but only after the rollback,
        // as the next call needs to begin its own transaction on the same store.
        _store.rollback();
        throw;
    }
}

// The registrations come first and may throw, for example on a bad store items file, in which case
// none of the routes below is added.
void PlatformService::install(HandlerTable& table, DevServer& server) {
    registerAccountOperations(table);
    registerLoginOperations(table);
    registerCatalogueOperations(table);
    registerRequestOperations(table);

    server.addGet(HOME_PAGE, [](const httplib::Request&, httplib::Response& res) {
        res.set_content(
            "<!DOCTYPE html><html><head><title>Quillmere</title></head><body><h1>Quillmere</h1>"
            "<p>Play Quillmere on your phone or tablet.</p></body></html>\n",
            "text/html");
    });
    server.http().Post("/control/platform/expire-sessions",
                       [this](const httplib::Request& req, httplib::Response& res) {
                           if (!DevServer::isLoopbackPeer(req.remote_addr)) {
                               res.status = 403;
                               return;
                           }
                           // These routes do not pass through run, so they take the mutex
                           // themselves to keep clear of an operation's open transaction.
                           std::lock_guard lock(_mutex);
                           // Every key stops working at once, and calls that need a session answer
                           // SESSION_NOT_VALID until the next login. Accounts are untouched.
                           _store.exec("DELETE FROM sessions;");
                           res.set_content("ok\n", "text/plain");
                       });
    // The registered push tokens (only as digests), for the tests.
    server.addGet("/control/platform/push-tokens", [this](const httplib::Request& req,
                                                          httplib::Response& res) {
        if (!DevServer::isLoopbackPeer(req.remote_addr)) {
            res.status = 403;
            return;
        }
        std::lock_guard lock(_mutex);
        json list = json::array();
        for (auto& r :
             _store.query("SELECT account_id, platform, token_digest FROM push_tokens ORDER BY account_id;"))
            list.push_back({{"account", GameStore::asInt(r[0])},
                            {"platform", GameStore::asText(r[1])},
                            {"tokenDigest", GameStore::asText(r[2])}});
        res.set_content(list.dump(), "application/json");
    });
    server.addGet("/control/platform/outbox", [this](const httplib::Request& req, httplib::Response& res) {
        // Loopback callers only, as the bodies contain the reset links with their tokens in plain
        // text.
        if (!DevServer::isLoopbackPeer(req.remote_addr)) {
            res.status = 403;
            return;
        }
        std::lock_guard lock(_mutex);
        json list = json::array();
        // Oldest mail first. Reading does not remove anything, so repeated calls return the same
        // mails.
        for (auto& r : _store.query("SELECT recipient, subject, body FROM outbox ORDER BY id;"))
            list.push_back({{"recipient", GameStore::asText(r[0])},
                            {"subject", GameStore::asText(r[1])},
                            {"body", GameStore::asText(r[2])}});
        res.set_content(list.dump(), "application/json");
    });
}

}  // namespace qlmserver::platform
