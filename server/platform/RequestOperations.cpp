// Share requests: made by a player for a type and an amount, redeemed by friends a limited number of
// times, each redeemer once, never by its maker.
#include <algorithm>

#include "PlatformContext.h"
#include "com/halcyra/platform/dto/PlatformRecords.h"

namespace qlmserver::platform {

void PlatformService::registerRequestOperations(HandlerTable& table) {
    // (type, social id, redemptions): the new request's id. The maker is the caller; the social id
    // must be the caller's own.
    add(
        table, "createRequest",
        [this](Ctx& c) {
            std::string type = c.text(0, 128), socialId = c.text(1, 64);
            int64_t redemptions = c.integer(2, 1, 1000);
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
                     .query("SELECT 1 FROM redemptions WHERE request_id = ? AND social_id = ?;",
                            {id, redeemer})
                     .empty())
                return answer("REQUEST_ALREADY_REDEEMED");
            auto count = _store.query("SELECT COUNT(*) FROM redemptions WHERE request_id = ?;", {id});
            if (GameStore::asInt(count[0][0]) >= GameStore::asInt(req[0][2]))
                return answer("REQUEST_MAX_REDEEMED");
            _store.exec(
                "INSERT INTO redemptions (request_id, social_id, account_id, at) VALUES (?, ?, ?, ?);",
                {id, redeemer, c.accountId, c.now});
            // The credit the type names, when it is one the game pays and within bounds.
            std::string type = *r.type;
            auto cut = type.find(';');
            std::string currency = cut == std::string::npos ? "" : type.substr(0, cut);
            // The game's share screens name the kinds as the game does.
            if (currency == "quillmere:ShareCurrency")
                currency = "silver";
            else if (currency == "quillmere:SharePremium")
                currency = "gold";
            else if (currency == "quillmere:ShareXP")
                currency = "xp";
            std::string amountText = cut == std::string::npos ? "" : type.substr(cut + 1);
            bool digits = !amountText.empty() && amountText.size() <= 6 &&
                          std::all_of(amountText.begin(), amountText.end(),
                                      [](char ch) { return ch >= '0' && ch <= '9'; });
            int64_t amount = digits ? std::stoll(amountText) : 0;
            if ((currency == "silver" || currency == "gold" || currency == "xp") && amount >= 1 &&
                amount <= MAX_SHARE_AMOUNT)
                _store.exec(
                    "INSERT INTO share_credits (account_id, currency, amount) VALUES (?, ?, ?) ON "
                    "CONFLICT(account_id, "
                    "currency) DO UPDATE SET amount = amount + excluded.amount;",
                    {c.accountId, currency, amount});
            return answer(nullptr);
        },
        true);
}

}  // namespace qlmserver::platform
