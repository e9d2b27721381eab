// The HTTP front's connection bound, on a small bound and without time-outs that could close a
// connection while the test runs: past the bound the connection that has waited longest for a
// request makes room, and only when every other connection is being served is a new one refused.
#include <gtest/gtest.h>

#include <cerrno>
#include <latch>
#include <memory>
#include <thread>
#include <vector>

#include "HttpFront.h"
#include "RawPeer.h"

namespace qlmtest {
namespace {

class HttpFrontTest : public ::testing::Test {
protected:
    void start(qlmserver::HttpFront::Limits limits) {
        _front = std::make_unique<qlmserver::HttpFront>(limits);
        _front->set_read_timeout(RawPeer::WAIT_S * 2);
        _front->set_keep_alive_timeout(RawPeer::WAIT_S * 2);
        _front->Get("/ping", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("pong", "text/plain");
        });
        _front->Get("/hold", [this](const httplib::Request&, httplib::Response& res) {
            _held.count_down();
            _release.wait();
            res.set_content("held", "text/plain");
        });
        _port = _front->bind_to_any_port("127.0.0.1");
        ASSERT_GT(_port, 0);
        _front->widenAcceptQueue();
        _listen = std::thread([this] { _front->listen_after_bind(); });
    }
    void TearDown() override {
        _release.count_down();
        if (_front) {
            _front->stop();
            if (_listen.joinable()) _listen.join();
            _front->close();
        }
    }

    static std::string get(const std::string& path) {
        return "GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
    }
    // Whether the server closed the connection (an end of stream or a reset, not a time-out).
    static bool closedByServer(RawPeer& peer) {
        char byte;
        ssize_t n = ::recv(peer.fd(), &byte, 1, 0);
        return n == 0 || (n < 0 && errno == ECONNRESET);
    }

    std::unique_ptr<qlmserver::HttpFront> _front;
    std::thread _listen;
    int _port = 0;
    std::latch _held{1}, _release{1};
};

TEST_F(HttpFrontTest, PastTheBoundTheLongestWaitingConnectionsMakeRoomForANormalCall) {
    constexpr int BOUND = 8;
    start({.workers = 2, .maxConnections = BOUND});
    // The bound filled with idle and trickling clients, each served once so that it is surely taken
    // before the next comes; then as many again.
    std::vector<std::unique_ptr<RawPeer>> waiting;
    for (int i = 0; i < 2 * BOUND; ++i) {
        waiting.push_back(std::make_unique<RawPeer>(_port));
        ASSERT_TRUE(waiting.back()->send(get("/ping"))) << "fixture: connection " << i;
        ASSERT_EQ(waiting.back()->read().status, 200) << "connection " << i << " is served";
        if (i % 2) waiting.back()->send("GET /ping HTTP/1.1\r\n");  // the start of a request, no more
    }
    RawPeer normal(_port);
    ASSERT_TRUE(normal.send(get("/ping")));
    RawPeer::Answer answer = normal.read();
    EXPECT_EQ(answer.status, 200) << "a normal call is answered past the bound";
    EXPECT_EQ(answer.body, "pong");
    // The first ones made room, the least recently active first; the others kept their connections.
    for (int i = 0; i <= BOUND; ++i) EXPECT_TRUE(closedByServer(*waiting[size_t(i)])) << "connection " << i;
    for (int i = BOUND + 1; i < 2 * BOUND; ++i) {
        ASSERT_TRUE(waiting[size_t(i)]->send(i % 2 ? "\r\n" : get("/ping")));
        EXPECT_EQ(waiting[size_t(i)]->read().status, 200) << "connection " << i << " is still served";
    }
}

TEST_F(HttpFrontTest, WhenEveryConnectionIsBeingServedANewOneIsToldTheServerIsBusy) {
    start({.workers = 2, .maxConnections = 1});
    RawPeer busy(_port);
    ASSERT_TRUE(busy.send(get("/hold")));
    _held.wait();
    RawPeer refused(_port);
    ASSERT_TRUE(refused.connected());
    RawPeer::Answer answer = refused.read();
    EXPECT_EQ(answer.status, 503);
    EXPECT_EQ(answer.body, "too many connections, retry\r\n");
    EXPECT_TRUE(closedByServer(refused));
    _release.count_down();
    EXPECT_EQ(busy.read().status, 200) << "the call being served is answered";
}

}  // namespace
}  // namespace qlmtest
