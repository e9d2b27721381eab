// The game root's scene road: a scene chosen on the map or by a quest's Go is loaded behind the
// loading screen, its entry screen offers the power-ups, the scene plays, its results pay out, and
// the town comes back with its HUD; the scene controller reaches the root's loading screen and
// popup layer through the operations at the end.
#include "qlm/QLMStage.h"

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <utility>

#include "com/tarnwick/analytics/Analytics.h"
#include "com/tarnwick/fluid/FluidContainer.h"
#include "com/tarnwick/hog/StageHOGView.h"
#include "com/tarnwick/iso/IsoTileView.h"
#include "com/tarnwick/loading/AssetManagerEvent.h"
#include "com/tarnwick/loading/GlobalLoader.h"
#include "com/tarnwick/sound/SoundManager.h"
#include "com/tarnwick/sound/SoundTypes.h"
#include "com/tarnwick/ui/UiLibraries.h"
#include "qlm/QLMConstants.h"
#include "qlm/QLMStageParts.h"
#include "qlm/hog/HOGEntryScreen.h"
#include "qlm/hog/HOGResultsScreen.h"
#include "qlm/hog/HiddenObjectHUD.h"
#include "qlm/hog/HintButton.h"
#include "qlm/hog/MisclickPopup.h"
#include "qlm/hog/QLMHOGCanvasController.h"
#include "qlm/iso/IsoHUD.h"
#include "qlm/model/UserManager.h"
#include "qlm/popups/InkAndConfirmationPopups.h"
#include "qlm/popups/ScreenNeighbours.h"
#include "qlm/popups/events/SceneSelectEvent.h"
#include "qlm/tutorial/TutorialController.h"
#include "qlm/ui/QLMPopupManager.h"
#include "runtime/app/FreedMemory.h"
#include "runtime/display/Stage.h"

namespace qlm {

using namespace stage_parts;

void QLMStage::startSceneLoad(const SceneSelectEvent& request,
                              std::optional<std::vector<std::string>> objects) {
    _isoLayer->setVisible(false);
    _uiLayer->setVisible(false);
    if (_loadingScreen) _loadingScreen->setProgress(0);
    // An empty factory leaves the controller its own scene HUD.
    _qlmhog = std::make_shared<hog::QLMHOGCanvasController>(*this, _env.sceneHud, _env.ticker);
    auto& loader = GlobalLoader::instance();
    // Before the controller's own listener, so that this step runs first.
    _sceneSubs.loader =
        loader.addEventListener(AssetManagerEvent::LOADING_COMPLETE, [this](rt::Event&) { onSceneLoaded(); });
    _sceneSubs.progress = loader.addEventListener(GlobalLoader::PROGRESS, [this](rt::Event&) {
        if (_loadingScreen) _loadingScreen->setProgress(loadedRatio());
    });
    hog::SceneSelection selection{request.scene(), request.gameMode()};
    _qlmhog->loadScene(selection, std::move(objects));
    if (_qlmhog) _hogLayer->addChild(_qlmhog->asset());
}

void QLMStage::onSceneSelected(const SceneSelectEvent& request) {
    tarnwick::sound::SoundManager::instance().stopSound("ISO_MUSIC", false);
    _curSceneSelectEvent =
        std::make_unique<SceneSelectEvent>(request.type(), request.scene(), request.gameMode());
    tarnwick::sound::SoundManager::instance().playSound("HOG_LOADER", tarnwick::sound::SoundTypes::SFX);
    std::optional<std::vector<std::string>> objects;
    if (tutorialActive()) objects = TUTORIAL_SCENE_OBJECTS;
    startSceneLoad(request, std::move(objects));
}

void QLMStage::onSceneLoaded() {
    _sceneSubs.loader = {};
    _sceneSubs.progress = {};
    if (!_qlmhog) return;
    _sceneSubs.closed =
        _qlmhog->addEventListener(hog::QLMHOGCanvasController::HOG_CLOSED, [this](rt::Event&) {
            // Disposing the controller inside its own dispatch is left to the next frame.
            later(0, [this] { onSceneClosed(); });
        });
    _sceneSubs.replay = _qlmhog->addEventListener(
        hog::QLMHOGCanvasController::ON_REPLAY, [this](rt::Event&) { later(0, [this] { onHOGReplay(); }); });
    if (_curSceneSelectEvent) {
        _qlmhog->hudContainer()->setVisible(false);
        if (_loadingScreen)
            _sceneSubs.loadingClose = _loadingScreen->events().addEventListener(
                RootLoadingScreen::LOAD_SCREEN_CLOSED, [this](rt::Event&) { loadingScreenToHOG(); });
    } else if (_loadingIntoTheTutorial) {
        _loadingIntoTheTutorial = false;
        if (_loadingScreen)
            _sceneSubs.loadingClose = _loadingScreen->events().addEventListener(
                RootLoadingScreen::LOAD_SCREEN_CLOSED, [this](rt::Event&) { loadingScreenToTutorial(); });
    }
    if (_loadingScreen) _loadingScreen->signalLoadComplete();
}

void QLMStage::loadingScreenToHOG() {
    _sceneSubs.loadingClose = {};
    if (!_curSceneSelectEvent) return;
    // The scene's interface library that failed to load leaves the loading-error notice alone on
    // the screen: nothing is built from what is missing.
    auto& loader = GlobalLoader::instance();
    if (!loader.hasAnimLibrary("HOG_GUI") && !tarnwick::ui::UiLibraries::library("HOG_GUI")) {
        trace("the scene interface library is missing: no entry screen");
        return;
    }
    _hogEntryScreen = std::make_shared<hog::HOGEntryScreen>(*_curSceneSelectEvent);
    _sceneSubs.entryClose = _hogEntryScreen->addEventListener(
        hog::HOGEntryScreen::ON_CLOSE, [this](rt::Event&) { later(0, [this] { onHogEntryClose(); }); });
    _sceneSubs.entryPlay = _hogEntryScreen->addEventListener(hog::HOGEntryScreen::ON_PLAY,
                                                             [this](rt::Event&) { onHogEntryPlay(); });
    QLMPopupManager::instance().showPopup(_hogEntryScreen);
}

namespace {

// The scene HUD's power-ups show what the player holds now (the entry screen sells them).
void refreshPowerupCounts(hog::QLMHOGCanvasController& controller) {
    auto* hud = dynamic_cast<hog::HiddenObjectHUD*>(controller.hud());
    if (!hud) return;
    if (auto* b = hud->multiplierPowerup()) b->updateQuantity();
    if (auto* b = hud->swapperPowerup()) b->updateQuantity();
    if (auto* b = hud->magnifyingGlassPowerup()) b->updateQuantity();
}

}  // namespace

void QLMStage::onHogEntryPlay() {
    if (!_qlmhog) return;
    _qlmhog->hudContainer()->setVisible(true);
    refreshPowerupCounts(*_qlmhog);
    tarnwick::sound::SoundManager::instance().playSound("HOG_START", tarnwick::sound::SoundTypes::SFX);
}

void QLMStage::onHogEntryClose() {
    onSceneClosed();
}

void QLMStage::onHOGReplay() {
    if (!_qlmhog) return;
    hog::SceneSelection selection = _qlmhog->selectEvent();
    _sceneSubs.closed = {};
    _sceneSubs.replay = {};
    _qlmhog->dispose();
    _qlmhog.reset();
    _hogLayer->removeChildren(0, -1, true);
    SceneSelectEvent request(SceneSelectEvent::PLAY_SCENE, selection.scene, selection.gameMode);
    _curSceneSelectEvent.reset();
    std::optional<std::vector<std::string>> objects;
    if (tutorialActive()) objects = TUTORIAL_SCENE_OBJECTS;
    startSceneLoad(request, std::move(objects));
    _curSceneSelectEvent.reset();
}

void QLMStage::onSceneClosed() {
    _sceneSubs.closed = {};
    _sceneSubs.replay = {};
    _sceneSubs.loader = {};
    _sceneSubs.progress = {};
    if (_qlmhog) _qlmhog->dispose();
    _qlmhog.reset();
    _hogLayer->removeChildren(0, -1, true);
    auto& loader = GlobalLoader::instance();
    loader.autoProcessAssets = true;
    if (_loadingScreen) {
        _loadingScreen->setProgress(0);
        _loadingScreen->start("iso");
    }
    tarnwick::iso::IsoTileView::clearBitmapCache();
    if (loader.requireAssets("iso")) {
        // Processing jobs end in LOADING_COMPLETE; a batch that left none to do ends at its COMPLETE.
        _sceneSubs.isoReload =
            loader.addEventListener(AssetManagerEvent::LOADING_COMPLETE, [this](rt::Event&) { reloadIso(); });
        _sceneSubs.isoQueue = loader.addEventListener(GlobalLoader::COMPLETE, [this](rt::Event&) {
            _sceneSubs.isoQueue = {};
            later(0, [this] {
                if (_sceneSubs.isoReload.active() && GlobalLoader::instance().processingCount() == 0)
                    reloadIso();
            });
        });
        loader.start();
    }
    if (_hogEntryScreen) {
        _sceneSubs.entryClose = {};
        _sceneSubs.entryPlay = {};
        // A screen the popup manager still shows (closing itself) is disposed by the manager.
        auto& popups = QLMPopupManager::instance();
        const auto& queue = popups.popupQueue();
        bool shown = popups.currentPopup() == _hogEntryScreen ||
                     std::find(queue.begin(), queue.end(), _hogEntryScreen) != queue.end();
        if (!shown) _hogEntryScreen->dispose();
        _hogEntryScreen.reset();
    }
    _curSceneSelectEvent.reset();
    if (!_sceneSubs.isoReload.active()) reloadIso();
}

void QLMStage::reloadIso() {
    _sceneSubs.isoReload = {};
    _sceneSubs.isoQueue = {};
    auto& analytics = tarnwick::analytics::Analytics::instance();
    bool firstTown = false;
    if (_isoGame && _isoGame->isoEngine()) {
        reinstantiateHud();
        auto& engine = *_isoGame->isoEngine();
        // The boundaries are made anew (which centres the view) before the limits have the last word.
        engine.recalculateViewBoundaries();
        engine.enforceWorldLimits();
        engine.reloadTextures();
        dispatchEventWith(ISO_REACTIVATE);
        dispatchEventWith(ISO_ASSETS_RELOADED);
        popups::ScreenNeighbours::instance().dispatchEventWith(ISO_ASSETS_RELOADED);
        analytics.track({{"category", "Game"}, {"action", "ISO World Loaded"}});
    } else {
        buildTown();
        firstTown = true;
    }
    // A level-up of the scene joins one earned behind the loading screen before the screen closes:
    // one popup for both, when it has closed.
    if (_levelUpInIso) {
        _levelUpInIso = false;
        onLevelUp();
    }
    if (_loadingScreen) _loadingScreen->signalLoadComplete();
    _isoLayer->setVisible(true);
    _uiLayer->setVisible(true);
    // Back from a scene whose start earned the free first refill: its notice over the town;
    // otherwise the other platform's reminder, when due.
    bool refilled = !firstTown && popups::InkAndConfirmationPopups::showFreeRefillIfDue();
    if (!refilled) remindOfOtherPlatform();
    tarnwick::sound::SoundManager::instance().playMusic("ISO_MUSIC", 0, std::numeric_limits<int>::max());
    if (firstTown) {
        double seconds = _loadingScreen ? _loadingScreen->lastLoadTime() : 0;
        analytics.track({{"category", "Tutorial"},
                         {"action", "Iso World Loaded tut"},
                         {"label", "load time"},
                         {"value", std::to_string(seconds)}});
        analytics.setProperty({{"Last Event", "Iso World Loaded"}});
    }
    const auto* user = model::UserManager::instance().user();
    if (user && user->energy() < QLMConstants::SCENE_ENERGY_COST) offerSponsoredInk();
    // The town is in: what the scene or the game before it held is freed, and goes back.
    rt::FreedMemory::giveBack();
}

bool QLMStage::tutorialActive() const {
    return tutorial::TutorialController::isActive();
}

void QLMStage::reinstantiateHud() {
    if (_isoHUD) {
        _hudSubs.clear();
        _isoHUD->dispose();
        if (_isoHUD->asset()) _isoHUD->asset()->removeFromParent();
    }
    _isoHUD = std::make_shared<iso::IsoHUD>(*_env.stage, static_cast<double>(_env.stage->stageWidth()));
    if (_isoHUD->asset()) _isoHUD->asset()->setName("isoHud");
    addButtonEventListeners();
    _uiLayer->addChild(_isoHUD->asset());
    attachHudToTown();
}

void QLMStage::attachHudToTown() {
    auto engine = _isoGame ? _isoGame->isoEngine() : nullptr;
    if (!engine || !_isoHUD) return;
    engine->setHud(_isoHUD);
    engine->setFlyOffHooks(_isoHUD->flyOffHooks(_popupLayer));
}

// ------------------------------------------------------------------ the scene controller's root

void QLMStage::setLoadingProgress(double fraction) {
    if (_loadingScreen) _loadingScreen->setProgress(fraction);
}

void QLMStage::startLoadingScreen(const std::string& target, const std::string& sceneId) {
    if (_loadingScreen) _loadingScreen->start(target, sceneId);
}

void QLMStage::endLoadingScreen() {
    if (_loadingScreen) _loadingScreen->endLoadingScreen();
}

void QLMStage::showPopupLayer() {
    if (_popupLayer) _popupLayer->setVisible(true);
}

void QLMStage::showMisclickPenalty() {
    std::shared_ptr<hog::MisclickPopup> penalty;
    try {
        penalty = std::make_shared<hog::MisclickPopup>();
    } catch (const std::exception& e) {
        trace(std::string("no misclick penalty: ") + e.what());
        return;
    }
    penalty->setFullscreen();
    QLMPopupManager::instance().showPopup(penalty);
}

void QLMStage::showResults(const hog::SceneResults& results, std::function<void()> onReplay,
                           std::function<void()> onClose) {
    SceneSelectEvent request(SceneSelectEvent::PLAY_SCENE, results.selection.scene,
                             results.selection.gameMode);
    hog::HOGResultsScreen::Play play;
    play.baseScore = results.baseScore;
    play.xp = results.experience;
    play.gold = results.gold;
    play.bonusScore = results.bonusScore;
    play.sceneScoreBefore = results.pointsBefore;
    play.sceneScoreAfter = results.pointsAfter;
    std::shared_ptr<rt::DisplayObject> view = results.sceneView ? results.sceneView->asset() : nullptr;
    std::shared_ptr<rt::DisplayObject> strip =
        results.topStrip ? results.topStrip->shared_from_this() : nullptr;
    auto screen = std::make_shared<hog::HOGResultsScreen>(request, play, view, strip);
    _sessionSubs += screen->addEventListener(hog::HOGResultsScreen::ON_REPLAY, [onReplay](rt::Event&) {
        if (onReplay) onReplay();
    });
    _sessionSubs += screen->addEventListener(hog::HOGResultsScreen::ON_CLOSE, [onClose](rt::Event&) {
        if (onClose) onClose();
    });
    QLMPopupManager::instance().showPopup(screen);
}

}  // namespace qlm
