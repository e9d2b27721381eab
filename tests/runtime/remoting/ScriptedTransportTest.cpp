/*
 * Drives a remote object through a transport whose answers are scripted per operation and whose
 * clock moves only when a test advances it. The fixture listens for results and faults on the
 * remote object and turns each into one line of a shared log. A test scripts the answers, sends,
 * advances the clock and compares the log, so both the content and the order of the events are
 * checked.
 */
#include "runtime/remoting/ScriptedTransport.h"

#include <gtest/gtest.h>

#include "runtime/remoting/FaultEvent.h"
#include "runtime/remoting/RemoteObject.h"
#include "runtime/remoting/ResultEvent.h"

namespace rt {
namespace {

class ScriptedTransportTest : public ::testing::Test {
protected:
    void SetUp() override {
        _remote.setTransport(_transport);
        _subs += _remote.addEventListener(ResultEvent::RESULT, [this](Event& e) {
            auto& r = static_cast<ResultEvent&>(e);
            _log.push_back("result " + r.token()->operationName() + " " + r.result().toDebugString());
        });
        _subs += _remote.addEventListener(FaultEvent::FAULT, [this](Event& e) {
            auto& f = static_cast<FaultEvent&>(e);
            _log.push_back("fault " + f.token()->operationName() + " " + f.fault().faultCode);
        });
    }

    std::shared_ptr<ScriptedTransport> _transport = std::make_shared<ScriptedTransport>();
    RemoteObject _remote{"qlmService", {"login", "getCurrentTime", "keepAlive", "missing"}};
    // Holds the two subscriptions made in SetUp for as long as the fixture lives, since their
    // handlers capture this and write to the log.
    SubscriptionBag _subs;
    std::vector<std::string> _log;
};

TEST_F(ScriptedTransportTest, AnswersComeByLatencyThenSendOrder) {
    // The latencies are 100 for login and 50 for the other two scripted calls, so the call sent
    // first is answered last, and the tie at 50 is settled by send order.
    _transport->script("login", ScriptedTransport::result(Value::object({{"ok", true}}), 100));
    _transport->scriptOnce("getCurrentTime", ScriptedTransport::result(Value(Date{5}), 50));
    _transport->script("keepAlive", ScriptedTransport::result(false, 50));
    _remote.getOperation("login")->send({"key", 1});
    _remote.getOperation("getCurrentTime")->send();
    _remote.getOperation("keepAlive")->send();
    _remote.getOperation("missing")->send();
    EXPECT_TRUE(_log.empty()) << "answered inside send";
    // An operation with no script is faulted with no latency, yet still needs an advance, even one
    // of 0, before the fault is delivered.
    _transport->advance(0);
    EXPECT_EQ(_log, std::vector<std::string>{"fault missing Server.ResourceUnavailable"});
    _transport->advance(50);
    // The clock now stands at 99, one short of login's latency; the next step reaches 100 and
    // releases it.
    _transport->advance(49);
    _transport->advance(1);
    EXPECT_EQ(_log, (std::vector<std::string>{"fault missing Server.ResourceUnavailable",
                                              "result getCurrentTime Date(5)", "result keepAlive false",
                                              "result login {ok: true}"}));
    ASSERT_EQ(_transport->calls().size(), 4u);
    EXPECT_EQ(_transport->calls()[0].arguments, (std::vector<Value>{"key", 1}));
    EXPECT_EQ(_transport->calls()[0].destination, "qlmService");
}

TEST_F(ScriptedTransportTest, FaultsErrorMessagesAndHeldCalls) {
    // Answers scripted once are used up in the order they were added: the first login gets the
    // connection fault, the second the error message.
    _transport->scriptOnce("login",
                           ScriptedTransport::fault(Fault::transport(Fault::CHANNEL_CONNECT_FAILED, "down")));
    _transport->scriptOnce("login", ScriptedTransport::errorMessage("Server.Processing", "boom"));
    _transport->script("keepAlive", ScriptedTransport::hold());
    _remote.getOperation("login")->send();
    _remote.getOperation("login")->send();
    _remote.getOperation("keepAlive")->send();
    // However far the clock runs, a held call is not answered, so it stays pending both in the
    // transport and in the remote object.
    _transport->advance(1000000);
    EXPECT_EQ(_log, (std::vector<std::string>{"fault login Client.Error.MessageSend",
                                              "fault login Server.Processing"}));
    EXPECT_EQ(_transport->pendingAnswers(), 1u);
    EXPECT_EQ(_remote.pendingCalls(), 1u);
}

}  // namespace
}  // namespace rt
