/*
 * Runs the development server as a process of its own and checks it from outside over loopback:
 * refused input, static and mapped files, the call log, fault rules, restarts and crowds of
 * connections. Tests that need other options stop the fixture's server and put a new one in
 * _server before they send anything more. Remote calls end in _results or _faults, so a test polls
 * until the expected number has arrived and does not rely on their order. The last tests drive the
 * server process class directly, without the fixture's server.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <latch>
#include <nlohmann/json.hpp>
#include <set>
#include <thread>

#include "RawPeer.h"
#include "ServerFixture.h"
#include "runtime/remoting/AcknowledgeMessage.h"
#include "runtime/remoting/AmfPacket.h"
#include "support/TempFolder.h"

namespace qlmtest {
namespace {

class DevServerTest : public ServerFixture {};

TEST_F(DevServerTest, MalformedRequestsGetAnAmfErrorMessage) {
    struct Row {
        const char* name;
        std::string body;
    };
    // The truncated packet needs its explicit length, as it starts with a zero byte and would
    // otherwise become an empty string. Of the literal's 12 bytes 10 are kept: version 3, no
    // headers, one body, a target announced as 4 characters long, and then just "nu".
    const Row rows[] = {
        {"garbage", "not amf at all"},
        {"truncated packet", std::string("\x00\x03\x00\x00\x00\x01\x00\x04null", 10)},
        {"empty body", ""},
    };
    for (const char* path : {"/qlm-service/amf", "/p/flex/amf", "/p/flex/amf/secure"}) {
        for (auto& row : rows) {
            SCOPED_TRACE(std::string(path) + ": " + row.name);
            rt::HttpResponse r = request("POST", path, row.body, "application/x-amf");
            ASSERT_TRUE(r.ok()) << r.errorMessage;
            // The refusal is itself a well-formed packet with one body, so a client can decode it
            // like any other answer.
            rt::AmfPacket p = rt::AmfPacket::decode(r.body);
            ASSERT_EQ(p.bodies.size(), 1u);
            ASSERT_TRUE(rt::ErrorMessage::isError(p.bodies[0].value));
            EXPECT_EQ(rt::ErrorMessage::fromValue(p.bodies[0].value).faultCode, "Server.Decode.Failed");
        }
    }
    // A body too large to hold is refused before it is read.
    rt::HttpResponse huge =
        request("POST", "/qlm-service/amf", std::string((size_t(16) << 20) + 1, 'x'), "application/x-amf");
    // The body is 16,777,217 bytes long, one more than 16 << 20.
    EXPECT_EQ(huge.status, 413);
    // Still serving afterwards.
    makeRemote({{"qlm-amf", amfUrl()}});
    // A normal call after the refused ones shows that none of them took the server down.
    _remote->getOperation("echo")->send({rt::Value(1)});
    ASSERT_TRUE(pollUntil([&] { return !_results.empty(); }));
}

TEST_F(DevServerTest, StaticFilesStayInsideTheContentFolder) {
    std::filesystem::create_directories(_dir / "content" / "xml");
    std::ofstream(_dir / "content" / "xml" / "config.xml") << "<config/>";
    std::ofstream(_dir / "secret.txt") << "outside";
    // The link lies inside the content folder and its target outside, so a check of the path's
    // text alone would let it through.
    std::filesystem::create_symlink(_dir / "secret.txt", _dir / "content" / "link.txt");
    struct Row {
        const char* path;
        int status;
    };
    // %2e%2e is an encoded "..". The first such path climbs from content to the folder that holds
    // secret.txt, and the second climbs two levels from xml to the same place. /xml is a folder
    // and gets 404 like a missing file.
    const Row rows[] = {
        {"/xml/config.xml", 200},    {"/xml/missing.xml", 404},
        {"/%2e%2e/secret.txt", 404}, {"/xml/%2e%2e/%2e%2e/secret.txt", 404},
        {"/link.txt", 404},          {"/xml", 404},
    };
    for (auto& row : rows) {
        SCOPED_TRACE(row.path);
        rt::HttpResponse r = request("GET", row.path);
        EXPECT_EQ(r.status, row.status);
        if (row.status == 200) {
            EXPECT_EQ(r.text(), "<config/>");
        }
        // The body is searched whatever the status, so the outside text would also be noticed in
        // an error answer.
        EXPECT_EQ(r.text().find("outside"), std::string::npos);
    }
}

TEST_F(DevServerTest, ALogicalPathIsServedThroughTheAssetMapAndStaysInsideTheFolder) {
    namespace fs = std::filesystem;
    fs::create_directories(_dir / "content" / "static" / "icons");
    // The picture exists on disk under its versioned name alone, so a 200 for
    // /static/icons/map.png has to come through the map.
    std::ofstream(_dir / "content" / "static" / "icons" / "map_0123456789.png") << "picture";
    std::ofstream(_dir / "secret.txt") << "outside";
    // One entry is good, one points out of the content folder and one is a number where a path
    // belongs. /static/none.png, asked for below, is neither in the map nor on disk.
    std::ofstream(_dir / "content" / "asset_map.json")
        << R"({"static/icons/map.png": "static/icons/map_0123456789.png", "leak.png": "../secret.txt",
               "odd.png": 7})";
    struct Row {
        const char* path;
        int status;
    } rows[] = {
        {"/static/icons/map.png", 200}, {"/leak.png", 404}, {"/odd.png", 404}, {"/static/none.png", 404}};
    for (auto& row : rows) {
        SCOPED_TRACE(row.path);
        rt::HttpResponse r = request("GET", row.path);
        EXPECT_EQ(r.status, row.status);
        if (row.status == 200) {
            EXPECT_EQ(r.text(), "picture");
        }
        EXPECT_EQ(r.text().find("outside"), std::string::npos);
    }
}

TEST_F(DevServerTest, CallsAreLoggedAndFaultRulesAreChecked) {
    makeRemote({{"qlm-amf", amfUrl()}});
    _remote->getOperation("echo")->send({rt::Value(1)});
    _remote->getOperation("notOnServer")->send({});
    // Counts both lists together, because the test is about the log and not about which way each
    // call ends.
    ASSERT_TRUE(pollUntil([&] { return _results.size() + _faults.size() == 2; }));
    auto calls = nlohmann::json::parse(request("GET", "/control/calls").text());
    ASSERT_EQ(calls.size(), 2u);
    std::set<std::string> seen;  // the two calls travel side by side, so either may come first
    for (auto& c : calls)
        seen.insert(c["destination"].get<std::string>() + "." + c["operation"].get<std::string>());
    EXPECT_EQ(seen, (std::set<std::string>{"qlmService.echo", "qlmService.notOnServer"}));

    // In turn: no "=", no operation name, an unknown action, a delay that is no number, and a
    // count of zero.
    for (const char* bad : {"echo", "=drop", "echo=explode", "echo=delay:x", "echo=drop*0"}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(request("POST", "/control/faults", bad).status, 400);
    }
    EXPECT_TRUE(request("DELETE", "/control/calls").ok());
    // A cleared log is still a JSON list, so a reader can parse it without a special case.
    EXPECT_EQ(request("GET", "/control/calls").text(), "[]");
}

TEST_F(DevServerTest, StateSurvivesARestartAndSigtermStopsCleanly) {
    makeRemote({{"qlm-amf", amfUrl()}});
    _remote->getOperation("echo")->send({rt::Value(1)});
    ASSERT_TRUE(pollUntil([&] { return !_results.empty(); }));
    // stop() hands back the raw wait status. WIFEXITED has to hold before WEXITSTATUS means
    // anything, and it tells an exit of the server's own from a death by signal.
    int status = _server->stop();
    ASSERT_TRUE(WIFEXITED(status)) << "the server did not exit by itself on SIGTERM";
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_TRUE(std::filesystem::exists(_dir / "data" / "quillmere-server.sqlite"));

    auto o = qlmtest::serverOptions();
    o.binary = serverBinary();
    // The new process gets the data folder of the first one, which is what carries the log over.
    o.args = {"--data", (_dir / "data").string()};
    _server = qlmtest::startServer(o);
    auto calls = nlohmann::json::parse(request("GET", "/control/calls").text());
    // The one echo call was made before the stop, so the new process can know of it just from the
    // folder.
    EXPECT_EQ(calls.size(), 1u);
}

// Clients that open connections and send nothing, or the start of a request and then no more, take
// no worker from a normal call: it is answered while they all still hold their connections.
TEST_F(DevServerTest, SlowAndIdleClientsDoNotStarveANormalCall) {
    const int port = _server->port();
    std::vector<std::unique_ptr<RawPeer>> idle, slow;
    for (int i = 0; i < 1000; ++i) {
        // The peers are kept in the vectors so that their connections stay open until the test
        // ends.
        idle.push_back(std::make_unique<RawPeer>(port));
        ASSERT_TRUE(idle.back()->connected()) << "fixture: idle connection " << i;
    }
    for (int i = 0; i < 300; ++i) {
        slow.push_back(std::make_unique<RawPeer>(port));
        // The blank line that ends the headers is left out, so the server has to go on waiting for
        // the rest of the request.
        ASSERT_TRUE(slow.back()->send("POST /qlm-service/amf HTTP/1.1\r\nHost: 127.0.0.1\r\n"))
            << "fixture: slow connection " << i;
    }
    // A header line more on each, as a client does that sends one every few seconds.
    for (auto& s : slow) s->send("X-Slow: 1\r\n");
    // Opened after the 1,300 others, so a server that gave each connection a worker until it
    // finished would reach this one last.
    RawPeer normal(port);
    ASSERT_TRUE(
        normal.send(RawPeer::post("/qlm-service/amf", RawPeer::amfCall("qlmService", "getCurrentTime", {}))));
    RawPeer::Answer answer = normal.read();
    ASSERT_EQ(answer.status, 200) << "no answer while slow and idle clients hold their connections";
    EXPECT_TRUE(rt::AcknowledgeMessage::isAcknowledge(RawPeer::messageOf(answer)));
}

// More idle and trickling clients than the server keeps connections for (4096): the least recently
// active make room, so a normal call is still answered, and the server keeps serving once they go.
TEST_F(DevServerTest, ClientsBeyondTheConnectionBoundDoNotKeepANormalCallOut) {
    // Together 4,396 connections, 300 more than the server keeps.
    constexpr int BOUND = 4096, BEYOND = 300;
    const int port = _server->port();
    std::vector<std::unique_ptr<RawPeer>> holders;
    for (int i = 0; i < BOUND + BEYOND; ++i) {
        holders.push_back(std::make_unique<RawPeer>(port));
        ASSERT_TRUE(holders.back()->connected()) << "fixture: connection " << i;
        // Every third client starts a request (i = 0, 3, 6 and so on) and the others stay silent,
        // so both kinds are among those that have to make room.
        if (i % 3 == 0) holders.back()->send("POST /qlm-service/amf HTTP/1.1\r\nHost: 127.0.0.1\r\n");
    }
    // Each call opens a connection of its own, so the first one arrives while the server is
    // already at its bound.
    auto call = [port] {
        RawPeer normal(port);
        normal.send(RawPeer::post("/qlm-service/amf", RawPeer::amfCall("qlmService", "getCurrentTime", {})));
        return normal.read();
    };
    RawPeer::Answer answer = call();
    ASSERT_EQ(answer.status, 200) << "no answer past the connection bound";
    EXPECT_TRUE(rt::AcknowledgeMessage::isAcknowledge(RawPeer::messageOf(answer)));
    // Lets the holders go in one burst. The next call shows that the server gets over this too.
    holders.clear();
    EXPECT_EQ(call().status, 200) << "the server serves on after the connections beyond its bound";
}

// Servers started at the same moment on one fresh data folder (a player opening the game twice) each
// bring the folder up to date or wait for the other, and all serve.
TEST_F(DevServerTest, ServersStartedTogetherOnOneFreshDataFolderAllServe) {
    constexpr int SERVERS = 3;
    const std::string data = (_dir / "shared-data").string();
    // Counts servers that are either up or have failed, so the main thread goes on once the
    // outcome of each start is known.
    std::latch started(SERVERS);
    // Keeps each server running until the main thread has sent its requests.
    std::latch checked(1);
    // A port of 0 means that the server did not start, and a status of -1 that it was not stopped.
    // The vectors have their full size before the threads begin, so each thread writes its own
    // elements without a lock.
    std::vector<int> ports(SERVERS, 0), statuses(SERVERS, -1);
    std::vector<std::string> errors(SERVERS);
    std::vector<std::thread> threads;
    // Each server is stopped by the thread that started it (a child goes when its starter ends).
    for (int i = 0; i < SERVERS; ++i)
        threads.emplace_back([&, i] {
            // An exception that left the thread's function would end the whole test program, so it
            // is turned into a text that the main thread reports.
            try {
                auto o = qlmtest::serverOptions();
                o.binary = serverBinary();
                o.args = {"--data", data};
                rt::LocalServerProcess server(o);
                ports[size_t(i)] = server.port();
                started.count_down();
                // The server is a local of this thread and would go at the end of the block, so
                // the thread waits here while it is being asked.
                checked.wait();
                statuses[size_t(i)] = server.stop();
            } catch (const std::exception& e) {
                errors[size_t(i)] = e.what();
                // A failed start counts too. Without this the main thread would wait at the latch
                // for good.
                started.count_down();
            }
        });
    started.wait();
    for (int i = 0; i < SERVERS; ++i) {
        SCOPED_TRACE("server " + std::to_string(i));
        EXPECT_EQ(errors[size_t(i)], "");
        // This server's failure was reported by the line above, and there is no port to ask.
        if (!ports[size_t(i)]) continue;
        rt::HttpClient plain;
        rt::HttpRequest req;
        req.url = "http://127.0.0.1:" + std::to_string(ports[size_t(i)]) + "/control/calls";
        std::optional<rt::HttpResponse> got;
        plain.send(req, [&](const rt::HttpResponse& r) { got = r; });
        for (int round = 0; round < qlmtest::NETWORK_ROUNDS && !got; ++round) {
            plain.wait(5);
            plain.poll();
        }
        ASSERT_TRUE(got.has_value());
        EXPECT_EQ(got->status, 200);
    }
    // Has to come before the joins, because the threads wait for this latch before they stop their
    // servers.
    checked.count_down();
    for (auto& t : threads) t.join();
    for (int i = 0; i < SERVERS; ++i) {
        // A server that did not start has no exit status to look at.
        if (!errors[size_t(i)].empty()) continue;
        SCOPED_TRACE("server " + std::to_string(i));
        ASSERT_TRUE(WIFEXITED(statuses[size_t(i)]));
        EXPECT_EQ(WEXITSTATUS(statuses[size_t(i)]), 0);
    }
}

// The compiled content is served as the loader asks for it: the asset map at its logical path, then
// each file under the versioned path the map gives. Without --content the server serves the content
// compiled in its own build tree.
TEST_F(DevServerTest, ServesTheCompiledContentThroughItsAssetMap) {
    const std::filesystem::path built = std::filesystem::path(QLM_BINARY_DIR) / "content";
    ASSERT_TRUE(std::filesystem::exists(built / "asset_map.json")) << "fixture: no compiled content";
    for (bool named : {true, false}) {
        SCOPED_TRACE(named ? "--content given" : "default content folder");
        // Stops the fixture's server in the first round and the one from the first round in the
        // second.
        _server->stop();
        auto o = qlmtest::serverOptions();
        o.binary = serverBinary();
        if (named) o.args = {"--content", built.string()};
        _server = qlmtest::startServer(o);
        rt::HttpResponse map = request("GET", "/asset_map.json");
        ASSERT_EQ(map.status, 200);
        // With false as the last argument, text that is not JSON gives a discarded value instead
        // of an exception, and the next check reports it.
        auto json = nlohmann::json::parse(map.text(), nullptr, false);
        ASSERT_TRUE(json.is_object());
        for (const char* logical : {"xml/asset_manifest.xml", "xml/en-us/strings.xml", "xml/config.xml"}) {
            ASSERT_TRUE(json.contains(logical)) << logical;
            std::string versioned = json[logical].get<std::string>();
            rt::HttpResponse file = request("GET", "/" + versioned);
            ASSERT_EQ(file.status, 200) << versioned;
            // Read in binary mode, so that the comparison is byte for byte on any platform.
            std::ifstream in(built / versioned, std::ios::binary);
            std::string expected((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            EXPECT_EQ(file.text(), expected) << versioned;
        }
    }
}

TEST_F(DevServerTest, AContentPathFailsAsItsRuleSaysForItsCountThenServesAgain) {
    std::ofstream(_dir / "content" / "asset_map.json") << "{}";
    struct Row {
        const char* rule;
        rt::HttpErrorKind error;
        int status;
    };
    // The rows differ in how far the answer gets: "empty" breaks off before any status (0),
    // "close" delivers the status 200 and then fails the transfer, "error" is a complete answer
    // with a bad status, and "delay" is just late and succeeds.
    const Row rows[] = {
        {"/asset_map.json=empty*2", rt::HttpErrorKind::Transfer, 0},
        {"/asset_map.json=close*2", rt::HttpErrorKind::Transfer, 200},
        {"/asset_map.json=error:500*2", rt::HttpErrorKind::HttpStatus, 500},
        {"/asset_map.json=delay:50*2", rt::HttpErrorKind::None, 200},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.rule);
        setFault(row.rule);
        // Another path is not touched by the rule.
        std::ofstream(_dir / "content" / "other.json") << "[]";
        EXPECT_EQ(request("GET", "/other.json").text(), "[]");
        // Two requests use up the rule's *2.
        for (int i = 0; i < 2; ++i) {
            rt::HttpResponse r = request("GET", "/asset_map.json");
            EXPECT_EQ(r.error, row.error) << r.errorMessage;
            EXPECT_EQ(r.status, row.status);
            if (row.error == rt::HttpErrorKind::None) {
                EXPECT_EQ(r.text(), "{}");
            }
        }
        // The third request finds the rule spent. It also shows that the next row starts with no
        // rule left over.
        rt::HttpResponse after = request("GET", "/asset_map.json");
        EXPECT_TRUE(after.ok()) << after.errorMessage;
        EXPECT_EQ(after.text(), "{}");
    }
    // For a path the error has to be an HTTP status: a fault code such as Server.Down, which fits
    // an operation, is refused here, and so is 5000.
    for (const char* bad : {"/asset_map.json=lose", "/asset_map.json=error:Server.Down", "/a=error:5000"}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(request("POST", "/control/faults", bad).status, 400);
    }
}

TEST_F(DevServerTest, FaultRulesFromTheCommandLine) {
    // The rule is given at start-up, so the fixture's running server cannot be used.
    _server->stop();
    auto o = qlmtest::serverOptions();
    o.binary = serverBinary();
    o.args = {"--fault", "echo=error:Server.FromCli*1"};
    _server = qlmtest::startServer(o);
    makeRemote({{"qlm-amf", amfUrl()}});
    _remote->getOperation("echo")->send({rt::Value(1)});
    _remote->getOperation("echo")->send({rt::Value(2)});
    // The two calls may arrive in either order, so the test counts one fault and one result and
    // does not say which call got which.
    ASSERT_TRUE(pollUntil([&] { return _results.size() + _faults.size() == 2; }));
    ASSERT_EQ(_faults.size(), 1u);
    EXPECT_EQ(_faults[0].second.faultCode, "Server.FromCli");
    EXPECT_EQ(_results.size(), 1u);
}

TEST(LocalServerProcess, ConfiguredHostIsUsedAsItIs) {
    // Stays null while a host is configured. It is filled when hostFor starts a server, and the
    // caller then owns that process.
    std::unique_ptr<rt::LocalServerProcess> started;
    EXPECT_EQ(rt::LocalServerProcess::hostFor("game.example.com", started, {}), "game.example.com");
    EXPECT_FALSE(started);
    auto o = qlmtest::serverOptions();
    o.binary = ServerFixture::serverBinary();
    // An empty host is the case that starts a server. The result is the loopback address with the
    // port that server chose.
    std::string host = rt::LocalServerProcess::hostFor("", started, o);
    ASSERT_TRUE(started);
    EXPECT_EQ(host, "127.0.0.1:" + std::to_string(started->port()));
}

TEST(LocalServerProcess, AStopAskedForDuringStartUpAbandonsItAndTheServer) {
    qlmtest::TempFolder data;
    auto o = qlmtest::serverOptions();
    o.binary = ServerFixture::serverBinary();
    o.args = {"--data", data.path().string()};
    int asked = 0;
    // The first question is answered with no (1 > 1 is false) and the second with yes (2 > 1).
    o.stopRequested = [&asked] { return ++asked > 1; };  // the child is running by the second question
    try {
        rt::LocalServerProcess server(o);
        ADD_FAILURE() << "the start went on after the stop";
    } catch (const std::runtime_error& e) {
        // Other failed starts throw the same type, so the message is what shows that the stop was
        // the reason.
        EXPECT_NE(std::string(e.what()).find("stopped"), std::string::npos) << e.what();
    }
    // Two questions and no third: the start is given up at the first yes.
    EXPECT_EQ(asked, 2);
}

TEST(LocalServerProcess, AProgramThatPrintsNoPortFailsToStart) {
    auto o = qlmtest::serverOptions();
    // This program runs and ends without printing anything, while the path further down cannot be
    // run at all. Both have to end in the same exception.
    o.binary = "/bin/true";
    // The braces matter: with round ones the statement would declare a new variable named o and
    // not start a server from these options.
    EXPECT_THROW(rt::LocalServerProcess{o}, std::runtime_error);
    o.binary = "/no/such/program";
    EXPECT_THROW(rt::LocalServerProcess{o}, std::runtime_error);
}

}  // namespace
}  // namespace qlmtest
