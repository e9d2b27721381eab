// The device services' server halves against quillmere-server on loopback: the social graph, store
// purchase signing with the development key kept in the data folder, and Amazon receipts.
#include "ServerFixture.h"

#include <openssl/evp.h>
#include <openssl/x509.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "runtime/io/Json.h"
#include "runtime/services/DeferredCalls.h"
#include "runtime/services/LocalGooglePlayBilling.h"
#include "runtime/services/LocalSocialExtension.h"
#include "runtime/services/ServerGraphTransport.h"
#include "runtime/services/ServerPurchaseSigner.h"

namespace qlmtest {
namespace {

using nlohmann::json;

// Gives an empty string for text that is not Base64, which verifies() below treats as a missing
// signature.
std::string decode64(const std::string& text) {
    // Whole groups of four are required, which also makes the look at the last two characters
    // below valid.
    if (text.empty() || text.size() % 4) return {};
    std::string out(text.size() / 4 * 3, '\0');
    int n = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                            reinterpret_cast<const unsigned char*>(text.data()), int(text.size()));
    if (n < 0) return {};
    // EVP_DecodeBlock counts padding as zero bytes, so they are cut off here. "QUI=" decodes to 3
    // bytes, has one "=" and leaves the 2 bytes "AB".
    size_t pad = text.back() == '=' ? (text[text.size() - 2] == '=' ? 2 : 1) : 0;
    out.resize(size_t(n) - pad);
    return out;
}

// What the platform side does with the store's licence key: SHA1withRSA over the exact text.
bool verifies(const std::string& publicKey, const std::string& data, const std::string& signature) {
    std::string der = decode64(publicKey), sig = decode64(signature);
    const auto* p = reinterpret_cast<const unsigned char*>(der.data());
    // d2i_PUBKEY moves the pointer it is given past the key, so it gets p and not the string's own
    // data pointer.
    EVP_PKEY* key = d2i_PUBKEY(nullptr, &p, long(der.size()));
    if (!key || sig.empty()) {
        // Freeing a null key is allowed, so this one path serves a bad key and an empty signature
        // alike.
        EVP_PKEY_free(key);
        return false;
    }
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    // Both calls can also return 0 or a negative number for failure, so the result is compared
    // with 1 and not just tested for non-zero.
    bool ok = EVP_DigestVerifyInit(ctx, nullptr, EVP_sha1(), nullptr, key) == 1 &&
              EVP_DigestVerify(ctx, reinterpret_cast<const unsigned char*>(sig.data()), sig.size(),
                               reinterpret_cast<const unsigned char*>(data.data()), data.size()) == 1;
    EVP_MD_CTX_free(ctx);
    EVP_PKEY_free(key);
    return ok;
}

std::string readFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class DevServicesTest : public ServerFixture {
protected:
    // Moves the HTTP exchanges and the stand-ins' frames on until `done` holds, a bounded number of rounds.
    template <class Pred>
    bool pump(Pred done) {
        for (int i = 0; i < qlmtest::NETWORK_ROUNDS && !done(); ++i) {
            _http->wait(5);
            _http->poll();
            _deferred.advance(16);
        }
        // Asked once more after the loop, so that a condition met in the last round still counts.
        return done();
    }
    // An answer that is not JSON becomes a discarded value and does not throw, so callers that
    // test a refusal can look at the status alone.
    json post(const std::string& path, const json& body, int* status = nullptr) {
        auto r = request("POST", path, body.dump(), "application/json");
        if (status) *status = r.status;
        return json::parse(r.text(), nullptr, false);
    }
    std::string publicKey() { return request("GET", "/dev/billing/public-key").text(); }
    // Names both folders, so that a restarted server keeps the fixture's content while the test
    // chooses which data it sees.
    rt::LocalServerProcess::Options options(const std::filesystem::path& data) {
        auto o = qlmtest::serverOptions();
        o.binary = serverBinary();
        o.args = {"--data", data.string(), "--content", (_dir / "content").string()};
        return o;
    }

    rt::DeferredCalls _deferred;
};

TEST_F(DevServicesTest, GraphPostsAreRecordedAndAnsweredInTheGraphsForm) {
    rt::LocalSocialExtension social(_deferred);
    rt::ServerGraphTransport transport(*_http, _server->baseUrl());
    transport.attach(social);
    social.login("public_profile,publish_actions", nullptr);
    // The login finishes on a deferred frame, so the session is not expected to be open before
    // this step.
    _deferred.advance(16);
    ASSERT_TRUE(social.isSessionOpen());

    // Exchanges run side by side and may finish in any order: each answer has its slot.
    std::vector<std::optional<rt::SocialExtension::GraphResult>> results(5);
    auto slot = [&](size_t i) { return [&results, i](const auto& r) { results[i] = r; }; };
    // Builds a condition that holds once the first n slots are filled, so the same vector serves
    // both waits below.
    auto answered = [&](size_t n) {
        return [&results, n] {
            for (size_t i = 0; i < n; ++i)
                if (!results[i]) return false;
            return true;
        };
    };
    // One post uses the bare path and the other the path with a version. The reads below swap the
    // two forms, which shows that both lead to the same list.
    social.graphRequest("me/feed", "POST", rt::Value::object({{"message", rt::Value("Come and help!")}}),
                        "publish_actions", slot(0));
    social.graphRequest("/v2.2/me/apprequests", "POST", rt::Value::object({{"to", rt::Value("42")}}), "",
                        slot(1));
    // The posts have to be finished before the reads are sent. Side by side, a read could overtake
    // the post it looks for.
    ASSERT_TRUE(pump(answered(2)));
    for (size_t i = 0; i < 2; ++i) ASSERT_TRUE(results[i]->ok) << results[i]->error;
    json feedAnswer = rt::Json::fromValue(results[0]->response);
    ASSERT_TRUE(feedAnswer.contains("id") && feedAnswer["id"].is_string()) << feedAnswer.dump();

    // What was posted is on the server, readable through the graph under either form of the path.
    social.graphRequest("/v2.2/me/feed", "GET", rt::Value(), "", slot(2));
    social.graphRequest("me/apprequests", "GET", rt::Value(), "", slot(3));
    social.graphRequest("me", "GET", rt::Value(), "", slot(4));
    ASSERT_TRUE(pump(answered(5)));
    json feed = rt::Json::fromValue(results[2]->response);
    ASSERT_EQ(feed["data"].size(), 1u) << feed.dump();
    EXPECT_EQ(feed["data"][0]["message"], "Come and help!");
    EXPECT_EQ(feed["data"][0]["id"], feedAnswer["id"]);
    json requests = rt::Json::fromValue(results[3]->response);
    ASSERT_EQ(requests["data"].size(), 1u) << requests.dump();
    EXPECT_EQ(requests["data"][0]["to"], "42");
    json me = rt::Json::fromValue(results[4]->response);
    // rfind with position 0 can match at the start alone, so a result of 0 means that the post's
    // id begins with the user's id and "_".
    EXPECT_EQ(feedAnswer["id"].get<std::string>().rfind(me["id"].get<std::string>() + "_", 0), 0u)
        << "a post's id is the poster's id, an underscore and the post's own";
    EXPECT_EQ(social.graphCalls().size(), 5u);
}

TEST_F(DevServicesTest, GraphRequestsFailCleanlyWhenTheServerIsAwayOrTheTransportGoes) {
    for (bool reachable : {false, true}) {
        SCOPED_TRACE(reachable ? "transport destroyed in flight" : "server unreachable");
        rt::LocalSocialExtension social(_deferred);
        // The first round gets an address where nothing listens. The second gets the running
        // server, so there the failure comes from the loss of the transport alone.
        auto transport = std::make_unique<rt::ServerGraphTransport>(
            *_http, reachable ? _server->baseUrl() : "http://127.0.0.1:" + std::to_string(closedPort()));
        transport->attach(social);
        social.login("public_profile", nullptr);
        _deferred.advance(16);
        std::optional<rt::SocialExtension::GraphResult> result;
        social.graphRequest("me", "GET", rt::Value(), "", [&](const auto& r) { result = r; });
        // Nothing has been polled since the request, so the transport goes while the exchange is
        // still open. The callback must run all the same, or the game would wait for good.
        if (reachable) transport.reset();
        ASSERT_TRUE(pump([&] { return result.has_value(); }));
        EXPECT_FALSE(result->ok);
        EXPECT_FALSE(result->error.empty());
        // No exchange may stay behind, because its completion would come back to a transport that
        // is gone.
        EXPECT_EQ(_http->pending(), 0u);
    }
}

TEST_F(DevServicesTest, ATokenTheServerForgotIsDroppedAndTheNextRequestSignsInAfresh) {
    rt::LocalSocialExtension social(_deferred);
    rt::ServerGraphTransport transport(*_http, _server->baseUrl());
    transport.attach(social);
    social.login("public_profile", nullptr);
    _deferred.advance(16);
    // Sends one request and waits for its answer. If none comes, the failed expectation is
    // reported and a default result is returned, so the test can go on.
    auto ask = [&] {
        std::optional<rt::SocialExtension::GraphResult> result;
        social.graphRequest("me", "GET", rt::Value(), "", [&](const auto& r) { result = r; });
        EXPECT_TRUE(pump([&] { return result.has_value(); }));
        return result.value_or(rt::SocialExtension::GraphResult{});
    };
    ASSERT_TRUE(ask().ok);

    // The same address, a server with fresh state: the token it had issued means nothing there.
    std::string port = _server->baseUrl().substr(_server->baseUrl().rfind(':') + 1);
    _server->stop();
    auto o = options(_dir / "fresh-data");
    // The new server takes over the old port, cut from the base URL after its last colon, because
    // the transport keeps the address it was given at the start.
    o.args.insert(o.args.end(), {"--port", port});
    _server = qlmtest::startServer(o);
    // The transport still sends the old token here, and the refusal reaches the caller instead of
    // being hidden by a silent second try.
    auto refused = ask();
    EXPECT_FALSE(refused.ok);
    EXPECT_EQ(refused.error, "Invalid OAuth access token.");
    // The refusal made the transport drop its token, so this request signs in first and then
    // succeeds.
    EXPECT_TRUE(ask().ok);
}

TEST_F(DevServicesTest, ASignInThatRecallsItsUserGetsThatUserAgain) {
    std::vector<std::string> kept;
    std::string recalled;
    rt::LocalSocialExtension social(_deferred);
    rt::ServerGraphTransport transport(*_http, _server->baseUrl());
    // The first function is asked for the user to recall and the second is told who signed in. An
    // empty text means that there is nobody to recall.
    transport.attachLogin(
        social, [&] { return recalled; }, [&](const std::string& user) { kept.push_back(user); });
    auto signIn = [&] {
        std::optional<rt::SocialExtension::LoginOutcome> outcome;
        social.login("public_profile", [&](const auto& r) { outcome = r.outcome; });
        // The condition itself moves the deferred frames on, in addition to the step that pump
        // makes in each round.
        EXPECT_TRUE(pump([&] {
            _deferred.advance(16);
            return outcome.has_value();
        }));
        return outcome.value_or(rt::SocialExtension::LoginOutcome::Failure);
    };
    ASSERT_EQ(signIn(), rt::SocialExtension::LoginOutcome::Success);
    ASSERT_EQ(signIn(), rt::SocialExtension::LoginOutcome::Success);
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_NE(kept[0], kept[1]) << "nothing recalled: a new user each time";
    // The recall function reads this variable by reference, so the next sign-in sees the first
    // user without being attached again.
    recalled = kept[0];
    ASSERT_EQ(signIn(), rt::SocialExtension::LoginOutcome::Success);
    ASSERT_EQ(kept.size(), 3u);
    EXPECT_EQ(kept[2], kept[0]);
}

TEST_F(DevServicesTest, GraphRefusesUnknownTokensAndUnsupportedNodes) {
    json login = post("/dev/social/login", {{"permissions", "email,user_friends"}});
    std::string token = login.value("accessToken", "");
    ASSERT_FALSE(token.empty());
    struct Row {
        const char* name;
        std::string method, path, token;
        int status;
        int errorCode;  // 0: no error
    };
    // The token rows differ from the node row in their error code, 190 against 100, although all
    // three have the status 400. The last row is the one that is allowed.
    const Row rows[] = {
        {"no token", "GET", "/graph/me", "", 400, 190},
        {"unknown token", "POST", "/graph/me/feed", "QLM0000", 400, 190},
        {"unsupported node", "GET", "/graph/12345/friends", token, 400, 100},
        {"permissions", "GET", "/graph/v2.2/me/permissions", token, 200, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // A plain client is used because the transport would sign in and add a valid token by
        // itself.
        rt::HttpClient plain;
        rt::HttpRequest req;
        req.method = row.method;
        req.url = _server->baseUrl() + row.path;
        // An empty token leaves the header out altogether, so the first row tests a missing header
        // and not an empty one.
        if (!row.token.empty()) req.headers = {{"Authorization", "Bearer " + row.token}};
        std::optional<rt::HttpResponse> got;
        plain.send(req, [&](const rt::HttpResponse& r) { got = r; });
        for (int i = 0; i < 20000 && !got; ++i) {
            plain.wait(5);
            plain.poll();
        }
        ASSERT_TRUE(got);
        EXPECT_EQ(got->status, row.status);
        json body = json::parse(got->text(), nullptr, false);
        if (row.errorCode) {
            EXPECT_EQ(body["error"]["code"], row.errorCode) << body.dump();
        } else {
            // The login asked for "email,user_friends", and each name comes back as one granted
            // entry in the same order.
            EXPECT_EQ(body, json::parse(R"({"data":[{"permission":"email","status":"granted"},
                                                     {"permission":"user_friends","status":"granted"}]})"));
        }
    }
}

TEST_F(DevServicesTest, ASignedPurchaseVerifiesWithTheServedKeyUntilOneByteChanges) {
    rt::LocalGooglePlayBilling billing(_deferred);
    rt::ServerPurchaseSigner signer(*_http, _server->baseUrl());
    signer.attach(billing);
    billing.addItem({"roses_10", "10 Roses", "", "$0.99"});
    std::string key;
    bool keyCame = false;
    signer.fetchPublicKey([&](const std::string& k) {
        key = k;
        keyCame = true;
    });
    billing.start("", nullptr);
    std::optional<rt::GooglePlayBilling::PurchaseResult> result;
    // The key arrives over HTTP and billing starts on the deferred frames, so one wait covers both
    // before the purchase is made.
    ASSERT_TRUE(pump([&] { return keyCame && billing.isRunning(); }));
    billing.purchase("roses_10", [&](const auto& r) { result = r; });
    ASSERT_TRUE(pump([&] { return result.has_value(); }));
    ASSERT_TRUE(result->ok) << result->error;
    ASSERT_FALSE(key.empty());

    EXPECT_TRUE(verifies(key, result->signedData, result->signature));
    std::string tampered = result->signedData;
    // Turns "roses_10" into "Roses_10". The length and the form of the record stay the same, so
    // nothing but the signature can give the change away.
    tampered[tampered.find("roses_10")] = 'R';
    EXPECT_FALSE(verifies(key, tampered, result->signature));

    // The server's own check, the one the platform operations make.
    struct Row {
        const char* name;
        std::string data;
        bool valid;
    };
    // Both rows carry the signature of the unchanged text, so the answer depends on the data
    // alone.
    const Row rows[] = {{"as signed", result->signedData, true}, {"one byte changed", tampered, false}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        json answer =
            post("/dev/billing/google/verify", {{"signedData", row.data}, {"signature", result->signature}});
        EXPECT_EQ(answer["valid"], row.valid) << answer.dump();
    }
    int status = 0;
    // The body has a product but is not a purchase record, and the server looks at the text before
    // it signs.
    post("/dev/billing/google/sign", {{"productId", "roses_10"}}, &status);
    EXPECT_EQ(status, 400) << "a text that is no purchase record is not signed";
}

TEST_F(DevServicesTest, APurchaseWhoseSigningFailsFailsAndLeavesNothingOwned) {
    rt::LocalGooglePlayBilling billing(_deferred);
    // The signer gets an address where nothing listens, so billing itself works and just the
    // signature cannot be had.
    rt::ServerPurchaseSigner signer(*_http, "http://127.0.0.1:" + std::to_string(closedPort()));
    signer.attach(billing);
    billing.addItem({"roses_10", "10 Roses", "", "$0.99"});
    billing.start("", nullptr);
    _deferred.advance(16);
    std::optional<rt::GooglePlayBilling::PurchaseResult> result;
    billing.purchase("roses_10", [&](const auto& r) { result = r; });
    ASSERT_TRUE(pump([&] { return result.has_value(); }));
    EXPECT_FALSE(result->ok);
    std::optional<rt::GooglePlayBilling::Inventory> inventory;
    billing.loadInventory([&](bool, const auto& inv) { inventory = inv; });
    ASSERT_TRUE(pump([&] { return inventory.has_value(); }));
    // The item must not count as owned when its signature failed, or the player would hold a
    // purchase that cannot be verified.
    EXPECT_TRUE(inventory->ownedIds.empty());
}

TEST_F(DevServicesTest, AMissingKeyIsGeneratedOnFirstUseOnceAndReusedAcrossRestarts) {
    auto keyFile = _dir / "data" / "billing-key.pem";
    EXPECT_FALSE(std::filesystem::exists(keyFile))
        << "the port comes before the key, which waits for its first use";
    // This first request for the key is what creates the file.
    std::string first = publicKey();
    ASSERT_FALSE(first.empty());
    ASSERT_TRUE(std::filesystem::exists(keyFile));
    // The file holds the private key, so the group must not be able to read it.
    EXPECT_EQ(std::filesystem::status(keyFile).permissions() & std::filesystem::perms::group_read,
              std::filesystem::perms::none);
    std::string pem = readFile(keyFile);

    _server->stop();
    _server = qlmtest::startServer(options(_dir / "data"));
    // An equal public key shows that the same key is in use, and the equal file content below
    // shows that it was not written again.
    EXPECT_EQ(publicKey(), first);
    EXPECT_EQ(readFile(keyFile), pem);

    // A key given by file is used as it is, and nothing is written to the data folder.
    std::filesystem::copy_file(keyFile, _dir / "given.pem");
    _server->stop();
    auto o = options(_dir / "other-data");
    // The data folder is a new one, so an equal public key can come from the given file alone.
    o.args.insert(o.args.end(), {"--billing-key", (_dir / "given.pem").string()});
    _server = qlmtest::startServer(o);
    EXPECT_EQ(publicKey(), first);
    EXPECT_FALSE(std::filesystem::exists(_dir / "other-data" / "billing-key.pem"));

    // A key file that holds no key stops the server instead of being replaced.
    _server->stop();
    _server.reset();
    std::filesystem::create_directories(_dir / "broken");
    std::ofstream(_dir / "broken" / "billing-key.pem") << "not a key\n";
    // The constructor has to throw, as the server ends without serving. The file is read again
    // afterwards because a replaced key would make earlier signatures worthless.
    EXPECT_THROW({ rt::LocalServerProcess broken(options(_dir / "broken")); }, std::runtime_error);
    EXPECT_EQ(readFile(_dir / "broken" / "billing-key.pem"), "not a key\n");
}

TEST_F(DevServicesTest, AmazonReceiptsAreIssuedThenVerifiedAndUnknownOnesRefused) {
    json issued = post("/dev/billing/amazon/receipts", {{"userId", "amzn-7"}, {"sku", "roses_10"}});
    std::string receipt = issued.value("receiptId", "");
    ASSERT_FALSE(receipt.empty()) << issued.dump();
    struct Row {
        const char* name;
        std::string user, receipt;
        int status;
    };
    // The last row has a real receipt and the wrong user: a receipt counts just together with the
    // user it was issued to.
    const Row rows[] = {
        {"issued", "amzn-7", receipt, 200},
        {"unknown receipt", "amzn-7", "q1:0000", 400},
        {"another user's receipt", "amzn-8", receipt, 400},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        int status = 0;
        json answer =
            post("/dev/billing/amazon/verify", {{"userId", row.user}, {"receiptId", row.receipt}}, &status);
        EXPECT_EQ(status, row.status) << answer.dump();
        if (row.status == 200) {
            EXPECT_EQ(answer["productId"], "roses_10");
        }
    }
    int status = 0;
    // A request without a sku is refused, so no receipt exists that names no product.
    post("/dev/billing/amazon/receipts", {{"userId", "amzn-7"}}, &status);
    EXPECT_EQ(status, 400);
}

}  // namespace
}  // namespace qlmtest
