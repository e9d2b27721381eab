/*
 * Turns the player's appeal into a ring angle and starts the tweens that move the two half meters
 * toward it. The constructor subscribes to appeal changes and refreshes once; each later change
 * calls refresh again, which computes the angle, hands it to rotateMeters and then records it in
 * currentRotation. Where meter one has to follow meter two, rotateMeters leaves the target and the
 * times in rotate, firstTime and secondTime for setFirstVisible, which reads them when it runs.
 * onDispose drops the subscriptions and ends the life token that the delayed callbacks check.
 */
#include "qlm/iso/RealmMapButton.h"

#include <algorithm>

#include "com/tarnwick/ui/StageContext.h"
#include "qlm/data/SceneLibrary.h"
#include "qlm/events/UserStatChangeEvent.h"
#include "qlm/iso/IsoHUDEvent.h"
#include "qlm/model/UserManager.h"
#include "runtime/display/Sprite.h"
#include "runtime/tween/Juggler.h"
#include "runtime/tween/Tween.h"

namespace qlm::iso {

using tarnwick::core::AnimMovieWrapper;

RealmMapButton::RealmMapButton(std::shared_ptr<rt::DisplayObject> art, bool clickable,
                               std::optional<std::string> loadMode)
    : AnimMovieWrapper(std::make_shared<rt::Sprite>()),
      rotateDelay(loadMode && *loadMode == FAST_LOAD ? FAST_DELAY : SLOW_DELAY) {
    // The art is required, but the ring's parts are optional: a lookup that finds nothing leaves a
    // null meter, and rotateMeters then does nothing.
    if (!art) throw std::invalid_argument("[RealmMapButton] the button needs its art");
    asset()->setName("realmMapButton");
    _realmsBtn = std::make_unique<ui::QLMButton>(art);
    if (clickable) {
        _subs +=
            _realmsBtn->addEventListener(tarnwick::ui::AnimButtonEvent::BUTTON_CLICK, [this](rt::Event&) {
                IsoHUDEvent click(std::string(IsoHUDEvent::REALMS_CLICK), true);
                if (asset()) asset()->dispatchEvent(click);
            });
    }
    if (auto circle = findChild(*art, "EnchantCircle")) {
        _enchantProgress = findChild(*circle, "Enchant_Circle_Bar");
        _firstEnchantMeter = findChild(*circle, "Enchant_Circle_Meter_01");
        _secondEnchantMeter = findChild(*circle, "Enchant_Circle_Meter_02");
    }
    if (_secondEnchantMeter) _secondEnchantMeter->setRotation(static_cast<float>(SECOND_METER_OFFSET));
    // An event of another type casts to null and counts as a plain refresh, which leaves
    // `increased` as it was.
    _subs += model::UserManager::instance().addEventListener(
        events::UserStatChangeEvent::APPEAL_CHANGE,
        [this](rt::Event& e) { refresh(dynamic_cast<const events::UserStatChangeEvent*>(&e)); });
    refresh();
}

RealmMapButton::~RealmMapButton() = default;

double RealmMapButton::angleForAppeal(int appeal) {
    auto& scenes = data::SceneLibrary::instance();
    const auto* last = scenes.getLastAppealUnlockedScene();
    const auto* next = scenes.getNextLockedScene();
    return ringAngle(appeal, last ? last->appealCost : 0,
                     next ? std::optional<double>(next->appealCost) : std::nullopt);
}

// With costs 200 and 400, an appeal of 250 gives 2 pi * 50 / 200 = pi / 2, a quarter ring. The
// early return for n <= l also keeps the division below from dividing by zero.
double RealmMapButton::ringAngle(double appeal, double l, std::optional<double> nextCost) {
    double n = nextCost.value_or(l);
    if (n <= l) return FULL_ROTATION;
    double v = std::clamp(appeal, l, n);
    return FULL_ROTATION * (v - l) / (n - l);
}

void RealmMapButton::refresh(const events::UserStatChangeEvent* event) {
    if (isDisposed()) return;
    const auto* user = model::UserManager::instance().user();
    double angle = angleForAppeal(user ? user->curAppeal : 0);
    ratio = angle / FULL_ROTATION;
    rotateMeters(angle, event);
    // Set only after rotateMeters, which reads the old value as its starting angle. It holds the
    // target and not the angle on screen, so a refresh during a running turn splits its times from
    // the earlier target.
    currentRotation = angle;
}

std::shared_ptr<rt::Tween> RealmMapButton::turn(const std::shared_ptr<rt::DisplayObject>& meter, double to,
                                                double seconds, double delay, bool hideAtEnd) {
    auto tween = std::make_shared<rt::Tween>(meter, seconds);
    tween->setDelay(delay);
    tween->animate(meter.get(), &rt::DisplayObject::rotation, &rt::DisplayObject::setRotation,
                   static_cast<float>(to));
    if (hideAtEnd) {
        std::weak_ptr<rt::DisplayObject> weak = meter;
        tween->setOnComplete([weak] {
            if (auto m = weak.lock()) m->setVisible(false);
        });
    }
    // Holds just the tween made last; a chain of two leaves the second one here.
    rotationTween = tween;
    return tween;
}

void RealmMapButton::rotateMeters(double angle, const events::UserStatChangeEvent* event) {
    if (!_firstEnchantMeter || !_secondEnchantMeter) return;
    auto& juggler = tarnwick::ui::StageContext::juggler();
    const double d = rotateDelay, c = currentRotation, a = angle, D = ROTATE_DURATION;
    rotate = a;
    // Without an event the direction of the last change stays in force.
    if (event) increased = event->newValue - event->oldValue > 0;
    if (c < HALF_ROTATION) {
        if (a > HALF_ROTATION) {
            // Time is shared by distance: from c = pi / 2 to a = 3 pi / 2 each half has pi / 2 to
            // go, so each gets 1 s of the 2.
            firstTime = D * (HALF_ROTATION - c) / (a - c);
            secondTime = D - firstTime;
            auto first = turn(_firstEnchantMeter, -HALF_ROTATION, firstTime, d, true);
            first->setNextTween(turn(_secondEnchantMeter, HALF_ROTATION - a, secondTime, 0, false));
            juggler.add(first);
        }
        _secondEnchantMeter->setRotation(0);
        juggler.add(turn(_firstEnchantMeter, -a, D, d, a >= HALF_ROTATION));
    } else if (a < HALF_ROTATION) {
        // The completion callback captures `this`, so it checks the life token first; onDispose
        // ends that token.
        auto alive = _life.weak();
        auto thenFirst = [this, alive] {
            if (alive) setFirstVisible(0);
        };
        // Appeal rose but the ring's angle is smaller, as when a scene was unlocked: meter two
        // first runs on to full, then meter one starts again from 0. From c = 3 pi / 2 to a = pi /
        // 2 both ways are pi / 2, so each takes 1 s.
        if (increased) {
            secondTime = D * (FULL_ROTATION - c) / (a + FULL_ROTATION - c);
            firstTime = D - secondTime;
            _firstEnchantMeter->setRotation(0);
            auto second = turn(_secondEnchantMeter, -HALF_ROTATION, secondTime, d, false);
            second->setOnComplete(thenFirst);
            juggler.add(second);
        } else {
            // The ring shrinks: meter two goes back to the half mark, then meter one back to the
            // target. With c exactly at pi meter two has no way to go, secondTime is 0, and meter
            // one starts at once with the normal delay.
            firstTime = D * (HALF_ROTATION - a) / (c - a);
            secondTime = D - firstTime;
            if (secondTime > 0) {
                auto second = turn(_secondEnchantMeter, 0, secondTime, d, false);
                second->setOnComplete(thenFirst);
                juggler.add(second);
            } else {
                setFirstVisible(d);
            }
        }
    } else {
        juggler.add(turn(_secondEnchantMeter, HALF_ROTATION - a, D, d, false));
    }
}

void RealmMapButton::rotateSecondMeterTween() {
    if (!_secondEnchantMeter) return;
    tarnwick::ui::StageContext::juggler().add(
        turn(_secondEnchantMeter, HALF_ROTATION - rotate, secondTime, 0, false));
}

// Meter one may have been hidden when it reached the half mark, so it is shown again before it
// turns. The target and duration come from the last rotateMeters call, which has to set them
// first.
void RealmMapButton::setFirstVisible(double delay) {
    if (!_firstEnchantMeter || !_secondEnchantMeter || isDisposed()) return;
    _firstEnchantMeter->setVisible(true);
    tarnwick::ui::StageContext::juggler().add(turn(_firstEnchantMeter, -rotate, firstTime, delay, false));
    _secondEnchantMeter->setRotation(0);
}

void RealmMapButton::enable() {
    if (_realmsBtn) _realmsBtn->enable();
}

void RealmMapButton::disable() {
    if (_realmsBtn) _realmsBtn->disable();
}

void RealmMapButton::onDispose() {
    _subs.clear();
    _life.end();
    // The art belongs to the owner, so the button is disposed without it.
    if (_realmsBtn) _realmsBtn->disposeButtonButNotAsset();
    _realmsBtn.reset();
}

}  // namespace qlm::iso
