/*
 * Plays one found object from its place in the picture to its HUD slot, together with bursts,
 * showers, the points and the combo texts. begin() builds it all and starts independent tween
 * chains on the HUD's juggler. One chain ends in handOff(), which passes the combo to the HUD;
 * another ends in land(), which tells the listeners and fades the slot's text out, after which
 * slotChange() fades the new text in. Flags let begin(), handOff(), land() and stop() take effect
 * only once, and after stop() the remaining steps do nothing.
 */
#include "qlm/hog/HiddenObjectAnimation.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "com/tarnwick/hog/HiddenObject.h"
#include "com/tarnwick/hog/HiddenObjectGroup.h"
#include "com/tarnwick/hog/StageHOGView.h"
#include "com/tarnwick/sound/SoundManager.h"
#include "com/tarnwick/ui/StageContext.h"
#include "com/tarnwick/ui/UiLibraries.h"
#include "com/tarnwick/utils/Localization.h"
#include "com/tarnwick/utils/StringUtils.h"
#include "qlm/hog/HUDEffects.h"
#include "qlm/hog/HiddenObjectHUD.h"
#include "qlm/hog/HiddenObjectHUDEvent.h"
#include "qlm/hog/QLMHiddenObjectScene.h"
#include "qlm/hog/ScreenParticles.h"
#include "runtime/anim/Movie.h"
#include "runtime/display/Image.h"

namespace qlm::hog {

using tarnwick::hog::HiddenObject;
using tarnwick::hog::HiddenObjectGroup;
using ui::QLMTextField;

namespace {

constexpr const char* ELASTIC = "ease-in-out-elastic";
constexpr const char* CUBIC = "ease-in-out-cubic";

std::shared_ptr<rt::DisplayObject> guiImage(std::string_view name) {
    return tarnwick::ui::UiLibraries::create("HOG_GUI", name);
}

// Tween callbacks hold their display object weakly and come here at the end, so one that has
// already gone is simply skipped.
void removeAndRelease(const std::weak_ptr<rt::DisplayObject>& weak) {
    if (auto o = weak.lock()) o->removeFromParent(true);
}

}  // namespace

HiddenObjectAnimation::HiddenObjectAnimation(HiddenObjectHUD& hud, QLMHiddenObjectScene* scene,
                                             std::string gameMode, int multiplier, HiddenObject* foundObject,
                                             bool multiplierFlag, HiddenObjectGroup* nextObjectGroup,
                                             int score)
    : _hudRef(hud),
      _scene(scene),
      _gameMode(std::move(gameMode)),
      _multiplier(multiplier),
      _foundObject(foundObject),
      _multiplierFlag(multiplierFlag),
      _nextObjectGroup(nextObjectGroup),
      _score(score) {
    // Looked up once, so the flight keeps its destination even if the slot passes to another group
    // before the landing.
    if (_scene) _slot = hud.slotItems().slotOf(_scene->getGroupByObject(foundObject));
}

HiddenObjectAnimation::~HiddenObjectAnimation() {
    stop();
}

// A begun animation adds one at the end of begin() and gives it back once, in handOff() or in
// stop(), whichever comes first; _handedOff records that it has been given back.
void HiddenObjectAnimation::changeInFlight(int delta) {
    if (auto* game = _hudRef.hogCanvasRef().hog()) game->setNumInFlight(game->numInFlight() + delta);
}

// The tweens are not taken off the juggler here. Their callbacks may still run, but handOff(),
// land() and slotChange() return on _stopped, and the trail update finds no trail.
void HiddenObjectAnimation::stop() {
    if (_stopped) return;
    _stopped = true;
    if (_begun && !_handedOff) {
        _handedOff = true;
        changeInFlight(-1);
    }
    if (_travelParticles) _travelParticles->removeFromParent(true);
    _travelParticles.reset();
    if (_holder) _holder->removeFromParent();
    _holder.reset();
}

// Goes by way of global coordinates, so the two objects need not share a parent.
rt::Point HiddenObjectAnimation::toHud(const rt::DisplayObject& from, rt::Point local) const {
    return _hudRef.layer().globalToLocal(from.localToGlobal(local));
}

rt::Point HiddenObjectAnimation::centreInHud(const rt::DisplayObject& object) const {
    rt::Rect b = object.getBounds(&_hudRef.layer());
    return {b.x + b.width / 2, b.y + b.height / 2};
}

// The emitter comes back running on the HUD's juggler but not yet on the display list, so the
// caller chooses its parent and depth. The result is null when no system could be made. Clean-up
// is arranged here: once the last particle is gone the emitter leaves both the juggler and its
// parent.
std::shared_ptr<rt::particles::ParticleSystem> HiddenObjectAnimation::shower(const std::string& xml,
                                                                             const std::string& texture,
                                                                             rt::Point at, float scaleX,
                                                                             float scaleY, double seconds) {
    auto ps = ScreenParticles::make(xml, texture);
    if (!ps) return nullptr;
    ps->setPosition(at.x, at.y);
    ps->setScaleX(scaleX);
    ps->setScaleY(scaleY);
    auto& juggler = _hudRef.effects();
    juggler.add(ps);
    ps->start(seconds);
    // Held weakly so that the pending callback does not itself keep the emitter alive.
    std::weak_ptr<rt::DisplayObject> weak = ps;
    rt::Juggler* j = &juggler;
    whenEmitterSettles(juggler, ps, [weak, j] {
        if (auto o = weak.lock()) {
            // The weak pointer is typed as a display object, so a cross-cast is needed to reach
            // the side that the juggler knows.
            j->remove(dynamic_cast<rt::Animatable*>(o.get()));
            o->removeFromParent(true);
        }
    });
    return ps;
}

void HiddenObjectAnimation::begin() {
    // An animation that was stopped before it began stays unplayed, and without a scene there is
    // no group or picture to work from; in these cases the in-flight count is not touched.
    if (_begun || _stopped || !_scene) return;
    _begun = true;
    auto& hud = _hudRef;
    auto& layer = hud.layer();
    auto& juggler = hud.effects();
    HiddenObjectGroup* group = _scene->getGroupByObject(_foundObject);

    auto* view = hud.hogCanvasRef().sceneView();
    auto image = _scene->getHiddenObjectView(*_foundObject);
    rt::Point z = hud.hudScaleOfPicture();
    // An object without a point is treated as standing at the picture's origin.
    rt::Point p = hud.objectPoint(*_foundObject).value_or(rt::Point{});
    rt::Point anchor = hud.pictureToHud(p);

    // The holder's origin is the object's point; the image keeps its place on the screen.
    _holder = std::make_shared<rt::Sprite>();
    _holder->setTouchable(false);
    _holder->setPosition(anchor.x, anchor.y);
    _travelParticles = ScreenParticles::make("ITEM_TRAIL_PARTICLE_XML", "ITEM_TRAIL_PARTICLE_IMG");
    if (_travelParticles) layer.addChild(_travelParticles);
    if (image) {
        float ix = image->x(), iy = image->y();
        image->removeFromParent();
        image->setScaleX(image->scaleX() * z.x);
        image->setScaleY(image->scaleY() * z.y);
        image->setColor(0xFFFFFF);
        image->setVisible(true);
        // Example: at scale 0.5, with the point at (300, 200) and the image at (280, 170), the
        // image lands at (-10, -15) in the holder. Scaling the holder then grows the image around
        // the object's point.
        image->setPosition((ix - p.x) * z.x, (iy - p.y) * z.y);
        _holder->addChild(image);
    }
    if (view) view->vanishHiddenObject(*_foundObject);
    if (_travelParticles) {
        juggler.add(_travelParticles);
        // Far longer than the flight, so the trail does not run out by itself; land() or stop()
        // takes it away.
        _travelParticles->start(1000000);
        // The emitter moves within the system while the system stays put, so particles already
        // released are left behind as a trail.
        _travelParticles->setEmitterX(anchor.x);
        _travelParticles->setEmitterY(anchor.y);
    }

    // The holder grows, waits, then flies to the slot.
    rt::Point target = anchor;
    // Without a slot to fly to, the target stays at the anchor: the holder shrinks back in place
    // and still lands.
    if (auto* s = hud.slot(_slot)) target = centreInHud(*s);
    auto grow = tweenOf(_holder, 0.5, TweenTo{}.scale(1.4f), ELASTIC);
    auto fly =
        tweenOf(_holder, 1.0, TweenTo{.x = target.x, .y = target.y, .scaleX = 1.f, .scaleY = 1.f}, CUBIC);
    fly->setDelay(0.25);
    std::weak_ptr<rt::Sprite> holder = _holder;
    // Callbacks that capture this go through _life.guard; those that hold only weak pointers and
    // the juggler do without it.
    fly->setOnUpdate(_life.guard([this, holder] {
        auto h = holder.lock();
        if (h && _travelParticles) {
            _travelParticles->setEmitterX(h->x());
            _travelParticles->setEmitterY(h->y());
        }
    }));
    // On the HUD's juggler, which the HUD releases before it lets go of its flights.
    fly->setOnComplete(_life.guard([this] { land(); }));
    // Only the first tween of a chain is added; the next follows when it completes. This chain
    // takes 0.5 s, then the 0.25 s delay, then 1 s, so the landing comes about 1.75 s after the
    // start.
    grow->setNextTween(fly);
    juggler.add(grow);

    // The first burst.
    if (auto burst = guiImage("starburstCorruption")) {
        burst->setPosition(anchor.x, anchor.y);
        burst->setScaleX(burst->scaleX() * z.x);
        burst->setScaleY(burst->scaleY() * z.y);
        burst->setAlpha(0);
        // Like the holder, the decoration of a find takes no touch: the tap on the next object
        // goes through it.
        burst->setTouchable(false);
        layer.addChild(burst);
        auto in = tweenOf(burst, 0.1, TweenTo{.alpha = 1.f});
        auto out = tweenOf(burst, 1.0,
                           TweenTo{.y = anchor.y - 100,
                                   .scaleX = 0.5f,
                                   .scaleY = 0.5f,
                                   .alpha = 0.f,
                                   .rotation = static_cast<float>(std::numbers::pi / 2)});
        std::weak_ptr<rt::DisplayObject> weak = burst;
        out->setOnComplete([weak] { removeAndRelease(weak); });
        in->setNextTween(out);
        juggler.add(in);
    }
    // Two showers.
    for (auto [xml, tex] :
         {std::pair{"ITEM_FOUND_1_XML", "SNOW_IMG"}, std::pair{"ITEM_FOUND_2_XML", "CIRCLE_PARTICLE_IMG"}})
        if (auto ps = shower(xml, tex, {anchor.x, anchor.y - 25}, z.x, z.y, 0.5)) layer.addChild(ps);
    // Children draw in the order they are added, so the object flies above its trail, burst and
    // showers, and below the texts added next.
    layer.addChild(_holder);

    // The points won.
    auto& loc = tarnwick::utils::Localization::instance();
    float stageW = tarnwick::ui::StageContext::stageWidth();
    auto score =
        QLMTextField::create(nullptr, "+" + tarnwick::utils::StringUtils::addCommas(std::to_string(_score)),
                             {.size = 36,
                              .bold = true,
                              .outline = false,
                              .vAlign = rt::VAlign::Center,
                              .hAlign = rt::HAlign::Center,
                              .dropShadow = true});
    score->setSize(220, 60);
    // The pivot is half the size, so the text scales about its centre and x and y name that
    // centre.
    score->setPivotX(110);
    score->setPivotY(30);
    score->setPosition(anchor.x + 100 * z.x, anchor.y);
    // Set to the scale the pop will reach before the edge checks measure the text. Shrinking it to
    // 0.25 first would let the grown text cross an edge unnoticed.
    score->setScale(1.5f * z.x);
    score->setTouchable(false);
    layer.addChild(score);
    {
        rt::Rect b = score->getBounds(nullptr);
        // The bounds are compared in stage coordinates, but setX works in the layer's, so both
        // stage edges are converted first.
        float leftEdge = layer.globalToLocal({0, 0}).x;
        float rightEdge = layer.globalToLocal({stageW, 0}).x;
        // Leaves 200 scaled units on the left for the multiplier, which is placed that far from
        // the points. With z.x at 1, the layer at the stage's origin and a text 330 wide, x
        // becomes 200 + 165 = 365.
        if (b.x - 200 * z.x < 0) score->setX(leftEdge + 200 * z.x + score->width() / 2);
        if (b.x + b.width > stageW) score->setX(rightEdge - b.width);
    }
    score->setScale(0.25f);
    float placedY = score->y();
    // The pop rises by 20 but not above y 20 in the layer: from 30 it stops at 20, from 100 at 80.
    // The later rise has no such limit, as the text fades out on the way.
    auto pop = tweenOf(score, 0.3, TweenTo{.y = std::max(placedY - 20, 20.f)}.scale(1.5f * z.x), ELASTIC);
    auto rise = tweenOf(score, 0.5, TweenTo{.y = placedY - 100, .alpha = 0.f}.scale(0.75f));
    rise->setDelay(0.2);
    std::weak_ptr<rt::DisplayObject> weakScore = score;
    rise->setOnComplete([weakScore] { removeAndRelease(weakScore); });
    pop->setNextTween(rise);
    juggler.add(pop);

    // The combo multiplier flies to the combo bar; the hand-off comes when it arrives.
    rt::Point comboTarget = anchor;
    // If the glow is not found, the multiplier flies back to the anchor instead, and the hand-off
    // at the end of its flight still takes place.
    if (hud.top())
        if (auto glow = tarnwick::core::AnimMovieWrapper::findChild(*hud.top(), "ComboTimerActive"))
            comboTarget = centreInHud(*glow);
    auto multi = QLMTextField::create(nullptr, std::to_string(_multiplier) + "x",
                                      {.size = 36,
                                       .bold = true,
                                       .vAlign = rt::VAlign::Center,
                                       .hAlign = rt::HAlign::Center,
                                       .heavyDropShadow = true});
    multi->setSize(50, 50);
    multi->setPivotX(25);
    multi->setPivotY(25);
    // Placed from the final x of the points, after their edge checks. Like the points, it is
    // checked against the left edge at full scale and only then shrunk for the pop.
    multi->setPosition(std::max(score->x() - 200 * z.x, 0.f), anchor.y);
    multi->setScale(1.5f * z.x);
    if (multi->x() - multi->width() / 2 < 0) multi->setX(multi->width() / 2);
    multi->setScale(0.25f);
    multi->setTouchable(false);
    layer.addChild(multi);
    float multiY = multi->y();
    auto multiPop = tweenOf(multi, 0.3, TweenTo{.y = std::max(multiY - 20, 20.f)}.scale(1.5f * z.x), ELASTIC);
    auto multiFly =
        tweenOf(multi, 0.5, TweenTo{.x = comboTarget.x, .y = comboTarget.y, .alpha = 0.f}.scale(0.75f));
    multiFly->setDelay(0.2);
    std::weak_ptr<rt::DisplayObject> weakMulti = multi;
    // This chain takes 0.3 + 0.2 + 0.5 = 1 s, so in undisturbed play the combo is handed off about
    // 0.75 s before the object lands.
    multiFly->setOnComplete(_life.guard([this, weakMulti] {
        handOff();
        removeAndRelease(weakMulti);
    }));
    multiPop->setNextTween(multiFly);
    juggler.add(multiPop);

    // The combo word, above 1.
    if (_multiplier > 1) {
        auto word = QLMTextField::create(nullptr, loc.getString("HOG_COMBO"),
                                         {.size = 24,
                                          .bold = true,
                                          .outline = false,
                                          .vAlign = rt::VAlign::Center,
                                          .hAlign = rt::HAlign::Center,
                                          .dropShadow = true});
        word->setSize(160, 40);
        word->setPosition(anchor.x - 80, anchor.y - 20);
        word->setTouchable(false);
        layer.addChild(word);
        // The word is pulled inside the stage before its scale is cut to 0.25, and wordPop reads
        // its y only afterwards.
        rt::Rect b = word->getBounds(nullptr);
        if (b.x < 0) word->setX(layer.globalToLocal({0, 0}).x);
        if (b.x + b.width > stageW) word->setX(layer.globalToLocal({stageW, 0}).x - word->width());
        word->setScale(0.25f);
        auto wordPop = tweenOf(word, 0.3, TweenTo{.y = std::max(word->y(), 20.f)}.scale(1.5f * z.x), ELASTIC);
        auto wordFly =
            tweenOf(word, 1.0, TweenTo{.x = comboTarget.x, .y = comboTarget.y, .alpha = 0.f}.scale(0.75f));
        wordFly->setDelay(0.2);
        std::weak_ptr<rt::DisplayObject> weakWord = word;
        wordFly->setOnComplete([weakWord] { removeAndRelease(weakWord); });
        wordPop->setNextTween(wordFly);
        juggler.add(wordPop);
    }

    // Kept from the moment of the find: another find may raise the game's count during the second
    // before handOff(), and this flight should still announce its own value.
    if (auto* game = hud.hogCanvasRef().hog()) _thisComboCount = game->comboCount();
    changeInFlight(+1);
    // Kept out of a swap while in the air: the HUD holds the flight and its groups until the landing.
    (void)group;
    (void)_multiplierFlag;
}

void HiddenObjectAnimation::handOff() {
    if (_handedOff || _stopped) return;
    // Set before the calls below, so that a stop() reached from one of them does not lower the
    // in-flight count a second time.
    _handedOff = true;
    auto* game = _hudRef.hogCanvasRef().hog();
    // A first find, with a count of 1, does not restart the combo timer.
    if (game && _thisComboCount > 1) game->restartComboTimer();
    _hudRef.updateComboText(_thisComboCount);
    changeInFlight(-1);
}

void HiddenObjectAnimation::land() {
    if (_landed || _stopped) return;
    _landed = true;
    auto& hud = _hudRef;
    auto& layer = hud.layer();
    auto& juggler = hud.effects();
    if (_travelParticles) {
        juggler.remove(_travelParticles.get());
        _travelParticles->removeFromParent(true);
        _travelParticles.reset();
    }
    HiddenObjectHUDEvent landed(HiddenObjectHUDEvent::OBJECT_ANIMATION_COMPLETE, _foundObject, true);
    // Listeners hear of the landing before the slot's text and box are touched, so the slot's new
    // state can be settled before slotChange() asks for its text.
    dispatchEvent(landed);
    // A listener may have stopped this animation or disposed of the HUD during the dispatch;
    // nothing on the layer or the juggler may be started after that.
    if (_stopped || hud.isDisposed()) return;

    // Read before the holder is dropped below, as the landing effects appear where it stopped.
    rt::Point at = _holder ? rt::Point{_holder->x(), _holder->y()} : rt::Point{};
    auto landing = ScreenParticles::make("ITEM_WORD_PARTICLE_XML", "ITEM_WORD_PARTICLE_IMG");
    if (landing) {
        landing->setPosition(at.x, at.y);
        juggler.add(landing);
        landing->start(0.2);
    }
    std::weak_ptr<rt::DisplayObject> weakLanding = landing;
    if (auto burst = guiImage("starburstOrange")) {
        burst->setPosition(at.x, at.y);
        burst->setAlpha(0);
        burst->setTouchable(false);
        layer.addChild(burst);
        auto in =
            tweenOf(burst, 0.5, TweenTo{.alpha = 1.f, .rotation = static_cast<float>(std::numbers::pi / 4)});
        auto out =
            tweenOf(burst, 0.5, TweenTo{.alpha = 0.f, .rotation = static_cast<float>(std::numbers::pi / 2)});
        std::weak_ptr<rt::DisplayObject> weak = burst;
        rt::Juggler* j = &juggler;
        // The end of the burst, 1 s after the landing, also clears the landing particles, whose
        // emission lasted only 0.2 s.
        out->setOnComplete([weak, weakLanding, j] {
            removeAndRelease(weak);
            if (auto l = weakLanding.lock()) {
                j->remove(dynamic_cast<rt::Animatable*>(l.get()));
                l->removeFromParent(true);
            }
        });
        in->setNextTween(out);
        juggler.add(in);
    }
    // Added after the burst so that the particles draw over it.
    if (landing) layer.addChild(landing);
    if (_holder) _holder->removeFromParent();
    _holder.reset();
    tarnwick::sound::SoundManager::instance().playSfx("HOG_SHUTTER_START");

    auto* text = hud.slotText(_slot);
    auto* box = hud.slotBox(_slot);
    if (!text) return;
    _curText = text->text();
    if (box && box->hasLabel("off")) box->playTo("off");
    // Built by hand because the HUD gives out a plain pointer, while the tween takes a shared one;
    // shared_from_this supplies it and needs the text to be owned by a shared pointer already.
    auto fade = std::make_shared<rt::Tween>(
        std::static_pointer_cast<rt::DisplayObject>(text->shared_from_this()), 0.25);
    fade->animate(text, &rt::DisplayObject::alpha, &rt::DisplayObject::setAlpha, 0.f);
    // On the HUD's juggler, which the HUD releases before it lets go of its flights.
    fade->setOnComplete(_life.guard([this] { slotChange(); }));
    juggler.add(fade);
}

void HiddenObjectAnimation::slotChange() {
    if (_stopped) return;
    auto& hud = _hudRef;
    if (_nextObjectGroup && _scene) {
        // The next group becomes chosen and enabled only now, with the slot's text faded out, and
        // not when the object was found.
        _nextObjectGroup->setChosen(true);
        _scene->enableHiddenObjectGroup(*_nextObjectGroup);
    }
    // The slot shows the group it stands for now: a later landing on the same slot may have
    // handed it on already.
    hud.refreshSlotText(_slot);
    auto* text = hud.slotText(_slot);
    if (!text) return;
    auto fade = std::make_shared<rt::Tween>(
        std::static_pointer_cast<rt::DisplayObject>(text->shared_from_this()), 0.25);
    fade->animate(text, &rt::DisplayObject::alpha, &rt::DisplayObject::setAlpha, 1.f);
    hud.effects().add(fade);
    // An emptied slot gets no new play of its box, which stays as land() left it.
    if (!text->text().empty())
        if (auto* box = hud.slotBox(_slot)) box->playOnce();
}

}  // namespace qlm::hog
