// A quest request of the town's vocabulary on the quest bus: show a quest's dialogue, its details
// or the log, for the quest action concerned. A dialogue that is not automatic shows itself on
// SHOW_QUEST_DIALOG for its own action.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "runtime/events/Event.h"

namespace qlm::quest {
class QLMQuestAction;
}

namespace qlm::iso {

class QuestHUDEvent : public rt::Event {
public:
    static constexpr std::string_view SHOW_QUEST_DIALOG = "QuestHUDEvent:SHOW_QUEST_DIALOG";
    static constexpr std::string_view SHOW_QUEST_DETAILS = "QuestHUDEvent:SHOW_QUEST_DETAILS";
    static constexpr std::string_view SHOW_LOGBOOK = "QuestHUDEvent:SHOW_LOGBOOK";

    QuestHUDEvent(std::string_view type, quest::QLMQuestAction* questAction, bool bubbles = false,
                  bool data = false)
        : rt::Event(std::string(type), bubbles, data), _questAction(questAction) {}
    quest::QLMQuestAction* questAction() const { return _questAction; }
    std::unique_ptr<rt::Event> clone() const override {
        return std::make_unique<QuestHUDEvent>(type(), _questAction, bubbles());
    }

private:
    quest::QLMQuestAction* _questAction;
};

}  // namespace qlm::iso
