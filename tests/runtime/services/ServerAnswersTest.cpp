// The stand-ins' server halves against a loopback server that answers what it is told: answers the
// local server would never give, which the client must still take apart safely.
#include <gtest/gtest.h>
#include <httplib.h>

#include <nlohmann/json.hpp>

#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "runtime/net/HttpClient.h"
#include "runtime/services/DeferredCalls.h"
#include "runtime/services/LocalAmazonBilling.h"
#include "runtime/services/LocalSocialExtension.h"
#include "runtime/services/ServerGraphTransport.h"
#include "runtime/services/ServerPurchaseSigner.h"

namespace {

using GraphResult = rt::SocialExtension::GraphResult;
using LoginResult = rt::SocialExtension::LoginResult;
using LoginOutcome = rt::SocialExtension::LoginOutcome;

class ServerAnswersTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto handle = [this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard lock(_mutex);
            _headers.push_back(req.headers);
            res.set_content(_answers.count(req.path) ? _answers[req.path] : "{\"id\":\"1\"}",
                            "application/json");
        };
        _server.Get(".*", handle);
        _server.Post(".*", handle);
        _server.set_tcp_nodelay(true);
        _server.set_keep_alive_max_count(1);  // a connection a request: stopping waits on none
        _port = _server.bind_to_any_port("127.0.0.1");
        _thread = std::thread([this] { _server.listen_after_bind(); });
    }
    void TearDown() override {
        _server.stop();
        _thread.join();
    }
    void answer(const std::string& path, const std::string& body) {
        std::lock_guard lock(_mutex);
        _answers[path] = body;
    }
    std::string base() const { return "http://127.0.0.1:" + std::to_string(_port); }
    template <class Pred>
    bool pump(Pred done) {
        for (int i = 0; i < 2000 && !done(); ++i) {
            _http.wait(5);
            _http.poll();
            _calls.advance(16);
        }
        return done();
    }
    // Signs a social extension in through the graph's own sign-in and asks the graph for "me"; none
    // when either never answers.
    std::optional<GraphResult> signInAndAskForMe() {
        rt::LocalSocialExtension social(_calls);
        rt::ServerGraphTransport graph(_http, base());
        graph.attach(social);
        social.login("public_profile", nullptr);
        if (!pump([&] { return social.isSessionOpen(); })) return std::nullopt;
        std::optional<GraphResult> got;
        social.graphRequest("me", "GET", rt::Value(), "", [&](const GraphResult& r) { got = r; });
        pump([&] { return got.has_value(); });
        return got;
    }
    // Every header the server received under that name.
    std::vector<std::string> received(const std::string& name) {
        std::lock_guard lock(_mutex);
        std::vector<std::string> out;
        for (const auto& headers : _headers)
            for (auto [it, end] = headers.equal_range(name); it != end; ++it) out.push_back(it->second);
        return out;
    }

    rt::HttpClient _http;
    rt::DeferredCalls _calls;

private:
    httplib::Server _server;
    std::thread _thread;
    int _port = 0;
    std::mutex _mutex;
    std::map<std::string, std::string> _answers;
    std::vector<httplib::Headers> _headers;
};

// A token goes out in the Authorization header of each graph request: one holding a line break would
// write headers of its own. Such a sign-in answer is malformed, for the graph's own sign-in and for
// the stand-in's.
TEST_F(ServerAnswersTest, ASignInTokenThatCannotTravelInAHeaderIsRefused) {
    for (const char* token : {"QLM1\r\nX-Injected: 1", "QLM1\nX-Injected: 1", "QLM1 two", "QLM\x7f"}) {
        SCOPED_TRACE(testing::PrintToString(std::string(token)));
        answer("/dev/social/login", nlohmann::json{{"accessToken", token}, {"userId", "7"}}.dump());
        auto got = signInAndAskForMe();
        ASSERT_TRUE(got.has_value());
        EXPECT_FALSE(got->ok);
        EXPECT_EQ(got->error, "cannot sign in at the local server: malformed answer");

        rt::ServerGraphTransport graph(_http, base());
        rt::LocalSocialExtension device(_calls);
        graph.attachLogin(device);
        std::optional<LoginResult> login;
        device.login("public_profile", [&](const LoginResult& r) { login = r; });
        ASSERT_TRUE(pump([&] { return login.has_value(); }));
        EXPECT_EQ(login->outcome, LoginOutcome::Failure);
        EXPECT_FALSE(device.isSessionOpen());
        EXPECT_TRUE(received("X-Injected").empty());
    }
    answer("/dev/social/login", R"({"accessToken":"QLM-fine.token_1~","userId":"7"})");
    auto got = signInAndAskForMe();
    ASSERT_TRUE(got.has_value());
    EXPECT_TRUE(got->ok) << got->error;
    auto sent = received("Authorization");
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.back(), "Bearer QLM-fine.token_1~");
}

// A listed receipt without an id is no receipt: the store's purchase updates leave it out.
TEST_F(ServerAnswersTest, AnUnfulfilledEntryWithoutAReceiptIdIsLeftOut) {
    answer(
        "/dev/billing/amazon/unfulfilled",
        R"({"receipts":[{"receiptId":"","sku":"a"},{"sku":"b"},{"receiptId":7},{"receiptId":"q1:1","sku":"c"}]})");
    rt::LocalAmazonBilling billing(_calls);
    rt::ServerPurchaseSigner signer(_http, base());
    signer.attach(billing);
    std::optional<rt::AmazonBilling::PurchaseUpdatesResponse> got;
    billing.getPurchaseUpdates([&](const auto& r) { got = r; });
    ASSERT_TRUE(pump([&] { return got.has_value(); }));
    EXPECT_EQ(got->status, "SUCCESSFUL");
    ASSERT_EQ(got->receipts.size(), 1u);
    EXPECT_EQ(got->receipts[0].receiptId, "q1:1");
    EXPECT_EQ(got->receipts[0].sku, "c");
}

}  // namespace
