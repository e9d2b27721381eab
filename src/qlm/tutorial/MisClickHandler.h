// For one tutorial event, locks every container that listens for touches except the allowed
// control, and treats any tap elsewhere as a misclick that brings up the narrator's reminder.
//
// The `onMisclick` element names the allowed control in `allowed`: `protected` the display name
// that stays touchable (plain mode, with its touch-listening ancestors), `protectedIsStoreIso`
// "true" keeps the shop's panel of the town object `protected`, `exceptIsoScreen` "true" keeps the
// town canvas and every container named `protected`. The town engine's container and the
// connection-lost screen are never locked. The allowed control's trigger (`allowed`'s `trigger`)
// lifts the lock; it must be raised within the touch that uses that control, so that the watch
// stops before the touch reaches the stage.
//
// A tap is a touch that moves less than 15 px in total. A caught tap opens the reminder (the
// element's `showPopup`) once; taps are not watched until some popup closes.
#pragma once

#include <memory>
#include <pugixml.hpp>
#include <vector>

#include "com/tarnwick/input/TouchTracker.h"
#include "runtime/events/Subscription.h"

namespace rt {
class DisplayObject;
class DisplayObjectContainer;
}  // namespace rt

namespace qlm::tutorial {

class TutorialController;

class MisClickHandler {
public:
    MisClickHandler(pugi::xml_node element, TutorialController& controller);
    ~MisClickHandler();
    MisClickHandler(const MisClickHandler&) = delete;
    MisClickHandler& operator=(const MisClickHandler&) = delete;

    void enable(bool on = true);
    bool enabled() const { return _enabled; }

    void disableTouchEventsExcept(rt::DisplayObjectContainer& root, const std::string& protectedName);
    void disableTouchEventsExceptChildren(rt::DisplayObjectContainer& root, const rt::DisplayObject* kept,
                                          const std::string* name);
    void enableTouchEvents();
    void dispose();

    const std::vector<std::weak_ptr<rt::DisplayObject>>& restoreTouchList() const { return _restore; }
    // Whether stray taps are watched now.
    bool watching() const { return _stageTouchSub.active(); }

private:
    void lock();
    void watch();
    void unwatch();
    void freshTracker();
    void onStageTapped();
    void onMisclickPopupClosed();
    void onCorrectItemTapped();
    bool neverLocked(const rt::DisplayObject& container);
    void lockOne(rt::DisplayObject& container);

    pugi::xml_node _xml;
    TutorialController& _controller;
    bool _enabled = false;
    std::vector<std::weak_ptr<rt::DisplayObject>> _restore;
    // The stage is owned by no shared pointer: it is restored through the world.
    bool _stageLocked = false;
    std::unique_ptr<tarnwick::input::TouchTracker> _touches;
    rt::Subscription _stageTouchSub, _tapSub, _popupCloseSub, _allowedSub;
};

}  // namespace qlm::tutorial
