/*
 * Plays the end-of-scene sequence: a banner, the score counting up, the crowns filling, the
 * experience and gold rewards, and at last the leaderboard, tools and buttons. The first time the
 * popup reaches the stage, onStage() builds the interface and starts the chain, in which a timer,
 * a tween's end or a tap leads to the next step. Since a tap can overtake a running step, _phase
 * records how far the sequence has come and late callbacks check it before acting. Buttons stay
 * off until afterReveal(). Listeners are grouped in bags by lifetime, and onDispose() stops what
 * still runs on the shared juggler.
 */
#include "qlm/hog/HOGResultsScreen.h"

#include <cmath>

#include "com/tarnwick/loading/AssetManagerEvent.h"
#include "com/tarnwick/loading/GlobalLoader.h"
#include "com/tarnwick/loading/LoadedXml.h"
#include "com/tarnwick/sound/SoundManager.h"
#include "com/tarnwick/ui/StageContext.h"
#include "com/tarnwick/ui/UiLibraries.h"
#include "com/tarnwick/utils/Localization.h"
#include "com/tarnwick/utils/StringUtils.h"
#include "qlm/QLMConstants.h"
#include "qlm/hog/SceneScreenParts.h"
#include "qlm/hog/ScreenParticles.h"
#include "qlm/model/GameNeighbours.h"
#include "qlm/model/UserManager.h"
#include "qlm/popups/components/MapSceneButton.h"
#include "qlm/services/DatabaseService.h"
#include "qlm/services/FacebookService.h"
#include "qlm/ui/QLMPopupManager.h"
#include "qlm/ui/TopBarController.h"
#include "qlm/ui/UiSound.h"
#include "runtime/anim/Movie.h"
#include "runtime/display/DisplayObjectContainer.h"
#include "runtime/events/TouchEvent.h"
#include "runtime/tween/Tween.h"

namespace qlm::hog {

using popups::PurchaseList;
using popups::ScreenNeighbours;
using tarnwick::core::childOf;
using tarnwick::ui::AnimButtonEvent;
using tarnwick::ui::StageContext;
using tarnwick::utils::ExtendedTimer;
using tarnwick::utils::Localization;
using tarnwick::utils::StringUtils;
using tarnwick::utils::TimerEvent;
using ui::QLMTextField;

namespace {

// The fraction is cut off towards zero, not rounded, so a running count of 1999.7 shows as 1999
// and the display does not run ahead of the count.
std::string commas(double value) {
    return StringUtils::addCommas(std::to_string(static_cast<long long>(std::trunc(value))));
}

// Leaves the alpha as it was unless one is given, so showing a piece that was faded out needs an
// explicit alpha. A missing piece is ignored.
void show(const std::shared_ptr<rt::DisplayObject>& o, bool visible,
          std::optional<float> alpha = std::nullopt) {
    if (!o) return;
    o->setVisible(visible);
    if (alpha) o->setAlpha(*alpha);
}

// An object without a parent is left alone. When several pieces are raised in a row, the last one
// ends on top.
void toFront(const std::shared_ptr<rt::DisplayObject>& o) {
    if (!o) return;
    if (auto* parent = o->parent()) parent->setChildIndex(o.get(), parent->numChildren() - 1);
}

// The Fables button's wait for the town's assets outlives the screen, which is released when it
// closes; one wait at a time.
rt::Subscription& fablesWait() {
    static rt::Subscription wait;
    return wait;
}

}  // namespace

// Sets up just what the banner needs. The score card and its fields wait for buildInterface() at
// the first showing, as do the strip's listeners. The scene view and the HUD strip are passed in
// from outside, held for fading, and released in onDispose().
HOGResultsScreen::HOGResultsScreen(const popups::events::SceneSelectEvent& event, const Play& play,
                                   std::shared_ptr<rt::DisplayObject> sceneView,
                                   std::shared_ptr<rt::DisplayObject> hudTopStrip)
    : QLMPopup(tarnwick::ui::UiLibraries::create("HOG_GUI", "HogResultsScreen")),
      _select(event.type(), event.scene(), event.gameMode(), event.bubbles()),
      _play(play),
      _sceneView(std::move(sceneView)),
      _hudStrip(std::move(hudTopStrip)) {
    topbarId = std::string(ui::QLMPopupManager::HOG_RESULTS_TOP);
    background = std::string(ui::QLMPopupManager::TINT);
    showSfx = "SCREEN_OPEN_SFX";
    closeSfx = "SCREEN_CLOSE_SFX";
    dontTransition = true;
    // Keeps the keys of the first share entry named HOG_Score for onShare(). Without the document
    // or the entry they stay empty.
    if (auto doc = tarnwick::loading::LoadedXml::find("SHARE_TEXT_XML")) {
        for (auto share : doc->document_element().children("Share")) {
            if (std::string(share.attribute("name").as_string()) != "HOG_Score") continue;
            _shareTitle = share.child("Title").text().as_string();
            _shareBody = share.child("Body").text().as_string();
            _shareImage = share.child("Image").text().as_string();
            break;
        }
    }
    _leaderboardPiece = child("Leaderboard");
    show(_leaderboardPiece, false);
    _bottomBar = child("BottomBar");
    _scoreCard = child("ScoreCard");
    // Both pieces are dereferenced without a check from here on, so the screen refuses to be built
    // without them. The other pieces are optional.
    if (!_bottomBar || !_scoreCard)
        throw std::runtime_error("[HOGResultsScreen] the symbol lacks its pieces");

    _banner = tarnwick::ui::UiLibraries::create("HOG_GUI", "HogWin");
    if (auto* box = container()) box->addChild(_banner);
    // The movie is rewound before it plays once. It advances through the juggler, so it has to be
    // taken off again, either by reveal() or by onDispose().
    if (auto movie = std::dynamic_pointer_cast<rt::anim::Movie>(_banner)) {
        movie->gotoAndStop(0);
        movie->playOnce();
        StageContext::juggler().add(movie);
    }
    _bannerTxt = QLMTextField::create(childOf(childOf(_banner, "Leaf"), "Layer 3"),
                                      Localization::instance().getString("HOG_CLEARED"),
                                      {.size = 48,
                                       .bold = true,
                                       .font = "Bocklin",
                                       .vAlign = rt::VAlign::Center,
                                       .hAlign = rt::HAlign::Center});
    _clearedEmitter = ScreenParticles::make("FABLE_CLEARED_XML", "FABLE_CLEARED_IMG");
    if (_clearedEmitter) {
        if (auto* box = container()) box->addChild(_clearedEmitter);
        StageContext::juggler().add(_clearedEmitter);
        _clearedEmitter->start();
        _clearedEmitter->setPosition(_bottomBar->x(), _bottomBar->y());
    }
    // The screen is laid out on the 1024 x 768 frame of its scale guide; the banner and the
    // bottom bar's plate reach past the pieces, so their bounds would shift and squeeze it.
    setBounds(rt::Rect{0, 0, DESIGN_WIDTH, DESIGN_HEIGHT});
    scaleAndCenterPopup();
    _subs += asset()->addEventListener(rt::Event::ADDED_TO_STAGE, [this](rt::Event&) { onStage(); });
}

HOGResultsScreen::~HOGResultsScreen() = default;

// ---------------------------------------------------------------- tweens, taps, timers

std::shared_ptr<rt::Tween> HOGResultsScreen::tween(const std::shared_ptr<rt::DisplayObject>& target,
                                                   double seconds, std::function<void()> done,
                                                   std::string_view ease) {
    // Without a target the tween just drives the given setter, which is how the crowns are moved.
    // The caller still has to add the returned tween to the juggler, and the done callback is
    // skipped if the screen's life has ended by then.
    auto t = target ? std::make_shared<rt::Tween>(target, seconds, ease)
                    : std::make_shared<rt::Tween>(seconds, ease);
    auto life = _life.weak();
    if (done)
        t->setOnComplete([life, done = std::move(done)] {
            if (life) done();
        });
    // The list holds weak references, so it does not keep finished tweens alive. onDispose() uses
    // it to stop those that still exist.
    _tweens.push_back(t);
    return t;
}

void HOGResultsScreen::fade(const std::shared_ptr<rt::DisplayObject>& target, float to, double seconds,
                            std::function<void()> done) {
    // A missing target counts as faded at once. The sequence depends on this: a step that follows
    // a fade would otherwise never come when the piece is absent.
    if (!target) {
        if (done) done();
        return;
    }
    auto t = tween(target, seconds, std::move(done));
    rt::DisplayObject* raw = target.get();
    t->animate([raw] { return raw->alpha(); }, [raw](float a) { raw->setAlpha(a); }, to);
    StageContext::juggler().add(t);
}

// Calls the handler when any touch on the stage ends, wherever it lands. Handlers add up until
// removeTaps() is called, so a step has to clear the previous one's handler or a single tap would
// run both. Without a stage no tap is armed, and the sequence goes on by its timers and tweens.
void HOGResultsScreen::armTap(std::function<void()> onTap) {
    auto* stage = StageContext::stage();
    if (!stage) return;
    auto life = _life.weak();
    _tapSubs += stage->addEventListener(rt::TouchEvent::TOUCH, [life, onTap](rt::Event& e) {
        if (!life) return;
        auto& touch = static_cast<rt::TouchEvent&>(e);
        bool ended = false;
        // One event can carry several touches, and a single ended one is enough.
        for (auto& t : touch.touches()) ended = ended || t.phase() == rt::TouchPhase::Ended;
        if (!ended) return;
        auto run = onTap;  // the handler may remove this listener
        run();
    });
}

void HOGResultsScreen::removeTaps() {
    _tapSubs.clear();
}

void HOGResultsScreen::stopTally() {
    tarnwick::sound::SoundManager::instance().stopSound("SCORE_SUMMARY_TALLY", false);
}

// ---------------------------------------------------------------- showing

void HOGResultsScreen::onStage() {
    // Remembered up front because _loadedOnce is set further down, while the later branches still
    // need to know whether this is the first showing.
    bool first = !_loadedOnce;
    if (first) buildInterface();
    // The strip's listeners are renewed at each showing. Keeping the old ones would handle a click
    // twice after a return from a purchase list.
    _stripSubs.clear();
    auto* bar = ui::QLMPopupManager::instance().currentTopBar();
    if (bar) {
        if (bar->closeBtn)
            _stripSubs += bar->closeBtn->addEventListener(AnimButtonEvent::BUTTON_CLICK,
                                                          [this](rt::Event&) { onClose(); });
        if (bar->addEnergyBtn)
            _stripSubs += bar->addEnergyBtn->addEventListener(AnimButtonEvent::BUTTON_CLICK,
                                                              [this](rt::Event&) { onAddPagesClick(); });
        if (bar->addRosesBtn)
            _stripSubs += bar->addRosesBtn->addEventListener(AnimButtonEvent::BUTTON_CLICK,
                                                             [this](rt::Event&) { onAddRosesClick(); });
        if (auto holder = bar->child("Name_txt"))
            _nameTxt = QLMTextField::create(
                holder, _select.scene().display,
                {.size = 30, .font = "Bocklin", .vAlign = rt::VAlign::Center, .hAlign = rt::HAlign::Center});
        // Hidden for the length of the sequence; reveal() fades it in. On a return it is left as
        // it is.
        if (first) bar->setVisible(false);
    }
    fit();
    _loadedOnce = true;
    if (first) {
        bannerStage();
    } else if (_revealDone && _replayBtn) {
        // Back from a purchase list: Replay works again whatever ended it before.
        _replayBtn->enable();
    }
}

// Fills the card and the bottom bar, then moves the score and title to their large starting
// layout. It runs once, on the first showing, and ends with both pieces hidden: scoreStage()
// brings up the card, reveal() the bar.
void HOGResultsScreen::buildInterface() {
    auto& loc = Localization::instance();
    _score = 0;
    _scoreTxt = QLMTextField::create(
        childOf(_scoreCard, "Score_txt"), "0",
        {.size = 60, .bold = true, .vAlign = rt::VAlign::Center, .hAlign = rt::HAlign::Center});
    // The resting places are noted before the fields are scaled and moved below, because settle()
    // tweens back to them.
    _scoreHome = {_scoreTxt->x(), _scoreTxt->y()};
    _titleTxt = QLMTextField::create(childOf(_scoreCard, "FinalScore_txt"), loc.getString("HOG_FINAL_SCORE"),
                                     {.size = 30, .bold = true, .hAlign = rt::HAlign::Center});
    _titleHome = {_titleTxt->x(), _titleTxt->y()};
    _scoreBg = childOf(_scoreCard, "ScoreBG");
    show(_scoreBg, false);
    // One long label shrinks both, so the pair keeps the same size: 16 instead of 24, with a field
    // 1.2 times as wide. The length is counted in bytes, so letters that take several bytes reach
    // the limit of nine sooner.
    bool longLabels = loc.getString("FABLES").size() >= 9 || loc.getString("SHARE").size() >= 9;
    QLMTextField::Style label{.size = longLabels ? 16.f : 24.f, .bold = true, .hAlign = rt::HAlign::Center};
    _fablesTxt = QLMTextField::create(childOf(_scoreCard, "Fables_txt"), loc.getString("FABLES"), label);
    _shareTxt = QLMTextField::create(childOf(_scoreCard, "share_txt"), loc.getString("SHARE"), label);
    if (longLabels)
        for (auto* t : {_fablesTxt.get(), _shareTxt.get()})
            if (t) t->setWidth(t->width() * 1.2f);
    _toolsTxt = QLMTextField::create(childOf(_bottomBar, "HintTools_txt"), loc.getString("HOG_HINT_TOOLS"),
                                     {.size = 20, .hAlign = rt::HAlign::Center});
    if (auto replay = childOf(_bottomBar, "ReplayBtn")) {
        _replayBtn = std::make_unique<ui::QLMButton>(replay);
        _replayBtn->clickSFX = "INK_SPENT_SFX";
        _replayTxt = QLMTextField::create(childOf(replay, "Replay_txt"), loc.getString("HOG_REPLAY"),
                                          {.size = 24, .bold = true, .hAlign = rt::HAlign::Center});
        if (auto icon = childOf(replay, "ReplyIncIcon")) icon->setTouchable(false);
        _subs +=
            _replayBtn->addEventListener(AnimButtonEvent::BUTTON_CLICK, [this](rt::Event&) { onReplay(); });
    }
    if (auto b = childOf(_scoreCard, "FablesBtn")) {
        _fablesBtn = std::make_unique<ui::QLMButton>(b);
        _subs += _fablesBtn->addEventListener(AnimButtonEvent::BUTTON_CLICK,
                                              [this](rt::Event&) { onFablesButton(); });
    }
    if (auto icon = childOf(_scoreCard, "FablesIcon")) icon->setTouchable(false);
    if (auto b = childOf(_scoreCard, "ShareBtn")) {
        _shareBtn = std::make_unique<ui::QLMButton>(b);
        _subs +=
            _shareBtn->addEventListener(AnimButtonEvent::BUTTON_CLICK, [this](rt::Event&) { onShare(); });
    }
    // The row is given the plain close, which sends no ON_CLOSE, in contrast to onClose().
    _buyRow = std::make_unique<PowerupBuyRow>(*this, _bottomBar, [this] { QLMPopup::close(); });

    // The score starts large, centred on the card and a little below its place, as wide as the
    // card's plate allows; the bonus line and the skip hint stand under it, above the card's
    // buttons.
    auto* card = dynamic_cast<rt::DisplayObjectContainer*>(_scoreCard.get());
    float plateWidth = 0;
    if (auto plate = childOf(_scoreCard, "plate")) plateWidth = plate->width();
    // Twice the size at most, less where the text would pass 95% of the plate. A plate 400 wide
    // with a field of 250 gives 0.95 * 400 / 250 = 1.52; a field of 150 would allow 2.53 and is
    // held at 2. Without a plate the factor stays 2.
    float big = 2;
    if (plateWidth > 0 && _scoreTxt->width() > 0)
        big = std::min(big, 0.95f * plateWidth / _scoreTxt->width());
    rt::Point centre{cardMiddle(), 0};
    _scoreTxt->setScaleX(big);
    _scoreTxt->setScaleY(big);
    _scoreTxt->setX(centre.x - _scoreTxt->width() / 2);
    _scoreTxt->setY(_scoreHome.y + 20);
    std::string skipKey =
        ScreenNeighbours::instance().version() == "FACEBOOK" ? "CLICK_TO_SKIP" : "TAP_TO_SKIP";
    // These two fields have no holder in the symbol, so they get their size and place from the
    // enlarged score and are added to the card by hand.
    _bonusTxt = QLMTextField::create(nullptr, "", {.size = 30, .bold = true, .hAlign = rt::HAlign::Center});
    _bonusTxt->setSize(_scoreTxt->width(), 40);
    _bonusTxt->setPosition(_scoreTxt->x(), _scoreTxt->y() + _scoreTxt->height() + 4);
    _skipTxt =
        QLMTextField::create(nullptr, loc.getString(skipKey), {.size = 20, .hAlign = rt::HAlign::Center});
    _skipTxt->setSize(_scoreTxt->width(), 30);
    _skipTxt->setPosition(_bonusTxt->x(), _bonusTxt->y() + 40);
    if (card) {
        card->addChild(_bonusTxt);
        card->addChild(_skipTxt);
    }
    // Placed last, as it sits on top of the score's final large position.
    _titleTxt->setX(centre.x - _titleTxt->width() / 2);
    _titleTxt->setY(_scoreTxt->y() - _titleTxt->height() - 4);
    _titleTxt->setAlpha(0);
    _scoreTxt->setAlpha(0);
    _xpTxt = QLMTextField::create(childOf(_scoreCard, "Xp_txt"), "+" + std::to_string(_play.xp),
                                  {.size = 28, .bold = true});
    _goldTxt = QLMTextField::create(childOf(_scoreCard, "Gold_txt"), "+" + std::to_string(_play.gold),
                                    {.size = 28, .bold = true});
    _xpIcon = childOf(_scoreCard, "XP");
    _goldIcon = childOf(_scoreCard, "GoldCoins");
    _xpBurst = childOf(_scoreCard, "Xp_Burst");
    _goldBurst = childOf(_scoreCard, "Gold_Burst");
    // The crowns start from the scene's score before this play. The later setProgress() call with
    // the score after it makes the gain visible. Absolute values are taken on both sides, so a
    // stored -1200 counts as 1200.
    _crowns = std::make_unique<ui::Crowns>(_scoreCard, popups::components::crownSceneOf(_select.scene()),
                                           static_cast<long>(std::abs(_play.sceneScoreBefore)), false, true);
    _crowns->setVisible(false);
    show(_xpBurst, false);
    show(_goldBurst, false);
    if (auto& make = ScreenNeighbours::instance().hooks.leaderboard; make && _leaderboardPiece)
        _leaderboard =
            make(childOf(_leaderboardPiece, "LeaderboardPanel"), _select.scene(),
                 childOf(_leaderboardPiece, "LeaderboardCropAsset"),
                 childOf(_leaderboardPiece, "LeaderboardHeader"), _play.baseScore + _play.bonusScore);
    show(_scoreCard, false);
    show(_bottomBar, false);
}

// ---------------------------------------------------------------- the sequence

void HOGResultsScreen::bannerStage() {
    // The sequence must start once, whatever brings the screen here.
    if (_bannerStarted) return;
    _bannerStarted = true;
    fitBanner();
    if (auto guide = childOf(_banner, "template")) guide->setVisible(false);
    _hogWinTimer = std::make_unique<ExtendedTimer>(BANNER_MS, 1);
    _timerSubs +=
        _hogWinTimer->addEventListener(TimerEvent::TIMER_COMPLETE, [this](rt::Event&) { scoreStage(); });
    _hogWinTimer->start();
    // A tap ends the banner early. The timer is stopped so that it does not fire into the next
    // step, and scoreStage() also guards itself by its phase.
    armTap([this] {
        if (_hogWinTimer) _hogWinTimer->stop();
        scoreStage();
    });
    // The tint starts clear so that the banner stands over the bare scene; scoreStage() fades it
    // to half.
    if (auto& tint = ui::QLMPopupManager::instance().currentBackground()) tint->setAlpha(0);
    disableButtons();
    _sunBeams = tarnwick::ui::UiLibraries::create("GENERIC_POPUP", "SunBeamAnim");
    if (auto* box = container(); box && _sunBeams) {
        // Index 0 puts the beams behind the other pieces. Their place is the top middle of the
        // stage, converted into the popup's space because the popup may be scaled and moved.
        box->addChildAt(_sunBeams, 0);
        rt::Point top = asset()->globalToLocal({StageContext::stageWidth() / 2, 0});
        _sunBeams->setPosition(top.x, top.y);
        if (auto movie = std::dynamic_pointer_cast<rt::anim::Movie>(_sunBeams)) {
            movie->setLoop(true);
            movie->gotoAndPlay(0);
            StageContext::juggler().add(movie);
        }
    }
}

// Entered from the banner's timer or from a tap, whichever comes first. The phases are 0 for the
// banner, 1 for counting, 2 for the crowns, 3 for settling and experience, 4 for gold and 5 for
// the reveal, and a step returns early once its own phase has been reached.
void HOGResultsScreen::scoreStage() {
    if (_phase >= 1) return;
    _phase = 1;
    if (auto& tint = ui::QLMPopupManager::instance().currentBackground()) fade(tint, 0.5f, 1);
    removeTaps();
    if (_hogWinTimer) _hogWinTimer->stop();
    // After an early tap the banner jumps to its end pose. Frames count from 0, so a movie of 40
    // frames stops on 39.
    if (auto movie = std::dynamic_pointer_cast<rt::anim::Movie>(_banner))
        movie->gotoAndStop(movie->numFrames() - 1);
    if (_sunBeams)
        fade(_sunBeams, 0, 1, [this] {
            // The beams leave the juggler and the display list only after they have faded, so they
            // do not vanish in one frame.
            if (!_sunBeams) return;
            if (auto movie = std::dynamic_pointer_cast<rt::anim::Movie>(_sunBeams))
                StageContext::juggler().remove(movie.get());
            _sunBeams->removeFromParent(true);
            _sunBeams.reset();
        });
    // The order matters: the card goes up first, then the leaderboard above it, and the bottom bar
    // ends on top.
    toFront(_scoreCard);
    toFront(_leaderboardPiece);
    toFront(_bottomBar);
    fade(_sceneView, 1, 5);
    show(_scoreCard, true);
    for (auto& o : {_xpIcon, _goldIcon, childOf(_scoreCard, "FablesIcon"), childOf(_scoreCard, "ShareIcon")})
        show(o, true);
    for (auto* t : {_xpTxt.get(), _goldTxt.get(), _fablesTxt.get(), _shareTxt.get()})
        if (t) t->setVisible(true);
    // The amounts stand where the large score counts; they come in at their own steps.
    for (auto& o : {_xpIcon, _goldIcon}) show(o, true, 0.f);
    for (auto* t : {_xpTxt.get(), _goldTxt.get()})
        if (t) t->setAlpha(0);
    if (_shareBtn) _shareBtn->setVisible(false);
    if (_fablesBtn) _fablesBtn->setVisible(false);
    handleResize();
    fade(_titleTxt, 1, 0.25);
    fade(_scoreTxt, 1, 0.25, [this] {
        // A tap during the quarter second of fading has already moved the phase to 2, and a count
        // started then would overwrite the final score.
        if (_phase <= 1) startCount(false);
    });
    _glitter =
        ScreenParticles::make("HOG_FINISHED_SPARKLE_PARTICLE_XML", "HOG_FINISHED_SPARKLE_PARTICLE_IMG");
    if (_glitter) {
        if (auto* card = dynamic_cast<rt::DisplayObjectContainer*>(_scoreCard.get())) {
            // Index 0 puts the sparkle behind the card's contents. Its spread follows the enlarged
            // text: a variance of 100 at a score scale of 1.52 becomes 152.
            card->addChildAt(_glitter, 0);
            _glitter->setEmitterX(_scoreTxt->x() + _scoreTxt->width() / 2);
            _glitter->setEmitterY(_scoreTxt->y() + _scoreTxt->height() / 2);
            _glitter->setEmitterXVariance(_glitter->emitterXVariance() * _scoreTxt->scaleX());
            _glitter->setAlpha(0.5f);
            StageContext::juggler().add(_glitter);
            _glitter->start();
        }
    }
    armTap([this] { endCount(); });
}

// Used twice: first for the base score, then for the bonus. _score is not reset in between, so the
// second run climbs on from where the first ended. The previous timer's listeners are dropped
// before a new timer replaces it.
void HOGResultsScreen::startCount(bool bonus) {
    tarnwick::sound::SoundManager::instance().playSfx("SCORE_SUMMARY_TALLY", 0, 100);
    _timerSubs.clear();
    _scoreTimer = std::make_unique<ExtendedTimer>(COUNT_TICK_MS, COUNT_TICKS);
    _scoreTimer->makeUpTimerEvents = true;
    // The amount is converted before the division so that fractions survive. With 40 ticks, a
    // bonus of 30 would add 0.75 per tick, where whole numbers would add nothing.
    double step = static_cast<double>(bonus ? _play.bonusScore : _play.baseScore) / COUNT_TICKS;
    _timerSubs += _scoreTimer->addEventListener(TimerEvent::TIMER, [this, step, bonus](rt::Event&) {
        _score += step;
        showScore(_score);
        // The bonus line shows what is left to move into the score. With a base of 10000 and a
        // bonus of 500, a running score of 10200 leaves 300.
        if (bonus && _bonusTxt)
            _bonusTxt->setText(commas(static_cast<double>(_play.baseScore + _play.bonusScore) - _score));
    });
    _timerSubs += _scoreTimer->addEventListener(TimerEvent::TIMER_COMPLETE, [this, bonus](rt::Event&) {
        if (bonus)
            endCount();
        else
            onBaseCountEnd();
    });
    _scoreTimer->start();
}

void HOGResultsScreen::showScore(double value) {
    if (_scoreTxt) _scoreTxt->setText(commas(value));
}

// Bridges the two counts: the tally sound stops, the bonus line fades in over half a second, and
// startCount(true) starts the sound again. A bonus of 0 goes through the same steps.
void HOGResultsScreen::onBaseCountEnd() {
    removeTaps();
    stopTally();
    if (!_bonusTxt) return;
    _bonusTxt->setVisible(true);
    _bonusTxt->setAlpha(0);
    _bonusTxt->setText(
        Localization::instance().getString("HOG_BONUS", {{"bonusScore", std::to_string(_play.bonusScore)}}));
    fade(_bonusTxt, 1, 0.5, [this] {
        if (_phase <= 1) startCount(true);
    });
}

// Reached by a tap or by the end of the bonus count. Stopping the sound and dropping the taps
// comes before the phase test, so both happen even on a late second call.
void HOGResultsScreen::endCount() {
    removeTaps();
    stopTally();
    if (_phase >= 2) return;
    _phase = 2;
    // Writes the exact total, because a tap can cut the count short and the added fractions may
    // end slightly off a whole number.
    showScore(static_cast<double>(_play.baseScore + _play.bonusScore));
    _timerSubs.clear();
    if (_scoreTimer) _scoreTimer->stop();
    fade(_bonusTxt, 0, 0.5);
    // The crowns' resting place is saved before they are moved and scaled; settle() brings them
    // back to it.
    _crownsEndPosition = {_crowns->x(), _crowns->y()};
    _crowns->setVisible(true);
    _crowns->setAlpha(0);
    _crowns->setScale(CROWNS_FILL_SCALE);
    // The middle crown goes to the card's centre line, the row to where the bonus line was.
    if (auto middle = childOf(_scoreCard, "Crown3"); middle && _bonusTxt) {
        // Shifts the whole row by the distance between the card's centre and the middle crown.
        // With the centre at 300 and the crown at 260, the row moves by 40.
        _crowns->moveX(cardMiddle() - middle->x());
        _crowns->setY(_bonusTxt->y() + _bonusTxt->height() / 2);
    }
    // The crowns take no tween target here, so a tween without one runs a value from 0 to 1 and
    // hands it to them as alpha.
    auto t = tween(nullptr, 0.25, [this] { startCrownFill(); });
    ui::Crowns* crowns = _crowns.get();
    t->animate([] { return 0.f; }, [crowns](float a) { crowns->setAlpha(a); }, 1);
    StageContext::juggler().add(t);
    armTap([this] {
        // The completion listener goes first, otherwise the animation that is being cut short
        // could call settle() as well. The crowns are then set straight to the final score without
        // animation.
        _otherSubs.clear();
        _crowns->setProgress(popups::components::crownSceneOf(_select.scene()),
                             static_cast<long>(std::abs(_play.sceneScoreAfter)), false, true);
        settle();
    });
    if (_glitter) {
        _glitter->stop(false);
        StageContext::juggler().remove(_glitter.get());
        _glitter->removeFromParent(true);
        _glitter.reset();
    }
}

void HOGResultsScreen::startCrownFill() {
    // A tap during the crowns' fade-in has already settled them, and a fill started now would
    // replay what was skipped.
    if (_phase != 2 || !_crowns) return;
    // Subscribed before the fill starts, so that an animation with nothing to do cannot finish
    // unnoticed.
    _otherSubs +=
        _crowns->addEventListener(ui::Crowns::ANIMATIONS_COMPLETE, [this](rt::Event&) { settle(); });
    _crowns->setProgress(popups::components::crownSceneOf(_select.scene()),
                         static_cast<long>(std::abs(_play.sceneScoreAfter)), true, true);
}

// Runs once, from the end of the crown animation or from a tap. The score, title and crowns travel
// back to their places side by side in half a second, and the end of the crowns' move starts the
// rewards.
void HOGResultsScreen::settle() {
    removeTaps();
    if (_phase >= 3) return;
    _phase = 3;
    // A tap may have come in the middle of the fade-in, so the crowns are made fully opaque here.
    _crowns->setAlpha(1);
    _otherSubs.clear();
    if (_clearedEmitter) {
        _clearedEmitter->stop(false);
        auto life = _life.weak();
        // This listener goes into _otherSubs after the bag was cleared above; the other way round
        // it would be dropped at once and the emitter would stay on the juggler until disposal.
        _otherSubs += _clearedEmitter->addEventListener(rt::Event::COMPLETE, [this, life](rt::Event&) {
            if (!life || !_clearedEmitter) return;
            StageContext::juggler().remove(_clearedEmitter.get());
            _clearedEmitter->removeFromParent(true);
            _clearedEmitter.reset();
        });
    }
    auto score = tween(_scoreTxt, 0.5);
    rt::DisplayObject* s = _scoreTxt.get();
    score->animate(s, &rt::DisplayObject::x, &rt::DisplayObject::setX, _scoreHome.x);
    score->animate(s, &rt::DisplayObject::y, &rt::DisplayObject::setY, _scoreHome.y);
    score->animate(s, &rt::DisplayObject::scaleX, &rt::DisplayObject::setScaleX, 1);
    score->animate(s, &rt::DisplayObject::scaleY, &rt::DisplayObject::setScaleY, 1);
    StageContext::juggler().add(score);
    auto title = tween(_titleTxt, 0.5);
    rt::DisplayObject* ti = _titleTxt.get();
    title->animate(ti, &rt::DisplayObject::x, &rt::DisplayObject::setX, _titleHome.x);
    title->animate(ti, &rt::DisplayObject::y, &rt::DisplayObject::setY, _titleHome.y);
    // The title shrinks to half its scale on the way, while the score returns to scale 1.
    title->animate(ti, &rt::DisplayObject::scaleX, &rt::DisplayObject::setScaleX, 0.5f);
    title->animate(ti, &rt::DisplayObject::scaleY, &rt::DisplayObject::setScaleY, 0.5f);
    StageContext::juggler().add(title);
    if (_scoreBg) {
        show(_scoreBg, true, 0.f);
        fade(_scoreBg, 1, 0.5);
    }
    ui::Crowns* crowns = _crowns.get();
    float fromX = crowns->x(), fromY = crowns->y(), fromScale = crowns->scale();
    auto back = tween(nullptr, 0.5, [this] { experienceStep(); });
    // One value from 0 to 1 drives scale and position together, measured from the start values
    // captured here. A quarter of the way, a scale of 1.6 has become 1.6 - 0.6 * 0.25 = 1.45, and
    // an x going from 300 to 100 stands at 250.
    back->animate([] { return 0.f; },
                  [crowns, fromX, fromY, fromScale, to = _crownsEndPosition](float f) {
                      crowns->setScale(fromScale + (1 - fromScale) * f);
                      crowns->setX(fromX + (to.x - fromX) * f);
                      crowns->setY(fromY + (to.y - fromY) * f);
                  },
                  1);
    StageContext::juggler().add(back);
    fade(_skipTxt, 0, 0.25);
}

// Shows the amount at once, then flashes the burst: 0.2 seconds up, 1 second out, then on to gold.
// The phase stays 3 meanwhile. Without a burst piece there is nothing to wait for and gold follows
// directly.
void HOGResultsScreen::experienceStep() {
    show(_xpIcon, true, 1.f);
    if (_xpTxt) _xpTxt->setAlpha(1);
    show(_xpBurst, true, 0.f);
    armTap([this] { skipRewards(true); });
    if (!_xpBurst) {
        goldStep();
        return;
    }
    auto t = tween(_xpBurst, 0.2, [this] {
        tarnwick::sound::SoundManager::instance().playSfx("REWARD_XP");
        if (_phase >= 4) return;
        auto out = tween(_xpBurst, 1, [this] {
            removeTaps();
            if (_phase < 4) goldStep();
        });
        rt::DisplayObject* b = _xpBurst.get();
        out->animate(b, &rt::DisplayObject::alpha, &rt::DisplayObject::setAlpha, 0);
        // _xpTween points at whichever half of the flash is running, so that skipRewards() can
        // stop it.
        _xpTween = out;
        StageContext::juggler().add(out);
    });
    rt::DisplayObject* b = _xpBurst.get();
    t->animate(b, &rt::DisplayObject::alpha, &rt::DisplayObject::setAlpha, 1);
    _xpTween = t;
    StageContext::juggler().add(t);
}

// Same flash as for experience, but its end leads to reveal(). Setting phase 4 first keeps
// callbacks of the experience step from starting gold a second time.
void HOGResultsScreen::goldStep() {
    _phase = 4;
    if (_xpBurst) _xpBurst->setAlpha(0);
    show(_goldIcon, true, 1.f);
    if (_goldTxt) _goldTxt->setAlpha(1);
    show(_goldBurst, true, 0.f);
    armTap([this] { skipRewards(false); });
    if (!_goldBurst) {
        reveal();
        return;
    }
    auto t = tween(_goldBurst, 0.2, [this] {
        tarnwick::sound::SoundManager::instance().playSfx("REWARD_COINS");
        if (_phase >= 5) return;
        auto out = tween(_goldBurst, 1, [this] { reveal(); });
        rt::DisplayObject* b = _goldBurst.get();
        out->animate(b, &rt::DisplayObject::alpha, &rt::DisplayObject::setAlpha, 0);
        _goldTween = out;
        StageContext::juggler().add(out);
    });
    rt::DisplayObject* b = _goldBurst.get();
    t->animate(b, &rt::DisplayObject::alpha, &rt::DisplayObject::setAlpha, 1);
    _goldTween = t;
    StageContext::juggler().add(t);
}

// The flash tweens lose their completion handler as well as their place on the juggler, so neither
// can continue the sequence behind the skip. When the tap comes during the experience step the
// gold amount has not been shown yet, so it is put up here before the reveal.
void HOGResultsScreen::skipRewards(bool fromExperience) {
    for (auto* weak : {&_xpTween, &_goldTween})
        if (auto t = weak->lock()) {
            t->setOnComplete(nullptr);
            StageContext::juggler().remove(t.get());
        }
    show(_xpBurst, false);
    show(_goldBurst, false);
    if (fromExperience) {
        show(_goldIcon, true, 1.f);
        if (_goldTxt) _goldTxt->setAlpha(1);
    }
    removeTaps();
    reveal();
}

// Brings up the rest of the screen over one second. It can be reached from the gold flash, from a
// missing burst piece and from a tap, and the phase test lets the first of these through.
void HOGResultsScreen::reveal() {
    removeTaps();
    if (_phase >= 5) return;
    if (_xpBurst) _xpBurst->setAlpha(0);
    if (_goldBurst) _goldBurst->setAlpha(0);
    _phase = 5;
    auto fadeIn = [this](const std::shared_ptr<rt::DisplayObject>& o) {
        if (!o) return;
        o->setVisible(true);
        o->setAlpha(0);
        fade(o, 1, 1);
    };
    fadeIn(_leaderboardPiece);
    fadeIn(_bottomBar);
    if (auto icon = childOf(_scoreCard, "FablesIcon")) {
        icon->setTouchable(false);
        fadeIn(icon);
    }
    fadeIn(_fablesTxt);
    fadeIn(childOf(_scoreCard, "ShareIcon"));
    fadeIn(_shareTxt);
    // The buttons fade in while still disabled; they start to react in afterReveal().
    if (_shareBtn) fadeIn(_shareBtn->asset());
    if (_fablesBtn) fadeIn(_fablesBtn->asset());
    if (auto* bar = ui::QLMPopupManager::instance().currentTopBar()) fadeIn(bar->asset());
    if (_banner)
        fade(_banner, 0, 1, [this] {
            if (!_banner) return;
            if (auto movie = std::dynamic_pointer_cast<rt::anim::Movie>(_banner))
                StageContext::juggler().remove(movie.get());
            _banner->removeFromParent(true);
            _banner.reset();
            _bannerTxt.reset();
        });
    // Sent once per screen. A listener may dispose the screen, so that is tested before the last
    // fade is started.
    if (!_fxSent) {
        _fxSent = true;
        dispatchEventWith(ui::QLMPopupManager::POPUP_FX_COMPLETE);
    }
    if (isDisposed()) return;
    // The fade of the HUD strip also serves as the clock for afterReveal(). If no strip was passed
    // in, fade() calls it immediately, and the buttons come on while the other pieces are still
    // fading in.
    fade(_hudStrip, 0, 1, [this] { afterReveal(); });
}

void HOGResultsScreen::afterReveal() {
    _revealDone = true;
    enableButtons();
    auto& users = model::UserManager::instance();
    auto* user = users.user();
    if (!user) return;
    auto& hooks = ScreenNeighbours::instance().hooks;
    // The refill has precedence over the reminder, so one popup at most comes up here. The energy
    // is filled and the flag cleared even when no hook supplies a popup, and clearing it keeps the
    // refill from being granted again at the next results screen.
    if (users.showFreeEnergyRefillPopupOnHogClose) {
        users.updateUserEnergy(QLMConstants::ENERGY_MAX);
        users.showFreeEnergyRefillPopupOnHogClose = false;
        if (auto popup = hooks.freeRefill ? hooks.freeRefill() : nullptr)
            ui::QLMPopupManager::instance().showAtDeepest(popup);
    } else if (user->energy() < QLMConstants::SCENE_ENERGY_COST && user->platformRefillAvailable &&
               user->showCrossPlatformReminder) {
        if (auto popup = hooks.platformSwitchReminder ? hooks.platformSwitchReminder() : nullptr)
            ui::QLMPopupManager::instance().showAtDeepest(popup);
    }
}

// ---------------------------------------------------------------- actions

void HOGResultsScreen::onClose() {
    QLMPopup::close();
    dispatchEventWith(ON_CLOSE);
}

void HOGResultsScreen::onFablesButton() {
    onClose();
    auto& loader = tarnwick::loading::GlobalLoader::instance();
    // The handler captures nothing from this screen, which may be gone when loading completes. It
    // cancels itself first, so later loads do not open the map again.
    fablesWait() =
        loader.addEventListener(tarnwick::loading::AssetManagerEvent::LOADING_COMPLETE, [](rt::Event&) {
            fablesWait().cancel();
            ScreenNeighbours::instance().showRealmsMap();
        });
}

// Follows the entry screen's rule: enough local ink asks the server, too little brings up the
// out-of-ink overlay. A running guard timer swallows the tap.
void HOGResultsScreen::onReplay() {
    if (_refillTimer) return;
    auto* user = model::UserManager::instance().user();
    if (!user) return;
    const data::Scene& scene = _select.scene();
    if (user->energy() >= scene.energy) {
        // Stays disabled while the request is open. A plain failure enables it here; after a trip
        // to the ink list onStage() does so.
        if (_replayBtn) _replayBtn->disable();
        auto life = _life.weak();
        services::DatabaseService::instance().call(
            "startScene",
            [this, life](const rt::Value& result) {
                if (!life || isDisposed()) return;
                std::string code = services::DatabaseService::errorCodeOf(result);
                if (code == "NONE") {
                    QLMPopup::close();
                    tarnwick::sound::SoundManager::instance().stopSound(_select.scene().musicKey, true);
                    model::UserManager::instance().handleScenePlay(_select.scene());
                    dispatchEventWith(ON_REPLAY);
                } else if (code == "INSUFFICIENT_ENERGY") {
                    onAddPagesClick();
                } else if (_replayBtn) {
                    _replayBtn->enable();
                }
            },
            scene.internalID);
        return;
    }
    auto& make = ScreenNeighbours::instance().hooks.outOfInk;
    auto popup = make ? make(*this) : nullptr;
    if (!popup) return;
    auto life = _life.weak();
    // When the overlay closes, Replay is blocked for a short while. The listener is added before
    // the overlay is shown.
    _otherSubs +=
        popup->addEventListener(tarnwick::ui::AnimPopupEvent::POPUP_CLOSE, [this, life](rt::Event&) {
            if (life) startReplayGuard();
        });
    addOverlay(popup);
}

// The timer's existence is the lock: onReplay() returns while _refillTimer is set, and the timer's
// one tick clears it.
void HOGResultsScreen::startReplayGuard() {
    _refillTimer = std::make_unique<ExtendedTimer>(REPLAY_GUARD_MS, 1);
    auto life = _life.weak();
    _otherSubs += _refillTimer->addEventListener(TimerEvent::TIMER, [this, life](rt::Event&) {
        if (life) _refillTimer.reset();
    });
    _refillTimer->start();
}

void HOGResultsScreen::onShare() {
    auto* user = model::UserManager::instance().user();
    if (!user) return;
    // Without a linked social account the tap asks for a login instead, and nothing is posted.
    if (user->socialId.empty()) {
        model::GameNeighbours::instance().announce(model::GameNeighbours::FACEBOOK_LOGIN);
        return;
    }
    auto& loc = Localization::instance();
    // These names are the placeholders that the localized share texts can use. The score is the
    // play's total, base plus bonus, formatted as on the card.
    tarnwick::core::Props fill{{"username", user->displayName},
                               {"score", commas(static_cast<double>(_play.baseScore + _play.bonusScore))},
                               {"hog_title", _select.scene().display}};
    services::FacebookStreamPost post;
    post.title = loc.getString(_shareTitle, fill);
    post.message = _shareBody.empty() ? std::string() : loc.getString(_shareBody, fill);
    post.imageUrl = services::DatabaseService::iconImageUrl(_shareImage);
    services::FacebookService::instance().streamPublish(post);
}

// The list receives a shared pointer to this screen so it can show it again, which requires that
// the screen is owned by a shared_ptr. The pointer is handed over before the close.
void HOGResultsScreen::parkForList(PurchaseList list) {
    ScreenNeighbours::instance().showPurchaseList(
        list, std::dynamic_pointer_cast<ui::QLMPopup>(shared_from_this()));
    QLMPopup::close();
}

void HOGResultsScreen::onAddPagesClick() {
    parkForList(PurchaseList::Ink);
}

void HOGResultsScreen::onAddRosesClick() {
    parkForList(PurchaseList::Roses);
}

// Slots are fixed as on the entry screen: multiplier 0, swapper 1, magnifying glass 2.
void HOGResultsScreen::onMultiplierBuy() {
    _buyRow->buy(0);
}

void HOGResultsScreen::onSwapperBuy() {
    _buyRow->buy(1);
}

void HOGResultsScreen::onMagnifyingGlassBuy() {
    _buyRow->buy(2);
}

// ---------------------------------------------------------------- base hooks

// The strip over the screen is this screen's while it is the one shown: its buttons come on with
// the screen's own (the entry screen before it leaves them off when play starts).
ui::TopBarController* HOGResultsScreen::ownStrip() const {
    auto& popups = ui::QLMPopupManager::instance();
    return popups.currentPopup().get() == this ? popups.currentTopBar() : nullptr;
}

// May run before some buttons exist, hence the null tests. The strip is not touched here, whereas
// enableButtons() does switch it on while this screen is the one shown.
void HOGResultsScreen::disableButtons() {
    if (_buyRow) _buyRow->setEnabled(false);
    for (auto* b : {_shareBtn.get(), _replayBtn.get(), _fablesBtn.get()})
        if (b) b->disable();
    QLMPopup::disableButtons();
}

void HOGResultsScreen::enableButtons() {
    if (_buyRow) _buyRow->setEnabled(true);
    for (auto* b : {_shareBtn.get(), _replayBtn.get(), _fablesBtn.get()})
        if (b) b->enable();
    if (auto* bar = ownStrip()) bar->enableButtons();
    QLMPopup::enableButtons();
}

// This screen offers no button by name, so callers get null for whatever they ask.
tarnwick::ui::AnimButton* HOGResultsScreen::getButton(std::string_view) {
    return nullptr;
}

void HOGResultsScreen::fit() {
    if (_bottomBar) unstretchBar(*_bottomBar);
    if (_leaderboardPiece) unstretchUniform(*_leaderboardPiece, 1.3f);
    if (_scoreCard) unstretchUniform(*_scoreCard);
    // The emitter is not a child of the bottom bar, so it has to be moved after the bar whenever
    // that is refitted.
    if (_clearedEmitter && _bottomBar) _clearedEmitter->setPosition(_bottomBar->x(), _bottomBar->y());
    fitBanner();
}

// The banner's scale guide fills the stage's height with its own shape, centred on the stage,
// or its width where the stage is narrower than the guide. The screen itself may be stretched to
// the stage, so the banner undoes that stretch.
// The score card's vertical centre line, in the card's space.
float HOGResultsScreen::cardMiddle() const {
    // Measured from the plate's bounds and not its position, so it holds wherever the plate's
    // origin lies: bounds starting at -200 with a width of 500 give 50. Without a plate the card's
    // origin is taken as the middle.
    auto plate = childOf(_scoreCard, "plate");
    if (!plate) return 0;
    rt::Rect r = plate->getBounds(_scoreCard.get());
    return r.x + r.width / 2;
}

void HOGResultsScreen::fitBanner() {
    auto guide = childOf(_banner, "template");
    if (!_banner || !guide) return;
    // The scale is reset before measuring so that earlier fits do not build up. The guide is
    // measured in the banner's own space, and the early return below keeps zero sizes and scales
    // out of the divisions.
    _banner->setScaleX(1);
    _banner->setScaleY(1);
    rt::Rect g = guide->getBounds(_banner.get());
    auto [sx, sy] = ancestorScale(*_banner);
    if (g.width <= 0 || g.height <= 0 || sx <= 0 || sy <= 0) return;
    // The smaller ratio wins, so the whole guide stays visible. A stage of 1024 x 768 and a guide
    // of 1000 x 600 give 1.024 across and 1.28 down, so 1.024 is used; if the ancestors already
    // scale by 1.2, the banner gets 1.024 / 1.2, about 0.853.
    float onStage = std::min(StageContext::stageHeight() / g.height, StageContext::stageWidth() / g.width);
    _banner->setScaleX(onStage / sx);
    _banner->setScaleY(onStage / sy);
    // The guide's centre on the screen's centre.
    _banner->setX(DESIGN_WIDTH / 2 - (g.x + g.width / 2) * _banner->scaleX());
    _banner->setY(DESIGN_HEIGHT / 2 - (g.y + g.height / 2) * _banner->scaleY());
}

void HOGResultsScreen::handleResize() {
    QLMPopup::handleResize();
    // The base class may rescale the popup, so the pieces are fitted after it, and not at all once
    // the screen is disposed.
    if (!isDisposed()) fit();
}

// Ends the token and drops the listeners before anything is torn down, so no step of the sequence
// can run on half-removed pieces. The base class comes last, since the steps above still use the
// screen's pieces.
void HOGResultsScreen::onDispose() {
    if (isDisposed()) return;
    _life.end();
    _timerSubs.clear();
    _tapSubs.clear();
    _stripSubs.clear();
    _otherSubs.clear();
    stopTally();
    auto& juggler = StageContext::juggler();
    // Tweens that finished earlier have expired and are skipped. The rest lose their handler
    // first, so removing them cannot trigger a next step.
    for (auto& weak : _tweens)
        if (auto t = weak.lock()) {
            t->setOnComplete(nullptr);
            juggler.remove(t.get());
        }
    _tweens.clear();
    _hogWinTimer.reset();
    _scoreTimer.reset();
    _refillTimer.reset();
    if (_leaderboard) _leaderboard->dispose();
    _leaderboard.reset();
    _subs.clear();
    for (auto* b : {&_shareBtn, &_replayBtn, &_fablesBtn})
        if (*b) {
            (*b)->dispose();
            b->reset();
        }
    if (_buyRow) _buyRow->dispose();
    if (_crowns) _crowns->dispose();
    _crowns.reset();
    // The loops go over the members' addresses, so that the reset clears the member itself and not
    // a copy.
    for (auto* p : {&_glitter, &_clearedEmitter})
        if (*p) {
            juggler.remove(p->get());
            (*p)->removeFromParent(true);
            p->reset();
        }
    for (auto* m : {&_banner, &_sunBeams})
        if (auto movie = std::dynamic_pointer_cast<rt::anim::Movie>(*m)) juggler.remove(movie.get());
    // The name field sits in the strip, outside this screen's own display tree, so it has to be
    // removed separately.
    if (_nameTxt) _nameTxt->removeFromParent(true);
    _nameTxt.reset();
    _sceneView.reset();
    _hudStrip.reset();
    QLMPopup::onDispose();
}

}  // namespace qlm::hog
