#include "dev/DevServices.h"

#include "DevServer.h"

#include <httplib.h>
#include <openssl/rand.h>

#include <chrono>
#include <regex>
#include <stdexcept>

namespace qlmserver::dev {

namespace {

using nlohmann::json;

void reply(httplib::Response& res, int status, const json& body) {
    res.status = status;
    res.set_content(body.dump(), "application/json");
}

void graphError(httplib::Response& res, const std::string& message, const std::string& type, int code) {
    reply(res, 400, {{"error", {{"message", message}, {"type", type}, {"code", code}}}});
}

std::string randomHex(size_t bytes) {
    std::string raw(bytes, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char*>(raw.data()), int(bytes)) != 1)
        throw std::runtime_error("[DevServices] no random bytes");
    static const char* hex = "0123456789abcdef";
    std::string out;
    for (unsigned char c : raw) {
        out += hex[c >> 4];
        out += hex[c & 15];
    }
    return out;
}

// The body as a JSON object, or nullopt.
std::optional<json> objectBody(const httplib::Request& req) {
    auto body = json::parse(req.body, nullptr, false);
    if (body.is_discarded() || !body.is_object()) return std::nullopt;
    return body;
}

std::string stringField(const json& o, const char* key) {
    auto it = o.find(key);
    return it != o.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// "/v2.2/me/feed/" and "me/feed" name the same node.
std::string graphNode(std::string path) {
    static const std::regex version(R"(^v[0-9]+\.[0-9]+/)");
    while (!path.empty() && path.front() == '/') path.erase(0, 1);
    path = std::regex_replace(path, version, "", std::regex_constants::format_first_only);
    while (!path.empty() && path.back() == '/') path.pop_back();
    return path;
}

int64_t nowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

// "/v2.2/me/permissions": the graph host's own form of a graph path.
bool isVersionedGraphPath(const std::string& path) {
    static const std::regex versioned(R"(^/v[0-9]+\.[0-9]+/.+)");
    return std::regex_search(path, versioned);
}

}  // namespace

DevServices::DevServices(const DevServicesOptions& options)
    : _store(options.dataDir), _key(options.billingKey, options.dataDir) {}

void DevServices::install(httplib::Server& http) {
    // The static file route matches every GET path, so GETs of ours are taken before routing.
    http.set_pre_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
        if (req.method != "GET" || (req.path.rfind("/graph/", 0) != 0 && req.path.rfind("/dev/", 0) != 0 &&
                                    !isVersionedGraphPath(req.path)))
            return httplib::Server::HandlerResponse::Unhandled;
        handle(req, res);
        return httplib::Server::HandlerResponse::Handled;
    });
    http.Post("/control/social/next-login", [this](const httplib::Request& req, httplib::Response& res) {
        if (!DevServer::isLoopbackPeer(req.remote_addr)) return reply(res, 403, {{"error", "loopback only"}});
        auto body = objectBody(req);
        if (!body) return reply(res, 400, {{"error", "the body is not a JSON object"}});
        std::string outcome = stringField(*body, "outcome");
        if (!outcome.empty() && outcome != "cancel" && outcome != "failure")
            return reply(res, 400, {{"error", "outcome is cancel or failure"}});
        std::lock_guard lock(_nextMutex);
        _nextLogin = *body;
        reply(res, 200, {{"ok", true}});
    });
    http.Post(R"(/(graph|dev|v[0-9]+\.[0-9]+)/.*)",
              [this](const httplib::Request& req, httplib::Response& res) { handle(req, res); });
}

void DevServices::handle(const httplib::Request& req, httplib::Response& res) {
    try {
        const std::string& p = req.path;
        bool post = req.method == "POST";
        if (p.rfind("/graph/", 0) == 0)
            graph(req, res, p.substr(7));
        else if (isVersionedGraphPath(p))
            graph(req, res, p.substr(1));
        else if (post && p == "/dev/social/login")
            login(req, res);
        else if (!post && p == "/dev/billing/public-key")
            res.set_content(_key.publicKeyBase64(), "text/plain");
        else if (post && p == "/dev/billing/google/sign")
            signGoogle(req, res);
        else if (post && p == "/dev/billing/google/verify")
            verifyGoogle(req, res);
        else if (post && p == "/dev/billing/amazon/receipts")
            issueAmazon(req, res);
        else if (post && p == "/dev/billing/amazon/verify")
            verifyAmazon(req, res);
        else if (post && p == "/dev/offers/codes")
            issuePartnerCode(req, res);
        else if (post && p == "/dev/billing/amazon/fulfil")
            fulfilAmazon(req, res);
        else if (!post && p == "/dev/billing/amazon/unfulfilled")
            unfulfilledAmazon(req, res);
        else
            reply(res, 404, {{"error", "no such route"}});
    } catch (const std::exception& e) {
        reply(res, 500, {{"error", e.what()}});
    }
}

void DevServices::login(const httplib::Request& req, httplib::Response& res) {
    json body = req.body.empty() ? json::object() : objectBody(req).value_or(json());
    if (!body.is_object()) return reply(res, 400, {{"error", "the body is not a JSON object"}});
    std::string name = stringField(body, "name");
    if (name.empty()) name = "Local Player";
    std::string permissions = stringField(body, "permissions");
    int64_t user = 0;
    std::string userId = stringField(body, "userId");
    if (userId.empty()) {
        std::optional<json> next;
        {
            std::lock_guard lock(_nextMutex);
            next.swap(_nextLogin);
        }
        if (next && stringField(*next, "outcome") == "cancel")
            return reply(res, 409, {{"error", "cancelled"}});
        if (next && stringField(*next, "outcome") == "failure") return reply(res, 503, {{"error", "failed"}});
        if (next) userId = stringField(*next, "userId");
    }
    if (!userId.empty() && !_store.query("SELECT id FROM social_users WHERE id = ?;", {userId}).empty())
        user = std::stoll(userId);
    else
        user = _store.exec("INSERT INTO social_users (name) VALUES (?);", {name});
    std::string token = "QLM" + randomHex(24);
    _store.exec("INSERT INTO social_tokens (token_digest, user_id, permissions) VALUES (?, ?, ?);",
                {sha256Hex(token), std::to_string(user), permissions});
    reply(res, 200, {{"accessToken", token}, {"userId", std::to_string(user)}});
}

void DevServices::graph(const httplib::Request& req, httplib::Response& res, const std::string& path) {
    std::string token;
    std::string auth = req.get_header_value("Authorization");
    if (auth.rfind("Bearer ", 0) == 0) token = auth.substr(7);
    if (token.empty()) token = req.get_param_value("access_token");
    auto owner = token.empty()
                     ? std::vector<ServiceStore::Row>{}
                     : _store.query(
                           "SELECT t.user_id, t.permissions, u.name, u.statuses FROM social_tokens t "
                           "JOIN social_users u ON u.id = t.user_id WHERE t.token_digest = ?;",
                           {sha256Hex(token)});
    if (owner.empty()) return graphError(res, "Invalid OAuth access token.", "OAuthException", 190);
    std::string user = *owner[0][0], permissions = *owner[0][1], name = *owner[0][2];

    std::string node = graphNode(path);
    bool post = req.method == "POST";
    if (node == "me" && !post) return reply(res, 200, {{"id", user}, {"name", name}});
    if (node == "me/permissions" && !post) {
        json statuses = json::parse(owner[0][3].value_or("{}"), nullptr, false);
        if (!statuses.is_object()) statuses = json::object();
        json data = json::array();
        size_t at = 0;
        while (at <= permissions.size() && !permissions.empty()) {
            size_t comma = permissions.find(',', at);
            std::string p =
                permissions.substr(at, comma == std::string::npos ? std::string::npos : comma - at);
            if (!p.empty() && !statuses.contains(p))
                data.push_back({{"permission", p}, {"status", "granted"}});
            if (comma == std::string::npos) break;
            at = comma + 1;
        }
        // What a test user answered stands beside what the token was granted.
        for (auto& [p, status] : statuses.items())
            if (status.is_string()) data.push_back({{"permission", p}, {"status", status}});
        return reply(res, 200, {{"data", data}});
    }
    if (node.rfind("me/", 0) != 0 || node.find('/', 3) != std::string::npos || node == "me/permissions")
        return graphError(res, "Unsupported " + std::string(post ? "post" : "get") + " request.",
                          "GraphMethodException", 100);

    if (post) {
        json params = json::object();
        if (auto body = objectBody(req))
            params = *body;
        else
            for (const auto& [k, v] : req.params)
                if (k != "access_token") params[k] = v;
        params.erase("access_token");
        int64_t id =
            _store.exec("INSERT INTO graph_requests (user_id, method, node, params) VALUES (?, ?, ?, ?);",
                        {user, "POST", node, params.dump()});
        std::string answerId = node == "me/feed" ? user + "_" + std::to_string(id) : std::to_string(id);
        return reply(res, 200, {{"id", answerId}});
    }
    json data = json::array();
    for (auto& row :
         _store.query("SELECT id, params FROM graph_requests WHERE user_id = ? AND node = ? ORDER BY id;",
                      {user, node})) {
        json item = json::parse(*row[1], nullptr, false);
        if (!item.is_object()) item = json::object();
        item["id"] = node == "me/feed" ? user + "_" + *row[0] : *row[0];
        data.push_back(std::move(item));
    }
    reply(res, 200, {{"data", data}});
}

void DevServices::signGoogle(const httplib::Request& req, httplib::Response& res) {
    auto record = objectBody(req);
    if (!record || !isPurchaseRecord(*record))
        return reply(res, 400, {{"error", "the body is not a purchase record"}});
    std::string orderId = (*record)["orderId"];
    std::string dataDigest = sha256Hex(req.body);
    auto known =
        _store.query("SELECT signed_data_digest FROM google_purchases WHERE order_id = ?;", {orderId});
    if (!known.empty() && *known[0][0] != dataDigest)
        return reply(res, 409, {{"error", "order " + orderId + " was signed with other data"}});
    if (known.empty())
        _store.exec(
            "INSERT INTO google_purchases (order_id, package_name, product_id, purchase_time, token_digest, "
            "signed_data_digest) VALUES (?, ?, ?, ?, ?, ?);",
            {orderId, (*record)["packageName"].get<std::string>(), (*record)["productId"].get<std::string>(),
             std::to_string((*record)["purchaseTime"].get<int64_t>()),
             sha256Hex((*record)["purchaseToken"].get<std::string>()), dataDigest});
    reply(res, 200, {{"signature", _key.sign(req.body)}});
}

std::optional<json> DevServices::verifyAndroidPurchase(const std::string& signedData,
                                                       const std::string& signature) const {
    return dev::verifyAndroidPurchase(_key.publicKeyBase64(), signedData, signature);
}

void DevServices::verifyGoogle(const httplib::Request& req, httplib::Response& res) {
    auto body = objectBody(req);
    if (!body) return reply(res, 400, {{"error", "the body is not a JSON object"}});
    auto record = verifyAndroidPurchase(stringField(*body, "signedData"), stringField(*body, "signature"));
    if (!record) return reply(res, 200, {{"valid", false}});
    reply(res, 200,
          {{"valid", true}, {"orderId", (*record)["orderId"]}, {"productId", (*record)["productId"]}});
}

void DevServices::issueAmazon(const httplib::Request& req, httplib::Response& res) {
    auto body = objectBody(req);
    std::string user = body ? stringField(*body, "userId") : "";
    std::string sku = body ? stringField(*body, "sku") : "";
    if (user.empty() || sku.empty()) return reply(res, 400, {{"error", "userId and sku are required"}});
    std::string receipt = "q1:" + randomHex(16);
    _store.exec("INSERT INTO amazon_receipts (receipt_id, user_id, sku, purchase_ms) VALUES (?, ?, ?, ?);",
                {receipt, user, sku, std::to_string(nowMs())});
    reply(res, 200, {{"receiptId", receipt}, {"userId", user}, {"sku", sku}});
}

std::optional<SocialUser> DevServices::userOfToken(const std::string& token) {
    if (token.empty()) return std::nullopt;
    auto rows = _store.query(
        "SELECT u.id, u.name, u.picture FROM social_tokens t JOIN social_users u ON u.id = t.user_id WHERE "
        "t.token_digest = ?;",
        {sha256Hex(token)});
    if (rows.empty()) return std::nullopt;
    return SocialUser{rows[0][0].value_or(""), rows[0][1].value_or(""), rows[0][2].value_or("")};
}

std::vector<SocialUser> DevServices::friendsOf(const std::string& userId) {
    std::vector<SocialUser> out;
    for (auto& r :
         _store.query("SELECT u.id, u.name, u.picture FROM social_friends f JOIN social_users u ON u.id = "
                      "f.friend_id WHERE f.user_id = ? ORDER BY u.id;",
                      {userId}))
        out.push_back({r[0].value_or(""), r[1].value_or(""), r[2].value_or("")});
    return out;
}

std::optional<json> DevServices::verifyAmazonReceipt(const std::string& userId,
                                                     const std::string& receiptId) {
    auto rows =
        _store.query("SELECT sku, purchase_ms FROM amazon_receipts WHERE receipt_id = ? AND user_id = ?;",
                     {receiptId, userId});
    if (rows.empty()) return std::nullopt;
    return json{{"receiptId", receiptId},
                {"userId", userId},
                {"productId", *rows[0][0]},
                {"productType", "CONSUMABLE"},
                {"purchaseDate", std::stoll(*rows[0][1])}};
}

void DevServices::verifyAmazon(const httplib::Request& req, httplib::Response& res) {
    auto body = objectBody(req);
    if (!body) return reply(res, 400, {{"error", "the body is not a JSON object"}});
    auto receipt = verifyAmazonReceipt(stringField(*body, "userId"), stringField(*body, "receiptId"));
    if (!receipt) return reply(res, 400, {{"error", "unknown receipt"}});
    reply(res, 200, *receipt);
}

void DevServices::issuePartnerCode(const httplib::Request& req, httplib::Response& res) {
    auto body = objectBody(req);
    std::string user = body ? stringField(*body, "userId") : "";
    if (user.empty() || user.size() > 64) return reply(res, 400, {{"error", "userId is required"}});
    std::string code = "VEX-" + randomHex(12);
    _store.exec("INSERT INTO partner_codes (code, user_id, at) VALUES (?, ?, ?);",
                {code, user, std::to_string(nowMs())});
    reply(res, 200, {{"vexCode", code}});
}

std::optional<std::string> DevServices::partnerCodeOwner(const std::string& code) {
    if (code.empty()) return std::nullopt;
    auto rows = _store.query("SELECT user_id FROM partner_codes WHERE code = ?;", {code});
    if (rows.empty() || !rows[0][0]) return std::nullopt;
    return *rows[0][0];
}

void DevServices::fulfilAmazon(const httplib::Request& req, httplib::Response& res) {
    auto body = objectBody(req);
    std::string receipt = body ? stringField(*body, "receiptId") : "";
    std::string result = body ? stringField(*body, "result") : "";
    if (receipt.empty() || (result != "FULFILLED" && result != "UNAVAILABLE"))
        return reply(res, 400, {{"error", "receiptId and a result FULFILLED or UNAVAILABLE are required"}});
    if (_store.query("SELECT 1 FROM amazon_receipts WHERE receipt_id = ?;", {receipt}).empty())
        return reply(res, 404, {{"error", "unknown receipt"}});
    _store.exec("UPDATE amazon_receipts SET fulfilment = ? WHERE receipt_id = ?;", {result, receipt});
    reply(res, 200, {{"ok", true}});
}

void DevServices::unfulfilledAmazon(const httplib::Request& req, httplib::Response& res) {
    std::string user = req.has_param("userId") ? req.get_param_value("userId") : "";
    if (user.empty()) return reply(res, 400, {{"error", "userId is required"}});
    json list = json::array();
    for (auto& r :
         _store.query("SELECT receipt_id, sku, purchase_ms FROM amazon_receipts WHERE user_id = ? AND "
                      "fulfilment IS NULL ORDER BY purchase_ms, receipt_id;",
                      {user}))
        list.push_back({{"receiptId", r[0].value_or("")},
                        {"sku", r[1].value_or("")},
                        {"purchaseDate", std::stoll(r[2].value_or("0"))}});
    reply(res, 200, {{"receipts", list}});
}

}  // namespace qlmserver::dev
