// The results screen at the end of a scene. Over the scene picture it plays a one-way sequence:
// the cleared banner (4 s), the score fading in and counting up (100 ticks of 10 ms with catch-up
// ticks), the bonus counting into it, the crowns filling from the mastery before the play to the
// mastery after it, the experience and gold bursts, and the reveal of the leaderboard, the buttons
// and the top bar. A tap skips ahead at most stages; `phase` records the last stage entered and no
// stage runs twice. A tween that a tap ends early does not run its completion: the tap brings the
// stage's end state itself.
//
// Once revealed the player replays for ink ("startScene", ON_REPLAY), goes back to the town (the
// strip's close: ON_CLOSE) or to the realms map (Fables: ON_CLOSE, then the map once the town's
// assets have loaded), shares the score, buys power-up packs, or opens the ink and rose lists,
// which park the screen and show it again (then the sequence does not run again and Replay works).
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "com/tarnwick/utils/ExtendedTimer.h"
#include "qlm/hog/PowerupBuyRow.h"
#include "qlm/popups/ScreenNeighbours.h"
#include "qlm/popups/events/SceneSelectEvent.h"
#include "qlm/ui/BuyItemButton.h"
#include "qlm/ui/Crowns.h"
#include "qlm/ui/QLMButton.h"
#include "qlm/ui/QLMPopup.h"
#include "qlm/ui/QLMTextField.h"
#include "runtime/events/LifeToken.h"
#include "runtime/particles/ParticleSystem.h"

namespace qlm::ui {
class TopBarController;
}

namespace rt {
class Tween;
}

namespace qlm::hog {

class HOGResultsScreen : public ui::QLMPopup, public popups::InkListHost {
public:
    static constexpr std::string_view ON_REPLAY = "ON_REPLAY";
    static constexpr std::string_view ON_CLOSE = "ON_CLOSE";
    static constexpr double BANNER_MS = 4000;
    static constexpr int COUNT_TICKS = 100;
    // The frame the screen's pieces are placed on.
    static constexpr float DESIGN_WIDTH = 1024, DESIGN_HEIGHT = 768;
    static constexpr double COUNT_TICK_MS = 10;
    static constexpr double REPLAY_GUARD_MS = 1000;
    // The crowns fill at this size during their stage, then shrink back with the settle.
    static constexpr float CROWNS_FILL_SCALE = 2;

    struct Play {
        long baseScore = 0;
        long xp = 0;
        long gold = 0;
        long bonusScore = 0;
        double sceneScoreBefore = 0;
        double sceneScoreAfter = 0;
    };

    // The scene view is dimmed by the controller and brought back here; the HUD strip fades out at
    // the reveal. Either may be absent.
    HOGResultsScreen(const popups::events::SceneSelectEvent& event, const Play& play,
                     std::shared_ptr<rt::DisplayObject> sceneView,
                     std::shared_ptr<rt::DisplayObject> hudTopStrip);
    ~HOGResultsScreen() override;

    int phase() const { return _phase; }
    double runningScore() const { return _score; }
    bool revealed() const { return _revealDone; }

    void onClose();
    void onFablesButton();
    void onReplay();
    void onShare();
    void onAddPagesClick() override;
    void onAddRosesClick();
    void onMultiplierBuy();
    void onSwapperBuy();
    void onMagnifyingGlassBuy();

    void disableButtons() override;
    void enableButtons() override;
    tarnwick::ui::AnimButton* getButton(std::string_view name) override;
    void handleResize() override;
    void onDispose() override;

    ui::QLMButton* replayButton() const { return _replayBtn.get(); }
    ui::QLMButton* fablesButton() const { return _fablesBtn.get(); }
    ui::QLMButton* shareButton() const { return _shareBtn.get(); }
    ui::BuyItemButton* buyButton(int slot) const {
        return _buyRow ? _buyRow->button(static_cast<size_t>(slot)) : nullptr;
    }
    ui::QLMTextField* scoreText() const { return _scoreTxt.get(); }
    ui::QLMTextField* bonusText() const { return _bonusTxt.get(); }
    ui::QLMTextField* skipText() const { return _skipTxt.get(); }
    ui::Crowns* crowns() const { return _crowns.get(); }
    bool replayGuarded() const { return _refillTimer != nullptr; }
    const std::shared_ptr<rt::DisplayObject>& banner() const { return _banner; }

private:
    ui::TopBarController* ownStrip() const;
    void onStage();
    void buildInterface();
    void bannerStage();
    void scoreStage();
    void startCount(bool bonus);
    void onBaseCountEnd();
    void endCount();
    void startCrownFill();
    void settle();
    void experienceStep();
    void goldStep();
    void skipRewards(bool fromExperience);
    void reveal();
    void afterReveal();
    void fit();
    void fitBanner();
    float cardMiddle() const;
    void showScore(double value);

    void armTap(std::function<void()> onTap);
    void removeTaps();
    std::shared_ptr<rt::Tween> tween(const std::shared_ptr<rt::DisplayObject>& target, double seconds,
                                     std::function<void()> done = nullptr, std::string_view ease = "linear");
    void fade(const std::shared_ptr<rt::DisplayObject>& target, float to, double seconds,
              std::function<void()> done = nullptr);
    void stopTally();
    void startReplayGuard();
    void parkForList(popups::PurchaseList list);

    popups::events::SceneSelectEvent _select;
    Play _play;
    int _phase = 0;
    double _score = 0;
    bool _loadedOnce = false;
    bool _fxSent = false;
    bool _revealDone = false;
    bool _bannerStarted = false;
    std::string _shareTitle, _shareBody, _shareImage;

    std::shared_ptr<rt::DisplayObject> _sceneView, _hudStrip;
    std::shared_ptr<rt::DisplayObject> _banner, _sunBeams, _bottomBar, _scoreCard, _leaderboardPiece;
    std::shared_ptr<rt::DisplayObject> _scoreBg, _xpIcon, _goldIcon, _xpBurst, _goldBurst;
    std::shared_ptr<rt::particles::ParticleSystem> _clearedEmitter, _glitter;
    std::shared_ptr<ui::QLMTextField> _bannerTxt, _scoreTxt, _titleTxt, _bonusTxt, _skipTxt, _xpTxt, _goldTxt;
    std::shared_ptr<ui::QLMTextField> _fablesTxt, _shareTxt, _toolsTxt, _replayTxt, _nameTxt;
    std::unique_ptr<ui::QLMButton> _replayBtn, _fablesBtn, _shareBtn;
    std::unique_ptr<PowerupBuyRow> _buyRow;
    std::unique_ptr<ui::Crowns> _crowns;
    std::unique_ptr<popups::SceneLeaderboard> _leaderboard;
    std::unique_ptr<tarnwick::utils::ExtendedTimer> _hogWinTimer, _scoreTimer, _refillTimer;
    rt::Point _scoreHome, _titleHome, _crownsEndPosition;
    std::vector<std::weak_ptr<rt::Tween>> _tweens;
    std::weak_ptr<rt::Tween> _xpTween, _goldTween;
    rt::SubscriptionBag _tapSubs, _timerSubs, _stripSubs, _otherSubs;
    rt::LifeToken _life;
};

}  // namespace qlm::hog
