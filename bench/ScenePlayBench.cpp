// One scene's entry through the scene-play controller, from `loadScene` to the play started, with
// the sample scene's files served by quillmere-server on loopback (no device cache), and memory over
// a hundred plays of it: each play loads, starts, finds every object by a tap on one of its opaque
// pixels through the touch driver, every frame drawn on the software renderer, and disposes. The
// resident size and the heap in use after the first and the hundredth play, the objects found per
// play and the peak are reported; they must not grow.
#include <benchmark/benchmark.h>

#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "com/tarnwick/conf/PellSettings.h"
#include "com/tarnwick/core/FrameTicker.h"
#include "com/tarnwick/hog/AbstractHOGMode.h"
#include "com/tarnwick/hog/HiddenObjectScene.h"
#include "com/tarnwick/hog/StageHOGView.h"
#include "com/tarnwick/loading/AssetXmlParser.h"
#include "com/tarnwick/loading/GlobalLoader.h"
#include "com/tarnwick/ui/StageContext.h"
#include "qlm/hog/QLMHOGCanvasController.h"
#include "runtime/display/Image.h"
#include "runtime/display/Stage.h"
#include "runtime/events/EventDispatcher.h"
#include "runtime/net/HttpClient.h"
#include "runtime/net/LocalServerProcess.h"
#include "runtime/render/RenderBackend.h"
#include "support/HiddenObjectTaps.h"
#include "support/TouchDriver.h"

namespace fs = std::filesystem;
using tarnwick::loading::GlobalLoader;

namespace {

// Answers the controller's screen requests with nothing, so no loading screen, popup or results
// screen adds to the figures. The callbacks given to showResults are dropped: nothing follows a
// finished play until enter() disposes of it.
class QuietRoot : public qlm::hog::IScenePlayRoot {
public:
    void setLoadingProgress(double) override {}
    void startLoadingScreen(const std::string&, const std::string&) override {}
    void endLoadingScreen() override {}
    void showPopupLayer() override {}
    bool tutorialActive() const override { return false; }
    void showMisclickPenalty() override {}
    void showResults(const qlm::hog::SceneResults&, std::function<void()>, std::function<void()>) override {}
};

// A HUD without a display object. Its one working part is the event dispatcher, because events()
// must return a reference to a real one.
class QuietHud : public qlm::hog::IScenePlayHUD {
public:
    void initializeDisplay(const std::vector<tarnwick::hog::HiddenObjectGroup*>&, int) override {}
    void updateDisplay(const std::vector<tarnwick::hog::HiddenObjectGroup*>&, int,
                       const tarnwick::hog::GroupSet&) override {}
    void handleObjectFound(tarnwick::hog::HiddenObject*, tarnwick::hog::HiddenObjectGroup*) override {}
    void updateComboStatus(double, int) override {}
    void reset() override {}
    rt::EventDispatcher& events() override { return _events; }
    void dispose() override {}
    std::shared_ptr<rt::DisplayObject> displayObject() const override { return nullptr; }
    void setTitle(const std::string&) override {}
    void setSlotTextsVisible(bool) override {}
    void resumeAllTimers() override {}
    rt::DisplayObject* topStrip() const override { return nullptr; }

private:
    rt::EventDispatcher _events;
};

// Reads one number from the process status, or 0 when the field is missing. The colon in the key
// keeps a field from matching a longer name, and stol skips the blanks and stops at the unit:
// "VmRSS:   5120 kB" gives 5120.
long statusKiB(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    std::string key = std::string(field) + ":";
    while (std::getline(status, line))
        if (line.rfind(key, 0) == 0) return std::stol(line.substr(key.size()));
    return 0;
}

// Counts malloc's blocks in use. Large blocks that malloc maps separately are not in uordblks, so
// they show only in the resident size.
double heapKiB() {
    return static_cast<double>(mallinfo2().uordblks) / 1024.0;
}

struct Served {
    std::unique_ptr<rt::LocalServerProcess> server;
    std::string dir;
    bool ok = false;

    // Drives the loader by hand until done() holds, for at most 20,000 rounds. It doesn't report a
    // timeout, so callers test their own condition afterwards.
    static void pump(const std::function<bool()>& done) {
        auto& loader = GlobalLoader::instance();
        for (int i = 0; i < 20000 && !done(); ++i) {
            loader.httpClient().wait(1);
            loader.poll();
        }
    }
    Served() {
        dir = (fs::temp_directory_path() / ("qlm-bench-play-" + std::to_string(::getpid()))).string();
        fs::create_directories(fs::path(dir) / "data");
        // Process-wide settings, made before the first load so that every request runs under them.
        tarnwick::conf::PellSettings::cache = false;
        tarnwick::conf::PellSettings::target = "pc";
        rt::LocalServerProcess::Options o;
        o.binary = std::string(QLM_BINARY_DIR) + "/server/quillmere-server";
        o.args = {"--data", (fs::path(dir) / "data").string(), "--content",
                  (fs::path(QLM_BINARY_DIR) / "content").string()};
        server = std::make_unique<rt::LocalServerProcess>(o);
        auto& loader = GlobalLoader::instance();
        loader.setPathPrefix(server->baseUrl() + "/");
        // Counts over both loads below, which is why the first waits for more than 0 and the
        // second for more than 1.
        int complete = 0;
        auto sub = loader.addEventListener(GlobalLoader::COMPLETE, [&](rt::Event&) { ++complete; });
        loader.addAssetInfo("ASSET_MAP", "asset_map.json", "Json");
        loader.add("ASSET_MAP");
        loader.start();
        pump([&] { return complete > 0; });
        // Needs the asset map loaded, and comes before the manifest is asked for so that the map
        // is in place by then.
        loader.setupMap();
        loader.addAssetInfo("ASSET_MANIFEST", "xml/asset_manifest.xml", "Xml");
        loader.add("ASSET_MANIFEST");
        loader.start();
        pump([&] { return complete > 1; });
        auto manifest = loader.getXml("ASSET_MANIFEST");
        // Leaves ok false; the benchmarks then skip with an error instead of timing failed loads.
        if (!manifest) return;
        // Only registers the manifest's entries; no load is started for them here.
        tarnwick::loading::AssetXmlParser::parseManifest(manifest->document_element(), [&](const auto& r) {
            loader.addAssetInfo(r.id, r.path, r.type, r.tags, true, r.bundle);
        });
        ok = true;
    }
    ~Served() {
        // The server works in this folder, so it stops before the folder is removed.
        if (server) server->stop();
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
};

// Built on the first call and shared by both benchmarks until the process ends. Each calls it
// ahead of its timed loop, which keeps the server's start out of the figures.
Served& served() {
    static Served s;
    return s;
}

qlm::hog::SceneSelection selection() {
    qlm::hog::SceneSelection s;
    s.scene.internalID = "scnrabbithole";
    s.scene.findCount = 12;
    s.scene.musicKey = "HO_PEACEFUL";
    return s;
}

// Taps every object of the running play, each once, a few drawn frames apart; the count found.
int findEveryObject(qlm::hog::QLMHOGCanvasController& controller, rt::test::TouchDriver& touch) {
    // Valid only once the play has started, since hog() is null until then.
    auto* scene = controller.hog()->gameMode()->scene();
    std::vector<std::string> tapped;
    touch.frames(3);
    // Bounds the whole play: rounds spent waiting count as well as taps, so an object that never
    // completes can't hold the loop for ever.
    for (int round = 0; round < 60; ++round) {
        auto active = scene->activeObjects();
        auto next = std::find_if(active.begin(), active.end(), [&](const auto* o) {
            return std::find(tapped.begin(), tapped.end(), o->textureName()) == tapped.end();
        });
        // No untapped object is active. With an empty list the play is over; otherwise the tapped
        // ones are still leaving, and a few frames let them go and others take their place.
        if (next == active.end()) {
            if (active.empty()) break;
            touch.frames(6);
            continue;
        }
        // Noted before the tap, so an object without a tap point is passed over once and not tried
        // again in every round.
        tapped.push_back((*next)->textureName());
        if (auto at = controller.sceneView() ? qlmtest::tapPointOf(*controller.sceneView(), tapped.back())
                                             : std::nullopt)
            touch.tap(*at);
        touch.frames(2);
    }
    // Counts what the scene marks complete, not the taps, so a tap that missed adds nothing.
    int found = 0;
    for (const auto* o : scene->hiddenObjects()) found += o->complete;
    return found;
}

// One entry: loadScene to the play started, then, with a touch driver, the play; false when it
// did not start.
bool enter(rt::Stage& stage, QuietRoot& root, rt::test::TouchDriver* play = nullptr, int* found = nullptr) {
    // Each entry has its own controller, so nothing of one play is carried to the next through it.
    qlm::hog::QLMHOGCanvasController controller(
        root,
        [](qlm::hog::QLMHOGCanvasController&, const std::string&) { return std::make_unique<QuietHud>(); });
    stage.addChild(controller.asset());
    controller.loadScene(selection());
    // A non-null hog() is the sign that the play has started; if it is still null after the pump,
    // the wait ran out.
    Served::pump([&] { return controller.hog() != nullptr; });
    bool started = controller.hog() != nullptr;
    if (started && play) {
        int n = findEveryObject(controller, *play);
        if (found) *found = n;
    }
    // Runs for a failed start too, and only after the count, which reads the scene.
    controller.dispose();
    return started;
}

void BM_SceneEntryFromLoadSceneToPlay(benchmark::State& state) {
    if (!served().ok) {
        state.SkipWithError("the local server did not serve the content");
        return;
    }
    rt::Stage stage(1024, 640);
    // The context keeps a plain pointer to this local stage, so it is cleared before the function
    // returns.
    tarnwick::ui::StageContext::setStage(&stage);
    QuietRoot root;
    // Without a touch driver enter() draws no frames: an iteration is the load, the start and the
    // disposal.
    for (auto _ : state)
        if (!enter(stage, root)) state.SkipWithError("the play did not start");
    tarnwick::ui::StageContext::setStage(nullptr);
}
BENCHMARK(BM_SceneEntryFromLoadSceneToPlay)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_PeakMemoryOverAHundredPlays(benchmark::State& state) {
    if (!served().ok) {
        state.SkipWithError("the local server did not serve the content");
        return;
    }
    // Made outside the block below so that it outlives the stage and the touch driver that draw
    // with it.
    auto backend = rt::createSoftwareBackend();
    {
        rt::Stage stage(1024, 640);
        tarnwick::ui::StageContext::setStage(&stage);
        rt::test::TouchDriver touch(stage, backend.get());
        QuietRoot root;
        // Runs once: this single iteration holds all hundred plays.
        for (auto _ : state) {
            int found = 0, foundTotal = 0;
            if (!enter(stage, root, &touch, &found)) state.SkipWithError("the play did not start");
            foundTotal += found;
            // The baseline is taken after a whole play, so what is loaded or cached once doesn't
            // count as growth.
            double rssFirst = static_cast<double>(statusKiB("VmRSS")), heapFirst = heapKiB();
            // Starts at 1 because the first play is done: 99 more make a hundred.
            for (int i = 1; i < 100; ++i) {
                enter(stage, root, &touch, &found);
                foundTotal += found;
            }
            // Read before the counters are filled, as their map entries take heap themselves.
            double rssHundredth = static_cast<double>(statusKiB("VmRSS")), heapHundredth = heapKiB();
            state.counters["rss_after_1st_KiB"] = rssFirst;
            state.counters["rss_after_100th_KiB"] = rssHundredth;
            state.counters["heap_after_1st_KiB"] = heapFirst;
            state.counters["heap_after_100th_KiB"] = heapHundredth;
            state.counters["heap_growth_KiB"] = heapHundredth - heapFirst;
            // The kernel's high-water mark covers the process's whole life, so whatever ran
            // earlier in it, such as the entry benchmark, is included.
            state.counters["peak_KiB"] = static_cast<double>(statusKiB("VmHWM"));
            // Divides as floating point so that a single miss shows: 1,199 found gives 11.99,
            // where whole numbers would give 11.
            state.counters["found_per_play"] = foundTotal / 100.0;
        }
        // Done while the back end is still alive.
        stage.releasePainter();
        tarnwick::ui::StageContext::setStage(nullptr);
    }
}
// The count is fixed so that the library doesn't repeat the hundred plays to reach its minimum
// time.
BENCHMARK(BM_PeakMemoryOverAHundredPlays)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
