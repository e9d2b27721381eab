/*
 * Adds combo counting, misclick effects and a delayed round end to the engine's hidden-object game
 * by overriding its event hooks. A completion goes out at once, or waits in _completionEvent while
 * the HUD is still animating, with _hudSub listening for the end of the animations. The misclick
 * effects run on the stage's juggler and hold their pieces weakly, so they do not need this object
 * once started. dispose drops the held event and its listener before the base class is torn down.
 */
#include "qlm/hog/QLMHiddenObjectGame.h"

#include <numbers>
#include <sstream>
#include <stdexcept>

#include <pugixml.hpp>

#include "com/tarnwick/hog/HiddenObjectEvent.h"
#include "com/tarnwick/hog/HiddenObjectGameModes.h"
#include "com/tarnwick/hog/HiddenObjectScene.h"
#include "com/tarnwick/hog/TimedMode.h"
#include "com/tarnwick/loading/GlobalLoader.h"
#include "com/tarnwick/sound/SoundManager.h"
#include "com/tarnwick/ui/StageContext.h"
#include "qlm/hog/QLMHOGModes.h"
#include "runtime/display/DisplayObjectContainer.h"
#include "runtime/particles/ParticleSystem.h"
#include "runtime/tween/Juggler.h"
#include "runtime/tween/Tween.h"

namespace qlm::hog {

using tarnwick::hog::HiddenObjectGameEvent;
using tarnwick::hog::IHiddenObjectDisplay;
using tarnwick::loading::GlobalLoader;

QLMHiddenObjectGame::QLMHiddenObjectGame(std::unique_ptr<tarnwick::hog::AbstractHOGMode> mode,
                                         IHiddenObjectDisplay* hud)
    : HiddenObjectGame(std::move(mode)), _hudRef(hud) {}

QLMHiddenObjectGame::~QLMHiddenObjectGame() {
    QLMHiddenObjectGame::dispose();
}

// Finds that were not clicked leave the combo count alone but are still dispatched, so listeners
// hear of them too.
void QLMHiddenObjectGame::onObjectFound(tarnwick::hog::HiddenObjectEvent& event) {
    if (event.wasClicked()) ++_comboCount;
    dispatchEvent(event);
}

// The floor of 2 applies after the addition: from 0 with n = 1 the sum 1 becomes 2, while from 3
// with n = 2 it stays 5.
void QLMHiddenObjectGame::incrementComboCount(int n) {
    _comboCount += n;
    if (_comboCount < 2) _comboCount = 2;
}

void QLMHiddenObjectGame::onComboTimerComplete() {
    if (_numInFlight == 0) endCombo();
}

void QLMHiddenObjectGame::cheatWin() {
    HiddenObjectGame::cheatWin();
    if (!_gameMode) return;
    const auto& type = _gameMode->modeType();
    if (type == tarnwick::hog::HiddenObjectGameModes::TIMED || type == QLMHOGModes::VERSUS)
        if (auto* timed = dynamic_cast<tarnwick::hog::TimedMode*>(_gameMode.get())) timed->stopTimer();
}

void QLMHiddenObjectGame::onGameComplete(HiddenObjectGameEvent& event) {
    // Stopped before the hold, so the combo timer cannot end the combo while the completion waits.
    if (_comboTimer) _comboTimer->stop();
    if (_hudRef && _hudRef->numAnimations() > 0) {
        // The event arrives by reference and may be gone by the time the HUD finishes, so a clone
        // is kept.
        _completionEvent.reset(static_cast<HiddenObjectGameEvent*>(event.clone().release()));
        _hudSub =
            _hudRef->events().addEventListener(IHiddenObjectDisplay::ANIMATIONS_COMPLETE, [this](rt::Event&) {
                _hudSub = {};
                // Moved to a local first: a listener of the completion may dispose this game,
                // which resets _completionEvent, and the event has to survive its own dispatch.
                auto held = std::move(_completionEvent);
                if (held) dispatchEvent(*held);
            });
        return;
    }
    dispatchEvent(event);
}

void QLMHiddenObjectGame::onMisclick(HiddenObjectGameEvent& event) {
    std::string key = std::string(MISCLICK_SOUND) + "_" + std::to_string(_misclickIndex);
    _misclickIndex = (_misclickIndex + 1) % 3;
    tarnwick::sound::SoundManager::instance().playSfx(key);
    playMisclickFeedback(event.clickLocation().value_or(rt::Point{}));
}

namespace {

// Looks for the description as plain text first, then as a parsed document written back to text.
// An empty result means neither was found, and the caller skips that emitter.
std::string particleDescription(const std::string& id) {
    auto& loader = GlobalLoader::instance();
    if (auto text = loader.getText(id)) return *text;
    if (auto doc = loader.getXml(id)) {
        std::ostringstream out;
        doc->save(out);
        return out.str();
    }
    return {};
}

// Tweens a property of a display object held weakly.
void animateWeak(rt::Tween& tween, const std::weak_ptr<rt::DisplayObject>& weak,
                 float (rt::DisplayObject::*get)() const, void (rt::DisplayObject::*set)(float), float end) {
    tween.animate(
        [weak, get] {
            auto p = weak.lock();
            return p ? (p.get()->*get)() : 0.f;
        },
        [weak, set](float v) {
            if (auto p = weak.lock()) (p.get()->*set)(v);
        },
        end);
}

// Fades a piece in over 0.25 s, holds it, fades it out over 0.5 s, then `done`; tweens hold the
// piece weakly, so a piece disposed meanwhile ends the chain.
void fadeInHoldOut(rt::Juggler& juggler, const std::shared_ptr<rt::DisplayObject>& piece, double hold,
                   std::function<void()> done) {
    std::weak_ptr<rt::DisplayObject> weak = piece;
    auto in = std::make_shared<rt::Tween>(piece, 0.25);
    animateWeak(*in, weak, &rt::DisplayObject::alpha, &rt::DisplayObject::setAlpha, 1);
    auto out = std::make_shared<rt::Tween>(piece, 0.5);
    animateWeak(*out, weak, &rt::DisplayObject::alpha, &rt::DisplayObject::setAlpha, 0);
    // The delay belongs to the second tween, which starts when the first ends, so the hold counts
    // from full visibility: a hold of 1.0 gives 0.25 + 1.0 + 0.5 = 1.75 s in all.
    out->setDelay(hold);
    out->setOnComplete(std::move(done));
    in->setNextTween(out);
    juggler.add(in);
}

}  // namespace

void QLMHiddenObjectGame::playMisclickFeedback(rt::Point at) {
    if (!_gameMode || !_gameMode->scene() || !_gameMode->scene()->sceneView()) return;
    auto container = _gameMode->scene()->sceneView()->pictureContainer();
    if (!container) return;
    auto& juggler = tarnwick::ui::StageContext::juggler();
    auto& loader = GlobalLoader::instance();

    struct Emitter {
        const char* description;
        const char* texture;
        double emit;
        double hold;
    };
    // The two emitters stand alone: one with missing assets or a broken description is skipped and
    // the other still plays.
    for (const Emitter& e : {Emitter{"MISSCLICK_DUST_XML", "DUST_IMG", 0.15, 0.25},
                             Emitter{"MISSCLICK_SNOW_XML", "SNOW_IMG", 0.3, 1.0}}) {
        std::string xml = particleDescription(e.description);
        std::shared_ptr<rt::Texture> texture;
        try {
            texture = loader.getTexture(e.texture);
        } catch (const std::exception&) {
        }
        if (xml.empty() || !texture) continue;
        std::shared_ptr<rt::particles::ParticleSystem> particles;
        try {
            particles = std::make_shared<rt::particles::ParticleSystem>(xml, texture, _particleSeed++);
        } catch (const std::exception&) {
            continue;
        }
        particles->setEmitterX(at.x);
        particles->setEmitterY(at.y);
        particles->setAlpha(0);
        container->addChild(particles);
        juggler.add(particles);
        particles->start(e.emit);
        std::weak_ptr<rt::particles::ParticleSystem> weak = particles;
        fadeInHoldOut(juggler, particles, e.hold, [weak] {
            if (auto p = weak.lock()) {
                p->stop(true);
                // The juggler was handed the system separately from its fade tweens, so it has to
                // be removed here or the juggler would go on advancing it.
                tarnwick::ui::StageContext::juggler().remove(p.get());
                p->removeFromParent(true);
            }
        });
    }

    std::shared_ptr<rt::DisplayObject> sprite;
    try {
        sprite = loader.getAnimAsset("HOG_GUI", "misclickSprite");
    } catch (const std::exception&) {
    }
    if (!sprite) return;
    sprite->setX(at.x);
    sprite->setY(at.y);
    sprite->setAlpha(0);
    container->addChild(sprite);
    std::weak_ptr<rt::DisplayObject> weak = sprite;
    auto grow = std::make_shared<rt::Tween>(sprite, 0.25);
    // In the first 0.25 s the sprite goes to scale 1.5, turns to 45 degrees and becomes opaque;
    // the next 0.75 s take it to scale 3, 135 degrees and transparent, and then it is removed.
    animateWeak(*grow, weak, &rt::DisplayObject::scaleX, &rt::DisplayObject::setScale, 1.5f);
    animateWeak(*grow, weak, &rt::DisplayObject::rotation, &rt::DisplayObject::setRotation,
                static_cast<float>(std::numbers::pi / 4));
    animateWeak(*grow, weak, &rt::DisplayObject::alpha, &rt::DisplayObject::setAlpha, 1);
    auto vanish = std::make_shared<rt::Tween>(sprite, 0.75);
    animateWeak(*vanish, weak, &rt::DisplayObject::scaleX, &rt::DisplayObject::setScale, 3);
    animateWeak(*vanish, weak, &rt::DisplayObject::rotation, &rt::DisplayObject::setRotation,
                static_cast<float>(3 * std::numbers::pi / 4));
    animateWeak(*vanish, weak, &rt::DisplayObject::alpha, &rt::DisplayObject::setAlpha, 0);
    vanish->setOnComplete([weak] {
        if (auto s = weak.lock()) s->removeFromParent(true);
    });
    grow->setNextTween(vanish);
    juggler.add(grow);
}

void QLMHiddenObjectGame::dispose() {
    // Cutting the HUD subscription first means a HUD that finishes later cannot reach this game. A
    // completion still held is discarded here, not dispatched.
    _hudSub = {};
    _hudRef = nullptr;
    _completionEvent.reset();
    HiddenObjectGame::dispose();
}

}  // namespace qlm::hog
