/*
 * Keeps one popup on screen and the rest in a queue. A shown popup is listened to for its close
 * event; that event is passed on, the popup is disposed and the next in the queue takes its place.
 * Being taken off screen and being disposed are separate steps, which lets a more urgent popup
 * push the current one back into the queue alive.
 */
#include "com/tarnwick/ui/AnimPopupManager.h"

#include "com/tarnwick/ui/StageContext.h"

namespace tarnwick::ui {

AnimPopupManager::AnimPopupManager() {
    _modalLayer = std::make_shared<rt::Quad>(1.0f, 1.0f, 0x000000);
    _modalLayer->setAlpha(0);
    _modalLayer->setName("modalLayer");
    stretchModalLayer();
}

AnimPopupManager::~AnimPopupManager() = default;

void AnimPopupManager::init(std::shared_ptr<rt::DisplayObjectContainer> popupLayer) {
    _popupLayer = std::move(popupLayer);
    _popupQueue.clear();
    stretchModalLayer();
    if (auto* stage = StageContext::stage())
        _resizeSub = stage->addEventListener(rt::Event::RESIZE, [this](rt::Event&) { onStageResize(); });
}

void AnimPopupManager::stretchModalLayer() {
    // At least 1 unit, so that a stage reporting size 0 does not collapse the quad.
    _modalLayer->setWidth(std::max(1.0f, StageContext::stageWidth()));
    _modalLayer->setHeight(std::max(1.0f, StageContext::stageHeight()));
}

void AnimPopupManager::onStageResize() {
    stretchModalLayer();
}

void AnimPopupManager::showPopup(std::shared_ptr<AnimPopup> popup, int index) {
    if (!popup) return;
    if (!_currentPopup) {
        addPopup(std::move(popup));
    } else if (index >= 0 && index < static_cast<int>(_popupQueue.size())) {
        _popupQueue.insert(_popupQueue.begin() + index, std::move(popup));
    } else if (popup->priority() < _currentPopup->priority()) {
        forcePopup(std::move(popup));
    } else {
        _popupQueue.push_back(std::move(popup));
    }
}

void AnimPopupManager::showNextPopup() {
    if (_currentPopup) removeCurrentPopup();
    if (!_currentPopup && !_popupQueue.empty()) {
        auto next = _popupQueue.front();
        _popupQueue.pop_front();
        addPopup(std::move(next));
    }
}

void AnimPopupManager::forcePopup(std::shared_ptr<AnimPopup> popup, bool dedupe) {
    if (!popup) return;
    if (!_currentPopup) {
        addPopup(std::move(popup));
        return;
    }
    if (dedupe) {
        // Compares exact dynamic types, so a subclass is no duplicate. A duplicate of the current
        // popup is dropped; otherwise the first waiting one of that type makes room for the new
        // popup.
        if (typeid(*_currentPopup) == typeid(*popup)) return;
        for (auto it = _popupQueue.begin(); it != _popupQueue.end(); ++it)
            if (typeid(**it) == typeid(*popup)) {
                _popupQueue.erase(it);
                break;
            }
    }
    // Equal priority also displaces the current popup here, whereas showPopup asks for a strictly
    // lower number.
    if (popup->priority() <= _currentPopup->priority()) {
        // Detaching resets _currentPopup, so this copy keeps the popup alive until it is at the
        // front of the queue, next to return.
        auto kept = _currentPopup;
        putBackCurrent();
        _popupQueue.push_front(kept);
        addPopup(std::move(popup));
    } else {
        _popupQueue.push_front(std::move(popup));
    }
}

void AnimPopupManager::putBackCurrent() {
    detachCurrent();
}

void AnimPopupManager::detachCurrent() {
    if (!_currentPopup) return;
    if (const auto& movie = _currentPopup->asset()) movie->removeFromParent(false);
    _modalLayer->removeFromParent(false);
    _closeSub.cancel();
    _currentPopup.reset();
}

void AnimPopupManager::addPopup(std::shared_ptr<AnimPopup> popup) {
    if (popup->closed() || popup->isDisposed()) {
        // Together with showNextPopup this walks the queue until a usable popup is found or none
        // is left.
        showNextPopup();
        return;
    }
    attach(popup);
}

void AnimPopupManager::attach(const std::shared_ptr<AnimPopup>& popup) {
    _currentPopup = popup;
    popup->asset()->setTouchable(true);
    if (_popupLayer) {
        if (popup->modal()) _popupLayer->addChildAt(_modalLayer, 0);
        _popupLayer->addChild(popup->asset());
    }
    // Subscribed before onPopupShown, so a close sent from inside that hook is heard.
    _closeSub = popup->addEventListener(AnimPopupEvent::POPUP_CLOSE, [this](rt::Event& e) { closePopup(e); });
    popup->onPopupShown();
    AnimPopupEvent opened(AnimPopupEvent::POPUP_OPENED, false, popup.get());
    dispatchEvent(opened);
}

void AnimPopupManager::removeCurrentPopup() {
    if (!_currentPopup) return;
    auto popup = _currentPopup;
    detachCurrent();
    popup->dispose();
}

void AnimPopupManager::closePopup(rt::Event& closeEvent) {
    auto copy = closeEvent.clone();
    // Listeners run before the removal and still find the popup undisposed. They may also change
    // the current popup, hence the comparison that follows.
    dispatchEvent(*copy);
    if (_currentPopup && AnimPopupEvent::popupOf(closeEvent) == _currentPopup.get()) {
        removeCurrentPopup();
        if (!_currentPopup && !_popupQueue.empty()) showNextPopup();
    }
}

void AnimPopupManager::closeAllPopups(bool closeCurrent) {
    // Emptied first, because closing the current popup would otherwise bring up the next one.
    _popupQueue.clear();
    if (_currentPopup && closeCurrent) _currentPopup->close();
}

}  // namespace tarnwick::ui
