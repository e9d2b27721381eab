// The game's task base: an action with a target (`value`), a subject (`object`), a skip price in
// roses and a localised task text, read from the task's script element. A task has no triggers of
// its own: its quest enables it.
#pragma once

#include <optional>
#include <string>

#include "com/tarnwick/quest/AbstractAction.h"

namespace qlm::quest {

class IQuestWorld;

class QLMAction : public tarnwick::quest::AbstractAction {
public:
    QLMAction(tarnwick::quest::QuestEngine& engine, pugi::xml_node actionXml);

    double value() const { return _value; }
    const std::optional<std::string>& object() const { return _object; }
    int premiumCost() const { return _premiumCost; }
    const std::string& details() const { return _details; }
    const std::optional<std::string>& hint() const { return _hint; }
    const std::optional<std::string>& intro() const { return _intro; }
    virtual bool isHOGAction() const { return false; }
    // The script's type name of the task.
    std::string typeName() const { return actionXml().attribute("type").value(); }

protected:
    // The game the engine was built for.
    IQuestWorld& world() const;

private:
    double _value;
    std::optional<std::string> _object;
    int _premiumCost = 0;
    std::string _details;
    std::optional<std::string> _hint, _intro;
};

}  // namespace qlm::quest
