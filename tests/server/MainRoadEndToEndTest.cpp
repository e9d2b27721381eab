// The newcomer's road through the game root against quillmere-server on loopback, headless, on a
// manual clock with scripted touches: start-up, the first-login prompt, its play button making the
// device account, the tutorial's first scene with its three objects found by taps, the results
// screen, its close, and the town with its HUD and its pictures. The server's log holds the calls in order; a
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

#include "RootFixture.h"
#include "com/halcyra/platform/P2.h"
#include "com/tarnwick/core/FrameTicker.h"
#include "com/tarnwick/core/SingletonRegistry.h"
#include "com/tarnwick/debug/TraceLog.h"
#include "com/tarnwick/hog/HiddenObject.h"
#include "com/tarnwick/hog/StageHOGView.h"
#include "com/tarnwick/iso/IsoLayerView.h"
#include "com/tarnwick/iso/IsoTile.h"
#include "com/tarnwick/iso/IsoTileInfo.h"
#include "com/tarnwick/iso/IsoTileTypes.h"
#include "com/tarnwick/iso/IsoTileView.h"
#include "com/tarnwick/iso/IsoWorldView.h"
#include "com/tarnwick/loading/GlobalLoader.h"
#include "com/tarnwick/sound/SoundManager.h"
#include "com/tarnwick/ui/StageContext.h"
#include "qlm/AndroidCacheManager.h"
#include "qlm/QLMConfig.h"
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
#include "qlm/tutorial/TutorialController.h"
#include "qlm/ui/QLMButton.h"
#include "qlm/ui/QLMPopupManager.h"
#include "runtime/audio/AudioEngine.h"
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

namespace qlmtest {
namespace {

using qlm::QLMStage;

class MainRoadEndToEnd : public RootFixture {
protected:
    void shot(const std::string& name) { RootFixture::shot("main_road_" + name); }
    // The sounds play on a mixer, as the program's do; nothing pulls it, so what plays stays playing.
    rt::AudioEngine audio;
};

TEST_F(MainRoadEndToEnd, ANewcomerGoesFromThePromptThroughTheFirstSceneToTheTown) {
    std::vector<std::string> logged;
    tarnwick::debug::TraceLog::setSink([&](const std::string& line) { logged.push_back(line); });
    configureRoot = [this](QLMStage::Environment& env) {
        tarnwick::sound::SoundManager::instance().setEngine(&audio, env.ticker);
    };
    startRoot();
    qlm::QLMConfig::DEBUG_MODE = true;  // every debug line reaches the log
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
    ASSERT_NO_FATAL_FAILURE(waitForTheFirstScene());
    EXPECT_EQ(_storage->get("quillmereState", "signedIn"), nlohmann::json("noFacebook"));
    auto* user = qlm::model::UserManager::instance().user();
    ASSERT_NE(user, nullptr);
    EXPECT_FALSE(user->tutorialComplete);
    EXPECT_FALSE(_root->isoLayer()->visible());
    runUntil([&] { return !QLMStage::loadingScreen()->isLoading(); }, 200);
    runFor(1500);
    // The tutorial guides a newcomer's first scene (its own test follows it there); this road goes
    // on without it.
    ASSERT_TRUE(qlm::tutorial::TutorialController::isActive()) << "the tutorial did not start";
    leaveTheTutorialOut();
    shot("2_scene");

    auto& controller = *_root->hogController();
    auto found = findEveryObjectByTaps([&](const std::string& tapped) {
        EXPECT_FALSE(controller.sceneView()->getHiddenObjectViewByName(tapped)->touchable())
            << "the tap on " << tapped << " did not reach the scene";
    });
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, (std::vector<std::string>{"ho_cupcake", "ho_lantern", "ho_shoe"}));
    ASSERT_NO_FATAL_FAILURE(waitForTheResults());
    shot("3_results");

    ASSERT_NO_FATAL_FAILURE(leaveTheResultsForTheTown());
    EXPECT_EQ(_root->hogController(), nullptr);
    EXPECT_EQ(_root->hogLayer()->numChildren(), 0);
    EXPECT_EQ(_root->isoHUD()->asset()->name(), "isoHud");
    EXPECT_NE(_root->isoGame()->isoEngine(), nullptr);
    runFor(1000);
    shot("4_town");

    // Every object of the home town (for a newcomer, the scenery over the land not yet owned) has
    // its picture, and the camera's first place shows some of them inside the stage.
    auto* objects =
        _root->isoGame()->isoEngine()->worldView()->getLayerView(tarnwick::iso::IsoTileTypes::OBJECT);
    ASSERT_NE(objects, nullptr);
    ASSERT_FALSE(objects->tileViews().empty());
    std::vector<std::string> blank;
    int shown = 0;
    for (const auto& view : objects->tileViews()) {
        rt::Rect at = view->getBounds(&stage);
        if (at.width <= 0 || at.height <= 0) {
            blank.push_back(view->model()->info()->tileId());
            continue;
        }
        if (view->visible() && at.right() > 0 && at.bottom() > 0 && at.x < stage.stageWidth() &&
            at.y < stage.stageHeight())
            ++shown;
    }
    std::sort(blank.begin(), blank.end());
    blank.erase(std::unique(blank.begin(), blank.end()), blank.end());
    EXPECT_TRUE(blank.empty()) << "objects without a picture: " << ::testing::PrintToString(blank);
    EXPECT_GT(shown, 0) << "no object of the town is inside the stage";

    // The device account's credential and the platform session never reach the log.
    const auto& session = halcyra::platform::P2::instance().session();
    ASSERT_TRUE(session && session->sessionKey);
    for (const auto& secret : {guid->get<std::string>(), *session->sessionKey}) {
        SCOPED_TRACE(secret);
        for (const auto& line : logged) EXPECT_EQ(line.find(secret), std::string::npos) << line;
    }
    // A clean start warns of nothing on the way: no string looked up for no key, no town description
    // asked for before its group is in, no sound without a channel. (The holiday quest's trigger
    // "none" names no quest on purpose, and the quest engine says so as it must.)
    for (const auto& line : logged)
        for (const char* warning : {"Null string for key", "[QLMStageIsoCanvas] The asset",
                                    "Sound.play returned null", "Sound not loaded"})
            EXPECT_EQ(line.find(warning), std::string::npos) << line;
    tarnwick::debug::TraceLog::setSink({});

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
        return qlm::model::UserManager::instance().user() != nullptr;
    })) << "the second start did not sign in";
    EXPECT_FALSE(prompted);
    EXPECT_FALSE(_root->firstLogin());
    auto again = serverLog();
    EXPECT_EQ(std::count(again.begin(), again.end(), "login"), 2);
}

}  // namespace
}  // namespace qlmtest
