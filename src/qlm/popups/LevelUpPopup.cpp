/*
 * Plays a celebration in two phases. The constructor reports the new level, parks the movies at
 * their first frame and lays out the texts; the first arrival on the stage then looks up the
 * unlocked object, adjusts the layout, and starts the movies, the staggered growth and the
 * particles. The global juggler drives movies, tweens and emitter, so onDispose() has to take out
 * of it whatever these two phases put in. ScreenNeighbours hooks supply the town object and its
 * icon, and the layout closes up when there is none.
 */
#include "qlm/popups/LevelUpPopup.h"

#include "com/tarnwick/analytics/Analytics.h"
#include "com/tarnwick/conf/PellSettings.h"
#include "com/tarnwick/sound/SoundManager.h"
#include "com/tarnwick/ui/StageContext.h"
#include "com/tarnwick/ui/UiLibraries.h"
#include "com/tarnwick/utils/Localization.h"
#include "qlm/hog/ScreenParticles.h"
#include "qlm/model/UserManager.h"
#include "qlm/popups/components/RevealPlacement.h"
#include "qlm/services/FacebookService.h"
#include "qlm/ui/QLMPopupManager.h"
#include "runtime/anim/Movie.h"
#include "runtime/display/DisplayObjectContainer.h"
#include "runtime/tween/Tween.h"

namespace qlm::popups {

using tarnwick::core::childOf;
using tarnwick::ui::AnimButtonEvent;
using tarnwick::ui::StageContext;
using tarnwick::utils::Localization;
using ui::QLMTextField;

namespace {

// Moves the pivot to the middle of the object's own bounds and shifts the position by the same
// amount, so the picture does not jump. With bounds from 0 to 100 and x at 20, the pivot becomes
// 50 and x becomes 70. The shift ignores scale, rotation and any earlier pivot, so it is exact
// only for an unscaled, unrotated object whose pivot is still at 0.
void pivotOnCentre(rt::DisplayObject& o) {
    rt::Rect b = o.getBounds(&o);
    o.setPivotX(b.x + b.width / 2);
    o.setPivotY(b.y + b.height / 2);
    o.setX(o.x() + b.x + b.width / 2);
    o.setY(o.y() + b.y + b.height / 2);
}

}  // namespace

LevelUpPopup::LevelUpPopup(int level)
    : QLMPopup(tarnwick::ui::UiLibraries::create("GENERIC_POPUP", "LevelUp"), std::nullopt, 1, false),
      _level(level) {
    background = std::string(ui::QLMPopupManager::TINT);
    // Tracking happens on construction, as does the Open Graph request below, so building this
    // popup reports a level-up even if it is never shown. Create it once per level gained.
    tarnwick::analytics::Analytics::instance().track(
        {{"category", "Player"}, {"action", "Level Up"}, {"label", "new level"}, {"value", level}});
    tarnwick::analytics::Analytics::instance().setProperty({{"Last Event", "Level Up"}});
    auto& juggler = StageContext::juggler();
    // The movies join the juggler here but stand at frame 0 until onStage() plays them.
    for (auto name : {"animCharacters", "AnimLeaves", "SunBeam"})
        if (auto movie = std::dynamic_pointer_cast<rt::anim::Movie>(child(name))) {
            movie->gotoAndStop(0);
            juggler.add(movie);
        }
    auto& loc = Localization::instance();
    auto characters = child("animCharacters");
    // Each text is also kept in _texts, because the three titles have no member of their own to
    // hold them.
    auto text = [&](std::shared_ptr<rt::DisplayObject> holder, std::string value, float size, bool title) {
        auto t = QLMTextField::create(holder, std::move(value),
                                      {.size = size,
                                       .bold = true,
                                       .font = title ? "bocklin" : "PT Serif",
                                       .vAlign = rt::VAlign::Center,
                                       .hAlign = rt::HAlign::Center});
        _texts.push_back(t);
        return t;
    };
    text(childOf(characters, "Title"), loc.getString("LEVEL_UP_BODY"), 100, true);
    text(childOf(characters, "LevelUp"), loc.getString("LEVEL_UP_TITLE"), 30, true);
    text(childOf(characters, "NowAvailableText"), loc.getString("LEVEL_UP_NOW_AVAILABLE"), 30, true);
    _levelTxt = text(child("LevelNumber"), std::to_string(level), 160, true);
    _frameTxt[0] = text(child("IconFrame1TextBox"), loc.getString("HINT_REWARD") + "!", 30, false);
    _frameTxt[1] = text(child("IconFrame2TextBox"), "+1", 30, false);
    _frameTxt[2] = text(child("IconFrame3TextBox"), loc.getString("UNLOCKED") + "!", 30, false);
    // Scaling works around the pivot, so growIn() would enlarge these texts from a corner if they
    // were not centred first.
    for (auto* t : {_levelTxt.get(), _frameTxt[0].get(), _frameTxt[1].get(), _frameTxt[2].get()})
        if (t) pivotOnCentre(*t);
    std::string share = loc.getString("SHARE");
    // The length is in bytes: "Share" has 5 and gets size 27, while a label of 9 or more gets 13.
    // In UTF-8 an accented letter counts as two or more.
    _shareTxt = text(child("share_txt"), share, share.size() >= 9 ? 13.f : 27.f, false);
    // Reward3 is only a marker: it stays hidden and lends its position to the town object's icon
    // in onStage().
    if (auto reward = child("Reward3")) reward->setVisible(false);
    if (auto b = child("closeBtn")) {
        _closeBtn = std::make_unique<ui::QLMButton>(b);
        _subs += _closeBtn->addEventListener(AnimButtonEvent::BUTTON_CLICK, [this](rt::Event&) { close(); });
    }
    if (auto b = child("shareBtn")) {
        _shareBtn = std::make_unique<ui::ScaledTextButton>(b);
        _subs += _shareBtn->addEventListener(
            AnimButtonEvent::BUTTON_CLICK, [](rt::Event&) { model::UserManager::instance().shareLevelUp(); });
    }
    services::FacebookService::instance().openGraphRequest("reached", "new_level",
                                                           "og/level" + std::to_string(level) + ".html");
    // The lookup and the animations wait for the stage, so newObject() is empty until then.
    _subs += asset()->addEventListener(rt::Event::ADDED_TO_STAGE, [this](rt::Event&) { onStage(); });
}

LevelUpPopup::~LevelUpPopup() = default;

// Takes the element's present scale as the target, drops it to 5 percent and full transparency,
// then tweens back: a scale of 0.7 starts at 0.035. The element must therefore already have its
// final scale, and a second call during the growth would take the shrunken scale as its target. A
// null element is skipped along with its sound.
void LevelUpPopup::growIn(const std::shared_ptr<rt::DisplayObject>& element, double delay, double duration,
                          const char* sound) {
    if (!element) return;
    float sx = element->scaleX(), sy = element->scaleY();
    element->setAlpha(0);
    element->setScaleX(sx * 0.05f);
    element->setScaleY(sy * 0.05f);
    auto t = std::make_shared<rt::Tween>(element, duration, "ease-out-elastic");
    rt::DisplayObject* raw = element.get();
    t->animate(raw, &rt::DisplayObject::scaleX, &rt::DisplayObject::setScaleX, sx);
    t->animate(raw, &rt::DisplayObject::scaleY, &rt::DisplayObject::setScaleY, sy);
    t->animate(raw, &rt::DisplayObject::alpha, &rt::DisplayObject::setAlpha, 1);
    t->setDelay(delay);
    // The name is copied into the callback, which runs only after the delay.
    if (sound)
        t->setOnStart([s = std::string(sound)] { tarnwick::sound::SoundManager::instance().playSfx(s); });
    // Only a weak reference is kept, so a finished tween can go away and is simply skipped on
    // disposal.
    _tweens.push_back(t);
    StageContext::juggler().add(t);
}

void LevelUpPopup::onStage() {
    // ADDED_TO_STAGE can fire again if the popup is re-added. A second pass would shift the frames
    // once more and add another emitter.
    if (_shown) return;
    _shown = true;
    auto& hooks = ScreenNeighbours::instance().hooks;
    // Catalogue levels run one below the popup's: for new level 5 the match is an entry with level
    // 4. Premium entries are passed over and the first match in catalogue order wins.
    if (hooks.townCatalogue)
        for (auto& info : hooks.townCatalogue())
            if (!info.premium && info.level + 1 == _level) {
                _object = info;
                break;
            }
    // Without a match, without the hook or with a null icon, the code below uses the layout with
    // two frames.
    if (_object && hooks.townObjectIcon) _icon = hooks.townObjectIcon(*_object);
    _reloadSub = ScreenNeighbours::instance().addEventListener(ScreenNeighbours::ISO_ASSETS_RELOADED,
                                                               [this](rt::Event&) { reloadTextures(); });
    for (auto name : {"animCharacters", "AnimLeaves"})
        if (auto movie = std::dynamic_pointer_cast<rt::anim::Movie>(child(name))) {
            movie->gotoAndStop(0);
            movie->playOnce();
        }
    if (auto beam = std::dynamic_pointer_cast<rt::anim::Movie>(child("SunBeam"))) {
        beam->setLoop(true);
        beam->gotoAndPlay(0);
    }
    auto& sounds = tarnwick::sound::SoundManager::instance();
    sounds.playSfx("LEVEL_UP");
    std::shared_ptr<rt::DisplayObject> iconObject;
    if (_icon) {
        iconObject = _icon->display();
        if (auto holder = child("Reward3"); holder && iconObject) {
            if (auto* box = container()) box->addChild(iconObject);
            iconObject->setPosition(holder->x(), holder->y());
            // The pivot is centred before the scale is applied, because pivotOnCentre() does not
            // take scale into account.
            pivotOnCentre(*iconObject);
            float scale = 0.7f * static_cast<float>(tarnwick::conf::PellSettings::uiScale);
            iconObject->setScaleX(iconObject->scaleX() * scale);
            iconObject->setScaleY(iconObject->scaleY() * scale);
        }
    }
    bool withObject = iconObject != nullptr;
    // With the third frame gone, the other two move right by half a frame less 20 to close up the
    // row: a frame 200 wide gives a shift of 80. The frames, rewards and labels are moved one by
    // one, so all need the same shift.
    if (!withObject) {
        for (auto name : {"IconFrame3"})
            if (auto o = child(name)) o->setVisible(false);
        if (_frameTxt[2]) _frameTxt[2]->setVisible(false);
        float shift = 0;
        if (auto frame = child("IconFrame1")) shift = frame->width() / 2 - 20;
        for (auto name : {"IconFrame1", "IconFrame2", "Reward1", "Reward2"})
            if (auto o = child(name)) o->setX(o->x() + shift);
        for (int i = 0; i < 2; ++i)
            if (_frameTxt[i]) _frameTxt[i]->setX(_frameTxt[i]->x() + shift);
    }
    // The delays set the order: level number and first frame at 0.5, the other frames at 1 and
    // 1.5, then the rewards at 2, 2.5 and 3. Each reward shares its delay with its label, and only
    // the reward carries the sound, so it plays once per pair.
    growIn(_levelTxt, 0.5, 2);
    growIn(child("IconFrame1"), 0.5, 1);
    growIn(child("IconFrame2"), 1, 1);
    if (withObject) growIn(child("IconFrame3"), 1.5, 1);
    growIn(child("Reward1"), 2, 1, "COMPLETE_ANCHOR");
    growIn(_frameTxt[0], 2, 1);
    growIn(child("Reward2"), 2.5, 1, "COMPLETE_ANCHOR");
    growIn(_frameTxt[1], 2.5, 1);
    if (withObject) {
        growIn(iconObject, 3, 1, "COMPLETE_ANCHOR");
        growIn(_frameTxt[2], 3, 1);
    }
    _emitter = hog::ScreenParticles::make("FABLE_CLEARED_XML", "FABLE_CLEARED_IMG");
    if (_emitter) {
        // Index 0 puts the particles behind everything else in the container.
        if (auto* box = container()) box->addChildAt(_emitter, 0);
        // The horizontal spread is widened by 1.4, so 100 becomes 140; _spread keeps the value
        // from before.
        _spread = _emitter->emitterXVariance();
        _emitter->setEmitterXVariance(_spread * 1.4);
        StageContext::juggler().add(_emitter);
        _emitter->start();
    }
    place();
    sounds.playSfx("HOG_COMPLETE_SFX");
}

// Depends on the current stage size, so it runs once on showing and again after each resize.
void LevelUpPopup::place() {
    if (isDisposed()) return;
    if (_emitter) components::placeEmitterAtStageBottom(*asset(), *_emitter);
    if (auto beam = child("SunBeam")) components::spreadSunBeam(*asset(), *beam);
}

void LevelUpPopup::handleResize() {
    QLMPopup::handleResize();
    // Before the first arrival on the stage there is no emitter and nothing to place; onStage()
    // calls place() itself.
    if (_shown) place();
}

void LevelUpPopup::reloadTextures() {
    if (_icon) _icon->reloadTextures();
}

// Only the close button can be reached by name; "shareBtn" gives null like any unknown name.
tarnwick::ui::AnimButton* LevelUpPopup::getButton(std::string_view name) {
    return name == "closeBtn" ? _closeBtn.get() : nullptr;
}

void LevelUpPopup::onDispose() {
    if (isDisposed()) return;
    _reloadSub.cancel();
    auto& juggler = StageContext::juggler();
    for (auto& weak : _tweens)
        if (auto t = weak.lock()) {
            // The start callback is dropped as well, so a tween still waiting out its delay cannot
            // play its sound after the popup has gone.
            t->setOnStart(nullptr);
            juggler.remove(t.get());
        }
    _tweens.clear();
    if (_emitter) {
        _emitter->stop();
        juggler.remove(_emitter.get());
        _emitter->removeFromParent(true);
        _emitter.reset();
    }
    // These names must match the movies added in the constructor. They are looked up through
    // child(), so this has to happen before the base class tears the art down.
    for (auto name : {"animCharacters", "AnimLeaves", "SunBeam"})
        if (auto movie = std::dynamic_pointer_cast<rt::anim::Movie>(child(name))) juggler.remove(movie.get());
    _texts.clear();
    _levelTxt.reset();
    for (auto& t : _frameTxt) t.reset();
    _shareTxt.reset();
    if (_icon) _icon->dispose();
    _icon.reset();
    _subs.clear();
    if (_closeBtn) _closeBtn->dispose();
    _closeBtn.reset();
    if (_shareBtn) _shareBtn->dispose();
    _shareBtn.reset();
    QLMPopup::onDispose();
}

}  // namespace qlm::popups
