// One hostile session against a real quillmere-server over the game's own AMF link: a player who
// tries each way of getting something for nothing in a row, with idle and trickling connections held
// open beside the calls. Afterwards every figure is what the server's catalogue, scripts and record
// allow, the server still answers, stops with exit status 0 on SIGTERM, and the sanitizers of the
// test build reported nothing (their log folder stays empty).
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "GameServerFixture.h"
#include "RawPeer.h"
#include "StartingLand.h"
#include "qlm/persist/RemoteUser.h"

namespace qlmtest {
namespace {

namespace fs = std::filesystem;
using qlm::persist::RemoteUser;
using rt::Value;

class HostileSessionEndToEndTest : public GameServerFixture {
protected:
    // The server started again with its sanitizer reports written to files in `_reports`.
    void restartReportingToFiles() {
        fs::create_directories(_reports);
        restartServer([&] {
            for (const char* name : {"ASAN_OPTIONS", "UBSAN_OPTIONS"}) {
                const char* was = std::getenv(name);
                _kept.emplace_back(name, was ? was : "");
                std::string options = was ? was : "";
                if (!options.empty()) options += ":";
                ::setenv(name, (options + "log_path=" + (_reports / "report").string()).c_str(), 1);
            }
        });
        for (auto& [name, value] : _kept) ::setenv(name.c_str(), value.c_str(), 1);
    }
    std::vector<std::string> reports() const {
        std::vector<std::string> out;
        for (auto& e : fs::directory_iterator(_reports)) {
            std::ifstream in(e.path());
            out.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        return out;
    }

    fs::path _reports = fs::temp_directory_path() / ("qlm-hostile-" + std::to_string(::getpid()));
    std::vector<std::pair<std::string, std::string>> _kept;
};

TEST_F(HostileSessionEndToEndTest, NothingForNothingAndTheServerStaysUp) {
    link();
    restartReportingToFiles();
    const int port = _server->port();
    // Idle and trickling connections, held through the whole session.
    std::vector<std::unique_ptr<RawPeer>> holders;
    for (int i = 0; i < 300; ++i) {
        holders.push_back(std::make_unique<RawPeer>(port));
        ASSERT_TRUE(holders.back()->connected()) << "fixture: connection " << i;
        if (i % 2) holders.back()->send("POST /qlm-service/amf HTTP/1.1\r\nHost: 127.0.0.1\r\n");
    }
    double me = signIn("acct-hostile", "4004", "Hal Hostile");
    call("updateUser", {0, 50, 1000, 10, false, false});
    RemoteUser start = figures(me);
    rt::Bytes before = stateOf(me);

    // Every quest completed at once, none played.
    for (const char* quest : {"c1_tutorial_1", "c1intro", "c1s2", "c1build", "c1s3", "complete_c1s4"})
        EXPECT_NE(codeOf(call("completeQuest", {quest})), "NONE") << quest;
    // A locked scene started and completed.
    EXPECT_EQ(codeOf(call("startScene", {"scnfrogpond"})), "NO_SUCH_SCENE");
    EXPECT_EQ(codeOf(call("completeScene", {"scnfrogpond", 150, 300, 7800})), "SCENE_NOT_STARTED");
    // A free landmark not earned, on the starting land.
    EXPECT_EQ(codeOf(call("buyAndPlaceTownTile", {"teapotHouse", land(2), land(2), false, false})),
              "NO_SUCH_ITEM");
    // Land past the grid's last cell.
    EXPECT_NE(codeOf(call("buyAndPlaceTownTile", {"Expansion", 63, 30, false, false})), "NONE");
    EXPECT_EQ(stateOf(me), before) << "a refusal changed the player";

    // The tutorial's scene at once with the greatest figures, then its first play replayed.
    ASSERT_EQ(codeOf(call("startScene", {"scnrabbithole"})), "NONE");
    EXPECT_EQ(codeOf(call("completeScene", {"scnrabbithole", 999999, 999999, 101400})),
              "POINTS_OVER_SCENE_MAX")
        << "a maximal score the moment the scene started";
    auto play = [&](int xp, int gold) {
        ASSERT_EQ(codeOf(call("startScene", {"scnrabbithole"})), "NONE");
        control("advanceClock", {2000.0});
        ASSERT_EQ(codeOf(call("completeScene", {"scnrabbithole", xp, gold, 7800})), "NONE");
    };
    play(999999, 999999);
    RemoteUser played = figures(me);
    EXPECT_EQ(played.gameCurrency - start.gameCurrency, 300) << "gold from the server's own figures";
    EXPECT_EQ(played.xp - start.xp, 150);
    for (int again = 0; again < 2; ++again) play(150, 300);
    RemoteUser replayed = figures(me);
    EXPECT_EQ(replayed.gameCurrency - start.gameCurrency, 600) << "the tutorial's two plays pay once each";
    EXPECT_EQ(replayed.xp - start.xp, 300);

    // A landmark earned: placed once, stored unfinished and placed back as it was.
    earnTheFirstLandmark(me);
    Answer beacon = call("buyAndPlaceTownTile", {"teapotHouse", land(6), land(2), false, false});
    ASSERT_EQ(codeOf(beacon), "NONE");
    EXPECT_EQ(codeOf(call("buyAndPlaceTownTile", {"teapotHouse", land(2), land(4), false, false})),
              "ITEM_ALREADY_PLACED_THERE");
    int appeal = figures(me).maxAppeal;
    ASSERT_EQ(codeOf(call("storeTownTile", {beacon.result.get("data").get("id").toNumber()})), "NONE");
    Answer back = call("placeStoredTile", {"teapotHouse", land(6), land(2), false});
    ASSERT_EQ(codeOf(back), "NONE");
    EXPECT_TRUE(back.result.get("data").get("completedDate").isNullish()) << "placed back finished";
    EXPECT_EQ(figures(me).maxAppeal, appeal);

    // The server answered throughout, beside the held connections; it stops cleanly and reported nothing.
    RawPeer normal(port);
    ASSERT_TRUE(
        normal.send(RawPeer::post("/qlm-service/amf", RawPeer::amfCall("qlmService", "getCurrentTime", {}))));
    EXPECT_EQ(normal.read().status, 200);
    holders.clear();
    int status = _server->stop();
    ASSERT_TRUE(WIFEXITED(status)) << "the server did not exit by itself on SIGTERM";
    EXPECT_EQ(WEXITSTATUS(status), 0);
    for (const auto& report : reports()) EXPECT_EQ(report, "") << "a sanitizer report of the server";
    std::error_code ec;
    fs::remove_all(_reports, ec);
}

}  // namespace
}  // namespace qlmtest
