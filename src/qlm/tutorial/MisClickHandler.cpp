/*
 * Locks the stage's touch-listening containers around one allowed control and watches the stage
 * for taps that miss it. enable locks first, then arms the allowed trigger, then starts the watch;
 * a caught tap stops the watch and shows the reminder, and a closing popup starts it again. The
 * allowed trigger, enable(false) and dispose all end in enableTouchEvents, which reopens what
 * lockOne recorded. The reminder's state lives in the controller's misclickPopupActive flag, so
 * the controller can hold back its own triggers meanwhile.
 */
#include "qlm/tutorial/MisClickHandler.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

#include "com/tarnwick/ui/AnimPopup.h"
#include "qlm/tutorial/TutorialController.h"
#include "qlm/tutorial/TutorialWorld.h"
#include "runtime/display/DisplayObjectContainer.h"
#include "runtime/display/Stage.h"
#include "runtime/events/TouchEvent.h"

namespace qlm::tutorial {

namespace {

// A missing attribute reads as an empty text and so counts as false; the comparison ignores case.
bool isTrue(const pugi::xml_attribute& a) {
    std::string v = a.as_string();
    std::transform(v.begin(), v.end(), v.begin(), [](unsigned char c) { return std::tolower(c); });
    return v == "true";
}

bool listensForTouches(const rt::DisplayObject& o) {
    return o.hasEventListener(rt::TouchEvent::TOUCH);
}

}  // namespace

MisClickHandler::MisClickHandler(pugi::xml_node element, TutorialController& controller)
    : _xml(element), _controller(controller) {
    if (!element.child("allowed"))
        throw std::runtime_error("TUTORIAL XML FOR MISCLICKS MUST SPECIFY AN ALLOWED HANDLER!!");
    freshTracker();
}

void MisClickHandler::freshTracker() {
    // The tracker is replaced rather than reset, which forgets a half-finished touch. The
    // subscription belongs to the old tracker and is cancelled before that one is destroyed.
    _tapSub.cancel();
    _touches = std::make_unique<tarnwick::input::TouchTracker>();
    _tapSub = _touches->addEventListener(tarnwick::input::TouchTracker::TAPPED, [this](rt::Event&) {
        if (watching()) onStageTapped();
    });
}

MisClickHandler::~MisClickHandler() {
    dispose();
}

void MisClickHandler::enable(bool on) {
    if (on) {
        // Set before the trigger is armed: addTrigger may call onCorrectItemTapped at once, which
        // clears the flag again, and the check below relies on seeing that. The lock comes first
        // as well, so that such an early call has something to lift.
        _enabled = true;
        lock();
        _allowedSub =
            _controller.addTrigger(_xml.child("allowed"), [this](rt::Event*) { onCorrectItemTapped(); });
        // The allowed trigger may have fired during its arming.
        if (!_enabled) return;
        // The watch listens on the stage itself, so the stage must take touches even if lock() has
        // just closed it.
        if (auto* stage = _controller.world().stage()) stage->setTouchable(true);
        watch();
        return;
    }
    _enabled = false;
    unwatch();
    _popupCloseSub.cancel();
    _allowedSub.cancel();
    enableTouchEvents();
}

// Chooses what stays open: the shop panel, the town canvas plus containers of the protected name,
// or the protected name alone. Without a stage nothing is locked.
void MisClickHandler::lock() {
    auto& world = _controller.world();
    auto* stage = world.stage();
    if (!stage) return;
    auto allowed = _xml.child("allowed");
    const std::string protectedName = allowed.attribute("protected").as_string();
    if (isTrue(allowed.attribute("protectedIsStoreIso"))) {
        if (!world.shopIsCurrentPopup())
            throw std::runtime_error("Misclick with a shop item was called but the pop up isn't visible!");
        auto* panel = world.shopPanelFor(protectedName);
        if (!panel) throw std::runtime_error("");
        disableTouchEventsExceptChildren(*stage, panel, nullptr);
    } else if (isTrue(allowed.attribute("exceptIsoScreen"))) {
        disableTouchEventsExceptChildren(*stage, world.townCanvas(), &protectedName);
    } else {
        disableTouchEventsExcept(*stage, protectedName);
    }
}

bool MisClickHandler::neverLocked(const rt::DisplayObject& container) {
    auto& world = _controller.world();
    return &container == world.townEngineContainer();
}

void MisClickHandler::lockOne(rt::DisplayObject& container) {
    if (&container == _controller.world().stage()) {
        container.setTouchable(false);
        _stageLocked = true;
        return;
    }
    // Only what can be found again is locked, so that every lock is lifted.
    auto held = container.weak_from_this();
    // An object that no shared pointer owns gives an expired reference here and stays touchable.
    if (held.expired()) return;
    container.setTouchable(false);
    _restore.push_back(std::move(held));
}

void MisClickHandler::disableTouchEventsExcept(rt::DisplayObjectContainer& root,
                                               const std::string& protectedName) {
    if (&root == _controller.world().connectionLostScreen()) return;
    const bool isProtected = root.name() == protectedName;
    // Parents are locked before their children are visited, and a protected container then reopens
    // its listening ancestors. With stage, hud and a protected button in it, the walk locks stage
    // and hud, reaches the button and opens both again, while the button's listening siblings stay
    // locked. Listening containers inside the protected one are locked like others.
    if (listensForTouches(root) && !isProtected && !neverLocked(root)) lockOne(root);
    for (int i = 0; i < root.numChildren(); ++i)
        if (auto* c = dynamic_cast<rt::DisplayObjectContainer*>(root.getChildAt(i).get()))
            disableTouchEventsExcept(*c, protectedName);
    if (!isProtected) return;
    for (auto* up = root.parent(); up; up = up->parent())
        if (listensForTouches(*up)) up->setTouchable(true);
}

void MisClickHandler::disableTouchEventsExceptChildren(rt::DisplayObjectContainer& root,
                                                       const rt::DisplayObject* kept,
                                                       const std::string* name) {
    if (&root == _controller.world().connectionLostScreen()) return;
    const bool isKept = &root == kept;
    const bool isNamed = name && root.name() == *name;
    if (listensForTouches(root) && !isKept && !isNamed && !neverLocked(root)) lockOne(root);
    // The kept object's subtree is not entered, so its contents stay as they were. A container
    // kept by name is still walked, and listening containers below it are locked unless they bear
    // the name too.
    if (!isKept)
        for (int i = 0; i < root.numChildren(); ++i)
            if (auto* c = dynamic_cast<rt::DisplayObjectContainer*>(root.getChildAt(i).get()))
                disableTouchEventsExceptChildren(*c, kept, name);
    // A locked ancestor would hide what is kept from every touch: its listening ancestors take
    // touches again, as in the plain walk.
    if (!isKept && !isNamed) return;
    for (auto* up = root.parent(); up; up = up->parent())
        if (listensForTouches(*up)) up->setTouchable(true);
}

// Containers destroyed since the lock are skipped through their expired references; the stage is
// reopened by its flag.
void MisClickHandler::enableTouchEvents() {
    for (const auto& weak : _restore)
        if (auto o = weak.lock()) o->setTouchable(true);
    if (_stageLocked)
        if (auto* stage = _controller.world().stage()) stage->setTouchable(true);
    _stageLocked = false;
}

void MisClickHandler::watch() {
    auto* stage = _controller.world().stage();
    if (!stage) return;
    _stageTouchSub = stage->addEventListener(rt::TouchEvent::TOUCH, [this, stage](rt::Event& e) {
        if (auto* touch = dynamic_cast<rt::TouchEvent*>(&e)) _touches->handle(*touch, stage);
    });
}

void MisClickHandler::unwatch() {
    _stageTouchSub.cancel();
    // A touch under way when the watch stops must not count once it resumes.
    freshTracker();
}

void MisClickHandler::onStageTapped() {
    if (auto* stage = _controller.world().stage()) stage->setTouchable(true);
    // The watch ends before the reminder opens, so taps on the reminder are not taken for further
    // misclicks.
    unwatch();
    auto popup = _xml.child("showPopup");
    if (!popup || _controller.misclickPopupActive()) return;
    // Raised before the popup is shown: while it is set, the controller's onTrigger and
    // onCorrectItemTapped here ignore their triggers, so closing the reminder cannot pass for the
    // popup close that an event waits for.
    _controller.setMisclickPopupActive(true);
    if (auto* popups = _controller.world().triggerSource(TriggerSource::PopupManager))
        _popupCloseSub = popups->addEventListener(tarnwick::ui::AnimPopupEvent::POPUP_CLOSE,
                                                  [this](rt::Event&) { onMisclickPopupClosed(); });
    _controller.showPopup(popup, true, true);
}

void MisClickHandler::onMisclickPopupClosed() {
    _controller.setMisclickPopupActive(false);
    _popupCloseSub.cancel();
    watch();
}

void MisClickHandler::onCorrectItemTapped() {
    // The trigger stays armed when it is ignored, so the allowed control can still be used after
    // the reminder closes.
    if (_controller.misclickPopupActive()) return;
    unwatch();
    _allowedSub.cancel();
    enableTouchEvents();
    _enabled = false;
}

// Ends the watch and the subscriptions before reopening the containers. The destructor calls it
// again, which is harmless after an explicit call, since the list is empty and the stage flag is
// down by then.
void MisClickHandler::dispose() {
    unwatch();
    _popupCloseSub.cancel();
    _allowedSub.cancel();
    enableTouchEvents();
    _restore.clear();
    _enabled = false;
}

}  // namespace qlm::tutorial
