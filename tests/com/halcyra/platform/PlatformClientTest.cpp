/*
 * Checks how PlatformClient sends requests, retries them after faults, finds the handler for a
 * result and announces both outcomes as events. The fixture records the announced events in
 * "seen", while the scripted transport records what was sent; most tests compare the two. Time
 * moves only through step(), which makes the 500 ms retry pause exact. Further tests cover the
 * social token, the channels that connect() builds and the masking of the session key in the
 * trace.
 */
#include "com/halcyra/platform/PlatformClient.h"

#include <gtest/gtest.h>

#include "com/tarnwick/debug/TraceLog.h"
#include "runtime/remoting/ChannelSet.h"
#include "runtime/remoting/ResultEvent.h"
#include "runtime/remoting/ScriptedTransport.h"
#include "support/FreshState.h"

namespace {

using halcyra::platform::makeHandler;
using halcyra::platform::PlatformClient;
using halcyra::platform::PlatformRemoteEvent;

// A copy of the fields of one announced event, since the event itself is passed by reference and
// should not be kept. The old token names the request that failed and the current one the request
// that replaced it; they are equal when there is no replacement.
struct Seen {
    std::string type;
    int retries;
    rt::AsyncTokenPtr current;
    rt::AsyncTokenPtr old;
};

class PlatformClientTest : public qlmtest::FreshState {
protected:
    void SetUp() override {
        FreshState::SetUp();
        client = std::make_unique<PlatformClient>(http, &ticker);
        connect(
            rt::Value::object({{"platform_host", "127.0.0.1:9"}, {"pl_appId", "25"}, {"environment", 1}}));
        for (auto type :
             {PlatformRemoteEvent::PLATFORM_REMOTE_FAULT, PlatformRemoteEvent::PLATFORM_REMOTE_RESPONDED})
            subs += client->addEventListener(type, [this](rt::Event& e) {
                // The cast relies on both subscribed types being dispatched as
                // PlatformRemoteEvent; adding a type of another class to the loop would break it.
                auto& ev = static_cast<PlatformRemoteEvent&>(e);
                seen.push_back({ev.type(), ev.retries(), ev.currentToken(), ev.oldToken()});
            });
    }
    // The scripted transport is set after connect(), and a new one is made for each connect, so
    // its record of calls starts empty.
    void connect(const rt::Value& params) {
        client->connect(params);
        transport = std::make_shared<rt::ScriptedTransport>();
        client->setTransport(transport);
    }
    // Moves the transport and the retry clock on together.
    void step(int64_t ms) {
        transport->advance(ms);
        ticker.advance(static_cast<double>(ms));
    }
    rt::Fault closed() { return rt::Fault::transport(rt::Fault::CHANNEL_CALL_FAILED, "connection closed"); }

    // The order of the members matters. They are destroyed from the last to the first, so the
    // subscriptions go before the client, and the client goes before the ticker and HTTP client it
    // was given.
    rt::HttpClient http;
    tarnwick::core::ManualFrameTicker ticker;
    std::unique_ptr<PlatformClient> client;
    std::shared_ptr<rt::ScriptedTransport> transport;
    std::vector<Seen> seen;
    rt::SubscriptionBag subs;
};

// One send and three re-sends, 500 ms apart. A retried fault is announced when the request is sent
// again, not when it occurs, because the event has to carry the new token.
TEST_F(PlatformClientTest, AFailingRequestIsSentFourTimesAndAnnouncesEachFault) {
    transport->script("keepAlive", rt::ScriptedTransport::fault(closed()));
    int called = 0;
    auto handler = makeHandler([&](const rt::Value&) { ++called; });
    rt::AsyncTokenPtr first = client->call("keepAlive", {}, handler);
    ASSERT_TRUE(first);
    EXPECT_EQ(client->pending(handler), first);

    step(0);  // the first fault: a pause of 500 ms begins
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(client->pending(handler), first) << "pending under the old token during the pause";
    // 499 ms and then 1 ms pin the pause to exactly 500 ms: still one call after the first step,
    // two after the second.
    step(499);
    EXPECT_EQ(transport->calls().size(), 1u);
    step(1);
    ASSERT_EQ(transport->calls().size(), 2u);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(client->pending(handler), seen[0].current) << "pending under the re-sent token afterwards";
    // Each of these steps delivers the fault of the latest send. The first two then run out the
    // pause and send again, making four calls; the third delivers the last fault, with no retry
    // left.
    for (int i = 0; i < 3; ++i) step(500);

    EXPECT_EQ(transport->calls().size(), 4u);
    ASSERT_EQ(seen.size(), 4u);
    std::vector<int> retries;
    for (auto& s : seen) retries.push_back(s.retries);
    // The count is what remains after the re-send. Zero therefore comes twice, for the last
    // re-send and for the final fault, and only equal tokens mark the final one.
    EXPECT_EQ(retries, (std::vector<int>{2, 1, 0, 0}));
    EXPECT_EQ(seen[0].old, first);
    // The tokens form a chain: each re-sent request replaces the one announced before it. The
    // first and the final event are checked apart.
    for (size_t i = 1; i < 3; ++i) {
        EXPECT_EQ(seen[i].old, seen[i - 1].current);
        EXPECT_NE(seen[i].current, seen[i].old);
    }
    EXPECT_EQ(seen[3].current, seen[3].old) << "the final fault stands for itself";
    EXPECT_EQ(seen[3].old, seen[2].current);
    EXPECT_EQ(client->pending(handler), nullptr);
    EXPECT_EQ(called, 0) << "faults never reach the handler";
}

TEST_F(PlatformClientTest, ARequestWithoutRetriesAnnouncesItsFirstFaultAsFinal) {
    transport->script("redeemVEXCode", rt::ScriptedTransport::fault(closed()));
    auto handler = makeHandler([](const rt::Value&) {});
    // The last argument is the number of retries. With 0 the first fault is final and is announced
    // at once, without a pause; the 2000 ms below would be time enough for a re-send.
    rt::AsyncTokenPtr token = client->call("redeemVEXCode", std::vector<rt::Value>{"code"}, handler, 0);
    step(0);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].retries, 0);
    EXPECT_EQ(seen[0].current, token);
    EXPECT_EQ(seen[0].old, token);
    step(2000);
    EXPECT_EQ(transport->calls().size(), 1u);
}

// A handler serves one result. A second result for the same token finds no handler and is dropped
// with a warning, yet listeners still get the responded event.
TEST_F(PlatformClientTest, ALateResultAfterItsHandlerRanIsDroppedAndStillAnnounced) {
    transport->script("getAppInfo", rt::ScriptedTransport::result(rt::Value("info")));
    int called = 0;
    rt::AsyncTokenPtr token =
        client->call("getAppInfo", {}, makeHandler([&](const rt::Value&) { ++called; }));
    step(0);
    EXPECT_EQ(called, 1);
    // Dispatched by hand on the remote object, with the token already answered, to stand for a
    // duplicate answer.
    rt::ResultEvent late(token, rt::Value("again"));
    client->remoteObject()->dispatchEvent(late);
    EXPECT_EQ(called, 1);
    EXPECT_TRUE(
        tracedLine("[PlatformClient : Warn] Discarding result because there is currently no handler."));
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1].type, PlatformRemoteEvent::PLATFORM_REMOTE_RESPONDED);
}

TEST_F(PlatformClientTest, AnUnknownOperationSendsNothing) {
    EXPECT_EQ(client->call("notAnOperation"), nullptr);
    EXPECT_TRUE(tracedLine("[PlatformClient : Error] Unknown RPC method 'notAnOperation'."));
    EXPECT_TRUE(transport->calls().empty());
}

// A missing token and an empty one are refused separately, each with its own trace line and
// nothing sent. With a token, numbers and booleans become text, so 1 is sent as "1" and false as
// "false", but a null argument stays null.
TEST_F(PlatformClientTest, ASocialTokenRequestSendsTheTokenFirstAndTheArgumentsAsText) {
    client->callFacebook("getFriends", std::vector<rt::Value>{1, "text", false});
    EXPECT_TRUE(tracedLine("[PlatformClient : Error] Facebook access token is currently null."));
    client->setAccessToken(std::string());
    client->callFacebook("getFriends", std::vector<rt::Value>{1});
    EXPECT_TRUE(tracedLine("[PlatformClient : Error] Facebook access token is currently empty."));
    EXPECT_TRUE(transport->calls().empty());

    client->setAccessToken(std::string("token-123456"));
    client->callFacebook("getFriends", std::vector<rt::Value>{1, "text", false, rt::Value()});
    ASSERT_EQ(transport->calls().size(), 1u);
    const auto& args = transport->calls()[0].arguments;
    ASSERT_EQ(args.size(), 5u);
    EXPECT_EQ(args[0].asString(), "token-123456");
    EXPECT_EQ(args[1].asString(), "1");
    EXPECT_EQ(args[2].asString(), "text");
    EXPECT_EQ(args[3].asString(), "false");
    EXPECT_TRUE(args[4].isNullish());
}

// The keys have to be present, nothing more: an empty access token passes, a missing one does not.
TEST_F(PlatformClientTest, SufficientForLoginNeedsTheThreeKeysWhateverTheirValues) {
    EXPECT_TRUE(PlatformClient::sufficientForLogin(
        rt::Value::object({{"accessToken", ""}, {"pl_appId", "25"}, {"environment", 1}})));
    EXPECT_FALSE(
        PlatformClient::sufficientForLogin(rt::Value::object({{"pl_appId", "25"}, {"environment", 1}})));
}

// The secure channel comes first and the plain one second. disableSecure removes the secure
// channel for a loopback host, but for a remote host only if plain channels have been allowed as
// well.
TEST_F(PlatformClientTest, ConnectReadsTheParametersAndBuildsTheChannels) {
    struct Row {
        const char* name;
        rt::Value params;
        bool allowPlain;
        std::vector<std::string> channels;
    };
    std::vector<Row> rows = {
        {"loopback host",
         rt::Value::object({{"platform_host", "127.0.0.1:8080"}}),
         false,
         {"secure-platform2-amf https://127.0.0.1:8080:47170/p/flex/amf/secure",
          "platform2-amf http://127.0.0.1:8080/p/flex/amf"}},
        {"loopback host, secure disabled",
         rt::Value::object({{"platform_host", "127.0.0.1:8080"}, {"disableSecure", true}}),
         false,
         {"platform2-amf http://127.0.0.1:8080/p/flex/amf"}},
        {"remote host: disabling the secure channel is not honoured",
         rt::Value::object({{"platform_host", "platform.example.com"}, {"disableSecure", true}}),
         false,
         {"secure-platform2-amf https://platform.example.com:47170/p/flex/amf/secure",
          "platform2-amf http://platform.example.com/p/flex/amf"}},
        {"remote host with plain channels allowed",
         rt::Value::object({{"platform_host", "platform.example.com"}, {"disableSecure", true}}),
         true,
         {"platform2-amf http://platform.example.com/p/flex/amf"}},
        {"no host",
         rt::Value::object(),
         false,
         {"secure-platform2-amf https://platform.halcyra.com:47170/p/flex/amf",
          "platform2-amf http://platform.halcyra.com/p/flex/amf"}},
    };
    for (auto& row : rows) {
        SCOPED_TRACE(row.name);
        // A static setting that applies to all clients, so it is set before the row's client is
        // made and put back after the loop; otherwise later tests would inherit the last row's
        // value.
        PlatformClient::setAllowPlainChannels(row.allowPlain);
        PlatformClient c(http, &ticker);
        c.connect(row.params);
        std::vector<std::string> got;
        for (auto& ch : c.remoteObject()->channelSet()->channels()) got.push_back(ch.id + " " + ch.url);
        EXPECT_EQ(got, row.channels);
        EXPECT_EQ(c.remoteObject()->channelSet()->allowPlainChannels(), row.allowPlain)
            << "the channel set skips plain channels beyond loopback";
    }
    PlatformClient::setAllowPlainChannels(false);
    // Reads the fixture's client, which SetUp() connected with the id as the text "25".
    EXPECT_EQ(client->appId(), 25) << "the application id may come as text";
    EXPECT_EQ(client->environment(), 1);
}

TEST_F(PlatformClientTest, AHeldSessionKeyIsNeverLogged) {
    client->setSessionKey("first-session-key");
    client->setSessionKey("second-session-key");
    EXPECT_TRUE(tracedLine("[PlatformClient] Overriding old session key"));
    // "session-key" with its hyphen is common to both keys, so one search covers them. The
    // override message writes "session key" with a space and does not match.
    for (auto& line : traced()) EXPECT_EQ(line.find("session-key"), std::string::npos) << line;
    client->call("keepAlive");
    // Writes the key on purpose: the trace itself must mask it, whichever code logs it.
    tarnwick::debug::TraceLog::write("leak second-session-key");
    EXPECT_EQ(traced().back().find("second-session-key"), std::string::npos) << "registered as a secret";
}

}  // namespace
