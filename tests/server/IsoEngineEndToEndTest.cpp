// The isometric engine on content served by quillmere-server: the configuration, the tile files
// and the town's sheets downloaded through the asset loader, a 63 x 63 town of 2,000 objects built
// from them, panned, zoomed, culled and placed into, and a screenshot of the result for people to
// look at.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "com/tarnwick/conf/PellSettings.h"
#include "com/tarnwick/iso/IsoConfig.h"
#include "com/tarnwick/iso/IsoEngine.h"
#include "com/tarnwick/iso/IsoEvents.h"
#include "com/tarnwick/iso/IsoLayerView.h"
#include "com/tarnwick/iso/IsoPlacementController.h"
#include "com/tarnwick/iso/IsoPlacementRule.h"
#include "com/tarnwick/iso/IsoTileView.h"
#include "com/tarnwick/iso/IsoZoomController.h"
#include "com/tarnwick/loading/AssetXmlParser.h"
#include "com/tarnwick/loading/GlobalLoader.h"
#include "qlm/AndroidCacheManager.h"
#include "runtime/display/Quad.h"
#include "runtime/display/Stage.h"
#include "runtime/io/ImageCodec.h"
#include "runtime/net/HttpClient.h"
#include "runtime/net/LocalServerProcess.h"
#include "runtime/render/RecordingBackend.h"
#include "runtime/render/RenderBackend.h"
#include "support/FreshState.h"
#include "support/IsoTrialTown.h"
#include "support/SceneContent.h"
#include "support/TestServer.h"
#include "support/TouchDriver.h"

namespace fs = std::filesystem;
using namespace tarnwick::iso;
using tarnwick::loading::GlobalLoader;

namespace {

// The environment variable wins over the path compiled in. An empty value counts as unset, because
// it would turn the server's path into "/server/quillmere-server" at the root of the disk.
std::string binaryDir() {
    const char* env = std::getenv("QLM_BINARY_DIR");
    return env && *env ? env : QLM_BINARY_DIR;
}

// Starts a server on the compiled content, which it reads in place, so a test here must not write
// to that folder. The server's data and the device cache lie in a temporary folder of the process.
class IsoEngineEndToEnd : public qlmtest::FreshState {
protected:
    void SetUp() override {
        FreshState::SetUp();
        // The process id keeps runs at the same time apart, and the removal clears what an earlier
        // process with the same id may have left.
        _dir = fs::path(::testing::TempDir()) / ("qlm-iso-" + std::to_string(::getpid()));
        fs::remove_all(_dir);
        fs::path compiled = fs::path(binaryDir()) / "content";
        // A fatal failure here skips the test body but not TearDown, which therefore has to cope
        // with a server that was never started.
        ASSERT_TRUE(fs::exists(compiled / "asset_map.json"))
            << "fixture: no compiled content at " << compiled;
        auto o = qlmtest::serverOptions();
        o.binary = binaryDir() + "/server/quillmere-server";
        o.args = {"--data", (_dir / "data").string(), "--content", compiled.string()};
        _server = qlmtest::startServer(o);
        tarnwick::conf::PellSettings::target = "pc";
    }
    void TearDown() override {
        // The listeners capture the fixture, so they go before anything else is taken down. The
        // server stops before its data folder is deleted.
        _subs.clear();
        _cache.reset();
        if (_server) _server->stop();
        // With the error code the removal does not throw, so a folder that cannot be deleted does
        // not fail the test.
        std::error_code ec;
        fs::remove_all(_dir, ec);
        FreshState::TearDown();
    }
    template <class Pred>
    bool pump(Pred done) {
        return qlmtest::pumpLoader(done);
    }
    // The count is read before start(), so a completion sent from within start() is noticed too.
    // The COMPLETE listener that raises it is added in download(), which must come first.
    bool runQueue() {
        int before = _queueComplete;
        GlobalLoader::instance().start();
        return pump([&] { return _queueComplete > before; });
    }
    // The shell's start-up order, then the town's group and its objects file.
    void download() {
        auto& loader = GlobalLoader::instance();
        _cache = std::make_shared<qlm::AndroidCacheManager>(_dir / "device-cache", "1.0.0");
        loader.setCache(_cache);
        loader.setPathPrefix(_server->baseUrl() + "/");
        _subs += loader.addEventListener(GlobalLoader::COMPLETE, [this](rt::Event&) { ++_queueComplete; });
        loader.addAssetInfo("ASSET_MAP", "asset_map.json", "Json");
        loader.add("ASSET_MAP");
        ASSERT_TRUE(runQueue()) << "the asset map did not load";
        // From here on, files are registered by their logical paths and the map supplies the
        // versioned ones. The map itself therefore has to load first, under its plain name.
        loader.setupMap();
        loader.addAssetInfo("ASSET_MANIFEST", "xml/asset_manifest.xml", "Xml");
        loader.add("ASSET_MANIFEST");
        ASSERT_TRUE(runQueue()) << "the manifest did not load";
        auto manifest = loader.getXml("ASSET_MANIFEST");
        ASSERT_TRUE(manifest);
        // This gives the loader the ids, paths and tags of the content. requireAssets("iso")
        // selects by tag, so it has to follow.
        tarnwick::loading::AssetXmlParser::parseManifest(manifest->document_element(), [&](const auto& r) {
            loader.addAssetInfo(r.id, r.path, r.type, r.tags, r.keepBitmap, r.bundle);
        });
        ASSERT_TRUE(loader.requireAssets("iso"));
        ASSERT_TRUE(runQueue()) << "the town's group did not download";
        bool arrived = false;
        // This file is asked for by its id and reports through its own callback, so the wait is on
        // `arrived` and not on the queue's count.
        loader.makeAssetRequest("ISO_OBJECTS_XML", [&] { arrived = true; });
        loader.start();
        ASSERT_TRUE(pump([&] { return arrived; })) << "the objects file did not download";
    }

    std::unique_ptr<rt::LocalServerProcess> _server;
    std::shared_ptr<qlm::AndroidCacheManager> _cache;
    rt::SubscriptionBag _subs;
    fs::path _dir;
    int _queueComplete = 0;
};

// Views hidden by the cull stay in tileViews(), so the list keeps its 2,000 entries while this sum
// of the visible flags falls.
int visibleObjects(IsoLayerView& layer) {
    int n = 0;
    for (const auto& v : layer.tileViews()) n += v->visible();
    return n;
}

TEST_F(IsoEngineEndToEnd, DownloadedTownIsShownPannedZoomedCulledAndPlacedInto) {
    // An ASSERT inside download() leaves just that method. This wrapper ends the test as well, so
    // that nothing below runs on missing files.
    ASSERT_NO_FATAL_FAILURE(download());
    auto& loader = GlobalLoader::instance();
    auto config = loader.getXml("ISO_CONFIG_XML");
    auto tiles = loader.getXml("ISO_TILES_XML");
    auto objects = loader.getXml("ISO_OBJECTS_XML");
    ASSERT_TRUE(config && tiles && objects) << "the town's data files did not arrive";
    // Configuration, catalogue and sheets are global state that the town and its views draw on, so
    // they are filled before buildTrialTown() and the engine.
    IsoConfig::instance().loadConfig(config->document_element());
    EXPECT_EQ(IsoConfig::instance().townDepth(), 63);
    qlmtest::iso::fillCatalogue(tiles->document_element(), objects->document_element());
    TileAssetProvider::AtlasMaps = qlmtest::iso::TOWN_SHEETS;
    ASSERT_NE(TileAssetProvider::instance().getAsset("DarkGray"), nullptr) << "the sheets did not load";
    // Set before the engine exists, because the first count of visible objects already expects
    // some to be hidden.
    tarnwick::conf::PellSettings::cull = true;

    rt::Stage stage(1280, 800);
    auto container = std::make_shared<rt::Sprite>();
    // Children are drawn in the order they were added, so the backdrop goes in before the engine
    // gets the container.
    container->addChild(std::make_shared<rt::Quad>(1280, 800, 0x176668));
    stage.addChild(container);
    auto engine = std::make_shared<IsoEngine>(container, stage);
    auto world = qlmtest::iso::buildTrialTown(2000);
    ASSERT_EQ(world->getLayer("object")->tiles().size(), 2000u);
    engine->addWorld(world);
    auto& layer = *engine->worldView()->getLayerView("object");
    ASSERT_EQ(layer.tileViews().size(), 2000u);
    int atStart = visibleObjects(layer);
    EXPECT_GT(atStart, 0);
    EXPECT_LT(atStart, 2000) << "the cull hides what is off the screen";

    rt::test::TouchDriver touch(stage);
    auto& wv = *engine->worldView();
    float x = wv.x();
    // The finger moves 600 to the left and 200 up. The check asks merely for a changed x, so it
    // does not fix how far the town travels.
    touch.drag({900, 400}, {300, 200}, 12);
    touch.frames(30);
    EXPECT_NE(wv.x(), x) << "the drag pans";
    // The setter may limit the value, so the equality below also shows that 0.6 lies within the
    // allowed zoom range.
    IsoZoomController::instance().setAndLimitZoom(0.6);
    EXPECT_DOUBLE_EQ(IsoZoomController::instance().currentZoom(), 0.6);
    EXPECT_GT(visibleObjects(layer), 0);

    // A free cell on the screen takes a new decoration.
    auto decorations = IsoTileLibrary::instance().getObjectSubgroup("decoration");
    ASSERT_FALSE(decorations.empty());
    // The loop has no break, so the last decoration of 1 x 1 is taken. With that footprint the
    // search below needs to find just one free cell.
    std::shared_ptr<IsoTileInfo> small;
    for (const auto& d : decorations)
        if (d->width() == 1 && d->depth() == 1) small = d;
    ASSERT_NE(small, nullptr);
    std::optional<IsoCell> free;
    for (int cx = 0; cx < 63 && !free; ++cx)
        for (int cz = 0; cz < 63 && !free; ++cz) {
            // The tile position is relative to the world view, so the view's offset is added to
            // get the point on the stage that a finger would touch.
            rt::Point p = engine->getTilePosition({cx, cz});
            p = {p.x + wv.x(), p.y + wv.y()};
            // A margin of 100 is kept on each side of the 1280 x 800 stage: x = 90 is passed over,
            // x = 100 is accepted.
            if (p.x < 100 || p.y < 100 || p.x > 1180 || p.y > 700) continue;
            if (IsoPlacementRule::placementIsValid(*world, IsoTile(cx, cz, small))) free = IsoCell{cx, cz};
        }
    ASSERT_TRUE(free) << "no free cell on the screen";
    int placed = 0;
    // Subscribed before the placement starts, so that the tap's event cannot be missed.
    _subs += engine->addEventListener(IsoTileEvent::TILE_PLACED, [&](rt::Event&) { ++placed; });
    engine->startPlacement(small->tileId());
    // The view has not moved since the search, so the same sum gives the point that passed the
    // margin test.
    rt::Point p = engine->getTilePosition(*free);
    touch.tap({p.x + wv.x(), p.y + wv.y()});
    EXPECT_EQ(placed, 1);
    EXPECT_NE(layer.getTileViewByCoords(free->x, free->z), nullptr);

    auto backend = rt::createSoftwareBackend();
    ASSERT_NE(backend, nullptr);
    stage.render(*backend);
    // Written beside the build and not in the fixture's folder, which TearDown deletes, so the
    // picture outlasts the test.
    fs::path shot = fs::path(binaryDir()) / "test-output" / "iso_town.png";
    fs::create_directories(shot.parent_path());
    rt::ImageCodec::writePng(backend->readPixels(), shot.string());
    stage.releasePainter();  // the painter refers to the back end, which goes first

    // Every object the town shows comes from the one common sheet, so the depth-ordered town is
    // drawn in a few batches however its sheets' objects are mixed.
    rt::RecordingBackend recording;
    stage.render(recording);
    std::set<rt::TextureId> textures;
    // Batches with texture 0 add nothing to the set. The allowance of 4 leaves room for them: with
    // 3 textures, up to 7 draw calls pass.
    for (const auto& batch : recording.batches())
        if (batch.texture != 0) textures.insert(batch.texture);
    EXPECT_LE(recording.drawCalls(), static_cast<int>(textures.size()) + 4)
        << "batches for " << textures.size() << " textures";
    // `recording` is declared after `stage` and so is destroyed before it. The painter must let go
    // of it first.
    stage.releasePainter();
    engine->dispose();
    EXPECT_TRUE(fs::exists(shot));
}

}  // namespace
