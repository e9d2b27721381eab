/*
 * Gives a control its own juggler on the stage's, builds tweens from whichever end values are set,
 * and watches an emitter until it runs dry. Tweens come back unstarted for the caller to add to a
 * juggler, and purging that juggler drops them along with any emitter watch on it.
 */
#include "qlm/hog/HUDEffects.h"

#include "com/tarnwick/ui/StageContext.h"

namespace qlm::hog {

OwnJuggler::OwnJuggler() {
    tarnwick::ui::StageContext::juggler().add(_juggler);
}

OwnJuggler::~OwnJuggler() {
    release();
}

void OwnJuggler::release() {
    // The destructor comes through here too, so an explicit release beforehand must leave it
    // nothing to do.
    if (_released) return;
    _released = true;
    _juggler->purge();
    tarnwick::ui::StageContext::juggler().remove(_juggler.get());
}

std::shared_ptr<rt::Tween> tweenOf(const std::shared_ptr<rt::DisplayObject>& target, double seconds,
                                   const TweenTo& to, std::string_view transition) {
    auto tween = std::make_shared<rt::Tween>(target, seconds, transition);
    rt::DisplayObject* o = target.get();
    using D = rt::DisplayObject;
    if (to.x) tween->animate(o, &D::x, &D::setX, *to.x);
    if (to.y) tween->animate(o, &D::y, &D::setY, *to.y);
    if (to.scaleX) tween->animate(o, &D::scaleX, &D::setScaleX, *to.scaleX);
    if (to.scaleY) tween->animate(o, &D::scaleY, &D::setScaleY, *to.scaleY);
    if (to.alpha) tween->animate(o, &D::alpha, &D::setAlpha, *to.alpha);
    if (to.rotation) tween->animate(o, &D::rotation, &D::setRotation, *to.rotation);
    return tween;
}

void whenEmitterSettles(rt::Juggler& juggler, const std::shared_ptr<rt::particles::ParticleSystem>& emitter,
                        std::function<void()> done) {
    // The callback needs its own id to remove itself, but the id exists only once repeatCall has
    // returned, so both share this cell.
    auto id = std::make_shared<uint32_t>(0);
    std::weak_ptr<rt::particles::ParticleSystem> weak = emitter;
    rt::Juggler* j = &juggler;
    *id = juggler.repeatCall(
        [j, id, weak, done] {
            auto e = weak.lock();
            if (e && (e->isEmitting() || e->numParticles() > 0)) return;
            j->removeByID(*id);
            if (e && done) done();
        },
        0, 0);
}

}  // namespace qlm::hog
