// The game's start-up while the content server misbehaves: a lost answer of the asset map or of a
// library is fetched again and the road goes on; a content server that stays down ends at the
// loading-error notice, and the game started again once it is back reaches the first-login prompt; a
// scene's picture that cannot be had shows the same notice.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "RootFixture.h"
#include "com/tarnwick/loading/GlobalLoader.h"
#include "qlm/popups/FirstTimeSelectionPopup.h"
#include "qlm/popups/LoadingErrorPopup.h"

namespace qlmtest {
namespace {

using tarnwick::loading::GlobalLoader;

class ContentFaultsEndToEnd : public RootFixture {
protected:
    long timesServed(const std::string& path) {
        auto files = servedFiles();
        return std::count(files.begin(), files.end(), path);
    }
    // The versioned paths the compiled content gives the logical path of a library's variants.
    std::vector<std::string> versionedPaths(const std::vector<std::string>& logical) {
        auto map = nlohmann::json::parse(readBytes(_content / "asset_map.json"));
        std::vector<std::string> out;
        for (const auto& path : logical)
            if (map.contains(path)) out.push_back(map[path].get<std::string>());
        return out;
    }
    bool atThePrompt() const { return current<qlm::popups::FirstTimeSelectionPopup>() != nullptr; }
};

TEST_F(ContentFaultsEndToEnd, TheFirstAnswerOfTheAssetMapLostTheGameStillReachesTheFirstLoginPrompt) {
    for (const char* fault : {"empty", "close", "error:503"}) {
        SCOPED_TRACE(fault);
        stopRoot();
        _storage = std::make_unique<rt::LocalStorage>(_dir / (std::string("storage-") + fault[0] + ".json"));
        ASSERT_NO_FATAL_FAILURE(serverFaults({std::string("/asset_map.json=") + fault + "*1"}));
        ASSERT_TRUE(plainRequest(_server->baseUrl(), "DELETE", "/control/files").ok());
        startScripted();
        EXPECT_TRUE(runUntil([&] { return atThePrompt(); })) << "the first-login prompt never opened";
        EXPECT_EQ(current<qlm::popups::LoadingErrorPopup>(), nullptr);
        EXPECT_EQ(timesServed("asset_map.json"), 2);
    }
}

TEST_F(ContentFaultsEndToEnd, ALibraryLostTwiceIsFetchedAgainAndTheScreenStillBuilds) {
    std::vector<std::string> rules;
    auto paths = versionedPaths({"art/ui/GenericUIUncompressedAssets.zip", "art/ui/GenericUI_atf.zip"});
    ASSERT_FALSE(paths.empty()) << "fixture: the generic library is not in the compiled content";
    for (const auto& path : paths) rules.push_back("/" + path + "=close*2");
    ASSERT_NO_FATAL_FAILURE(serverFaults(rules));
    startScripted();
    ASSERT_TRUE(runUntil([&] { return atThePrompt(); })) << "the first-login prompt never opened";
    EXPECT_TRUE(GlobalLoader::instance().hasAnimLibrary("GENERIC_UI"));
    EXPECT_EQ(current<qlm::popups::LoadingErrorPopup>(), nullptr);
    long served = 0;
    for (const auto& path : paths) served += timesServed(path);
    EXPECT_EQ(served, 3) << "the library was not asked for once more than it was lost";
}

TEST_F(ContentFaultsEndToEnd, AContentServerThatStaysDownEndsAtTheNoticeAndTheGameStartedAgainGoesOn) {
    ASSERT_NO_FATAL_FAILURE(serverFaults({"/asset_map.json=empty"}));
    startScripted();
    ASSERT_TRUE(runUntil([&] { return current<qlm::popups::LoadingErrorPopup>() != nullptr; }))
        << "no loading-error notice once the re-sends ran out";
    runFor(3000);
    EXPECT_NE(current<qlm::popups::LoadingErrorPopup>(), nullptr) << "the notice went away by itself";
    EXPECT_FALSE(atThePrompt()) << "the start-up went on past a missing asset map";
    EXPECT_EQ(timesServed("asset_map.json"), 4) << "one request and three re-sends";

    // The server is back; the player starts the game again, as the notice asks.
    ASSERT_NO_FATAL_FAILURE(serverFaults({}));
    stopRoot();
    _storage = std::make_unique<rt::LocalStorage>(_dir / "storage.json");
    startScripted();
    EXPECT_TRUE(runUntil([&] { return atThePrompt(); })) << "the first-login prompt never opened";
    EXPECT_EQ(current<qlm::popups::LoadingErrorPopup>(), nullptr);
}

TEST_F(ContentFaultsEndToEnd, ASceneTextureThatCannotBeHadEndsAtTheNoticeAboveTheScene) {
    auto paths = versionedPaths({"art/hog/scenes/chapter1/RabbitHole.png"});
    ASSERT_EQ(paths.size(), 1u) << "fixture: the first scene's picture is not in the compiled content";
    ASSERT_NO_FATAL_FAILURE(serverFaults({"/" + paths[0] + "=error:500"}));
    startRoot();
    ASSERT_NO_FATAL_FAILURE(playFromThePrompt());
    EXPECT_TRUE(runUntil([&] { return current<qlm::popups::LoadingErrorPopup>() != nullptr; }))
        << "no loading-error notice for the scene's picture";
    runFor(3000);
    EXPECT_NE(current<qlm::popups::LoadingErrorPopup>(), nullptr) << "the notice went away by itself";
    EXPECT_EQ(timesServed(paths[0]), 4) << "one request and three re-sends";
}

}  // namespace
}  // namespace qlmtest
