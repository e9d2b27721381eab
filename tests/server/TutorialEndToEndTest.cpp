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
#include "qlm/iso/QLMIsoObjectTileView.h"
#include "qlm/iso/TownObjectCatalogue.h"
#include "qlm/model/UserManager.h"
#include "qlm/popups/FacebookUpsellPopup.h"
#include "qlm/popups/LevelUpPopup.h"
#include "qlm/popups/SceneUnlockedPopup.h"
#include "qlm/popups/ShopPopup.h"
#include "qlm/popups/components/ShopIsoPanel.h"
#include "qlm/tutorial/TutorialController.h"
#include "qlm/tutorial/TutorialPopup.h"
#include "qlm/tutorial/TutorialWorld.h"
#include "qlm/tutorial/WaitOnCompleteTutorialPopup.h"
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

    // Listens for the root's social-login upsell and the data it carries.
    void listenForTheUpsell() {
        upsell.listen(*_root, QLMStage::FACEBOOK_LOGIN_UPSELL);
        upsellSub = _root->addEventListener(QLMStage::FACEBOOK_LOGIN_UPSELL, [this](rt::Event& e) {
            if (const auto* data = std::any_cast<rt::Value>(&e.data())) upsellData = *data;
        });
    }
    // The tutorial has just completed: once, told to the server, with the upsell's first offer.
    void expectTheCompletion() {
        EXPECT_FALSE(TutorialController::isActive());
        EXPECT_TRUE(qlm::model::UserManager::instance().user()->tutorialComplete);
        ASSERT_EQ(upsell.lines().size(), 1u);
        ASSERT_TRUE(upsellData && upsellData->isObject());
        EXPECT_TRUE(upsellData->get("first").toBool());
        runFor(600);
        auto log = serverLog();
        EXPECT_EQ(std::count(log.begin(), log.end(), "completeTutorial"), 1) << ::testing::PrintToString(log);
    }
    // Whatever closes afterwards starts no event; the server keeps the completion, and the next login
    // goes to the town behind the newspaper.
    void expectNothingMoreAndTheTownAtTheNextLogin() {
        const auto last = event();
        qlm::ui::QLMPopupManager::instance().closeAllPopups(true);
        runFor(600);
        EXPECT_EQ(event(), last);
        EXPECT_FALSE(TutorialController::isActive());
        upsellSub = {};
        stopRoot();
        _storage = std::make_unique<rt::LocalStorage>(_dir / "storage.json");
        startRoot();
        ASSERT_TRUE(runUntil([&] {
            return QLMStage::loadingScreen() && QLMStage::loadingScreen()->enterButtonVisible();
        })) << "the second login did not go to the town's loading screen";
        EXPECT_TRUE(qlm::model::UserManager::instance().user()->tutorialComplete);
        EXPECT_EQ(_root->hogController(), nullptr);
    }
    // Taps the button of that name that the root finds (HUD, popup, top bar), once it is there.
    void tapNamed(const std::string& name) {
        ASSERT_TRUE(runUntil([&] { return _root->getButton(name) != nullptr; }, 500))
            << "no button " << name << " (event " << event() << ")";
        tapCentreOf(*_root->getButton(name));
        runFor(100);
    }
    bool arrowShown() const {
        const auto* arrow = TutorialController::instance().pointerArrow();
        return arrow && arrow->parent() != nullptr;
    }
    bool townShown() const {
        return _root->isoHUD() && _root->isoGame() && _root->isoLayer()->visible() &&
               !QLMStage::loadingScreen()->isLoading();
    }

    std::vector<std::string> photographed;
    rt::test::EventRecorder upsell;
    rt::Subscription upsellSub;
    std::optional<rt::Value> upsellData;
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
        return _root->isoHUD() && _root->isoGame() && _root->isoLayer()->visible() &&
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
    ASSERT_NE(_root->isoGame()->isoEngine(), nullptr);
    _root->isoGame()->isoEngine()->dispatchEventWith(tarnwick::iso::IsoEngine::CAMERA_CENTER_ENDED);
    runFor(100);
    EXPECT_EQ(heard.lines().size(), 1u) << ::testing::PrintToString(heard.lines());
    EXPECT_EQ(event(), "closeEnterTownPopup") << "a glide nobody asked for moved the tutorial on";

    // The quest book, opened and closed as the arrow shows; then the realms map.
    listenForTheUpsell();
    ASSERT_NO_FATAL_FAILURE(tapNamed("questBtn"));
    ASSERT_TRUE(runUntil([&] { return event() == "openQuestBook"; }, 500)) << "event " << event();
    runFor(1200);
    EXPECT_TRUE(arrowShown());
    shot("11_quest_book");
    ASSERT_NO_FATAL_FAILURE(tapNamed("closeBtn"));
    ASSERT_TRUE(runUntil([&] { return event() == "questBookClosed"; }, 500)) << "event " << event();
    ASSERT_NO_FATAL_FAILURE(continueNarrator("12_questBookClosed"));
    EXPECT_EQ(event(), "gotoMap");
    runFor(600);
    shot("13_map_button");
    ASSERT_NO_FATAL_FAILURE(tapNamed("mapBtn"));
    ASSERT_TRUE(runUntil([&] { return event() == "chooseRealm"; }, 500)) << "event " << event();
    runFor(1200);
    EXPECT_TRUE(arrowShown());
    shot("14_realms_map");

    // The scene the map points at is open to a newcomer: no sale prompt, its entry screen follows
    // its loading, and it plays with the tutorial's six objects.
    ASSERT_NO_FATAL_FAILURE(tapNamed("scnrabbithole"));
    ASSERT_TRUE(runUntil([&] { return event() == "playSecondScene"; }, 3000))
        << "no entry screen after the map (event " << event() << ")";
    runFor(800);
    shot("15_entry_screen");
    ASSERT_NO_FATAL_FAILURE(tapNamed("playBtn"));
    ASSERT_TRUE(runUntil([&] { return event() == "secondSceneLoaded"; }, 500)) << "event " << event();
    ASSERT_NO_FATAL_FAILURE(continueNarrator("16_secondSceneLoaded"));
    EXPECT_EQ(event(), "findSecondSceneItems");
    ASSERT_NE(_root->hogController(), nullptr);
    ASSERT_NE(scene().hog(), nullptr);
    std::vector<std::string> wanted(QLMStage::TUTORIAL_SCENE_OBJECTS.begin(),
                                    QLMStage::TUTORIAL_SCENE_OBJECTS.end());
    for (const auto& name : wanted) {
        SCOPED_TRACE(name);
        ASSERT_NO_FATAL_FAILURE(tapObject(name));
        runFor(600);
    }
    ASSERT_TRUE(runUntil([&] { return event() == "secondResults"; }, 3000))
        << "the second scene's results never ended their count-up (event " << event() << ")";
    runFor(600);
    shot("17_second_results");
    ASSERT_NO_FATAL_FAILURE(tapNamed("closeBtn"));
    // Back in the town the second scene's experience brings the first level; past its popup, the
    // build button, the shop, and the cottage placed where the finger puts it.
    ASSERT_TRUE(runUntil([&] { return townShown() && event() == "levelUpShown"; })) << "event " << event();
    ASSERT_NE(current<qlm::popups::LevelUpPopup>(), nullptr);
    runFor(1200);
    EXPECT_TRUE(arrowShown());
    shot("18_level_up");
    ASSERT_NO_FATAL_FAILURE(tapNamed("closeBtn"));
    ASSERT_TRUE(runUntil([&] { return event() == "gotoBuild"; }, 500)) << "event " << event();
    runFor(600);
    shot("19_build_button");
    ASSERT_NO_FATAL_FAILURE(tapNamed("BuildBtn"));
    ASSERT_TRUE(runUntil([&] { return current<qlm::popups::ShopPopup>() != nullptr; }, 500))
        << "the shop never opened (event " << event() << ")";
    EXPECT_EQ(event(), "chooseCottage");
    runFor(800);
    shot("20_shop");
    auto* panel = current<qlm::popups::ShopPopup>()->getAnimPanelForIso("cottage");
    ASSERT_NE(panel, nullptr) << "the shop does not show the cottage";
    tapCentreOf(*panel->placeBtn()->asset());
    ASSERT_TRUE(runUntil([&] { return event() == "placeCottage"; }, 500)) << "event " << event();
    runFor(600);
    auto cell = dragTheGhostToAFreeCell();
    ASSERT_TRUE(cell) << "no free cell for the cottage";
    shot("21_place_cottage");
    ASSERT_NO_FATAL_FAILURE(tapDone());
    EXPECT_EQ(idAt(cell->first, cell->second), "cottage");

    // The camera glides to it and the narrator waits beside it without a button until it is built.
    ASSERT_TRUE(runUntil([&] { return event() == "displayCottageWaitingMessage"; }, 500))
        << "event " << event();
    qlm::tutorial::WaitOnCompleteTutorialPopup* waiting = nullptr;
    ASSERT_TRUE(runUntil(
        [&] { return (waiting = dynamic_cast<qlm::tutorial::WaitOnCompleteTutorialPopup*>(narrator())); },
        500))
        << "no waiting popup";
    runFor(1200);
    EXPECT_FALSE(waiting->continueBtn()->asset()->visible()) << "a button before the cottage is built";
    shot("22_displayCottageWaitingMessage");
    // The server's clock moves on by the build time; the game's timer runs on the manual clock.
    const double buildMs = 1000.0 * qlm::iso::TownObjectCatalogue::find("cottage")->secondsToBuild;
    control("advanceClock", {buildMs + 1000});
    ASSERT_TRUE(runUntil([&] { return waiting->continueBtn()->asset()->visible(); },
                         static_cast<int>(buildMs / 20) + 200))
        << "the waiting popup never showed its button";
    runFor(300);
    shot("23_cottage_built");
    tapCentreOf(*waiting->continueBtn()->asset());
    runFor(300);
    EXPECT_TRUE(waiting->showingDoneState());
    ASSERT_NO_FATAL_FAILURE(continueNarrator("24_displayCottageWaitingMessage_done"));
    EXPECT_EQ(event(), "clickOnComplete");

    // Touching the cottage completes it; its appeal opens the next scene, whose popup the arrow
    // points into.
    auto* objects = _root->isoGame()->isoEngine()->worldView()->getLayerView("object");
    ASSERT_NE(objects, nullptr);
    auto cottage = std::dynamic_pointer_cast<qlm::iso::QLMIsoObjectTileView>(
        objects->getTileViewByCoords(cell->first, cell->second));
    ASSERT_TRUE(cottage && cottage->buildButton()) << "the built cottage offers no completion";
    // The player drags the town until the cottage's button is clear of the top bar.
    const rt::Point middle{stage.stageWidth() / 2.0f, stage.stageHeight() / 2.0f};
    for (int i = 0; i < 8; ++i) {
        rt::Rect b = cottage->buildButton()->asset()->getBounds(&stage);
        float dx = middle.x - (b.x + b.width / 2), dy = middle.y - (b.y + b.height / 2);
        if (std::abs(dx) < 40 && std::abs(dy) < 40) break;
        auto clamp = [](float d) { return std::clamp(d, -300.0f, 300.0f); };
        rt::Point from{middle.x - clamp(dx) / 2, middle.y - clamp(dy) / 2};
        touch.drag(from, {from.x + clamp(dx), from.y + clamp(dy)}, 6);
        runFor(200);
    }
    runFor(600);
    shot("25_touch_the_cottage");
    rt::Rect b = cottage->buildButton()->asset()->getBounds(&stage);
    const rt::Point press{b.x + b.width / 2, b.y + b.height / 2};
    bool reachable = false;
    for (auto* o = stage.hitTest(press); o && !reachable; o = o->parent())
        reachable = o == cottage->buildButton()->asset().get();
    ASSERT_TRUE(reachable) << "the cottage's button lies under something else";
    touch.tap(press);
    ASSERT_TRUE(runUntil([&] { return current<qlm::popups::SceneUnlockedPopup>() != nullptr; }, 1000))
        << "no scene-unlocked popup (event " << event() << ")";
    ASSERT_TRUE(runUntil([&] { return event() == "proceedThroughFableUnlockPopup"; }, 200))
        << "event " << event();
    runFor(1200);
    EXPECT_TRUE(arrowShown());
    shot("26_scene_unlocked");
    ASSERT_NO_FATAL_FAILURE(tapNamed("continueBtn"));
    ASSERT_TRUE(runUntil([&] { return event() == "done"; }, 500)) << "event " << event();
    ASSERT_NO_FATAL_FAILURE(expectTheCompletion());
    ASSERT_NO_FATAL_FAILURE(expectNothingMoreAndTheTownAtTheNextLogin());
}

// A player who quits during the first scene's tutorial and comes back finds it again, and each
// time its magnifying-glass step must be passable with no magnifying glass left.
TEST_F(TutorialEndToEnd, RelaunchedDuringTheTutorialWithTheHintsSpentThePlayerStillReachesTheTown) {
    ASSERT_NO_FATAL_FAILURE(startTheTutorial());
    for (int launch = 1; launch <= 4; ++launch) {
        SCOPED_TRACE("launch " + std::to_string(launch));
        if (launch > 1) {
            // Quit in the middle of the tutorial; the same device starts again.
            stopRoot();
            _storage = std::make_unique<rt::LocalStorage>(_dir / "storage.json");
            startRoot();
            ASSERT_NO_FATAL_FAILURE(waitForTheFirstScene());
            ASSERT_TRUE(runUntil([&] { return TutorialController::isActive(); }, 500))
                << "the tutorial did not start again";
        }
        const std::string at = "launch" + std::to_string(launch) + "_";
        ASSERT_NO_FATAL_FAILURE(continueNarrator(at + "start"));
        ASSERT_NO_FATAL_FAILURE(continueNarrator(at + "start2"));
        ASSERT_NO_FATAL_FAILURE(tapObject("ho_shoe"));
        ASSERT_NO_FATAL_FAILURE(continueNarrator(at + "firstItemFound"));
        ASSERT_NO_FATAL_FAILURE(tapObject("ho_cupcake"));
        ASSERT_NO_FATAL_FAILURE(continueNarrator(at + "secondItemFound"));
        ASSERT_EQ(event(), "secondItemFoundClosed");
        auto* hud = dynamic_cast<qlm::hog::HiddenObjectHUD*>(scene().hud());
        ASSERT_NE(hud, nullptr);
        auto* glass = hud->magnifyingGlassPowerup();
        ASSERT_NE(glass, nullptr);
        // A newcomer's three magnifying glasses went one a launch.
        auto* held = qlm::model::UserManager::instance().user()->getUserItemByName(glass->internalId());
        if (launch == 4) {
            EXPECT_TRUE(held == nullptr || held->quantity == 0) << "the hints were to be spent by now";
        }
        runFor(600);
        tapCentreOf(*glass->asset());
        runFor(100);
        ASSERT_EQ(event(), "magnifyingGlassClicked") << "the magnifying glass did nothing";
        runFor(1500);
        if (launch < 4) continue;
        ASSERT_NO_FATAL_FAILURE(tapObject("ho_lantern"));
        ASSERT_TRUE(runUntil([&] { return event() == "firstSceneComplete"; }, 500));
        ASSERT_NO_FATAL_FAILURE(continueNarrator(at + "firstSceneComplete"));
        ASSERT_TRUE(runUntil([&] { return event() == "endHogScreen"; }, 3000)) << "event " << event();
        runFor(600);
        ASSERT_NO_FATAL_FAILURE(tapNamed("closeBtn"));
        EXPECT_TRUE(runUntil([&] { return townShown(); })) << "the town never came";
    }
}

TEST_F(TutorialEndToEnd, TheConsolesSkipCompletesTheTutorialAndTheNextLoginGoesToTheTown) {
    ASSERT_NO_FATAL_FAILURE(startTheTutorial(true));
    listenForTheUpsell();
    tarnwick::debug::Console::instance().runLine("skip");
    ASSERT_NO_FATAL_FAILURE(expectTheCompletion());

    // The upsell has closed the narrator and shows its offer; nothing starts another event
    // afterwards, whatever closes.
    ASSERT_TRUE(runUntil([&] { return current<qlm::popups::FacebookUpsellPopup>() != nullptr; }, 500))
        << "the upsell's offer did not replace the narrator";
    ASSERT_NO_FATAL_FAILURE(expectNothingMoreAndTheTownAtTheNextLogin());
}

}  // namespace
}  // namespace qlmtest
