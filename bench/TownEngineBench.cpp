// The town over the trial town's 2,000 objects: from the records of the server's answer to the
// first frame (the world built from the records, its views, the snow laid out over the land not
// owned, a full cull and the depth-ordered draw through the recording renderer), and one frame of a
// camera drag over the town with its snow (the frame goal is 2 ms), also with the snow flurries
// falling, through the recording renderer (update, cull, sort and batch) and through the software
// renderer (the whole frame, rasterising included). Construction over the same town: 300 timed
// objects counting down with their panels and 50 beacons with their meters, the load's walk over
// the build states, a frame in which every countdown ticks, and a frame that changes the zoom (the
// overlay's panels rescaled). The same town's frame in a 1024 x 768 window, split into its update,
// its traverse and batching, and the whole frame on the software renderer, with its draw calls.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <set>
#include <string>

#include "com/tarnwick/conf/PellSettings.h"
#include "com/tarnwick/core/FrameTicker.h"
#include "com/tarnwick/core/SingletonRegistry.h"
#include "com/tarnwick/iso/IsoConfig.h"
#include "com/tarnwick/iso/IsoLayerView.h"
#include "com/tarnwick/iso/IsoWorldView.h"
#include "com/tarnwick/iso/IsoZoomController.h"
#include "com/tarnwick/ui/UiLibraries.h"
#include "qlm/iso/QLMIsoEngine.h"
#include "qlm/iso/QLMIsoObjectTileInfo.h"
#include "qlm/iso/QLMIsoObjectTileView.h"
#include "qlm/iso/QLMIsoTileLoader.h"
#include "qlm/iso/TownWorldBuilder.h"
#include "qlm/iso/engine/BuildController.h"
#include "qlm/model/UserManager.h"
#include "runtime/anim/Library.h"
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
    return qlmtest::iso::compiledContentFile(contentRoot(), logical);
}

pugi::xml_document readXml(const std::string& logical) {
    return qlmtest::iso::compiledContentXml(contentRoot(), logical);
}

struct Town {
    std::shared_ptr<IsoWorld> trial;
    std::vector<qlm::persist::UserTownTile> records;
};

const Town& town() {
    static Town t = [] {
        qlmtest::iso::loadTownContent(contentRoot());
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
std::shared_ptr<IsoWorld> worldFromRecords(const std::vector<qlm::persist::UserTownTile>* records = nullptr) {
    const auto& t = town();
    auto world = std::make_shared<IsoWorld>(t.trial->width(), t.trial->depth());
    for (auto& l : world->layers())
        if (l->typeId() == IsoTileTypes::TERRAIN) l = t.trial->getLayerShared(IsoTileTypes::TERRAIN);
    for (int x = 2; x <= 41; x += 3)
        for (int z = 2; z <= 41; z += 3) world->addExpansion({x, z}, 3);
    qlm::iso::TownWorldBuilder::addRecords(*world, records ? *records : t.records);
    return world;
}

struct Scene {
    rt::Stage stage;
    std::shared_ptr<rt::Sprite> container = std::make_shared<rt::Sprite>();
    std::shared_ptr<qlm::iso::QLMIsoEngine> engine;
    explicit Scene(int width = 1280, int height = 800) : stage(width, height) {
        town();
        container->addChild(
            std::make_shared<rt::Quad>(static_cast<float>(width), static_cast<float>(height), 0x176668));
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
// Without a back end the frames are updated only (input, tweens, enter-frame and the cull).
void dragFrames(benchmark::State& state, Scene& scene, rt::RenderBackend* backend,
                tarnwick::core::ManualFrameTicker* ticker) {
    auto& wv = *scene.engine->worldView();
    float w = static_cast<float>(scene.stage.stageWidth()), h = static_cast<float>(scene.stage.stageHeight());
    wv.setPosition(w / 2, -1200);
    wv.fullCull(w, h);
    rt::TouchProcessor touches(scene.stage);
    rt::Point finger{w / 2, h / 2};
    touches.pointerDown(0, finger);
    scene.stage.advanceFrame(1.0 / 60, backend);
    // Flurries last a few seconds: let some start before measuring.
    if (ticker)
        for (int i = 0; i < 240; ++i) {
            ticker->advance(1000.0 / 60);
            scene.stage.advanceFrame(1.0 / 60, backend);
        }
    int frame = 0;
    int64_t calls = 0, frames = 0, flurries = 0;
    for (auto _ : state) {
        float dx = (frame / 60) % 2 == 0 ? 9.0f : -9.0f, dy = (frame / 90) % 2 == 0 ? 5.0f : -5.0f;
        finger = {finger.x + dx, finger.y + dy};
        touches.pointerMove(0, finger);
        if (ticker) ticker->advance(1000.0 / 60);
        scene.stage.advanceFrame(1.0 / 60, backend);
        if (backend) calls += backend->drawCalls();
        flurries += static_cast<int64_t>(scene.engine->flurriesInFlight());
        ++frames;
        ++frame;
    }
    touches.pointerUp(0, finger);
    if (backend)
        state.counters["drawCalls"] = benchmark::Counter(static_cast<double>(calls) /
                                                         static_cast<double>(std::max<int64_t>(frames, 1)));
    if (ticker)
        state.counters["flurries"] = benchmark::Counter(static_cast<double>(flurries) /
                                                        static_cast<double>(std::max<int64_t>(frames, 1)));
}

void BM_TownCameraDragFrame(benchmark::State& state) {
    rt::RecordingBackend backend;
    Scene scene;
    scene.engine->addWorld(worldFromRecords(), std::nullopt, 123456789);
    dragFrames(state, scene, &backend, nullptr);
}
BENCHMARK(BM_TownCameraDragFrame)->Unit(benchmark::kMicrosecond);

void runFlurryFrames(benchmark::State& state, rt::RenderBackend& backend) {
    auto ticker = std::make_shared<tarnwick::core::ManualFrameTicker>();
    tarnwick::core::FrameTicker::setCurrent(ticker);
    {
        Scene scene;
        startFlurries(scene);
        scene.engine->addWorld(worldFromRecords(), std::nullopt, 123456789);
        dragFrames(state, scene, &backend, ticker.get());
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

// The frame of the same town in a 1024 x 768 window, in parts: the update of a drag frame without
// drawing; the traverse and batching of a still frame into a back end that only counts (no quad
// recorded, nothing rasterised); and the whole drag frame on the software renderer. Counters: the
// draw calls, the textures they use and the display objects on the stage.
constexpr int WINDOW_W = 1024, WINDOW_H = 768;

// Counts batches and the textures they use; draws nothing.
class CountingBackend : public rt::RenderBackend {
public:
    std::string name() const override { return "counting"; }
    rt::TextureId createTexture(const rt::Bitmap&, bool) override { return ++_next; }
    void updateTexture(rt::TextureId, const rt::Bitmap&) override {}
    void destroyTexture(rt::TextureId) override {}
    void beginFrame(int, int, uint32_t) override {
        _calls = 0;
        _textures.clear();
    }
    void draw(const rt::DrawBatch& batch) override {
        ++_calls;
        if (batch.texture != 0) _textures.insert(batch.texture);
    }
    void endFrame() override {}
    rt::Bitmap readPixels() override { return {}; }
    int drawCalls() const override { return _calls; }
    size_t textures() const { return _textures.size(); }

private:
    rt::TextureId _next = 0;
    int _calls = 0;
    std::set<rt::TextureId> _textures;
};

int64_t displayObjects(rt::DisplayObject& root) {
    int64_t n = 0;
    if (auto* c = dynamic_cast<rt::DisplayObjectContainer*>(&root))
        c->broadcast([&n](rt::DisplayObject&) { ++n; });
    return n;
}

// One frame into a counting back end: its draw calls, textures and display objects.
void townCounters(benchmark::State& state, Scene& scene) {
    CountingBackend counting;
    scene.stage.render(counting);
    state.counters["drawCalls"] = counting.drawCalls();
    state.counters["textures"] = static_cast<double>(counting.textures());
    state.counters["displayObjects"] = static_cast<double>(displayObjects(scene.stage));
    scene.stage.releasePainter();
}

void BM_TownWindowUpdate(benchmark::State& state) {
    Scene scene(WINDOW_W, WINDOW_H);
    scene.engine->addWorld(worldFromRecords(), std::nullopt, 123456789);
    dragFrames(state, scene, nullptr, nullptr);
    townCounters(state, scene);
}
BENCHMARK(BM_TownWindowUpdate)->Unit(benchmark::kMicrosecond);

void BM_TownWindowTraverseBatch(benchmark::State& state) {
    Scene scene(WINDOW_W, WINDOW_H);
    scene.engine->addWorld(worldFromRecords(), std::nullopt, 123456789);
    scene.engine->worldView()->setPosition(WINDOW_W / 2.0f, -1200);
    scene.engine->worldView()->fullCull(WINDOW_W, WINDOW_H);
    scene.stage.advanceFrame(1.0 / 60, nullptr);
    CountingBackend counting;
    for (auto _ : state) scene.stage.render(counting);
    scene.stage.releasePainter();
    townCounters(state, scene);
}
BENCHMARK(BM_TownWindowTraverseBatch)->Unit(benchmark::kMicrosecond);

void BM_TownWindowFrameSoftware(benchmark::State& state) {
    auto backend = rt::createSoftwareBackend();
    Scene scene(WINDOW_W, WINDOW_H);
    scene.engine->addWorld(worldFromRecords(), std::nullopt, 123456789);
    dragFrames(state, scene, backend.get(), nullptr);
    scene.stage.releasePainter();
    townCounters(state, scene);
}
BENCHMARK(BM_TownWindowFrameSoftware)->Unit(benchmark::kMillisecond);

// The trial town with construction: 300 of its 1 x 1 objects become a timed building started ten
// seconds ago, 50 of its 2 x 2 objects a beacon waiting for staff.
struct ConstructionTown {
    std::vector<qlm::persist::UserTownTile> records;
    int timed = 0, beacons = 0;
};
constexpr double SERVER_NOW = 1'800'000'000'000;

const ConstructionTown& constructionTown() {
    static ConstructionTown c = [] {
        const auto& t = town();
        // The town's own object descriptions (build times, staff) in place of the engine's plain ones.
        auto objects = readXml("xml/iso_objects.xml");
        qlm::iso::QLMIsoTileLoader::loadTileTypeNode(objects.document_element());
        std::string hud = readLogical("art/ui/IsoHud_atf.zip");
        tarnwick::ui::UiLibraries::setLibrary(
            "ISO_HUD", rt::anim::Library::fromBytes(
                           std::span(reinterpret_cast<const uint8_t*>(hud.data()), hud.size())));
        auto& lib = IsoTileLibrary::instance();
        // The shipped town has no 1 x 1 timed building nor 1 x 1 beacon: two of its small
        // objects take those parts (their art stays), a ten-minute building and a beacon of five.
        std::string timed, beacon;
        for (const auto& info : lib.getObjects()) {
            bool small = info->width() == 1 && info->depth() == 1;
            if (!small || info->belongsToSubgroup("path") || info->belongsToSubgroup("generic")) continue;
            if (timed.empty())
                timed = info->tileId();
            else if (beacon.empty() && info->tileId() != timed)
                beacon = info->tileId();
        }
        auto part = [&lib](const std::string& id, const char* group, int seconds, int friends) {
            lib.addTileInfo(std::make_shared<qlm::iso::QLMIsoObjectTileInfo>(
                "object", id, id, "", 1, 100, false, 30, 10, seconds, 1, 1, std::vector<std::string>{group},
                friends, "", 0, 5));
        };
        part(timed, "building", 600, 0);
        part(beacon, "beacon", 0, 5);
        ConstructionTown out;
        out.records = t.records;
        int id = 1;
        for (auto& r : out.records) {
            r.id = id++;
            auto info = lib.getTileInfo(r.isoTile->item->internalId);
            // Small objects on the owned land, where the player's records stand (snow covers the rest).
            bool small = info->width() == 1 && info->depth() == 1 && !info->belongsToSubgroup("path") &&
                         r.x <= 41 && r.z <= 41;
            if (small && out.timed < 300) {
                r.isoTile->item->internalId = timed;
                ++out.timed;
            } else if (small && out.beacons < 50) {
                r.isoTile->item->internalId = beacon;
                ++out.beacons;
            } else {
                continue;
            }
            r.createdDate = rt::Date{SERVER_NOW - 10'000};
            r.completedDate.reset();
        }
        return out;
    }();
    return c;
}

struct ConstructionScene {
    std::shared_ptr<tarnwick::core::ManualFrameTicker> ticker =
        std::make_shared<tarnwick::core::ManualFrameTicker>();
    std::unique_ptr<Scene> scene;
    ConstructionScene() {
        tarnwick::core::FrameTicker::setCurrent(ticker);
        const auto& c = constructionTown();
        qlm::model::User player;
        player.animationsEnabled = true;
        player.townTiles = c.records;
        qlm::model::UserManager::instance().setUser(player);
        scene = std::make_unique<Scene>();
    }
    ~ConstructionScene() {
        scene.reset();
        qlm::model::UserManager::instance().setUser(std::nullopt);
        tarnwick::core::FrameTicker::setCurrent(nullptr);
    }
    void load() {
        scene->engine->addWorld(worldFromRecords(&constructionTown().records), std::nullopt, 123456789);
        scene->engine->worldView()->setPosition(640, -1200);
        scene->engine->worldView()->fullCull(1280, 800);
    }
    void applyStates() { scene->engine->buildController()->applyBuildStatesAt(rt::Date{SERVER_NOW}); }
    void counters(benchmark::State& state) const {
        int timers = 0, meters = 0, other = 0;
        for (const auto& v : scene->engine->worldView()->getLayerView(IsoTileTypes::OBJECT)->tileViews())
            if (auto* o = dynamic_cast<qlm::iso::QLMIsoObjectTileView*>(v.get())) {
                timers += o->buildTimer() != nullptr;
                meters += o->staffingMeter() != nullptr;
                other += o->buildButton() != nullptr;
            }
        state.counters["buttons"] = other;
        state.counters["countdowns"] = timers;
        state.counters["beacons"] = meters;
    }
};

void BM_ConstructionLoadWalk(benchmark::State& state) {
    ConstructionScene c;
    for (auto _ : state) {
        state.PauseTiming();
        c.load();
        state.ResumeTiming();
        c.applyStates();
    }
    c.counters(state);
}
BENCHMARK(BM_ConstructionLoadWalk)->Unit(benchmark::kMillisecond);

void BM_ConstructionCountdownTickFrame(benchmark::State& state) {
    rt::RecordingBackend backend;
    ConstructionScene c;
    c.load();
    c.applyStates();
    c.scene->stage.advanceFrame(1.0 / 60, &backend);
    for (auto _ : state) {
        // Every countdown ticks in this frame.
        c.ticker->advance(1000);
        c.scene->stage.advanceFrame(1.0 / 60, &backend);
    }
    c.counters(state);
}
BENCHMARK(BM_ConstructionCountdownTickFrame)->Unit(benchmark::kMicrosecond);

// The countdowns alone: every one of them ticks and writes its panel, without drawing.
void BM_ConstructionCountdownTicksOnly(benchmark::State& state) {
    ConstructionScene c;
    c.load();
    c.applyStates();
    for (auto _ : state) c.ticker->advance(1000);
    c.counters(state);
}
// A fixed count of seconds, well inside the ten minutes of the countdowns.
BENCHMARK(BM_ConstructionCountdownTicksOnly)->Unit(benchmark::kMicrosecond)->Iterations(400);

// The same town's frame when no countdown ticks, to set the ticking frame against.
void BM_ConstructionQuietFrame(benchmark::State& state) {
    rt::RecordingBackend backend;
    ConstructionScene c;
    c.load();
    c.applyStates();
    c.scene->stage.advanceFrame(1.0 / 60, &backend);
    for (auto _ : state) c.scene->stage.advanceFrame(1.0 / 60, &backend);
    c.counters(state);
}
BENCHMARK(BM_ConstructionQuietFrame)->Unit(benchmark::kMicrosecond);

void BM_ConstructionZoomFrame(benchmark::State& state) {
    rt::RecordingBackend backend;
    ConstructionScene c;
    c.load();
    c.applyStates();
    c.scene->stage.advanceFrame(1.0 / 60, &backend);
    auto& zoom = IsoZoomController::instance();
    int frame = 0;
    for (auto _ : state) {
        zoom.setAndLimitZoom(frame++ % 2 == 0 ? 0.8 : 1.0);
        c.ticker->advance(1000.0 / 60);
        c.scene->stage.advanceFrame(1.0 / 60, &backend);
    }
    c.counters(state);
}
BENCHMARK(BM_ConstructionZoomFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
