// Header only: the test program is made of *Test.cpp files alone.
// The game root on a manual clock, headless, with quillmere-server on loopback serving the compiled
// content and the platform; the game link talks either to that server (development mode, with its
// test destination) or to a scripted in-process endpoint. It drives frames, taps and screenshots.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "ServerFixture.h"
#include "StartingLand.h"
#include "com/tarnwick/core/FrameTicker.h"
#include "com/tarnwick/core/SingletonRegistry.h"
#include "com/tarnwick/debug/TraceLog.h"
#include "com/tarnwick/hog/HiddenObject.h"
#include "com/tarnwick/hog/StageHOGView.h"
#include "com/tarnwick/iso/IsoLayerView.h"
#include "com/tarnwick/iso/IsoPlacementController.h"
#include "com/tarnwick/iso/IsoTileInfo.h"
#include "com/tarnwick/iso/IsoTileView.h"
#include "com/tarnwick/iso/IsoWorldView.h"
#include "com/tarnwick/loading/GlobalLoader.h"
#include "com/tarnwick/quest/QuestDispatcher.h"
#include "qlm/AndroidCacheManager.h"
#include "qlm/AndroidPaymentHandler.h"
#include "qlm/QLMStageAndroid.h"
#include "qlm/hog/HOGEntryScreen.h"
#include "qlm/hog/HOGResultsScreen.h"
#include "qlm/hog/QLMFindMode.h"
#include "qlm/hog/QLMHOGCanvasController.h"
#include "qlm/hog/QLMHiddenObjectGame.h"
#include "qlm/hog/QLMHiddenObjectScene.h"
#include "qlm/iso/IsoHUD.h"
#include "qlm/iso/IsoHUDBottom.h"
#include "qlm/iso/IsoHUDBuildBar.h"
#include "qlm/iso/QLMIsoEngine.h"
#include "qlm/iso/QLMStageIsoCanvas.h"
#include "qlm/iso/RealmMapButton.h"
#include "qlm/model/UserManager.h"
#include "qlm/persist/RecordAliases.h"
#include "qlm/persist/RemoteUser.h"
#include "qlm/popups/FirstTimeSelectionPopup.h"
#include "qlm/popups/QuestConversationPopup.h"
#include "qlm/popups/QuestDetailsPopup.h"
#include "qlm/popups/QuestListPopup.h"
#include "qlm/popups/QuestListTile.h"
#include "qlm/popups/RealmsMapPopup.h"
#include "qlm/popups/ShopPopup.h"
#include "qlm/popups/components/MapContent.h"
#include "qlm/popups/components/MapSceneButton.h"
#include "qlm/quest/QLMAction.h"
#include "qlm/quest/QLMQuestAction.h"
#include "qlm/quest/QLMQuestEngine.h"
#include "qlm/quest/QuestBusEvents.h"
#include "qlm/services/DatabaseService.h"
#include "qlm/services/GameOperations.h"
#include "qlm/services/RemoteObjectEndpoint.h"
#include "qlm/tutorial/TutorialController.h"
#include "qlm/ui/QLMButton.h"
#include "qlm/ui/QLMPopupManager.h"
#include "qlm/ui/TopBarController.h"
#include "runtime/app/Application.h"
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
#include "runtime/services/DeferredCalls.h"
#include "runtime/services/LocalGooglePlayBilling.h"
#include "runtime/services/LocalSocialExtension.h"
#include "runtime/services/ServerGraphTransport.h"
#include "runtime/services/ServerPurchaseSigner.h"
#include "support/FakeRemoteEndpoint.h"
#include "support/NetworkWaits.h"
#include "support/Screenshots.h"
#include "support/StageTaps.h"
#include "support/TestServer.h"
#include "support/TouchDriver.h"

namespace qlmtest {

class RootFixture : public ::testing::Test {
protected:
    static std::string binaryDir() {
        const char* env = std::getenv("QLM_BINARY_DIR");
        return env && *env ? env : QLM_BINARY_DIR;
    }
    static std::string sourceDir() {
        const char* env = std::getenv("QLM_SOURCE_DIR");
        return env && *env ? env : QLM_SOURCE_DIR;
    }
    static std::vector<uint8_t> readBytes(const std::filesystem::path& p) {
        std::ifstream in(p, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    void SetUp() override {
        namespace fs = std::filesystem;
        tarnwick::core::SingletonRegistry::resetAll();
        auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        _dir =
            fs::path(::testing::TempDir()) / ("qlm-root-" + std::to_string(::getpid()) + "-" + info->name());
        fs::remove_all(_dir);
        fs::create_directories(_dir);
        _content = fs::path(binaryDir()) / "content";
        if (!fs::exists(_content / "asset_map.json")) GTEST_SKIP() << "the sample content is not compiled";
        prepareServerData(_dir / "data");
        auto o = qlmtest::serverOptions();
        o.binary = binaryDir() + "/server/quillmere-server";
        o.args = serverArgs();
        ASSERT_TRUE(fs::exists(o.binary)) << "fixture: no server binary at " << o.binary;
        // Cases stop the server and start it again on its port.
        _server = qlmtest::startServerOnAKeptPort(o);
        useManualTicker();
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
        tarnwick::debug::TraceLog::setSink({});
        stopRoot();
        _graph.reset();
        _social.reset();
        _signer.reset();
        _billing.reset();
        stage.releasePainter();
        _backend.reset();
        _controlSub = {};
        _control.reset();
        tarnwick::core::SingletonRegistry::resetAll();
        _http.reset();
        tarnwick::core::FrameTicker::setCurrent(nullptr);
        if (_server) _server->stop();
        std::error_code ec;
        std::filesystem::remove_all(_dir, ec);
    }

    // Files a case puts in the server's data folder before the server starts.
    virtual void prepareServerData(const std::filesystem::path&) {}
    // Fault rules of the server (a game operation or a content path each), from now on; an empty
    // list takes every rule back.
    void serverFaults(const std::vector<std::string>& rules) {
        std::string body;
        for (const auto& r : rules) body += r + "\n";
        auto answer =
            plainRequest(_server->baseUrl(), rules.empty() ? "DELETE" : "POST", "/control/faults", body);
        ASSERT_TRUE(answer.ok()) << "fixture: fault rules refused: " << answer.text();
    }
    // The content paths the server was asked for, in order.
    std::vector<std::string> servedFiles() {
        auto answer = plainRequest(_server->baseUrl(), "GET", "/control/files");
        auto list = nlohmann::json::parse(answer.text(), nullptr, false);
        return list.is_array() ? list.get<std::vector<std::string>>() : std::vector<std::string>{};
    }

    // The server's arguments: this case's data and the compiled content, and the game's clock held,
    // so that it moves only as this case's manual clock does (see `followTheManualClock`).
    std::vector<std::string> serverArgs() const {
        return {"--dev", "--data", (_dir / "data").string(), "--content", _content.string(), "--held-clock"};
    }
    // What the server times (a play's length, the ink's recharge) happens on the frames the case
    // runs, not on the wall clock, which a loaded machine sends far ahead and a quiet one keeps far
    // behind: the held clock is moved on with the manual one, a second at a time. A server that is
    // down (a case that stopped it) is moved once it is back.
    void followTheManualClock() {
        double move = ticker.nowMs() - _serverClockAtMs;
        if (move < 1000 || !_server) return;
        if (plainRequest(_server->baseUrl(), "POST", "/control/clock", std::to_string(move)).ok())
            _serverClockAtMs += move;
    }

    // The process's frame ticker is the case's manual one (a reset of the singletons drops it).
    void useManualTicker() {
        tarnwick::core::FrameTicker::setCurrent(
            std::shared_ptr<tarnwick::core::FrameTicker>(&ticker, [](tarnwick::core::FrameTicker*) {}));
    }
    std::string host() const { return "127.0.0.1:" + std::to_string(_server->port()); }
    // The settings the server gives, as the scripted endpoint answers them.
    rt::Value settings(const std::string& map = "asset_map.json",
                       const std::string& minimum = "0.0.0") const {
        auto s = rt::Value::object({{"id", 1},
                                    {"iosAssets", ""},
                                    {"iosAssetMap", ""},
                                    {"iosVersion", "0.0.0"},
                                    {"androidAssets", _server->baseUrl() + "/"},
                                    {"androidAssetMap", map},
                                    {"androidVersion", minimum}});
        return FakeRemoteEndpoint::envelope("NONE", s);
    }

    // The social network's stand-in, its logins and graph answered by the server; the next root
    // built gets it.
    void useTheSocialStandIn() {
        _social = std::make_unique<rt::LocalSocialExtension>(deviceCalls);
        _graph = std::make_unique<rt::ServerGraphTransport>(*_http, _server->baseUrl());
        _graph->attach(*_social);
        _graph->attachLogin(*_social);
        configureRoot = [this](qlm::QLMStage::Environment& env) { env.social = _social.get(); };
    }
    // The device store's stand-in, its purchases signed by the platform as a device store's are, selling
    // what the platform's store list of the compiled content names by Google Play id; the next root
    // built gets it (also after the social stand-in).
    void useTheStoreStandIn() {
        _billing = std::make_unique<rt::LocalGooglePlayBilling>(deviceCalls);
        _signer = std::make_unique<rt::ServerPurchaseSigner>(*_http, _server->baseUrl());
        _signer->attach(*_billing);
        auto map = nlohmann::json::parse(readBytes(_content / "asset_map.json"));
        auto items = nlohmann::json::parse(
            readBytes(_content / map["platform/store_items.json"].get<std::string>()), nullptr, false);
        ASSERT_TRUE(items.is_array()) << "fixture: no store list in the compiled content";
        for (const auto& item : items)
            if (item.is_object() && item.contains("androidId") && item["androidId"].is_string())
                _billing->addItem({item["androidId"].get<std::string>(), item.value("title", ""), "", "$1"});
        std::string key;
        _signer->fetchPublicKey([&key](const std::string& k) { key = k; });
        for (int i = 0; i < qlmtest::NETWORK_ROUNDS && key.empty(); ++i) {
            _http->wait(5);
            _http->poll();
        }
        ASSERT_FALSE(key.empty()) << "fixture: the platform gave no public key";
        qlm::AndroidPaymentHandler::ANDROID_PUBLIC_KEY = key;
        configureRoot = [this, before = configureRoot](qlm::QLMStage::Environment& env) {
            if (before) before(env);
            env.billing = _billing.get();
        };
    }
    // The stand-in's next login is that social test user's.
    void nextSocialLogin(const std::string& socialId) {
        auto answer = plainRequest(_server->baseUrl(), "POST", "/control/social/next-login",
                                   nlohmann::json{{"userId", socialId}}.dump(), "application/json");
        ASSERT_TRUE(answer.ok()) << "fixture: the social stand-in refused the next login";
    }

    // Builds the root; with `fake` the game link talks to the scripted endpoint.
    void startRoot(bool fake = false, std::string clientVersion = "1.0.0") {
        std::vector<std::string> ops(qlm::services::GameOperations::ALL.begin(),
                                     qlm::services::GameOperations::ALL.end());
        qlm::services::RemoteEndpoint* endpoint = nullptr;
        if (fake) {
            _fake = std::make_unique<FakeRemoteEndpoint>();
            endpoint = _fake.get();
        } else {
            _gameRemote = std::make_unique<rt::RemoteObject>(
                std::string(qlm::services::GameOperations::DESTINATION), ops);
            _endpoint = std::make_unique<qlm::services::RemoteObjectEndpoint>(*_gameRemote, *_http);
            endpoint = _endpoint.get();
        }
        auto map = nlohmann::json::parse(readBytes(_content / "asset_map.json"));
        qlm::QLMStage::Environment env;
        env.stage = &stage;
        env.ticker = &ticker;
        env.http = _http.get();
        env.gameEndpoint = endpoint;
        env.storage = _storage.get();
        env.device = &_device;
        env.cache = std::make_shared<qlm::AndroidCacheManager>(_dir / "device-cache", "1.0.0");
        env.platformHost = host();
        env.gameHost = host();
        env.resourcesUrl = _server->baseUrl() + "/";
        env.bundleFolder = std::filesystem::path(sourceDir()) / "content";
        env.loaderLibraryBytes = readBytes(_content / map["art/ui/LoadingScreen_atf.zip"].get<std::string>());
        std::string video = "QLMVIDEO 640 360 2000\n";
        env.introVideo.assign(video.begin(), video.end());
        env.clientVersion = std::move(clientVersion);
        if (configureRoot) configureRoot(env);
        _root = std::make_unique<qlm::QLMStageAndroid>(std::move(env));
        stage.addChild(_root->display());
    }
    void stopRoot() {
        if (!_root) return;
        _root->display()->removeFromParent();
        _root.reset();
        tarnwick::core::SingletonRegistry::resetAll();
        useManualTicker();
        _endpoint.reset();
        _gameRemote.reset();
        _fake.reset();
    }

    // A player record as the game server answers "login".
    static rt::Value player(bool tutorialComplete, std::vector<std::string> completed = {}) {
        qlm::persist::registerRecordAliases();
        qlm::persist::RemoteUser u;
        u.id = 77;
        u.xp = 120;
        u.energy = 40;
        u.gameCurrency = 500;
        u.firstName = "Ada";
        u.displayName = "Ada L";
        u.tutorialComplete = tutorialComplete;
        u.completedQuests = std::move(completed);
        return FakeRemoteEndpoint::envelope("NONE", rt::toValue(u));
    }
    void startScripted(const std::string& map = "asset_map.json", const std::string& minimum = "0.0.0") {
        startRoot(true);
        _fake->always("getSettings", settings(map, minimum));
    }
    // A returning player in the town, past the enter button.
    void enterTheTown() {
        startScripted();
        _fake->always("login", player(true, {"q_ch1_intro"}));
        ASSERT_NO_FATAL_FAILURE(playFromThePrompt());
        ASSERT_TRUE(runUntil([&] { return qlm::QLMStage::loadingScreen()->enterButtonVisible(); }))
            << "the town's loading screen never offered its enter button";
        auto* enter = qlm::QLMStage::loadingScreen()->enterButtonDisplay();
        ASSERT_NE(enter, nullptr);
        runFor(500);
        tapCentreOf(*enter);
        ASSERT_TRUE(runUntil([&] { return !qlm::QLMStage::loadingScreen()->isLoading(); }));
    }
    // The player's record of a town object placed at (x, z), finished or not.
    static qlm::persist::UserTownTile placedObject(const std::string& typeId, int x, int z, bool finished) {
        qlm::persist::UserTownTile tile;
        tile.id = 500 + x * 100 + z;
        tile.userId = 77;
        tile.x = x;
        tile.z = z;
        tile.createdDate = rt::Date{1.7e12};
        if (finished) tile.completedDate = rt::Date{1.7e12 + 60000};
        qlm::persist::RemoteIsoTile iso;
        qlm::persist::RemoteItem item;
        item.internalId = typeId;
        iso.item = item;
        tile.isoTile = iso;
        return tile;
    }
    // A returning player whose login record `edit` changes (it runs once the root stands, before
    // the login), in the town past the enter button; `overTheNewspaper` runs while the enter
    // button waits, and may close what shows over it.
    template <class Edit>
    void enterTheTownAs(Edit edit, std::function<void()> overTheNewspaper = {}) {
        startScripted();
        qlm::persist::registerRecordAliases();
        auto record = rt::fromValue<qlm::persist::RemoteUser>(player(true, {"q_ch1_intro"}).get("data"));
        edit(record);
        _fake->always("login", FakeRemoteEndpoint::envelope("NONE", rt::toValue(record)));
        ASSERT_NO_FATAL_FAILURE(playFromThePrompt());
        ASSERT_TRUE(runUntil([&] { return qlm::QLMStage::loadingScreen()->enterButtonVisible(); }))
            << "the town's loading screen never offered its enter button";
        runFor(500);
        if (overTheNewspaper) overTheNewspaper();
        tapCentreOf(*qlm::QLMStage::loadingScreen()->enterButtonDisplay());
        ASSERT_TRUE(runUntil([&] { return !qlm::QLMStage::loadingScreen()->isLoading(); }));
        runFor(600);
    }
    // One frame of 20 ms: the network, the scripted answers, the clock, the display list.
    void frame() {
        settle(*_http, _stalledGameFrames);
        // The downloads too: on a loaded machine a scene's library takes longer than a budget of
        // frames would allow, so a frame waits a while for them as it does for the game link.
        if (tarnwick::loading::GlobalLoader::exists()) {
            auto& loader = tarnwick::loading::GlobalLoader::instance();
            settle(loader.httpClient(), _stalledLoaderFrames, [&loader] { loader.poll(); });
        }
        if (_fake && !holdGameAnswers) _fake->deliver();
        deviceCalls.advance(20);
        ticker.advance(20);
        followTheManualClock();
        stage.advanceFrame(0.02, nullptr);
    }
    // The server answers in real time while this clock is manual. A loaded machine must not turn the
    // server's latency into timeouts, so a frame with requests in flight waits a while for one of them
    // to move on; a request the test leaves unanswered still times out on the manual clock, once its
    // stretch of waiting frames is spent. The stretch (a minute) only bounds a hang: under the
    // sanitizers, beside a machine's worth of other work, one answer can take many seconds.
    // `poll` moves the client's requests on (the client's own poll when none).
    static void settle(rt::HttpClient& client, int& stalledFrames, const std::function<void()>& poll = {}) {
        constexpr int STALLED_FRAMES = 300, WAIT_MS = 200;
        auto step = [&](int ms) {
            client.wait(ms);
            if (poll)
                poll();
            else
                client.poll();
        };
        size_t before = client.pending();
        if (before == 0 || stalledFrames >= STALLED_FRAMES) {
            step(1);
            if (client.pending() != before) stalledFrames = 0;
            return;
        }
        for (int waited = 0; waited < WAIT_MS && client.pending() == before; waited += 5) step(5);
        stalledFrames = client.pending() == before ? stalledFrames + 1 : 0;
    }
    template <class Pred>
    bool runUntil(Pred done, int frames = 3000) {
        for (int i = 0; i < frames && !done(); ++i) frame();
        return done();
    }
    void runFor(double ms) {
        for (double t = 0; t < ms; t += 20) frame();
    }
    // How many popups of that kind the game popup manager shows or holds in its queue.
    template <class T>
    int shown() const {
        int n = 0;
        auto& popups = qlm::ui::QLMPopupManager::instance();
        if (dynamic_cast<T*>(popups.currentPopup().get())) ++n;
        for (const auto& p : popups.popupQueue())
            if (dynamic_cast<T*>(p.get())) ++n;
        return n;
    }
    template <class T>
    T* current() const {
        if (!qlm::ui::QLMPopupManager::exists()) return nullptr;
        auto& p = qlm::ui::QLMPopupManager::instance().currentPopup();
        return dynamic_cast<T*>(p.get());
    }
    // Taps the middle of what a player sees of the object, once what is still sliding or fading into
    // place has settled (a player waits for that too). One that stays off the stage, covered by
    // something else or not touchable there fails the test: a player could not press it.
    bool tapCentreOf(rt::DisplayObject& object) { return taps.tapCentreOf(object); }
    bool onTheStage(rt::Point at) const { return taps.onTheStage(at); }
    bool reaches(const rt::DisplayObject& object, rt::Point at) { return taps.reaches(object, at); }
    std::string whatIsHitAt(rt::Point at) { return taps.whatIsHitAt(at); }
    // Runs to the first-login prompt and taps its play button, which makes the device account.
    void playFromThePrompt() {
        ASSERT_TRUE(runUntil([&] { return current<qlm::popups::FirstTimeSelectionPopup>() != nullptr; }))
            << "the first-login prompt never opened";
        runFor(600);
        tapCentreOf(*current<qlm::popups::FirstTimeSelectionPopup>()->playBtn()->asset());
    }
    // The stage as the window shows the device's screen (1024 x 768 for the tablet).
    void shot(const std::string& name) {
        if (!_backend) _backend = rt::SdlRenderBackend::headless();
        int window = rt::Application::Options::fitting(stage.stageWidth(), stage.stageHeight()).width;
        if (_backend) writeScreenshot(stage, *_backend, name, 0, window);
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

    // The game operations the development server received, in order.
    std::vector<std::string> serverLog() {
        _controlAnswer.reset();
        _control->getOperation("receivedCalls")->send({});
        for (int i = 0; i < qlmtest::NETWORK_ROUNDS && !_controlAnswer; ++i) {
            _http->wait(5);
            _http->poll();
        }
        std::vector<std::string> out;
        if (_controlAnswer && _controlAnswer->isArray())
            for (size_t i = 0; i < _controlAnswer->size(); ++i)
                out.push_back(_controlAnswer->at(i).get("operation").toString());
        return out;
    }
    // A call of the server's test destination.
    rt::Value control(const std::string& operation, std::vector<rt::Value> args) {
        rt::RemoteObject remote("qlmTest", {operation});
        auto channels = std::make_shared<rt::ChannelSet>(*_http);
        channels->addChannel("control", _server->baseUrl() + "/qlm-service/amf");
        remote.setChannelSet(channels);
        std::optional<rt::Value> answer;
        auto sub = remote.addEventListener(rt::ResultEvent::RESULT, [&](rt::Event& e) {
            answer = static_cast<rt::ResultEvent&>(e).result();
        });
        remote.getOperation(operation)->send(std::move(args));
        for (int i = 0; i < qlmtest::NETWORK_ROUNDS && !answer; ++i) {
            _http->wait(5);
            _http->poll();
        }
        return answer.value_or(rt::Value());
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

    // ---- the first scene's steps, which every road of a newcomer from the prompt goes through

    // Waits for the first scene's game.
    void waitForTheFirstScene() {
        ASSERT_TRUE(runUntil([&] { return _root->hogController() && _root->hogController()->hog(); }))
            << "the first scene never started";
    }
    // A newcomer from the first-login prompt into the first scene's game.
    void startTheFirstScene() {
        startRoot();
        ASSERT_NO_FATAL_FAILURE(playFromThePrompt());
        ASSERT_NO_FATAL_FAILURE(waitForTheFirstScene());
    }
    // On into the first scene: its loading screen gone, `ms` of play and the tutorial left out.
    void playTheFirstSceneWithoutTheTutorial(double ms) {
        ASSERT_NO_FATAL_FAILURE(startTheFirstScene());
        ASSERT_TRUE(runUntil([&] { return !qlm::QLMStage::loadingScreen()->isLoading(); }))
            << "the first scene's loading screen never closed";
        runFor(ms);
        leaveTheTutorialOut();
    }
    // Taps the running scene's objects, each once on one of its opaque pixels, until the results
    // screen opens (or `stop` says so); `beforeEachTap` runs with each object about to be tapped,
    // `afterEachTap` with the name of each object tapped. A found object stays in its slot while it
    // flies there, no longer touchable: the next tap goes to an object not tapped yet. The names
    // tapped, in order.
    std::vector<std::string> findEveryObjectByTaps(
        const std::function<void(const std::string&)>& afterEachTap = {},
        const std::function<void(const tarnwick::hog::HiddenObject&)>& beforeEachTap = {},
        const std::function<bool()>& stop = {}) {
        auto& controller = *_root->hogController();
        auto* scene = controller.hog()->gameMode()->scene();
        std::vector<std::string> found;
        for (int round = 0; round < 60 && !current<qlm::hog::HOGResultsScreen>() && !(stop && stop());
             ++round) {
            auto active = scene->activeObjects();
            auto next = std::find_if(active.begin(), active.end(), [&](const auto* object) {
                return std::find(found.begin(), found.end(), object->textureName()) == found.end();
            });
            if (next == active.end()) {
                runFor(200);
                continue;
            }
            auto at = tapPointOf(controller, (*next)->textureName());
            EXPECT_TRUE(at) << "no opaque pixel of " << (*next)->textureName();
            if (!at) break;
            found.push_back((*next)->textureName());
            if (beforeEachTap) beforeEachTap(**next);
            touch.tap(*at);
            runFor(600);
            if (afterEachTap) afterEachTap(found.back());
        }
        return found;
    }
    // Waits for the results screen and for the reveal of its figures.
    void waitForTheResults() {
        ASSERT_TRUE(runUntil([&] { return current<qlm::hog::HOGResultsScreen>() != nullptr; }))
            << "the results screen never opened";
        auto* results = current<qlm::hog::HOGResultsScreen>();
        runUntil([&] { return results->revealed(); }, 2000);
    }
    // Closes the results screen on show and waits for the town.
    void leaveTheResultsForTheTown() {
        auto* results = current<qlm::hog::HOGResultsScreen>();
        ASSERT_NE(results, nullptr) << "no results screen to close";
        ASSERT_NO_FATAL_FAILURE(tapTheStripsClose());
        ASSERT_TRUE(runUntil([&] { return inTheTown(); })) << "the town never came";
    }
    // From the town, a quest's way to a scene, as a player takes it: the quest book tapped, the open
    // quest with an undone task in the scene tapped (its intro closed), and the task's Go: the map
    // skipped, the scene's entry screen up. Fails when no open quest leads there.
    void questWayToTheScene(const std::string& scene = "scnrabbithole") {
        closeWhatTheTownShows();
        auto book = _root->isoHUD()->getButton("questBtn");
        ASSERT_NE(book, nullptr) << "the town has no quest book";
        tapCentreOf(*book);
        ASSERT_TRUE(runUntil([&] { return current<qlm::popups::QuestListPopup>() != nullptr; }, 300))
            << "the quest book opened nothing";
        runFor(600);
        auto* log = current<qlm::popups::QuestListPopup>();
        auto leadsThere = [&](qlm::quest::QLMAction* t) {
            return !t->completed() && t->object().value_or("") == scene;
        };
        std::shared_ptr<qlm::popups::QuestListTile> row;
        std::string seen;
        for (const auto& r : log->rows()) {
            auto tasks = r->questAction().tasks();
            seen += " " + r->questAction().id() + (r->questAction().enabled() ? "" : "(off)");
            if (!row && r->questAction().enabled() && std::any_of(tasks.begin(), tasks.end(), leadsThere))
                row = r;
        }
        ASSERT_TRUE(row) << "no open quest leads to " << scene << ":" << seen;
        tapCentreOf(*row->questRollover()->asset());
        runFor(800);
        auto* details = dynamic_cast<qlm::popups::QuestDetailsPopup*>(log->details().get());
        ASSERT_NE(details, nullptr) << "the quest's row opened no details";
        if (auto* intro = dynamic_cast<qlm::popups::QuestConversationPopup*>(details->overlay().get())) {
            tapCentreOf(*intro->closeBtn()->asset());
            runFor(800);
            ASSERT_EQ(details->overlay(), nullptr) << "the intro stayed over the details";
        }
        auto task = std::find_if(details->rows().begin(), details->rows().end(),
                                 [&](const auto& r) { return leadsThere(&r->questAction()); });
        ASSERT_NE(task, details->rows().end()) << "the details list no task in " << scene;
        tapCentreOf(*(*task)->goBtn()->asset());
        ASSERT_TRUE(runUntil([&] { return current<qlm::hog::HOGEntryScreen>() != nullptr; }))
            << "the entry screen never opened";
    }
    // From the town, the realms map's way to a scene: the realms button and the scene on the map
    // tapped, the scene's entry screen up.
    void mapWayToTheScene(const std::string& scene = "scnrabbithole") {
        closeWhatTheTownShows();
        tapButton(_root->isoHUD()->bottom()->realmBtn()->realmsBtn()->asset().get());
        ASSERT_TRUE(runUntil([&] { return current<qlm::popups::RealmsMapPopup>() != nullptr; }, 300))
            << "the map never opened";
        runFor(600);
        auto* button = current<qlm::popups::RealmsMapPopup>()->content()->getButton(scene);
        ASSERT_NE(button, nullptr) << "the map has no " << scene;
        ASSERT_FALSE(button->locked()) << "fixture: " << scene << " is locked";
        tapButton(button->asset().get());
        ASSERT_TRUE(runUntil([&] { return current<qlm::hog::HOGEntryScreen>() != nullptr; }))
            << "the entry screen never opened";
    }
    // A returning player past the tutorial's quest, in the town with what it shows closed: the
    // quest that sends the player to the first scene is open.
    void enterTheTownPastTheTutorialsQuest() {
        ASSERT_NO_FATAL_FAILURE(
            enterTheTownAs([](qlm::persist::RemoteUser& u) { u.completedQuests.push_back("c1_tutorial_1"); },
                           [this] { closeWhatTheTownShows(); }));
        closeWhatTheTownShows();
    }

    // ---- a newcomer on quillmere-server: the device account, its first scene, the town

    // The tutorial, where it guides a newcomer's first scene, put away with what it shows: the
    // cases that use this follow the road without it.
    void leaveTheTutorialOut() {
        if (!qlm::tutorial::TutorialController::isActive()) return;
        qlm::tutorial::TutorialController::instance().dispose();
        qlm::ui::QLMPopupManager::instance().closeAllPopups(true);
        runFor(600);
    }
    // Wins the running scene with the debug command; the server's clock is first moved on by a
    // play's length, since the server takes no completion sooner after the start than a play lasts.
    void winTheScene(int score = 1000) {
        control("advanceClock", {2000.0});
        _root->hogController()->cheatWin(score);
    }
    // From the first-login prompt through the first scene (won at once) and its results to the town.
    void newcomerInTheTown() {
        ASSERT_NO_FATAL_FAILURE(playTheFirstSceneWithoutTheTutorial(500));
        winTheScene();
        ASSERT_NO_FATAL_FAILURE(closeTheResults());
    }
    // Waits for the results screen, closes it and waits for the town.
    void closeTheResults() {
        ASSERT_NO_FATAL_FAILURE(waitForTheResults());
        ASSERT_NO_FATAL_FAILURE(leaveTheResultsForTheTown());
    }
    bool inTheTown() const {
        return _root->hogController() == nullptr && _root->isoHUD() && _root->isoGame() &&
               _root->isoGame()->isoEngine() && _root->isoLayer()->visible() &&
               qlm::QLMStage::loadingScreen() && !qlm::QLMStage::loadingScreen()->isLoading();
    }
    // What the tutorial does, for the cases that leave it out: the assets the first scene did
    // without (the shop's among them) loaded, its quest done, the quests started, the server and
    // the player told.
    void finishTheTutorial() {
        auto* engine = _root->questEngine();
        ASSERT_NE(engine, nullptr);
        auto& loader = tarnwick::loading::GlobalLoader::instance();
        if (loader.requireAssets("permanent_notNeededForTut")) loader.start();
        ASSERT_TRUE(runUntil([&] {
            return loader.hasAnimLibrary("SHOP_UI") && !loader.areAnimAssetsPending();
        })) << "the assets the tutorial asks for never loaded";
        engine->enableActions();
        tarnwick::quest::QuestDispatcher::instance().dispatchEventWith(
            qlm::quest::TutorialQuestEvent::TUTORIAL_COMPLETE);
        bool answered = false;
        qlm::services::DatabaseService::instance().call("completeTutorial",
                                                        [&answered](const rt::Value&) { answered = true; });
        ASSERT_TRUE(runUntil([&] { return answered; }, 500)) << "the server never took the tutorial's end";
        qlm::model::UserManager::instance().user()->tutorialComplete = true;
    }
    // The root built again on the same device and storage: the stored account signs in.
    void restartRoot() {
        stopRoot();
        _storage = std::make_unique<rt::LocalStorage>(_dir / "storage.json");
        startRoot();
    }
    // The root built again on the same device: the stored account signs in, the town behind the
    // enter button.
    void restartIntoTheTown() {
        restartRoot();
        ASSERT_TRUE(runUntil([&] {
            auto screen = qlm::QLMStage::loadingScreen();
            return screen && screen->enterButtonVisible();
        })) << "the town's loading screen never offered its enter button";
        runFor(500);
        tapCentreOf(*qlm::QLMStage::loadingScreen()->enterButtonDisplay());
        ASSERT_TRUE(runUntil([&] { return inTheTown(); })) << "the town never came after the restart";
    }
    // The stage point over a cell of the town.
    rt::Point cellPoint(int x, int z) const {
        auto& engine = *_root->isoGame()->isoEngine();
        auto* world = engine.worldView();
        rt::Point p = engine.getTilePosition({x, z});
        rt::Point local{p.x + world->x(), p.y + world->y()};
        return world->parent() ? world->parent()->localToGlobal(local) : local;
    }
    // Frames until every game call has its answer, so that the server has what was sent.
    void settle() {
        auto& link = qlm::services::DatabaseService::instance();
        ASSERT_TRUE(runUntil([&] { return link.pendingCalls() == 0 && link.scheduledRetries() == 0; }))
            << "the game link never settled";
    }
    // The popups the town raises by itself (a level-up, the daily sale), closed one by one.
    void closeWhatTheTownShows() {
        for (int i = 0; i < 5 && qlm::ui::QLMPopupManager::instance().currentPopup(); ++i) {
            qlm::ui::QLMPopupManager::instance().currentPopup()->close();
            runFor(600);
        }
    }
    // The id of the town object standing on the cell, or "".
    std::string idAt(int x, int z) const {
        auto* objects = _root->isoGame()->isoEngine()->worldView()->getLayerView("object");
        auto view = objects ? objects->getTileViewByCoords(x, z) : nullptr;
        return view ? view->model()->info()->tileId() : "";
    }
    // The shop, opened by the town bar's button and turned to a tab of its menu by a tap; null, with
    // a failure, when it does not open.
    qlm::popups::ShopPopup* openTheShopAt(const std::string& tab) {
        tapButton(_root->isoHUD()->bottom()->shopBtn()->asset().get());
        if (!runUntil([&] { return current<qlm::popups::ShopPopup>() != nullptr; }, 300)) {
            ADD_FAILURE() << "the shop never opened";
            return nullptr;
        }
        runFor(600);
        auto* shop = current<qlm::popups::ShopPopup>();
        tapButton(shop->menu()->button(tab)->asset().get());
        runFor(300);
        return shop;
    }
    // Drags the town until the player's starting land is in the middle of the stage, as a player
    // looking for it would.
    void panToTheStartingLand() {
        rt::Point centre{stage.stageWidth() / 2.0f, stage.stageHeight() / 2.0f};
        for (int i = 0; i < 8; ++i) {
            rt::Point middle = cellPoint(land(4), land(4));
            float dx = centre.x - middle.x, dy = centre.y - middle.y;
            if (std::abs(dx) < 40 && std::abs(dy) < 40) break;
            auto clamp = [](float d) { return std::clamp(d, -300.0f, 300.0f); };
            rt::Point from{centre.x - clamp(dx) / 2, centre.y - clamp(dy) / 2};
            touch.drag(from, {from.x + clamp(dx), from.y + clamp(dy)}, 6);
            runFor(200);
        }
    }
    // Drags the ghost of an object being placed over the starting land, cell by cell, the ghost
    // following the finger, and lets go on the first free cell that takes it.
    std::optional<std::pair<int, int>> dragTheGhostToAFreeCell() {
        auto& engine = *_root->isoGame()->isoEngine();
        auto* placing = engine.placementController();
        if (!placing || !placing->inPlacement()) return std::nullopt;
        auto& ghost = *placing->tileToPlaceView()->model();
        rt::Point at = cellPoint(ghost.x(), ghost.z());
        touch.began(at);
        std::optional<std::pair<int, int>> found;
        // From the land's corner nearest the viewer, so that the object stands clear of the top bar.
        for (int z = land(6); z >= land(2) && !found; --z)
            for (int x = land(6); x >= land(2) && !found; --x) {
                at = cellPoint(x, z);
                touch.moved(at);
                runFor(40);
                EXPECT_EQ(std::make_pair(ghost.x(), ghost.z()), std::make_pair(x, z))
                    << "the ghost does not follow the finger";
                if (idAt(x, z).empty() && placing->placementIsValid(ghost)) found = std::make_pair(x, z);
            }
        touch.ended(at);
        runFor(100);
        return found;
    }
    // The build bar's Done, which puts the ghost down.
    void tapDone() {
        auto done = _root->isoHUD()->buildHUDBottom()->getButton("doneBtn");
        ASSERT_NE(done, nullptr);
        tapCentreOf(*done);
        runFor(600);
    }
    void tapButton(rt::DisplayObject* button) {
        ASSERT_NE(button, nullptr);
        tapCentreOf(*button);
    }
    // The close button of the currency strip over the current screen (the scene screens', the lists').
    void tapTheStripsClose() {
        auto* bar = qlm::ui::QLMPopupManager::instance().currentTopBar();
        ASSERT_TRUE(bar && bar->closeBtn) << "no strip with a close button";
        tapCentreOf(*bar->closeBtn->asset());
    }
    // The play button of the scene's entry screen.
    void tapPlayOnTheEntryScreen() {
        auto* entry = current<qlm::hog::HOGEntryScreen>();
        ASSERT_TRUE(entry && entry->playButton()) << "no entry screen with a play button";
        runFor(600);
        tapCentreOf(*entry->playButton()->asset());
    }

    // The stage is the whole screen of the device the root runs on, as the window's is.
    rt::Stage stage{rt::DeviceProfile::defaultProfile().screenWidth,
                    rt::DeviceProfile::defaultProfile().screenHeight};
    tarnwick::core::ManualFrameTicker ticker;
    // The device services' stand-ins answer on this clock, a frame at a time.
    rt::DeferredCalls deviceCalls;
    // While set, the scripted game link answers nothing (the calls wait).
    bool holdGameAnswers = false;
    // What a case adds to the root's environment before the root is built.
    std::function<void(qlm::QLMStage::Environment&)> configureRoot;
    rt::test::TouchDriver touch{stage};
    rt::test::StageTaps taps{stage, touch, [this] { frame(); }};
    rt::Device _device{*rt::DeviceProfile::find(std::string(rt::DeviceProfile::DEFAULT_NAME))};
    std::filesystem::path _dir, _content;
    std::unique_ptr<rt::LocalServerProcess> _server;
    std::unique_ptr<rt::HttpClient> _http;
    int _stalledGameFrames = 0, _stalledLoaderFrames = 0;
    double _serverClockAtMs = 0;  // the manual clock's time the server's held clock was last moved to
    std::unique_ptr<rt::RemoteObject> _control, _gameRemote;
    rt::Subscription _controlSub;
    std::optional<rt::Value> _controlAnswer;
    std::unique_ptr<qlm::services::RemoteObjectEndpoint> _endpoint;
    std::unique_ptr<FakeRemoteEndpoint> _fake;
    std::unique_ptr<rt::LocalStorage> _storage;
    std::unique_ptr<qlm::QLMStageAndroid> _root;
    std::unique_ptr<rt::SdlRenderBackend> _backend;
    std::unique_ptr<rt::LocalSocialExtension> _social;
    std::unique_ptr<rt::ServerGraphTransport> _graph;
    std::unique_ptr<rt::LocalGooglePlayBilling> _billing;
    std::unique_ptr<rt::ServerPurchaseSigner> _signer;
};

}  // namespace qlmtest
