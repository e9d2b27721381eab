/*
 * Runs a popup from its movie's arrival on the stage to its disposal, together with the one
 * overlay it may carry. Arrival triggers both onArrival and onOverlayQueue. addOverlay puts the
 * overlay's movie on this movie's parent, and the overlay's own close event leads through
 * onOverlayClosed and an exit fade to removeOverlay. _overlay stays set during that fade, so it
 * can name an overlay that is already on its way out. Openings and removals of overlays are
 * announced on QLMPopupManager, not on the popup.
 */
#include "qlm/ui/QLMPopup.h"

#include "com/tarnwick/core/AnimMovieWrapper.h"
#include "com/tarnwick/ui/StageContext.h"
#include "qlm/QLMConfig.h"
#include "qlm/QLMConstants.h"
#include "qlm/ui/QLMPopupManager.h"
#include "qlm/ui/UiSound.h"
#include "runtime/display/DisplayObjectContainer.h"
#include "runtime/tween/Tween.h"

namespace qlm::ui {

using tarnwick::ui::AnimPopupEvent;

namespace {

// Scales to 95 % and fades out (or, with `in`, comes from there back to full size), then calls done.
std::shared_ptr<rt::Tween> fade(const std::shared_ptr<rt::DisplayObject>& movie, bool in, double seconds,
                                std::string_view ease, std::function<void()> done) {
    // The scale found at the call counts as full size: a movie at 0.8 comes in from 0.76 to 0.8,
    // or goes out from 0.8 to 0.76. The exit leaves the movie small and transparent.
    float sx = movie->scaleX(), sy = movie->scaleY();
    auto tween = std::make_shared<rt::Tween>(movie, seconds, ease);
    auto* m = movie.get();
    if (in) {
        movie->setScaleX(sx * 0.95f);
        movie->setScaleY(sy * 0.95f);
        movie->setAlpha(0);
        tween->animate(m, &rt::DisplayObject::scaleX, &rt::DisplayObject::setScaleX, sx);
        tween->animate(m, &rt::DisplayObject::scaleY, &rt::DisplayObject::setScaleY, sy);
        tween->animate(m, &rt::DisplayObject::alpha, &rt::DisplayObject::setAlpha, 1);
    } else {
        tween->animate(m, &rt::DisplayObject::scaleX, &rt::DisplayObject::setScaleX, sx * 0.95f);
        tween->animate(m, &rt::DisplayObject::scaleY, &rt::DisplayObject::setScaleY, sy * 0.95f);
        tween->animate(m, &rt::DisplayObject::alpha, &rt::DisplayObject::setAlpha, 0);
    }
    if (done) tween->setOnComplete(std::move(done));
    tarnwick::ui::StageContext::juggler().add(tween);
    return tween;
}

}  // namespace

QLMPopup::QLMPopup(std::shared_ptr<rt::DisplayObject> movie, std::optional<std::string> boundsChild,
                   int priority, bool scale)
    : AnimPopup(std::move(movie), std::move(boundsChild), priority, scale) {
    _arrivalSub = asset()->addEventListener(rt::Event::ADDED_TO_STAGE, [this](rt::Event&) { onArrival(); });
    _queueSub =
        asset()->addEventListener(rt::Event::ADDED_TO_STAGE, [this](rt::Event&) { onOverlayQueue(); });
}

QLMPopup::~QLMPopup() = default;

void QLMPopup::onArrival() {
    // close() returns at once on a closed popup, so without this a kept popup that is shown again
    // could not be closed a second time.
    setClosed(false);
    if (showSfx)
        playUiSound(*showSfx);
    else
        playUiSound(background ? "POPUP_WOOD_SHOW_SFX" : "POPUP_SHOW_SFX");
    if (background == QLMPopupManager::BACKGROUND) QLMPopupManager::instance().setTownVisible(false);
    handleResize();
}

void QLMPopup::onOverlayQueue() {
    // Takes the last parked overlay first: with A and B parked, B goes up and A then takes its
    // place, since addOverlay removes the one before. addOverlay parks again when there is no
    // parent, so the loop relies on the movie having one.
    while (!_overlayQueue.empty()) {
        auto next = _overlayQueue.back();
        _overlayQueue.pop_back();
        addOverlay(next);
    }
}

void QLMPopup::addOverlay(std::shared_ptr<QLMPopup> overlay) {
    if (isDisposed()) return;
    // The overlay becomes a sibling of this movie, so without a parent it has to wait in the
    // queue. This test precedes the null check: a null given that early is parked too and reported
    // only on arrival.
    auto* parent = asset()->parent();
    if (!parent) {
        _overlayQueue.push_back(std::move(overlay));
        return;
    }
    if (!overlay) {
        QLMConfig::traceString(
            "[ERROR in QLMPopup.addOverlay] Given overlay popup is null! Ignoring this function call.");
        return;
    }
    if (_overlay) removeOverlay();
    _overlay = overlay;
    overlay->asset()->setTouchable(true);
    _overlayCloseSub =
        overlay->addEventListener(AnimPopupEvent::POPUP_CLOSE, [this](rt::Event&) { onOverlayClosed(); });
    parent->addChild(overlay->asset());
    asset()->setTouchable(false);
    fade(overlay->asset(), true, QLMPopupManager::FX_SECONDS, "ease-in", nullptr);
    AnimPopupEvent opened(AnimPopupEvent::POPUP_OPENED, false, overlay.get());
    QLMPopupManager::instance().dispatchEvent(opened);
}

void QLMPopup::onOverlayClosed() {
    _overlayCloseSub.cancel();
    if (!_overlay || isDisposed()) return;
    // Touches are accepted again from the start of the fade, not from its end.
    asset()->setTouchable(true);
    auto movie = _overlay->asset();
    if (!movie) return;
    // The fade may end after this popup is gone; dispose also cancels it.
    std::weak_ptr<AnimPopup> self = weak_from_this();
    std::weak_ptr<rt::DisplayObject> faded = movie;
    _overlayFade = fade(movie, false, QLMPopupManager::FX_SECONDS, "linear", [self, faded] {
        auto popup = std::static_pointer_cast<QLMPopup>(self.lock());
        auto m = faded.lock();
        if (popup && m) popup->removeOverlay(m.get());
    });
}

void QLMPopup::removeOverlay(const rt::DisplayObject* movie) {
    // Nothing happens unless both movies stand on the same parent.
    if (!_overlay || isDisposed() || !_overlay->asset()) return;
    auto* parent = asset()->parent();
    if (!parent || _overlay->asset()->parent() != parent) return;
    // A fade that ends late names the movie it was started for; if another overlay has been put up
    // meanwhile, the movies differ and the new one stays.
    if (movie && movie != _overlay->asset().get()) return;
    // Has to come before close(): a close event would otherwise reach onOverlayClosed and start an
    // exit fade for an overlay that is disposed just below.
    _overlayCloseSub.cancel();
    // This copy keeps the overlay alive past the reset, because the event still carries a plain
    // pointer to it.
    auto overlay = _overlay;
    overlay->close();
    overlay->asset()->removeFromParent(false);
    overlay->dispose();
    _overlay.reset();
    AnimPopupEvent closed(AnimPopupEvent::POPUP_CLOSE, false, overlay.get());
    QLMPopupManager::instance().dispatchEvent(closed);
}

std::shared_ptr<QLMPopup> QLMPopup::releaseOverlay() {
    if (!_overlay || _overlay->closed() || isDisposed()) return nullptr;
    // From here on this popup no longer reacts when the overlay closes; that falls to whoever
    // takes it.
    _overlayCloseSub.cancel();
    auto overlay = std::move(_overlay);
    _overlay.reset();
    asset()->setTouchable(true);
    return overlay;
}

void QLMPopup::disableButtons() {
    // Only the overlay's buttons are switched; without an overlay the call does nothing.
    if (_overlay) _overlay->disableButtons();
}

void QLMPopup::enableButtons() {
    if (_overlay) _overlay->enableButtons();
}

tarnwick::ui::AnimButton* QLMPopup::getButton(std::string_view name) {
    return _overlay ? _overlay->getButton(name) : nullptr;
}

void QLMPopup::close() {
    if (closed()) return;
    // Holds a reference to the end of the call, in case a listener to the close lets go of the
    // last other one.
    auto self = weak_from_this().lock();
    if (closeSfx)
        playUiSound(*closeSfx);
    else
        playUiSound(background ? "POPUP_WOOD_CLOSE_SFX" : "POPUP_CLOSE_SFX");
    if (_overlay) {
        if (!dontDispose || _overlay->closed()) {
            removeOverlay();
        } else {
            auto parked = _overlay;
            _overlayQueue.push_back(parked);
            // Set before removeOverlay, which disposes the overlay, because survivesDispose()
            // reports this flag. The overlay is closed on the way as well; its own onArrival
            // clears that when it comes back.
            parked->dontDispose = true;
            removeOverlay();
        }
    }
    auto& manager = QLMPopupManager::instance();
    // An overlay that has this background is not the manager's current popup, so closing it leaves
    // the town hidden.
    if (background == QLMPopupManager::BACKGROUND && manager.currentPopup().get() == this)
        manager.setTownVisible(true);
    AnimPopup::close();
}

void QLMPopup::onDispose() {
    _arrivalSub.cancel();
    _queueSub.cancel();
    if (auto tween = _overlayFade.lock()) tarnwick::ui::StageContext::juggler().remove(tween.get());
    _overlayFade.reset();
    // An overlay still up goes with the popup it stands on.
    _overlayCloseSub.cancel();
    // The move empties _overlay before the overlay is disposed. The entrance fade was not stored
    // by addOverlay, so its tween is removed by way of the movie.
    if (auto overlay = std::move(_overlay)) {
        if (const auto& movie = overlay->asset()) {
            tarnwick::ui::StageContext::juggler().removeTweens(movie);
            movie->removeFromParent(false);
        }
        overlay->dispose();
    }
    AnimPopup::onDispose();
}

std::shared_ptr<rt::DisplayObject> QLMPopup::spreadFadeLayer(const rt::DisplayObject& movie) {
    auto layer = tarnwick::core::AnimMovieWrapper::findChild(movie, "backgroundFadeLayer");
    if (!layer) return nullptr;
    float w = tarnwick::ui::StageContext::stageWidth(), h = tarnwick::ui::StageContext::stageHeight();
    // On an 800 by 600 stage this gives the point 400, 300 and a size of 1600 by 1200, which
    // leaves a margin of half a stage on each side.
    layer->setPosition(w / 2, h / 2);
    layer->setWidth(w * 2);
    layer->setHeight(h * 2);
    layer->setAlpha(static_cast<float>(QLMConstants::POPUP_FADE_ALPHA));
    return layer;
}

}  // namespace qlm::ui
