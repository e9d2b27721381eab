// Logins: by e-mail and password, by e-mail and device secret, by social token (with binding), the
// switch of the game user, the social-account check and the keep-alive.
#include "PlatformContext.h"
#include "dev/DevServices.h"
#include "game/OperationContext.h"

namespace qlmserver::platform {

namespace {
// The answer to binding or switching an account that holds another social account.
constexpr const char* SOCIAL_ALREADY_BOUND = "SOCIAL_ACCOUNT_ALREADY_BOUND";
}  // namespace

void PlatformService::registerLoginOperations(HandlerTable& table) {
    // (e-mail, secret, ...): the account of the e-mail whose stored hash in `column` matches.
    auto byEmail = [this](Ctx& c, const char* column,
                          const std::string& secret) -> std::variant<int64_t, rt::Value> {
        std::string email = c.text(0);
        auto rows =
            _store.query("SELECT id, " + std::string(column) + " FROM accounts WHERE email = ?;", {email});
        int64_t id = rows.empty() ? 0 : GameStore::asInt(rows[0][0]);
        if (overLoginLimit(c, id)) return failure("LOGIN_ERROR_RATE_LIMIT_EXCEEDED");
        if (!id) {
            recordLoginFailure(c, 0);
            return failure("LOGIN_ERROR_ACCOUNT_DOESNT_EXIST");
        }
        if (GameStore::isNull(rows[0][1]) || secret.empty() ||
            !matches(secret, GameStore::asText(rows[0][1]))) {
            recordLoginFailure(c, id);
            return failure("LOGIN_ERROR_INCORRECT_PASSWORD");
        }
        return id;
    };
    // (e-mail, password, device id, appId): the device id becomes the account's device secret.
    add(
        table, "loginEmailAndPassword",
        [this, byEmail](Ctx& c) {
            auto found = byEmail(c, "password_hash", c.text(1));
            if (auto* refusal = std::get_if<rt::Value>(&found)) return *refusal;
            int64_t id = std::get<int64_t>(found);
            std::string device = c.text(2);
            if (!device.empty())
                _store.exec("UPDATE accounts SET device_hash = ? WHERE id = ?;", {hashSecret(device), id});
            return issueLogin(id, c.now);
        },
        false);
    // (e-mail, device id, appId).
    add(
        table, "loginEmailAndDevice",
        [this, byEmail](Ctx& c) {
            auto found = byEmail(c, "device_hash", c.text(1));
            if (auto* refusal = std::get_if<rt::Value>(&found)) return *refusal;
            return issueLogin(std::get<int64_t>(found), c.now);
        },
        false);
    // (token, environment, device id, appId, allow binding): the account bound to the token's social
    // id; else, with binding allowed, the calling session's account (its device secret must match);
    // else a new account bound to it.
    add(
        table, "loginSocialAllowBindingToCache",
        [this](Ctx& c) {
            auto user = _social.userOfToken(c.text(0, 512));
            if (!user) return failure("SOCIAL_TOKEN_NOT_VALID");
            auto bound = _store.query("SELECT id FROM accounts WHERE social_id = ?;", {user->id});
            if (!bound.empty()) return issueLogin(GameStore::asInt(bound[0][0]), c.now);
            std::string device = c.text(2);
            if (c.flag(4) && c.accountId) {
                auto rows =
                    _store.query("SELECT device_hash, social_id FROM accounts WHERE id = ?;", {c.accountId});
                bool deviceMatches = !rows.empty() && !GameStore::isNull(rows[0][0]) && !device.empty() &&
                                     matches(device, GameStore::asText(rows[0][0]));
                if (!deviceMatches) return failure("LOGIN_ERROR_INCORRECT_PASSWORD");
                // An account keeps the social account it was bound to.
                if (!GameStore::isNull(rows[0][1])) return failure(SOCIAL_ALREADY_BOUND);
                _store.exec("UPDATE accounts SET social_id = ?, display_name = ? WHERE id = ?;",
                            {user->id, user->name, c.accountId});
                return issueLogin(c.accountId, c.now);
            }
            int64_t id = _store.exec(
                "INSERT INTO accounts (social_id, device_hash, display_name, created) VALUES (?, ?, ?, ?);",
                {user->id, device.empty() ? SqlValue(nullptr) : SqlValue(hashSecret(device)), user->name,
                 c.now});
            return issueLogin(id, c.now);
        },
        false);
    // (token, device id, environment, appId): this device's account keeps its progress and takes the
    // token's social id over from the account that held it. The switch answers the caller's last check
    // of that social account: refused when that check did not find it bound to the account that holds
    // it now (never asked, asked about another one, or the social account has moved since).
    add(
        table, "switchGameUserId",
        [this](Ctx& c) {
            auto user = _social.userOfToken(c.text(0, 512));
            if (!user) return failure("SOCIAL_TOKEN_NOT_VALID");
            auto holder = _store.query("SELECT id FROM accounts WHERE social_id = ?;", {user->id});
            auto asked = _conflicts.find(c.accountId);
            if (holder.empty() || asked == _conflicts.end() ||
                asked->second != GameStore::asInt(holder[0][0]))
                return failure("SOCIAL_SWITCH_NOT_OFFERED");
            _conflicts.erase(asked);
            _store.exec("UPDATE accounts SET social_id = NULL WHERE social_id = ? AND id <> ?;",
                        {user->id, c.accountId});
            _store.exec("UPDATE accounts SET social_id = ?, display_name = ? WHERE id = ?;",
                        {user->id, user->name, c.accountId});
            return issueLogin(c.accountId, c.now);
        },
        true);
    // (token, environment, appId): {isSocialAvailable, userId}; userId is the account that holds the
    // social id (the caller's when it is free).
    add(
        table, "isThisSocialAvailableOnThisAccount",
        [this](Ctx& c) {
            auto user = _social.userOfToken(c.text(0, 512));
            if (!user) return failure("SOCIAL_TOKEN_NOT_VALID");
            auto bound = _store.query("SELECT id FROM accounts WHERE social_id = ?;", {user->id});
            int64_t holder = bound.empty() ? c.accountId : GameStore::asInt(bound[0][0]);
            if (holder == c.accountId)
                _conflicts.erase(c.accountId);
            else
                _conflicts[c.accountId] = holder;
            return envelope(rt::Value::object(
                {{"isSocialAvailable", holder == c.accountId}, {"userId", static_cast<double>(holder)}}));
        },
        true);
    add(
        table, "keepAlive", [](Ctx&) { return envelope(true); }, true);
}

}  // namespace qlmserver::platform
