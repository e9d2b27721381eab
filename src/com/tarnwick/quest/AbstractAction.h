// The unit of quest work: a quest, a task or an intro dialogue, built from one script element.
// An action is built, then enabled (it listens), then completed (for good). Every change is
// reported on the quest bus as an ActionEvent carrying the engine that owns the action.
//
// Subclasses add their listening in `onEnable` (run only when an enable is accepted) and stop it
// in `onDisable` (run before the base clears the flag).
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <pugixml.hpp>

#include "runtime/events/EventDispatcher.h"

namespace tarnwick::quest {

class QuestEngine;

class AbstractAction : public rt::EventDispatcher {
public:
    using TriggerList = std::vector<std::string>;

    AbstractAction(QuestEngine& engine, pugi::xml_node actionXml);
    ~AbstractAction() override;

    const std::string& id() const { return _id; }
    pugi::xml_node actionXml() const { return _actionXml; }
    QuestEngine& questEngine() const { return *_questEngine; }
    bool enabled() const { return _enabled; }
    bool completed() const { return _completed; }
    void setCompleted(bool completed) { _completed = completed; }
    // The list itself; an intro dialogue shares its quest's list.
    TriggerList& triggers() { return *_triggers; }
    const TriggerList& triggers() const { return *_triggers; }
    const std::shared_ptr<TriggerList>& sharedTriggers() const { return _triggers; }

    void enable();
    void execute();
    void executeNoServerCall();
    void disable();
    virtual void persistentEffect() {}
    bool hasTrigger(std::string_view id) const;
    void addTrigger(const std::string& id) { _triggers->push_back(id); }
    virtual std::string getProgress() const { return {}; }
    virtual void setProgress(const std::string&) {}
    virtual std::string getProgressString() const { return {}; }
    // Whether this is a quest (an action with children).
    virtual bool isQuest() const { return false; }

protected:
    virtual void onEnable() {}
    virtual void onDisable() {}
    virtual void transientEffect(bool noServerCall) { (void)noServerCall; }
    static void checkAttribute(const char* name, pugi::xml_node element);
    // Raises an ActionEvent of the type on the bus.
    void raiseOnBus(std::string_view type);
    void setTriggerList(std::shared_ptr<TriggerList> triggers) { _triggers = std::move(triggers); }
    void setId(std::string id) { _id = std::move(id); }

private:
    void complete(bool noServerCall);

    QuestEngine* _questEngine;
    pugi::xml_node _actionXml;
    std::string _id;
    bool _enabled = false;
    bool _completed = false;
    std::shared_ptr<TriggerList> _triggers = std::make_shared<TriggerList>();
};

// A quest of the generic engine: completes once every child is completed.
class QuestAction : public AbstractAction {
public:
    using AbstractAction::AbstractAction;

    void addChildAction(std::shared_ptr<AbstractAction> action) { _children.push_back(std::move(action)); }
    const std::vector<std::shared_ptr<AbstractAction>>& children() const { return _children; }
    bool isQuest() const override { return true; }

protected:
    void onEnable() override;
    void onDisable() override;
    virtual void handleActionComplete(const class ActionEvent& event);

private:
    std::vector<std::shared_ptr<AbstractAction>> _children;
    rt::Subscription _completions;
};

// An action with a numeric target read from `input/value`.
class ValueAction : public AbstractAction {
public:
    ValueAction(QuestEngine& engine, pugi::xml_node actionXml);
    double value() const { return _value; }

private:
    double _value = 0;
};

// Completes in the same step that enables it.
class AutomaticAction : public AbstractAction {
public:
    using AbstractAction::AbstractAction;

protected:
    void onEnable() override { execute(); }
};

}  // namespace tarnwick::quest
