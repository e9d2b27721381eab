// What the quest log shows, worked out from the quest engine: each row's status text, new banner
// and button label, and the current chapter's progress line, fill and landmark.
#pragma once

#include <optional>
#include <string>

namespace qlm::quest {
class QLMQuestAction;
class QLMQuestEngine;
}  // namespace qlm::quest

namespace qlm::popups {

class IRewardNames;

struct QuestRowState {
    int numActions = 0;
    int numDoneActions = 0;
    std::string status;
    bool banner = false;
    std::optional<std::string> label;  // none hides the reward button
    bool locked = false;
    // The row's tap claims the quest (every task done, intro seen, enabled).
    bool claims = false;
    // Of the "CharacterBackground" children, the one shown: the icon without "quest_".
    std::string characterIcon;
};

struct ChapterProgress {
    int chapter = 1;
    int completed = 0;
    int total = 0;         // the chapter's quests less one
    double fill = 1;       // 0 to 1; a chapter of fewer than two quests draws full
    std::string landmark;  // the finale's landmark type, or empty
    std::string text;
    bool showsLandmark = false;
};

class QuestLogRows {
public:
    static QuestRowState rowState(const quest::QLMQuestAction& quest, bool enabled);
    static ChapterProgress chapterProgress(const quest::QLMQuestEngine& engine, const IRewardNames& names);
};

}  // namespace qlm::popups
