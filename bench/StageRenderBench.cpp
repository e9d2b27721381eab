// A stage of 2,000 images cut from 8 atlas textures, in nested, transformed containers, a tenth of
// them moving: CPU time per frame for update and render, on the headless software back end and on
// the recording back end, with the draw calls per frame as a counter. The synthetic town form keeps
// every image upright, as the town's buildings are, with every third one mirrored; it is not the
// game's town (TownEngineBench draws that).

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "runtime/display/Image.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/Stage.h"
#include "runtime/display/Texture.h"
#include "runtime/render/RecordingBackend.h"
#include "runtime/render/RenderBackend.h"

namespace {

constexpr int STAGE_W = 1024, STAGE_H = 768;
constexpr int ATLASES = 8, CELLS = 4, CELL = 64;  // 8 atlases of 4 x 4 cells of 64 pixels
constexpr int GROUPS = 4, CONTAINERS_PER_GROUP = 5, IMAGES_PER_CONTAINER = 100;
constexpr int RUN = 20;  // consecutive images of one container share an atlas

struct Scene {
    rt::Stage stage{STAGE_W, STAGE_H};
    std::vector<std::shared_ptr<rt::Texture>> atlases;
    std::vector<std::shared_ptr<rt::Image>> movers;
    double time = 0;
    bool upright = false;

    explicit Scene(bool uprightImages = false) : upright(uprightImages) {
        for (int a = 0; a < ATLASES; ++a) {
            rt::Bitmap pixels(CELLS * CELL, CELLS * CELL);
            for (int y = 0; y < pixels.height(); ++y)
                for (int x = 0; x < pixels.width(); ++x)
                    pixels.setPixel(x, y,
                                    0xFF000000u | uint32_t(a * 30) << 16 | uint32_t(x) << 8 | uint32_t(y));
            atlases.push_back(rt::Texture::fromBitmap(std::move(pixels)));
        }
        int n = 0;
        for (int g = 0; g < GROUPS; ++g) {
            auto group = std::make_shared<rt::Sprite>();
            group->setPosition(STAGE_W / 2.0f, STAGE_H / 2.0f);
            if (!upright) group->setRotation(0.1f * g);
            group->setScale(0.9f + 0.05f * g);
            stage.addChild(group);
            for (int c = 0; c < CONTAINERS_PER_GROUP; ++c) {
                auto container = std::make_shared<rt::Sprite>();
                container->setPosition(-400.0f + 160.0f * c, -300.0f + 150.0f * g);
                if (!upright) container->setRotation(-0.05f * c);
                group->addChild(container);
                for (int i = 0; i < IMAGES_PER_CONTAINER; ++i, ++n) {
                    const auto& atlas = atlases[(g * CONTAINERS_PER_GROUP + c + i / RUN) % ATLASES];
                    int cell = i % (CELLS * CELLS);
                    auto texture = rt::Texture::fromTexture(
                        atlas, rt::Rect{float(cell % CELLS * CELL), float(cell / CELLS * CELL), CELL, CELL});
                    auto image = std::make_shared<rt::Image>(texture);
                    image->setPosition(float(i % 10) * 14.0f, float(i / 10) * 12.0f);
                    image->setScale(0.4f + 0.002f * i);
                    if (!upright) image->setRotation(0.01f * i);
                    if (upright && i % 3 == 0) image->setScaleX(-image->scaleX());
                    image->setAlpha(i % 7 == 0 ? 0.8f : 1.0f);
                    container->addChild(image);
                    if (n % 10 == 0) movers.push_back(image);
                }
            }
        }
    }

    void update() {
        time += 1.0 / 60.0;
        for (size_t i = 0; i < movers.size(); ++i) {
            auto& m = movers[i];
            m->setX(m->x() + std::sin(float(time) + float(i)) * 0.5f);
            if (!upright) m->setRotation(m->rotation() + 0.02f);
        }
        stage.juggler().advanceTime(1.0 / 60.0);
    }
};

void runFrames(benchmark::State& state, rt::RenderBackend& backend, bool upright = false) {
    Scene scene(upright);
    for (auto _ : state) {
        scene.update();
        scene.stage.render(backend);
    }
    state.counters["draw_calls"] = backend.drawCalls();
    state.counters["images"] = GROUPS * CONTAINERS_PER_GROUP * IMAGES_PER_CONTAINER;
    scene.stage.releasePainter();
}

void BM_StageFrameSoftware(benchmark::State& state) {
    auto backend = rt::createSoftwareBackend();
    runFrames(state, *backend);
}

void BM_SyntheticTownFrameSoftware(benchmark::State& state) {
    auto backend = rt::createSoftwareBackend();
    runFrames(state, *backend, true);
}

void BM_StageFrameRecording(benchmark::State& state) {
    rt::RecordingBackend backend;
    runFrames(state, backend);
}

// A headless frame of a screen laid out for the tablet's 2048 x 1536 (a full-screen picture, a
// half-transparent panel and twenty buttons, as the loading and prompt screens are) on the
// software renderer: drawn at the device's size, as headless frames were, and at the 1024 x 768 of
// the window that shows it, as they are now.
void BM_HeadlessScreenFrame(benchmark::State& state) {
    constexpr int DEVICE_W = 2048, DEVICE_H = 1536;
    auto backend = rt::createSoftwareBackend();
    {
        rt::Stage stage(DEVICE_W, DEVICE_H);
        if (state.range(0) == 1) stage.setFrameSize(DEVICE_W / 2, DEVICE_H / 2);
        rt::Bitmap picture(DEVICE_W, DEVICE_H);
        for (int y = 0; y < DEVICE_H; ++y)
            for (int x = 0; x < DEVICE_W; ++x)
                picture.setPixel(x, y, 0xFF000000u | uint32_t(x & 0xFF) << 16 | uint32_t(y & 0xFF) << 8);
        stage.addChild(std::make_shared<rt::Image>(rt::Texture::fromBitmap(std::move(picture))));
        auto panel = std::make_shared<rt::Image>(rt::Texture::fromBitmap(rt::Bitmap(1200, 800, 0xC0203040)));
        panel->setPosition(424, 368);
        stage.addChild(panel);
        auto button = rt::Texture::fromBitmap(rt::Bitmap(160, 72, 0xFFE0A040));
        for (int i = 0; i < 20; ++i) {
            auto b = std::make_shared<rt::Image>(button);
            b->setPosition(480.0f + float(i % 5) * 220, 420.0f + float(i / 5) * 170);
            stage.addChild(b);
        }
        for (auto _ : state) stage.render(*backend);
        state.counters["frame_width"] = stage.frameWidth();
        stage.releasePainter();
    }
}
BENCHMARK(BM_HeadlessScreenFrame)->Arg(0)->Arg(1)->ArgName("atWindowSize")->Unit(benchmark::kMillisecond);

BENCHMARK(BM_StageFrameSoftware)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SyntheticTownFrameSoftware)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StageFrameRecording)->Unit(benchmark::kMillisecond);

}  // namespace
