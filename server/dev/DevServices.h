// The device services' server halves, for the client's stand-ins:
//  - the social network's graph: POST /dev/social/login issues an access token (kept only as a
//    digest) for a new user or a chosen one ({"userId"}: the test users among them); the loopback
//    setting POST /control/social/next-login ({"userId"}, or {"outcome": "cancel" | "failure"})
//    decides the next login that names no user (a cancel answers 409, a failure 503); GET and POST
//    /graph/<node> and /v2.2/<node> (the graph host's own form) answer "me", "me/permissions" and the edges
//    of "me"
//    ("me/feed", "me/apprequests", ...) in the graph's own form ({"id": ...}, {"data": [...]}, or
//    {"error": {...}} with status 400), with or without a "vX.Y/" version prefix; posts are recorded.
//  - Google Play: POST /dev/billing/google/sign signs a purchase record's exact text with the
//    development key and records the order; GET /dev/billing/public-key gives the licence key;
//    POST /dev/billing/google/verify checks a signed purchase.
//  - Amazon: POST /dev/billing/amazon/receipts issues a receipt id for {"userId", "sku"};
//    POST /dev/billing/amazon/verify checks one; POST /dev/billing/amazon/fulfil records the client's
//    fulfilment of one {"receiptId", "result"}; GET /dev/billing/amazon/unfulfilled?userId= lists that
//    user's receipts not yet fulfilled, oldest first ({"receipts": [{"receiptId", "sku", "purchaseDate"}]}).
//  - partner offers: POST /dev/offers/codes issues a redemption code for a watched promotion to the
//    platform user {"userId"}: {"vexCode"}.
// Nothing secret (tokens, purchase tokens) is logged or stored in the clear.
#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "dev/BillingKey.h"
#include "dev/ServiceStore.h"

namespace httplib {
class Server;
struct Request;
struct Response;
}  // namespace httplib

namespace qlmserver::dev {

struct DevServicesOptions {
    std::string dataDir;     // empty: state and key for this run alone
    std::string billingKey;  // a PEM private key file, or empty for the data folder's
};

// A user of the social stand-in; the id is text (test users' ids exceed 2^53).
struct SocialUser {
    std::string id;
    std::string name;
    std::string picture;
};

class DevServices {
public:
    // Test users with large social ids, friends and answered permissions, for the scripted runs.
    static constexpr const char* TEST_USER_ADA = "100000000000000001";
    static constexpr const char* TEST_USER_BEN = "100000000000000002";
    static constexpr const char* TEST_USER_CLEO = "100000000000000003";

    explicit DevServices(const DevServicesOptions& options);

    // Adds the routes. GET routes go ahead of the server's static files.
    void install(httplib::Server& http);

    const BillingKey& billingKey() const { return _key; }
    // The checks later platform operations make.
    std::optional<nlohmann::json> verifyAndroidPurchase(const std::string& signedData,
                                                        const std::string& signature) const;
    std::optional<nlohmann::json> verifyAmazonReceipt(const std::string& userId,
                                                      const std::string& receiptId);
    // The platform user a partner code was issued to.
    std::optional<std::string> partnerCodeOwner(const std::string& code);
    // The social user an access token was issued to, and a user's friends (in id order).
    std::optional<SocialUser> userOfToken(const std::string& token);
    std::vector<SocialUser> friendsOf(const std::string& userId);

private:
    void handle(const httplib::Request& req, httplib::Response& res);
    void login(const httplib::Request& req, httplib::Response& res);
    void graph(const httplib::Request& req, httplib::Response& res, const std::string& path);
    void signGoogle(const httplib::Request& req, httplib::Response& res);
    void verifyGoogle(const httplib::Request& req, httplib::Response& res);
    void issueAmazon(const httplib::Request& req, httplib::Response& res);
    void verifyAmazon(const httplib::Request& req, httplib::Response& res);
    void issuePartnerCode(const httplib::Request& req, httplib::Response& res);
    void fulfilAmazon(const httplib::Request& req, httplib::Response& res);
    void unfulfilledAmazon(const httplib::Request& req, httplib::Response& res);

    ServiceStore _store;
    BillingKey _key;
    std::mutex _nextMutex;
    std::optional<nlohmann::json> _nextLogin;
};

}  // namespace qlmserver::dev
