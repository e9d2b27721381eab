/*
 * Drives one scene button on top of movie art that is looked up by child name. The constructor
 * builds the texts, crowns and friend picture first, then calls setLocked, which sets their
 * visibility and ends in refreshLayer. Hover events, setChapterIndex and setLocked go through
 * refreshLayer as well, which compares mouseOver, _comingSoon and _locked with the fade flags to
 * decide whether a new fade is due. The thumbnail arrives later through setSceneThumb, and that is
 * also where a newly unlocked scene may play its animation. Disposal stops events and tweens
 * before it lets go of the objects they use.
 */
#include "qlm/popups/components/MapSceneButton.h"

#include <sstream>

#include "com/tarnwick/ui/StageContext.h"
#include "com/tarnwick/utils/Localization.h"
#include "com/tarnwick/utils/StringUtils.h"
#include "qlm/data/SceneLibrary.h"
#include "qlm/model/UserManager.h"
#include "qlm/ui/PlayerStats.h"
#include "runtime/anim/Movie.h"
#include "runtime/display/Image.h"
#include "runtime/tween/Tween.h"

namespace qlm::popups::components {

using tarnwick::ui::AnimButtonEvent;
using tarnwick::ui::StageContext;
using tarnwick::utils::Localization;
using ui::QLMTextField;

// Copies just the id and the mastery levels, index by index, so the crowns don't need the whole
// catalogue scene.
ui::CrownScene crownSceneOf(const data::Scene& scene) {
    ui::CrownScene out;
    out.internalID = scene.internalID;
    auto levels = scene.masteryLevels();
    for (size_t i = 0; i < levels.size(); ++i) out.levels[i] = levels[i];
    return out;
}

namespace {

// With no user loaded the appeal counts as 0, so the button shows the scene's full cost as still
// missing.
int playerMaxAppeal() {
    auto* user = model::UserManager::instance().user();
    return user ? user->maxAppeal : 0;
}

long playerPoints(const std::string& sceneId) {
    auto* stats = ui::PlayerStats::current();
    return stats ? stats->masteryPoints(sceneId) : 0;
}

// Lets callers pass the result of child() directly: art that lacks the named part is skipped.
void show(const std::shared_ptr<rt::DisplayObject>& object, bool visible) {
    if (object) object->setVisible(visible);
}

}  // namespace

MapSceneButton::MapSceneButton(std::shared_ptr<rt::DisplayObject> movie, std::optional<data::Scene> scene,
                               bool comingSoon)
    : QLMButton(std::move(movie)), _scene(std::move(scene)), _comingSoon(comingSoon) {
    setUseFilters(false);
    // Two kinds of art are handled: one with an "EnchantmentText" placeholder, which gets the
    // missing appeal and a separate label, and one without, which gets a single line with the
    // total cost.
    if (hasChildWithId("EnchantmentText")) {
        std::string appeal, label;
        // The amount is what is left, not the price: a cost of 1500 with a player maximum of 300
        // gives 1200. It is worked out once here and isn't updated later.
        if (_scene && !_comingSoon) {
            appeal = tarnwick::utils::StringUtils::addCommas(
                std::to_string(_scene->appealCost - playerMaxAppeal()));
            label = Localization::instance().getString("HOG_APPEAL_LEFT");
        }
        _appealTxt = QLMTextField::create(child("EnchantmentText"), appeal,
                                          {.size = 34,
                                           .bold = true,
                                           .vAlign = rt::VAlign::Bottom,
                                           .hAlign = rt::HAlign::Left,
                                           .heavyDropShadow = true});
        _appealTxt->setX(_appealTxt->x() + APPEAL_TEXT_OFFSET_X);
        _appealTxt->setY(_appealTxt->y() + APPEAL_TEXT_OFFSET_Y);
        if (auto placeholder = child("LeftToUnlockText")) {
            _labelTxt = QLMTextField::create(
                placeholder, label,
                {.size = 28, .bold = true, .hAlign = rt::HAlign::Center, .heavyDropShadow = true});
            _labelTxt->setY(_labelTxt->y() + LEFT_UNLOCK_TEXT_OFFSET_Y);
        }
    } else {
        std::string text = _scene ? std::to_string(_scene->appealCost) + " ENCHANTMENT TO UNLOCK" : "";
        // There is no placeholder to take the text's place from, so the field is added to the
        // container by hand.
        _appealTxt = QLMTextField::create(nullptr, text, {.size = 11, .bold = true});
        if (auto* c = container()) c->addChild(_appealTxt);
    }
    QLMTextField::Style hover{
        .size = 28, .bold = true, .font = "SCREEN_HEADER", .hAlign = rt::HAlign::Center};
    _topLine = QLMTextField::create(child("MapTopLine_txt"), "", hover);
    // The style object is reused: the top line was already created at size 28, so this change
    // affects the bottom line alone.
    hover.size = 40;
    _bottomLine = QLMTextField::create(child("MapBottomLine_txt"), "", hover);

    _flare = child("Hover Bg Flare");
    _playHover = child("HogHoverState");
    _buyHover = child("BuyHoverState");
    _comingSoonHover = child("ComingSoonHoverState");
    if (!_comingSoon) show(_comingSoonHover, false);
    if (_flare) {
        // The flare is art laid on the button, so it must not take touches itself.
        _flare->setTouchable(false);
        _flare->setVisible(true);
    }
    // Hover art starts fully transparent but may stay visible: fades work on alpha, while
    // setLocked and the line above for the coming-soon art switch visibility.
    for (auto* o : {&_flare, &_playHover, &_buyHover, &_comingSoonHover})
        if (*o) (*o)->setAlpha(0);

    if (_scene) {
        // Must exist before setLocked below, which shows or hides the crowns.
        _crowns = std::make_unique<ui::Crowns>(asset(), crownSceneOf(*_scene), 0, false);
    }
    // The order of the tests matters: the scene is dereferenced only after !_scene has ruled out
    // an empty one. A button with no scene therefore counts as locked.
    setLocked(_comingSoon || !_scene || !data::SceneLibrary::instance().isSceneUnlocked(*_scene));

    if (!_comingSoon) {
        if (_scene) {
            auto friendRecord = data::SceneLibrary::instance().getFriendWithLatestUnlockedScene(*_scene);
            auto icon = child("FriendIcon");
            show(icon, friendRecord.has_value());
            if (friendRecord && icon) {
                // The picture sits one level down, inside "FriendIcon". If it isn't an Image, the
                // icon stays shown with its own art and no friend picture is loaded.
                if (auto image = std::dynamic_pointer_cast<rt::Image>(findChild(*icon, "FBIcon")))
                    _friendIcon = std::make_unique<ui::StageFacebookUserIcon>(
                        image, friendRecord->socialId, friendRecord->thumbnailPhotoUrl);
            }
        } else {
            show(child("FriendIcon"), false);
        }
    } else {
        show(child("FriendIcon"), false);
    }

    std::string name = _comingSoon ? Localization::instance().getString("COMING_SOON")
                                   : (_scene ? _scene->display : std::string());
    _fableName = QLMTextField::create(
        child("SceneNameText"), name,
        {.size = 14, .bold = true, .hAlign = rt::HAlign::Center, .heavyDropShadow = true});
    _fableName->setAutoScale(false);
    if (_comingSoon) {
        // Has to follow setLocked, which has just shown this icon because a coming-soon button is
        // locked.
        show(child("EnchantmentIcon"), false);
        if (_crowns) _crowns->setVisible(false);
    }

    // Both handlers capture this, so their subscriptions are kept in _subs and dropped first in
    // onDispose.
    _subs += addEventListener(AnimButtonEvent::BUTTON_ENTER, [this](rt::Event&) {
        mouseOver = true;
        refreshLayer();
    });
    _subs += addEventListener(AnimButtonEvent::BUTTON_EXIT, [this](rt::Event&) {
        mouseOver = false;
        refreshLayer();
    });
    refreshLayer();
    _unlockAnim = child("Unlock_Anim");
    show(_unlockAnim, false);
}

MapSceneButton::~MapSceneButton() = default;

void MapSceneButton::setChapterIndex(int index) {
    _chapterIndex = index;
    refreshLayer();
}

// Switches everything that depends on the lock: cost, label, icon and buy art for a locked scene,
// crowns for an open one. The flag is set before refreshLayer, which reads it to pick the hover
// art and the colour face.
void MapSceneButton::setLocked(bool locked) {
    _locked = locked;
    if (_appealTxt) _appealTxt->setVisible(locked);
    show(child("EnchantmentIcon"), locked);
    if (_labelTxt) _labelTxt->setVisible(locked);
    show(_buyHover, locked);
    if (_crowns) _crowns->setVisible(!locked);
    refreshLayer();
}

// The flags record which fade was started last. Clearing them before setting new ones lets the
// opposite fade start again later.
void MapSceneButton::clearFades() {
    _playIn = _playOut = _glowIn = _glowOut = _buyIn = _buyOut = false;
}

void MapSceneButton::fadeTo(const std::shared_ptr<rt::DisplayObject>& object, float alpha) {
    if (!object) return;
    auto& juggler = StageContext::juggler();
    // Without this, an older tween on the same object would go on writing alpha against the new
    // one.
    juggler.removeTweens(object);
    auto tween = std::make_shared<rt::Tween>(object, TWEEN_TIME);
    rt::DisplayObject* raw = object.get();
    // The getter reads the object's present alpha, so a fade that interrupts another goes on from
    // there: leaving at alpha 0.4 fades from 0.4 to 0, with no jump.
    tween->animate([raw] { return raw->alpha(); }, [raw](float a) { raw->setAlpha(a); }, alpha);
    juggler.add(tween);
}

// Splits the text at spaces and puts the first word on the top line and the second on the bottom
// line; further words aren't shown. "PLAY NOW" gives "PLAY" over "NOW", and a single word leaves
// the bottom line empty.
void MapSceneButton::setHoverText(const std::string& text) {
    std::vector<std::string> pieces;
    std::string piece;
    for (char c : text) {
        if (c == ' ') {
            pieces.push_back(piece);
            piece.clear();
        } else {
            piece += c;
        }
    }
    // Adds the last word, which has no space after it. It also means pieces is never empty, so
    // pieces[0] is valid even for an empty text.
    pieces.push_back(piece);
    for (auto* line : {_topLine.get(), _bottomLine.get()}) {
        if (!line) continue;
        // Both lines restart from transparent, so new words fade in even if the old ones were
        // still showing.
        line->setAlpha(0);
    }
    if (_topLine) {
        _topLine->setText(pieces[0]);
        fadeTo(_topLine, 1);
    }
    if (_bottomLine) {
        _bottomLine->setText(pieces.size() > 1 ? pieces[1] : std::string());
        fadeTo(_bottomLine, 1);
    }
}

void MapSceneButton::refreshLayer() {
    // An event or call that comes after disposal ends here, before it can start tweens on released
    // art.
    if (isDisposed()) return;
    auto& loc = Localization::instance();
    // Tested before the lock, because a coming-soon button is also locked and would otherwise
    // offer to unlock. It can share _playIn with the next branch since _comingSoon doesn't change
    // after construction.
    if (mouseOver && _comingSoon) {
        if (!_playIn) {
            clearFades();
            _playIn = _glowIn = true;
            fadeTo(_comingSoonHover, 1);
            fadeTo(_flare, 1);
            setHoverText(loc.getString("HOG_COMING_SOON"));
        }
    } else if (mouseOver && !_locked) {
        if (!_playIn) {
            clearFades();
            _playIn = _glowIn = true;
            fadeTo(_playHover, 1);
            fadeTo(_flare, 1);
            setHoverText(loc.getString("HOG_PLAY_NOW"));
        }
    } else if (mouseOver) {
        // Guarded by _buyIn and not _playIn: if the scene is unlocked while the pointer rests on
        // it, _playIn is still false and the play art fades in at once.
        if (!_buyIn) {
            clearFades();
            _buyIn = _glowIn = true;
            fadeTo(_buyHover, 1);
            fadeTo(_flare, 1);
            setHoverText(loc.getString("HOG_UNLOCK_NOW"));
        }
    } else if (!_glowOut) {
        clearFades();
        _glowOut = true;
        (_locked ? _buyOut : _playOut) = true;
        fadeTo(_comingSoon ? _comingSoonHover : (_locked ? _buyHover : _playHover), 0);
        fadeTo(_flare, 0);
        fadeTo(_topLine, 0);
        fadeTo(_bottomLine, 0);
    }
    // The colour face is left alone during hover. A lock change made meanwhile shows on the face
    // at the next refresh after the pointer leaves.
    if (mouseOver) return;
    for (const char* name : COLOUR_IMAGES) show(child(name), false);
    static constexpr std::array<std::pair<const char*, const char*>, 4> byRemainder = {
        std::pair{"Doz", "Red_Locked"}, std::pair{"Green", "Green_Locked"}, std::pair{"Blue", "Blue_Locked"},
        std::pair{"Yellow", "Yellow_Locked"}};
    // Chapters cycle through four colours: 1 gives Doz's neighbour Green, 2 Blue, 3 Yellow, 4 Doz,
    // 5 Green again. In C++ a negative index gives a negative or zero remainder, and the negative
    // ones take the HOG face.
    int remainder = _chapterIndex % 4;
    auto [open, closed] =
        remainder >= 0 ? byRemainder[static_cast<size_t>(remainder)] : std::pair{"HOG", "HOG_Locked"};
    show(child(_locked ? closed : open), true);
}

std::string MapSceneButton::faceShown() const {
    for (const char* name : COLOUR_IMAGES)
        if (auto c = child(name); c && c->visible()) return name;
    return {};
}

void MapSceneButton::playUnlockAnim() {
    if (!_unlockAnim) return;
    ++_unlockPlays;
    _unlockAnim->setVisible(true);
    if (auto movie = std::dynamic_pointer_cast<rt::anim::Movie>(_unlockAnim)) {
        StageContext::juggler().add(movie);
        // Rewinds first, so a second call plays from the start and not from where the last run
        // stopped.
        movie->gotoAndStop(0);
        movie->playOnce();
    }
}

void MapSceneButton::setSceneThumb(std::shared_ptr<rt::Texture> texture) {
    if (auto image = std::dynamic_pointer_cast<rt::Image>(child("Thumbnail")); image && texture)
        image->setTexture(std::move(texture));
    // The thumbnail is set for locked scenes too; just the unlock animation is held back.
    if (!_scene || _locked) return;
    auto& scenes = data::SceneLibrary::instance();
    const data::Scene* last = scenes.getLastAppealUnlockedScene();
    // _scene is a copy made at construction, so unlockWatched is read from the library's own
    // record.
    const data::Scene* mine = scenes.getSceneById(_scene->internalID);
    // Plays for an unplayed scene that costs at least as much as the last one unlocked by appeal.
    // If that one cost 200, a scene at 200 or 300 qualifies and one at 150 doesn't.
    if (playerPoints(_scene->internalID) == 0 && last && last->appealCost <= _scene->appealCost && mine &&
        !mine->unlockWatched) {
        playUnlockAnim();
        scenes.markUnlockWatched(_scene->internalID);
    }
}

void MapSceneButton::onDispose() {
    if (isDisposed()) return;
    // Events go first, so no hover handler can start a new fade while the tweens are being
    // removed.
    _subs.clear();
    auto& juggler = StageContext::juggler();
    for (auto* o : {&_flare, &_playHover, &_buyHover, &_comingSoonHover})
        if (*o) juggler.removeTweens(*o);
    for (auto* t : {&_topLine, &_bottomLine})
        if (*t) juggler.removeTweens(*t);
    if (_crowns) _crowns->dispose();
    _crowns.reset();
    if (_friendIcon) _friendIcon->dispose();
    _friendIcon.reset();
    // playUnlockAnim put the movie on the shared juggler, which would otherwise keep advancing it
    // after the button is gone.
    if (auto movie = std::dynamic_pointer_cast<rt::anim::Movie>(_unlockAnim)) juggler.remove(movie.get());
    _unlockAnim.reset();
    _appealTxt.reset();
    _labelTxt.reset();
    _topLine.reset();
    _bottomLine.reset();
    _fableName.reset();
    _flare.reset();
    _playHover.reset();
    _buyHover.reset();
    _comingSoonHover.reset();
    QLMButton::onDispose();
}

}  // namespace qlm::popups::components
