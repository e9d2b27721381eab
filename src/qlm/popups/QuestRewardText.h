// The reward line and reward icon of a quest, shared by the quest details and the conversation:
// the reward string by reward kind, and which of the reward frame's icons shows.
#pragma once

#include <optional>
#include <string>

#include "runtime/display/DisplayObject.h"

namespace qlm::quest {
class QLMQuestAction;
}

namespace qlm::popups {

// The display names the reward line needs (the item catalogue and the town-object catalogue).
class IRewardNames {
public:
    virtual ~IRewardNames() = default;
    virtual std::optional<std::string> itemName(const std::string& itemId) const = 0;
    virtual std::string townObjectName(const std::string& typeId) const = 0;
};

class QuestRewardText {
public:
    static std::string makeRewardString(const quest::QLMQuestAction& quest, const IRewardNames& names);
    // Shows the frame's icon for the reward: "xp_icon", "money_icon" or the item's icon; the other
    // icons are hidden. Town-object icons (landmarks, objects given as items) are drawn by the
    // town's icon view, which the frame's owner adds.
    static void showRewardIcon(const rt::DisplayObject& frame, const quest::QLMQuestAction& quest,
                               const IRewardNames& names);
};

}  // namespace qlm::popups
