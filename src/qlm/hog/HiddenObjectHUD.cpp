/*
 * Runs the heads-up display of a hidden-object play: the strips of art, the slots that list the
 * groups to find, the score and combo, the power-ups and the settings bar. The constructor makes
 * the art and the score timer; the parts are looked up and wired once the HUD reaches the stage,
 * so calls made earlier leave their values in fields that `arrange` then shows. A find starts a
 * flight, whose landing marks the object found, updates the score and decides what its slot shows
 * next. Tweens and particles run on one juggler, `_effects`, and leaving the stage disposes
 * everything.
 */
#include "qlm/hog/HiddenObjectHUD.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include "com/tarnwick/analytics/Analytics.h"
#include "com/tarnwick/conf/PellSettings.h"
#include "com/tarnwick/debug/Console.h"
#include "com/tarnwick/hog/FindMode.h"
#include "com/tarnwick/hog/HiddenObject.h"
#include "com/tarnwick/hog/HiddenObjectGroup.h"
#include "com/tarnwick/hog/StageHOGView.h"
#include "com/tarnwick/sound/SoundManager.h"
#include "com/tarnwick/sound/SoundTypes.h"
#include "com/tarnwick/ui/AnimCheckBox.h"
#include "com/tarnwick/ui/AnimPopup.h"
#include "com/tarnwick/ui/StageContext.h"
#include "com/tarnwick/ui/UiLibraries.h"
#include "com/tarnwick/utils/Localization.h"
#include "qlm/QLMConfig.h"
#include "qlm/data/ItemLibrary.h"
#include "qlm/data/ItemTypes.h"
#include "qlm/hog/HiddenObjectAnimation.h"
#include "qlm/hog/HiddenObjectHUDEvent.h"
#include "qlm/hog/HintButton.h"
#include "qlm/hog/QLMHiddenObjectScene.h"
#include "qlm/hog/ScreenParticles.h"
#include "qlm/model/UserManager.h"
#include "qlm/model/actions/ConsumeItemAction.h"
#include "qlm/popups/ScreenNeighbours.h"
#include "qlm/ui/GenericSmallPopup.h"
#include "qlm/ui/QLMPopupManager.h"
#include "runtime/anim/Movie.h"
#include "runtime/display/DisplayObjectContainer.h"
#include "runtime/display/Image.h"
#include "runtime/display/Stage.h"
#include "runtime/events/TouchEvent.h"

namespace qlm::hog {

using tarnwick::core::AnimMovieWrapper;
using tarnwick::hog::HiddenObject;
using tarnwick::hog::HiddenObjectGroup;
using tarnwick::sound::SoundManager;
using tarnwick::ui::AnimButtonEvent;
using tarnwick::ui::AnimPopupEvent;
using tarnwick::ui::StageContext;
using tarnwick::utils::ExtendedTimer;
using tarnwick::utils::Localization;
using tarnwick::utils::TimerEvent;
using ui::QLMTextField;

namespace {

// 8π radians is four full turns for `circleStep`. The tweens that use it last 4 s, so the sparkle
// makes four rounds in that time.
constexpr float TWO_TURNS_FOUR = static_cast<float>(8 * std::numbers::pi);

// A null parent gives null, so lookups can be nested, as in `partOf(partOf(_top, "ComboTimerBG"),
// ...)`, and one test at the end covers a missing part at either level.
std::shared_ptr<rt::DisplayObject> partOf(const std::shared_ptr<rt::DisplayObject>& parent,
                                          std::string_view name) {
    return parent ? AnimMovieWrapper::findChild(*parent, name) : nullptr;
}

// Gives null both for a missing part and for one that is not a movie. The pointer does not own the
// movie, so the caller's shared pointer or the display tree must keep it alive.
rt::anim::Movie* asMovie(const std::shared_ptr<rt::DisplayObject>& o) {
    return dynamic_cast<rt::anim::Movie*>(o.get());
}

void track(const char* action) {
    tarnwick::analytics::Analytics::instance().track({{"category", "Game"}, {"action", action}});
}

std::shared_ptr<rt::DisplayObject> guiSymbol() {
    return tarnwick::ui::UiLibraries::create("HOG_GUI", "HogSceneGui");
}

}  // namespace

// One toggle is shared by all HUDs and lives as long as the program. It is returned by reference
// so that a caller can install it by assignment; until then it is empty and the click handler
// skips it.
std::function<void()>& HiddenObjectHUD::fullscreenToggle() {
    static std::function<void()> toggle;
    return toggle;
}

// The returned function keeps the bare `ticker` pointer, so a ticker passed here must outlive each
// use of the factory. With null, the HUD takes the ticker of the controller it is made for.
QLMHOGCanvasController::HudFactory HiddenObjectHUD::factory(tarnwick::core::FrameTicker* ticker) {
    return [ticker](QLMHOGCanvasController& controller,
                    const std::string& mode) -> std::unique_ptr<IScenePlayHUD> {
        return std::make_unique<HiddenObjectHUD>(controller, mode, ticker ? ticker : controller.ticker());
    };
}

HiddenObjectHUD::HiddenObjectHUD(QLMHOGCanvasController& controller, std::string gameMode,
                                 tarnwick::core::FrameTicker* ticker)
    : AnimMovieWrapper(std::make_shared<rt::Sprite>()),
      _controller(controller),
      _gameMode(std::move(gameMode)),
      _ticker(ticker ? ticker : controller.ticker()) {
    _gui = guiSymbol();
    if (_gui)
        layer().addChild(_gui);
    else
        QLMConfig::traceString("[HiddenObjectHUD : Error] the library HOG_GUI has no symbol HogSceneGui");
    // Positions and scales depend on the stage, so the parts are wired when the HUD arrives there
    // and not in the constructor.
    _subs += asset()->addEventListener(rt::Event::ADDED_TO_STAGE, [this](rt::Event&) { arrange(); });
    auto& console = tarnwick::debug::Console::instance();
    console.registerCommand(
        QUICK_HINTS_COMMAND,
        [this] {
            // The buttons are looked up when the command runs, not when it is registered: they do
            // not exist yet at this point, and a strip may lack one of them.
            for (HintButton* b : std::initializer_list<HintButton*>{
                     _multiplierPowerup.get(), _swapperPowerup.get(), _magnifyingGlassPowerup.get()})
                if (b) b->setCooldown(HintButton::CHEAT_COOLDOWN);
        },
        "Hint button will have a recharge of 0 seconds");
    // The command captures `this`, so it has to be unregistered before the HUD goes; the flag
    // tells `onDispose` that there is something to unregister.
    _commandRegistered = true;
    _scoreTimer = std::make_unique<ExtendedTimer>(SCORE_TICK_MS, 0, _ticker);
    _subs += _scoreTimer->addEventListener(TimerEvent::TIMER, [this](rt::Event&) { onScoreTick(); });
    _scoreTimer->start();
}

// Disposing has to start here, while the object is still a HiddenObjectHUD and its members exist.
// If the HUD was already disposed on leaving the stage, `onDispose` returns at its first line.
HiddenObjectHUD::~HiddenObjectHUD() {
    dispose();
}

// Runs once. The flag is set before the parts are looked up, so a HUD whose art lacks a strip is
// not arranged again on a later arrival, and a repeated stage event cannot create a second set of
// buttons and slots.
void HiddenObjectHUD::arrange() {
    if (_arranged || isDisposed()) return;
    _arranged = true;
    // Leaving the stage is final: it disposes the HUD, so it cannot be taken off and put back to
    // hide it for a while.
    _subs += asset()->addEventListener(rt::Event::REMOVED_FROM_STAGE, [this](rt::Event&) { dispose(); });
    if (auto* stage = StageContext::stage()) {
        _stageSubs += stage->addEventListener(rt::Event::RESIZE, [this](rt::Event&) { handleResize(); });
        _stageSubs += stage->addEventListener(
            rt::TouchEvent::TOUCH, [this](rt::Event& e) { onStageTouch(static_cast<rt::TouchEvent&>(e)); });
    }
    _top = partOf(_gui, "Top");
    _bottom = partOf(_gui, "Bottom");
    if (!_top || !_bottom) {
        QLMConfig::traceString("[HiddenObjectHUD : Error] HogSceneGui lacks its strips");
        return;
    }
    // The strip's background ignores touches, so a touch on it is not caught by the art; the
    // buttons on the strip are separate parts and keep working.
    if (auto bar = partOf(_bottom, "BottomBar")) bar->setTouchable(false);
    if (auto bar = partOf(_top, "TopBar")) bar->setTouchable(false);

    if (auto m = partOf(_bottom, "Hint1")) {
        _multiplierPowerup = std::make_unique<MultiplierHintButton>(m, 10000, _ticker);
        hearButton(*_multiplierPowerup);
    }
    if (auto m = partOf(_bottom, "Hint2")) {
        _swapperPowerup = std::make_unique<SwapHintButton>(m, 10000, _ticker);
        hearButton(*_swapperPowerup);
    }
    if (auto m = partOf(_bottom, "Hint3")) {
        _magnifyingGlassPowerup = std::make_unique<MagnifyingGlassHintButton>(m, 5000, _ticker);
        // The check and the use belong together: `allowMagnifier` picks the target and leaves it
        // in `_pendingTarget`, and `onMagnifyingGlassTouch` picks it up from there. Without this
        // hook there would be no target, and the click would do nothing.
        _magnifyingGlassPowerup->canUse = [this] { return allowMagnifier(); };
        hearButton(*_magnifyingGlassPowerup);
    }

    // Touch is switched off for every child of the top strip first, then on again for the home
    // button here and the settings bar in `setUpSettingsBar`. The loop has to come before both, or
    // it would switch them off again.
    if (auto* top = dynamic_cast<rt::DisplayObjectContainer*>(_top.get()))
        for (const auto& child : top->children()) child->setTouchable(false);
    if (auto home = partOf(_top, "Home_btn")) {
        home->setTouchable(true);
        _homeButton = std::make_unique<ui::QLMButton>(home);
        _subs += _homeButton->addEventListener(AnimButtonEvent::BUTTON_CLICK,
                                               [this](rt::Event&) { onHomeClick(); });
    }
    setUpSettingsBar();
    makeSlots();

    // A title given before the HUD was on stage waits in `_pendingTitle` and is shown here.
    _titleText = QLMTextField::create(partOf(_top, "ScnName_txt"), _pendingTitle,
                                      {.size = 30, .font = "Bocklin", .hAlign = rt::HAlign::Center});
    _scoreText = QLMTextField::create(partOf(_top, "Score_txt"), "0",
                                      {.size = 24, .bold = true, .hAlign = rt::HAlign::Right});
    _scoreText->setX(_scoreText->x() - 15);
    _scoreText->setY(_scoreText->y() - 4);
    _scoreText->setAutoScale(false);
    _scoreText->setHeight(60);
    _scoreLabel =
        QLMTextField::create(partOf(_top, "ScoreText"), Localization::instance().getString("HOG_SCORE"),
                             {.size = 24, .bold = true, .hAlign = rt::HAlign::Center});
    _scoreLabel->setAutoScale(false);
    _multiplierText = QLMTextField::create(
        partOf(_top, "Mult_txt"), "",
        {.size = 30, .bold = true, .vAlign = rt::VAlign::Center, .hAlign = rt::HAlign::Center});
    _multiplierText->setAutoScale(true);
    // The pivot moves to the middle of the box so that the combo text grows and turns about its
    // centre. Moving the pivot would shift the text, so the position is moved by the same half
    // box, less 7 across: a box 80 wide at x 100 gets pivot 40 and x 100 + 40 - 7 = 133.
    float px = _multiplierText->boxWidth() / 2, py = _multiplierText->boxHeight() / 2;
    _multiplierText->setPivotX(px);
    _multiplierText->setPivotY(py);
    _multiplierText->setPosition(_multiplierText->x() + px - 7, _multiplierText->y() + py);
    // Taken after the pivot correction: this is the place to which `updateComboText` returns the
    // text after it has dropped, so taking it earlier would put the text back half a box off.
    _multiplierTextOrigPosition = {_multiplierText->x(), _multiplierText->y()};

    if (auto glow = partOf(_top, "ComboTimerActive")) glow->setAlpha(0);
    if (auto anim = partOf(_top, "multiplierAnim")) {
        if (auto* m = asMovie(anim)) {
            // The juggler advances the burst, but it stays stopped until `updateComboText` rewinds
            // it and plays it once.
            _effects->add(std::static_pointer_cast<rt::anim::Movie>(anim));
            m->stop();
        }
    }
    // Frames count from 0, so the last of 100 frames is 99. The bar rests there until
    // `updateComboStatus` moves it.
    if (auto* bar = comboTimer()) bar->gotoAndStop(bar->numFrames() - 1);
    if (auto bg = partOf(_top, "ComboTimerBG"))
        for (const char* name : {"ComboBar_Yellow", "ComboBar_Orange", "ComboBar_Red"})
            if (auto b = partOf(bg, name)) b->setVisible(false);
    // This call works because `_arranged` and both strips are already set; `handleResize` returns
    // early without them.
    handleResize();
    // `initializeDisplay` may have filled `_slotItems` while there were no text fields yet. This
    // brings the new fields up to date, and the next line applies a visibility chosen equally
    // early.
    for (int i = 0; i < HUDSlots::COUNT; ++i) refreshSlotText(i);
    setSlotTextsVisible(_slotTextsVisible);
}

// Each box is taken out of the bottom strip and put, with a text field, into a sprite of its own
// that stands where the box stood. Box and text then share one parent and one origin, which `slot`
// hands out.
void HiddenObjectHUD::makeSlots() {
    auto holder = std::make_shared<rt::Sprite>();
    holder->setTouchable(false);
    for (int i = 0; i < HUDSlots::COUNT; ++i) {
        auto slot = std::make_shared<rt::Sprite>();
        _slots[i] = slot;
        // The names in the art count from 1 and the slots from 0: slot 0 takes "HOBox1".
        if (auto box = partOf(_bottom, "HOBox" + std::to_string(i + 1))) {
            // The sprite has to take over the box's place before the box is set to 0, 0 below; the
            // other way round all slots would land on the origin.
            slot->setPosition(box->x(), box->y());
            box->removeFromParent();
            box->setPosition(0, 0);
            box->setName("HOBox");
            slot->addChild(box);
            if (auto* m = asMovie(box)) {
                _effects->add(std::static_pointer_cast<rt::anim::Movie>(box));
                m->gotoAndStop(0);
            }
            _boxes[i] = box;
        }
        // The text field is made even when the art has no box for this slot, so the slot can still
        // show its text; code that needs the box asks `slotBox`, which then gives null.
        auto text = QLMTextField::create(nullptr, "",
                                         {.size = 17,
                                          .color = 0x000000,
                                          .bold = true,
                                          .outline = false,
                                          .font = "Verdana",
                                          .vAlign = rt::VAlign::Center,
                                          .hAlign = rt::HAlign::Center});
        text->setSize(155, 46);
        text->setName("HONameText");
        slot->addChild(text);
        _slotTexts[i] = text;
        holder->addChild(slot);
    }
    // The holder is added after the strip's own children, so the slots are drawn over them.
    if (auto* bottom = dynamic_cast<rt::DisplayObjectContainer*>(_bottom.get())) bottom->addChild(holder);
}

// The state object is made even when the art has no settings bar, and `slideSettings` then finds
// no slider and returns.
void HiddenObjectHUD::setUpSettingsBar() {
    _settingsBar = partOf(_top, "settingsBar");
    _settings = std::make_unique<SettingsBarState>(popups::ScreenNeighbours::instance().version(), _ticker);
    _settings->onSlide = [this](double distance) { slideSettings(distance); };
    if (!_settingsBar) return;
    _settingsBar->setTouchable(true);
    // The part that slides sits inside the bar and bears the same name. The gear is looked up in
    // the outer part, the fullscreen, sound and music controls in the inner one, so those move
    // with the slide.
    _settingsSlider = partOf(_settingsBar, "settingsBar");
    if (auto gear = partOf(_settingsBar, "settings_btn")) {
        _settingsButton = std::make_unique<ui::QLMButton>(gear);
        _subs += _settingsButton->addEventListener(AnimButtonEvent::BUTTON_CLICK,
                                                   [this](rt::Event&) { _settings->toggle(); });
    }
    if (auto full = partOf(_settingsSlider, "Fullscreen_btn")) {
        if (!_settings->hasFullScreenButton()) {
            full->setVisible(false);
        } else {
            _fullScreenButton = std::make_unique<ui::QLMButton>(full);
            _fullScreenButton->dispatchNativeClick = true;
            _subs += _fullScreenButton->addEventListener(AnimButtonEvent::NATIVE_CLICK, [](rt::Event&) {
                // The toggle is read at the moment of the click, so one installed after the HUD
                // was made still works, and an empty one makes the click do nothing.
                if (auto& toggle = fullscreenToggle()) toggle();
            });
        }
    }
    auto& sounds = SoundManager::instance();
    if (auto s = partOf(_settingsSlider, "Sound_btn")) {
        // The box is ticked when sound is on, the opposite of the stored muted flag; `onSwitch`
        // turns it round again when it saves.
        _soundToggle =
            std::make_unique<ui::QLMCheckBox>(s, !sounds.isMuted(tarnwick::sound::SoundTypes::SFX));
        _subs += _soundToggle->addEventListener(tarnwick::ui::AnimCheckBoxEvent::CHECKED,
                                                [this](rt::Event&) { onSwitch(true, true); });
        _subs += _soundToggle->addEventListener(tarnwick::ui::AnimCheckBoxEvent::UNCHECKED,
                                                [this](rt::Event&) { onSwitch(true, false); });
    }
    if (auto m = partOf(_settingsSlider, "Music_btn")) {
        _musicToggle =
            std::make_unique<ui::QLMCheckBox>(m, !sounds.isMuted(tarnwick::sound::SoundTypes::MUSIC));
        _subs += _musicToggle->addEventListener(tarnwick::ui::AnimCheckBoxEvent::CHECKED,
                                                [this](rt::Event&) { onSwitch(false, true); });
        _subs += _musicToggle->addEventListener(tarnwick::ui::AnimCheckBoxEvent::UNCHECKED,
                                                [this](rt::Event&) { onSwitch(false, false); });
    }
}

// Slides by a distance from wherever the slider is now, so a slide begun halfway through another
// would miss its place. With the slider going from 10 to 70, a click at 40 that slides back by 60
// would end at -20 instead of 10. The gear is therefore disabled until the tween ends.
void HiddenObjectHUD::slideSettings(double distance) {
    if (!_settingsSlider) return;
    if (_settingsButton) _settingsButton->disable();
    auto move =
        tweenOf(_settingsSlider, 0.5, TweenTo{.y = _settingsSlider->y() + static_cast<float>(distance)},
                "ease-in-out-sine");
    // The HUD owns this tween's juggler, which dispose releases first: it never outlives the HUD.
    move->setOnComplete(_life.guard([this] {
        if (_settingsButton) _settingsButton->enable();
    }));
    _effects->add(move);
}

// Applies the choice to the sound manager at once and also records it with the user. The user
// model stores "muted", hence `!on`.
void HiddenObjectHUD::onSwitch(bool sound, bool on) {
    auto& sounds = SoundManager::instance();
    auto type = sound ? tarnwick::sound::SoundTypes::SFX : tarnwick::sound::SoundTypes::MUSIC;
    if (on)
        sounds.unmute(type);
    else
        sounds.mute(type);
    auto& users = model::UserManager::instance();
    if (sound)
        users.updateUserSfxMuted(!on);
    else
        users.updateUserMusicMuted(!on);
    if (_settings) _settings->switched();
}

// Acts while the bar is open and leaves the decision to `_settings`, telling it whether the touch
// ended on one of the bar's controls or elsewhere. The first ended touch of the event decides;
// further ones in the same event are ignored.
void HiddenObjectHUD::onStageTouch(rt::TouchEvent& event) {
    if (!_settings || !_settings->isOpen()) return;
    for (const auto& touch : event.touches()) {
        if (touch.phase() != rt::TouchPhase::Ended) continue;
        bool onControl = false;
        for (AnimMovieWrapper* control : std::initializer_list<AnimMovieWrapper*>{
                 _fullScreenButton.get(), _settingsButton.get(), _soundToggle.get(), _musicToggle.get()})
            if (control && !control->isDisposed() && touch.isTouching(control->asset().get()))
                onControl = true;
        _settings->touchEnded(onControl);
        return;
    }
}

// Hangs the top strip from the middle of the upper edge and stands the bottom one on the middle of
// the lower edge: on a stage of 1200 by 700 they go to (600, 0) and (600, 700). Before `arrange`
// has found the strips it does nothing.
void HiddenObjectHUD::handleResize() {
    if (!_arranged || !_top || !_bottom) return;
    float w = StageContext::stageWidth(), h = StageContext::stageHeight();
    auto s = StripScales::forStage(w, tarnwick::conf::PellSettings::uiScale);
    _top->setPosition(w / 2, 0);
    _top->setScaleX(static_cast<float>(s.topX));
    _top->setScaleY(static_cast<float>(s.topY));
    _bottom->setPosition(w / 2, h);
    _bottom->setScaleX(static_cast<float>(s.bottomX));
    _bottom->setScaleY(static_cast<float>(s.bottomY));
}

void HiddenObjectHUD::setTitle(const std::string& title) {
    _pendingTitle = title;
    if (_titleText) _titleText->setText(title);
}

// The choice is remembered as well as applied, since the fields may not exist yet; `arrange`
// applies it again.
void HiddenObjectHUD::setSlotTextsVisible(bool visible) {
    _slotTextsVisible = visible;
    for (auto& t : _slotTexts)
        if (t) t->setVisible(visible);
}

// An index out of range, such as the negative one that stands for "no slot", gives null and not an
// error, as in `slotText` and `slotBox`. The sprite stays owned by the HUD, and before `arrange`
// the result is null.
rt::DisplayObjectContainer* HiddenObjectHUD::slot(int index) const {
    if (index < 0 || index >= HUDSlots::COUNT) return nullptr;
    return _slots[index].get();
}

ui::QLMTextField* HiddenObjectHUD::slotText(int index) const {
    if (index < 0 || index >= HUDSlots::COUNT) return nullptr;
    return _slotTexts[index].get();
}

rt::anim::Movie* HiddenObjectHUD::slotBox(int index) const {
    if (index < 0 || index >= HUDSlots::COUNT) return nullptr;
    return asMovie(_boxes[index]);
}

rt::anim::Movie* HiddenObjectHUD::comboTimer() const {
    return asMovie(partOf(_top, "ComboTimer"));
}

// Changes the slot's entry first and then shows the text that `_slotItems` gives for it, so the
// field and the entry agree. There is no fade here; `updateDisplay` is the animated way.
void HiddenObjectHUD::updateSlot(int index, HiddenObjectGroup* group) {
    if (index < 0 || index >= HUDSlots::COUNT) return;
    _slotItems.updateSlot(index, group);
    if (_slotTexts[index]) _slotTexts[index]->setText(_slotItems.text(index));
}

void HiddenObjectHUD::updateSlotText(int index, const std::string& text) {
    if (index < 0 || index >= HUDSlots::COUNT) return;
    _slotItems.setText(index, text);
    if (_slotTexts[index]) _slotTexts[index]->setText(text);
}

// `finishSwap` comes before the text is read, so the field gets the text that holds after the
// swap. `updateDisplay` calls this while the field is invisible.
void HiddenObjectHUD::refreshSlotText(int index) {
    if (index < 0 || index >= HUDSlots::COUNT) return;
    _slotItems.finishSwap(index);
    if (_slotTexts[index]) _slotTexts[index]->setText(_slotItems.text(index));
}

// Lists the flights still in the air. Those that have landed sit in `_landed` and are left out,
// although their slot may still be changing. The pointers are borrowed and end with the HUD.
std::vector<HiddenObjectAnimation*> HiddenObjectHUD::flights() const {
    std::vector<HiddenObjectAnimation*> out;
    for (const auto& f : _flights) out.push_back(f.flight.get());
    return out;
}

// --- the object display ---

void HiddenObjectHUD::initializeDisplay(const std::vector<HiddenObjectGroup*>& groups, int) {
    if (isDisposed()) return;
    // The first fill writes the texts directly, without a fade. Before `arrange` there are no
    // fields, so the groups wait in `_slotItems`.
    _slotItems.initialize(groups);
    for (int i = 0; i < HUDSlots::COUNT; ++i)
        if (_slotTexts[i]) _slotTexts[i]->setText(_slotItems.text(i));
}

void HiddenObjectHUD::updateDisplay(const std::vector<HiddenObjectGroup*>& groups, int count,
                                    const tarnwick::hog::GroupSet& keep) {
    if (isDisposed()) return;
    // Each swapped slot closes its box and fades its text out in 0.25 s, changes the text while it
    // cannot be seen, then opens the box and fades in for another 0.25 s. A slot that `refresh`
    // does not return is left alone.
    for (const auto& swap : _slotItems.refresh(groups, count, keep)) {
        int i = swap.slot;
        auto text = _slotTexts[i];
        if (!text) continue;
        if (auto* box = slotBox(i); box && box->hasLabel("off")) box->playTo("off");
        // An earlier fade may have left the text half visible; starting from 1 gives the fade out
        // its full course.
        text->setAlpha(1);
        auto out = tweenOf(text, 0.25, TweenTo{.alpha = 0.f});
        // The HUD owns this tween's juggler, which dispose releases first: it never outlives the HUD.
        out->setOnComplete(_life.guard([this, i] {
            if (auto* box = slotBox(i)) box->playOnce();
            refreshSlotText(i);
            if (_slotTexts[i]) _effects->add(tweenOf(_slotTexts[i], 0.25, TweenTo{.alpha = 1.f}));
        }));
        _effects->add(out);
    }
}

void HiddenObjectHUD::handleObjectFound(HiddenObject* object, HiddenObjectGroup* next) {
    if (isDisposed()) return;
    auto* scene = _controller.scene();
    auto* game = _controller.hog();
    if (object && scene) {
        HiddenObjectGroup* group = scene->getGroupByObject(object);
        // A flight needs a slot to fly to. An object whose group is not yet in one takes the other
        // branch and counts as found without a flight.
        if (_slotItems.slotOf(group) >= 0) {
            // Without a game the combo counts as 1, so the points stay plain. With one, an object
            // worth 100 at combo 3 brings 300; both figures are fixed at the moment of the find,
            // whatever the combo does during the flight.
            int combo = game ? game->comboCount() : 1;
            auto flight = std::make_unique<HiddenObjectAnimation>(*this, scene, _gameMode, combo, object,
                                                                  false, next, object->pointValue() * combo);
            // The find is recorded as locked for as long as its flight lasts: the swapper is given
            // these records, and the id lets `onLanding` close the right one.
            int id = _locked.begin({object, group, next});
            HiddenObjectAnimation* raw = flight.get();
            InAir entry{id, std::move(flight), {}};
            // The raw pointer stays valid because the entry that holds this subscription also owns
            // the flight. Moving the entry between lists moves the owner, not the flight itself.
            entry.landing = raw->addEventListener(HiddenObjectHUDEvent::OBJECT_ANIMATION_COMPLETE,
                                                  [this, raw](rt::Event&) { onLanding(*raw); });
            _flights.push_back(std::move(entry));
            // Begin comes after the entry is in `_flights`, because `onLanding` looks the flight
            // up there and ignores one it does not find.
            raw->begin();
        } else if (group) {
            foundBeforeItsSlot(object, group, next);
        }
    }
    // Any find ends the running hint, including one of another object than the hint points at.
    endMagnifier();
    if (_arrowState) _arrowState->findOrUse();
}

void HiddenObjectHUD::foundBeforeItsSlot(HiddenObject* object, HiddenObjectGroup* group,
                                         HiddenObjectGroup* next) {
    // A group drawn in comes into its slot when the flight that brings it lands, but its objects can
    // be found before that: no flight of their own, so found at once. Once the group is complete,
    // the flight bringing it brings the group drawn after it instead.
    object->setFound(true);
    if (group->complete()) {
        for (auto& f : _flights)
            if (f.flight->nextObjectGroup() == group) f.flight->setNextObjectGroup(next);
        // The lock records name the next group as well, so they are changed along with the
        // flights; otherwise they would still speak of the completed group.
        _locked.handOn(group, next);
    }
    // With no flight in the air, none will land to say the finds' animations are over: that comes
    // on the next frame, once the play has heard of this find (the HUD's juggler goes with it).
    if (_flights.empty())
        _effects->delayCall(_life.guard([this] {
            // Asked again a frame later: another find may have started a flight in between, and
            // its landing will then send the event. Without this test listeners would hear that
            // all is over while an object is still flying.
            if (isDisposed() || !_flights.empty()) return;
            HiddenObjectHUDEvent done(HiddenObjectHUDEvent::ANIMATIONS_COMPLETE);
            dispatchEvent(done);
        }),
                            0);
}

// Called from inside the flight's own event, so the flight must not be destroyed here: after the
// event it still has to shut and reopen its slot. Its entry is moved to `_landed`, where it stays
// until the HUD is disposed.
void HiddenObjectHUD::onLanding(HiddenObjectAnimation& flight) {
    auto it = std::find_if(_flights.begin(), _flights.end(),
                           [&](const InAir& f) { return f.flight.get() == &flight; });
    if (it == _flights.end()) return;
    int id = it->id;
    _landed.push_back(std::move(*it));
    _flights.erase(it);
    auto landed = _locked.land(id);
    if (_flights.empty()) {
        HiddenObjectHUDEvent done(HiddenObjectHUDEvent::ANIMATIONS_COMPLETE);
        dispatchEvent(done);
        // A listener may end the play and dispose the HUD. That clears `_landed` and with it this
        // flight, so nothing below may be touched then.
        if (isDisposed()) return;
    }
    HiddenObject* object = flight.foundObject();
    if (object) object->setFound(true);
    auto* scene = _controller.scene();
    if (!scene || !object) return;
    HiddenObjectGroup* group = scene->getGroupByObject(object);
    if (!group || _slotItems.slotOf(group) < 0) return;
    updateScore();
    // Whether the group is still carried is asked after `land(id)` above has dealt with this
    // flight's own record, so the answer is about what is left in the air.
    auto landing = _slotItems.land(group, flight.nextObjectGroup(), _locked.carries(group));
    // Set within the event because the flight goes on to change its slot as soon as the event
    // returns, and shows this text when it opens again.
    flight.newText = landing.closingText;
    if (!landing.sound.empty()) SoundManager::instance().playSfx(landing.sound);
    (void)landed;
}

// --- score and combo ---

void HiddenObjectHUD::updateScore(int) {
    // The argument is not used: the score is read from the controller. This sets a new target, and
    // the text follows on the ticks of `_scoreTimer`.
    _score.retarget(_controller.sceneScore());
}

void HiddenObjectHUD::onScoreTick() {
    // `tick` gives a text when there is something to show; otherwise the field is left as it is
    // and not written on every tick.
    if (auto text = _score.tick(_controller.sceneScore()); text && _scoreText) _scoreText->setText(*text);
}

void HiddenObjectHUD::updateComboStatus(double ratio, int comboCount) {
    if (isDisposed()) return;
    auto* bar = comboTimer();
    // Without a bar the calculation runs as if there were one frame, so the sound of the draining
    // combo does not depend on the art.
    auto tick = _comboBar.update(ratio, bar ? bar->numFrames() : 1);
    // Keeps the frame within the movie: with 100 frames, a result of 100 becomes 99, the last one.
    if (bar) bar->gotoAndStop(std::min(tick.frame, bar->numFrames() - 1));
    if (tick.drainSound) SoundManager::instance().playSfx("HOG_MULTIPLIER_SFX");
    // A count of 0 is how the end of a combo reaches the text. This may come on every update;
    // `updateComboText` returns early once 0 is on display.
    if (comboCount == 0) updateComboText();
}

void HiddenObjectHUD::updateComboText(int count) {
    if (isDisposed()) return;
    auto* game = _controller.hog();
    // -1 stands for "ask the game"; without a game the count is 0, which ends the display.
    if (count == -1) count = game ? game->comboCount() : 0;
    // Everything below depends on the step from the count last shown to the new one, so calling
    // this again with the same count plays no sound and starts no tween.
    auto change = ComboTextChange::between(_previousMultiplierDisplayed, count);
    if (!change.changes) return;
    _comboBar.comboChanged();
    auto text = _multiplierText;
    auto glow = partOf(_top, "ComboTimerActive");
    // Undoes all that the drop changes: place, scale, rotation and alpha. Without it the next
    // combo would show a text that is tilted, shrunk and transparent.
    auto baseState = [this] {
        if (!_multiplierText) return;
        _multiplierText->setPosition(_multiplierTextOrigPosition.x, _multiplierTextOrigPosition.y);
        _multiplierText->setScale(1);
        _multiplierText->setRotation(0);
        _multiplierText->setAlpha(1);
    };
    if (text && count > 1) text->setText(change.text);
    if (text && count == 1) {
        if (_dropTween) {
            _effects->remove(_dropTween.get());
            _dropTween.reset();
            baseState();
        }
        // The text starts from nothing, so when the pulse below runs, its first tween grows it
        // from 0 to 1.2.
        text->setScale(0);
        text->setText("1x");
        if (glow) {
            // The old glow tween is taken off first, since a fade in and a fade out running
            // together would both set the same alpha.
            if (_glowTween) _effects->remove(_glowTween.get());
            _glowTween = tweenOf(glow, 0.5, TweenTo{.alpha = 1.f});
            _effects->add(_glowTween);
        }
    }
    if (count <= 0) {
        if (auto bg = partOf(_top, "ComboTimerBG"))
            for (const char* name : {"ComboBar_Yellow", "ComboBar_Orange", "ComboBar_Red"})
                if (auto b = partOf(bg, name)) b->setVisible(false);
        if (text) {
            if (_pulseTween) _effects->remove(_pulseTween.get());
            if (_dropTween) _effects->remove(_dropTween.get());
            // Both tweens get fixed targets measured from this one starting height. From 40 the
            // text hops to 35 in 0.1 s, then falls to 90 in 0.9 s while it makes a quarter turn,
            // shrinks and fades.
            float y0 = text->y();
            auto up = tweenOf(text, 0.1, TweenTo{.y = y0 - 5}.scale(1.05f));
            auto down = tweenOf(
                text, 0.9,
                TweenTo{.y = y0 + 50, .alpha = 0.f, .rotation = static_cast<float>(std::numbers::pi / 2)}
                    .scale(0));
            // The HUD owns this tween's juggler, which dispose releases first: it never outlives the HUD.
            down->setOnComplete(_life.guard([this, baseState] {
                _dropTween.reset();
                baseState();
                auto* g = _controller.hog();
                // A new combo may have begun while the text was falling, so it is emptied only if
                // the game's count is still 0; otherwise the new number would be wiped.
                if (_multiplierText && (!g || g->comboCount() == 0)) _multiplierText->setText("");
            }));
            up->setNextTween(down);
            _dropTween = up;
            _effects->add(up);
        }
        if (glow) {
            if (_glowTween) _effects->remove(_glowTween.get());
            _glowTween = tweenOf(glow, 0.5, TweenTo{.alpha = 0.f});
            _effects->add(_glowTween);
        }
        SoundManager::instance().playSfx("HOG_MULTIPLIER_END_SFX");
    }
    if (change.startSound) {
        SoundManager::instance().playSfx("HOG_MULTIPLIER_START_SFX");
        if (!change.bar.empty())
            if (auto b = partOf(partOf(_top, "ComboTimerBG"), change.bar)) {
                // Bars lit earlier are not hidden here, so the colours add up during a combo; they
                // go out together when the count falls to 0.
                b->setVisible(true);
                b->setAlpha(0);
                _effects->add(tweenOf(b, 0.5, TweenTo{.alpha = 1.f}));
            }
        if (text) {
            if (_pulseTween) _effects->remove(_pulseTween.get());
            // Two swells from 1 to 1.2 and back, four tweens of 0.25 s each. They are chained, so
            // the juggler needs just the first.
            auto p1 = tweenOf(text, 0.25, TweenTo{}.scale(1.2f));
            auto p2 = tweenOf(text, 0.25, TweenTo{}.scale(1));
            auto p3 = tweenOf(text, 0.25, TweenTo{}.scale(1.2f));
            auto p4 = tweenOf(text, 0.25, TweenTo{}.scale(1));
            p3->setNextTween(p4);
            p2->setNextTween(p3);
            p1->setNextTween(p2);
            _pulseTween = p1;
            _effects->add(p1);
        }
        if (auto* burst = asMovie(partOf(_top, "multiplierAnim"))) {
            // Rewinding first makes the burst play in full even when it had already played or was
            // still running.
            burst->gotoAndStop(0);
            burst->playOnce();
        }
    }
    // Stored at the end, since it is what the next call compares with; each branch above still
    // works from the earlier count.
    _previousMultiplierDisplayed = count;
}

// --- power-ups ---

void HiddenObjectHUD::hearButton(HintButton& button) {
    HintButton* b = &button;
    _subs += button.addEventListener(HiddenObjectHUDEvent::HINT_CLICK, [this, b](rt::Event&) {
        if (b == _multiplierPowerup.get()) onMultiplierTouch();
        if (b == _swapperPowerup.get()) onSwapperTouch();
        if (b == _magnifyingGlassPowerup.get()) onMagnifyingGlassTouch();
    });
    _subs +=
        button.addEventListener(HiddenObjectHUDEvent::BUY_CLICK, [this](rt::Event&) { pauseAllTimers(); });
    _subs += button.addEventListener(AnimPopupEvent::POPUP_CLOSE, [this](rt::Event&) { resumeAllTimers(); });
}

void HiddenObjectHUD::spend(const char* itemId, HintButton* button) {
    // An item the library does not list is replaced by a bare one with the id and the tool type,
    // so that the use is still sent for consumption.
    const data::Item* listed = data::ItemLibrary::instance().getItemByName(itemId);
    data::Item item = listed ? *listed : data::Item{};
    if (!listed) {
        item.internalId = itemId;
        item.type = std::string(data::ItemTypes::HINT_TOOL);
    }
    auto use = std::make_unique<model::actions::ConsumeItemAction>(std::move(item));
    if (button)
        use->onAnswer([alive = button->watch(), button](bool agreed) {
            if (!agreed && !alive.ended()) button->updateQuantity();
        });
    model::UserManager::instance().run(std::move(use));
}

void HiddenObjectHUD::onMultiplierTouch() {
    spend(MultiplierHintButton::MULTIPLIER_HINT_ITEM_ID, _multiplierPowerup.get());
    if (auto* game = _controller.hog()) {
        // The count is raised and the timer restarted before the text is updated, because
        // `updateComboText` without an argument reads the count from the game: from 2 the text
        // goes to "3x".
        game->incrementComboCount(1);
        game->restartComboTimer();
    }
    updateComboText();
    SoundManager::instance().playSfx("HOG_MULTIPLIER_HINT_SFX");
    track("Used Multiplier");
}

void HiddenObjectHUD::onSwapperTouch() {
    spend(SwapHintButton::SWAP_HINT_ITEM_ID, _swapperPowerup.get());
    if (auto* game = _controller.hog())
        if (auto* mode = dynamic_cast<tarnwick::hog::FindMode*>(game->gameMode()))
            mode->swapUnfoundItems(_locked.locked());
    SoundManager::instance().playSfx("HOG_SWAPPER_SFX");
    track("Used Swapper");
}

// Draws a group first and an object within it second, so what counts is the group, not the number
// of its objects. With even draws, one group with 1 object left and one with 4 give the single
// object a chance of 1/2 and each of the four 1/8.
HiddenObject* HiddenObjectHUD::chooseMagnifierTarget() const {
    std::vector<HiddenObjectGroup*> groups;
    for (int i = 0; i < HUDSlots::COUNT; ++i) {
        auto* g = _slotItems.item(i);
        // Groups without unfound objects are left out, so the second draw cannot come from an
        // empty list. A group that stands in two slots is entered once, so it gets no double
        // chance.
        if (g && !g->unfoundObjects().empty() && std::find(groups.begin(), groups.end(), g) == groups.end())
            groups.push_back(g);
    }
    if (groups.empty()) return nullptr;
    auto* scene = _controller.scene();
    auto pick = [scene](std::size_t n) {
        return scene ? tarnwick::hog::pickPosition(scene->random(), n) : std::size_t{0};
    };
    auto* group = groups[pick(groups.size())];
    auto objects = group->unfoundObjects();
    return objects[pick(objects.size())];
}

// More than a question: it also chooses the target for the use that follows. An object without an
// image is reported in a popup, the target is cleared and the glass is refused, so nothing is
// spent.
bool HiddenObjectHUD::allowMagnifier() {
    _pendingTarget = chooseMagnifierTarget();
    if (!_pendingTarget) return false;
    auto* scene = _controller.scene();
    if (!scene || !scene->getHiddenObjectView(*_pendingTarget)) {
        auto popup = std::make_shared<ui::GenericSmallPopup>(
            std::string("Error with Object!"),
            "HOG object " + _pendingTarget->displayName() +
                " does not have a corresponding image in the scene.  Hint not spent.");
        _pendingTarget = nullptr;
        ui::QLMPopupManager::instance().showPopup(popup);
        return false;
    }
    return true;
}

// The point is in the coordinates of the picture, not of the HUD. No view, no scene or no image
// gives an empty result, and the caller then drops the hint.
std::optional<rt::Point> HiddenObjectHUD::objectPoint(const HiddenObject& object) const {
    auto* view = _controller.sceneView();
    auto* scene = _controller.scene();
    if (!view || !scene) return std::nullopt;
    auto image = scene->getHiddenObjectView(object);
    if (!image) return std::nullopt;
    return pictureMiddle(*image);
}

// The scene view must exist, since it is used here without a test; both callers check it first.
rt::Point HiddenObjectHUD::pictureMiddle(const rt::Image& image) const {
    auto& container = *_controller.sceneView()->container();
    // An object's picture is trimmed out of a frame as large as the scene: its middle is the middle
    // of its region, placed by the frame's offsets, not the middle of the frame.
    const auto& texture = image.texture();
    if (!texture || !texture->frame()) {
        rt::Rect b = image.getBounds(&container);
        return rt::Point{b.x + b.width / 2, b.y + b.height / 2};
    }
    const rt::Rect region = texture->region();
    // The frame's offsets are negative when the region lies inside it, hence the minus. A region
    // 40 by 60 with frame offsets -300 and -150 has its middle at (300 + 20, 150 + 30) = (320,
    // 180).
    const rt::Point middle{-texture->frame()->x + region.width / 2, -texture->frame()->y + region.height / 2};
    return container.globalToLocal(image.localToGlobal(middle));
}

// Goes by way of stage coordinates, because picture and HUD have different parents, places and
// scales. Without a view the point comes back unchanged.
rt::Point HiddenObjectHUD::pictureToHud(rt::Point p) const {
    auto* view = _controller.sceneView();
    if (!view) return p;
    return layer().globalToLocal(view->container()->localToGlobal(p));
}

rt::Point HiddenObjectHUD::hudScaleOfPicture() const {
    auto* view = _controller.sceneView();
    if (!view) return {1, 1};
    float sx = view->container()->concatenatedScaleX(), sy = view->container()->concatenatedScaleY();
    float hx = layer().concatenatedScaleX(), hy = layer().concatenatedScaleY();
    return {hx != 0 ? sx / hx : sx, hy != 0 ? sy / hy : sy};
}

// Lays the particle system over the picture so that its inner coordinates are picture coordinates,
// though it is a child of the HUD. Emitter positions can then be given in the picture's terms. It
// has to be repeated on each step, since the picture may move or change scale.
void HiddenObjectHUD::placeParticleLayer(rt::particles::ParticleSystem& ps) {
    rt::Point origin = pictureToHud({0, 0});
    rt::Point z = hudScaleOfPicture();
    ps.setPosition(origin.x, origin.y);
    ps.setScaleX(z.x);
    ps.setScaleY(z.y);
}

// Angle 0 is straight below the centre, π/2 is to its left, so the emitter runs clockwise on
// screen. The layer is placed first, so each step follows the picture.
void HiddenObjectHUD::circleStep(rt::particles::ParticleSystem& ps, rt::Point centre, float theta) {
    placeParticleLayer(ps);
    ps.setEmitterX(centre.x - std::sin(theta) * HINT_CIRCLE_RADIUS);
    ps.setEmitterY(centre.y + std::cos(theta) * HINT_CIRCLE_RADIUS);
}

void HiddenObjectHUD::onMagnifyingGlassTouch() {
    HiddenObject* target = _pendingTarget;
    // The target is taken out of the member at once, so one choice serves one use. Without a
    // target or a place for it the method returns before anything is spent.
    _pendingTarget = nullptr;
    if (!target) return;
    auto centre = objectPoint(*target);
    if (!centre) return;
    // There is room for one hint, so the old one has to be wound down before `_hintParticle` is
    // overwritten below.
    endMagnifier();
    HintParticle record;
    record.centre = *centre;
    record.object = target;
    record.ps = ScreenParticles::make("HINT_PARTICLE_XML", "CIRCLE_PARTICLE_IMG");
    if (auto ps = record.ps) {
        layer().addChild(ps);
        _effects->add(ps);
        placeParticleLayer(*ps);
        rt::Point start{0, 0};
        if (_magnifyingGlassPowerup) {
            rt::Rect b = _magnifyingGlassPowerup->asset()->getBounds(&layer());
            rt::Point z = hudScaleOfPicture();
            // Turns the middle of the button from HUD to picture coordinates, the reverse of what
            // `placeParticleLayer` sets up: a middle at 500, a layer at 200 and a scale of 1.5
            // give (500 - 200) / 1.5 = 200.
            start = {(b.x + b.width / 2 - ps->x()) / z.x, (b.y + b.height / 2 - ps->y()) / z.y};
        }
        ps->setEmitterX(start.x);
        ps->setEmitterY(start.y);
        ps->start();
        rt::particles::ParticleSystem* raw = ps.get();
        auto approach = std::make_shared<rt::Tween>(std::static_pointer_cast<rt::DisplayObject>(ps), 1.0);
        approach->animate([raw] { return static_cast<float>(raw->emitterX()); },
                          [raw](float v) { raw->setEmitterX(v); }, centre->x);
        // The approach ends below the object, exactly where the circle begins at angle 0, so there
        // is no jump between the two tweens.
        approach->animate([raw] { return static_cast<float>(raw->emitterY()); },
                          [raw](float v) { raw->setEmitterY(v); }, centre->y + HINT_CIRCLE_RADIUS);
        approach->setOnUpdate(_life.guard([this, raw] { placeParticleLayer(*raw); }));
        auto circle = std::make_shared<rt::Tween>(std::static_pointer_cast<rt::DisplayObject>(ps), 4.0);
        // Held by a shared pointer because the tween's getter, its setter and the update step all
        // need the same number after this method has returned.
        auto theta = std::make_shared<float>(0.f);
        rt::Point c = *centre;
        circle->animate([theta] { return *theta; }, [theta](float v) { *theta = v; }, TWO_TURNS_FOUR);
        circle->setOnUpdate(_life.guard([this, raw, theta, c] {
            // The picture can go away while the hint is circling; the hint then ends itself and
            // does not place particles over nothing.
            if (!_controller.scene() || !_controller.sceneView()) {
                endMagnifier();
                return;
            }
            if (_hintParticle && _hintParticle->ps.get() == raw) _hintParticle->theta = *theta;
            circleStep(*raw, c, *theta);
        }));
        circle->setOnComplete(_life.guard([this, raw] {
            // The test makes sure that the end of this circle cannot end a newer hint that has
            // since taken its place.
            if (_hintParticle && _hintParticle->ps.get() == raw) endMagnifier();
        }));
        approach->setNextTween(circle);
        record.tween = approach;
        // The circle is kept as well as the approach: once the approach has handed over, removing
        // the approach would no longer stop the movement.
        record.circle = circle;
        _effects->add(approach);
    }
    // Stored even when no particles could be made: the hint still counts as used and the button
    // still gets its target.
    _hintParticle = std::move(record);

    // A lent glass costs nothing. The flag is cleared as it is read, so the next use is paid for
    // again.
    if (!std::exchange(_magnifyingGlassLent, false)) {
        spend(MagnifyingGlassHintButton::MAGNIFYING_GLASS_HINT_ITEM_ID, _magnifyingGlassPowerup.get());
    }
    if (_magnifyingGlassPowerup) {
        _magnifyingGlassPowerup->selectedObject = target;
        // Assigning drops the subscription of the use before, so one listener is left however
        // often the glass is used. White as the image's colour means no tint.
        _cooldownSub = _magnifyingGlassPowerup->addEventListener(
            HiddenObjectHUDEvent::MULTIPLIER_COOLDOWN_DONE, [this](rt::Event&) {
                auto* button = _magnifyingGlassPowerup.get();
                auto* scene = _controller.scene();
                if (!button || !button->selectedObject || !scene) return;
                if (auto image = scene->getHiddenObjectView(*button->selectedObject))
                    image->setColor(0xFFFFFF);
            });
    }
    rt::Event used{std::string(HINT_USED_MAGNIFYING_GLASS)};
    dispatchEvent(used);
    SoundManager::instance().playSfx("HOG_MAGNIFYING_GLASS_SFX");
    track("Used Magnifying Glass");
    if (_arrowState) _arrowState->findOrUse();
}

// Without a hint this does nothing, so it can be called on every find. The record is moved out and
// the member cleared first, so a second call during the clean-up finds nothing to do.
void HiddenObjectHUD::endMagnifier() {
    if (!_hintParticle) return;
    HintParticle record = std::move(*_hintParticle);
    _hintParticle.reset();
    if (record.tween) _effects->remove(record.tween.get());
    if (record.circle) _effects->remove(record.circle.get());
    if (auto ps = record.ps) {
        // Stops new particles but lets those already out live on. The system is kept in `_fading`
        // until they are gone; dropping it here would make them vanish at once.
        ps->stop(false);
        _fading.push_back(ps);
        rt::particles::ParticleSystem* raw = ps.get();
        whenEmitterSettles(_effects.get(), ps, _life.guard([this, raw] {
            auto it =
                std::find_if(_fading.begin(), _fading.end(), [raw](const auto& p) { return p.get() == raw; });
            if (it == _fading.end()) return;
            // This copy keeps the system alive after its entry is erased, while it is taken off
            // the juggler and the display.
            auto keep = *it;
            _fading.erase(it);
            _effects->remove(keep.get());
            keep->removeFromParent(true);
        }));
    }
}

// --- the tutorial ---

std::shared_ptr<rt::particles::ParticleSystem> HiddenObjectHUD::sparkleItem(const std::string& particleImg,
                                                                            const std::string& particleXml,
                                                                            const std::string& target) {
    // Circles the named object until `stopSparkleItem` is called, one 4 s tween after another.
    // Null means that there was no view, no such object or no particle system, and then nothing
    // was started.
    auto* view = _controller.sceneView();
    if (!view) return nullptr;
    auto image = view->getHiddenObjectViewByName(target);
    if (!image) return nullptr;
    const rt::Point centre = pictureMiddle(*image);
    auto ps = ScreenParticles::make(particleXml, particleImg);
    if (!ps) return nullptr;
    // Places the emitter on the circle before the system starts, so the first particles do not
    // appear somewhere else.
    circleStep(*ps, centre, 0);
    layer().addChild(ps);
    _effects->add(ps);
    ps->start();
    _sparkling = true;
    std::weak_ptr<rt::particles::ParticleSystem> weak = ps;
    auto turn = std::make_shared<std::function<void()>>();
    // The function reaches itself through a weak pointer. A strong one would be a cycle that keeps
    // it alive for good; this way `_sparkleLoop` is its lasting owner, and resetting that ends the
    // loop.
    std::weak_ptr<std::function<void()>> self = turn;
    *turn = [this, weak, centre, self] {
        auto p = weak.lock();
        if (!p || !_sparkling) return;
        auto theta = std::make_shared<float>(0.f);
        rt::particles::ParticleSystem* raw = p.get();
        _itemSparkleTween = std::make_shared<rt::Tween>(std::static_pointer_cast<rt::DisplayObject>(p), 4.0);
        _itemSparkleTween->animate([theta] { return *theta; }, [theta](float v) { *theta = v; },
                                   TWO_TURNS_FOUR);
        _itemSparkleTween->setOnUpdate(
            _life.guard([this, raw, theta, centre] { circleStep(*raw, centre, *theta); }));
        _itemSparkleTween->setOnComplete([again = self] {
            // Locking holds the function for the length of the call, even if the loop is dropped
            // meanwhile; if it is already gone, no further round begins.
            if (auto f = again.lock()) (*f)();
        });
        _effects->add(_itemSparkleTween);
    };
    (*turn)();
    // The HUD holds the loop; it ends with `stopSparkleItem` or the HUD.
    _sparkleLoop = turn;
    return ps;
}

void HiddenObjectHUD::stopSparkleItem() {
    // The flag has to fall before the tween jumps to its end, because reaching the end calls for
    // the next round, which looks at this flag. The particle system itself is not stopped here;
    // the caller has it from `sparkleItem`.
    _sparkling = false;
    if (_itemSparkleTween) {
        auto tween = std::move(_itemSparkleTween);
        tween->jumpToEnd();
    }
    _sparkleLoop.reset();
}

void HiddenObjectHUD::tutorialSuggestMagnifyingGlass() {
    if (isDisposed()) return;
    if (!_magnifyingGlassPowerup) return;
    // The arrow is made once and reused, while the state that decides when it shows is made anew
    // on each call.
    if (!_arrow) {
        _arrow = tarnwick::ui::UiLibraries::create("GENERIC_POPUP", "TutorialArrow");
        auto movie = _magnifyingGlassPowerup->hintMovie();
        if (_arrow && movie && movie->parent()) {
            _arrow->setAlpha(0);
            _arrow->setPosition(movie->x(), movie->y() - movie->height() / 4);
            _arrow->setRotation(static_cast<float>(std::numbers::pi));
            _arrow->setTouchable(false);
            if (auto* m = asMovie(_arrow)) {
                m->setLoop(true);
                m->play();
                _effects->add(std::static_pointer_cast<rt::anim::Movie>(_arrow));
            }
            movie->parent()->addChild(_arrow);
        }
    }
    _arrowState = std::make_unique<IdleHintArrow>(
        [] {
            // Looks up the user's stock each time it is asked, so the arrow does not recommend a
            // glass once none is left.
            auto* user = model::UserManager::instance().user();
            auto* item =
                user ? user->getUserItemByName(MagnifyingGlassHintButton::MAGNIFYING_GLASS_HINT_ITEM_ID)
                     : nullptr;
            return item && item->quantity > 0;
        },
        _ticker);
    _arrowState->onChange = [this](bool shown) {
        if (!_arrow) return;
        // A fade in that is still running must go first, or it would bring back an arrow that is
        // being hidden. Showing takes 1 s, hiding is immediate.
        if (_arrowTween) {
            _effects->remove(_arrowTween.get());
            _arrowTween.reset();
        }
        if (shown) {
            _arrowTween = tweenOf(_arrow, 1.0, TweenTo{.alpha = 1.f});
            _effects->add(_arrowTween);
        } else {
            _arrow->setAlpha(0);
        }
    };
    _arrowState->suggest();
}

// Hides the texts by alpha alone and keeps their words, because `enableSlot` reads them to decide
// which slots to open.
void HiddenObjectHUD::disableAllSlots() {
    for (int i = 0; i < HUDSlots::COUNT; ++i) {
        if (auto* box = slotBox(i); box && box->hasLabel("off")) box->gotoAndStop("off");
        if (_slotTexts[i]) _slotTexts[i]->setAlpha(0);
    }
}

void HiddenObjectHUD::enableSlot(int index) {
    auto* box = slotBox(index);
    if (box && box->hasLabel("off")) box->gotoAndStop("off");
    auto text = index >= 0 && index < HUDSlots::COUNT ? _slotTexts[index] : nullptr;
    // A slot without text stays shut: the box was set to "off" just above and is played open only
    // after this test. An index out of range also ends here, since it gives no text.
    if (!text || text->text().empty()) return;
    if (box) box->playOnce();
    _effects->add(tweenOf(text, 0.25, TweenTo{.alpha = 1.f}));
}

void HiddenObjectHUD::enableActiveSlots() {
    for (int i = 0; i < HUDSlots::COUNT; ++i) enableSlot(i);
}

// --- buttons ---

void HiddenObjectHUD::disableButtons() {
    for (HintButton* b : std::initializer_list<HintButton*>{_multiplierPowerup.get(), _swapperPowerup.get(),
                                                            _magnifyingGlassPowerup.get()})
        if (b) b->disable();
    if (_homeButton) _homeButton->disable();
    if (_fullScreenButton) _fullScreenButton->disable();
}

void HiddenObjectHUD::enableButtons() {
    for (HintButton* b : std::initializer_list<HintButton*>{_multiplierPowerup.get(), _swapperPowerup.get(),
                                                            _magnifyingGlassPowerup.get()})
        if (b) b->enable();
    if (_homeButton) _homeButton->enable();
    if (_fullScreenButton) _fullScreenButton->enable();
}

void HiddenObjectHUD::disablePowerups() {
    for (HintButton* b : std::initializer_list<HintButton*>{_multiplierPowerup.get(), _swapperPowerup.get(),
                                                            _magnifyingGlassPowerup.get()})
        if (b) b->lock();
}

void HiddenObjectHUD::enablePowerups() {
    // Opens the magnifying glass alone, though `disablePowerups` locks all three; the multiplier
    // and the swapper stay locked after this call.
    if (_magnifyingGlassPowerup) _magnifyingGlassPowerup->unlock();
}

void HiddenObjectHUD::lendMagnifyingGlass() {
    // Lends only to a user who has none left, so the free use does not replace one from the stock.
    // The flag set here is what lets `onMagnifyingGlassTouch` skip the payment.
    if (!_magnifyingGlassPowerup || _magnifyingGlassPowerup->quantity() > 0) return;
    _magnifyingGlassLent = true;
    _magnifyingGlassPowerup->lend(1);
}

// Knows these two names; another name gives null, and so does a button the art lacks or one asked
// for before `arrange`. The HUD keeps ownership.
tarnwick::ui::AnimButton* HiddenObjectHUD::getButton(std::string_view name) const {
    if (name == "homeBtn") return _homeButton.get();
    if (name == "magnifyingGlassBtn") return _magnifyingGlassPowerup.get();
    return nullptr;
}

// --- pausing and leaving ---

void HiddenObjectHUD::pauseAllTimers() {
    if (isDisposed()) return;
    // `_pauses` says whether this call has to act, so overlapping pauses do not stop the timers
    // twice. Each pause needs its `resumeAllTimers`: closing the purchase popup does it for a
    // purchase, and declining does it for the leave prompt.
    if (!_pauses.pause()) return;
    _controller.hideScene();
    if (auto* game = _controller.hog()) game->pauseComboTimer();
    for (HintButton* b : std::initializer_list<HintButton*>{_multiplierPowerup.get(), _swapperPowerup.get(),
                                                            _magnifyingGlassPowerup.get()})
        if (b) b->pauseTimer();
    if (_arrowState) _arrowState->pause();
}

void HiddenObjectHUD::resumeAllTimers() {
    if (isDisposed()) return;
    if (!_pauses.resume()) return;
    _controller.showScene();
    if (auto* game = _controller.hog()) game->resumeComboTimer();
    for (HintButton* b : std::initializer_list<HintButton*>{_multiplierPowerup.get(), _swapperPowerup.get(),
                                                            _magnifyingGlassPowerup.get()})
        if (b) b->resumeTimer();
    if (_arrowState) _arrowState->resume();
}

void HiddenObjectHUD::onHomeClick() {
    auto& loc = Localization::instance();
    auto popup =
        std::make_shared<ui::GenericSmallPopup>(loc.getString("HOG_LEAVE"), loc.getString("HOG_LEAVE_PROMPT"),
                                                loc.getString("YES"), std::nullopt, "Gold", 0);
    // The listener belongs to the popup, so it holds the popup weakly; a strong pointer would make
    // the popup keep itself alive.
    std::weak_ptr<ui::GenericSmallPopup> weak = popup;
    _leaveSub = popup->addEventListener(AnimPopupEvent::POPUP_CLOSE, [this, weak](rt::Event&) {
        _leaveSub = {};
        auto p = weak.lock();
        if (p && p->choice() == std::optional<std::string>(ui::GenericSmallPopup::OK)) {
            dispatchEventWith(CLOSE);
            // Nothing is resumed when the play is left, and a listener to CLOSE may have disposed
            // the HUD, so the method ends here.
            return;
        }
        resumeAllTimers();
        if (_hintParticle && _hintParticle->ps) _hintParticle->ps->setVisible(true);
    });
    ui::QLMPopupManager::instance().showPopup(popup);
    pauseAllTimers();
    // The hint's particles are hidden while the prompt is up and shown again when the player
    // stays, provided the hint is still there.
    if (_hintParticle && _hintParticle->ps) _hintParticle->ps->setVisible(false);
}

void HiddenObjectHUD::onDispose() {
    if (isDisposed()) return;
    // Ended before the rest, so that a guarded callback set off by the steps below does not run
    // into a half-dismantled HUD.
    _life.end();
    _arrowSubs.clear();
    _arrowState.reset();
    QLMConfig::traceString("DISPOSING HOG HUD");
    _leaveSub = {};
    _errorSub = {};
    _cooldownSub = {};
    _stageSubs.clear();
    _subs.clear();
    // Every flight stops: its share of the play's count of combo texts on the way goes back.
    for (auto& f : _flights) {
        // The landing subscription goes before the flight is stopped, so `onLanding` cannot run
        // now and change `_flights` while this loop walks over it.
        f.landing = {};
        f.flight->stop();
    }
    for (auto& f : _landed) {
        f.landing = {};
        f.flight->stop();
    }
    // The juggler lets go of its tweens and particles before the flights and the members they
    // refer to are cleared.
    _effects.release();
    _flights.clear();
    _landed.clear();
    _locked.clear();
    _sparkleLoop.reset();
    _itemSparkleTween.reset();
    _dropTween.reset();
    _pulseTween.reset();
    _glowTween.reset();
    _hintParticle.reset();
    _fading.clear();
    if (_scoreTimer) _scoreTimer->stop();
    _scoreTimer.reset();
    _settings.reset();
    if (_commandRegistered) {
        // The console is shared and outlives the HUD; a command left behind would call into a HUD
        // that no longer exists.
        tarnwick::debug::Console::instance().unregisterCommand(QUICK_HINTS_COMMAND);
        _commandRegistered = false;
    }
    for (auto* b : std::initializer_list<AnimMovieWrapper*>{_multiplierPowerup.get(), _swapperPowerup.get(),
                                                            _magnifyingGlassPowerup.get(), _homeButton.get(),
                                                            _settingsButton.get(), _fullScreenButton.get(),
                                                            _soundToggle.get(), _musicToggle.get()})
        if (b) b->dispose();
    for (auto& t : _slotTexts)
        if (t) t->removeFromParent(true);
    removeEventListeners();
    // Leaving the parent raises the event that would call `dispose` again, but its listener went
    // with `_subs` above. If the HUD is already off its parent, there is nothing to remove.
    if (auto* parent = asset()->parent()) parent->removeChild(asset());
}

}  // namespace qlm::hog
