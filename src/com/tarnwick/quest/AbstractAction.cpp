/*
 * Moves an action from enabled to completed and announces each step on the shared quest bus. Both
 * ways of executing end in complete, which disables the action, runs its effects, marks it
 * completed and then tells its own listeners before the bus. Quests close the loop: while enabled
 * they listen on the bus for completions and execute themselves once their children are done.
 */
#include "com/tarnwick/quest/AbstractAction.h"

#include <algorithm>
#include <sstream>
#include <stdexcept>

#include "com/tarnwick/debug/TraceLog.h"
#include "com/tarnwick/quest/QuestDispatcher.h"
#include "com/tarnwick/quest/QuestEvents.h"

namespace tarnwick::quest {

using debug::TraceLog;

AbstractAction::AbstractAction(QuestEngine& engine, pugi::xml_node actionXml)
    : _questEngine(&engine), _actionXml(actionXml) {
    checkAttribute("id", actionXml);
    _id = actionXml.attribute("id").value();
}

AbstractAction::~AbstractAction() = default;

// An empty value passes; only an absent attribute throws, with the element's raw XML in the
// message.
void AbstractAction::checkAttribute(const char* name, pugi::xml_node element) {
    if (element.attribute(name)) return;
    std::ostringstream text;
    element.print(text, "", pugi::format_raw);
    throw std::runtime_error(std::string("[AbstractAction] Invalid or missing ") + name + " attribute in " +
                             text.str());
}

void AbstractAction::raiseOnBus(std::string_view type) {
    ActionEvent event(type, _questEngine, this);
    QuestDispatcher::instance().dispatchEvent(event);
}

void AbstractAction::enable() {
    if (_enabled) {
        TraceLog::write("[AbstractAction : Warning] Action " + _id + " already enabled, ignoring enable");
        return;
    }
    if (_completed) {
        TraceLog::write("[AbstractAction : Warning] Action " + _id + " already completed, ignoring enable");
        return;
    }
    TraceLog::write("[AbstractAction] Enabling action: " + _id);
    _enabled = true;
    raiseOnBus(ActionEvent::ACTION_ENABLED);
    // Comes after the flag and the event because onEnable may complete the action at once, as
    // AutomaticAction does; the bus then hears enabled, disabled and complete in that order.
    onEnable();
}

void AbstractAction::execute() {
    if (_completed) {
        TraceLog::write("[AbstractAction : Warning] Action " + _id + " already completed");
        return;
    }
    complete(false);
}

void AbstractAction::executeNoServerCall() {
    complete(true);
}

void AbstractAction::complete(bool noServerCall) {
    TraceLog::write("[AbstractAction] Executing action: " + _id);
    disable();
    transientEffect(noServerCall);
    persistentEffect();
    // Set before the events go out, since a parent quest reads completed() of its children on
    // hearing them.
    _completed = true;
    ActionEvent own(ActionEvent::ACTION_COMPLETE, _questEngine, this);
    dispatchEvent(own);
    raiseOnBus(ActionEvent::ACTION_COMPLETE);
}

// Has no guard: ACTION_DISABLED is raised even for an action that was not enabled.
void AbstractAction::disable() {
    onDisable();
    _enabled = false;
    raiseOnBus(ActionEvent::ACTION_DISABLED);
}

bool AbstractAction::hasTrigger(std::string_view id) const {
    return std::find(_triggers->begin(), _triggers->end(), id) != _triggers->end();
}

void QuestAction::onEnable() {
    _completions = QuestDispatcher::instance().addEventListener(
        ActionEvent::ACTION_COMPLETE, this, "quest",
        [this](rt::Event& e) { handleActionComplete(static_cast<ActionEvent&>(e)); });
}

void QuestAction::onDisable() {
    _completions.cancel();
}

void QuestAction::handleActionComplete(const ActionEvent&) {
    // With two children, the first one's completion returns here at the unfinished second.
    for (const auto& child : _children)
        if (!child->completed()) return;
    execute();
}

ValueAction::ValueAction(QuestEngine& engine, pugi::xml_node actionXml) : AbstractAction(engine, actionXml) {
    auto value = actionXml.child("input").child("value");
    if (!value)
        throw std::runtime_error("[ValueAction : Error] ValueAction value tag is missing or malformed.");
    // The text 12 gives 12.0; an empty tag gives 0 and does not throw.
    _value = value.text().as_double();
}

}  // namespace tarnwick::quest
