/*
 * Checks which endpoint addresses a channel set accepts, how a refusal reaches the caller, and
 * which operations a remote object offers. A refusal shows up at two levels: as a channel fault
 * event on the set and as a fault event on the remote object whose call was sent. The call itself
 * returns first, and its fault arrives when the HTTP client is polled.
 */
#include "runtime/remoting/ChannelSet.h"

#include <gtest/gtest.h>

#include "runtime/remoting/ChannelEvent.h"
#include "runtime/remoting/FaultEvent.h"
#include "runtime/remoting/RemoteObject.h"

namespace rt {
namespace {

// By default a channel passes if it is https or its host is loopback: the first row passes with
// loopback false, while the same host over http is refused.
TEST(ChannelSet, PlainChannelsOnlyForLoopbackUnlessAllowed) {
    struct Row {
        const char* url;
        bool loopback;
        bool permittedByDefault;
    };
    const Row rows[] = {
        {"https://game.example.com:47115/qlm-service/amf", false, true},
        {"http://game.example.com/qlm-service/amf", false, false},
        {"http://127.0.0.1:8080/qlm-service/amf", true, true},
        {"http://127.3.4.5/p/flex/amf", true, true},
        {"http://localhost/p/flex/amf", true, true},
        {"HTTP://LOCALHOST:1/p/flex/amf", true, true},
        {"http://[::1]:80/p/flex/amf", true, true},
        {"http://127.0.0.1.evil.example/p/flex/amf", false, false},
        {"http://user@127.0.0.1/x", true, true},
        {"http://quillmere-dev.localhost:4000/qlm-service/amf", true, true},
        {"http://localhost.evil.example/x", false, false},
        {"http://evillocalhost/x", false, false},
    };
    HttpClient http;
    ChannelSet set(http);
    for (auto& r : rows) {
        SCOPED_TRACE(r.url);
        Channel c{"id", r.url};
        EXPECT_EQ(c.isLoopback(), r.loopback);
        // The rows share one set and the previous round left the switch on, so it is turned off
        // before the default is checked.
        set.setAllowPlainChannels(false);
        EXPECT_EQ(set.isPermitted(c), r.permittedByDefault);
        set.setAllowPlainChannels(true);
        EXPECT_TRUE(set.isPermitted(c));
    }
}

TEST(ChannelSet, RefusedPlainChannelFaultsAsASecurityErrorWithoutAnyRequest) {
    HttpClient http;
    auto set = std::make_shared<ChannelSet>(http);
    set->addChannel("qlm-amf", "http://game.example.com/qlm-service/amf");
    std::vector<std::string> channelFaults;
    auto sub = set->addEventListener(ChannelFaultEvent::FAULT, [&](Event& e) {
        channelFaults.push_back(static_cast<ChannelFaultEvent&>(e).faultCode());
    });
    RemoteObject ro("qlmService", {"login"});
    ro.setChannelSet(set);
    std::optional<Fault> fault;
    auto fsub = ro.addEventListener(FaultEvent::FAULT,
                                    [&](Event& e) { fault = static_cast<FaultEvent&>(e).fault(); });
    auto token = ro.getOperation("login")->send({"a"});
    EXPECT_FALSE(fault) << "a fault came back inside send";
    http.poll();
    ASSERT_TRUE(fault);
    EXPECT_EQ(fault->faultCode, "Client.Error.MessageSend");
    // The caller sees the general send code, with the channel's own code kept beneath it as the
    // root cause.
    EXPECT_EQ(fault->rootCauseCode(), "Channel.Security.Error");
    EXPECT_EQ(channelFaults, std::vector<std::string>{"Channel.Security.Error"});
    EXPECT_EQ(http.pending(), 0u);
}

TEST(RemoteObject, OnlyDeclaredOperationsExist) {
    // The name login is declared twice but listed once, at its first position.
    RemoteObject ro("platformService", {"login", "keepAlive", "login"});
    EXPECT_NE(ro.getOperation("login"), nullptr);
    EXPECT_EQ(ro.getOperation("logout"), nullptr);
    EXPECT_EQ(ro.operationNames(), (std::vector<std::string>{"login", "keepAlive"}));
    EXPECT_THROW(ro.getOperation("login")->send(), std::logic_error);  // no channel set yet
}

}  // namespace
}  // namespace rt
