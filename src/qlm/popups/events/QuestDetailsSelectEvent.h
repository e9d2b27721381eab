// A request of the quest screens to the game root, raised (bubbling) on the town HUD: claim a quest,
// or take the player to where a task is done (friends, shop, realms map or a scene, the town).
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "runtime/events/Event.h"

namespace qlm::popups::events {

class QuestDetailsSelectEvent : public rt::Event {
public:
    static constexpr std::string_view SUBGROUP_CLICK = "QuestDetailsSelectEvent:QUEST_CLICK";
    static constexpr std::string_view SUBGROUP_CLAIM = "QuestDetailsSelectEvent:QUEST_CLAIM";
    static constexpr std::string_view TASK_SKIP_ASK = "QuestDetailsSelectEvent:TASK_SKIP_ASK";
    static constexpr std::string_view TASK_SKIP_CHOICE = "QuestDetailsSelectEvent:TASK_SKIP_CHOICE";
    static constexpr std::string_view TASK_GOTO_FRIENDS = "QuestDetailsSelectEvent:QUEST_GOTO_FRIENDS";
    static constexpr std::string_view TASK_GOTO_STORE = "QuestDetailsSelectEvent:QUEST_GOTO_STORE";
    static constexpr std::string_view TASK_GOTO_MAP = "QuestDetailsSelectEvent:QUEST_GOTO_MAP";
    static constexpr std::string_view TASK_GOTO_ISO = "QuestDetailsSelectEvent:QUEST_GOTO_ISO";

    QuestDetailsSelectEvent(std::string_view type, std::string id, bool bubbles = false)
        : rt::Event(std::string(type), bubbles), _questID(std::move(id)) {}

    std::unique_ptr<rt::Event> clone() const override {
        auto copy = std::make_unique<QuestDetailsSelectEvent>(type(), _questID, bubbles());
        copy->sceneID = sceneID;
        copy->isoID = isoID;
        return copy;
    }

    // The quest's id for a claim, the task's id for every "go" request.
    const std::string& questID() const { return _questID; }
    // The scene to open (scene tasks only).
    std::optional<std::string> sceneID;
    // The town-object type to show (the shop's and the beacon's routes).
    std::optional<std::string> isoID;

private:
    std::string _questID;
};

}  // namespace qlm::popups::events
