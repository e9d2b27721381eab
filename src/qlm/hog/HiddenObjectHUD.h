// The scene HUD: the overlay over a hidden-object scene while it is played, on the symbol
// "HogSceneGui" of "HOG_GUI". The top strip carries the title, the score counting up, the combo
// text with its timer bar, the home button (the leave prompt) and the settings bar; the bottom
// strip the six object slots and the three power-up buttons. It is the play's object display: it
// fills and refreshes the slots, starts a flight for each find and raises ANIMATIONS_COMPLETE
// whenever a landing leaves no flight in the air. It applies the power-ups, pauses and resumes
// the play's timers (pauses are counted: only the resume that ends the last pause resumes), and
// gives the tutorial and the game root its buttons, slots, idle hint arrow and particle circle.
//
// It lays itself out when it reaches the stage and disposes itself when it leaves it; disposing
// stops every flight, tween, emitter and timer it runs.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "com/tarnwick/core/AnimMovieWrapper.h"
#include "com/tarnwick/core/FrameTicker.h"
#include "com/tarnwick/utils/ExtendedTimer.h"
#include "qlm/hog/HUDControls.h"
#include "qlm/hog/HUDEffects.h"
#include "qlm/hog/HUDState.h"
#include "qlm/hog/IScenePlayNeighbours.h"
#include "qlm/hog/QLMHOGCanvasController.h"
#include "qlm/ui/QLMButton.h"
#include "qlm/ui/QLMCheckBox.h"
#include "qlm/ui/QLMTextField.h"
#include "runtime/display/Sprite.h"
#include "runtime/events/LifeToken.h"
#include "runtime/events/Subscription.h"
#include "runtime/particles/ParticleSystem.h"

namespace rt {
class Image;
}
namespace rt::anim {
class Movie;
}

namespace qlm::hog {

class HiddenObjectAnimation;
class HintButton;
class MultiplierHintButton;
class SwapHintButton;
class MagnifyingGlassHintButton;

class HiddenObjectHUD : public tarnwick::core::AnimMovieWrapper, public IScenePlayHUD {
public:
    static constexpr double DEFILL_RATIO = ComboBar::DEFILL_RATIO;
    static constexpr float HINT_CIRCLE_RADIUS = 80;
    static constexpr double HINT_ARROW_DELAY = IdleHintArrow::HINT_ARROW_DELAY;
    static constexpr std::string_view HINT_USED_MAGNIFYING_GLASS = "HINT_USED_MAGNIFYING_GLASS";
    static constexpr const char* QUICK_HINTS_COMMAND = "quickHints";
    static constexpr int SCORE_TICK_MS = 20;

    HiddenObjectHUD(QLMHOGCanvasController& controller, std::string gameMode,
                    tarnwick::core::FrameTicker* ticker = nullptr);
    ~HiddenObjectHUD() override;

    // The controller's HUD: one of these per play.
    static QLMHOGCanvasController::HudFactory factory(tarnwick::core::FrameTicker* ticker = nullptr);
    // What the full-screen button does; the game root sets it.
    static std::function<void()>& fullscreenToggle();

    // The object display.
    void initializeDisplay(const std::vector<tarnwick::hog::HiddenObjectGroup*>& groups,
                           int numToFind) override;
    void updateDisplay(const std::vector<tarnwick::hog::HiddenObjectGroup*>& groups, int count,
                       const tarnwick::hog::GroupSet& keep) override;
    void handleObjectFound(tarnwick::hog::HiddenObject* object,
                           tarnwick::hog::HiddenObjectGroup* next) override;
    void updateComboStatus(double ratio, int comboCount) override;
    void reset() override {}
    rt::EventDispatcher& events() override { return *this; }
    std::size_t numAnimations() const override { return _flights.size(); }

    // What the controller drives.
    std::shared_ptr<rt::DisplayObject> displayObject() const override { return asset(); }
    void setTitle(const std::string& title) override;
    void setSlotTextsVisible(bool visible) override;
    void pauseAllTimers() override;
    void resumeAllTimers() override;
    rt::DisplayObject* topStrip() const override { return _top.get(); }
    std::shared_ptr<rt::DisplayObject> bottomStrip() const override { return _bottom; }

    void handleResize();
    bool arranged() const { return _arranged; }
    QLMHOGCanvasController& hogCanvasRef() const { return _controller; }
    const std::string& gameMode() const { return _gameMode; }
    const std::shared_ptr<rt::DisplayObject>& top() const { return _top; }
    const std::shared_ptr<rt::DisplayObject>& bottom() const { return _bottom; }

    // Slots: their groups and texts, the slot containers (box "HOBox", text "HONameText").
    HUDSlots& slotItems() { return _slotItems; }
    const HUDSlots& slotItems() const { return _slotItems; }
    FlightList& lockedObjectList() { return _locked; }
    rt::DisplayObjectContainer* slot(int index) const;
    ui::QLMTextField* slotText(int index) const;
    rt::anim::Movie* slotBox(int index) const;
    static std::string getGroupText(const tarnwick::hog::HiddenObjectGroup* group) {
        return HUDSlots::getGroupText(group);
    }
    // Slot `index` now stands for the group and shows its text at once (no flight).
    void updateSlot(int index, tarnwick::hog::HiddenObjectGroup* group);
    void updateSlotText(int index, const std::string& text);
    // Shows the slot's text as the slot model has it.
    void refreshSlotText(int index);
    void disableAllSlots();
    void enableActiveSlots();
    void enableSlot(int index);

    // Score and combo.
    void updateScore(int points = 0);
    void updateComboText(int count = -1);
    int shownScore() const { return _score.shown(); }
    int shownCombo() const { return _previousMultiplierDisplayed; }
    ui::QLMTextField* titleText() const { return _titleText.get(); }
    ui::QLMTextField* scoreText() const { return _scoreText.get(); }
    ui::QLMTextField* multiplierText() const { return _multiplierText.get(); }
    rt::Point multiplierTextOrigPosition() const { return _multiplierTextOrigPosition; }
    rt::anim::Movie* comboTimer() const;
    std::vector<HiddenObjectAnimation*> flights() const;
    // Always empty: the waiting for flights goes through ANIMATIONS_COMPLETE.
    std::vector<HiddenObjectAnimation*> animations() const { return {}; }

    // Buttons.
    MultiplierHintButton* multiplierPowerup() const { return _multiplierPowerup.get(); }
    SwapHintButton* swapperPowerup() const { return _swapperPowerup.get(); }
    MagnifyingGlassHintButton* magnifyingGlassPowerup() const { return _magnifyingGlassPowerup.get(); }
    // The tutorial's magnifying-glass step is passable whatever the player holds: one who has
    // none (the first scene played again after a restart) is lent one, taken from no stock and
    // not sent to the server.
    void lendMagnifyingGlass();
    ui::QLMButton* homeButton() const { return _homeButton.get(); }
    ui::QLMButton* settingsButton() const { return _settingsButton.get(); }
    ui::QLMButton* fullScreenButton() const { return _fullScreenButton.get(); }
    ui::QLMCheckBox* soundToggle() const { return _soundToggle.get(); }
    ui::QLMCheckBox* musicToggle() const { return _musicToggle.get(); }
    const SettingsBarState* settings() const { return _settings.get(); }
    void disableButtons() override;
    void enableButtons() override;
    void disablePowerups();
    void enablePowerups();
    // "homeBtn" and "magnifyingGlassBtn"; none for any other name.
    tarnwick::ui::AnimButton* getButton(std::string_view name) const;

    // The tutorial.
    void tutorialSuggestMagnifyingGlass();
    const std::shared_ptr<rt::DisplayObject>& arrow() const { return _arrow; }
    bool arrowShown() const { return _arrowState && _arrowState->shown(); }
    std::shared_ptr<rt::particles::ParticleSystem> sparkleItem(const std::string& particleImg,
                                                               const std::string& particleXml,
                                                               const std::string& target);
    void stopSparkleItem();

    // The magnifier now running: its emitter and the object it circles; none when idle.
    rt::particles::ParticleSystem* hintParticle() const {
        return _hintParticle ? _hintParticle->ps.get() : nullptr;
    }
    tarnwick::hog::HiddenObject* hintTarget() const {
        return _hintParticle ? _hintParticle->object : nullptr;
    }
    // An unfound object of a slotted group, as the magnifying glass would choose it; none when
    // nothing is left to circle.
    tarnwick::hog::HiddenObject* chooseMagnifierTarget() const;
    // The point of an object's image in the picture that the flights start from and the circles go
    // around; none without an image.
    std::optional<rt::Point> objectPoint(const tarnwick::hog::HiddenObject& object) const;
    // The middle of an object's own picture in the scene's container.
    rt::Point pictureMiddle(const rt::Image& image) const;
    // Maps picture coordinates into the HUD.
    rt::Point pictureToHud(rt::Point p) const;
    rt::Point hudScaleOfPicture() const;

    rt::Juggler& effects() { return _effects.get(); }
    rt::Sprite& layer() const { return static_cast<rt::Sprite&>(*asset()); }
    int pauseDepth() const { return _pauses.depth(); }

    void onDispose() override;

private:
    void arrange();
    void makeSlots();
    void setUpSettingsBar();
    void onScoreTick();
    void foundBeforeItsSlot(tarnwick::hog::HiddenObject* object, tarnwick::hog::HiddenObjectGroup* group,
                            tarnwick::hog::HiddenObjectGroup* next);
    void onLanding(HiddenObjectAnimation& flight);
    void onMultiplierTouch();
    void onSwapperTouch();
    bool allowMagnifier();
    void onMagnifyingGlassTouch();
    void endMagnifier();
    void onHomeClick();
    void onStageTouch(rt::TouchEvent& event);
    void slideSettings(double distance);
    void onSwitch(bool sound, bool on);
    // One of the player's power-ups used, through the player's model; a refusal gives it back and
    // the button, while it lives, shows it again.
    void spend(const char* itemId, HintButton* button);
    void hearButton(HintButton& button);
    void circleStep(rt::particles::ParticleSystem& ps, rt::Point centre, float theta);
    void placeParticleLayer(rt::particles::ParticleSystem& ps);

    QLMHOGCanvasController& _controller;
    std::string _gameMode;
    tarnwick::core::FrameTicker* _ticker;
    OwnJuggler _effects;
    std::shared_ptr<rt::DisplayObject> _gui;
    std::shared_ptr<rt::DisplayObject> _top, _bottom;
    bool _arranged = false;
    bool _slotTextsVisible = true;

    HUDSlots _slotItems;
    FlightList _locked;
    std::array<std::shared_ptr<rt::Sprite>, HUDSlots::COUNT> _slots{};
    std::array<std::shared_ptr<ui::QLMTextField>, HUDSlots::COUNT> _slotTexts{};
    std::array<std::shared_ptr<rt::DisplayObject>, HUDSlots::COUNT> _boxes{};
    struct InAir {
        int id;
        std::unique_ptr<HiddenObjectAnimation> flight;
        rt::Subscription landing;
    };
    std::vector<InAir> _flights;
    // Flights that have landed and still finish their shutter and bursts.
    std::vector<InAir> _landed;
    int _nextFlight = 1;

    std::shared_ptr<ui::QLMTextField> _titleText, _scoreText, _scoreLabel, _multiplierText;
    std::string _pendingTitle;
    rt::Point _multiplierTextOrigPosition;
    ScoreCountUp _score;
    ComboBar _comboBar;
    int _previousMultiplierDisplayed = 0;
    std::shared_ptr<rt::Tween> _dropTween, _pulseTween, _glowTween;
    std::unique_ptr<tarnwick::utils::ExtendedTimer> _scoreTimer;

    std::unique_ptr<MultiplierHintButton> _multiplierPowerup;
    std::unique_ptr<SwapHintButton> _swapperPowerup;
    std::unique_ptr<MagnifyingGlassHintButton> _magnifyingGlassPowerup;
    bool _magnifyingGlassLent = false;
    std::unique_ptr<ui::QLMButton> _homeButton;
    std::unique_ptr<ui::QLMButton> _settingsButton;
    std::unique_ptr<ui::QLMButton> _fullScreenButton;
    std::unique_ptr<ui::QLMCheckBox> _soundToggle, _musicToggle;
    std::shared_ptr<rt::DisplayObject> _settingsBar, _settingsSlider;
    std::unique_ptr<SettingsBarState> _settings;

    struct HintParticle {
        std::shared_ptr<rt::particles::ParticleSystem> ps;
        float theta = 0;
        rt::Point centre;
        tarnwick::hog::HiddenObject* object = nullptr;
        std::shared_ptr<rt::Tween> tween, circle;
    };
    std::optional<HintParticle> _hintParticle;
    tarnwick::hog::HiddenObject* _pendingTarget = nullptr;
    std::vector<std::shared_ptr<rt::particles::ParticleSystem>> _fading;
    std::shared_ptr<rt::Tween> _itemSparkleTween;
    std::shared_ptr<std::function<void()>> _sparkleLoop;
    bool _sparkling = false;
    std::shared_ptr<rt::DisplayObject> _arrow;
    std::shared_ptr<rt::Tween> _arrowTween;
    std::unique_ptr<IdleHintArrow> _arrowState;

    PauseCount _pauses;
    rt::Subscription _leaveSub, _errorSub;
    rt::SubscriptionBag _subs;
    rt::SubscriptionBag _stageSubs;
    rt::SubscriptionBag _arrowSubs;
    rt::Subscription _cooldownSub;
    bool _commandRegistered = false;
    // The effects' hooks run only while the HUD lives; dispose ends it.
    rt::LifeToken _life;
};

}  // namespace qlm::hog
