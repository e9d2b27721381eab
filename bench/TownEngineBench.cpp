// The town over the trial town's 2,000 objects: from the records of the server's answer to the
// first frame (the world built from the records, its views, the snow laid out over the land not
// owned, a full cull and the depth-ordered draw through the recording renderer), and one frame of a
// camera drag over the town with its snow (the frame goal is 2 ms), also with the snow flurries
// falling, through the recording renderer (update, cull, sort and batch) and through the software
// renderer (the whole frame, rasterising included).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>

#include "com/tarnwick/conf/PellSettings.h"
#include "com/tarnwick/core/FrameTicker.h"
#include "com/tarnwick/core/SingletonRegistry.h"
#include "com/tarnwick/iso/IsoConfig.h"
#include "com/tarnwick/iso/IsoWorldView.h"
#include "qlm/iso/QLMIsoEngine.h"
#include "qlm/iso/TownWorldBuilder.h"
#include "qlm/model/UserManager.h"
#include "runtime/display/Quad.h"
#include "runtime/display/Stage.h"
#include "runtime/events/TouchProcessor.h"
#include "runtime/particles/ParticleSystem.h"
#include "runtime/render/RecordingBackend.h"
#include "support/IsoTrialTown.h"

namespace fs = std::filesystem;
using namespace tarnwick::iso;

namespace {

fs::path contentRoot() {
    return fs::path(QLM_BINARY_DIR) / "content";
}

std::string readLogical(const std::string& logical) {
    auto read = [](const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    auto map = nlohmann::json::parse(read(contentRoot() / "asset_map.json"));
    return read(contentRoot() / map.at(logical).get<std::string>());
}

pugi::xml_document readXml(const std::string& logical) {
    auto read = [](const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    auto map = nlohmann::json::parse(read(contentRoot() / "asset_map.json"));
    pugi::xml_document doc;
    doc.load_string(read(contentRoot() / map.at(logical).get<std::string>()).c_str());
    return doc;
}

// The trial town as the server sends it: one record per object, all finished.
struct Town {
    std::shared_ptr<IsoWorld> trial;
    std::vector<qlm::persist::UserTownTile> records;
};

const Town& town() {
    static Town t = [] {
        tarnwick::core::SingletonRegistry::resetAll();
        auto config = readXml("xml/isoconfig.xml");
        IsoConfig::instance().loadConfig(config.document_element());
        auto tiles = readXml("xml/isotiles.xml");
        auto objects = readXml("xml/iso_objects.xml");
        qlmtest::iso::fillCatalogue(tiles.document_element(), objects.document_element());
        TileAssetProvider::AtlasMaps = qlmtest::iso::TOWN_SHEETS;
        static std::map<std::string, std::shared_ptr<rt::TextureAtlas>> sheets;
        for (const auto& id : qlmtest::iso::TOWN_SHEETS)
            sheets[id] = qlmtest::iso::compiledSheet(contentRoot(), id);
        TileAssetProvider::setAtlasSource([](const std::string& id, bool) { return sheets.at(id); });
        tarnwick::conf::PellSettings::cull = true;
        Town town;
        town.trial = qlmtest::iso::buildTrialTown(2000);
        for (const auto& tile : town.trial->getLayer(IsoTileTypes::OBJECT)->tiles()) {
            qlm::persist::UserTownTile r;
            r.x = tile->x();
            r.z = tile->z();
            r.flipped = tile->flipped();
            r.createdDate = rt::Date{1};
            r.completedDate = rt::Date{2};
            qlm::persist::RemoteItem item;
            item.internalId = tile->info()->tileId();
            r.isoTile = qlm::persist::RemoteIsoTile{};
            r.isoTile->item = item;
            town.records.push_back(r);
        }
        return town;
    }();
    return t;
}

// A fresh world on the trial town's ground with the records in it, owned up to cell 41.
std::shared_ptr<IsoWorld> worldFromRecords() {
    const auto& t = town();
    auto world = std::make_shared<IsoWorld>(t.trial->width(), t.trial->depth());
    for (auto& l : world->layers())
        if (l->typeId() == IsoTileTypes::TERRAIN) l = t.trial->getLayerShared(IsoTileTypes::TERRAIN);
    for (int x = 2; x <= 41; x += 3)
        for (int z = 2; z <= 41; z += 3) world->addExpansion({x, z}, 3);
    qlm::iso::TownWorldBuilder::addRecords(*world, t.records);
    return world;
}

struct Scene {
    rt::Stage stage{1280, 800};
    std::shared_ptr<rt::Sprite> container = std::make_shared<rt::Sprite>();
    std::shared_ptr<qlm::iso::QLMIsoEngine> engine;
    Scene() {
        town();
        container->addChild(std::make_shared<rt::Quad>(1280, 800, 0x176668));
        stage.addChild(container);
        engine = std::make_shared<qlm::iso::QLMIsoEngine>(container, stage);
    }
    ~Scene() {
        stage.releasePainter();
        engine->dispose();
    }
};

void BM_TownRecordsToFirstFrame(benchmark::State& state) {
    rt::RecordingBackend backend;
    Scene scene;
    int64_t snow = 0;
    for (auto _ : state) {
        scene.engine->addWorld(worldFromRecords(), std::nullopt, 123456789);
        scene.engine->worldView()->setPosition(640, -1200);
        scene.engine->worldView()->fullCull(1280, 800);
        scene.stage.advanceFrame(1.0 / 60, &backend);
        snow = static_cast<int64_t>(scene.engine->snowLayout().size());
    }
    state.counters["snowObjects"] = static_cast<double>(snow);
}
BENCHMARK(BM_TownRecordsToFirstFrame)->Unit(benchmark::kMillisecond);

// The engine's snow flurries from the shipped description, on a manual clock; the flurries'
// cells from a fixed sequence.
void startFlurries(Scene& scene) {
    qlm::model::User player;
    player.animationsEnabled = true;
    qlm::model::UserManager::instance().setUser(player);
    static const std::string description = readLogical("particles/snowfall.pex");
    static const auto texture = rt::Texture::fromBitmap(rt::Bitmap(32, 32, 0xFFFFFFFF));
    auto random = std::make_shared<std::mt19937_64>(99);
    qlm::iso::TownSceneryHooks hooks;
    hooks.makeFlurry = [random] {
        return std::make_shared<rt::particles::ParticleSystem>(description, texture, (*random)());
    };
    hooks.random = [random] { return std::uniform_real_distribution<double>(0, 1)(*random); };
    scene.engine->setSceneryHooks(hooks);
}

// Drags the camera over the town, one frame per iteration; the clock moves a frame each time.
void dragFrames(benchmark::State& state, Scene& scene, rt::RenderBackend& backend,
                tarnwick::core::ManualFrameTicker* ticker) {
    auto& wv = *scene.engine->worldView();
    wv.setPosition(640, -1200);
    wv.fullCull(1280, 800);
    rt::TouchProcessor touches(scene.stage);
    rt::Point finger{640, 400};
    touches.pointerDown(0, finger);
    scene.stage.advanceFrame(1.0 / 60, &backend);
    // Flurries last a few seconds: let some start before measuring.
    if (ticker)
        for (int i = 0; i < 240; ++i) {
            ticker->advance(1000.0 / 60);
            scene.stage.advanceFrame(1.0 / 60, &backend);
        }
    int frame = 0;
    int64_t calls = 0, frames = 0, flurries = 0;
    for (auto _ : state) {
        float dx = (frame / 60) % 2 == 0 ? 9.0f : -9.0f, dy = (frame / 90) % 2 == 0 ? 5.0f : -5.0f;
        finger = {finger.x + dx, finger.y + dy};
        touches.pointerMove(0, finger);
        if (ticker) ticker->advance(1000.0 / 60);
        scene.stage.advanceFrame(1.0 / 60, &backend);
        calls += backend.drawCalls();
        flurries += static_cast<int64_t>(scene.engine->flurriesInFlight());
        ++frames;
        ++frame;
    }
    touches.pointerUp(0, finger);
    state.counters["drawCalls"] =
        benchmark::Counter(static_cast<double>(calls) / static_cast<double>(frames));
    if (ticker)
        state.counters["flurries"] =
            benchmark::Counter(static_cast<double>(flurries) / static_cast<double>(frames));
}

void BM_TownCameraDragFrame(benchmark::State& state) {
    rt::RecordingBackend backend;
    Scene scene;
    scene.engine->addWorld(worldFromRecords(), std::nullopt, 123456789);
    dragFrames(state, scene, backend, nullptr);
}
BENCHMARK(BM_TownCameraDragFrame)->Unit(benchmark::kMicrosecond);

void runFlurryFrames(benchmark::State& state, rt::RenderBackend& backend) {
    auto ticker = std::make_shared<tarnwick::core::ManualFrameTicker>();
    tarnwick::core::FrameTicker::setCurrent(ticker);
    {
        Scene scene;
        startFlurries(scene);
        scene.engine->addWorld(worldFromRecords(), std::nullopt, 123456789);
        dragFrames(state, scene, backend, ticker.get());
    }
    qlm::model::UserManager::instance().setUser(std::nullopt);
    tarnwick::core::FrameTicker::setCurrent(nullptr);
}

void BM_TownFlurryFrame(benchmark::State& state) {
    rt::RecordingBackend backend;
    runFlurryFrames(state, backend);
}
BENCHMARK(BM_TownFlurryFrame)->Unit(benchmark::kMicrosecond);

void BM_TownFlurryFrameSoftware(benchmark::State& state) {
    auto backend = rt::createSoftwareBackend();
    runFlurryFrames(state, *backend);
}
BENCHMARK(BM_TownFlurryFrameSoftware)->Unit(benchmark::kMillisecond);

}  // namespace
