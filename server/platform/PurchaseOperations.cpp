// The device stores' purchases: "verifyAndroidPurchase" (signature, signed data) checks the store's
// signature with the billing key and maps the product to a store item; "verifyAmazonPurchase"
// (Amazon user id, receipt id) checks the receipt against its user. A purchase passes to the first
// account that verifies it; the same purchase verified again by that account answers the same token,
// so a retried verification never credits twice, and another account is refused. Nothing of the
// client's is trusted beyond the store's own proof: the item comes from the verified product id.
// "getUnredeemedPurchases" lists the caller's verified tokens the game server has not redeemed;
// `redeemPurchaseToken` lets the game server redeem one, once, for the account it was issued to.
// "redeemVEXCode" (code, metadata, partner "wt") takes a code the partner stand-in issued to the
// caller for a watched promotion and grants its reward the same way: once per code, the same answer
// again for a repeat; the metadata "Energy" rewards the ink item REWARD_ITEM.
#include "PlatformContext.h"
#include "dev/DevServices.h"
#include "game/OperationContext.h"

namespace qlmserver::platform {

namespace {

// What a watched promotion with the metadata "Energy" rewards: an ink item of type "NGS".
constexpr const char* REWARD_ITEM = "Energy10";

rt::Value verdict(const std::string& result, const std::string& token = {}, const std::string& item = {}) {
    if (token.empty()) return envelope(rt::Value::object({{"result", result}}));
    return envelope(rt::Value::object({{"result", result}, {"token", token}, {"item", item}}));
}

}  // namespace

rt::Value PlatformService::grantPurchase(Ctx& c, const std::string& purchaseKey, const std::string& item) {
    auto rows = _store.query(
        "SELECT account_id, token, item_name FROM purchase_grants WHERE purchase_key = ?;", {purchaseKey});
    if (!rows.empty()) {
        if (GameStore::asInt(rows[0][0]) != c.accountId) return verdict("PURCHASE_NOT_YOURS");
        return verdict("OK", GameStore::asText(rows[0][1]), GameStore::asText(rows[0][2]));
    }
    std::string token = game::randomSecret();
    _store.exec(
        "INSERT INTO purchase_grants (purchase_key, account_id, token, token_digest, item_name, at) VALUES "
        "(?, ?, ?, ?, ?, ?);",
        {purchaseKey, c.accountId, token, game::digest(token), item, c.now});
    return verdict("OK", token, item);
}

void PlatformService::registerPurchaseOperations(
    HandlerTable& table, std::shared_ptr<std::vector<halcyra::platform::BuyableItem>> items) {
    auto itemOf = [items](const std::string& productId, bool amazon) -> std::string {
        for (auto it = items->rbegin(); it != items->rend(); ++it) {
            const auto& id = amazon ? it->amazonId : it->androidId;
            if (id && !id->empty() && *id == productId) return it->name;
        }
        return {};
    };
    add(
        table, "verifyAndroidPurchase",
        [this, itemOf](Ctx& c) {
            std::string signature = c.text(0, 1024), signedData = c.text(1, 4096);
            auto record = _social.verifyAndroidPurchase(signedData, signature);
            if (!record) return verdict("SIGNATURE_NOT_VALID");
            std::string item = itemOf((*record)["productId"].get<std::string>(), false);
            if (item.empty()) return verdict("PRODUCT_UNKNOWN");
            return grantPurchase(c, "google:" + (*record)["orderId"].get<std::string>(), item);
        },
        true);
    add(
        table, "verifyAmazonPurchase",
        [this, itemOf](Ctx& c) {
            std::string userId = c.text(0, 256), receiptId = c.text(1, 256);
            auto receipt = _social.verifyAmazonReceipt(userId, receiptId);
            if (!receipt) return verdict("RECEIPT_NOT_VALID");
            std::string item = itemOf((*receipt)["productId"].get<std::string>(), true);
            if (item.empty()) return verdict("PRODUCT_UNKNOWN");
            return grantPurchase(c, "amazon:" + receiptId, item);
        },
        true);
    add(
        table, "redeemVEXCode",
        [this](Ctx& c) {
            std::string code = c.text(0, 128), metadata = c.text(1, 64), partner = c.text(2, 16);
            if (partner != "wt") return verdict("PARTNER_UNKNOWN");
            auto owner = _social.partnerCodeOwner(code);
            if (!owner || *owner != std::to_string(c.accountId)) return verdict("CODE_NOT_VALID");
            if (metadata != "Energy") return verdict("METADATA_UNKNOWN");
            return grantPurchase(c, "vex:" + code, REWARD_ITEM);
        },
        true);
    add(
        table, "getUnredeemedPurchases",
        [this](Ctx& c) {
            std::vector<rt::Value> list;
            for (auto& r : _store.query(
                     "SELECT token, item_name FROM purchase_grants WHERE account_id = ? AND redeemed = 0 "
                     "ORDER BY at, purchase_key;",
                     {c.accountId}))
                list.push_back(rt::Value::object({{"result", "OK"},
                                                  {"token", GameStore::asText(r[0])},
                                                  {"item", GameStore::asText(r[1])}}));
            return envelope(rt::Value::array(std::move(list)));
        },
        true);
}

std::optional<std::string> PlatformService::redeemPurchaseToken(const std::string& platformId,
                                                                const std::string& token) {
    std::lock_guard lock(_mutex);
    if (token.empty()) return std::nullopt;
    auto rows = _store.query(
        "SELECT item_name FROM purchase_grants WHERE token_digest = ? AND account_id = ? AND redeemed = 0;",
        {game::digest(token), platformId});
    if (rows.empty()) return std::nullopt;
    _store.exec("UPDATE purchase_grants SET redeemed = 1 WHERE token_digest = ?;", {game::digest(token)});
    return GameStore::asText(rows[0][0]);
}

}  // namespace qlmserver::platform
