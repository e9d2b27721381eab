/*
 * Reads a task's script element into plain fields once, at construction, and reaches the game
 * through the engine the task was built with.
 */
#include "qlm/quest/QLMAction.h"

#include <limits>
#include <string_view>

#include "com/tarnwick/utils/Localization.h"
#include "qlm/quest/QLMQuestEngine.h"

namespace qlm::quest {

namespace {
// An element that is present but empty gives an empty text, which callers can tell from a missing
// one.
std::optional<std::string> childText(pugi::xml_node xml, const char* name) {
    auto child = xml.child(name);
    if (!child) return std::nullopt;
    return std::string(child.text().get());
}
}  // namespace

QLMAction::QLMAction(tarnwick::quest::QuestEngine& engine, pugi::xml_node actionXml)
    : AbstractAction(engine, actionXml) {
    auto value = actionXml.child("value");
    // A missing or empty target becomes NaN; a test such as `count >= value` is then false for
    // whatever count.
    _value = value ? value.text().as_double(std::numeric_limits<double>::quiet_NaN())
                   : std::numeric_limits<double>::quiet_NaN();
    _object = childText(actionXml, "object");
    if (auto cost = actionXml.child("premiumCost")) _premiumCost = cost.text().as_int(0);
    // A quest has no details of its own: only a task's are looked up.
    if (std::string_view key = actionXml.child("details").text().get(); !key.empty())
        _details = tarnwick::utils::Localization::instance().getString(key);
    _hint = childText(actionXml, "hint");
    _intro = childText(actionXml, "intro");
    triggers().clear();
}

IQuestWorld& QLMAction::world() const {
    return dynamic_cast<QLMQuestEngine&>(questEngine()).world();
}

}  // namespace qlm::quest
