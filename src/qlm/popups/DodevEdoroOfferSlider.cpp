/*
 * Slides an offer panel in from the side, waits for a click or for the timer to run out, then
 * slides it out and disposes of it. Both endings go through leave(), which lets the first one win.
 * A click also asks the offer manager for the promo and sends an analytics record. Callbacks check
 * a life token before they touch the object, and onDispose ends that token first.
 */
#include "qlm/popups/DodevEdoroOfferSlider.h"

#include "com/halcyra/platform/P2.h"
#include "com/halcyra/platform/offers/IOfferManager.h"
#include "com/tarnwick/analytics/Analytics.h"
#include "com/tarnwick/conf/GameConfigDispatcher.h"
#include "com/tarnwick/ui/AnimButton.h"
#include "com/tarnwick/ui/StageContext.h"
#include "com/tarnwick/ui/UiLibraries.h"
#include "com/tarnwick/utils/ExtendedTimer.h"
#include "com/tarnwick/utils/Localization.h"
#include "com/tarnwick/utils/StageDisplayUtils.h"
#include "qlm/ui/QLMButton.h"
#include "qlm/ui/QLMTextField.h"
#include "runtime/tween/Tween.h"

namespace qlm::popups {

namespace {

// Lays a bold, centred text over a placeholder, with a shadow in ink colour or else with an
// outline. A missing placeholder gives null, which leaves that text out.
std::shared_ptr<ui::QLMTextField> label(const std::shared_ptr<rt::DisplayObject>& placeholder,
                                        std::string_view key, float size, bool shadow) {
    if (!placeholder) return nullptr;
    ui::QLMTextField::Style style;
    style.size = size;
    style.bold = true;
    style.outline = !shadow;
    style.dropShadow = shadow;
    if (shadow) style.color = 0x4D4134;  // ink on the parchment
    style.hAlign = rt::HAlign::Center;
    style.vAlign = rt::VAlign::Center;
    auto text = ui::QLMTextField::create(placeholder,
                                         tarnwick::utils::Localization::instance().getString(key), style);
    text->setTouchable(false);
    return text;
}

}  // namespace

DodevEdoroOfferSlider::DodevEdoroOfferSlider(halcyra::platform::IOfferManager* offers)
    : AnimMovieWrapper(tarnwick::ui::UiLibraries::create("GENERIC_POPUP", SYMBOL)),
      _offers(offers ? offers : &halcyra::platform::P2::instance().offerManager()) {
    // Placed at the outer position first, because the slide starts from wherever the movie stands.
    _asset->setPosition(OUT_X, Y);
    _bodyText = label(child("Body_txt"), "DODEVEDORO_TITLE", 32, true);
    _itemText = label(child("Ink_txt"), "DODEVEDORO_ITEM", 32, true);
    _watchText = label(child("Btn_txt"), "DODEVEDORO_WATCH", 24, false);
    auto alive = _life.weak();
    if (auto button = child("GenericBtn")) {
        _watchButton = std::make_unique<ui::QLMButton>(button);
        _watchButton->dispatchNativeClick = true;
        _subs += _watchButton->addEventListener(tarnwick::ui::AnimButtonEvent::NATIVE_CLICK,
                                                [this, alive](rt::Event&) {
                                                    if (alive) onOfferClick();
                                                });
    }
    slideTo(IN_X, false);
    _offerTimer = std::make_unique<tarnwick::utils::ExtendedTimer>(1000, OFFER_TIME);
    _timerSub =
        _offerTimer->addEventListener(tarnwick::utils::TimerEvent::TIMER_COMPLETE, [this, alive](rt::Event&) {
            if (alive) leave();
        });
    _offerTimer->start();
}

// Disposes here because, once this destructor has finished, a virtual call from the base class
// would no longer reach this class's onDispose.
DodevEdoroOfferSlider::~DodevEdoroOfferSlider() {
    if (!isDisposed()) dispose();
}

void DodevEdoroOfferSlider::slideTo(float x, bool thenRelease) {
    // A slide still running is taken off first; otherwise two tweens would both be setting x.
    if (_slide) tarnwick::ui::StageContext::juggler().remove(_slide.get());
    _slide = std::make_shared<rt::Tween>(_asset, SLIDE_SECONDS);
    // The accessors hold the movie weakly, so they don't keep it alive: the getter gives 0 and the
    // setter does nothing once it is gone.
    std::weak_ptr<rt::DisplayObject> movie = _asset;
    _slide->animate(
        [movie] {
            auto m = movie.lock();
            return m ? m->x() : 0.0f;
        },
        [movie](float v) {
            if (auto m = movie.lock()) m->setX(v);
        },
        x);
    auto alive = _life.weak();
    _slide->setOnComplete([this, alive, thenRelease] {
        if (!alive) return;
        _slide.reset();
        // Set for the outward slide alone. _released turns true after dispose() has returned, so
        // whoever sees it set finds the slider already torn down.
        if (thenRelease) {
            dispose();
            _released = true;
        }
    });
    tarnwick::ui::StageContext::juggler().add(_slide);
}

void DodevEdoroOfferSlider::onOfferClick() {
    // Ignores further clicks while the panel slides out, so one offer is requested at most once.
    if (_leaving || isDisposed()) return;
    // On a full-screen stage the toggle event goes out before the promo is requested.
    if (tarnwick::utils::StageDisplayUtils::isFullScreen(tarnwick::ui::StageContext::stage())) {
        tarnwick::conf::GameConfigEvent toggle(tarnwick::conf::GameConfigEvent::FULLSCREEN_TOGGLE);
        tarnwick::conf::GameConfigDispatcher::instance().dispatchEvent(toggle);
    }
    _offers->showBestCurrentPromo(std::string(PROMO_ENERGY));
    leave();
    tarnwick::analytics::Analytics::instance().track(
        {{"category", "Game"}, {"action", "Incentivized Ad Shown"}, {"label", PROMO_ENERGY}});
}

void DodevEdoroOfferSlider::leave() {
    if (_leaving || isDisposed()) return;
    // Set before the slide starts, so a click and a timer completion that come close together
    // cause a single exit. The timer is then cancelled, as it has nothing left to end.
    _leaving = true;
    _timerSub.cancel();
    if (_offerTimer) _offerTimer->stop();
    slideTo(OUT_X, true);
}

void DodevEdoroOfferSlider::onDispose() {
    // Ended before anything is released, so a callback that still fires during or after the
    // teardown returns without touching the members.
    _life.end();
    _timerSub.cancel();
    if (_offerTimer) _offerTimer->stop();
    _offerTimer.reset();
    if (_slide) tarnwick::ui::StageContext::juggler().remove(_slide.get());
    _slide.reset();
    _subs.clear();
    if (_watchButton) _watchButton->dispose();
    _watchButton.reset();
    for (auto* text : {&_bodyText, &_itemText, &_watchText}) text->reset();
    if (_asset) _asset->removeFromParent();
}

}  // namespace qlm::popups
