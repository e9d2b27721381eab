// The game root against quillmere-server on loopback (content and platform served over HTTP, the
// game server scripted in process so that every run signs in the same returning player): launch to
// an interactive town, cold (empty download cache) and warm (cache kept), and a scene request from
// the town to its entry screen. Every frame is drawn on the software renderer and the clock runs
// at real time, so the figures hold drawing and texture uploads. The peak resident memory of each
// launch (the process's peak reset before it) is reported as counters: the first launch's and the
// highest, with the textures the stage holds uploaded in town and their megabytes.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "com/tarnwick/core/FrameTicker.h"
#include "com/tarnwick/core/SingletonRegistry.h"
#include "com/tarnwick/loading/GlobalLoader.h"
#include "qlm/AndroidCacheManager.h"
#include "qlm/QLMStageAndroid.h"
#include "qlm/hog/HOGEntryScreen.h"
#include "qlm/persist/RecordAliases.h"
#include "qlm/persist/RemoteUser.h"
#include "qlm/popups/FirstTimeSelectionPopup.h"
#include "qlm/popups/events/QuestDetailsSelectEvent.h"
#include "qlm/ui/QLMButton.h"
#include "qlm/ui/QLMPopupManager.h"
#include "runtime/device/Device.h"
#include "runtime/device/DeviceProfile.h"
#include "runtime/display/Stage.h"
#include "runtime/io/LocalStorage.h"
#include "runtime/net/HttpClient.h"
#include "runtime/net/LocalServerProcess.h"
#include "support/FakeRemoteEndpoint.h"
#include "support/TouchDriver.h"

namespace fs = std::filesystem;

namespace {

// The braces choose the vector's iterator-range constructor. A file that cannot be opened gives an
// empty vector.
std::vector<uint8_t> readBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Resets the process's peak resident size to what it holds now, after handing freed memory back.
void resetPeakResident() {
    // Trimmed before the reset, as freed heap pages the allocator still holds would otherwise
    // count in the new starting value.
    malloc_trim(0);
    // On Linux, writing 5 to this file sets VmHWM back to the current resident size. The temporary
    // stream closes at the end of the statement, so the write is done when the function returns.
    std::ofstream("/proc/self/clear_refs") << "5";
}

// Reads the high-water mark that resetPeakResident() sets back. From "VmHWM:   204800 kB" the six
// characters of the label are cut, and stol skips the blanks and stops at the unit, giving 204800.
// Without such a line the result is 0.
long peakResidentKb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
    return 0;
}

// One local server, one temporary folder and one device account, over which the application is
// started and stopped again and again. The constructor plays the first start through and ends
// stopped; from then on a caller uses start(), drives frames with runUntil() or runFor(), and
// calls stop() before the next start().
class Road {
public:
    Road() {
        // The process id keeps two runs at the same time apart, and the removal below clears what
        // an earlier process with the same id may have left.
        _dir = fs::temp_directory_path() / ("qlm-root-bench-" + std::to_string(::getpid()));
        fs::remove_all(_dir);
        fs::create_directories(_dir);
        _content = fs::path(QLM_BINARY_DIR) / "content";
        rt::LocalServerProcess::Options o;
        o.binary = std::string(QLM_BINARY_DIR) + "/server/quillmere-server";
        o.args = {"--data", (_dir / "data").string(), "--content", _content.string()};
        _server = std::make_unique<rt::LocalServerProcess>(o);
        useTicker();
        // The client takes its time from the ticker, so for it time passes only as frame()
        // advances the clock.
        _http = std::make_unique<rt::HttpClient>([this] { return static_cast<int64_t>(ticker.nowMs()); });
        _storage = std::make_unique<rt::LocalStorage>(_dir / "storage.json");
        // The device account, made once by the first start's play button.
        start();
        runUntil([&] { return current<qlm::popups::FirstTimeSelectionPopup>() != nullptr; });
        runFor(600);
        // Looked up again because 600 ms of frames have run since the wait, and the popup on top
        // may have changed in them.
        auto* prompt = current<qlm::popups::FirstTimeSelectionPopup>();
        if (!prompt)
            throw std::runtime_error(std::string("no first-login prompt: strings ") +
                                     (_root->localizationLoaded() ? "in" : "out") + ", video " +
                                     (_root->videoOnStage() ? "on" : "off") + ", prompt owed " +
                                     (_root->showPromptOnLocLoaded() ? "yes" : "no"));
        // The bounds are taken in stage coordinates, as the touch driver taps the stage. A button
        // at 400, 300 of size 120 by 40 is tapped at 460, 320.
        rt::Rect r = prompt->playBtn()->asset()->getBounds(&stage);
        touch.tap({r.x + r.width / 2, r.y + r.height / 2});
        runUntil([&] { return interactiveTown(); });
        if (!interactiveTown()) throw std::runtime_error("the first start never reached the town");
        // Stops the application but keeps the storage, the cache folder and the server, so each
        // later start() meets a device that already has its account.
        stop();
    }
    // The root goes first, since it holds plain pointers to the members released after it. The
    // current ticker is a pointer to a member too, so it is cleared before that member is
    // destroyed. The error code form of remove_all reports a folder it cannot delete without
    // throwing out of the destructor.
    ~Road() {
        stop();
        tarnwick::core::FrameTicker::setCurrent(nullptr);
        _http.reset();
        if (_server) _server->stop();
        std::error_code ec;
        fs::remove_all(_dir, ec);
    }

    // The deleter does nothing because the ticker is a member of this object, and the shared
    // pointer must not free it.
    void useTicker() {
        tarnwick::core::FrameTicker::setCurrent(
            std::shared_ptr<tarnwick::core::FrameTicker>(&ticker, [](tarnwick::core::FrameTicker*) {}));
    }
    // The login reply: a player with the tutorial and one quest done. The record aliases are
    // registered before toValue() turns the record into a value.
    static rt::Value player() {
        qlm::persist::registerRecordAliases();
        qlm::persist::RemoteUser u;
        u.id = 77;
        u.energy = 50;
        u.firstName = "Ada";
        u.tutorialComplete = true;
        u.completedQuests = {"q_ch1_intro"};
        return qlmtest::FakeRemoteEndpoint::envelope("NONE", rt::toValue(u));
    }
    // Builds a fresh application over the kept members. A running one must be stopped first: the
    // first assignment to _fake would free the endpoint that the old root still points to.
    void start() {
        qlm::persist::registerRecordAliases();
        _fake = std::make_unique<qlmtest::FakeRemoteEndpoint>();
        // The Android asset address is the loopback server's own, so the content comes over HTTP
        // as in the real application.
        auto s = rt::Value::object({{"id", 1},
                                    {"iosAssets", ""},
                                    {"iosAssetMap", ""},
                                    {"iosVersion", "0.0.0"},
                                    {"androidAssets", _server->baseUrl() + "/"},
                                    {"androidAssetMap", "asset_map.json"},
                                    {"androidVersion", "0.0.0"}});
        _fake->always("getSettings", qlmtest::FakeRemoteEndpoint::envelope("NONE", s));
        _fake->always("login", player());
        auto map = nlohmann::json::parse(readBytes(_content / "asset_map.json"));
        qlm::QLMStage::Environment env;
        // These are plain pointers to members of this object, so the root must be gone before any
        // of them is. stop() therefore frees the root ahead of _fake.
        env.stage = &stage;
        env.ticker = &ticker;
        env.http = _http.get();
        env.gameEndpoint = _fake.get();
        env.storage = _storage.get();
        env.device = &_device;
        // The manager is new at each start but the folder is the same, so files of an earlier
        // launch are found again unless clearCache() ran in between.
        env.cache = std::make_shared<qlm::AndroidCacheManager>(_dir / "device-cache", "1.0.0");
        env.platformHost = "127.0.0.1:" + std::to_string(_server->port());
        env.gameHost = env.platformHost;
        env.resourcesUrl = _server->baseUrl() + "/";
        env.bundleFolder = fs::path(QLM_SOURCE_DIR) / "content";
        // The loading screen's library is read straight from the compiled content on disk and not
        // through the server.
        env.loaderLibraryBytes = readBytes(_content / map["art/ui/LoadingScreen_atf.zip"].get<std::string>());
        std::string video = "QLMVIDEO 640 360 2000\n";
        env.introVideo.assign(video.begin(), video.end());
        _root = std::make_unique<qlm::QLMStageAndroid>(std::move(env));
        stage.addChild(_root->display());
    }
    // Undoes start(), from the display back to the endpoint. With no root it returns at once, so a
    // second call does nothing.
    void stop() {
        if (!_root) return;
        _root->display()->removeFromParent();
        _root.reset();
        stage.releasePainter();  // the launch's uploads go with it
        tarnwick::core::SingletonRegistry::resetAll();
        // Set after the registry's reset and not before it, so the next start() finds this ticker
        // current whatever the reset cleared.
        useTicker();
        _fake.reset();
    }
    // Call it while stopped. The storage file lies outside this folder and stays, so a cold launch
    // loses its downloads but is still the same device.
    void clearCache() {
        std::error_code ec;
        fs::remove_all(_dir / "device-cache", ec);
    }

    // One frame of the time gone since the last one, drawn.
    void frame() {
        _http->wait(1);
        _http->poll();
        // The loader has an HTTP client of its own, which gets its wait here too. The exists()
        // check keeps a frame from creating the loader just by asking for it.
        if (tarnwick::loading::GlobalLoader::exists())
            tarnwick::loading::GlobalLoader::instance().httpClient().wait(1);
        if (_fake) _fake->deliver();
        auto now = std::chrono::steady_clock::now();
        double ms = std::chrono::duration<double, std::milli>(now - _lastFrame).count();
        _lastFrame = now;
        // A gap of 250 ms advances the clock by 100 and one of 0.2 ms by 1, so time moves forward
        // on every frame but falls behind the wall clock after a stall.
        ms = std::clamp(ms, 1.0, 100.0);  // a stall (a paused timer) counts as a long frame
        // The ticker counts in milliseconds and the stage in seconds: a step of 16 is passed on as
        // 16 and as 0.016.
        ticker.advance(ms);
        stage.advanceFrame(ms / 1000, _backend.get());
    }
    // Tests the condition before each frame, so one that already holds draws nothing. The bound is
    // a number of frames, not a time; when it is used up the last test decides the result, and
    // callers must look at it to notice a failure.
    template <class Pred>
    bool runUntil(Pred done, int frames = 20000) {
        for (int i = 0; i < frames && !done(); ++i) frame();
        return done();
    }
    // Measured on the wall clock, not on the ticker, which may run slower because of the clamp in
    // frame().
    void runFor(double ms) {
        auto until = std::chrono::steady_clock::now() + std::chrono::duration<double, std::milli>(ms);
        while (std::chrono::steady_clock::now() < until) frame();
    }
    // Call it after a pause, or the first frame would count the paused time as its own, up to the
    // 100 ms limit.
    void restartClock() { _lastFrame = std::chrono::steady_clock::now(); }
    // Gives the popup on top if it is a T, and null if there is no manager, no popup or one of
    // another type. The pointer does not keep the popup alive, so fetch it again after running
    // frames.
    template <class T>
    T* current() const {
        if (!qlm::ui::QLMPopupManager::exists()) return nullptr;
        return dynamic_cast<T*>(qlm::ui::QLMPopupManager::instance().currentPopup().get());
    }
    // The town is built and the loading screen waits for the enter button.
    bool interactiveTown() const {
        auto* screen = qlm::QLMStage::loadingScreen();
        // Either form of the last condition will do: the enter button shows before it is tapped,
        // and loading is over afterwards. The test therefore still holds once enter() has run.
        return _root && _root->isoHUD() && _root->isoGame() && screen &&
               (screen->enterButtonVisible() || !screen->isLoading());
    }
    // Needs a loading screen, so call it once interactiveTown() holds. If the button is missing or
    // hidden there is no tap, only the wait for loading to end.
    void enter() {
        auto* screen = qlm::QLMStage::loadingScreen();
        if (auto* button = screen->enterButtonDisplay(); button && screen->enterButtonVisible()) {
            rt::Rect r = button->getBounds(&stage);
            touch.tap({r.x + r.width / 2, r.y + r.height / 2});
        }
        runUntil([&] { return !screen->isLoading(); });
    }

    // Declared before the stage: the stage's painter releases its textures into it.
    std::unique_ptr<rt::RenderBackend> _backend = rt::createSoftwareBackend();
    std::chrono::steady_clock::time_point _lastFrame = std::chrono::steady_clock::now();
    rt::Stage stage{1024, 768};
    tarnwick::core::ManualFrameTicker ticker;
    // Bound to the stage, so it has to be declared after it.
    rt::test::TouchDriver touch{stage};
    rt::Device _device{*rt::DeviceProfile::find(std::string(rt::DeviceProfile::DEFAULT_NAME))};
    fs::path _dir, _content;
    // Members are destroyed from the last to the first: the root goes before the storage, the
    // endpoint, the client and the server it works with. Keep this order, which also holds when
    // the constructor throws and the destructor does not run.
    std::unique_ptr<rt::LocalServerProcess> _server;
    std::unique_ptr<rt::HttpClient> _http;
    std::unique_ptr<qlmtest::FakeRemoteEndpoint> _fake;
    std::unique_ptr<rt::LocalStorage> _storage;
    std::unique_ptr<qlm::QLMStageAndroid> _root;
};

// The Road is made outside the loop, so the account exists and the cache is filled before the
// first timed launch. A pass times start() up to the interactive town; taking down the previous
// launch is not timed.
void launchToTown(benchmark::State& state, bool cold) {
    Road road;
    double first = 0, highest = 0;
    for (auto _ : state) {
        state.PauseTiming();
        road.stop();
        if (cold) road.clearCache();
        // Comes after stop(), so the memory of the launch before is given back and does not raise
        // this one's peak.
        resetPeakResident();
        // Kept as the last step before the timer resumes, so that the clean-up above does not show
        // up as a long first frame.
        road.restartClock();
        state.ResumeTiming();
        road.start();
        if (!road.runUntil([&] { return road.interactiveTown(); })) state.SkipWithError("no town");
        double peak = static_cast<double>(peakResidentKb()) / 1024.0;
        // Written anew in each pass, so the reported texture figures are those of the last launch,
        // unlike the peaks.
        if (const auto* painter = road.stage.painter()) {
            auto uploads = painter->uploadTotals();
            state.counters["town_textures"] = static_cast<double>(uploads.textures);
            state.counters["town_texture_mb"] = static_cast<double>(uploads.bytes) / (1024.0 * 1024.0);
        }
        // Zero marks the first launch as not yet taken. Peaks of 300, 310 and 305 give 300 as the
        // first and 310 as the highest.
        if (first == 0) first = peak;
        highest = std::max(highest, peak);
    }
    state.counters["launch_peak_rss_mb_first"] = first;
    state.counters["launch_peak_rss_mb_max"] = highest;
}

void BM_LaunchToInteractiveTownCold(benchmark::State& state) {
    launchToTown(state, true);
}
void BM_LaunchToInteractiveTownWarm(benchmark::State& state) {
    launchToTown(state, false);
}

// The launch and the tap on the enter button come before the loop, so a pass times only the way
// from the town to the entry screen.
void BM_SceneRequestToEntryScreen(benchmark::State& state) {
    Road road;
    road.start();
    road.runUntil([&] { return road.interactiveTown(); });
    road.enter();
    for (auto _ : state) {
        // The root gets the address of this local event, which lives until the end of the pass and
        // so through the whole wait below.
        qlm::popups::events::QuestDetailsSelectEvent toScene(
            qlm::popups::events::QuestDetailsSelectEvent::TASK_GOTO_MAP, "q1", true);
        toScene.sceneID = "scnrabbithole";
        road._root->showRealmsMap(&toScene);
        if (!road.runUntil([&] { return road.current<qlm::hog::HOGEntryScreen>() != nullptr; }))
            state.SkipWithError("no entry screen");
        // The way back to town is not timed. It runs frames itself, which keeps the frame clock
        // current, so restartClock() is not needed here.
        state.PauseTiming();
        road.current<qlm::hog::HOGEntryScreen>()->onClose();
        // Both must hold before the next request: the scene's controller is gone and the loading
        // screen has finished. Otherwise a pass could begin with the last one still closing.
        road.runUntil([&] {
            return road._root->hogController() == nullptr && !qlm::QLMStage::loadingScreen()->isLoading();
        });
        state.ResumeTiming();
    }
}

}  // namespace

// With a fixed count the library runs the function once, without trial runs to find a number, so
// one Road and its first start serve all five launches.
BENCHMARK(BM_LaunchToInteractiveTownCold)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_LaunchToInteractiveTownWarm)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_SceneRequestToEntryScreen)->Unit(benchmark::kMillisecond)->Iterations(5);
