// Shows popups one at a time on a popup layer. Others wait in a queue (index 0 is next); a modal
// popup gets an invisible modal layer under it that catches every touch on the stage. The
// manager sends POPUP_OPENED (data: the popup) each time it shows one and passes on each
// POPUP_CLOSE of its current popup; then it removes and disposes that popup and shows the next.
// A closed popup whose turn comes is skipped.
#pragma once

#include <deque>
#include <memory>
#include <typeinfo>

#include "com/tarnwick/ui/AnimPopup.h"
#include "runtime/display/DisplayObjectContainer.h"
#include "runtime/display/Quad.h"

namespace tarnwick::ui {

class AnimPopupManager : public rt::EventDispatcher {
public:
    AnimPopupManager();
    ~AnimPopupManager() override;

    void init(std::shared_ptr<rt::DisplayObjectContainer> popupLayer);

    virtual void showPopup(std::shared_ptr<AnimPopup> popup, int index = -1);
    virtual void showNextPopup();
    virtual void forcePopup(std::shared_ptr<AnimPopup> popup, bool dedupe = false);
    virtual void removeCurrentPopup();
    virtual void closePopup(rt::Event& closeEvent);
    void closeAllPopups(bool closeCurrent = true);
    template <class T>
    bool queueContainsPopupType() const {
        for (const auto& p : _popupQueue)
            if (dynamic_cast<const T*>(p.get())) return true;
        return false;
    }

    const std::shared_ptr<AnimPopup>& currentPopup() const { return _currentPopup; }
    const std::deque<std::shared_ptr<AnimPopup>>& popupQueue() const { return _popupQueue; }
    const std::shared_ptr<rt::DisplayObjectContainer>& popupLayer() const { return _popupLayer; }
    const std::shared_ptr<rt::Quad>& modalLayer() const { return _modalLayer; }

protected:
    virtual void addPopup(std::shared_ptr<AnimPopup> popup);
    // Takes the current popup off the layer without disposing it, to put it back in the queue.
    virtual void putBackCurrent();
    // The base steps of putting a popup on screen (current, modal layer, movie, close listener,
    // onPopupShown, POPUP_OPENED).
    void attach(const std::shared_ptr<AnimPopup>& popup);
    // Off the layer with the modal layer, no longer listened to; not disposed.
    void detachCurrent();
    void stretchModalLayer();
    virtual void onStageResize();

    std::shared_ptr<rt::DisplayObjectContainer> _popupLayer;
    std::shared_ptr<rt::Quad> _modalLayer;
    std::deque<std::shared_ptr<AnimPopup>> _popupQueue;
    std::shared_ptr<AnimPopup> _currentPopup;
    rt::Subscription _closeSub;
    rt::Subscription _resizeSub;
};

}  // namespace tarnwick::ui
