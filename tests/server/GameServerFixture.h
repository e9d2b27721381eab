// Header only: the test program is made of *Test.cpp files alone.
// Starts quillmere-server in development mode on a free loopback port, with fresh data and a content
// folder holding the compiled data files and a small town-object file, and drives it through the
// game-server link (DatabaseService on a real remote object, a manual frame ticker for the retries)
// and through the server's test destination.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "StartingLand.h"
#include "com/tarnwick/core/FrameTicker.h"
#include "com/tarnwick/core/SingletonRegistry.h"
#include "qlm/QLMConfig.h"
#include "qlm/persist/RemoteUser.h"
#include "qlm/services/DatabaseService.h"
#include "qlm/services/GameOperations.h"
#include "qlm/services/RemoteObjectEndpoint.h"
#include "runtime/amf/AmfCodec.h"
#include "runtime/net/HttpClient.h"
#include "runtime/net/LocalServerProcess.h"
#include "runtime/remoting/ChannelSet.h"
#include "runtime/remoting/FaultEvent.h"
#include "runtime/remoting/RemoteObject.h"
#include "runtime/remoting/ResultEvent.h"
#include "support/NetworkWaits.h"
#include "support/RecordingLinkPopups.h"
#include "support/TestServer.h"

namespace qlmtest {

// Town objects for the tests: a gold house (2 x 2), a rose fountain, a beacon with two posts, and a
// statue that needs table level 5.
inline constexpr const char* TOWN_OBJECTS = R"(<TileType id="object" source="TERRAIN_SWF">
  <IsoTile internalId="cottage" displayName="COTTAGE" level="1" cost="300" premium="no" appeal="20" xp="15" seconds="0" width="2" depth="2" subgroups="building"/>
  <IsoTile internalId="fountain" displayName="FOUNTAIN" level="1" cost="4" premium="yes" appeal="40" xp="30" seconds="600" width="1" depth="1" skipCost="3" subgroups="decoration"/>
  <IsoTile internalId="teapotHouse" displayName="TEAPOT" level="1" cost="0" premium="no" appeal="150" xp="5" seconds="0" width="2" depth="2" friends="2" subgroups="beacon"/>
  <IsoTile internalId="statue" displayName="STATUE" level="6" cost="200" premium="no" appeal="10" xp="10" seconds="0" lockedCost="6" subgroups="decoration"/>
</TileType>)";

class GameServerFixture : public ::testing::Test {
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
        auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        _dir =
            fs::path(::testing::TempDir()) / ("qlm-game-" + std::to_string(::getpid()) + "-" + info->name());
        fs::remove_all(_dir);
        fs::create_directories(_dir / "content" / "xml");
        // The compiled content when it is built (found through its asset map), else the sources.
        fs::path built = fs::path(binaryDir()) / "content";
        if (fs::exists(built / "asset_map.json")) {
            fs::copy(built / "asset_map.json", _dir / "content" / "asset_map.json");
            for (auto& e : fs::directory_iterator(built / "xml"))
                if (e.is_regular_file()) fs::copy(e.path(), _dir / "content" / "xml" / e.path().filename());
        } else {
            built = fs::path(sourceDir()) / "content";
            for (auto& e : fs::directory_iterator(built / "xml"))
                if (e.is_regular_file()) fs::copy(e.path(), _dir / "content" / "xml" / e.path().filename());
        }
        // The quest scripts, whose tasks the server prices.
        if (fs::exists(built / "xml" / "script"))
            fs::copy(built / "xml" / "script", _dir / "content" / "xml" / "script",
                     fs::copy_options::recursive);
        // The town objects of these tests stand in for the shipped ones, under the name the map gives.
        std::ofstream(contentFile("xml/iso_objects.xml")) << TOWN_OBJECTS;
        std::string binary = binaryDir() + "/server/quillmere-server";
        ASSERT_TRUE(fs::exists(binary)) << "fixture: no server binary at " << binary;
        startServer();
        _http = std::make_unique<rt::HttpClient>([this] { return _nowMs; });

        std::vector<std::string> ops(qlm::services::GameOperations::ALL.begin(),
                                     qlm::services::GameOperations::ALL.end());
        _gameRemote =
            std::make_unique<rt::RemoteObject>(std::string(qlm::services::GameOperations::DESTINATION), ops);
        _endpoint = std::make_unique<qlm::services::RemoteObjectEndpoint>(*_gameRemote, *_http);
        _endpoint->setChannels({{"qlm-amf", _url}});

        _control = std::make_unique<rt::RemoteObject>(
            "qlmTest", std::vector<std::string>{"issueSession", "injectStatus", "clearInjected",
                                                "receivedCalls", "clearReceived", "recordShareRedemption",
                                                "recordPurchase", "setSale", "advanceClock", "setVersion",
                                                "userState", "befriend", "seedTown", "actAs", "answerHelp"});
        connectControl();
        _controlSubs.push_back(_control->addEventListener(rt::ResultEvent::RESULT, [this](rt::Event& e) {
            _controlAnswer = static_cast<rt::ResultEvent&>(e).result();
        }));
        _controlSubs.push_back(_control->addEventListener(rt::FaultEvent::FAULT, [this](rt::Event& e) {
            _controlFault = static_cast<rt::FaultEvent&>(e).fault().message();
        }));
    }

    void TearDown() override {
        tarnwick::core::SingletonRegistry::resetAll();
        _controlSubs.clear();
        _control.reset();
        _controlChannels.reset();
        _endpoint.reset();
        _gameRemote.reset();
        _http.reset();
        if (_server) _server->stop();
        std::error_code ec;
        std::filesystem::remove_all(_dir, ec);
    }

    // The file of the test content that holds a data file (the asset map may rename it).
    std::filesystem::path contentFile(const std::string& logical) const {
        std::string name = logical;
        if (std::ifstream map{_dir / "content" / "asset_map.json"}) {
            auto j = nlohmann::json::parse(map, nullptr, false);
            if (j.is_object() && j.contains(logical) && j[logical].is_string())
                name = j[logical].get<std::string>();
        }
        return _dir / "content" / name;
    }

    // Arguments the next start of the server gets beside its folders.
    std::vector<std::string> _serverArgs;
    // Starts the development server on the test's data and content, the store kept from a run before.
    void startServer() {
        auto o = qlmtest::serverOptions();
        o.binary = binaryDir() + "/server/quillmere-server";
        o.args = {"--dev", "--data", (_dir / "data").string(), "--content", (_dir / "content").string()};
        o.args.insert(o.args.end(), _serverArgs.begin(), _serverArgs.end());
        _server = qlmtest::startServer(o);
        _url = _server->baseUrl() + "/qlm-service/amf";
    }
    void connectControl() {
        _controlChannels = std::make_shared<rt::ChannelSet>(*_http);
        _controlChannels->addChannel("control", _url);
        _control->setChannelSet(_controlChannels);
    }
    // Stops the server, lets `change` edit its content or store, and starts it again on them; the
    // link and the control object then talk to the new process. Sign in again afterwards.
    template <class Change>
    void restartServer(Change change) {
        _server->stop();
        change();
        startServer();
        _endpoint->setChannels({{"qlm-amf", _url}});
        connectControl();
    }

    qlm::services::DatabaseService& link(const std::string& platform = "FACEBOOK") {
        auto& db = qlm::services::DatabaseService::instance();
        qlm::services::DatabaseService::Hooks hooks;
        hooks.platform = [platform] { return platform; };
        db.setHooks(hooks);
        db.setPopups(&popups);
        db.init(*_endpoint, &ticker);
        qlm::QLMConfig::DEBUG_MODE = false;  // the link's trace lines would flood the test output
        return db;
    }

    // Moves the transport and the retry clock on until `done` holds, a bounded number of rounds.
    template <class Pred>
    bool pollUntil(Pred done, int rounds = qlmtest::NETWORK_ROUNDS) {
        for (int i = 0; i < rounds && !done(); ++i) {
            _http->wait(5);
            _http->poll();
            if (qlm::services::DatabaseService::exists() &&
                qlm::services::DatabaseService::instance().scheduledRetries() > 0)
                ticker.advance(500);
        }
        return done();
    }

    rt::Value control(const std::string& op, std::vector<rt::Value> args = {}) {
        _controlAnswer.reset();
        _controlFault.clear();
        _control->getOperation(op)->send(std::move(args));
        bool answered = pollUntil([&] { return _controlAnswer.has_value() || !_controlFault.empty(); });
        EXPECT_TRUE(answered) << "fixture: no answer to " << op;
        EXPECT_EQ(_controlFault, "") << op;
        return _controlAnswer.value_or(rt::Value());
    }

    // Installs a fault rule of the server ("operation=action[:argument][*count]").
    void setFault(const std::string& rule) {
        rt::HttpClient plain;
        rt::HttpRequest req;
        req.method = "POST";
        req.url = _server->baseUrl() + "/control/faults";
        req.body.assign(rule.begin(), rule.end());
        int status = 0;
        plain.send(req, [&](const rt::HttpResponse& r) { status = r.ok() ? r.status : -1; });
        for (int i = 0; i < qlmtest::NETWORK_ROUNDS && status == 0; ++i) {
            plain.wait(5);
            plain.poll();
        }
        ASSERT_EQ(status, 200) << "fixture: the fault rule " << rule << " was not taken";
    }

    // One call through the link: its result, or undefined when it never reached its callback.
    struct Answer {
        rt::Value result;
        std::vector<rt::Value> args;
        int calls = 0;
    };
    Answer call(const std::string& name, std::vector<rt::Value> args = {}) {
        Answer a;
        auto& db = qlm::services::DatabaseService::instance();
        db.call(
            name,
            [&a](const rt::Value& r, const qlm::services::DatabaseOperation& op) {
                ++a.calls;
                a.result = r;
                a.args = op.arguments;
            },
            std::move(args));
        bool done = pollUntil([&] { return a.calls > 0; });
        EXPECT_TRUE(done) << name << " never reached its callback";
        return a;
    }

    static std::string codeOf(const Answer& a) {
        return qlm::services::DatabaseService::errorCodeOf(a.result);
    }
    // The player's figures as the server holds them, and the whole state as bytes for comparing.
    qlm::persist::RemoteUser figures(double userId) {
        return rt::fromValue<qlm::persist::RemoteUser>(control("userState", {userId}));
    }
    static int held(const qlm::persist::RemoteUser& u, const std::string& itemId) {
        for (auto& e : u.items)
            if (e.item && e.item->internalId == itemId) return e.quantity;
        return 0;
    }
    // The satchel as item id and count, for comparing two states of it.
    static std::map<std::string, int> satchel(const qlm::persist::RemoteUser& u) {
        std::map<std::string, int> out;
        for (auto& e : u.items)
            if (e.item) out[e.item->internalId] = e.quantity;
        return out;
    }
    rt::Bytes stateOf(double userId) { return rt::AmfCodec::encode(control("userState", {userId})); }
    // The first chapter's landmark earned: the quest that awards it recorded as completed, without
    // its rewards, so that the shop's free landmark may be placed once.
    void earnTheFirstLandmark(double userId) {
        control("seedTown", {userId, rt::Value::array(), rt::Value::array(), rt::Value(), rt::Value::object(),
                             rt::Value::object({{"completedQuests", rt::Value::array({"complete_c1s4"})}})});
    }

    // A fresh platform session and the login with it; the player's id.
    double signIn(const std::string& account = "acct-1", const std::string& socialId = "",
                  const std::string& name = "Ada Lovelace") {
        rt::Value session = control(
            "issueSession", {account, socialId.empty() ? rt::Value::null() : rt::Value(socialId), name});
        Answer login = call("login", {session.get("sessionKey"), session.get("nonce"), "FACEBOOK"});
        EXPECT_EQ(qlm::services::DatabaseService::errorCodeOf(login.result), "NONE");
        qlm::QLMConfig::SERVER_VERSION = qlm::services::DatabaseService::statusOf(login.result)->getVersion();
        return login.result.get("data").get("id").toNumber();
    }

    std::filesystem::path _dir;
    std::unique_ptr<rt::LocalServerProcess> _server;
    int64_t _nowMs = 1000;
    std::unique_ptr<rt::HttpClient> _http;
    std::string _url;
    std::unique_ptr<rt::RemoteObject> _gameRemote;
    std::unique_ptr<qlm::services::RemoteObjectEndpoint> _endpoint;
    std::shared_ptr<rt::ChannelSet> _controlChannels;
    std::unique_ptr<rt::RemoteObject> _control;
    std::vector<rt::Subscription> _controlSubs;
    std::optional<rt::Value> _controlAnswer;
    std::string _controlFault;
    tarnwick::core::ManualFrameTicker ticker;
    RecordingLinkPopups popups;
};

}  // namespace qlmtest
