// The isometric engine over the trial town (63 x 63 cells, 2,000 objects from the sample sheets):
// building its views, one frame of a camera drag (inertia, local cull and the depth-ordered draw
// through the recording renderer; the frame goal is 2 ms), a full cull, and the draw calls a frame
// takes.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

#include "com/tarnwick/conf/PellSettings.h"
#include "com/tarnwick/core/SingletonRegistry.h"
#include "com/tarnwick/iso/IsoConfig.h"
#include "com/tarnwick/iso/IsoEngine.h"
#include "com/tarnwick/iso/IsoWorldView.h"
#include "runtime/display/Quad.h"
#include "runtime/display/Stage.h"
#include "runtime/events/TouchProcessor.h"
#include "runtime/render/RecordingBackend.h"
#include "support/IsoTrialTown.h"

namespace fs = std::filesystem;
using namespace tarnwick::iso;

namespace {

fs::path contentRoot() {
    return fs::path(QLM_BINARY_DIR) / "content";
}

// The configuration, the catalogue and the sheets, once for the process.
void prepare() {
    static bool done = false;
    if (done) return;
    done = true;
    qlmtest::iso::loadTownContent(contentRoot());
}

struct Scene {
    rt::Stage stage{1280, 800};
    std::shared_ptr<rt::Sprite> container = std::make_shared<rt::Sprite>();
    std::shared_ptr<IsoEngine> engine;
    std::shared_ptr<IsoWorld> world;
    Scene() {
        prepare();
        world = qlmtest::iso::buildTrialTown(2000);
        container->addChild(std::make_shared<rt::Quad>(1280, 800, 0x176668));
        stage.addChild(container);
        engine = std::make_shared<IsoEngine>(container, stage);
    }
    ~Scene() {
        stage.releasePainter();
        engine->dispose();
    }
};

void BM_AddWorld(benchmark::State& state) {
    prepare();
    Scene scene;
    for (auto _ : state) {
        scene.engine->addWorld(scene.world);
        benchmark::DoNotOptimize(scene.engine->worldView());
    }
}
BENCHMARK(BM_AddWorld)->Unit(benchmark::kMillisecond);

// One frame of a finger dragging the camera back and forth over the town's middle.
void BM_CameraDragFrame(benchmark::State& state) {
    rt::RecordingBackend backend;  // outlives the stage's painter
    Scene scene;
    scene.engine->addWorld(scene.world);
    auto& wv = *scene.engine->worldView();
    wv.setPosition(640, -1200);
    wv.fullCull(1280, 800);
    rt::TouchProcessor touches(scene.stage);
    rt::Point finger{640, 400};
    touches.pointerDown(0, finger);
    scene.stage.advanceFrame(1.0 / 60, &backend);
    int frame = 0;
    int64_t calls = 0, frames = 0;
    for (auto _ : state) {
        float dx = (frame / 60) % 2 == 0 ? 9.0f : -9.0f, dy = (frame / 90) % 2 == 0 ? 5.0f : -5.0f;
        finger = {finger.x + dx, finger.y + dy};
        touches.pointerMove(0, finger);
        scene.stage.advanceFrame(1.0 / 60, &backend);
        calls += backend.drawCalls();
        ++frames;
        ++frame;
    }
    touches.pointerUp(0, finger);
    state.counters["drawCalls"] =
        benchmark::Counter(static_cast<double>(calls) / static_cast<double>(frames));
}
BENCHMARK(BM_CameraDragFrame)->Unit(benchmark::kMicrosecond);

void BM_FullCull(benchmark::State& state) {
    Scene scene;
    scene.engine->addWorld(scene.world);
    auto& wv = *scene.engine->worldView();
    wv.setPosition(640, -1200);
    for (auto _ : state) wv.fullCull(1280, 800);
}
BENCHMARK(BM_FullCull)->Unit(benchmark::kMicrosecond);

}  // namespace
