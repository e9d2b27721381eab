/*
 * Builds the pre-scene popup from its symbol and carries a tap on play through to the start of the
 * scene. The constructor wires the pieces that belong to the symbol, while onStage() wires the top
 * strip, which is shared and so has to be bound again at each showing. A start runs from onPlay()
 * over the server's answer in onStartAnswer() to finishStart(), with either a particle effect or a
 * timer bridging the last gap. Callbacks that can arrive late hold a weak copy of _life and test
 * it before they touch the screen, and onDispose() ends that token first.
 */
#include "qlm/hog/HOGEntryScreen.h"

#include "com/tarnwick/ui/StageContext.h"
#include "com/tarnwick/ui/UiLibraries.h"
#include "com/tarnwick/utils/Localization.h"
#include "qlm/QLMConstants.h"
#include "qlm/hog/SceneScreenParts.h"
#include "qlm/hog/ScreenParticles.h"
#include "qlm/model/UserManager.h"
#include "qlm/popups/components/MapSceneButton.h"
#include "qlm/services/DatabaseService.h"
#include "qlm/ui/QLMPopupManager.h"
#include "runtime/anim/Movie.h"
#include "runtime/display/DisplayObjectContainer.h"
#include "runtime/tween/Tween.h"

namespace qlm::hog {

using popups::PurchaseList;
using popups::ScreenNeighbours;
using tarnwick::core::childOf;
using tarnwick::ui::AnimButtonEvent;
using tarnwick::ui::StageContext;
using tarnwick::utils::Localization;
using ui::QLMTextField;

HOGEntryScreen::HOGEntryScreen(const popups::events::SceneSelectEvent& event)
    : QLMPopup(tarnwick::ui::UiLibraries::create("HOG_GUI", "HogEntryScreen")),
      sceneSelectEvent(event.type(), event.scene(), event.gameMode(), event.bubbles()),
      _sceneName(event.scene().display) {
    topbarId = std::string(ui::QLMPopupManager::HOG_RESULTS_TOP);
    showSfx = "SCREEN_OPEN_SFX";
    closeSfx = "SCREEN_CLOSE_SFX";
    const data::Scene& scene = sceneSelectEvent.scene();
    auto& loc = Localization::instance();
    _bottomBar = child("BottomHogEntryUI");
    _startArea = child("PlayBtn");
    _leaderboardArea = child("Leaderboard");
    // The later code uses both pieces without a null check, so a symbol without them is refused
    // here. The leaderboard area is optional and is tested where it is used.
    if (!_bottomBar || !_startArea) throw std::runtime_error("[HOGEntryScreen] the symbol lacks its bars");
    _startArea->setTouchable(true);

    _toolTxt = QLMTextField::create(childOf(_bottomBar, "toolsText"), loc.getString("HOG_HINT_TOOLS"),
                                    {.size = 20, .hAlign = rt::HAlign::Center});
    if (auto inner = childOf(_startArea, "PlayBtn_Inner")) {
        _playBtn = std::make_unique<ui::QLMButton>(inner);
        _playBtn->clickSFX = "INK_SPENT_SFX";
        _subs += _playBtn->addEventListener(AnimButtonEvent::BUTTON_CLICK, [this](rt::Event&) { onPlay(); });
        _playLabel = QLMTextField::create(childOf(childOf(inner, "PlayNow_txt"), "Layer 1"),
                                          loc.getString("HOG_PLAY_NOW"),
                                          {.size = 36,
                                           .color = 0x000000,
                                           .bold = true,
                                           .outline = false,
                                           .font = "SCREEN_HEADER",
                                           .hAlign = rt::HAlign::Center});
        // The handler reads _feather when the event fires, so it does not matter that the member
        // is filled in further down.
        _subs += _playBtn->addEventListener(AnimButtonEvent::BUTTON_ENTER, [this](rt::Event&) {
            if (_playLabel) _playLabel->setColor(0xFFFFAA);
            if (_feather) {
                _feather->setVisible(true);
                if (auto movie = std::dynamic_pointer_cast<rt::anim::Movie>(_feather)) movie->play();
            }
        });
        _subs += _playBtn->addEventListener(AnimButtonEvent::BUTTON_EXIT, [this](rt::Event&) {
            if (_playLabel) _playLabel->setColor(0x000000);
            // The feather stays visible while the button is disabled, which is its state from the
            // tap on play onwards. The ink drop is later added as a child of the feather, and a
            // hidden feather would hide the drop too.
            if (_feather && _playBtn && !_playBtn->disabled()) _feather->setVisible(false);
        });
    }
    _feather = childOf(_startArea, "feather");
    if (_feather) {
        if (auto movie = std::dynamic_pointer_cast<rt::anim::Movie>(_feather))
            StageContext::juggler().add(movie);
        _feather->setVisible(false);
        _feather->setTouchable(false);
    }
    startDecoration();
    if (auto costHolder = childOf(_startArea, "PlayCost_txt")) {
        _costTxt = QLMTextField::create(costHolder, std::to_string(scene.energy),
                                        {.size = 30, .hAlign = rt::HAlign::Center});
        // The box grows upwards and shifts left: at scale 1, a field at x 100 and 60 wide ends up
        // spanning 80 to 145 instead of 100 to 160, while its bottom edge stays where it was
        // because y loses the 10 that the height gains.
        _costTxt->setX(_costTxt->x() - 20);
        _costTxt->setY(_costTxt->y() - 10);
        _costTxt->setSize(_costTxt->width() + 5, _costTxt->height() + 10);
    }
    _crowns = std::make_unique<ui::Crowns>(_bottomBar, popups::components::crownSceneOf(scene), 0, false);
    _fadeLayer = child("backgroundFadeForHogEntry");
    if (_fadeLayer) {
        // Sizes are set in the layer's local space, so the stage size is divided by the scale of
        // the ancestors. On a stage 1536 wide with sx = 1.5 the layer gets width 1024 and x 512,
        // which comes out as the full width and the middle of the stage.
        auto [sx, sy] = ancestorScale(*_bottomBar);
        float w = StageContext::stageWidth(), h = StageContext::stageHeight();
        _fadeLayer->setPosition(w / (2 * sx), h / (2 * sy));
        _fadeLayer->setWidth(w / sx);
        _fadeLayer->setHeight(h / sy);
        _fadeLayer->setAlpha(static_cast<float>(QLMConstants::HOG_ENTRY_FADE_ALPHA));
    }
    // Without a hook or an area _leaderboard stays null, which is why its users test it. The -1
    // stands where the results screen passes the score of the finished play.
    if (auto& make = ScreenNeighbours::instance().hooks.leaderboard; make && _leaderboardArea)
        _leaderboard = make(childOf(_leaderboardArea, "LeaderboardPanel"), scene,
                            childOf(_leaderboardArea, "LeaderboardCropAsset"),
                            childOf(_leaderboardArea, "LeaderboardHeader"), -1);
    _buyRow = std::make_unique<PowerupBuyRow>(*this, _bottomBar, [this] { close(); });
    _subs += asset()->addEventListener(rt::Event::ADDED_TO_STAGE, [this](rt::Event&) { onStage(); });
    fit();
}

HOGEntryScreen::~HOGEntryScreen() = default;

// The first piece turns by 1 per step at constant alpha. The rays turn by 0.1 and also blink:
// their first step goes to alpha 1, the next to 0, so a full blink takes two steps, 2.4 seconds.
void HOGEntryScreen::startDecoration() {
    if (auto anim = childOf(_startArea, "PlayBtnAnimation")) spin(anim, 1, false, true);
    if (auto rays = childOf(_startArea, "PlayBtnRays")) spin(rays, 0.1f, true, true);
}

// One 1.2 s step of an endless decoration; the next step starts when this one ends, while the
// screen lives (its dispose takes the tweens off the juggler).
void HOGEntryScreen::spin(std::weak_ptr<rt::DisplayObject> weakTarget, float turn, bool blink, bool on) {
    // The chain holds its target weakly between steps, and it ends here once the object is gone.
    auto target = weakTarget.lock();
    if (!target) return;
    auto tween = std::make_shared<rt::Tween>(target, 1.2);
    rt::DisplayObject* raw = target.get();
    // The end value is relative to the rotation at the start of this step, so successive steps add
    // up to a steady turn instead of jumping back.
    tween->animate([raw] { return raw->rotation(); }, [raw](float v) { raw->setRotation(v); },
                   raw->rotation() + turn);
    if (blink)
        tween->animate([raw] { return raw->alpha(); }, [raw](float v) { raw->setAlpha(v); }, on ? 1.f : 0.f);
    // The completion handler captures a bare this, so the token has to be tested before spin() is
    // called on it.
    auto life = _life.weak();
    tween->setOnComplete([this, life, weakTarget, turn, blink, on] {
        if (life) spin(weakTarget, turn, blink, !on);
    });
    StageContext::juggler().add(tween);
}

// Runs again when a parked screen returns from a purchase list. The old strip listeners are
// dropped before new ones are added, otherwise one click on the strip would be handled twice after
// the second showing.
void HOGEntryScreen::onStage() {
    if (_playBtn) _playBtn->enable();
    _stripSubs.clear();
    if (auto* bar = ui::QLMPopupManager::instance().currentTopBar()) {
        if (bar->closeBtn)
            _stripSubs += bar->closeBtn->addEventListener(AnimButtonEvent::BUTTON_CLICK,
                                                          [this](rt::Event&) { onClose(); });
        if (bar->addEnergyBtn)
            _stripSubs += bar->addEnergyBtn->addEventListener(AnimButtonEvent::BUTTON_CLICK,
                                                              [this](rt::Event&) { onAddPagesClick(); });
        if (bar->addRosesBtn)
            _stripSubs += bar->addRosesBtn->addEventListener(
                AnimButtonEvent::BUTTON_CLICK, [this](rt::Event&) { parkForList(PurchaseList::Roses); });
        // The title is created inside the strip and not inside this screen's symbol, so
        // onDispose() has to take it out by hand. If the strip has no holder, a title that is
        // still attached just gets its text again.
        if (auto holder = bar->child("Name_txt")) {
            _titleTxt = QLMTextField::create(
                holder, _sceneName,
                {.size = 30, .font = "Bocklin", .vAlign = rt::VAlign::Center, .hAlign = rt::HAlign::Center});
        } else if (_titleTxt && _titleTxt->parent()) {
            _titleTxt->setText(_sceneName);
        }
    }
    fit();
}

void HOGEntryScreen::fit() {
    if (_bottomBar) unstretchBar(*_bottomBar);
    if (_leaderboardArea) unstretchUniform(*_leaderboardArea, 1.3f);
    if (_startArea) unstretchUniform(*_startArea);
}

void HOGEntryScreen::handleResize() {
    QLMPopup::handleResize();
    if (!isDisposed()) fit();
}

// Hands the list a shared pointer to this screen before closing, so that the list can bring it
// back. The screen must therefore be owned by a shared_ptr when this is called. In contrast to
// onClose(), no ON_CLOSE is sent, because the player has not left the entry screen for good.
void HOGEntryScreen::parkForList(PurchaseList list) {
    ScreenNeighbours::instance().showPurchaseList(
        list, std::dynamic_pointer_cast<ui::QLMPopup>(shared_from_this()));
    QLMPopup::close();
}

void HOGEntryScreen::onAddPagesClick() {
    parkForList(PurchaseList::Ink);
}

void HOGEntryScreen::onClose() {
    QLMPopup::close();
    dispatchEventWith(ON_CLOSE);
}

// The local ink count decides whether the server is asked at all. The cost itself is enough: with
// a cost of 30, an energy of 30 goes to the server and 29 brings up the out-of-ink overlay, if a
// hook for it is set.
void HOGEntryScreen::onPlay() {
    auto* user = model::UserManager::instance().user();
    if (!user) return;
    const data::Scene& scene = sceneSelectEvent.scene();
    if (user->energy() >= scene.energy) {
        // Disabled before the request goes out, so a second tap cannot send another start while
        // the first is unanswered.
        if (_playBtn) _playBtn->disable();
        auto life = _life.weak();
        services::DatabaseService::instance().call(
            "startScene",
            [this, life](const rt::Value& result) {
                if (life) onStartAnswer(services::DatabaseService::errorCodeOf(result));
            },
            scene.internalID);
        return;
    }
    auto& make = ScreenNeighbours::instance().hooks.outOfInk;
    if (auto popup = make ? make(*this) : nullptr) addOverlay(popup);
}

void HOGEntryScreen::onStartAnswer(const std::string& code) {
    if (isDisposed()) return;
    if (code == "NONE") {
        // From here the start is accepted and waits for the drop to end. The screen's buttons and
        // the strip's go off so that nothing else can be opened or closed from them in between.
        disableButtons();
        if (auto* bar = ui::QLMPopupManager::instance().currentTopBar()) bar->disableButtons();
        auto* user = model::UserManager::instance().user();
        const data::Scene& scene = sceneSelectEvent.scene();
        auto life = _life.weak();
        _inkDrop = ScreenParticles::make("INK_DROP_XML", "CIRCLE_PARTICLE_IMG");
        auto* featherBox = dynamic_cast<rt::DisplayObjectContainer*>(_feather.get());
        if (_inkDrop && featherBox) {
            // The drop is placed relative to the feather's first child, 5 further along y, in the
            // feather's own space. An empty feather leaves the emitter position as the effect
            // defines it.
            if (featherBox->numChildren() > 0) {
                auto first = featherBox->getChildAt(0);
                _inkDrop->setEmitterX(first->x());
                _inkDrop->setEmitterY(first->y() + 5);
            }
            featherBox->addChild(_inkDrop);
            StageContext::juggler().add(_inkDrop);
            // The listener goes on before start(), so the end of the effect cannot be missed.
            _dropSubs += _inkDrop->addEventListener(rt::Event::COMPLETE, [this, life](rt::Event&) {
                if (life) finishStart();
            });
            _inkDrop->start(INK_DROP_SECONDS);
        } else {
            // An effect that loaded but has no container to live in is dropped as well, so
            // finishStart() finds just the timer to clear up.
            _inkDrop.reset();
            // Without the effect the start still waits the ink drop's second.
            _inkDropTimer = std::make_unique<tarnwick::utils::ExtendedTimer>(INK_DROP_SECONDS * 1000, 1);
            _dropSubs += _inkDropTimer->addEventListener(tarnwick::utils::TimerEvent::TIMER_COMPLETE,
                                                         [this, life](rt::Event&) {
                                                             if (life) finishStart();
                                                         });
            _inkDropTimer->start();
        }
        // The user is fetched afresh in this answer, so the cost comes off the current count: 50
        // with a cost of 30 becomes 20.
        if (user) model::UserManager::instance().updateUserEnergy(user->energy() - scene.energy);
    } else if (code == "INSUFFICIENT_ENERGY") {
        // The server can refuse although the local check passed, since the two counts may differ.
        // The screen is parked behind the ink list and play is enabled for its return.
        onAddPagesClick();
        if (_playBtn) _playBtn->enable();
    } else {
        if (_playBtn) _playBtn->enable();
    }
}

// Common end of both waits. The play is recorded before ON_PLAY goes out, and a listener of
// ON_PLAY may dispose the screen, hence the test before closing.
void HOGEntryScreen::finishStart() {
    _dropSubs.clear();
    if (_inkDrop) {
        StageContext::juggler().remove(_inkDrop.get());
        _inkDrop->removeFromParent(true);
        _inkDrop.reset();
    }
    _inkDropTimer.reset();
    model::UserManager::instance().handleScenePlay(sceneSelectEvent.scene(), false);
    dispatchEventWith(ON_PLAY);
    if (!isDisposed()) QLMPopup::close();
}

// The three buy methods map to fixed slots of the row: multiplier 0, swapper 1, magnifying glass
// 2.
void HOGEntryScreen::onMultiplierBuy() {
    _buyRow->buy(0);
}

void HOGEntryScreen::onSwapperBuy() {
    _buyRow->buy(1);
}

void HOGEntryScreen::onMagnifyingGlassBuy() {
    _buyRow->buy(2);
}

void HOGEntryScreen::disableButtons() {
    if (_playBtn) _playBtn->disable();
    if (_buyRow) _buyRow->setEnabled(false);
    if (_leaderboard) _leaderboard->disableButtons();
}

void HOGEntryScreen::enableButtons() {
    if (_playBtn) _playBtn->enable();
    if (_buyRow) _buyRow->setEnabled(true);
    if (_leaderboard) _leaderboard->enableButtons();
}

tarnwick::ui::AnimButton* HOGEntryScreen::getButton(std::string_view name) {
    return name == "playBtn" ? _playBtn.get() : nullptr;
}

// The token ends first, so an answer from the server or a tween finishing during or after the
// teardown finds it dead. What was put on the shared juggler is taken off by hand, and the base
// class goes last because the steps above still look up pieces of the symbol.
void HOGEntryScreen::onDispose() {
    if (isDisposed()) return;
    _life.end();
    _stripSubs.clear();
    _dropSubs.clear();
    auto& juggler = StageContext::juggler();
    if (auto movie = std::dynamic_pointer_cast<rt::anim::Movie>(_feather)) juggler.remove(movie.get());
    if (_inkDrop) juggler.remove(_inkDrop.get());
    _inkDrop.reset();
    _inkDropTimer.reset();
    if (_leaderboard) _leaderboard->dispose();
    _leaderboard.reset();
    _subs.clear();
    if (_playBtn) _playBtn->dispose();
    _playBtn.reset();
    // spin() keeps no handle to its tweens, so they are removed by target. The names must match
    // those in startDecoration().
    for (auto name : {"PlayBtnAnimation", "PlayBtnRays"})
        if (auto p = childOf(_startArea, name)) juggler.removeTweens(p);
    // The row is disposed but not reset, as the buy methods and buyButton() dereference it without
    // a check.
    if (_buyRow) _buyRow->dispose();
    if (_crowns) _crowns->dispose();
    _crowns.reset();
    if (_titleTxt) _titleTxt->removeFromParent(true);
    _titleTxt.reset();
    _costTxt.reset();
    _toolTxt.reset();
    _playLabel.reset();
    QLMPopup::onDispose();
}

}  // namespace qlm::hog
