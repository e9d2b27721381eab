/*
 * Runs an HttpClient against a small HTTP server on the loopback address, with the server on its
 * own thread and the client on the test's thread. Requests are handed over with send, and their
 * callbacks run when the test polls. Tests therefore poll in bounded rounds and then look at what
 * the callbacks stored. The fixture starts a fresh server for each test and shuts it down
 * afterwards.
 */
#include "runtime/net/HttpClient.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <thread>

#include "support/NetworkWaits.h"

namespace rt {
namespace {

// A loopback HTTP server on a thread of its own, with a route that holds its answer until released.
class HttpClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The X-Test header of the request comes back as X-Echo, which lets a test see that its
        // headers reached the server.
        _server.Get("/hello", [](const httplib::Request& req, httplib::Response& res) {
            res.set_header("X-Echo", req.get_header_value("X-Test"));
            res.set_content("hello", "text/plain");
        });
        _server.Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content(req.body, req.get_header_value("Content-Type"));
        });
        _server.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("not here", "text/plain");
        });
        _server.Get("/big", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(1 << 20, 'b'), "application/octet-stream");
        });
        // The handler blocks a server thread until the flag is set. Waiting with a condition
        // covers both a spurious wake-up and a flag that was set before the wait began.
        _server.Get("/hang", [this](const httplib::Request&, httplib::Response& res) {
            std::unique_lock lock(_mutex);
            _released.wait(lock, [this] { return _release; });
            res.set_content("late", "text/plain");
        });
        // The system picks a free port, so tests can run side by side without agreeing on a
        // number.
        _port = _server.bind_to_any_port("127.0.0.1");
        ASSERT_GT(_port, 0) << "fixture: could not bind a loopback port";
        _thread = std::thread([this] { _server.listen_after_bind(); });
        // stop() is lost on a server whose loop has not started yet.
        for (int i = 0; i < 10000000 && !_server.is_running(); ++i) std::this_thread::yield();
        ASSERT_TRUE(_server.is_running()) << "fixture: the loopback server did not start";
    }
    void TearDown() override {
        {
            // The flag changes under the lock so that a handler cannot test it, find it false and
            // then miss the notification. The inner block ends before the notification, so a woken
            // handler finds the mutex free.
            std::lock_guard lock(_mutex);
            _release = true;
        }
        _released.notify_all();
        // This comes after the release, because a handler still held in its wait would keep the
        // server from finishing and the join below from returning.
        _server.stop();
        _thread.join();
    }

    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(_port) + path;
    }

    // Polls until `done` holds or the bounded number of rounds has passed.
    template <class Pred>
    void pollUntil(HttpClient& client, Pred done, int rounds = qlmtest::NETWORK_ROUNDS) {
        // The condition is tested before every round, so nothing is polled if it already holds.
        // Running out of rounds is not reported here, which is why callers check the result
        // themselves.
        for (int i = 0; i < rounds && !done(); ++i) {
            client.wait(5);
            client.poll();
        }
    }

    // Lets the system choose a port, reads its number back and closes the socket again. The socket
    // never listens, so a connection to that port is expected to be refused.
    static int closedPort() {
        int s = ::socket(AF_INET, SOCK_STREAM, 0);
        // Zero-filling leaves the port at 0, which asks bind for any free one.
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
        socklen_t len = sizeof a;
        ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &len);
        ::close(s);
        // The address structure holds the port in network byte order, so it is converted before
        // use in a URL.
        return ntohs(a.sin_port);
    }

    httplib::Server _server;
    int _port = 0;
    std::thread _thread;
    std::mutex _mutex;
    std::condition_variable _released;
    bool _release = false;
};

TEST_F(HttpClientTest, GetAndPostCarryHeadersAndBodies) {
    HttpClient client;
    // The callbacks write into these by reference, so they must stay alive until polling ends. An
    // empty optional means the callback has not run.
    std::optional<HttpResponse> got, posted;
    HttpRequest get;
    get.url = url("/hello");
    get.headers = {{"X-Test", "abc"}};
    client.send(get, [&](const HttpResponse& r) { got = r; });
    HttpRequest post;
    post.method = "POST";
    post.url = url("/echo");
    post.headers = {{"Content-Type", "application/x-amf"}};
    // The zero bytes and the 255 show that the body travels as binary: handling it as a C string
    // would cut it at the first byte.
    post.body = {0, 3, 0, 0, 255};
    client.send(post, [&](const HttpResponse& r) { posted = r; });
    // Both requests count as pending straight after send, before any poll.
    EXPECT_EQ(client.pending(), 2u);
    pollUntil(client, [&] { return got && posted; });
    ASSERT_TRUE(got && posted);
    EXPECT_TRUE(got->ok()) << got->errorMessage;
    EXPECT_EQ(got->status, 200);
    EXPECT_EQ(got->text(), "hello");
    // The server wrote this name with capitals, so the lookup has to ignore case.
    EXPECT_EQ(got->header("x-echo"), "abc");
    EXPECT_EQ(posted->body, post.body);
    EXPECT_EQ(posted->header("content-type"), "application/x-amf");
    EXPECT_EQ(client.pending(), 0u);
}

TEST_F(HttpClientTest, EachFailureHasItsKind) {
    std::string dir = ::testing::TempDir();
    struct Row {
        const char* name;
        std::string url;
        HttpErrorKind kind;
        int status;
    };
    // Only the first row gets an HTTP answer, so only it has a status. The others fail before one
    // exists and must report 0. In the TLS row the port is open, but the server behind it speaks
    // plain HTTP, so the handshake cannot succeed.
    const Row rows[] = {
        {"HTTP status", url("/missing"), HttpErrorKind::HttpStatus, 404},
        {"connection refused", "http://127.0.0.1:" + std::to_string(closedPort()) + "/",
         HttpErrorKind::Connect, 0},
        {"TLS to a plain server", "https://127.0.0.1:" + std::to_string(_port) + "/hello", HttpErrorKind::Tls,
         0},
        {"unreadable file", "file://" + dir + "/no-such-file.bin", HttpErrorKind::File, 0},
    };
    // One client serves all rows in turn, so a failed request must not spoil the next.
    HttpClient client;
    for (auto& row : rows) {
        SCOPED_TRACE(row.name);
        std::optional<HttpResponse> r;
        HttpRequest req;
        req.url = row.url;
        client.send(req, [&](const HttpResponse& resp) { r = resp; });
        pollUntil(client, [&] { return r.has_value(); });
        ASSERT_TRUE(r);
        EXPECT_EQ(r->error, row.kind) << httpErrorKindName(r->error) << ": " << r->errorMessage;
        EXPECT_EQ(r->status, row.status);
        EXPECT_FALSE(r->errorMessage.empty());
    }
}

TEST_F(HttpClientTest, TimeOutRunsOnTheClientsClock) {
    int64_t now = 1000;
    // The client reads its time from this variable, so it moves only when the test changes it.
    HttpClient client([&] { return now; });
    std::optional<HttpResponse> r;
    HttpRequest req;
    req.url = url("/hang");
    req.timeoutMs = 5000;
    client.send(req, [&](const HttpResponse& resp) { r = resp; });
    // Real time passes during these 20 rounds while the client's clock stands still, and that must
    // not end the request.
    pollUntil(
        client, [&] { return r.has_value(); }, 20);
    EXPECT_FALSE(r) << "completed before its time-out on a clock that did not move";
    // The request was sent at 1000 with 5000 allowed. At 5999 it is still waiting, and at 6000 it
    // times out, so the limit itself already counts.
    now += 4999;
    client.poll();
    EXPECT_FALSE(r);
    now += 1;
    client.poll();
    ASSERT_TRUE(r);
    EXPECT_EQ(r->error, HttpErrorKind::Timeout);
}

TEST_F(HttpClientTest, CancelCompletesOnceAsAbortedOnTheNextPoll) {
    HttpClient client;
    int calls = 0;
    HttpErrorKind kind = HttpErrorKind::None;
    HttpRequest req;
    req.url = url("/hang");
    auto id = client.send(req, [&](const HttpResponse& resp) {
        ++calls;
        kind = resp.error;
    });
    client.poll();
    // Cancelling only marks the end of the request; its callback waits for the next poll, as the
    // unchanged count shows.
    client.cancel(id);
    EXPECT_EQ(calls, 0);
    client.poll();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(kind, HttpErrorKind::Aborted);
    // The request has already completed, so a second cancel with the same id must not call back
    // again.
    client.cancel(id);
    client.poll();
    EXPECT_EQ(calls, 1);
}

TEST_F(HttpClientTest, ProgressEndsAtTheFullSizeAndCallbacksMaySendAgain) {
    HttpClient client;
    uint64_t lastLoaded = 0, lastTotal = 0;
    int completions = 0;
    HttpRequest req;
    req.url = url("/big");
    client.send(
        req,
        [&](const HttpResponse& r) {
            // The first completion sends another request from inside its own callback, while the
            // client is still in poll, so the client must cope with its set of requests growing at
            // that moment.
            ++completions;
            EXPECT_EQ(r.body.size(), size_t(1) << 20);
            HttpRequest again;
            again.url = url("/hello");
            client.send(again, [&](const HttpResponse&) { ++completions; });
        },
        [&](uint64_t loaded, uint64_t total) {
            // Reports may repeat a value but must never go backwards.
            EXPECT_GE(loaded, lastLoaded);
            lastLoaded = loaded;
            lastTotal = total;
        });
    pollUntil(client, [&] { return completions == 2; });
    EXPECT_EQ(completions, 2);
    // The second request has no progress callback, so these values belong to the large body alone:
    // 1,048,576 bytes.
    EXPECT_EQ(lastLoaded, uint64_t(1) << 20);
    EXPECT_EQ(lastTotal, uint64_t(1) << 20);
}

TEST_F(HttpClientTest, FileUrlsAreRead) {
    auto path = std::filesystem::path(::testing::TempDir()) / "http-client-file.txt";
    // The temporary stream closes here, so the text is complete before the client reads the file.
    std::ofstream(path) << "from disk";
    HttpClient client;
    std::optional<HttpResponse> r;
    HttpRequest req;
    req.url = "file://" + path.string();
    client.send(req, [&](const HttpResponse& resp) { r = resp; });
    pollUntil(client, [&] { return r.has_value(); });
    ASSERT_TRUE(r);
    EXPECT_TRUE(r->ok()) << r->errorMessage;
    EXPECT_EQ(r->text(), "from disk");
    std::filesystem::remove(path);
}

}  // namespace
}  // namespace rt
