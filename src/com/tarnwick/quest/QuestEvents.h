// The quest bus's own events: an action's enabling, progress, completion and disabling, and the
// publication of the whole saved state.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include <pugixml.hpp>

#include "runtime/events/Event.h"

namespace tarnwick::quest {

class QuestEngine;
class AbstractAction;

// The subject of the event is given as raw pointers that own nothing, so a listener that keeps the
// event or a clone must not outlive the engine and the action.
class ActionEvent : public rt::Event {
public:
    static constexpr std::string_view ACTION_ENABLED = "ActionEvent:ACTION_ENABLED";
    static constexpr std::string_view ACTION_COMPLETE = "ActionEvent:ACTION_COMPLETE";
    static constexpr std::string_view ACTION_DISABLED = "ActionEvent:ACTION_DISABLED";
    static constexpr std::string_view ACTION_PROGRESS = "ActionEvent:ACTION_PROGRESS";

    ActionEvent(std::string_view type, QuestEngine* engine, AbstractAction* action)
        : rt::Event(std::string(type)), engine(engine), action(action) {}
    // Tells engines on the shared bus apart: QuestEngine ignores events whose pointer is not
    // itself.
    QuestEngine* engine;
    // May be null; QuestEngine then ignores a completion.
    AbstractAction* action;

    std::unique_ptr<rt::Event> clone() const override {
        return std::make_unique<ActionEvent>(type(), engine, action);
    }
};

class QuestStateEvent : public rt::Event {
public:
    static constexpr std::string_view QUEST_STATE_CHANGE = "QuestStateEvent:QUEST_STATE_CHANGE";

    explicit QuestStateEvent(std::shared_ptr<const pugi::xml_document> state)
        : rt::Event(std::string(QUEST_STATE_CHANGE)), state(std::move(state)) {}
    // Const and shared: the listeners and any clones read the same document, so none of them may
    // alter it.
    std::shared_ptr<const pugi::xml_document> state;

    // Copies the pointer, not the document.
    std::unique_ptr<rt::Event> clone() const override { return std::make_unique<QuestStateEvent>(state); }
};

}  // namespace tarnwick::quest
