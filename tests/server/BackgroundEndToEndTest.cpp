// The game root through the background and back, against quillmere-server on loopback, headless,
// on a manual clock. The device's focus is lost and found through the device; the refresh screen is
// the runtime's stand-in, whose closing gives a deactivation and then an activation on later
// frames. The town and scene cases script the game link; the session-expiry and reload cases take
// the server's own answers, bent by its test destination.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "RootFixture.h"
#include "com/halcyra/platform/P2.h"
#include "com/tarnwick/iso/TileAssetProvider.h"
#include "com/tarnwick/loading/GlobalLoader.h"
#include "com/tarnwick/sound/SoundManager.h"
#include "com/tarnwick/sound/SoundTypes.h"
#include "com/tarnwick/ui/AnimButton.h"
#include "com/tarnwick/utils/Localization.h"
#include "qlm/QLMStageAndroid.h"
#include "qlm/VeilcastConnect.h"
#include "qlm/enums/ErrorCode.h"
#include "qlm/hog/HOGEntryScreen.h"
#include "qlm/hog/HiddenObjectHUD.h"
#include "qlm/hog/QLMHOGCanvasController.h"
#include "qlm/iso/QLMIsoEngine.h"
#include "qlm/iso/QLMStageIsoCanvas.h"
#include "qlm/model/UserManager.h"
#include "qlm/popups/FirstTimeSelectionPopup.h"
#include "qlm/popups/LoadingErrorPopup.h"
#include "qlm/popups/NewVersionReleased.h"
#include "qlm/services/DatabaseService.h"
#include "qlm/ui/GenericSmallPopup.h"
#include "qlm/ui/QLMPopupManager.h"
#include "runtime/anim/Library.h"
#include "runtime/services/LocalRefreshScreen.h"
#include "support/EventRecorder.h"

namespace qlmtest {
namespace {

using qlm::QLMStage;
using tarnwick::loading::GlobalLoader;
using tarnwick::sound::SoundManager;
using tarnwick::sound::SoundTypes;

class BackgroundEndToEnd : public RootFixture {
protected:
    void SetUp() override {
        RootFixture::SetUp();
        // Returning from the base SetUp does not end this one, so a skip or a fatal failure there
        // has to be looked for. _refresh then stays null, which TearDown copes with.
        if (IsSkipped() || HasFatalFailure()) return;
        // VeilcastConnect is reached through static calls, so its state would otherwise carry over
        // from a case run earlier in the same process.
        qlm::VeilcastConnect::reset();
        _refresh = std::make_unique<rt::LocalRefreshScreen>(deviceCalls, _device);
        qlm::VeilcastConnect::setExtension(_refresh.get());
    }
    void TearDown() override {
        stopRoot();
        qlm::VeilcastConnect::reset();
        _refresh.reset();
        RootFixture::TearDown();
    }

    // Counts the showings of this one screen among the recorded calls, not the calls as a whole.
    size_t refreshShown() const {
        const auto& calls = _refresh->calls();
        return static_cast<size_t>(
            std::count(calls.begin(), calls.end(), std::string(rt::LocalRefreshScreen::TEST_SCREEN)));
    }
    // Both conditions are needed: rendering can be enabled on a hidden surface, and nothing is
    // drawn then.
    bool drawing() const { return stage.renderingEnabled() && !stage.surfaceHidden(); }
    static bool loaded(const std::string& id) { return GlobalLoader::instance().isLoaded(id); }
    // The scene's picture is taken out of the queue once it is a texture.
    static bool hasTexture(const std::string& id) {
        return GlobalLoader::instance().getTexture(id) != nullptr;
    }
    // The popup of that kind the player has in front or waiting: the current one, the overlays
    // over it, or one in the queue.
    template <class T>
    T* anyPopup() const {
        // Looks from the current popup up through its overlays, then through the queue, and
        // returns the first match or null. The cast yields null when there is no current popup,
        // which skips the first loop. The manager keeps ownership, so do not hold the pointer past
        // a close.
        auto& popups = qlm::ui::QLMPopupManager::instance();
        for (auto* p = dynamic_cast<qlm::ui::QLMPopup*>(popups.currentPopup().get()); p;
             p = p->overlay().get())
            if (auto* found = dynamic_cast<T*>(p)) return found;
        for (const auto& queued : popups.popupQueue())
            if (auto* found = dynamic_cast<T*>(queued.get())) return found;
        return nullptr;
    }
    template <class T>
    int countPopups() const {
        // The same walk as anyPopup, but without stopping at the first match: each comparison adds
        // 0 or 1. This is what can tell one popup from two of the same kind.
        auto& popups = qlm::ui::QLMPopupManager::instance();
        int n = 0;
        for (auto* p = dynamic_cast<qlm::ui::QLMPopup*>(popups.currentPopup().get()); p;
             p = p->overlay().get())
            n += dynamic_cast<T*>(p) != nullptr;
        for (const auto& queued : popups.popupQueue()) n += dynamic_cast<T*>(queued.get()) != nullptr;
        return n;
    }
    // Valid only while the town exists, since isoGame() is dereferenced without a check.
    qlm::iso::QLMIsoEngine& townEngine() { return *_root->isoGame()->isoEngine(); }

    // Time away with the frame loop going on (its drawing stopped), in steps short enough for the
    // answers of requests in flight to arrive in time.
    void stayAway(double ms) {
        // Steps are 500 ms at most, with the remainder last: 600001 ms becomes 1200 steps of 500
        // and one of 1, so the absence is exact to the millisecond.
        while (ms > 0) {
            double step = std::min(ms, 500.0);
            _http->wait(1);
            _http->poll();
            // Asked first so that being away does not create the loader just to poll it.
            if (GlobalLoader::exists()) GlobalLoader::instance().httpClient().wait(1);
            if (_fake && !holdGameAnswers) _fake->deliver();
            // The device's calls, the ticker and the stage must move by the same amount, or timers
            // would disagree about the length of the absence. The stage counts in seconds, hence
            // the division.
            deviceCalls.advance(step);
            ticker.advance(step);
            stage.advanceFrame(step / 1000.0, nullptr);
            ms -= step;
        }
    }
    // The return as the device gives it: the activation, then frames until the game is back in the
    // foreground (drawing again).
    void comeBack() {
        // The activation alone does not finish the return. Frames have to run for the waiting and
        // the refresh screen before drawing starts again.
        _device.activate();
        ASSERT_TRUE(runUntil([&] { return drawing(); }, 200)) << "the return never finished";
    }
    // The returning player's town, then a scene of the map's way played with its HUD.
    void enterAScene() {
        ASSERT_NO_FATAL_FAILURE(enterTheTown());
        ASSERT_NO_FATAL_FAILURE(mapWayToTheScene());
        ASSERT_NO_FATAL_FAILURE(tapPlayOnTheEntryScreen());
        // The order of the terms matters: the controller and its scene are checked before the HUD
        // is dereferenced. The loading screen must be gone as well, since a deactivation during
        // loading gives nothing back.
        ASSERT_TRUE(runUntil([&] {
            return _root->hogController() && _root->hogController()->hog() &&
                   _root->hogController()->hudContainer()->visible() &&
                   !QLMStage::loadingScreen()->isLoading();
        })) << "play did not start";
        runFor(500);
    }
    // A newcomer on the server's own game link, signed in and in the first scene.
    void signInOnTheServer() {
        ASSERT_NO_FATAL_FAILURE(startTheFirstScene());
        runUntil([&] { return !QLMStage::loadingScreen()->isLoading(); }, 300);
    }
    // Cases on the real server compare counts before and after a step instead of clearing the log,
    // so earlier sign-ins do no harm.
    static long count(const std::vector<std::string>& log, const std::string& operation) {
        return std::count(log.begin(), log.end(), operation);
    }

    std::unique_ptr<rt::LocalRefreshScreen> _refresh;
};

// Walks through one short absence in the town: release at the deactivation, the wait, the refresh
// screen, a second wait, and the reload of the textures behind the loading screen.
TEST_F(BackgroundEndToEnd, TheTownGivesBackItsTexturesAndGetsThemBackBehindTheIsoLoadingScreen) {
    ASSERT_NO_FATAL_FAILURE(enterTheTown());
    rt::test::EventRecorder events;
    events.listen(*_root, QLMStage::ISO_REACTIVATE);
    events.listen(*_root, QLMStage::ISO_ASSETS_RELOADED);
    const auto& atlases = tarnwick::iso::TileAssetProvider::AtlasMaps;
    ASSERT_FALSE(atlases.empty());
    // The expected set is the tile atlases plus the town's background. Each is checked as loaded
    // first, so that finding it gone later proves a release.
    std::vector<std::string> released = atlases;
    released.push_back("background");
    for (const auto& id : released) ASSERT_TRUE(loaded(id)) << id;
    ASSERT_TRUE(townEngine().snowRunning());
    auto& sounds = SoundManager::instance();
    ASSERT_FALSE(sounds.isMuted(SoundTypes::MUSIC));
    ASSERT_FALSE(sounds.isMuted(SoundTypes::SFX));

    // No frame runs between this call and the checks after it: textures, snow, sound, popups and
    // drawing must be dealt with inside the deactivation itself.
    _device.deactivate();
    EXPECT_TRUE(_root->isoReleased());
    for (const auto& id : released) EXPECT_FALSE(loaded(id)) << id;
    EXPECT_FALSE(townEngine().snowRunning());
    EXPECT_TRUE(sounds.isMuted(SoundTypes::MUSIC));
    EXPECT_TRUE(sounds.isMuted(SoundTypes::SFX));
    EXPECT_FALSE(_root->popupLayer()->visible());
    EXPECT_FALSE(drawing());
    // The ticker has not moved since the deactivation, so its present time is the exact moment the
    // root should have noted.
    double away = ticker.nowMs();
    ASSERT_EQ(_root->deactivateDate(), away);
    runFor(2000);
    EXPECT_GT(ticker.nowMs(), away) << "the clock stopped with the drawing";
    EXPECT_FALSE(drawing());

    // Twelve frames, then the refresh screen once; its closing, twelve frames more, then the return.
    _device.activate();
    // Runs one frame less than ACTIVATE_FRAMES, which is 11 of 12. The refresh screen must still
    // be absent then, and the next single frame must bring it.
    for (int i = 1; i < qlm::QLMStageAndroid::ACTIVATE_FRAMES; ++i) frame();
    EXPECT_EQ(refreshShown(), 0u);
    frame();
    EXPECT_EQ(refreshShown(), 1u);
    EXPECT_TRUE(_root->pluginRefresh());
    int frames = 0;
    // The limit of 100 ends the loop if drawing does not return; the fatal check after it then
    // reports that.
    while (!drawing() && frames < 100) {
        frame();
        ++frames;
    }
    ASSERT_TRUE(drawing());
    // The round trip takes 2 frames, and the second of them already counts as the first of the new
    // wait, so the sum is 2 + 12 - 1 = 13.
    EXPECT_EQ(frames, 2 + qlm::QLMStageAndroid::ACTIVATE_FRAMES - 1)
        << "the refresh screen's round trip, then twelve frames";
    EXPECT_EQ(refreshShown(), 1u);
    EXPECT_FALSE(_root->pluginRefresh());
    // The refresh screen causes a deactivation of its own. If that one moved the date, a long
    // absence would be measured from the refresh screen and look short.
    EXPECT_EQ(_root->deactivateDate(), away) << "the refresh screen's own deactivation moved the moment";
    EXPECT_TRUE(QLMStage::loadingScreen()->isLoading());
    EXPECT_EQ(QLMStage::loadingScreen()->target(), "iso");
    EXPECT_FALSE(sounds.isMuted(SoundTypes::MUSIC));
    EXPECT_FALSE(sounds.isMuted(SoundTypes::SFX));

    ASSERT_TRUE(runUntil([&] { return !QLMStage::loadingScreen()->isLoading(); }, 1000))
        << "the town's loading screen never closed";
    for (const auto& id : released) EXPECT_TRUE(loaded(id)) << id;
    ASSERT_EQ(events.lines().size(), 2u);
    // rfind with position 0 is a starts-with check. The added space keeps a longer event name with
    // the same beginning from matching. The two positions also fix the order: reactivation first,
    // reloaded assets second.
    EXPECT_EQ(events.lines()[0].rfind(std::string(QLMStage::ISO_REACTIVATE) + " ", 0), 0u);
    EXPECT_EQ(events.lines()[1].rfind(std::string(QLMStage::ISO_ASSETS_RELOADED) + " ", 0), 0u);
    EXPECT_TRUE(townEngine().snowRunning());
    EXPECT_TRUE(_root->popupLayer()->visible());
    EXPECT_FALSE(_root->isoReleased());
    // The single request is the one from start-up, so the town was restored without starting the
    // game again.
    EXPECT_EQ(_fake->sentCount("getSettings"), 1u) << "a short absence reloaded the game";
    runFor(500);
    shot("background_town_back");
}

TEST_F(BackgroundEndToEnd, WithoutTheRefreshScreenTheReturnFinishesAfterTheFirstWait) {
    qlm::VeilcastConnect::reset();
    ASSERT_NO_FATAL_FAILURE(enterTheTown());
    _device.deactivate();
    _device.activate();
    // After 11 frames the game must still be dark; the twelfth finishes the return directly,
    // without a second wait.
    for (int i = 1; i < qlm::QLMStageAndroid::ACTIVATE_FRAMES; ++i) frame();
    EXPECT_FALSE(drawing());
    frame();
    EXPECT_TRUE(drawing());
    EXPECT_FALSE(_root->pluginRefresh());
    EXPECT_EQ(refreshShown(), 0u);
    EXPECT_TRUE(runUntil([&] { return !QLMStage::loadingScreen()->isLoading(); }, 1000));
    EXPECT_TRUE(loaded("background"));
}

TEST_F(BackgroundEndToEnd, InASceneThePictureReloadsBehindTheHogLoadingScreenBeforeTheTimersResume) {
    ASSERT_NO_FATAL_FAILURE(enterAScene());
    auto& controller = *_root->hogController();
    auto* hud = dynamic_cast<qlm::hog::HiddenObjectHUD*>(controller.hud());
    ASSERT_NE(hud, nullptr);
    // The key is needed after the release too, so it is copied. The picture is checked through its
    // texture because it has left the loader's queue by now.
    std::string picture = controller.selectEvent().scene.assetKey();
    ASSERT_TRUE(hasTexture(picture));
    // Pauses nest, so the depth is compared with its value before leaving rather than with 0.
    int depth = hud->pauseDepth();

    _device.deactivate();
    EXPECT_TRUE(_root->hogReleased());
    EXPECT_FALSE(_root->isoReleased());
    EXPECT_FALSE(hasTexture(picture));
    EXPECT_EQ(hud->pauseDepth(), depth + 1);
    EXPECT_FALSE(controller.sceneView()->asset()->visible());

    _device.activate();
    ASSERT_TRUE(runUntil([&] { return drawing(); }, 200));
    EXPECT_TRUE(QLMStage::loadingScreen()->isLoading());
    EXPECT_EQ(QLMStage::loadingScreen()->target(), "hog");
    // The picture may already be back by the time drawing returns, and the timers may then run.
    // The paused state is therefore demanded only while the texture is still absent.
    if (!hasTexture(picture)) {
        EXPECT_EQ(hud->pauseDepth(), depth + 1) << "the timers ran before the picture was back";
        EXPECT_FALSE(controller.sceneView()->asset()->visible());
    }
    // Waits for the timers and then checks the picture without another frame, so a resume ahead of
    // the reload would show up here.
    ASSERT_TRUE(runUntil([&] { return hud->pauseDepth() == depth; }, 1000)) << "the timers never resumed";
    EXPECT_TRUE(hasTexture(picture));
    EXPECT_FALSE(QLMStage::loadingScreen()->isLoading());
    EXPECT_TRUE(controller.sceneView()->asset()->visible());
    EXPECT_TRUE(_root->popupLayer()->visible());
    EXPECT_EQ(refreshShown(), 1u);
    runFor(500);
    shot("background_scene_back");
}

// Sound and popups follow the deactivation in both situations, but textures and snow stay as they
// are. Each hold lasts through the return and is lifted afterwards, so the next situation starts
// from a free town.
TEST_F(BackgroundEndToEnd, NothingIsGivenBackWhileALoadingScreenOrAPurchaseWaits) {
    ASSERT_NO_FATAL_FAILURE(enterTheTown());
    struct Case {
        const char* name;
        void (*hold)(qlm::QLMStageAndroid&);
        void (*release)(qlm::QLMStageAndroid&);
    };
    const Case cases[] = {
        {"a loading screen runs", [](qlm::QLMStageAndroid& root) { root.startLoadingScreen("iso", ""); },
         [](qlm::QLMStageAndroid& root) { root.endLoadingScreen(); }},
        {"a purchase is open", [](qlm::QLMStageAndroid& root) { root.setPurchasePopupShowing(true); },
         [](qlm::QLMStageAndroid& root) { root.setPurchasePopupShowing(false); }},
    };
    auto& sounds = SoundManager::instance();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.hold(*_root);
        runFor(100);
        _device.deactivate();
        EXPECT_FALSE(_root->isoReleased());
        EXPECT_FALSE(_root->hogReleased());
        EXPECT_TRUE(loaded("background"));
        EXPECT_TRUE(townEngine().snowRunning());
        EXPECT_TRUE(sounds.isMuted(SoundTypes::MUSIC));
        EXPECT_FALSE(_root->popupLayer()->visible());
        // The hold is still on here, and yet the return has to finish: being held back concerns
        // the releasing of assets, not the coming back.
        ASSERT_NO_FATAL_FAILURE(comeBack());
        EXPECT_FALSE(sounds.isMuted(SoundTypes::MUSIC));
        EXPECT_TRUE(_root->popupLayer()->visible());
        EXPECT_TRUE(loaded("background"));
        c.release(*_root);
        runFor(200);
    }
    EXPECT_EQ(_fake->sentCount("getSettings"), 1u);
}

TEST_F(BackgroundEndToEnd, WhatThePlayerMutedStaysMutedAndWhatPlayedPlaysAgain) {
    ASSERT_NO_FATAL_FAILURE(enterTheTown());
    auto& sounds = SoundManager::instance();
    // Stands for the player's own choice, made before leaving. The deactivation then finds the
    // music already silent and has just the effects to silence.
    sounds.mute(SoundTypes::MUSIC);
    _device.deactivate();
    EXPECT_TRUE(sounds.isMuted(SoundTypes::MUSIC));
    EXPECT_TRUE(sounds.isMuted(SoundTypes::SFX));
    // Gone again during the wait: the first deactivation's record of what it silenced stands.
    _device.activate();
    runFor(100);
    // At this second deactivation both sounds are muted already. A record taken anew would find
    // nothing that it silenced itself, and the effects would stay mute after the return.
    _device.deactivate();
    ASSERT_NO_FATAL_FAILURE(comeBack());
    EXPECT_TRUE(sounds.isMuted(SoundTypes::MUSIC)) << "the player's mute was undone";
    EXPECT_FALSE(sounds.isMuted(SoundTypes::SFX)) << "the sound effects stayed silenced";
}

// Both absences happen to the same running game, the short one first, because the long one
// replaces the game. A reload is recognised by a further getSettings followed by a further login.
TEST_F(BackgroundEndToEnd, OnlyMoreThanTenMinutesAwayWithAPlatformUserReloadsTheWholeGame) {
    ASSERT_NO_FATAL_FAILURE(enterTheTown());
    ASSERT_TRUE(halcyra::platform::P2::instance().userData());
    struct Case {
        const char* name;
        double awayMs;
        bool reloads;
    };
    // Nine minutes are 540000 ms and below the limit; 600001 ms is one past ten minutes, or 600000
    // ms.
    const Case cases[] = {{"nine minutes", 9 * 60 * 1000.0, false}, {"ten minutes and 1 ms", 600001, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        size_t settingsBefore = _fake->sentCount("getSettings");
        size_t loginsBefore = _fake->sentCount("login");
        _device.deactivate();
        stayAway(c.awayMs);
        ASSERT_NO_FATAL_FAILURE(comeBack());
        runFor(100);
        EXPECT_EQ(_fake->sentCount("getSettings"), settingsBefore + (c.reloads ? 1 : 0));
        if (!c.reloads) {
            EXPECT_EQ(QLMStage::loadingScreen()->target(), "iso");
            ASSERT_TRUE(runUntil([&] { return !QLMStage::loadingScreen()->isLoading(); }, 1000));
            EXPECT_TRUE(loaded("background"));
            EXPECT_NE(_root->isoGame(), nullptr);
            continue;
        }
        // The restart, then the login path again with the stored device account.
        ASSERT_TRUE(runUntil([&] { return _fake->sentCount("login") > loginsBefore; }))
            << "the reload never signed in again";
        runFor(500);
        // The extra time before this count would let a second sign-in appear, so exactly one more
        // is meant.
        EXPECT_EQ(_fake->sentCount("login"), loginsBefore + 1);
        // The restart drops the old user, so the wait is for a new one before the town is looked
        // at.
        ASSERT_TRUE(runUntil([&] { return qlm::model::UserManager::instance().user() != nullptr; }));
        EXPECT_TRUE(runUntil([&] { return QLMStage::loadingScreen()->enterButtonVisible(); }))
            << "the reloaded town never offered its enter button";
        // The reload released every asset: the loading screen's library, the program's own, stays.
        ASSERT_NE(_root->loaderLibrary(), nullptr);
        EXPECT_FALSE(_root->loaderLibrary()->isDisposed()) << "the reload disposed the loading screen's art";
        EXPECT_EQ(GlobalLoader::instance().getLoadingItem("LOADING_SCREEN"), nullptr)
            << "the loading screen's library was downloaded beside the program's";
    }
}

TEST_F(BackgroundEndToEnd, BeforeAPlatformLoginNoAbsenceReloadsTheGame) {
    startScripted();
    ASSERT_TRUE(runUntil([&] { return current<qlm::popups::FirstTimeSelectionPopup>() != nullptr; }));
    ASSERT_FALSE(halcyra::platform::P2::instance().userData());
    _device.deactivate();
    // Twenty minutes are 1200000 ms, twice the limit, so the length of the absence cannot be what
    // prevents the reload. The condition left is the platform user, which is checked as absent
    // above.
    stayAway(20 * 60 * 1000.0);
    ASSERT_NO_FATAL_FAILURE(comeBack());
    runFor(500);
    EXPECT_EQ(_fake->sentCount("getSettings"), 1u);
    EXPECT_NE(current<qlm::popups::FirstTimeSelectionPopup>(), nullptr);
    EXPECT_TRUE(_root->popupLayer()->visible());
}

// The same signed-in game goes through the three codes in turn. Each round expires the session,
// reloads through the popup's button and must arrive back in the scene before the next code is
// injected.
TEST_F(BackgroundEndToEnd, EachSessionExpiryCodeShowsItsTextsOnceAndItsButtonReloadsOnce) {
    struct Case {
        std::string_view code;
        const char* title;
        const char* body;
    };
    const Case cases[] = {
        {qlm::enums::ErrorCode::SESSION_EXPIRED_NO_USER_OBJECT, "SESSION_LOST_TITLE", "SESSION_LOST_BODY"},
        {qlm::enums::ErrorCode::SESSION_EXPIRED_NO_SESSION_VARIABLES, "SESSION_LOST_TITLE",
         "SESSION_LOST_BODY"},
        {qlm::enums::ErrorCode::SESSION_EXPIRED_LOGGED_IN_ELSEWHERE, "SESSION_LOST_LOGGED_IN_ELSEWHERE_TITLE",
         "SESSION_LOST_LOGGED_IN_ELSEWHERE_BODY"},
    };
    ASSERT_NO_FATAL_FAILURE(signInOnTheServer());
    auto& loc = tarnwick::utils::Localization::instance();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.code));
        auto before = serverLog();
        // Two answers of the expired session in a row.
        control("injectStatus", {rt::Value("getSales"), rt::Value(std::string(c.code)), rt::Value(2)});
        // The two calls match the 2 in the injection, so both get the expired answer and none is
        // left over for the reloaded game.
        auto& link = qlm::services::DatabaseService::instance();
        link.call("getSales", nullptr);
        link.call("getSales", nullptr);
        ASSERT_TRUE(runUntil([&] { return _root->sessionExpiredShown(); }, 500)) << "no popup";
        runFor(600);
        // The count covers overlays and the queue too, so a second popup hidden behind the first
        // would be found.
        ASSERT_EQ(countPopups<qlm::ui::GenericSmallPopup>(), 1) << "two answers, one popup";
        auto* popup = anyPopup<qlm::ui::GenericSmallPopup>();
        ASSERT_NE(popup->titleTxt(), nullptr) << "the popup is not in front";
        EXPECT_EQ(popup->titleTxt()->text(), loc.getString(c.title));
        EXPECT_EQ(popup->messageTxt()->text(), loc.getString(c.body));
        ASSERT_TRUE(popup->continueBtn() && popup->continueBtn()->asset());
        EXPECT_TRUE(popup->continueBtn()->asset()->visible());
        ASSERT_TRUE(popup->closeBtn() && popup->closeBtn()->asset());
        // With the close button hidden and the popup modal, the player is led to the continue
        // button, which starts the reload.
        EXPECT_FALSE(popup->closeBtn()->asset()->visible());
        EXPECT_TRUE(popup->modal());
        popup->continueBtn()->dispatchEventWith(tarnwick::ui::AnimButtonEvent::BUTTON_CLICK);
        ASSERT_TRUE(runUntil([&] {
            auto log = serverLog();
            return count(log, "login") == count(before, "login") + 1;
        })) << "the reload never signed in again";
        auto after = serverLog();
        EXPECT_EQ(count(after, "getSettings"), count(before, "getSettings") + 1) << "one reload";
        // The flag must be cleared by the reload. Left set, it would satisfy the next code's wait
        // before that code's popup had appeared.
        EXPECT_FALSE(_root->sessionExpiredShown());
        ASSERT_TRUE(runUntil([&] { return _root->hogController() && _root->hogController()->hog(); }))
            << "the newcomer's scene never came back";
        runUntil([&] { return !QLMStage::loadingScreen()->isLoading(); }, 300);
        control("clearInjected", {});
    }
}

TEST_F(BackgroundEndToEnd, AReloadThatCannotGoOnKeepsTheRunningGame) {
    ASSERT_NO_FATAL_FAILURE(signInOnTheServer());
    // Kept for comparison by address: a restarted game would have a different controller, or none
    // yet.
    auto* scene = _root->hogController();
    ASSERT_NE(scene, nullptr);

    // A newer minimum version: the update notice over the game as it is.
    ASSERT_EQ(control("setMinimumVersion", {rt::Value("9.0.0")}), rt::Value(true));
    auto before = serverLog();
    _root->reloadGame();
    // anyPopup is used because the notice may lie over another popup or wait in the queue instead
    // of being the current one.
    ASSERT_TRUE(runUntil([&] { return anyPopup<qlm::popups::NewVersionReleased>() != nullptr; }, 500))
        << "no update notice";
    runFor(500);
    EXPECT_EQ(_root->hogController(), scene) << "the running game was restarted";
    EXPECT_NE(qlm::model::UserManager::instance().user(), nullptr);
    auto after = serverLog();
    EXPECT_EQ(count(after, "getSettings"), count(before, "getSettings") + 1);
    // Settings were asked for once more but no login followed: the reload stops after the
    // settings, before anything of the running game is given up.
    EXPECT_EQ(count(after, "login"), count(before, "login"));

    // No settings at all: the loading error, as at start-up.
    control("injectStatus", {rt::Value("getSettings"), rt::Value("UNKNOWN"), rt::Value(1)});
    // The injected status is good for one answer, the settings request of this reload.
    _root->reloadGame();
    EXPECT_TRUE(runUntil([&] { return anyPopup<qlm::popups::LoadingErrorPopup>() != nullptr; }, 500))
        << "no loading error";
    EXPECT_EQ(_root->hogController(), scene);
    // before still dates from ahead of the first reload, so this covers both attempts: neither
    // signed in again.
    EXPECT_EQ(count(serverLog(), "login"), count(before, "login"));
}

}  // namespace
}  // namespace qlmtest
