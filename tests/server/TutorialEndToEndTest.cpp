// The tutorial as a new player meets it, against quillmere-server on loopback, headless, on a
// manual clock with scripted touches: the narrator's popups in the first scene, the objects it
// opens one at a time, the misclick reminder and the magnifying glass that lifts the lock, the
// results screen, the town, and on through the town part of the script to its completion. A
// screenshot of every narrator popup is written for people to look at.
#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <optional>
#include <string>
#include <vector>

#include "RootFixture.h"
#include "com/tarnwick/debug/Console.h"
#include "com/tarnwick/hog/HiddenObjectGameEvent.h"
#include "com/tarnwick/hog/HiddenObjectScene.h"
#include "com/tarnwick/hog/StageHOGView.h"
#include "com/tarnwick/iso/IsoEngine.h"
#include "qlm/QLMConfig.h"
#include "qlm/hog/HOGResultsScreen.h"
#include "qlm/hog/HiddenObjectHUD.h"
#include "qlm/hog/HintButton.h"
#include "qlm/hog/QLMHOGCanvasController.h"
#include "qlm/hog/QLMHiddenObjectGame.h"
#include "qlm/iso/IsoHUD.h"
#include "qlm/model/UserManager.h"
#include "qlm/popups/FacebookUpsellPopup.h"
#include "qlm/tutorial/TutorialController.h"
#include "qlm/tutorial/TutorialPopup.h"
#include "qlm/tutorial/TutorialWorld.h"
#include "qlm/ui/QLMPopupManager.h"
#include "support/EventRecorder.h"

namespace qlmtest {
namespace {

using qlm::QLMStage;
using qlm::tutorial::TriggerSource;
using qlm::tutorial::TutorialController;
using qlm::tutorial::TutorialPopup;

class TutorialEndToEnd : public RootFixture {
protected:
    // The narrator's popup on screen: the current popup or its overlay.
    TutorialPopup* narrator() const {
        if (!qlm::ui::QLMPopupManager::exists()) return nullptr;
        auto* popup =
            dynamic_cast<qlm::ui::QLMPopup*>(qlm::ui::QLMPopupManager::instance().currentPopup().get());
        if (!popup) return nullptr;
        if (auto* over = dynamic_cast<TutorialPopup*>(popup->overlay().get())) return over;
        return dynamic_cast<TutorialPopup*>(popup);
    }
    std::string event() const {
        return TutorialController::exists() ? TutorialController::instance().currentTutorial() : "";
    }
    // Waits for the narrator, photographs it, and presses its button.
    void continueNarrator(const std::string& name) {
        ASSERT_TRUE(runUntil([&] { return narrator() != nullptr; }, 500))
            << "no narrator popup for " << name << " (event " << event() << ")";
        // The cover laid over the game as the tutorial starts stays for a second.
        runFor(1200);
        shot(name);
        photographed.push_back(name);
        auto* popup = narrator();
        ASSERT_NE(popup, nullptr);
        ASSERT_NE(popup->continueBtn(), nullptr);
        tapCentreOf(*popup->continueBtn()->asset());
        ASSERT_TRUE(runUntil([&] { return narrator() != popup; }, 500))
            << "the narrator popup of " << name << " did not close";
        runFor(200);
    }
    void shot(const std::string& name) { RootFixture::shot("tutorial_" + name); }

    qlm::hog::QLMHOGCanvasController& scene() const { return *_root->hogController(); }
    // Taps an object of the running scene on one of its opaque pixels.
    void tapObject(const std::string& name) {
        auto at = tapPointOf(scene(), name);
        ASSERT_TRUE(at) << "no opaque pixel of " << name;
        touch.tap(*at);
        runFor(100);
    }
    bool objectTouchable(const std::string& name) const {
        return scene().sceneView()->getHiddenObjectViewByName(name)->touchable();
    }

    // A new player from the first-login prompt to the tutorial's first event.
    // With `debug` the game runs in debug mode, whose console has the cheats.
    void startTheTutorial(bool debug = false) {
        startRoot();
        if (debug) qlm::QLMConfig::DEBUG_MODE = true;
        ASSERT_NO_FATAL_FAILURE(playFromThePrompt());
        ASSERT_NO_FATAL_FAILURE(waitForTheFirstScene());
        ASSERT_TRUE(runUntil([&] { return TutorialController::isActive(); }, 500))
            << "the tutorial did not start when the first scene's loading screen closed";
        EXPECT_EQ(event(), "start");
    }

    std::vector<std::string> photographed;
};

TEST_F(TutorialEndToEnd, ANewPlayerIsGuidedThroughTheFirstSceneIntoTheTown) {
    ASSERT_NO_FATAL_FAILURE(startTheTutorial());

    // The two opening popups; then only the shoe answers touches, and the arrow points at it.
    ASSERT_NO_FATAL_FAILURE(continueNarrator("01_start"));
    ASSERT_NO_FATAL_FAILURE(continueNarrator("02_start2"));
    EXPECT_EQ(event(), "findItem");
    EXPECT_TRUE(objectTouchable("ho_shoe"));
    EXPECT_FALSE(objectTouchable("ho_cupcake"));
    EXPECT_FALSE(objectTouchable("ho_lantern"));
    ASSERT_NE(TutorialController::instance().pointerArrow(), nullptr);
    EXPECT_NE(TutorialController::instance().pointerArrow()->parent(), nullptr);
    runFor(1200);
    shot("03_find_the_shoe");

    ASSERT_NO_FATAL_FAILURE(tapObject("ho_shoe"));
    EXPECT_EQ(event(), "firstItemFound");
    ASSERT_NO_FATAL_FAILURE(continueNarrator("04_firstItemFound"));
    EXPECT_EQ(event(), "firstItemFoundPopupClosed");

    ASSERT_NO_FATAL_FAILURE(tapObject("ho_cupcake"));
    EXPECT_EQ(event(), "secondItemFound");
    ASSERT_NO_FATAL_FAILURE(continueNarrator("05_secondItemFound"));
    EXPECT_EQ(event(), "secondItemFoundClosed");

    // Only the magnifying glass may be touched: a stray tap brings the reminder once, a drag is no
    // misclick, and the glass lifts the lock.
    auto* hud = dynamic_cast<qlm::hog::HiddenObjectHUD*>(scene().hud());
    ASSERT_NE(hud, nullptr);
    const rt::Point stray{static_cast<float>(stage.stageWidth()) / 2, 200};
    touch.tap(stray);
    runFor(100);
    ASSERT_NE(narrator(), nullptr) << "a stray tap brought no reminder";
    touch.tap(stray);
    runFor(100);
    EXPECT_TRUE(qlm::ui::QLMPopupManager::instance().popupQueue().empty()) << "a second reminder waits";
    ASSERT_NO_FATAL_FAILURE(continueNarrator("06_secondItemFoundClosed_misclick"));
    EXPECT_EQ(event(), "secondItemFoundClosed");
    touch.drag(stray, {stray.x + 40, stray.y}, 5);
    runFor(600);
    EXPECT_EQ(narrator(), nullptr) << "a drag counted as a misclick";
    ASSERT_NE(hud->magnifyingGlassPowerup(), nullptr);
    tapCentreOf(*hud->magnifyingGlassPowerup()->asset());
    runFor(100);
    EXPECT_EQ(event(), "magnifyingGlassClicked");
    runFor(1500);

    ASSERT_NO_FATAL_FAILURE(tapObject("ho_lantern"));
    ASSERT_TRUE(runUntil([&] { return event() == "firstSceneComplete"; }, 500));
    EXPECT_EQ(qlm::ui::QLMPopupManager::instance().currentPopup() ? 1 : 0, 1);
    EXPECT_EQ(current<qlm::hog::HOGResultsScreen>(), nullptr) << "the scene ended under the narrator";
    ASSERT_NO_FATAL_FAILURE(continueNarrator("07_firstSceneComplete"));

    // The results screen counts up; the arrow then points at its top bar's close button.
    ASSERT_TRUE(runUntil([&] { return event() == "endHogScreen"; }, 3000))
        << "the results screen's count-up never ended the event " << event();
    runFor(600);
    shot("08_results");
    auto* close = _root->getButton("closeBtn");
    ASSERT_NE(close, nullptr);
    tapCentreOf(*close);

    // The town loads behind its loading screen; the narrator greets the player there.
    ASSERT_TRUE(runUntil([&] {
        return _root->isoHUD && _root->isoGame && _root->isoLayer()->visible() &&
               !QLMStage::loadingScreen()->isLoading();
    })) << "the town never came";
    EXPECT_EQ(event(), "enterTown");
    ASSERT_NO_FATAL_FAILURE(continueNarrator("09_enterTown"));
    EXPECT_EQ(event(), "closeEnterTownPopup");
    runFor(600);
    shot("10_quest_button");

    // The tutorial's sources have left the closed scene and follow the town built since.
    auto& world = TutorialController::instance().world();
    rt::test::EventRecorder heard;
    heard.listen(*world.triggerSource(TriggerSource::SceneGame),
                 tarnwick::hog::HiddenObjectGameEvent::GAME_COMPLETE);
    heard.listen(*world.triggerSource(TriggerSource::TownEngine),
                 tarnwick::iso::IsoEngine::CAMERA_CENTER_ENDED);
    ASSERT_NE(_root->isoGame->isoEngine(), nullptr);
    _root->isoGame->isoEngine()->dispatchEventWith(tarnwick::iso::IsoEngine::CAMERA_CENTER_ENDED);
    runFor(100);
    EXPECT_EQ(heard.lines().size(), 1u) << ::testing::PrintToString(heard.lines());
}

TEST_F(TutorialEndToEnd, TheConsolesSkipCompletesTheTutorialAndTheNextLoginGoesToTheTown) {
    ASSERT_NO_FATAL_FAILURE(startTheTutorial(true));
    rt::test::EventRecorder upsell;
    upsell.listen(*_root, QLMStage::FACEBOOK_LOGIN_UPSELL);
    std::optional<rt::Value> upsellData;
    auto sub = _root->addEventListener(QLMStage::FACEBOOK_LOGIN_UPSELL, [&](rt::Event& e) {
        if (const auto* data = std::any_cast<rt::Value>(&e.data())) upsellData = *data;
    });
    tarnwick::debug::Console::instance().runLine("skip");
    EXPECT_FALSE(TutorialController::isActive());
    EXPECT_TRUE(qlm::model::UserManager::instance().user()->tutorialComplete);
    ASSERT_EQ(upsell.lines().size(), 1u);
    ASSERT_TRUE(upsellData && upsellData->isObject());
    EXPECT_TRUE(upsellData->get("first").toBool());
    runFor(600);
    auto log = serverLog();
    EXPECT_EQ(std::count(log.begin(), log.end(), "completeTutorial"), 1) << ::testing::PrintToString(log);

    // The upsell has closed the narrator and shows its offer; nothing starts another event
    // afterwards, whatever closes.
    const auto last = event();
    ASSERT_TRUE(runUntil([&] { return current<qlm::popups::FacebookUpsellPopup>() != nullptr; }, 500))
        << "the upsell's offer did not replace the narrator";
    qlm::ui::QLMPopupManager::instance().closeAllPopups(true);
    runFor(600);
    EXPECT_EQ(event(), last);
    EXPECT_FALSE(TutorialController::isActive());

    // The server keeps the completion: the next login goes to the town behind the newspaper.
    stopRoot();
    _storage = std::make_unique<rt::LocalStorage>(_dir / "storage.json");
    startRoot();
    ASSERT_TRUE(runUntil([&] {
        return QLMStage::loadingScreen() && QLMStage::loadingScreen()->enterButtonVisible();
    })) << "the second login did not go to the town's loading screen";
    EXPECT_TRUE(qlm::model::UserManager::instance().user()->tutorialComplete);
    EXPECT_EQ(_root->hogController(), nullptr);
}

}  // namespace
}  // namespace qlmtest
