// One play of one hidden-object scene: loads the scene's assets behind the loading screen, builds
// the view, the model, the HUD, the find mode and the game, scores every find, answers the
// misclick limit with the penalty popup, ends the scene (quest event, "completeScene", results
// screen) or lets the player leave early, hides the scene while play is paused and rebuilds the
// scene's textures after the background. A controller serves one play; disposing it is safe in
// every state, before play as well as after.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "com/tarnwick/core/AnimMovieWrapper.h"
#include "com/tarnwick/core/FrameTicker.h"
#include "com/tarnwick/hog/RandomSource.h"
#include "qlm/hog/HOGBonusManager.h"
#include "qlm/hog/IScenePlayNeighbours.h"
#include "qlm/hog/QLMHiddenObjectGame.h"
#include "runtime/display/Sprite.h"
#include "runtime/events/LifeToken.h"

namespace tarnwick::hog {
class StageHOGView;
}
namespace tarnwick::sound {
class SoundObject;
}

namespace qlm::hog {

class QLMHiddenObjectScene;

class QLMHOGCanvasController : public tarnwick::core::AnimMovieWrapper {
public:
    static constexpr std::string_view HOG_CLOSED = "hogClosed";
    static constexpr std::string_view ON_REPLAY = "ON_REPLAY";
    static constexpr int POINT_VALUE = 1300;
    static constexpr double MAX_CHEAT_SCORE = 9999999;

    using HudFactory =
        std::function<std::unique_ptr<IScenePlayHUD>(QLMHOGCanvasController&, const std::string&)>;

    // Without a HUD factory the play gets the scene HUD (HiddenObjectHUD).
    QLMHOGCanvasController(IScenePlayRoot& root, HudFactory makeHud,
                           tarnwick::core::FrameTicker* ticker = nullptr,
                           std::optional<tarnwick::hog::RandomSource> random = std::nullopt);
    ~QLMHOGCanvasController() override;

    void loadScene(const SceneSelection& selection,
                   std::optional<std::vector<std::string>> hiddenObjects = std::nullopt);
    void startScene();
    void handleGameComplete();
    void onClose();
    void close();
    void hideScene();
    void showScene();
    void releaseAssets();
    void initializeAssets();
    void resumeScene();
    void cheatWin(double score);
    void onDispose() override;

    // Stops hearing the game's completion (the tutorial holds the scene open).
    void stopHearingCompletion() { _completeSub = {}; }

    const SceneSelection& selectEvent() const { return _selection; }
    QLMHiddenObjectGame* hog() const { return _hog.get(); }
    IScenePlayHUD* hud() const { return _hud.get(); }
    QLMHiddenObjectScene* scene() const;
    tarnwick::hog::StageHOGView* sceneView() const { return _sceneView.get(); }
    int sceneScore() const { return _sceneScore; }
    int baseScore() const { return _baseScore; }
    const std::shared_ptr<rt::Sprite>& sceneContainer() const { return _sceneContainer; }
    const std::shared_ptr<rt::Sprite>& hudContainer() const { return _hudContainer; }
    const HOGBonusManager* bonusManager() const { return _bonusManager.get(); }
    // The clock of the play's timers.
    tarnwick::core::FrameTicker* ticker() const { return _ticker; }

    // The sound a find at this combo count plays.
    static std::string findSound(int comboCount);
    // Gold of a completion: 300, the player's total mastery and the mastery levels the play gains.
    static int completionGold(int totalMastery, int levelBefore, int levelAfter) {
        return 300 + totalMastery + (levelAfter - levelBefore);
    }

private:
    std::string assetKey() const { return _selection.scene.assetKey(); }
    std::string sceneId() const;
    void buildPlay();
    void onObjectFound(tarnwick::hog::HiddenObjectEvent& event);
    void onMisclicksExceeded();
    void closeOnNextFrame();

    IScenePlayRoot& _root;
    HudFactory _makeHud;
    tarnwick::core::FrameTicker* _ticker;
    std::optional<tarnwick::hog::RandomSource> _random;
    std::shared_ptr<rt::Sprite> _sceneContainer;
    std::shared_ptr<rt::Sprite> _hudContainer;
    SceneSelection _selection;
    bool _loading = false;
    std::unique_ptr<tarnwick::hog::StageHOGView> _sceneView;
    std::unique_ptr<IScenePlayHUD> _hud;
    std::unique_ptr<QLMHiddenObjectGame> _hog;
    std::unique_ptr<tarnwick::hog::AbstractHOGMode> _pendingMode;
    QLMHiddenObjectScene* _scene = nullptr;
    std::unique_ptr<HOGBonusManager> _bonusManager;
    std::shared_ptr<tarnwick::sound::SoundObject> _music;
    std::optional<std::vector<std::string>> _hiddenObjects;
    int _sceneScore = 0;
    int _baseScore = 0;
    bool _ended = false;
    bool _commandsRegistered = false;
    rt::Subscription _loaderSub;
    rt::Subscription _completeSub;
    rt::Subscription _deferredClose;
    rt::SubscriptionBag _playSubs;
    // Answers that may come after the controller is gone hold this weakly.
    rt::LifeToken _life;
};

}  // namespace qlm::hog
