// Header only: the test program is made of *Test.cpp files alone.
// Starts quillmere-server (not in development mode) on a free loopback port with fresh data and a
// content folder holding the compiled data files and the store items, and gives the platform facade
// a client connected to it (on a manual frame ticker for the retries), a remote object for the game
// server's "login", and plain HTTP for the control routes and the social stand-in's back end.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "com/halcyra/platform/P2.h"
#include "com/tarnwick/core/FrameTicker.h"
#include "com/tarnwick/core/SingletonRegistry.h"
#include "com/tarnwick/debug/TraceLog.h"
#include "qlm/persist/RecordAliases.h"
#include "qlm/services/DatabaseService.h"
#include "runtime/net/HttpClient.h"
#include "runtime/net/LocalServerProcess.h"
#include "runtime/remoting/ChannelSet.h"
#include "runtime/remoting/FaultEvent.h"
#include "runtime/remoting/RemoteObject.h"
#include "runtime/remoting/ResultEvent.h"
#include "server/LinkHeaders.h"
#include "support/NetworkWaits.h"
#include "support/TestServer.h"

namespace qlmtest {

class PlatformServerFixture : public ::testing::Test {
protected:
    static std::string binaryDir() {
        const char* env = std::getenv("QLM_BINARY_DIR");
        return env && *env ? env : QLM_BINARY_DIR;
    }
    static std::string sourceDir() {
        const char* env = std::getenv("QLM_SOURCE_DIR");
        return env && *env ? env : QLM_SOURCE_DIR;
    }

    void SetUp() override {
        namespace fs = std::filesystem;
        tarnwick::core::SingletonRegistry::resetAll();
        qlm::persist::registerRecordAliases();
        tarnwick::debug::TraceLog::setSink([this](const std::string& line) { traced.push_back(line); });
        auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        _dir = fs::path(::testing::TempDir()) /
               ("qlm-platform-" + std::to_string(::getpid()) + "-" + info->name());
        fs::remove_all(_dir);
        fs::create_directories(_dir / "content" / "xml");
        fs::create_directories(_dir / "content" / "platform");
        fs::path built = fs::path(binaryDir()) / "content";
        fs::path xml = fs::exists(built / "xml" / "levels.xml") ? built / "xml"
                                                                : fs::path(sourceDir()) / "content" / "xml";
        for (auto& e : fs::directory_iterator(xml))
            if (e.is_regular_file()) fs::copy(e.path(), _dir / "content" / "xml" / e.path().filename());
        fs::copy(fs::path(sourceDir()) / "content" / "platform" / "store_items.json",
                 _dir / "content" / "platform" / "store_items.json");
        auto o = qlmtest::serverOptions();
        o.binary = binaryDir() + "/server/quillmere-server";
        o.args = {"--data", (_dir / "data").string(), "--content", (_dir / "content").string()};
        ASSERT_TRUE(fs::exists(o.binary)) << "fixture: no server binary at " << o.binary;
        _server = qlmtest::startServer(o);
        http = std::make_unique<rt::HttpClient>([this] { return nowMs; });
        newClient();
    }

    void TearDown() override {
        tarnwick::core::SingletonRegistry::resetAll();
        _gameSubs.clear();
        _game.reset();
        http.reset();
        if (_server) _server->stop();
        tarnwick::debug::TraceLog::setSink({});
        std::error_code ec;
        std::filesystem::remove_all(_dir, ec);
    }

    std::string host() const { return "127.0.0.1:" + std::to_string(_server->port()); }
    int port() const { return _server->port(); }
    halcyra::platform::P2& p2() { return halcyra::platform::P2::instance(); }

    // A fresh platform client for the facade, connected as the mobile shell does (a restart).
    void newClient() {
        p2().setClient(std::make_shared<halcyra::platform::PlatformClient>(*http, &ticker));
        p2().connect(rt::Value::object({{"platform_host", host()},
                                        {"pl_appId", "25"},
                                        {"environment", 1},
                                        {"container", "android"},
                                        {"disableSecure", true}}));
    }

    // Moves the network and the retry clock on until `done` holds, a bounded number of rounds.
    template <class Pred>
    bool pollUntil(Pred done, int rounds = qlmtest::NETWORK_ROUNDS) {
        for (int i = 0; i < rounds && !done(); ++i) {
            http->wait(5);
            http->poll();
            ticker.advance(0);
        }
        return done();
    }
    template <class T>
    T await(std::optional<T>& slot, const char* what) {
        bool done = pollUntil([&] { return slot.has_value(); });
        EXPECT_TRUE(done) << what << " never answered";
        return slot.value_or(T{});
    }

    // Plain HTTP with the server.
    rt::HttpResponse request(const std::string& method, const std::string& path,
                             const std::string& body = {}) {
        rt::HttpRequest req;
        req.method = method;
        req.url = _server->baseUrl() + path;
        req.body.assign(body.begin(), body.end());
        std::optional<rt::HttpResponse> got;
        http->send(req, [&](const rt::HttpResponse& r) { got = r; });
        pollUntil([&] { return got.has_value(); });
        return got.value_or(rt::HttpResponse{});
    }
    // An access token of a social test user from the social stand-in's back end.
    std::string socialToken(const std::string& userId) {
        auto r = request(
            "POST", "/dev/social/login",
            nlohmann::json{{"userId", userId}, {"permissions", "public_profile,user_friends,email"}}.dump());
        auto j = nlohmann::json::parse(r.text(), nullptr, false);
        EXPECT_TRUE(j.is_object() && j.contains("accessToken")) << r.text();
        return j.is_object() ? j.value("accessToken", "") : "";
    }
    // A call of the game server on one remote object (one client id): its answer, or the fault code
    // as "fault <code>".
    rt::Value gameCall(const std::string& operation, std::vector<rt::Value> args) {
        if (!_game) {
            _game = std::make_unique<rt::RemoteObject>(
                "qlmService",
                std::vector<std::string>{"login", "redeemSilver", "redeemGold", "redeemXp", "redeemToken2"});
            auto set = std::make_shared<rt::ChannelSet>(*http);
            set->addChannel("qlm-amf", _server->baseUrl() + "/qlm-service/amf");
            _game->setChannelSet(set);
            _gameSubs += _game->addEventListener(rt::ResultEvent::RESULT, [this](rt::Event& e) {
                _gameAnswer = static_cast<rt::ResultEvent&>(e).result();
            });
            _gameSubs += _game->addEventListener(rt::FaultEvent::FAULT, [this](rt::Event& e) {
                _gameAnswer = rt::Value("fault " + static_cast<rt::FaultEvent&>(e).fault().faultCode);
            });
        }
        _gameAnswer.reset();
        _game->getOperation(operation)->send(std::move(args), linkHeaders());
        return await(_gameAnswer, operation.c_str());
    }
    // The game server's "login" with these arguments: the code of its answer.
    std::string gameLogin(const rt::Value& key, const rt::Value& nonce) {
        rt::Value answer = gameCall("login", {key, nonce, "ANDROID"});
        return answer.isString() ? answer.asString() : qlm::services::DatabaseService::errorCodeOf(answer);
    }
    // How often the server was asked for an operation.
    int serverCalls(const std::string& operation) {
        auto j = nlohmann::json::parse(request("GET", "/control/calls").text(), nullptr, false);
        int n = 0;
        if (j.is_array())
            for (auto& c : j) n += c.value("operation", "") == operation;
        return n;
    }

    tarnwick::core::ManualFrameTicker ticker;
    int64_t nowMs = 1000;
    std::unique_ptr<rt::HttpClient> http;
    std::vector<std::string> traced;

private:
    std::filesystem::path _dir;
    std::unique_ptr<rt::LocalServerProcess> _server;
    std::unique_ptr<rt::RemoteObject> _game;
    rt::SubscriptionBag _gameSubs;
    std::optional<rt::Value> _gameAnswer;
};

}  // namespace qlmtest
