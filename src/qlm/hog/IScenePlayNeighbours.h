// What one scene play needs of the parts around it that it does not own: the game root (its
// loading screen, its popup layer, the tutorial's state, the penalty popup and the results
// screen) and the scene HUD, the play's object display. The shell and the HUD implement them; the
// quest bus is reached through the model's neighbours.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "com/tarnwick/hog/IHiddenObjectDisplay.h"
#include "qlm/data/Scene.h"

namespace rt {
class DisplayObject;
}

namespace tarnwick::hog {
class StageHOGView;
}

namespace qlm::hog {

// The selection that starts a play: the scene's catalogue record and a mode name.
struct SceneSelection {
    data::Scene scene;
    std::string gameMode = "FIND";
};

// What the results screen is opened with, in the order it takes them.
struct SceneResults {
    SceneSelection selection;
    std::string gameMode;
    int baseScore = 0;
    int experience = 0;
    int gold = 0;
    int bonusScore = 0;
    double pointsBefore = 0;
    bool levelRose = false;
    double pointsBeforeAgain = 0;
    double pointsAfter = 0;
    tarnwick::hog::StageHOGView* sceneView = nullptr;
    rt::DisplayObject* topStrip = nullptr;
};

class IScenePlayRoot {
public:
    virtual ~IScenePlayRoot() = default;
    virtual void setLoadingProgress(double fraction) = 0;
    virtual void startLoadingScreen(const std::string& target, const std::string& sceneId) = 0;
    virtual void endLoadingScreen() = 0;
    virtual void showPopupLayer() = 0;
    virtual bool tutorialActive() const = 0;
    // Shows the misclick-penalty popup full screen.
    virtual void showMisclickPenalty() = 0;
    // Shows the results screen full screen; the functions answer its replay and its close.
    virtual void showResults(const SceneResults& results, std::function<void()> onReplay,
                             std::function<void()> onClose) = 0;
};

// The scene HUD as the controller drives it; it raises CLOSE on its `events()` when the player
// confirms leaving the scene.
class IScenePlayHUD : public tarnwick::hog::IHiddenObjectDisplay {
public:
    static constexpr std::string_view CLOSE = "close";

    virtual std::shared_ptr<rt::DisplayObject> displayObject() const = 0;
    virtual void setTitle(const std::string& title) = 0;
    // The six slot texts, hidden while the play is paused.
    virtual void setSlotTextsVisible(bool visible) = 0;
    virtual void resumeAllTimers() = 0;
    // The root pauses the play when the application goes to the background (the controller
    // resumes it once the scene's textures are back), and disables the HUD's buttons with every
    // screen's.
    virtual void pauseAllTimers() {}
    virtual void disableButtons() {}
    virtual void enableButtons() {}
    virtual rt::DisplayObject* topStrip() const = 0;
    // The bottom strip, faded out at the end of the play; none when the HUD has none.
    virtual std::shared_ptr<rt::DisplayObject> bottomStrip() const { return nullptr; }
};

}  // namespace qlm::hog
