// Feeds untrusted answers of the local server's device services to the client's stand-ins that ask
// for them over HTTP (the social graph's transport, the purchase signer), through a loopback server
// of this process. The first byte picks the exchange whose answer is fuzzed (the others get the
// answer the local server gives), the second its HTTP status, the rest is the body:
//   0  the sign-in that graph requests wait for, then a graph request
//   1  a graph request's answer ("me/friends" read, "me/feed" posted), then a second request
//   2  the social stand-in's own sign-in
//   3  the signature of a Google Play purchase, then the store's inventory
//   4  the licence key
//   5  the receipt of an Amazon purchase
//   6  the Amazon receipts not yet fulfilled (the purchase updates)
//   7  the code of a watched partner promotion
// Every request answers once. What an answer gives stays within its rules: a token, a signature, a
// receipt, a code is the text member the answer names and is used verbatim (a token only when it can
// travel in a header); a graph answer that succeeds re-encodes to the same meaning; a listed receipt
// has an id; social ids go out as text.
#include <httplib.h>

#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "ValueReading.h"
#include "runtime/io/Json.h"
#include "runtime/net/HttpClient.h"
#include "runtime/services/DeferredCalls.h"
#include "runtime/services/LocalAmazonBilling.h"
#include "runtime/services/LocalGooglePlayBilling.h"
#include "runtime/services/LocalPartnerOffers.h"
#include "runtime/services/LocalSocialExtension.h"
#include "runtime/services/ServerGraphTransport.h"
#include "runtime/services/ServerPurchaseSigner.h"

namespace {

using nlohmann::json;
using GraphResult = rt::SocialExtension::GraphResult;
using LoginResult = rt::SocialExtension::LoginResult;
using LoginOutcome = rt::SocialExtension::LoginOutcome;

constexpr const char* SERVER_TOKEN = "SERVER-TOKEN-1";
constexpr const char* KEPT_USER = "100000000000000002";
constexpr const char* OFFER_USER = "100000000000000003";
constexpr const char* SKU = "qlm.roses.30";

struct Seen {
    std::string method, path, authorization, body;
};

// Answers every route as the local server does, but the fuzzed one with the fuzzed status and body.
struct LoopbackServer {
    httplib::Server http;
    std::thread thread;
    int port = 0;
    std::mutex mutex;
    std::string fuzzedPath;
    int fuzzedStatus = 200;
    std::string fuzzedBody;
    std::vector<Seen> seen;

    LoopbackServer() {
        auto handle = [this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard lock(mutex);
            seen.push_back({req.method, req.path, req.get_header_value("Authorization"), req.body});
            if (req.path == fuzzedPath) {
                res.status = fuzzedStatus;
                res.set_content(fuzzedBody, "application/json");
                return;
            }
            res.set_content(canned(req.path), "application/json");
        };
        http.Get(".*", handle);
        http.Post(".*", handle);
        http.set_tcp_nodelay(true);
        port = http.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { http.listen_after_bind(); });
    }
    ~LoopbackServer() {
        http.stop();
        thread.join();
    }

    static std::string canned(const std::string& path) {
        if (path == "/dev/social/login")
            return json{{"accessToken", SERVER_TOKEN}, {"userId", "100000000000000001"}}.dump();
        if (path.rfind("/graph/", 0) == 0) return json{{"id", "100000000000000001"}}.dump();
        if (path == "/dev/billing/google/sign") return json{{"signature", "c2lnbmVk"}}.dump();
        if (path == "/dev/billing/public-key") return "TUlJQklqQU4=";
        if (path == "/dev/billing/amazon/receipts") return json{{"receiptId", "R-1"}}.dump();
        if (path == "/dev/billing/amazon/unfulfilled") return json{{"receipts", json::array()}}.dump();
        if (path == "/dev/offers/codes") return json{{"vexCode", "VEX-1"}}.dump();
        return json{{"ok", true}}.dump();
    }
    std::vector<Seen> requests(const std::string& path) {
        std::lock_guard lock(mutex);
        std::vector<Seen> out;
        for (const auto& s : seen)
            if (s.path == path) out.push_back(s);
        return out;
    }
};

struct Exchange {
    LoopbackServer& server;
    rt::HttpClient& http;
    rt::DeferredCalls calls;
    std::string base;
    int status;
    std::string body;

    // Moves the network and the stand-ins on until `done` holds; false when it never does.
    template <class Pred>
    bool pump(Pred done) {
        for (int i = 0; i < 4000 && !done(); ++i) {
            http.wait(5);
            http.poll();
            calls.advance(1);
        }
        return done();
    }
    bool failedStatus() const { return status >= 400; }
    // The answer as JSON (discarded when it is none), and its text member `key` ("" when it has none).
    json parsed() const { return json::parse(body, nullptr, false); }
    std::string textMember(const char* key) const {
        json j = parsed();
        if (failedStatus() || !j.is_object() || !j.contains(key) || !j[key].is_string()) return "";
        return j[key].get<std::string>();
    }
};

[[noreturn]] void fault() {
    std::abort();
}

// A token travels in a request header: visible ASCII only, or it is no token.
std::string tokenOf(const Exchange& x) {
    std::string token = x.textMember("accessToken");
    for (unsigned char c : token)
        if (c < 0x21 || c > 0x7e) return "";
    return token;
}

// What an answer decodes to writes a text that decodes to the same value.
void reencodes(const rt::Value& v) {
    std::string once = rt::Json::stringifyValue(v);
    if (rt::Json::stringifyValue(rt::Json::parseValue(once)) != once) fault();
    qlmfuzz::readEveryValue(
        v, [](const rt::Value&) {}, 64);
}

void signInForGraph(Exchange& x) {
    rt::LocalSocialExtension social(x.calls);
    rt::ServerGraphTransport graph(x.http, x.base);
    graph.attach(social);
    social.login("public_profile", nullptr);
    if (!x.pump([&] { return social.isSessionOpen(); })) fault();
    std::optional<GraphResult> got;
    social.graphRequest("me", "GET", rt::Value(), "", [&](const GraphResult& r) { got = r; });
    if (!x.pump([&] { return got.has_value(); })) fault();
    std::string token = tokenOf(x);
    auto asked = x.server.requests("/graph/me");
    if (token.empty()) {
        if (got->ok || got->error.empty() || !asked.empty()) fault();
        return;
    }
    // The server's token, verbatim, on the request that waited for it.
    if (asked.size() != 1 || asked[0].authorization != "Bearer " + token || !got->ok) fault();
}

void graphAnswer(Exchange& x, bool post) {
    rt::LocalSocialExtension social(x.calls);
    rt::ServerGraphTransport graph(x.http, x.base);
    graph.attach(social);
    social.login("public_profile,publish_actions", nullptr);
    if (!x.pump([&] { return social.isSessionOpen(); })) fault();
    rt::Value params = rt::Value::object({{"message", "hello"}, {"to", "100000000000000002"}});
    auto ask = [&](std::optional<GraphResult>& got) {
        social.graphRequest(post ? "/me/feed" : "me/friends", post ? "post" : "GET",
                            post ? params : rt::Value(), "", [&](const GraphResult& r) { got = r; });
        if (!x.pump([&] { return got.has_value(); })) fault();
    };
    std::optional<GraphResult> first;
    ask(first);
    if (first->ok) {
        if (x.failedStatus()) fault();
        reencodes(first->response);
    } else if (first->error.empty()) {
        fault();
    }
    if (post) {
        auto sent = x.server.requests("/graph/me/feed");
        if (sent.empty() ||
            json::parse(sent[0].body, nullptr, false).value("to", json()) != "100000000000000002")
            fault();
    }
    // A token the server no longer knows (error code 190) is dropped: the next request signs in again.
    json j = x.parsed();
    bool unknownToken = x.failedStatus() && j.is_object() && j.contains("error") && j["error"].is_object() &&
                        j["error"].contains("code") && j["error"]["code"] == 190;
    {
        std::lock_guard lock(x.server.mutex);
        x.server.fuzzedPath.clear();
    }
    std::optional<GraphResult> second;
    ask(second);
    if (!second->ok || x.server.requests("/dev/social/login").size() != (unknownToken ? 2u : 1u)) fault();
}

void socialSignIn(Exchange& x) {
    rt::LocalSocialExtension social(x.calls);
    rt::ServerGraphTransport graph(x.http, x.base);
    std::vector<std::string> kept;
    graph.attachLogin(
        social, [] { return std::string(KEPT_USER); },
        [&](const std::string& user) { kept.push_back(user); });
    std::optional<LoginResult> got;
    social.login("public_profile,user_friends", [&](const LoginResult& r) { got = r; });
    if (!x.pump([&] { return got.has_value(); })) fault();
    // The recalled user goes out as text.
    auto asked = x.server.requests("/dev/social/login");
    if (asked.size() != 1 || json::parse(asked[0].body, nullptr, false).value("userId", json()) != KEPT_USER)
        fault();
    std::string token = tokenOf(x), user = x.textMember("userId");
    if (x.status == 409) {
        if (got->outcome != LoginOutcome::Cancel || social.isSessionOpen() || !kept.empty()) fault();
    } else if (!token.empty()) {
        if (got->outcome != LoginOutcome::Success || got->accessToken != token ||
            social.accessToken() != token)
            fault();
        if (kept != (user.empty() ? std::vector<std::string>{} : std::vector<std::string>{user})) fault();
    } else if (got->outcome != LoginOutcome::Failure || got->error.empty() || social.isSessionOpen() ||
               !kept.empty()) {
        fault();
    }
}

void purchaseSignature(Exchange& x) {
    rt::LocalGooglePlayBilling billing(x.calls);
    rt::ServerPurchaseSigner signer(x.http, x.base);
    signer.attach(billing);
    billing.start("", nullptr);
    billing.addItem({SKU, "30 roses", "", "$1"});
    if (!x.pump([&] { return billing.isRunning(); })) fault();
    std::optional<rt::GooglePlayBilling::PurchaseResult> got;
    billing.purchase(SKU, [&](const auto& r) { got = r; });
    if (!x.pump([&] { return got.has_value(); })) fault();
    std::string signature = x.textMember("signature");
    auto asked = x.server.requests("/dev/billing/google/sign");
    if (asked.size() != 1) fault();
    if (got->ok != !signature.empty()) fault();
    // The signature answered covers the exact record the store keeps.
    if (got->ok && (got->signature != signature || got->signedData != asked[0].body)) fault();
    std::optional<rt::GooglePlayBilling::Inventory> owned;
    billing.loadInventory([&](bool, const auto& inventory) { owned = inventory; });
    if (!x.pump([&] { return owned.has_value(); })) fault();
    bool held = owned->ownedIds == std::vector<std::string>{SKU};
    if (held != got->ok || (held && owned->signature != signature)) fault();
}

void publicKey(Exchange& x) {
    rt::ServerPurchaseSigner signer(x.http, x.base);
    std::optional<std::string> key;
    signer.fetchPublicKey([&](const std::string& k) { key = k; });
    if (!x.pump([&] { return key.has_value(); })) fault();
    if (*key != (x.failedStatus() ? std::string() : x.body)) fault();
}

void amazonReceipt(Exchange& x) {
    rt::LocalAmazonBilling billing(x.calls);
    rt::ServerPurchaseSigner signer(x.http, x.base);
    signer.attach(billing);
    billing.addProduct({SKU, "CONSUMABLE", "$1", "30 roses", "", ""});
    std::optional<rt::AmazonBilling::PurchaseResponse> got;
    billing.purchase(SKU, [&](const auto& r) { got = r; });
    if (!x.pump([&] { return got.has_value(); })) fault();
    std::string receipt = x.textMember("receiptId");
    if (receipt.empty()
            ? got->status != "FAILED" || !got->receipt.receiptId.empty()
            : got->status != "SUCCESSFUL" || got->receipt.receiptId != receipt || got->receipt.sku != SKU)
        fault();
}

void amazonUpdates(Exchange& x) {
    rt::LocalAmazonBilling billing(x.calls);
    rt::ServerPurchaseSigner signer(x.http, x.base);
    signer.attach(billing);
    std::optional<rt::AmazonBilling::PurchaseUpdatesResponse> got;
    billing.getPurchaseUpdates([&](const auto& r) { got = r; });
    if (!x.pump([&] { return got.has_value(); })) fault();
    if (got->status != "SUCCESSFUL" && got->status != "FAILED") fault();
    if (got->status == "FAILED" && !got->receipts.empty()) fault();
    json j = x.parsed();
    size_t listed = !x.failedStatus() && j.is_object() && j.contains("receipts") && j["receipts"].is_array()
                        ? j["receipts"].size()
                        : 0;
    if (got->receipts.size() > listed) fault();
    for (const auto& r : got->receipts)
        if (r.receiptId.empty() || r.productType != "CONSUMABLE") fault();
}

void offerCode(Exchange& x) {
    rt::LocalPartnerOffers offers(x.calls);
    rt::ServerPurchaseSigner signer(x.http, x.base);
    signer.attach(offers);
    std::vector<rt::Value> codes, closes;
    offers.setIdentity("partner", "site", "quillmere", OFFER_USER);
    offers.setCallbacks([](const rt::Value&) {}, [&](const rt::Value& v) { closes.push_back(v); },
                        [&](const rt::Value& v) { codes.push_back(v); });
    offers.attach();
    offers.launchPromo(rt::Value("promo"));
    x.calls.advance(rt::LocalPartnerOffers::SHOW_MS);
    if (!x.pump([&] { return !closes.empty(); })) fault();
    auto asked = x.server.requests("/dev/offers/codes");
    if (asked.size() != 1 || json::parse(asked[0].body, nullptr, false).value("userId", json()) != OFFER_USER)
        fault();
    std::string code = x.textMember("vexCode");
    if (closes.size() != 1 || closes[0].get("reason").toString() != "redeemed") fault();
    if (code.empty() ? !codes.empty() : codes.size() != 1 || codes[0].get("vexCode").toString() != code)
        fault();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static LoopbackServer server;
    static rt::HttpClient http;
    static constexpr int STATUSES[] = {200, 200, 200, 201, 400, 409, 500, 503};
    static constexpr const char* PATHS[] = {"/dev/social/login",
                                            "/graph/me/friends",
                                            "/dev/social/login",
                                            "/dev/billing/google/sign",
                                            "/dev/billing/public-key",
                                            "/dev/billing/amazon/receipts",
                                            "/dev/billing/amazon/unfulfilled",
                                            "/dev/offers/codes"};
    if (size < 2) return 0;
    const int form = data[0] % 8;
    const bool post = form == 1 && (data[0] / 8) % 2 == 1;
    Exchange x{server,
               http,
               {},
               "http://127.0.0.1:" + std::to_string(server.port),
               STATUSES[data[1] % 8],
               std::string(reinterpret_cast<const char*>(data + 2), size - 2)};
    {
        std::lock_guard lock(server.mutex);
        server.seen.clear();
        server.fuzzedPath = post ? "/graph/me/feed" : PATHS[form];
        server.fuzzedStatus = x.status;
        server.fuzzedBody = x.body;
    }
    switch (form) {
        case 0:
            signInForGraph(x);
            break;
        case 1:
            graphAnswer(x, post);
            break;
        case 2:
            socialSignIn(x);
            break;
        case 3:
            purchaseSignature(x);
            break;
        case 4:
            publicKey(x);
            break;
        case 5:
            amazonReceipt(x);
            break;
        case 6:
            amazonUpdates(x);
            break;
        default:
            offerCode(x);
            break;
    }
    // Nothing of this input is still under way when the next one begins.
    x.pump([&] { return http.pending() == 0; });
    return 0;
}
