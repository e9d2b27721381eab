/*
 * Shows queued popups one at a time, each with an optional background and top strip and with short
 * entrance and exit effects. addPopup prepares the surroundings, attaches the popup and fades it
 * in; closePopup fades it out, and the end of that effect runs finishClosing and then
 * showNextPopup. During the exit the popup is still current and _closing is set, which keeps a
 * second close from starting another effect. _backgroundId and _topBarId record what is up, so
 * that successive popups wanting the same one can share it.
 */
#include "qlm/ui/QLMPopupManager.h"

#include <algorithm>

#include "com/tarnwick/loading/AssetKeys.h"
#include "com/tarnwick/ui/StageContext.h"
#include "com/tarnwick/ui/UiLibraries.h"
#include "qlm/ui/UiSound.h"
#include "runtime/tween/Tween.h"

namespace qlm::ui {

using tarnwick::ui::AnimPopup;
using tarnwick::ui::AnimPopupEvent;
using tarnwick::ui::StageContext;

QLMPopupManager::QLMPopupManager()
    : Singleton("[QLMPopupManager] Can not instantiate singleton QLMPopupManager.") {}

QLMPopupManager::~QLMPopupManager() {
    _topBar.reset();
}

void QLMPopupManager::showAtDeepest(std::shared_ptr<QLMPopup> popup) {
    // A current popup that is not a QLMPopup cannot carry an overlay, so the new one then takes
    // the ordinary way through showPopup. Otherwise the walk goes down to the last open overlay:
    // with B open on A, the new popup lands on B.
    auto* current = dynamic_cast<QLMPopup*>(_currentPopup.get());
    if (!current || current->closed()) {
        showPopup(std::move(popup));
        return;
    }
    while (current->overlay() && !current->overlay()->closed()) current = current->overlay().get();
    current->addOverlay(std::move(popup));
}

void QLMPopupManager::showNextPopup() {
    if (_currentPopup || _popupQueue.empty()) return;
    auto next = _popupQueue.front();
    // Taken off the queue before addPopup, which calls back here when the entry is already closed
    // or disposed; dead entries are skipped that way one after another.
    _popupQueue.pop_front();
    addPopup(std::move(next));
}

void QLMPopupManager::dropBackground() {
    if (_background) {
        _background->removeFromParent(true);
        _background.reset();
    }
    // Cleared along with the movie, otherwise addPopup would take the background for present and
    // not build it again.
    _backgroundId.reset();
}

void QLMPopupManager::dropTopBar() {
    if (_topBar) {
        _topBar->dispose();
        // A press of one of the strip's own buttons may be what closes the popup: the strip is
        // freed on the next frame, once that button's touch has been handled.
        std::shared_ptr<TopBarController> retired(std::move(_topBar));
        StageContext::juggler().delayCall([retired] {}, 0);
    }
    _topBar.reset();
    _topBarId.reset();
}

void QLMPopupManager::placeBackground() {
    if (!_background) return;
    // Reads _backgroundId, so addPopup has to set the id before it calls this.
    float k = _backgroundId == TINT ? 1.1f : 1.0f;
    // Position and size start afresh on each call, so the corrections below do not add up over
    // repeated resizes. On a stage 1000 wide the plain background ends up 1005 wide at x -4, and
    // the tint 1105 wide.
    _background->setPosition(0, 0);
    _background->setWidth(StageContext::stageWidth() * k);
    _background->setHeight(StageContext::stageHeight() * k);
    _background->setAlpha(1);
    _background->setWidth(_background->width() + 5);
    _background->setX(_background->x() - 4);
}

void QLMPopupManager::onStageResize() {
    AnimPopupManager::onStageResize();
    placeBackground();
}

void QLMPopupManager::addPopup(std::shared_ptr<AnimPopup> base) {
    if (base->closed() || base->isDisposed()) {
        showNextPopup();
        return;
    }
    auto* popup = dynamic_cast<QLMPopup*>(base.get());
    // A popup of another class counts as wanting neither background nor strip.
    std::optional<std::string> wantedBackground = popup ? popup->background : std::nullopt;
    std::optional<std::string> wantedTop = popup ? popup->topbarId : std::nullopt;

    // With equal ids the movie from the popup before stays up untouched. If the new one cannot be
    // created, the id stays empty, so a later popup asking for the same background tries again.
    if (_backgroundId != wantedBackground) {
        if (_background) _background->removeFromParent(true);
        _background.reset();
        _backgroundId.reset();
        if (wantedBackground) {
            std::string_view key = *wantedBackground == LOADING_BACKGROUND
                                       ? LOADER_LIBRARY
                                       : tarnwick::loading::AssetKeys::GENERIC_UI;
            _background = tarnwick::ui::UiLibraries::create(key, *wantedBackground);
            if (_background) {
                _background->setTouchable(true);
                // Index 0 puts it beneath whatever the layer already holds.
                if (_popupLayer) _popupLayer->addChildAt(_background, 0);
                _backgroundId = wantedBackground;
            }
        }
    }
    if (_background)
        placeBackground();
    else
        playUiSound("POPUP_SHOW_SFX");

    if (_topBarId != wantedTop) {
        if (_topBar) _topBar->dispose();
        _topBar.reset();
        _topBarId.reset();
        if (wantedTop) {
            if (auto movie =
                    tarnwick::ui::UiLibraries::create(tarnwick::loading::AssetKeys::GENERIC_UI, *wantedTop)) {
                _topBar = std::make_unique<TopBarController>(movie);
                _topBarId = wantedTop;
            }
        }
    }

    // Subscribed before attach, so an effect event raised while the popup is being attached is
    // passed on too. Assigning _fxSub also replaces the subscription to the popup before.
    _fxSub = base->addEventListener(POPUP_FX_COMPLETE, [this](rt::Event& e) {
        auto copy = e.clone();
        dispatchEvent(*copy);
    });
    attach(base);
    // Added after the popup has been attached, so that the strip lies above it.
    if (_topBar && _popupLayer) _popupLayer->addChild(_topBar->asset());

    auto movie = base->asset();
    // Read after attach, because a QLMPopup fits itself when it reaches the stage. A popup fitted
    // to 0.8 starts at 0.76 and returns to 0.8.
    float sx = movie->scaleX(), sy = movie->scaleY();
    movie->setScaleX(sx * 0.95f);
    movie->setScaleY(sy * 0.95f);
    movie->setAlpha(0);
    auto tween = std::make_shared<rt::Tween>(movie, FX_SECONDS, "ease-in");
    tween->animate(movie.get(), &rt::DisplayObject::scaleX, &rt::DisplayObject::setScaleX, sx);
    tween->animate(movie.get(), &rt::DisplayObject::scaleY, &rt::DisplayObject::setScaleY, sy);
    tween->animate(movie.get(), &rt::DisplayObject::alpha, &rt::DisplayObject::setAlpha, 1);
    std::weak_ptr<AnimPopup> weak = base;
    // The tween's goals are fixed above, so a resize during the effect would be overwritten;
    // fitting once more at the end corrects that.
    tween->setOnComplete([weak] {
        if (auto p = weak.lock(); p && !p->isDisposed()) p->handleResize();
    });
    StageContext::juggler().add(tween);
}

void QLMPopupManager::closePopup(rt::Event& closeEvent) {
    // The event is passed on first, so the checks below see whatever its listeners changed. Closes
    // of a popup that is not current, or is already leaving, go no further than this.
    auto copy = closeEvent.clone();
    dispatchEvent(*copy);
    if (!_currentPopup || AnimPopupEvent::popupOf(closeEvent) != _currentPopup.get() || _closing) return;
    auto popup = _currentPopup;
    auto* game = dynamic_cast<QLMPopup*>(popup.get());
    // Even with no transition the close goes through a tween, so its end runs the same completion
    // code.
    double seconds = game && game->dontTransition ? 0 : FX_SECONDS;

    auto* next = _popupQueue.empty() ? nullptr : dynamic_cast<QLMPopup*>(_popupQueue.front().get());
    std::optional<std::string> nextBackground = next ? next->background : std::nullopt;
    std::optional<std::string> nextTop = next ? next->topbarId : std::nullopt;
    // The background goes when the queue is empty or the next popup wants another one. If the next
    // wants the same, it stays up through the change and addPopup finds matching ids. The strip
    // follows the same rule.
    if ((!_popupQueue.empty() && nextBackground != _backgroundId) || (_background && _popupQueue.empty()))
        dropBackground();
    if ((!_popupQueue.empty() && nextTop != _topBarId) || (_topBar && _popupQueue.empty())) dropTopBar();

    _closing = true;
    auto movie = popup->asset();
    // Kept for finishClosing, which can be called halfway through the effect, when the movie's
    // scale is somewhere between full size and 95 %.
    _closingScale = {movie->scaleX(), movie->scaleY()};
    auto tween = std::make_shared<rt::Tween>(movie, seconds, "ease-out");
    tween->animate(movie.get(), &rt::DisplayObject::scaleX, &rt::DisplayObject::setScaleX,
                   movie->scaleX() * 0.95f);
    tween->animate(movie.get(), &rt::DisplayObject::scaleY, &rt::DisplayObject::setScaleY,
                   movie->scaleY() * 0.95f);
    tween->animate(movie.get(), &rt::DisplayObject::alpha, &rt::DisplayObject::setAlpha, 0);
    std::weak_ptr<AnimPopup> weak = popup;
    auto alive = _life.weak();
    // The token is tested before any member is touched, as the manager may be gone by then. The
    // popup is held weakly and must still be the current one.
    tween->setOnComplete([this, alive, weak] {
        if (!alive) return;
        auto p = weak.lock();
        if (!p || p != _currentPopup) return;
        finishClosing();
        showNextPopup();
    });
    _closingTween = tween;
    StageContext::juggler().add(tween);
}

void QLMPopupManager::finishClosing() {
    // When forcePopup ends the effect early, the tween is still running; left in the juggler, it
    // would go on shrinking a movie that has already been let go.
    if (auto tween = _closingTween.lock()) StageContext::juggler().remove(tween.get());
    _closingTween.reset();
    _closing = false;
    if (!_currentPopup) return;
    if (const auto& movie = _currentPopup->asset()) {
        // addPopup takes the scale it finds as full size, so a kept popup must not leave at 95 %.
        // Alpha needs no such care, since the entrance sets it to 0 and brings it to 1.
        movie->setScaleX(_closingScale.x);
        movie->setScaleY(_closingScale.y);
    }
    removeCurrentPopup();
}

void QLMPopupManager::forcePopup(std::shared_ptr<AnimPopup> popup, bool dedupe) {
    if (!popup) return;
    // A popup in its closing effect is on its way out: it leaves now instead of waiting in the queue.
    if (_closing) finishClosing();
    AnimPopupManager::forcePopup(std::move(popup), dedupe);
}

void QLMPopupManager::putBackCurrent() {
    // The movie stays on the layer for its exit effect and leaves at its end; the popup itself is
    // no longer current or listened to.
    auto kept = _currentPopup;
    // Needs a current popup. With both subscriptions cancelled, its events no longer reach the
    // manager during the exit effect.
    _fxSub.cancel();
    _closeSub.cancel();
    _modalLayer->removeFromParent(false);
    _currentPopup.reset();
    auto movie = kept->asset();
    auto tween = std::make_shared<rt::Tween>(movie, FX_SECONDS, "ease-out");
    tween->animate(movie.get(), &rt::DisplayObject::scaleX, &rt::DisplayObject::setScaleX,
                   movie->scaleX() * 0.95f);
    tween->animate(movie.get(), &rt::DisplayObject::scaleY, &rt::DisplayObject::setScaleY,
                   movie->scaleY() * 0.95f);
    tween->animate(movie.get(), &rt::DisplayObject::alpha, &rt::DisplayObject::setAlpha, 0);
    std::weak_ptr<AnimPopup> weak = kept;
    auto alive = _life.weak();
    tween->setOnComplete([this, alive, weak] {
        auto p = weak.lock();
        // If the popup has become current again before the effect ends, its movie must stay on the
        // layer.
        if (!alive || !p || p == _currentPopup || p->isDisposed()) return;
        // Undoes the shrinking: 0.8 went to 0.76, and 0.76 / 0.95 is 0.8 again.
        p->asset()->setScaleX(p->asset()->scaleX() / 0.95f);
        p->asset()->setScaleY(p->asset()->scaleY() / 0.95f);
        p->asset()->removeFromParent(false);
    });
    StageContext::juggler().add(tween);
}

void QLMPopupManager::dispose() {
    // Removed first, so that its completion cannot bring up the next popup during or after the
    // teardown.
    if (auto tween = _closingTween.lock()) StageContext::juggler().remove(tween.get());
    _closingTween.reset();
    if (_currentPopup) {
        // Stops an entrance effect that is still running on the movie.
        StageContext::juggler().removeTweens(_currentPopup->asset());
        removeCurrentPopup();
    }
    _closing = false;
    _popupQueue.clear();
    // The ids are given a value instead of being reset: a next popup that wants no background or
    // strip then still differs from them, and addPopup clears away what was left up.
    _backgroundId = std::string();
    _topBarId = std::string();
}

}  // namespace qlm::ui
