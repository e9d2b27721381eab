/*
 * Reads a quest or a chapter from the engine and returns plain structs, so a later change in the
 * engine needs a fresh call. A row's status and label are built by letting later assignments
 * overwrite earlier ones, which makes the order of the checks their priority. Chapter progress
 * takes two numbers from the engine and then picks its sentence by landmark and by what remains.
 */
#include "qlm/popups/QuestLogRows.h"

#include <algorithm>
#include <cctype>

#include "com/tarnwick/utils/Localization.h"
#include "qlm/popups/QuestRewardText.h"
#include "qlm/quest/QLMQuestEngine.h"

namespace qlm::popups {

using tarnwick::utils::Localization;

QuestRowState QuestLogRows::rowState(const quest::QLMQuestAction& quest, bool enabled) {
    auto& loc = Localization::instance();
    QuestRowState row;
    for (auto* task : quest.tasks()) {
        ++row.numActions;
        if (task->completed()) ++row.numDoneActions;
    }
    // A quest without tasks counts as done, because 0 equals 0.
    bool allDone = row.numDoneActions == row.numActions;
    bool seen = quest.hasIntroBeenSeen();
    // The last match below wins: locked over finished over new over this count. With 2 of 3 tasks
    // done and the intro seen, the count stays.
    row.status = loc.getString("NUM_OF_TOTAL", {{"num", row.numDoneActions}, {"total", row.numActions}});
    if (!seen) row.status = loc.getString("QUESTS_NEW_QUEST");
    if (allDone) row.status = loc.getString("QUESTS_FINISHED");
    if (!enabled) {
        std::string locked = loc.getString("LOCKED");
        // Taking unsigned char keeps bytes above 127 from reaching toupper as negative values,
        // which is undefined.
        std::transform(locked.begin(), locked.end(), locked.begin(),
                       [](unsigned char c) { return std::toupper(c); });
        row.status = locked;
    }
    row.banner = !seen && enabled;
    // Here the unseen intro outranks completion, the reverse of the status order.
    if (allDone) row.label = loc.getString("QUESTS_GET_REWARD");
    if (!seen) row.label = loc.getString("QUESTS_BEGIN_QUEST");
    if (!enabled) row.label.reset();
    row.locked = !enabled;
    // An uncompleted action under the quest's dialog id holds the claim back; having no such
    // action does not.
    row.claims = enabled && allDone &&
                 !(quest.questEngine().getAction(quest.getDialogId()) &&
                   !quest.questEngine().getAction(quest.getDialogId())->completed());
    const std::string& icon = quest.icon();
    // The 6 is the length of "quest_", so "quest_baker" gives "baker".
    row.characterIcon = icon.starts_with("quest_") ? icon.substr(6) : icon;
    return row;
}

ChapterProgress QuestLogRows::chapterProgress(const quest::QLMQuestEngine& engine,
                                              const IRewardNames& names) {
    auto& loc = Localization::instance();
    ChapterProgress p;
    p.chapter = engine.getCurrentChapter();
    auto [completed, count] = engine.getQuestCompletionPercentage(p.chapter);
    p.completed = completed;
    // With completed 3 and count 9, total is 8 and fill 0.375. Completed 9 would give 9/8, which
    // min holds at 1.
    p.total = count - 1;
    // A chapter of fewer than two quests has nothing to divide by: it draws full.
    p.fill = p.total < 1 ? 1.0 : std::min(1.0, static_cast<double>(completed) / p.total);
    p.landmark = engine.getIsoTileRewardForChapter(p.chapter);
    if (p.landmark.empty()) {
        p.text = loc.getString("QUESTS_CHAPTER_PROGRESS",
                               {{"chapter", p.chapter}, {"curr", p.completed}, {"total", p.total}});
        return p;
    }
    p.showsLandmark = true;
    std::string reward = names.townObjectName(p.landmark);
    // With total 8, completed 5 leaves 3 remaining; from 8 on the other text is used, so the
    // remaining number shown is at least 1.
    if (p.completed < p.total)
        p.text =
            loc.getString("QUESTS_COMPLETE_TO_UNLOCK",
                          {{"remaining", p.total - p.completed}, {"chapter", p.chapter}, {"reward", reward}});
    else
        p.text = loc.getString("QUESTS_REWARD_UNLOCKED", {{"reward", reward}});
    return p;
}

}  // namespace qlm::popups
