/*
 * Fills the table that turns a script's type name into a factory for the matching task class, with
 * the library's resolver handed to the base as the one to fall back on.
 */
#include "qlm/quest/QLMActionResolver.h"

#include "qlm/quest/TaskTypes.h"

namespace qlm::quest {

QLMActionResolver::QLMActionResolver()
    : AbstractActionResolver(std::make_unique<tarnwick::quest::QuestActionResolver>()) {
    // The text has to match the script's `type` attribute exactly: QLMQuestEngine::loadChapter
    // throws when a name resolves to nothing.
    init({entry<AppealValueAction>("AppealValueAction"), entry<BuildSubgroupAction>("BuildSubgroupAction"),
          entry<BuildTileAction>("BuildTileAction"),
          entry<WinVersusChallengeAction>("WinVersusChallengeAction"),
          entry<ChapterMasteryAction>("ChapterMasteryAction"),
          entry<CompleteSceneAction>("CompleteSceneAction"), entry<ExpandGridAction>("ExpandGridAction"),
          entry<MoneyValueAction>("MoneyValueAction"), entry<PlaceTileAction>("PlaceTileAction"),
          entry<SceneMasteryAction>("SceneMasteryAction"), entry<StartSceneAction>("StartSceneAction"),
          entry<QLMAction>("QLMAction"), entry<TutorialAction>("TutorialAction"),
          entry<VisitNeighborAction>("VisitNeighborAction"), entry<ReturnUserAction>("ReturnUserAction")});
}

}  // namespace qlm::quest
