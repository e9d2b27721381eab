/*
 * Sends calls through a remote object to a server on loopback, over plain HTTP and TLS, and checks
 * which token each answer or fault lands on and which channel events come with it. A test builds
 * its link with makeRemote, may set a fault rule on the server, sends, and then polls, since
 * answers arrive only while the HTTP client is polled. Results, faults and channel events gather
 * in the fixture's lists, so the tests that loop over rows empty them before each row. The TLS
 * tests also let go of the remote and its channels before the servers these talk to are destroyed.
 */
#include <gtest/gtest.h>
#include <httplib.h>

#include <thread>

#include "ServerFixture.h"
#include "support/TlsFront.h"

namespace qlmtest {
namespace {

using rt::Value;

class RemotingEndToEndTest : public ServerFixture {};

TEST_F(RemotingEndToEndTest, CallAnswersOnItsTokenWithTheResult) {
    makeRemote({{"qlm-amf", amfUrl()}});
    rt::Operation* echo = _remote->getOperation("echo");
    ASSERT_NE(echo, nullptr);
    // The id is larger than a 32-bit integer can hold, and the date and the array are typed
    // values, so equality after the round trip shows that neither precision nor type was lost.
    Value record = Value::object({{"id", 1234567890123.0},
                                  {"when", Value(rt::Date{1700000000000.0})},
                                  {"tiles", Value::array({1, 2, 3})}});
    echo->setArguments({record});
    auto token = echo->send();
    EXPECT_EQ(token->operationName(), "echo");
    ASSERT_EQ(token->arguments().size(), 1u);
    // The caller must hold the token before any listener runs, or it could not tell which call an
    // answer belongs to.
    EXPECT_TRUE(_results.empty()) << "answered inside send";
    // Waiting for a fault as well ends the wait early when the call fails, and the next assertion
    // then prints the fault's message.
    ASSERT_TRUE(pollUntil([&] { return !_results.empty() || !_faults.empty(); }));
    ASSERT_EQ(_results.size(), 1u) << (_faults.empty() ? "" : _faults[0].second.message());
    EXPECT_EQ(_results[0].first, token);
    EXPECT_EQ(_results[0].second, record);
    EXPECT_EQ(token->result(), record);
    EXPECT_EQ(echo->lastResult(), record);
    echo->clearResult();
    EXPECT_TRUE(echo->lastResult().isUndefined());
    EXPECT_EQ(_channelEvents, std::vector<std::string>{"connect:qlm-amf"});
    EXPECT_EQ(_remote->pendingCalls(), 0u);
}

TEST_F(RemotingEndToEndTest, SeveralPendingCallsEachGetTheirOwnResult) {
    makeRemote({{"qlm-amf", amfUrl()}});
    setFault(
        "echo=delay:2000*1");  // the first call to reach the server answers last, even on a loaded machine
    rt::Operation* echo = _remote->getOperation("echo");
    std::vector<rt::AsyncTokenPtr> tokens;
    tokens.push_back(echo->send({Value("call 0")}));
    // The delay goes to whichever call the server sees first. Without this wait a later call could
    // overtake call 0 and take the delay, and the check on the last answer would fail.
    ASSERT_TRUE(pollUntil([&] { return request("GET", "/control/calls").text() != "[]"; }, 400))
        << "fixture: the first call did not reach the server";
    for (int i = 1; i < 4; ++i) tokens.push_back(echo->send({Value("call " + std::to_string(i))}));
    ASSERT_TRUE(pollUntil([&] { return _results.size() + _faults.size() == 4; }));
    ASSERT_EQ(_results.size(), 4u);
    // Echo returns its argument, so the token itself tells what its result must be: the token sent
    // with "call 2" may only carry "call 2", in whatever order the answers came.
    for (auto& [token, result] : _results) {
        EXPECT_EQ(result, token->arguments().at(0)) << "a result reached another call's token";
    }
    EXPECT_EQ(_results.back().first, tokens[0]) << "the delayed call should have answered last";
    for (size_t i = 1; i < tokens.size(); ++i) EXPECT_NE(tokens[i], tokens[i - 1]);
}

TEST_F(RemotingEndToEndTest, ServerErrorsAndTransportFailuresEndAsFaults) {
    // One way to fail and the fault it must give. An error the server itself answers keeps the
    // server's code and has an empty root cause; a failure of the transport gives
    // Client.Error.MessageSend, with the channel's code as root cause.
    struct Row {
        const char* name;
        const char* rule;  // nullptr: none
        const char* operation;
        const char* faultCode;
        const char* rootCode;
    };
    const Row rows[] = {
        {"error answer", "echo=error:Server.Injected*1", "echo", "Server.Injected", ""},
        {"operation the server lacks", nullptr, "notOnServer", "Server.ResourceUnavailable", ""},
        {"HTTP error status", "echo=error:500*1", "echo", "Client.Error.MessageSend", "Channel.Call.Failed"},
        {"connection closed", "echo=close*1", "echo", "Client.Error.MessageSend", "Channel.Call.Failed"},
        {"answer lost after acting", "echo=lose*1", "echo", "Client.Error.MessageSend",
         "Channel.Call.Failed"},
    };
    makeRemote({{"qlm-amf", amfUrl()}});
    for (auto& row : rows) {
        SCOPED_TRACE(row.name);
        _faults.clear();
        _results.clear();
        // A rule ending in *1 is spent by one call, so a row sends exactly one and leaves no rule
        // behind for the next row.
        if (row.rule) setFault(row.rule);
        auto token = _remote->getOperation(row.operation)->send({Value(1)});
        ASSERT_TRUE(pollUntil([&] { return !_faults.empty() || !_results.empty(); }));
        ASSERT_EQ(_faults.size(), 1u);
        EXPECT_EQ(_faults[0].first, token);
        EXPECT_EQ(_faults[0].second.faultCode, row.faultCode) << _faults[0].second.message();
        EXPECT_EQ(_faults[0].second.rootCauseCode(), row.rootCode);
    }
    // The channel is still usable after all that.
    _faults.clear();
    _remote->getOperation("echo")->send({Value("after")});
    ASSERT_TRUE(pollUntil([&] { return !_results.empty() || !_faults.empty(); }));
    ASSERT_EQ(_results.size(), 1u);
    EXPECT_EQ(_results[0].second, Value("after"));
}

TEST_F(RemotingEndToEndTest, DroppedAnswerTimesOutOnTheClientsClock) {
    makeRemote({{"qlm-amf", amfUrl()}});
    // The time-out runs on the fixture's manual clock, so the 20 seconds pass only when the test
    // moves _now.
    _channels->setRequestTimeoutMs(20000);
    setFault("echo=drop*1");
    auto token = _remote->getOperation("echo")->send({Value(1)});
    // The expected root cause is a failed call, not a failed connection, so the channel has to be
    // connected before the clock moves.
    ASSERT_TRUE(pollUntil([&] { return _channels->connected(); })) << "fixture: channel did not connect";
    // The outcome is ignored on purpose: no fault should come, so this wait normally runs out.
    pollUntil([&] { return !_faults.empty(); }, 40);  // the request reaches the server and is held
    EXPECT_TRUE(_faults.empty()) << "faulted before its time-out on a clock that did not move";
    // Moved by exactly the time-out: a request that is 20000 ms old under a limit of 20000 already
    // counts as expired, and a single poll is enough to deliver its fault.
    _now += 20000;
    _http->poll();
    ASSERT_EQ(_faults.size(), 1u);
    EXPECT_EQ(_faults[0].first, token);
    EXPECT_EQ(_faults[0].second.faultCode, "Client.Error.MessageSend");
    EXPECT_EQ(_faults[0].second.rootCauseCode(), "Channel.Call.Failed");
}

TEST_F(RemotingEndToEndTest, ServerThatIsNotRunningGivesAConnectFault) {
    std::string url = "http://127.0.0.1:" + std::to_string(closedPort()) + "/qlm-service/amf";
    makeRemote({{"qlm-amf", url}});
    auto first = _remote->getOperation("echo")->send({Value(1)});
    // Sent before anything was polled, so both calls wait on the same connection attempt. Its
    // failure ends each call with its own fault, in the order of sending, but raises only one
    // channel event.
    auto second = _remote->getOperation("echo")->send({Value(2)});
    ASSERT_TRUE(pollUntil([&] { return _faults.size() == 2; }));
    for (auto& [token, fault] : _faults) {
        EXPECT_EQ(fault.faultCode, "Client.Error.MessageSend");
        EXPECT_EQ(fault.rootCauseCode(), "Channel.Connect.Failed");
    }
    EXPECT_EQ(_faults[0].first, first);
    EXPECT_EQ(_faults[1].first, second);
    EXPECT_EQ(_channelEvents, std::vector<std::string>{"fault:qlm-amf:Channel.Connect.Failed"});
    EXPECT_FALSE(_channels->connected());
}

TEST_F(RemotingEndToEndTest, ChannelSetFailsOverToTheNextChannel) {
    struct Row {
        const char* name;
        std::string firstUrl;
        const char* firstFault;
    };
    // The first row finds nobody listening. The second reaches the running server, but on its
    // plain HTTP port, so the TLS handshake fails and the channel reports a security error instead
    // of a connect failure.
    const Row rows[] = {
        {"unreachable secure channel",
         "https://127.0.0.1:" + std::to_string(closedPort()) + "/qlm-service/amf", "Channel.Connect.Failed"},
        {"TLS failure", "https://127.0.0.1:" + std::to_string(_server->port()) + "/qlm-service/amf",
         "Channel.Security.Error"},
    };
    for (auto& row : rows) {
        SCOPED_TRACE(row.name);
        _results.clear();
        _faults.clear();
        _channelEvents.clear();
        // The last row's subscriptions go before makeRemote replaces the remote and the channel
        // set, so that nothing of that row can still write to the lists.
        _subs.clear();
        makeRemote({{"secure-qlm-amf", row.firstUrl}, {"qlm-amf", amfUrl()}});
        _remote->getOperation("echo")->send({Value("through")});
        ASSERT_TRUE(pollUntil([&] { return !_results.empty() || !_faults.empty(); }));
        // The failed first channel shows only as a channel event. The call itself is carried over
        // to the next channel and ends as a result, not a fault.
        ASSERT_EQ(_results.size(), 1u) << (_faults.empty() ? "" : _faults[0].second.message());
        EXPECT_EQ(_results[0].second, Value("through"));
        EXPECT_EQ(_channelEvents,
                  (std::vector<std::string>{std::string("fault:secure-qlm-amf:") + row.firstFault,
                                            "connect:qlm-amf"}));
        ASSERT_NE(_channels->currentChannel(), nullptr);
        EXPECT_EQ(_channels->currentChannel()->id, "qlm-amf");
    }
}

// The secure channel talks only to a server whose certificate comes from a trusted issuer and names
// the host; anything else is a security fault on that channel and the next one is tried.
TEST_F(RemotingEndToEndTest, SecureChannelChecksTheCertificatesIssuerAndHostName) {
    struct Row {
        const char* name;
        const char* certificateHost;
        bool trustIssuer;
        std::vector<std::string> events;
    };
    // The second row differs from the first only in trust and the third only in the host name, so
    // each shows that one failed check is enough to reject the channel.
    const Row rows[] = {
        {"trusted issuer, certificate for the host", "127.0.0.1", true, {"connect:secure-qlm-amf"}},
        {"unknown issuer",
         "127.0.0.1",
         false,
         {"fault:secure-qlm-amf:Channel.Security.Error", "connect:qlm-amf"}},
        {"certificate for another host",
         "elsewhere.invalid",
         true,
         {"fault:secure-qlm-amf:Channel.Security.Error", "connect:qlm-amf"}},
    };
    int n = 0;
    for (auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Each row's front gets a folder of its own, tls-0 to tls-2, so no row meets the
        // certificate files of another.
        TlsFront front(_server->port(), row.certificateHost, _dir / ("tls-" + std::to_string(n++)));
        _results.clear();
        _faults.clear();
        _channelEvents.clear();
        _subs.clear();
        makeRemote(
            {{"secure-qlm-amf", "https://127.0.0.1:" + std::to_string(front.port()) + "/qlm-service/amf"},
             {"qlm-amf", amfUrl()}});
        // Set after makeRemote, which provides the channel set, and before the send, which opens
        // the connection that checks the certificate.
        if (row.trustIssuer) _channels->setCaFile(front.caFile().string());
        _remote->getOperation("echo")->send({Value("sealed")});
        ASSERT_TRUE(pollUntil([&] { return !_results.empty() || !_faults.empty(); }));
        ASSERT_EQ(_results.size(), 1u) << (_faults.empty() ? "" : _faults[0].second.message());
        EXPECT_EQ(_results[0].second, Value("sealed"));
        EXPECT_EQ(_channelEvents, row.events);
        // The front ends with this pass of the loop, so the client's side is taken down first.
        _remote.reset();
        _channels.reset();
    }
}

// A secure channel that answers with a redirect to a plain address is not followed there: the
// message would go on in the clear.
TEST_F(RemotingEndToEndTest, SecureChannelDoesNotFollowARedirectToAPlainAddress) {
    httplib::Server redirector;
    const std::string plain = amfUrl();
    redirector.Post("/qlm-service/amf", [&](const httplib::Request&, httplib::Response& res) {
        // Status 307 keeps the method and the body, so a client that followed it would post the
        // whole message again to the plain address.
        res.status = 307;
        res.set_header("Location", plain);
    });
    // Bound before the thread starts, so that the port is known here for the TLS front.
    int port = redirector.bind_to_any_port("127.0.0.1");
    ASSERT_GT(port, 0);
    std::thread serving([&] { redirector.listen_after_bind(); });
    // Stops the redirector and joins its thread on every way out, a failed ASSERT's early return
    // included; destroying a thread that is still joinable would end the whole program. It is
    // declared after the server and the thread, so it is destroyed before them.
    struct Join {
        httplib::Server& server;
        std::thread& thread;
        ~Join() {
            server.stop();
            thread.join();
        }
    } join{redirector, serving};
    TlsFront front(port, "127.0.0.1", _dir / "tls");
    // The only channel in the set, so a refused redirect has nowhere to fail over to and the call
    // must end as a fault.
    makeRemote(
        {{"secure-qlm-amf", "https://127.0.0.1:" + std::to_string(front.port()) + "/qlm-service/amf"}});
    _channels->setCaFile(front.caFile().string());
    _remote->getOperation("echo")->send({Value("secret")});
    ASSERT_TRUE(pollUntil([&] { return !_results.empty() || !_faults.empty(); }));
    EXPECT_TRUE(_results.empty());
    ASSERT_EQ(_faults.size(), 1u);
    EXPECT_EQ(_faults[0].second.faultCode, "Client.Error.MessageSend");
    // The redirect points at the fixture's server, whose list of received calls would show a
    // message that had been sent on.
    EXPECT_EQ(request("GET", "/control/calls").text(), "[]") << "the message reached the plain address";
    EXPECT_EQ(_channelEvents, std::vector<std::string>{"fault:secure-qlm-amf:Channel.Connect.Failed"});
    _remote.reset();
    _channels.reset();
}

TEST_F(RemotingEndToEndTest, LosingTheConnectedChannelDisconnectsAndTheNextSendStartsOver) {
    makeRemote({{"qlm-amf", amfUrl()}});
    _remote->getOperation("echo")->send({Value(1)});
    ASSERT_TRUE(pollUntil([&] { return _results.size() == 1; }));
    _server->stop();
    _remote->getOperation("echo")->send({Value(2)});
    ASSERT_TRUE(pollUntil([&] { return _faults.size() == 1; }));
    EXPECT_EQ(_faults[0].second.rootCauseCode(), "Channel.Connect.Failed");
    // Losing a channel that had connected is reported as a disconnect, not as a channel fault,
    // while the call that met the loss still gets its own fault.
    EXPECT_EQ(_channelEvents, (std::vector<std::string>{"connect:qlm-amf", "disconnect:qlm-amf"}));
    EXPECT_FALSE(_channels->connected());
}

TEST_F(RemotingEndToEndTest, AnswersOwedToADestroyedRemoteObjectAreDropped) {
    makeRemote({{"qlm-amf", amfUrl()}});
    // Holds the answer back long enough for the remote object to be destroyed while the request is
    // still in flight.
    setFault("echo=delay:200*1");
    _remote->getOperation("echo")->send({Value(1)});
    ASSERT_TRUE(pollUntil([&] { return _channels->connected(); })) << "fixture: channel did not connect";
    _subs.clear();
    _remote.reset();
    _channels.reset();
    // The HTTP client outlives the remote and its channels, so the late answer still arrives.
    // Polling until nothing is pending runs its completion after the objects that asked for it are
    // gone.
    pollUntil([&] { return _http->pending() == 0; });
    EXPECT_EQ(_http->pending(), 0u);
    EXPECT_TRUE(_results.empty());
    EXPECT_TRUE(_faults.empty());
}

}  // namespace
}  // namespace qlmtest
