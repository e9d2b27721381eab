#include "runtime/net/HttpTransport.h"

#include "runtime/net/BatchLoader.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <thread>

namespace rt {
namespace {

// The batch loader against a loopback HTTP server on a thread of its own.
class HttpTransportTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (int i = 0; i < 5; ++i) {
            std::string path = "/files/f" + std::to_string(i) + ".bin";
            _server.Get(path, [i](const httplib::Request&, httplib::Response& res) {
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
        // Without it, answers written in two parts wait for the delayed acknowledgement (~40 ms).
        _server.set_tcp_nodelay(true);
        _port = _server.bind_to_any_port("127.0.0.1");
        ASSERT_GT(_port, 0) << "fixture: could not bind a loopback port";
        _thread = std::thread([this] { _server.listen_after_bind(); });
        for (int i = 0; i < 10000000 && !_server.is_running(); ++i) std::this_thread::yield();
        ASSERT_TRUE(_server.is_running()) << "fixture: the loopback server did not start";
    }
    void TearDown() override {
        _server.stop();
        _thread.join();
    }
    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(_port) + path;
    }

    template <class Pred>
    void pollUntil(HttpClient& client, BatchLoader& loader, Pred done, int rounds = 4000) {
        for (int i = 0; i < rounds && !done(); ++i) {
            client.wait(5);
            loader.poll();
        }
    }

    httplib::Server _server;
    std::thread _thread;
    int _port = 0;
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
    SubscriptionBag subs;
    subs += loader.addEventListener(BatchLoader::COMPLETE, [&](Event&) { ++completes; });
    subs += loader.addEventListener(BatchLoader::ITEM_ERROR,
                                    [&](Event& e) { error = static_cast<LoaderEvent&>(e).message; });
    loader.start();
    pollUntil(client, loader, [&] { return completes > 0; });
    ASSERT_EQ(completes, 1) << "the batch did not complete on loopback";
    for (int i = 0; i < 5; ++i) {
        auto bytes = loader.getBinary("f" + std::to_string(i));
        ASSERT_TRUE(bytes) << i;
        EXPECT_EQ(bytes->size(), 1000u * (i + 1));
    }
    EXPECT_NE(error.find("HTTP 404"), std::string::npos) << error;
    EXPECT_EQ(error.substr(error.rfind('/') + 1), "missing.png");
}

TEST_F(HttpTransportTest, OversizedBodiesFailAndCancelledRequestsStaySilent) {
    HttpClient client;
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

    int calls = 0;
    LoadTransport::Callbacks callbacks;
    callbacks.done = [&](std::vector<uint8_t>) { ++calls; };
    callbacks.fail = [&](const std::string&) { ++calls; };
    uint64_t handle = small.start(url("/files/f1.bin"), callbacks);
    small.cancel(handle);
    for (int i = 0; i < 50; ++i) {
        client.wait(2);
        small.poll();
    }
    EXPECT_EQ(calls, 0) << "a cancelled request must report nothing";
}

}  // namespace
}  // namespace rt
