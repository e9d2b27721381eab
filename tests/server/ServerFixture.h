// Header only: the test program is made of *Test.cpp files alone.
// Starts quillmere-server on a free loopback port with fresh data and content folders, and gives a
// client side (HttpClient on a manual clock, a channel set and a remote object) to test against it.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include "runtime/net/HttpClient.h"
#include "runtime/net/LocalServerProcess.h"
#include "runtime/remoting/ChannelSet.h"
#include "runtime/remoting/FaultEvent.h"
#include "runtime/remoting/RemoteObject.h"
#include "runtime/remoting/ResultEvent.h"
#include "support/NetworkWaits.h"
#include "support/TestServer.h"

#include <cstdlib>

#include "runtime/remoting/ChannelEvent.h"

namespace qlmtest {

// A plain HTTP exchange with a server, on a client of its own (the steady clock), waiting a bounded
// while for the answer.
inline rt::HttpResponse plainRequest(const std::string& baseUrl, const std::string& method,
                                     const std::string& path, const std::string& body = {},
                                     const std::string& contentType = "text/plain") {
    rt::HttpClient plain;
    rt::HttpRequest req;
    req.method = method;
    req.url = baseUrl + path;
    req.body.assign(body.begin(), body.end());
    req.headers = {{"Content-Type", contentType}};
    std::optional<rt::HttpResponse> got;
    plain.send(req, [&](const rt::HttpResponse& r) { got = r; });
    for (int i = 0; i < NETWORK_ROUNDS && !got; ++i) {
        plain.wait(5);
        plain.poll();
    }
    return got ? *got : rt::HttpResponse{};
}

// Base for tests that need a live server. SetUp makes the folders, starts the process and then the
// client; makeRemote adds the channel set and remote object for tests that want them. What the
// listeners see is collected in _results, _faults and _channelEvents in order of arrival, so a
// test acts, calls pollUntil and then checks those lists.
class ServerFixture : public ::testing::Test {
public:
    // Used both for the existence check in SetUp and for the start options, so the two can't
    // disagree.
    static std::string serverBinary();

protected:
    void SetUp() override;
    void TearDown() override;

    // Needs a running server, because it dereferences _server.
    std::string amfUrl(const std::string& path = "/qlm-service/amf") const {
        return _server->baseUrl() + path;
    }
    // Gives a loopback port that had no listener when it was picked, for tests of a refused
    // connection.
    static int closedPort();

    // Polls the transport until `done` holds, a bounded number of rounds.
    template <class Pred>
    bool pollUntil(Pred done, int rounds = NETWORK_ROUNDS) {
        // The predicate is asked before each round and once more at the end, so an answer taken in
        // by the last poll still counts; it must therefore bear being called repeatedly. With
        // rounds at 0 it is simply asked once. The loop leaves _now alone, so only real time
        // passes here.
        for (int i = 0; i < rounds && !done(); ++i) {
            _http->wait(5);
            _http->poll();
        }
        return done();
    }
    // A plain HTTP exchange with the server, for control and raw requests.
    rt::HttpResponse request(const std::string& method, const std::string& path, const std::string& body = {},
                             const std::string& contentType = "text/plain");
    // A failed ASSERT leaves only this helper, not the calling test, which has to look at
    // HasFatalFailure if it must stop there.
    void setFault(const std::string& rule) {
        auto r = request("POST", "/control/faults", rule);
        ASSERT_TRUE(r.ok()) << "fixture: fault rule \"" << rule << "\" refused: " << r.text();
    }

    // A remote object for destination "qlmService" on the given channels, recording its events.
    void makeRemote(const std::vector<std::pair<std::string, std::string>>& channels,
                    std::vector<std::string> operations = {"echo", "notOnServer"});

    // The time _http reads through the lambda given to it in SetUp; a test moves the client's
    // clock by changing this value.
    int64_t _now = 1000;
    std::filesystem::path _dir;
    std::unique_ptr<rt::LocalServerProcess> _server;
    std::unique_ptr<rt::HttpClient> _http;
    std::shared_ptr<rt::ChannelSet> _channels;
    std::unique_ptr<rt::RemoteObject> _remote;
    // Holds the subscriptions of the listeners made in makeRemote, which capture this fixture.
    rt::SubscriptionBag _subs;
    std::vector<std::pair<rt::AsyncTokenPtr, rt::Value>> _results;
    std::vector<std::pair<rt::AsyncTokenPtr, rt::Fault>> _faults;
    std::vector<std::string> _channelEvents;  // "connect:<id>", "disconnect:<id>", "fault:<id>:<code>"
};

inline std::string ServerFixture::serverBinary() {
    // The environment variable wins over the compiled-in macro of the same name; a variable that
    // is set but empty counts as unset.
    const char* env = std::getenv("QLM_BINARY_DIR");
    std::string dir = env && *env ? env : QLM_BINARY_DIR;
    return dir + "/server/quillmere-server";
}

inline int ServerFixture::closedPort() {
    int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    // The port stays 0 from the initialiser above, which asks the system to choose a free one in
    // bind.
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
    // bind doesn't report the chosen port, so it is read back from the socket before closing.
    socklen_t len = sizeof a;
    ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &len);
    ::close(s);
    // The port is kept in network byte order: 8080 is stored as the bytes 1F 90, which a
    // little-endian machine would read as 36895 without ntohs.
    return ntohs(a.sin_port);
}

inline void ServerFixture::SetUp() {
    auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // The process id keeps test programs running side by side apart, and the test name keeps the
    // tests of one program apart.
    _dir = std::filesystem::path(::testing::TempDir()) /
           ("qlm-server-" + std::to_string(::getpid()) + "-" + info->name());
    // Process ids come round again, so a folder left by an earlier run could bear this name and
    // bring old data into the test.
    std::filesystem::remove_all(_dir);
    std::filesystem::create_directories(_dir / "content");
    // On failure SetUp ends here with _server and _http still null. Derived fixtures check
    // HasFatalFailure before going on, and TearDown, which googletest runs all the same, tests
    // _server.
    ASSERT_TRUE(std::filesystem::exists(serverBinary())) << "fixture: no server binary at " << serverBinary();
    auto o = qlmtest::serverOptions();
    o.binary = serverBinary();
    o.args = {"--data", (_dir / "data").string(), "--content", (_dir / "content").string()};
    _server = qlmtest::startServer(o);
    _http = std::make_unique<rt::HttpClient>([this] { return _now; });
}

inline void ServerFixture::TearDown() {
    // Listeners go first, then the objects they listened to. The channel set was built on *_http,
    // so it is released before the client, and the folders are deleted only after the server using
    // them has been stopped.
    _subs.clear();
    _remote.reset();
    _channels.reset();
    _http.reset();
    if (_server) _server->stop();
    // With an error code, a folder that can't be removed doesn't throw out of TearDown.
    std::error_code ec;
    std::filesystem::remove_all(_dir, ec);
}

inline rt::HttpResponse ServerFixture::request(const std::string& method, const std::string& path,
                                               const std::string& body, const std::string& contentType) {
    return plainRequest(_server->baseUrl(), method, path, body, contentType);
}

inline void ServerFixture::makeRemote(const std::vector<std::pair<std::string, std::string>>& channels,
                                      std::vector<std::string> operations) {
    _channels = std::make_shared<rt::ChannelSet>(*_http);
    for (auto& [id, url] : channels) _channels->addChannel(id, url);
    _subs += _channels->addEventListener(rt::ChannelEvent::CONNECT, [this](rt::Event& e) {
        _channelEvents.push_back("connect:" + static_cast<rt::ChannelEvent&>(e).channelId());
    });
    _subs += _channels->addEventListener(rt::ChannelEvent::DISCONNECT, [this](rt::Event& e) {
        _channelEvents.push_back("disconnect:" + static_cast<rt::ChannelEvent&>(e).channelId());
    });
    _subs += _channels->addEventListener(rt::ChannelFaultEvent::FAULT, [this](rt::Event& e) {
        auto& f = static_cast<rt::ChannelFaultEvent&>(e);
        _channelEvents.push_back("fault:" + f.channelId() + ":" + f.faultCode());
    });
    _remote = std::make_unique<rt::RemoteObject>("qlmService", std::move(operations));
    _remote->setChannelSet(_channels);
    _subs += _remote->addEventListener(rt::ResultEvent::RESULT, [this](rt::Event& e) {
        auto& r = static_cast<rt::ResultEvent&>(e);
        // The token is kept beside the result so that a test can match each answer to the call it
        // belongs to.
        _results.emplace_back(r.token(), r.result());
    });
    _subs += _remote->addEventListener(rt::FaultEvent::FAULT, [this](rt::Event& e) {
        auto& f = static_cast<rt::FaultEvent&>(e);
        _faults.emplace_back(f.token(), f.fault());
    });
}

}  // namespace qlmtest
