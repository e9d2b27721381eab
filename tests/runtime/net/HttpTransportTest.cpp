/*
 * Drives the batch loader and the HTTP transport under it with real requests to a loopback server
 * that the fixture starts for each test. The tests pump the client and the transport by hand,
 * alternating a short wait with a poll, in loops bounded by a round count so that a lost answer
 * ends in a failed check and not a hang. The resend tests also give the transport a clock that is
 * a plain variable, so a pause ends only when the test moves that variable on.
 */
#include "runtime/net/HttpTransport.h"

#include "runtime/net/BatchLoader.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <optional>
#include <thread>

#include "support/NetworkWaits.h"

namespace rt {
namespace {

// The batch loader against a loopback HTTP server on a thread of its own.
class HttpTransportTest : public ::testing::Test {
protected:
    // Handlers are registered before the listening thread starts, so the server's tables are not
    // changed while it is answering.
    void SetUp() override {
        for (int i = 0; i < 5; ++i) {
            std::string path = "/files/f" + std::to_string(i) + ".bin";
            _server.Get(path, [i](const httplib::Request&, httplib::Response& res) {
                // Every file has its own length and letter: f0 is 1000 bytes of 'a', f4 is 5000
                // bytes of 'e'. The length alone tells a swapped result.
                res.set_content(std::string(1000 * (i + 1), static_cast<char>('a' + i)),
                                "application/octet-stream");
            });
        }
        _server.Get("/files/missing.png", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("no", "text/plain");
        });
        _server.Get("/files/big.bin", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(1 << 20, 'x'), "application/octet-stream");
        });
        // Fails its first `_faultsLeft` requests the way `_fault` says, then answers.
        _server.Get("/files/flaky.bin", [this](const httplib::Request&, httplib::Response& res) {
            // Counted before the fault is chosen, so _hits includes the requests that fail.
            ++_hits;
            // fetch_sub returns the value before the subtraction: with 1 fault left the first
            // request sees 1 and fails, the second sees 0 and is answered. Later requests take the
            // counter below zero and are answered too.
            if (_faultsLeft.fetch_sub(1) > 0) {
                if (_fault == "close") {
                    // A provider that returns false breaks off the response body, so the client
                    // meets a broken transfer and not an error status.
                    res.set_chunked_content_provider("application/octet-stream",
                                                     [](size_t, httplib::DataSink&) { return false; });
                    return;
                }
                // Any fault other than "close" must be a decimal status code, since std::stoi
                // throws on anything else.
                res.status = std::stoi(_fault);
                res.set_content("fault", "text/plain");
                return;
            }
            res.set_content("payload", "application/octet-stream");
        });
        // Without it, answers written in two parts wait for the delayed acknowledgement (~40 ms).
        _server.set_tcp_nodelay(true);
        // The system picks a free port, so test runs side by side do not compete for a fixed one.
        // Binding here, ahead of the thread, makes the port known before any URL is built.
        _port = _server.bind_to_any_port("127.0.0.1");
        ASSERT_GT(_port, 0) << "fixture: could not bind a loopback port";
        _thread = std::thread([this] { _server.listen_after_bind(); });
        for (int i = 0; i < 10000000 && !_server.is_running(); ++i) std::this_thread::yield();
        ASSERT_TRUE(_server.is_running()) << "fixture: the loopback server did not start";
    }
    // stop() makes listen_after_bind() return. Joining first would wait forever for a server that
    // is still listening.
    void TearDown() override {
        _server.stop();
        _thread.join();
    }
    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(_port) + path;
    }

    // The condition is tested before each round, so nothing is pumped once it holds. Running out
    // of rounds is not reported, so callers must assert the outcome themselves.
    template <class Pred>
    void pollUntil(HttpClient& client, BatchLoader& loader, Pred done, int rounds = qlmtest::NETWORK_ROUNDS) {
        for (int i = 0; i < rounds && !done(); ++i) {
            client.wait(5);
            loader.poll();
        }
    }

    httplib::Server _server;
    std::thread _thread;
    int _port = 0;
    // Atomic because the server's thread changes them while the test's thread sets and reads them.
    std::atomic<int> _hits{0}, _faultsLeft{0};
    // A plain string that the server's thread reads, so a test must set it before starting the
    // request it applies to.
    std::string _fault = "close";
};

TEST_F(HttpTransportTest, LoadsABatchWithOneErrorAndOneCompletion) {
    HttpClient client;
    HttpTransport transport(client);
    BatchLoader loader(transport);
    loader.setMaxConnections(2);
    for (int i = 0; i < 5; ++i)
        loader.add("f" + std::to_string(i), url("/files/f" + std::to_string(i) + ".bin"), i);
    loader.add("missing", url("/files/missing.png"));
    int completes = 0;
    std::string error;
    // Declared after the counters its listeners capture by reference, so it is destroyed before
    // them.
    SubscriptionBag subs;
    subs += loader.addEventListener(BatchLoader::COMPLETE, [&](Event&) { ++completes; });
    subs += loader.addEventListener(BatchLoader::ITEM_ERROR,
                                    [&](Event& e) { error = static_cast<LoaderEvent&>(e).message; });
    loader.start();
    pollUntil(client, loader, [&] { return completes > 0; });
    // The missing file must not hold the batch back: it is reported as an item error and the batch
    // still completes.
    ASSERT_EQ(completes, 1) << "the batch did not complete on loopback";
    for (int i = 0; i < 5; ++i) {
        auto bytes = loader.getBinary("f" + std::to_string(i));
        ASSERT_TRUE(bytes) << i;
        EXPECT_EQ(bytes->size(), 1000u * (i + 1));
    }
    EXPECT_NE(error.find("HTTP 404"), std::string::npos) << error;
    // The message ends with the item's URL, so what follows the last slash is the file name.
    EXPECT_EQ(error.substr(error.rfind('/') + 1), "missing.png");
}

TEST_F(HttpTransportTest, OversizedBodiesFailAndCancelledRequestsStaySilent) {
    HttpClient client;
    // The limit is 65,536 bytes: big.bin with 1,048,576 is over it, f0.bin with 1000 is well
    // under.
    HttpTransport small(client, 30000, 64 * 1024);
    BatchLoader loader(small);
    loader.add("big", url("/files/big.bin"));
    loader.add("ok", url("/files/f0.bin"));
    int events = 0;
    SubscriptionBag subs;
    subs += loader.addEventListener(BatchLoader::COMPLETE, [&](Event&) { ++events; });
    loader.start();
    pollUntil(client, loader, [&] { return events > 0; });
    ASSERT_EQ(loader.get("big")->status, BatchLoader::Status::Failed);
    EXPECT_NE(loader.get("big")->error.find("larger than"), std::string::npos) << loader.get("big")->error;
    EXPECT_EQ(loader.get("ok")->status, BatchLoader::Status::Finished);

    // Both callbacks raise the same counter, so either kind of report after the cancel is noticed.
    int calls = 0;
    LoadTransport::Callbacks callbacks;
    callbacks.done = [&](std::vector<uint8_t>) { ++calls; };
    callbacks.fail = [&](const std::string&) { ++calls; };
    uint64_t handle = small.start(url("/files/f1.bin"), callbacks);
    small.cancel(handle);
    // Keeps pumping after the cancel to give a late answer the chance to show up.
    for (int i = 0; i < 50; ++i) {
        client.wait(2);
        small.poll();
    }
    EXPECT_EQ(calls, 0) << "a cancelled request must report nothing";
}

TEST_F(HttpTransportTest, TransportFaultsAreSentAgainAfterGrowingPausesOnTheTransportsClock) {
    struct Case {
        const char* fault;
        int faults;
        bool loads;
        int requests;
        const char* failure;  // part of the reason when it fails
    };
    // A broken transfer, a 503 and a 500 are sent again, a 404 is not. Three faults use up all
    // three resends and the fourth request loads; nine faults outlast them, so the fourth failure
    // is final.
    const Case cases[] = {
        {"close", 1, true, 2, ""},
        {"503", 3, true, 4, ""},
        {"500", 9, false, 4, "HTTP 500 after 4 attempts"},
        {"close", 9, false, 4, "transfer"},
        {"404", 9, false, 1, "HTTP 404"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.fault) + " x" + std::to_string(c.faults));
        _hits = 0;
        _faultsLeft = c.faults;
        _fault = c.fault;
        int64_t now = 0;
        HttpClient client;
        // Three resends with a first pause of 500 ms that doubles each time: 500, 1000, 2000.
        HttpTransport transport(client, 30000, HttpTransport::DEFAULT_MAX_BYTES,
                                {3, 500, [&] { return now; }});
        std::optional<std::string> body, failure;
        LoadTransport::Callbacks callbacks;
        callbacks.done = [&](std::vector<uint8_t> b) { body = std::string(b.begin(), b.end()); };
        callbacks.fail = [&](const std::string& reason) { failure = reason; };
        transport.start(url("/files/flaky.bin"), callbacks);
        // Each pause is waited out on the manual clock only: without it no request goes again.
        int attempts = 0;
        for (int64_t pause : {500, 1000, 2000}) {
            ++attempts;
            // Ends when the attempt has either given a final result or been queued for a resend.
            for (int i = 0;
                 i < qlmtest::NETWORK_ROUNDS && !body && !failure && transport.waitingResends() == 0; ++i) {
                client.wait(5);
                transport.poll();
            }
            if (body || failure) break;
            // Real time passes here while the manual clock stands still, so the hit count must not
            // move.
            for (int i = 0; i < 20; ++i) {
                client.wait(1);
                transport.poll();
            }
            EXPECT_EQ(_hits, attempts) << "sent again before its pause";
            // One millisecond short of the pause the request must still wait; the next one
            // releases it. For the first pause that is 499, then 500.
            now += pause - 1;
            transport.poll();
            EXPECT_EQ(transport.waitingResends(), 1u) << "the pause of " << pause << " ms was cut short";
            now += 1;
            transport.poll();
            EXPECT_EQ(transport.waitingResends(), 0u);
        }
        // After the third pause the fourth request is still under way, so its result is collected
        // here. Cases that already have a result skip the loop.
        for (int i = 0; i < qlmtest::NETWORK_ROUNDS && !body && !failure; ++i) {
            client.wait(5);
            transport.poll();
        }
        EXPECT_EQ(_hits, c.requests);
        if (c.loads) {
            EXPECT_EQ(body, "payload");
            EXPECT_FALSE(failure) << *failure;
        } else {
            ASSERT_TRUE(failure);
            EXPECT_NE(failure->find(c.failure), std::string::npos) << *failure;
            EXPECT_FALSE(body);
        }
    }
}

TEST_F(HttpTransportTest, ARequestCancelledDuringItsPauseIsNotSentAgain) {
    _faultsLeft = 9;
    int64_t now = 0;
    HttpClient client;
    HttpTransport transport(client, 30000, HttpTransport::DEFAULT_MAX_BYTES, {3, 500, [&] { return now; }});
    int calls = 0;
    LoadTransport::Callbacks callbacks;
    callbacks.done = [&](std::vector<uint8_t>) { ++calls; };
    callbacks.fail = [&](const std::string&) { ++calls; };
    uint64_t handle = transport.start(url("/files/flaky.bin"), callbacks);
    // The fixture's default fault breaks the first transfer, which puts the request into its first
    // pause.
    for (int i = 0; i < qlmtest::NETWORK_ROUNDS && transport.waitingResends() == 0; ++i) {
        client.wait(5);
        transport.poll();
    }
    ASSERT_EQ(transport.waitingResends(), 1u);
    transport.cancel(handle);
    // Far beyond the 500 ms pause, so a resend that survived the cancel would be due and would
    // raise _hits to 2.
    now += 10000;
    for (int i = 0; i < 50; ++i) {
        client.wait(2);
        transport.poll();
    }
    EXPECT_EQ(_hits, 1);
    EXPECT_EQ(calls, 0);
}

}  // namespace
}  // namespace rt
