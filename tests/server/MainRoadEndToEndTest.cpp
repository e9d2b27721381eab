// The newcomer's road through the game root against quillmere-server on loopback, headless, on a
// manual clock with scripted touches: start-up, the first-login prompt, its play button making the
// device account, the tutorial's first scene with its three objects found by taps, the results
// screen, its close, and the town with its HUD. The server's log holds the calls in order; a
// second start signs in by the stored e-mail and device id without the prompt. A screenshot is
// written at each stop for people to look at.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "com/halcyra/platform/P2.h"
#include "com/tarnwick/core/FrameTicker.h"
#include "com/tarnwick/core/SingletonRegistry.h"
#include "com/tarnwick/hog/HiddenObject.h"
#include "com/tarnwick/hog/StageHOGView.h"
#include "com/tarnwick/loading/GlobalLoader.h"
#include "com/tarnwick/ui/StageContext.h"
#include "qlm/AndroidCacheManager.h"
#include "qlm/QLMStageAndroid.h"
#include "qlm/hog/HOGResultsScreen.h"
#include "qlm/hog/QLMFindMode.h"
#include "qlm/hog/QLMHOGCanvasController.h"
#include "qlm/hog/QLMHiddenObjectGame.h"
#include "qlm/hog/QLMHiddenObjectScene.h"
#include "qlm/iso/IsoHUD.h"
#include "qlm/iso/QLMStageIsoCanvas.h"
#include "qlm/model/UserManager.h"
#include "qlm/popups/FirstTimeSelectionPopup.h"
#include "qlm/services/GameOperations.h"
#include "qlm/services/RemoteObjectEndpoint.h"
#include "qlm/ui/QLMButton.h"
#include "qlm/ui/QLMPopupManager.h"
#include "runtime/device/Device.h"
#include "runtime/device/DeviceProfile.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/Stage.h"
#include "runtime/display/Texture.h"
#include "runtime/io/LocalStorage.h"
#include "runtime/net/HttpClient.h"
#include "runtime/net/LocalServerProcess.h"
#include "runtime/remoting/ChannelSet.h"
#include "runtime/remoting/RemoteObject.h"
#include "runtime/remoting/ResultEvent.h"
#include "runtime/render/SdlRenderBackend.h"
#include "support/Screenshots.h"
#include "support/TouchDriver.h"

namespace fs = std::filesystem;

namespace qlmtest {
namespace {

using qlm::QLMStage;
using qlm::QLMStageAndroid;
using tarnwick::loading::GlobalLoader;

std::string binaryDir() {
    const char* env = std::getenv("QLM_BINARY_DIR");
    return env && *env ? env : QLM_BINARY_DIR;
}
std::string sourceDir() {
    const char* env = std::getenv("QLM_SOURCE_DIR");
    return env && *env ? env : QLM_SOURCE_DIR;
}
std::vector<uint8_t> readBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class MainRoadEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        tarnwick::core::SingletonRegistry::resetAll();
        auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        _dir =
            fs::path(::testing::TempDir()) / ("qlm-road-" + std::to_string(::getpid()) + "-" + info->name());
        fs::remove_all(_dir);
        fs::create_directories(_dir);
        _content = fs::path(binaryDir()) / "content";
        if (!fs::exists(_content / "asset_map.json")) GTEST_SKIP() << "the sample content is not compiled";
        rt::LocalServerProcess::Options o;
        o.binary = binaryDir() + "/server/quillmere-server";
        o.args = {"--dev", "--data", (_dir / "data").string(), "--content", _content.string()};
        ASSERT_TRUE(fs::exists(o.binary)) << "fixture: no server binary at " << o.binary;
        _server = std::make_unique<rt::LocalServerProcess>(o);
        tarnwick::core::FrameTicker::setCurrent(
            std::shared_ptr<tarnwick::core::FrameTicker>(&ticker, [](tarnwick::core::FrameTicker*) {}));
        _http = std::make_unique<rt::HttpClient>([this] { return static_cast<int64_t>(ticker.nowMs()); });
        _control = std::make_unique<rt::RemoteObject>("qlmTest", std::vector<std::string>{"receivedCalls"});
        auto channels = std::make_shared<rt::ChannelSet>(*_http);
        channels->addChannel("control", _server->baseUrl() + "/qlm-service/amf");
        _control->setChannelSet(channels);
        _controlSub = _control->addEventListener(rt::ResultEvent::RESULT, [this](rt::Event& e) {
            _controlAnswer = static_cast<rt::ResultEvent&>(e).result();
        });
        _storage = std::make_unique<rt::LocalStorage>(_dir / "storage.json");
    }
    void TearDown() override {
        stopRoot();
        stage.releasePainter();
        _backend.reset();
        _controlSub = {};
        _control.reset();
        tarnwick::core::SingletonRegistry::resetAll();
        _http.reset();
        tarnwick::core::FrameTicker::setCurrent(nullptr);
        if (_server) _server->stop();
        std::error_code ec;
        fs::remove_all(_dir, ec);
    }

    void startRoot() {
        std::vector<std::string> ops(qlm::services::GameOperations::ALL.begin(),
                                     qlm::services::GameOperations::ALL.end());
        _gameRemote =
            std::make_unique<rt::RemoteObject>(std::string(qlm::services::GameOperations::DESTINATION), ops);
        _endpoint = std::make_unique<qlm::services::RemoteObjectEndpoint>(*_gameRemote, *_http);
        auto map = nlohmann::json::parse(readBytes(_content / "asset_map.json"));
        QLMStage::Environment env;
        env.stage = &stage;
        env.ticker = &ticker;
        env.http = _http.get();
        env.gameEndpoint = _endpoint.get();
        env.storage = _storage.get();
        env.device = &_device;
        env.cache = std::make_shared<qlm::AndroidCacheManager>(_dir / "device-cache", "1.0.0");
        env.platformHost = "127.0.0.1:" + std::to_string(_server->port());
        env.gameHost = env.platformHost;
        env.resourcesUrl = _server->baseUrl() + "/";
        env.bundleFolder = fs::path(sourceDir()) / "content";
        env.loaderLibraryBytes =
            readBytes(_content / map["art/ui/LoadingScreenUncompressedAssets.zip"].get<std::string>());
        std::string video = "QLMVIDEO 640 360 2000\n";
        env.introVideo.assign(video.begin(), video.end());
        _root = std::make_unique<QLMStageAndroid>(std::move(env));
        stage.addChild(_root->display());
    }
    void stopRoot() {
        if (!_root) return;
        _root->display()->removeFromParent();
        _root.reset();
        tarnwick::core::SingletonRegistry::resetAll();
        _endpoint.reset();
        _gameRemote.reset();
    }

    // One frame of 20 ms: the network, the clock, the display list.
    void frame() {
        _http->wait(1);
        _http->poll();
        if (tarnwick::loading::GlobalLoader::exists()) GlobalLoader::instance().httpClient().wait(1);
        ticker.advance(20);
        stage.advanceFrame(0.02, nullptr);
    }
    template <class Pred>
    bool runUntil(Pred done, int frames = 3000) {
        for (int i = 0; i < frames && !done(); ++i) frame();
        return done();
    }
    void runFor(double ms) {
        for (double t = 0; t < ms; t += 20) frame();
    }
    template <class T>
    T* current() const {
        auto& p = qlm::ui::QLMPopupManager::instance().currentPopup();
        return dynamic_cast<T*>(p.get());
    }
    void tapCentreOf(rt::DisplayObject& object) {
        rt::Rect r = object.getBounds(&stage);
        touch.tap({r.x + r.width / 2, r.y + r.height / 2});
    }
    void shot(const std::string& name) {
        if (!_backend) _backend = rt::SdlRenderBackend::headless();
        if (_backend) writeScreenshot(stage, *_backend, "main_road_" + name, 0);
    }

    std::optional<rt::Point> tapPointOf(qlm::hog::QLMHOGCanvasController& c, const std::string& name) const {
        auto* view = c.sceneView();
        const auto& t = view->getHiddenObjectViewByName(name)->texture();
        rt::Rect r = t->region();
        const auto& pixels = view->atlasPixels();
        for (int y = 0; y < static_cast<int>(r.height); ++y)
            for (int x = 0; x < static_cast<int>(r.width); ++x) {
                if (pixels->getAlpha(static_cast<int>(r.x) + x, static_cast<int>(r.y) + y) == 0) continue;
                rt::Point p{x - t->frame()->x + 0.5f, y - t->frame()->y + 0.5f};
                if (view->hitTestPicture(p) == name) return view->container()->localToGlobal(p);
            }
        return std::nullopt;
    }

    // The game operations the server received, in order.
    std::vector<std::string> serverLog() {
        _controlAnswer.reset();
        _control->getOperation("receivedCalls")->send({});
        for (int i = 0; i < 2000 && !_controlAnswer; ++i) {
            _http->wait(2);
            _http->poll();
        }
        std::vector<std::string> out;
        if (_controlAnswer && _controlAnswer->isArray())
            for (size_t i = 0; i < _controlAnswer->size(); ++i)
                out.push_back(_controlAnswer->at(i).get("operation").toString());
        return out;
    }
    static bool inOrder(const std::vector<std::string>& log, const std::vector<std::string>& wanted) {
        size_t at = 0;
        for (const auto& w : wanted) {
            auto it = std::find(log.begin() + static_cast<long>(at), log.end(), w);
            if (it == log.end()) return false;
            at = static_cast<size_t>(it - log.begin()) + 1;
        }
        return true;
    }

    rt::Stage stage{1024, 768};
    tarnwick::core::ManualFrameTicker ticker;
    rt::test::TouchDriver touch{stage};
    rt::Device _device{*rt::DeviceProfile::find(std::string(rt::DeviceProfile::DEFAULT_NAME))};
    fs::path _dir, _content;
    std::unique_ptr<rt::LocalServerProcess> _server;
    std::unique_ptr<rt::HttpClient> _http;
    std::unique_ptr<rt::RemoteObject> _control, _gameRemote;
    rt::Subscription _controlSub;
    std::optional<rt::Value> _controlAnswer;
    std::unique_ptr<qlm::services::RemoteObjectEndpoint> _endpoint;
    std::unique_ptr<rt::LocalStorage> _storage;
    std::unique_ptr<QLMStageAndroid> _root;
    std::unique_ptr<rt::SdlRenderBackend> _backend;
};

TEST_F(MainRoadEndToEnd, ANewcomerGoesFromThePromptThroughTheFirstSceneToTheTown) {
    startRoot();
    ASSERT_TRUE(runUntil([&] { return current<qlm::popups::FirstTimeSelectionPopup>() != nullptr; }))
        << "the first-login prompt never opened";
    EXPECT_TRUE(_root->localizationLoaded());
    EXPECT_FALSE(_root->videoOnStage()) << "the intro video ended before the prompt";
    auto guid = _storage->get("quillmereState", "guid");
    ASSERT_TRUE(guid && guid->is_string());
    EXPECT_EQ(guid->get<std::string>().size(), 36u);
    runFor(1000);
    shot("1_prompt");

    tapCentreOf(*current<qlm::popups::FirstTimeSelectionPopup>()->playBtn()->asset());
    ASSERT_TRUE(runUntil([&] { return _root->hogController() && _root->hogController()->hog(); }))
        << "the first scene never started";
    EXPECT_EQ(_storage->get("quillmereState", "signedIn"), nlohmann::json("noFacebook"));
    auto* user = qlm::model::UserManager::instance().user();
    ASSERT_NE(user, nullptr);
    EXPECT_FALSE(user->tutorialComplete);
    EXPECT_FALSE(_root->isoLayer()->visible());
    runUntil([&] { return !QLMStage::loadingScreen()->isLoading(); }, 200);
    runFor(1500);
    shot("2_scene");

    auto& controller = *_root->hogController();
    auto* scene = controller.hog()->gameMode()->scene();
    std::vector<std::string> found;
    for (int round = 0; round < 10 && !current<qlm::hog::HOGResultsScreen>(); ++round) {
        auto active = scene->activeObjects();
        if (active.empty()) {
            runFor(200);
            continue;
        }
        auto at = tapPointOf(controller, active.front()->textureName());
        ASSERT_TRUE(at) << "no opaque pixel of " << active.front()->textureName();
        found.push_back(active.front()->textureName());
        touch.tap(*at);
        runFor(600);
    }
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, (std::vector<std::string>{"ho_cupcake", "ho_lantern", "ho_shoe"}));
    ASSERT_TRUE(runUntil([&] { return current<qlm::hog::HOGResultsScreen>() != nullptr; }))
        << "the results screen never opened";
    auto* results = current<qlm::hog::HOGResultsScreen>();
    runUntil([&] { return results->revealed(); }, 2000);
    shot("3_results");

    results->onClose();
    ASSERT_TRUE(runUntil([&] {
        return _root->isoHUD && _root->isoGame && _root->isoLayer()->visible() &&
               !QLMStage::loadingScreen()->isLoading();
    })) << "the town never came";
    EXPECT_EQ(_root->hogController(), nullptr);
    EXPECT_EQ(_root->hogLayer()->numChildren(), 0);
    EXPECT_EQ(_root->isoHUD->asset()->name(), "isoHud");
    EXPECT_NE(_root->isoGame->isoEngine(), nullptr);
    runFor(1000);
    shot("4_town");

    auto log = serverLog();
    // "startScene" and "getSales" go out in the same frame; either may reach the server first.
    EXPECT_TRUE(inOrder(log, {"getSettings", "login", "messageCenterInitialize", "getStaffingRequirements",
                              "startScene", "completeScene"}))
        << ::testing::PrintToString(log);
    EXPECT_TRUE(inOrder(log, {"getStaffingRequirements", "getSales", "completeScene"}))
        << ::testing::PrintToString(log);
    EXPECT_EQ(std::count(log.begin(), log.end(), "login"), 1);

    // A second start: the stored e-mail and device id sign in, no prompt.
    stopRoot();
    _storage = std::make_unique<rt::LocalStorage>(_dir / "storage.json");
    startRoot();
    bool prompted = false;
    ASSERT_TRUE(runUntil([&] {
        prompted = prompted || current<qlm::popups::FirstTimeSelectionPopup>() != nullptr;
        return halcyra::platform::P2::instance().session().has_value();
    })) << "the second start did not sign in to the platform";
    runFor(500);
    EXPECT_FALSE(prompted);
    EXPECT_FALSE(_root->firstLogin());
    EXPECT_TRUE(_root->finishLoginOnLocLoad() || qlm::model::UserManager::instance().user())
        << "the game login is neither sent nor waiting for the start-up's strings";
}

}  // namespace
}  // namespace qlmtest
