/*
 * Runs the tile loader against the real global loader, which reads two small files from a
 * temporary folder. A tile asks for two assets, its own id and that id with _XML added, and
 * reports COMPLETE once when both are there. Nothing arrives by itself: the tests drive loading by
 * polling through frames().
 */
#include "qlm/iso/IsoTileLoader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "com/tarnwick/loading/GlobalLoader.h"
#include "runtime/events/Subscription.h"
#include "runtime/io/FileUrl.h"
#include "support/FreshState.h"
#include "support/TempFolder.h"

namespace qlm::iso {
namespace {

namespace fs = std::filesystem;
using tarnwick::loading::GlobalLoader;

class IsoTileLoaderTest : public qlmtest::FreshState {
protected:
    // Only tower and tower_XML are registered, so any other id is unknown to the loader.
    void SetUp() override {
        FreshState::SetUp();
        fs::path content = _temp.path() / "content";
        for (const char* name : {"tower.xml", "tower_atlas.xml"}) {
            fs::create_directories(content);
            std::ofstream(content / name) << "<TextureAtlas/>";
        }
        loader().setPathPrefix(rt::FileUrl::fromPath(content) + "/");
        loader().addAssetInfo("tower", "tower.xml", "Xml");
        loader().addAssetInfo("tower_XML", "tower_atlas.xml", "Xml");
    }
    static GlobalLoader& loader() { return GlobalLoader::instance(); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) loader().poll();
    }
    // The listener writes to the caller's counter by reference, so the counter must live as long
    // as the tile can still complete.
    std::shared_ptr<IsoTileLoader> make(const std::string& id, int& completes) {
        auto tile = std::make_shared<IsoTileLoader>(id);
        _subs += tile->addEventListener(IsoTileLoader::COMPLETE, [&completes](rt::Event&) { ++completes; });
        return tile;
    }
    // Loads the assets named, so that they are there before the tile loader asks.
    void preload(std::initializer_list<const char*> ids) {
        int left = static_cast<int>(ids.size());
        for (const char* id : ids) loader().makeAssetRequest(id, [&left] { --left; });
        // The limit of 200 polls turns an asset that never arrives into a failed assertion instead
        // of a hang.
        for (int i = 0; i < 200 && left > 0; ++i) frames(1);
        ASSERT_EQ(left, 0);
    }
    void TearDown() override {
        _subs.clear();
        FreshState::TearDown();
    }
    qlmtest::TempFolder _temp;
    rt::SubscriptionBag _subs;
};

TEST_F(IsoTileLoaderTest, CompletesOnceWhenBothPartsHaveArrived) {
    struct Case {
        const char* name;
        std::vector<const char*> before;
        int completesAtOnce;
    } cases[] = {{"both loaded before", {"tower", "tower_XML"}, 1},
                 {"only the atlas loaded", {"tower"}, 0},
                 {"nothing loaded", {}, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The framework has already run SetUp once and will run TearDown after the body, so
        // tearing down first keeps the pairs matched. Without this, assets loaded in one case
        // would already be present in the next.
        TearDown();
        SetUp();
        if (c.before.size() == 2) preload({"tower", "tower_XML"});
        if (c.before.size() == 1) preload({"tower"});
        int completes = 0;
        auto tile = make("tower", completes);
        tile->loadAsset();
        EXPECT_EQ(completes, c.completesAtOnce);
        for (int i = 0; i < 200 && completes == 0; ++i) frames(1);
        // The loop above stops at the first completion; five more polls would reveal a second one.
        frames(5);
        EXPECT_EQ(completes, 1);
    }
}

TEST_F(IsoTileLoaderTest, AnIdTheManifestLacksRequestsNothing) {
    // Ids shaped like paths are treated as any unknown name: no event, no asset and no new entry
    // in the loader.
    for (const char* id : {"windmill", "../../etc/passwd", "tower/../../x"}) {
        SCOPED_TRACE(id);
        int completes = 0;
        auto tile = make(id, completes);
        tile->loadAsset();
        frames(20);
        EXPECT_EQ(completes, 0);
        EXPECT_FALSE(tile->asset());
        EXPECT_FALSE(loader().isAdded(id));
    }
}

TEST_F(IsoTileLoaderTest, ALoaderGoneBeforeTheArrivalIsNotCalled) {
    int completes = 0;
    auto tile = make("tower", completes);
    tile->loadAsset();
    // Drops the test's reference while the requests are still open; the polls after it give them
    // time to arrive.
    tile.reset();
    frames(50);
    EXPECT_EQ(completes, 0);
}

}  // namespace
}  // namespace qlm::iso
