// Share requests: made by a player for a kind, priced by the server's own table, redeemed by friends
// a limited number of times, each redeemer once and a few times a day, never by its maker.
#include <algorithm>
#include <cmath>
#include <optional>
#include <tuple>

#include "PlatformContext.h"
#include "com/halcyra/platform/dto/PlatformRecords.h"

namespace qlmserver::platform {

namespace {

constexpr double DAY_MS = 86400000.0;

struct SharePrice {
    std::string kind, currency;
    int64_t amount = 0;
};

// The price of a share request by the kind before the first ";" of its type; none for a kind that
// pays nothing.
std::optional<SharePrice> sharePrice(const std::string& type) {
    std::string kind = type.substr(0, type.find(';'));
    for (auto [k, currency, amount] :
         {std::tuple{"quillmere:ShareCurrency", "silver", PlatformService::SHARE_SILVER},
          std::tuple{"quillmere:SharePremium", "gold", PlatformService::SHARE_GOLD},
          std::tuple{"quillmere:ShareXP", "xp", PlatformService::SHARE_XP},
          std::tuple{"silver", "silver", PlatformService::SHARE_SILVER},
          std::tuple{"gold", "gold", PlatformService::SHARE_GOLD},
          std::tuple{"xp", "xp", PlatformService::SHARE_XP}})
        if (kind == k) return SharePrice{kind, currency, amount};
    return std::nullopt;
}

}  // namespace

void PlatformService::registerRequestOperations(HandlerTable& table) {
    // (type, social id, redemptions): the new request's id. The maker is the caller; the social id
    // must be the caller's own. A paying kind is stored with the table's price as its amount, so that
    // the redeemer's client credits what the server grants.
    add(
        table, "createRequest",
        [this](Ctx& c) {
            std::string type = c.text(0, 128), socialId = c.text(1, 64);
            int64_t redemptions = c.integer(2, 1, SHARE_REDEMPTIONS_PER_REQUEST);
            if (auto price = sharePrice(type)) type = price->kind + ";" + std::to_string(price->amount);
            auto own = _store.query("SELECT social_id FROM accounts WHERE id = ?;", {c.accountId});
            if (own.empty() || GameStore::asText(own[0][0]) != socialId || socialId.empty())
                return failure("USER_NOT_FOUND");
            int64_t id = _store.exec(
                "INSERT INTO requests (account_id, social_id, type, max_redemptions, at) VALUES (?, ?, ?, ?, "
                "?);",
                {c.accountId, socialId, type, redemptions, c.now});
            return envelope(static_cast<double>(id));
        },
        true);
    add(
        table, "getRequestType",
        [this](Ctx& c) {
            auto rows =
                _store.query("SELECT type FROM requests WHERE id = ?;", {c.integer(0, 0, 2147483647)});
            return rows.empty() ? failure("REQUEST_NOT_FOUND") : envelope(GameStore::asText(rows[0][0]));
        },
        false);
    add(
        table, "deactivateRequest",
        [this](Ctx& c) {
            _store.exec("UPDATE requests SET active = 0 WHERE id = ? AND account_id = ?;",
                        {c.integer(0, 0, 2147483647), c.accountId});
            return envelope(true);
        },
        true);
    // (request id, redeemer's social id): a ShareRedemption; the redeemer must be the caller.
    add(
        table, "redeemRequest",
        [this](Ctx& c) {
            int64_t id = c.integer(0, 0, 2147483647);
            std::string redeemer = c.text(1, 64);
            halcyra::platform::ShareRedemption r;
            r.id = static_cast<int32_t>(id);
            auto answer = [&](const char* error) {
                if (error) r.error = error;
                return envelope(rt::toValue(r));
            };
            auto req = _store.query(
                "SELECT social_id, type, max_redemptions, active FROM requests WHERE id = ?;", {id});
            if (req.empty()) return answer("REQUEST_NOT_FOUND");
            r.type = GameStore::asText(req[0][1]);
            auto own = _store.query("SELECT social_id FROM accounts WHERE id = ?;", {c.accountId});
            if (own.empty() || redeemer.empty() || GameStore::asText(own[0][0]) != redeemer)
                return answer("USER_NOT_FOUND");
            if (GameStore::asInt(req[0][3]) == 0) return answer("REQUEST_INACTIVE");
            if (GameStore::asText(req[0][0]) == redeemer) return answer("CANNOT_REDEEM_OWN_REQUEST");
            if (!_store
                     .query("SELECT 1 FROM redemptions WHERE request_id = ? AND (social_id = ? OR account_id "
                            "= ?);",
                            {id, redeemer, c.accountId})
                     .empty())
                return answer("REQUEST_ALREADY_REDEEMED");
            auto count = _store.query("SELECT COUNT(*) FROM redemptions WHERE request_id = ?;", {id});
            if (GameStore::asInt(count[0][0]) >=
                std::min(GameStore::asInt(req[0][2]), SHARE_REDEMPTIONS_PER_REQUEST))
                return answer("REQUEST_MAX_REDEEMED");
            // One redeemer's redemptions of this server day, whoever made the requests.
            double dayStart = std::floor(c.now / DAY_MS) * DAY_MS;
            auto today = _store.query("SELECT COUNT(*) FROM redemptions WHERE account_id = ? AND at >= ?;",
                                      {c.accountId, dayStart});
            if (GameStore::asInt(today[0][0]) >= SHARE_REDEMPTIONS_PER_DAY)
                return answer("REQUEST_MAX_REDEEMED");
            _store.exec(
                "INSERT INTO redemptions (request_id, social_id, account_id, at) VALUES (?, ?, ?, ?);",
                {id, redeemer, c.accountId, c.now});
            // The credit of the request's kind, at the server's own price.
            if (auto price = sharePrice(*r.type))
                _store.exec(
                    "INSERT INTO share_credits (account_id, currency, amount) VALUES (?, ?, ?) ON "
                    "CONFLICT(account_id, currency) DO UPDATE SET amount = amount + excluded.amount;",
                    {c.accountId, price->currency, price->amount});
            return answer(nullptr);
        },
        true);
}

}  // namespace qlmserver::platform
