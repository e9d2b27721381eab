/*
 * Builds the panel and wires it to four sources of change: player stats, closing popups, the quest
 * bus and the stage's touches. Stat changes and closed popups end in refreshNotifyIcon, which
 * recounts the badge and picks the waiting face, while quest events decide whether the reward flag
 * slides out. The face cycle, the flag and the arrow timer run on their own between those events,
 * so a non-null _charTween or _rewardsTween marks a cycle in progress and blocks a second one.
 * Their completion callbacks test the _life token, which onDispose ends before it releases
 * anything else.
 */
#include "qlm/iso/IsoHUDTopLeft.h"

#include <algorithm>
#include <cctype>

#include "com/tarnwick/conf/PellSettings.h"
#include "com/tarnwick/quest/QuestDispatcher.h"
#include "com/tarnwick/quest/QuestEvents.h"
#include "com/tarnwick/sound/SoundManager.h"
#include "com/tarnwick/ui/AnimPopup.h"
#include "com/tarnwick/ui/StageContext.h"
#include "com/tarnwick/utils/ExtendedTimer.h"
#include "com/tarnwick/utils/Localization.h"
#include "qlm/RootLoadingScreen.h"
#include "qlm/events/UserStatChangeEvent.h"
#include "qlm/iso/IsoHUD.h"
#include "qlm/iso/IsoHUDEvent.h"
#include "qlm/iso/IsoHUDNeighbours.h"
#include "qlm/model/UserManager.h"
#include "qlm/popups/ExplanationPopups.h"
#include "qlm/popups/ScreenNeighbours.h"
#include "qlm/quest/QLMQuestAction.h"
#include "qlm/quest/QLMQuestEngine.h"
#include "qlm/ui/PagesProgressBar.h"
#include "qlm/ui/QLMPopupManager.h"
#include "qlm/ui/ScaledTextButton.h"
#include "runtime/anim/Movie.h"
#include "runtime/display/Stage.h"
#include "runtime/events/TouchEvent.h"
#include "runtime/tween/Juggler.h"
#include "runtime/tween/Tween.h"

namespace qlm::iso {

using tarnwick::quest::AbstractAction;
using tarnwick::quest::ActionEvent;
using tarnwick::quest::QuestDispatcher;
using tarnwick::ui::AnimButtonEvent;
using tarnwick::utils::ExtendedTimer;
using tarnwick::utils::TimerEvent;

namespace {
constexpr std::string_view FLAG_ENTER = "COLLECT_REWARD_FLAG_ENTER";
constexpr std::string_view FLAG_EXIT = "COLLECT_REWARD_FLAG_EXIT";

rt::Juggler& juggler() {
    return tarnwick::ui::StageContext::juggler();
}
// Looks only at the quest's direct children, by id, so a task nested deeper is not found. An
// action that is not a QuestAction owns nothing, and null children are skipped.
bool ownsTask(const AbstractAction& action, const std::string& id) {
    auto* quest = dynamic_cast<const tarnwick::quest::QuestAction*>(&action);
    if (!quest) return false;
    const auto& tasks = quest->children();
    return std::any_of(tasks.begin(), tasks.end(), [&](const auto& t) { return t && t->id() == id; });
}
}  // namespace

IsoHUDTopLeft::IsoHUDTopLeft() : IsoHUDBar(art("TopLeft"), {0, 0}, {0, 0}) {
    _asset = fluid()->getChildAt(0);
    // The reference cast throws std::bad_cast if the art's first child is not a container; the
    // hint arrow is added to this panel further down.
    auto& panel = dynamic_cast<rt::DisplayObjectContainer&>(*_asset);

    // Inside the constructor this local hides the figure() function that refresh uses to turn an
    // amount into text. The coin text starts empty and stays so until the first refresh, which the
    // constructor does not call.
    ui::QLMTextField::Style figure;
    figure.size = 24;
    figure.bold = true;
    figure.vAlign = rt::VAlign::Center;
    _coinsTxt = ui::QLMTextField::create(part(panel, "Gold_txt"), "", figure);
    _coinsTxt->setAutoScale(false);

    _pagesProgressBar =
        std::make_unique<ui::PagesProgressBar>(part(panel, "ProgressBar"), part(panel, "InkText"));
    // The ink text moves up by a quarter of its height, so a 24-high text at y 40 ends at 34. The
    // timer text then copies that new y, which is why it is placed second.
    if (const auto& ink = _pagesProgressBar->progressText()) {
        ink->setY(ink->y() - ink->height() / 4);
        if (const auto& timer = _pagesProgressBar->timerText()) timer->setY(ink->y());
    }

    _addPagesBtn = std::make_unique<ui::QLMButton>(part(panel, "AddEnergy"));
    _addPagesTxt = label(part(panel, "AddEnergy_txt"), "UI_GET_MORE", 18);
    showOnHover(*_addPagesBtn, _addPagesTxt);
    _subs += _addPagesBtn->addEventListener(AnimButtonEvent::BUTTON_CLICK, [](rt::Event&) {
        popups::ScreenNeighbours::instance().showPurchaseList(popups::PurchaseList::Ink, nullptr);
    });
    _addGoldBtn = std::make_unique<ui::QLMButton>(part(panel, "AddGold"));
    _addGoldTxt = label(part(panel, "AddGold_txt"), "UI_GET_MORE", 18);
    showOnHover(*_addGoldBtn, _addGoldTxt);
    _subs += _addGoldBtn->addEventListener(AnimButtonEvent::BUTTON_CLICK, [](rt::Event&) {
        popups::ScreenNeighbours::instance().showPurchaseList(popups::PurchaseList::Gold, nullptr);
    });
    _gold = part(panel, "Icon Gold Coins");
    _ink = part(panel, "Inkwell Full");
    addIconHandlers();

    // The quest book, its label and its faces.
    auto questArt = part(panel, "QuestIcon");
    questArt->setScaleX(questArt->scaleX() * QUEST_SCALE_FACTOR);
    questArt->setScaleY(questArt->scaleY() * QUEST_SCALE_FACTOR);
    questArt->setX(questArt->x() + 48);
    _questBtn = std::make_unique<ui::QLMButton>(questArt);
    _questBtnTxt = label(part(panel, "Quest_txt"), "QUESTS_QUESTS", 20);
    _questBtnTxt->setScaleX(QUEST_SCALE_FACTOR);
    _questBtnTxt->setScaleY(QUEST_SCALE_FACTOR);
    _questBtnTxt->setX(_questBtnTxt->x() + QUEST_TXT_OFFSET_X);
    _questBtnTxt->setY(_questBtnTxt->y() + QUEST_TXT_OFFSET_Y);
    showOnHover(*_questBtn, _questBtnTxt);
    // The loop also hides "quest_book", because its name contains "quest_" too. The book therefore
    // has to be shown again after the loop, not before it.
    if (auto* faces = dynamic_cast<rt::DisplayObjectContainer*>(questArt.get()))
        for (int i = 0; i < faces->numChildren(); ++i)
            if (const auto& face = faces->getChildAt(i); face->name().find("quest_") != std::string::npos)
                face->setVisible(false);
    _book = part(*questArt, "quest_book");
    _book->setVisible(true);
    _subs +=
        _questBtn->addEventListener(AnimButtonEvent::BUTTON_CLICK, [this](rt::Event&) { questSelected(); });

    // The badge.
    _unreadQuestsNotify = part(panel, "NotificationIcon");
    _unreadQuestsNotify->setX(_unreadQuestsNotify->x() + 50);
    _unreadQuestsNotify->setY(_unreadQuestsNotify->y() + 50);
    _unreadQuestsNotify->setVisible(false);

    // The collect-reward flag.
    _collectRewardPopout = part(panel, "Quest_reward");
    // This is the x of the flag when it is fully out, and the hidden place lies one flag width to
    // its left. The width is read after scaling: art at x 100 with a scaled width of 300 gives 210
    // out and -90 hidden. Reading the width before the scale would leave part of the flag showing.
    _collectRewardStartingX = _collectRewardPopout->x() + COLLECT_REWARD_OFFSET_X;
    _collectRewardPopout->setScaleX(QUEST_SCALE_FACTOR);
    _collectRewardPopout->setScaleY(QUEST_SCALE_FACTOR);
    _collectRewardPopout->setX(_collectRewardStartingX - _collectRewardPopout->width());
    _collectRewardPopout->setY(_collectRewardPopout->y() + COLLECT_REWARD_OFFSET_Y);
    _collectRewardPopoutButton = std::make_unique<ui::ScaledTextButton>(
        _collectRewardPopout, tarnwick::utils::Localization::instance().getString("COLLECT_REWARD"), 17.0f);
    // The label is fitted into the flag by shares of its first size, so width and height are saved
    // before setSize changes them. A 200 by 100 label moves right by 43 and down by 62 and becomes
    // 120 by 30.
    if (const auto& text = _collectRewardPopoutButton->btnText()) {
        float w = text->width(), h = text->height();
        text->setPosition(text->x() + w * 0.2f + 3, text->y() + h * 0.35f + 27);
        text->setSize(w * 0.6f, h * 0.3f);
    }
    _subs += _collectRewardPopoutButton->addEventListener(AnimButtonEvent::BUTTON_CLICK,
                                                          [this](rt::Event&) { questSelected(); });
    // The clip is computed from the flag's bounds, so this call must follow the scaling and
    // placing above.
    sizeRewardClipRect();

    // The idle hint arrow.
    _hintArrow = art("HintArrowAnim");
    // Index 0 puts the arrow behind the panel's other children. It stays hidden and stopped until
    // onArrowTimer plays it.
    panel.addChildAt(_hintArrow, 0);
    _hintArrow->setPosition(HINT_OFFSET_X, HINT_OFFSET_Y);
    _hintArrow->setVisible(false);
    if (auto* movie = dynamic_cast<rt::anim::Movie*>(_hintArrow.get())) movie->stop();
    // Creating the timer does not start it. The countdown begins with a refresh, the end of a
    // touch, the closing of the loading screen or the flag's return.
    _arrowTimer = std::make_unique<ExtendedTimer>(INITIAL_ARROW_DELAY, 1);
    _timerSubs +=
        _arrowTimer->addEventListener(TimerEvent::TIMER_COMPLETE, [this](rt::Event&) { onArrowTimer(); });

    auto& users = model::UserManager::instance();
    _subs +=
        users.addEventListener(events::UserStatChangeEvent::GOLD_CHANGE, [this](rt::Event&) { refresh(); });
    _subs += ui::QLMPopupManager::instance().addEventListener(tarnwick::ui::AnimPopupEvent::POPUP_CLOSE,
                                                              [this](rt::Event&) { refreshNotifyIcon(); });
    // The quest bus outlives the bar: its listeners are subscriptions that dispose clears first.
    auto& bus = QuestDispatcher::instance();
    _subs +=
        bus.addEventListener(ActionEvent::ACTION_COMPLETE, [this](rt::Event& e) { onActionComplete(e); });
    _subs += bus.addEventListener(quest::QLMQuestEvent::PURCHASE_QUEST,
                                  [this](rt::Event& e) { onPurchaseQuest(e); });
    if (auto* loading = IsoHUDNeighbours::instance().loadingScreen()) {
        _subs += loading->addEventListener(RootLoadingScreen::LOAD_SCREEN_OPENED,
                                           [this](rt::Event&) { _playSound = false; });
        // Quest events that arrive during a scene are ignored by onActionComplete, so the closing
        // loading screen asks the engine directly whether a quest is ready. _playSound is set back
        // first, so the flag's sound can be heard on this very slide.
        _subs += loading->addEventListener(RootLoadingScreen::LOAD_SCREEN_CLOSED, [this](rt::Event&) {
            _playSound = true;
            startArrowTimer();
            auto* engine = IsoHUDNeighbours::instance().questEngine();
            if (!IsoHUDNeighbours::instance().sceneRunning() && engine && engine->getNumReadyToComplete() > 0)
                tryPlayRewardTween();
        });
    }
    if (auto* stage = tarnwick::ui::StageContext::stage())
        _stageTouch =
            stage->addEventListener(rt::TouchEvent::TOUCH, [this](rt::Event& e) { onStageTouch(e); });
    refreshNotifyIcon();
}

IsoHUDTopLeft::~IsoHUDTopLeft() = default;

// The base bar's entry point for new player data, also run on each gold change. Without a user the
// coin text shows the figure for 0. It also starts the arrow timer.
void IsoHUDTopLeft::refresh() {
    if (isDisposed()) return;
    const auto* user = model::UserManager::instance().user();
    _coinsTxt->setText(figure(user ? user->gameCurrency : 0));
    if (_pagesProgressBar) _pagesProgressBar->refresh();
    startArrowTimer();
    refreshNotifyIcon();
}

// Recounts the badge and chooses the face that alternates with the book. Two intros waiting and
// one quest ready give a badge of 3. Without an engine it returns early and leaves the badge as it
// was, which after construction means hidden.
void IsoHUDTopLeft::refreshNotifyIcon() {
    auto* engine = IsoHUDNeighbours::instance().questEngine();
    if (!engine || isDisposed()) return;
    int count = engine->getNumIntrosWaiting() + engine->getNumReadyToComplete();
    auto& badge = dynamic_cast<rt::DisplayObjectContainer&>(*_unreadQuestsNotify);
    // The number is a new text field at each call, so the former one must go first or the figures
    // would pile up. Removing it before getBounds also keeps the old text out of the measured box.
    if (_unreadQuestsNotifyText) _unreadQuestsNotifyText->removeFromParent(true);
    ui::QLMTextField::Style style;
    style.size = 22;
    style.bold = true;
    style.heavyDropShadow = true;
    style.hAlign = rt::HAlign::Center;
    style.vAlign = rt::VAlign::Center;
    _unreadQuestsNotifyText = ui::QLMTextField::create(nullptr, std::to_string(count), style);
    rt::Rect box = badge.getBounds(&badge);
    _unreadQuestsNotifyText->setSize(box.width, box.height);
    _unreadQuestsNotifyText->setPivotX(box.width / 2);
    // The pivot centres the text on the badge's origin, and the extra 4 lifts it slightly: a 40 by
    // 40 box gets the pivot (20, 24), so its centre lies 4 above the origin.
    _unreadQuestsNotifyText->setPivotY(box.height / 2 + 4);
    _unreadQuestsNotifyText->setTouchable(false);
    _unreadQuestsNotifyText->setPosition(0, 0);
    badge.addChild(_unreadQuestsNotifyText);
    auto hud = IsoHUDNeighbours::instance().hud();
    // A count of 0 hides the badge, and so does a visit to a friend. When there is no HUD yet, the
    // player counts as being at home.
    _unreadQuestsNotify->setVisible(count > 0 && (!hud || hud->mode() != IsoHUD::VISIT_MODE));

    // No waiting character means "book". Any other name is lowered to match the art, so "Fox"
    // looks for "quest_fox". The conversion goes through unsigned char because tolower is
    // undefined for negative values other than EOF.
    std::string name = engine->getCurrentCharacter().value_or("book");
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    if (name == "book") {
        _character.reset();
    } else {
        _character = findChild(*_questBtn->asset(), "quest_" + name);
        // If another face is still in its cycle this call does nothing; endCharCycle compares the
        // two faces and starts the new one then.
        startCharTween();
    }
}

void IsoHUDTopLeft::startCharTween() {
    if (!_character || _charTween) return;
    // The running face is remembered apart from _character, which refreshNotifyIcon may change or
    // clear during the cycle.
    _fadingCharacter = _character;
    auto face = _fadingCharacter;
    // Alpha goes to 0 before the face is made visible, so it does not flash at full strength for a
    // moment.
    face->setAlpha(0);
    face->setVisible(true);
    std::weak_ptr<rt::DisplayObject> weakBook = _book, weakFace = face;
    // The book's alpha mirrors the face's, so a face at 0.25 leaves the book at 0.75. Both are
    // held weakly, so this callback does not keep either alive by itself.
    auto follow = [weakBook, weakFace] {
        auto b = weakBook.lock();
        auto f = weakFace.lock();
        if (b && f) b->setAlpha(1 - f->alpha());
    };
    auto in = std::make_shared<rt::Tween>(face, FACE_FADE_SECONDS);
    in->animate(face.get(), &rt::DisplayObject::alpha, &rt::DisplayObject::setAlpha, 1);
    auto out = std::make_shared<rt::Tween>(face, FACE_FADE_SECONDS);
    out->setDelay(FACE_HOLD_SECONDS);
    out->animate(face.get(), &rt::DisplayObject::alpha, &rt::DisplayObject::setAlpha, 0);
    // Animating from 0 to 0 changes nothing on screen; this tween is a pause whose completion
    // closes the cycle.
    auto hold = std::make_shared<rt::Tween>(face, FACE_HOLD_SECONDS);
    hold->animate(face.get(), &rt::DisplayObject::alpha, &rt::DisplayObject::setAlpha, 0);
    for (const auto& t : {in, out, hold}) t->setOnUpdate(follow);
    auto alive = _life.weak();
    hold->setOnComplete([this, alive] {
        if (alive) endCharCycle();
    });
    out->setNextTween(hold);
    in->setNextTween(out);
    _charTween = in;
    juggler().add(in);
}

// Decides what follows a finished cycle. The same face repeats; a changed one is hidden before its
// successor starts; with nobody waiting the book returns to full alpha. The marks are cleared
// first, because startCharTween refuses to run while _charTween is set.
void IsoHUDTopLeft::endCharCycle() {
    auto faded = std::move(_fadingCharacter);
    _charTween.reset();
    if (faded && faded == _character) {
        startCharTween();
        return;
    }
    if (faded) faded->setVisible(false);
    if (_character)
        startCharTween();
    else if (_book)
        _book->setAlpha(1);
}

// Sets the clip rectangle from the flag's bounds, measured against its stage when it has one. The
// width comes to the flag's width plus 400 * (uiScale - 1): a 300-wide flag gets 300 at scale 1
// and 500 at scale 1.5. A flag that is off stage first loses its old clip, and keeps none if there
// is no stage at all.
void IsoHUDTopLeft::sizeRewardClipRect() {
    auto* flag = dynamic_cast<rt::DisplayObjectContainer*>(_collectRewardPopout.get());
    if (!flag || !flag->stage()) {
        if (flag) flag->setClipRect(std::nullopt);
        if (!flag || !tarnwick::ui::StageContext::stage()) return;
    }
    const rt::DisplayObject* space = flag->stage();
    rt::Rect r = space ? flag->getBounds(space) : flag->getBounds(nullptr);
    double ui = tarnwick::conf::PellSettings::uiScale;
    float left = r.x + 400;
    float right = r.x + r.width + static_cast<float>(400 * ui);
    flag->setClipRect(rt::Rect{left, r.y, right - left, r.height * 2});
}

// Stays silent while the loading screen is open, during a scene, or when the same sound is already
// playing, so repeated triggers do not overlap it.
void IsoHUDTopLeft::playFlagSound(const std::string& key) const {
    auto& sounds = tarnwick::sound::SoundManager::instance();
    if (_playSound && !sounds.isPlaying(key) && !IsoHUDNeighbours::instance().sceneRunning())
        sounds.playSfx(key);
}

// _rewardsTween is kept after the slide ends, so it means "the flag is out" and not merely
// "moving". Further finished quests then leave the flag where it is until questSelected brings it
// back. The arrow timer stops so that the hint does not compete with the flag.
void IsoHUDTopLeft::tryPlayRewardTween() {
    if (_rewardsTween || isDisposed()) return;
    playFlagSound(std::string(FLAG_ENTER));
    _rewardsTween = std::make_shared<rt::Tween>(_collectRewardPopout, FLAG_SECONDS);
    _rewardsTween->animate(_collectRewardPopout.get(), &rt::DisplayObject::x, &rt::DisplayObject::setX,
                           _collectRewardStartingX);
    juggler().add(_rewardsTween);
    if (_arrowTimer) _arrowTimer->stop();
}

// Shared by the book and the flag. The click event is sent whether or not the flag was out; only
// the slide back depends on it.
void IsoHUDTopLeft::questSelected() {
    if (_rewardsTween) {
        auto back = std::make_shared<rt::Tween>(_collectRewardPopout, FLAG_SECONDS);
        back->animate(_collectRewardPopout.get(), &rt::DisplayObject::x, &rt::DisplayObject::setX,
                      _collectRewardStartingX - _collectRewardPopout->width());
        auto alive = _life.weak();
        back->setOnComplete([this, alive] {
            if (!alive) return;
            playFlagSound(std::string(FLAG_EXIT));
            _rewardsTween.reset();
            startArrowTimer();
        });
        // The returning tween takes the place of the outgoing one, so tryPlayRewardTween stays
        // blocked until the flag is back in and the callback clears the member.
        _rewardsTween = back;
        juggler().add(back);
    }
    IsoHUDEvent click(std::string(IsoHUDEvent::QUEST_CLICK), true);
    if (asset()) asset()->dispatchEvent(click);
}

// Compares by identity, not by id. An expired entry locks to null and so matches no live quest.
bool IsoHUDTopLeft::collected(const AbstractAction* quest) const {
    return std::any_of(_questsThatHaveBeenCollected.begin(), _questsThatHaveBeenCollected.end(),
                       [quest](const auto& w) { return w.lock().get() == quest; });
}

// A finished task leads to the flag only if it belongs to an enabled quest whose intro has been
// seen and which has no active actions left. The first such quest settles the matter: if it is
// already in the list, the method returns without looking further.
void IsoHUDTopLeft::onActionComplete(rt::Event& e) {
    auto* event = dynamic_cast<ActionEvent*>(&e);
    auto* engine = IsoHUDNeighbours::instance().questEngine();
    if (!event || !event->action || !engine || IsoHUDNeighbours::instance().sceneRunning()) return;
    const std::string id = event->action->id();
    for (const auto& q : engine->enabledQuests()) {
        auto* quest = dynamic_cast<quest::QLMQuestAction*>(q.get());
        if (!quest || !ownsTask(*quest, id) || !quest->hasIntroBeenSeen() || quest->hasActiveActions())
            continue;
        if (collected(quest)) return;
        tryPlayRewardTween();
        // Entries are weak, so the list does not keep quests alive; dead ones are dropped here
        // before the list grows.
        std::erase_if(_questsThatHaveBeenCollected, [](const auto& w) { return w.expired(); });
        _questsThatHaveBeenCollected.push_back(q);
        return;
    }
}

// Marks the quest that owns the purchased task as already collected without moving the flag. This
// holds the flag back only if it runs before the ACTION_COMPLETE that finishes the quest, since
// onActionComplete checks the list at that moment.
void IsoHUDTopLeft::onPurchaseQuest(rt::Event& e) {
    auto* event = dynamic_cast<quest::QLMQuestEvent*>(&e);
    auto* engine = IsoHUDNeighbours::instance().questEngine();
    if (!event || !event->action || !engine) return;
    for (const auto& q : engine->enabledQuests()) {
        if (!q || !ownsTask(*q, event->action->id())) continue;
        if (!collected(q.get())) _questsThatHaveBeenCollected.push_back(q);
        return;
    }
}

void IsoHUDTopLeft::startArrowTimer() {
    if (_arrowTimer) _arrowTimer->start();
}

// A press halts the countdown and a release starts it from the beginning, so the hint does not
// come up while a finger is held down.
void IsoHUDTopLeft::onStageTouch(rt::Event& e) {
    auto& event = static_cast<rt::TouchEvent&>(e);
    if (!_arrowTimer) return;
    for (const auto& touch : event.touches()) {
        if (touch.phase() == rt::TouchPhase::Began) {
            _arrowTimer->stop();
        } else if (touch.phase() == rt::TouchPhase::Ended) {
            _arrowTimer->reset();
            _arrowTimer->start();
        }
    }
}

void IsoHUDTopLeft::onArrowTimer() {
    const auto* user = model::UserManager::instance().user();
    // Returning here leaves the timer stopped. The next countdown comes from startArrowTimer or
    // the end of a touch, not from this method.
    if (ui::QLMPopupManager::instance().currentPopup() || !user || !user->tutorialComplete) return;
    _hintArrow->setVisible(true);
    if (auto* movie = dynamic_cast<rt::anim::Movie*>(_hintArrow.get())) {
        // The movie plays once from its first frame at each hint.
        movie->setLoop(false);
        movie->gotoAndPlay(0);
    }
    _arrowTimer->setDelay(SECONDARY_ARROW_DELAY);
    _arrowTimer->start();
}

// Only the start of a touch on the icon counts; moves and releases arrive through the same
// listener and are ignored.
void IsoHUDTopLeft::iconTouch(rt::Event& e, bool gold) {
    auto& event = static_cast<rt::TouchEvent&>(e);
    if (!event.getTouch(gold ? _gold.get() : _ink.get(), rt::TouchPhase::Began)) return;
    if (gold)
        ui::QLMPopupManager::instance().showPopup(std::make_shared<popups::CurrencyExplanationPopup>());
    else
        ui::QLMPopupManager::instance().showPopup(std::make_shared<popups::InkExplanationPopup>());
}

// The active() test lets enableButtons be called repeatedly without adding a second handler to an
// icon.
void IsoHUDTopLeft::addIconHandlers() {
    if (_gold && !_goldTouch.active())
        _goldTouch =
            _gold->addEventListener(rt::TouchEvent::TOUCH, [this](rt::Event& e) { iconTouch(e, true); });
    if (_ink && !_inkTouch.active())
        _inkTouch =
            _ink->addEventListener(rt::TouchEvent::TOUCH, [this](rt::Event& e) { iconTouch(e, false); });
}

void IsoHUDTopLeft::enableButtons() {
    for (auto* b : {_addGoldBtn.get(), _addPagesBtn.get(), _questBtn.get()})
        if (b) b->enable();
    addIconHandlers();
}

// The icons are not buttons, so they are switched off by cancelling their touch subscriptions,
// which addIconHandlers later renews. The reward flag is not affected.
void IsoHUDTopLeft::disableButtons() {
    for (auto* b : {_addGoldBtn.get(), _addPagesBtn.get(), _questBtn.get()})
        if (b) b->disable();
    _goldTouch.cancel();
    _inkTouch.cancel();
}

std::shared_ptr<rt::DisplayObject> IsoHUDTopLeft::getButton(const std::string& name) const {
    if (name == "questBtn" && _questBtn) return _questBtn->asset();
    return nullptr;
}

void IsoHUDTopLeft::setQuestVisibility(bool visible) {
    if (_questBtn && _questBtn->asset()) _questBtn->asset()->setVisible(visible);
    refreshNotifyIcon();
}

// The token ends and the subscriptions go first, so no event or completed tween reaches members
// that are being released. Both refresh methods also test isDisposed.
void IsoHUDTopLeft::onDispose() {
    _life.end();
    _subs.clear();
    _stageTouch.cancel();
    _goldTouch.cancel();
    _inkTouch.cancel();
    _timerSubs.clear();
    _arrowTimer.reset();
    // The face cycle is rewound and dropped before its reference goes. The flag's tween is merely
    // released; should its slide back still complete, the callback returns at once because the
    // token has ended.
    if (_charTween) _charTween->rewindAndDrop();
    _charTween.reset();
    _rewardsTween.reset();
    if (_hintArrow) _hintArrow->removeFromParent(true);
    _hintArrow.reset();
    if (_pagesProgressBar) _pagesProgressBar->dispose();
    _pagesProgressBar.reset();
    for (auto* b : {&_addPagesBtn, &_addGoldBtn, &_questBtn}) {
        if (*b) (*b)->disposeButtonButNotAsset();
        b->reset();
    }
    if (_collectRewardPopoutButton) _collectRewardPopoutButton->disposeButtonButNotAsset();
    _collectRewardPopoutButton.reset();
    for (auto* t : {&_coinsTxt, &_unreadQuestsNotifyText}) {
        if (*t) (*t)->removeFromParent(true);
        t->reset();
    }
    _asset.reset();
    // The base class comes last, after the buttons and texts that sit on its art have let go of
    // it.
    IsoHUDBar::onDispose();
}

}  // namespace qlm::iso
