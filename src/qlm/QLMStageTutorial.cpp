// The game root's tutorial: a new player starts in the first scene, then the tutorial's script is
// handed the root's screens and runs until its end.
#include "qlm/QLMStage.h"

#include <stdexcept>

#include "com/tarnwick/analytics/Analytics.h"
#include "com/tarnwick/loading/GlobalLoader.h"
#include "qlm/QLMStageParts.h"
#include "qlm/RootTutorialWorld.h"
#include "qlm/model/UserManager.h"
#include "qlm/popups/events/SceneSelectEvent.h"
#include "qlm/services/DatabaseService.h"
#include "qlm/tutorial/TutorialController.h"
#include "runtime/display/Stage.h"

namespace qlm {

using namespace stage_parts;

void QLMStage::startInHOG() {
    const auto* scene = firstScene();
    if (!scene) {
        trace("the first scene is not in the catalogue");
        return;
    }
    // Set before the load starts, because onSceneLoaded reads it to choose
    // loadingScreenToTutorial. A missing first scene returns earlier, leaving the flag untouched.
    _loadingIntoTheTutorial = true;
    SceneSelectEvent request(SceneSelectEvent::PLAY_SCENE, *scene, "FIND");
    // onSceneLoaded tests this pointer before the tutorial flag; a leftover selection would hide
    // the scene HUD and bring up the entry screen instead of the tutorial.
    _curSceneSelectEvent.reset();
    startSceneLoad(request, FIRST_SCENE_OBJECTS);
    services::DatabaseService::instance().call("startScene", nullptr, std::string(FIRST_SCENE));
    model::UserManager::instance().handleScenePlay(*scene);
}

void QLMStage::loadingScreenToTutorial() {
    _sceneSubs.loadingClose = {};
    try {
        // A fully transparent cover of the stage's size is added for a short time. A missing asset
        // or an exception only skips the cover; the tutorial starts either way.
        if (auto cover = GlobalLoader::instance().getAnimAsset("HOG_GUI", "blackPlaceholder")) {
            cover->setWidth(static_cast<float>(_env.stage->stageWidth()));
            cover->setHeight(static_cast<float>(_env.stage->stageHeight()));
            cover->setX(0);
            cover->setY(0);
            cover->setAlpha(0);
            _display->addChild(cover);
            // Held weakly so that the delayed removal does not keep the cover alive.
            std::weak_ptr<rt::DisplayObject> weakCover = cover;
            later(1, [weakCover] {
                if (auto c = weakCover.lock()) c->removeFromParent(true);
            });
        }
    } catch (const std::exception&) {
        trace("no cover for the tutorial's start");
    }
    tarnwick::analytics::Analytics::instance().track(
        {{"category", "Tutorial"}, {"action", "Tutorial Start"}});
    startTutorial();
    auto& loader = GlobalLoader::instance();
    // The town's assets are requested while the first scene plays, with automatic processing off.
    // onSceneClosed turns it on again and requires "iso" anew before the town is built.
    loader.autoProcessAssets = false;
    loader.requireAssets("iso");
    loader.start();
}

// ------------------------------------------------------------------ the tutorial

void QLMStage::handOverTutorialScript() {
    // Has to run before startTutorial, which plays the first scene without guidance if no script
    // is held.
    _tutorialScript = GlobalLoader::instance().getText("TUTORIAL");
    if (!_tutorialScript) trace("no tutorial script among the initial assets");
}

void QLMStage::startTutorial() {
    if (!_tutorialScript) {
        trace("no tutorial script: the first scene plays unguided");
        return;
    }
    try {
        tutorial::TutorialController::startTutorial(*_tutorialScript,
                                                    std::make_shared<RootTutorialWorld>(*_env.stage));
    } catch (const std::exception& e) {
        // A broken script leaves no half-started tutorial behind: the game goes on unguided.
        trace(std::string("the tutorial could not start: ") + e.what());
        disposeTutorial();
    }
}

void QLMStage::disposeTutorial() {
    // The exists() test lets this be called when no controller was made, as after a start that
    // threw early.
    if (tutorial::TutorialController::exists()) tutorial::TutorialController::instance().dispose();
}

}  // namespace qlm
