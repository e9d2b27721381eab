// The data-driven tutorial: one process-wide controller that runs the events of the script
// "xml/tutorial.xml". An event starts when the trigger of its predecessor's next event fires; it
// carries out its commands in a fixed order (the locks of a kind before their unlocks), arms the
// trigger of its own next event (chosen by platform), may lock touches to one control, and may
// complete the tutorial. `active` tells the rest of the game that the tutorial runs. A trigger that
// fires while being armed starts its event at once; a script whose events so start one another more
// than MAX_CHAINED_STARTS deep (a cycle of them) stops there, traced, as the game waits.
//
// Entry point for the game root: `startTutorial(script, world)` once the tutorial's first scene
// has loaded; `dispose()` on restart.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <pugixml.hpp>
#include <string>

#include "runtime/display/Point.h"
#include "runtime/events/Subscription.h"

namespace rt {
class DisplayObject;
class Event;
class Tween;
}  // namespace rt

namespace qlm::iso {
class QLMIsoObjectTileView;
}

namespace qlm::tutorial {

class MisClickHandler;
class TutorialPopup;
class TutorialWorld;

// What places the arrow on a scene object: the object's image size in the scene view, its
// texture's clip rectangle as fractions of its atlas, its trim offsets, the scene view's zoom, the
// scene viewport's origin and the scene view's position.
struct SceneObjectPlacement {
    float width = 0, height = 0;
    float clipWidth = 0, clipHeight = 0;
    float frameX = 0, frameY = 0;
    float zoomX = 1, zoomY = 1;
    float viewportX = 0, viewportY = 0;
    float viewX = 0, viewY = 0;
};

class TutorialController {
public:
    using TriggerListener = std::function<void(rt::Event*)>;
    static constexpr const char* START_EVENT = "start";
    static constexpr const char* WAITING_MESSAGE_EVENT = "displayCottageWaitingMessage";
    static constexpr unsigned MAX_CHAINED_STARTS = 32;

    static TutorialController& instance();
    static bool exists();
    // Whether the tutorial runs, for its readers elsewhere; makes no controller.
    static bool isActive() { return exists() && instance().active(); }
    // Loads the script, hands over the game, and starts the first event.
    static TutorialController& startTutorial(const std::string& script, std::shared_ptr<TutorialWorld> world);

    TutorialController();
    ~TutorialController();

    bool active() const { return _active; }
    const std::string& currentTutorial() const { return _currentTutorial; }
    bool misclickPopupActive() const { return _misclickPopupActive; }
    void setMisclickPopupActive(bool on) { _misclickPopupActive = on; }

    void setWorld(std::shared_ptr<TutorialWorld> world) { _world = std::move(world); }
    TutorialWorld& world() const;

    // Replaces the events with those of the script; a malformed script throws.
    void loadXml(const std::string& script);
    bool hasEvent(const std::string& id) const { return _events.count(id) > 0; }
    void start();
    void startEvent(const std::string& id);
    void skip();
    // Ends the current event, drops everything and clears the instance: do not use it afterwards.
    void dispose();

    std::shared_ptr<TutorialPopup> showPopup(pugi::xml_node popup, bool atDeepest, bool misclick);
    // Arms the `trigger` child of `element`; the subscription disarms it. A "lastTileComplete"
    // over an object already built fires during the call and arms nothing.
    rt::Subscription addTrigger(pugi::xml_node element, TriggerListener listener);
    std::string findNextEventForPlatform(pugi::xml_node element) const;

    // Where the arrow's tip goes on a scene object.
    static rt::Point arrowPointOnObject(const SceneObjectPlacement& p);

    static std::shared_ptr<iso::QLMIsoObjectTileView>& lastTilePlaced();
    const rt::DisplayObject* pointerArrow() const { return _pointerArrow.get(); }
    const rt::DisplayObject* currentParticle() const { return _curParticle.get(); }
    const MisClickHandler* misclickHandler() const { return _misclickHandler.get(); }

private:
    void onTrigger(rt::Event* event);
    void moveOn();
    void endEvent();
    void sendAnalytics(const std::string& id);
    void showParticle(pugi::xml_node element);
    void showArrow(pugi::xml_node element);
    void placeArrow();
    void doCenterAction(pugi::xml_node element);

    std::shared_ptr<TutorialWorld> _world;
    pugi::xml_document _script;
    std::map<std::string, pugi::xml_node> _events;
    std::string _currentTutorial;
    bool _active = false;
    bool _misclickPopupActive = false;
    unsigned _starts = 0;
    unsigned _chainedStarts = 0;  // events being started, one inside another
    std::shared_ptr<rt::DisplayObject> _curParticle;
    std::unique_ptr<MisClickHandler> _misclickHandler;
    std::shared_ptr<rt::DisplayObject> _pointerArrow;
    std::shared_ptr<rt::Tween> _arrowTween;
    std::string _arrowHogTarget;
    pugi::xml_node _arrowElement;
    rt::Subscription _nextTrigger, _waitForClose, _arrowResize, _centerResize;
};

}  // namespace qlm::tutorial
