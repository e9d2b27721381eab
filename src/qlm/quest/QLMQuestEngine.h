// The game's quest engine: reads the chapter scripts, enables a quest together with its tasks and
// its intro dialogue once its triggers are completed, reconciles the saved state with what the
// server knows at load, answers the HUD's and the quest screens' queries, posts the chapter
// share and offers the console's quest cheats.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "com/tarnwick/quest/QuestEngine.h"
#include "qlm/quest/QLMQuestAction.h"
#include "runtime/events/LifeToken.h"

namespace qlm::quest {

class IQuestWorld;

class QLMQuestEngine : public tarnwick::quest::QuestEngine {
public:
    static constexpr int HOLIDAY_CHAPTER = 17;

    struct ShareText {
        std::string title, body, image;
    };

    QLMQuestEngine(std::unique_ptr<tarnwick::quest::IActionResolver> resolver, IQuestWorld& world);
    ~QLMQuestEngine() override;

    IQuestWorld& world() const { return *_world; }

    // Loads chapters 1 to NUM_CHAPTERS and the holiday chapter; throws on a script that cannot be
    // built (a missing chapter, an unknown task type, an element without id).
    void loadScript();
    // Loads one chapter document (kept by the engine) as the chapter number.
    void loadChapter(const pugi::xml_document& script, int chapter);
    void enableActions() override;
    void loadSavedState(const pugi::xml_node& document) override;
    // Restores from the server's stored text: a text that cannot be read is traced and the
    // engine starts from the server's lists alone.
    void loadSavedStateText(const std::string& text);

    QLMQuestAction* getQuestByID(std::string_view id) const;
    QLMDialogAction* getQuestIntroByID(std::string_view id) const;
    std::optional<std::string> getQuestTitle(std::string_view id) const;
    std::vector<QLMQuestAction*> getQuestsForChapter(int chapter) const;
    int getNumIntrosWaiting() const;
    int getNumReadyToComplete() const;
    std::optional<std::string> getCurrentCharacter() const;
    std::string getIsoTileRewardForChapter(int chapter) const;
    std::pair<int, int> getQuestCompletionPercentage(int chapter) const;
    int getCurrentChapter() const;
    std::vector<QLMQuestAction*> notEnabledOnCurrentChapter() const;
    int getQuestLevelDepth(const QLMQuestAction& quest) const;
    void enableQuestById(const std::string& id);
    void resetAllQuestProgress();
    void cheatComplete(const std::string& id);
    void enableByCompletingTriggers(const std::string& id);
    void completeDialogForQuestAction(QLMQuestAction& quest);
    void shareChapterComplete(int chapter);
    const std::map<int, ShareText>& chapterShareText() const { return _chapterShareText; }
    void dispose() override;

    // "completeQuest" for the quest; with payOnSuccess the reward is paid locally when the server
    // accepts (a quest the story holds as completed and the server lacked). The answer is
    // dropped when the engine is gone.
    void sendCompleteQuest(const std::string& questId, bool payOnSuccess);

private:
    void enableAction(const ActionPtr& action);
    void completeRecursively(tarnwick::quest::AbstractAction& action);
    void cheatCompleteAction(tarnwick::quest::AbstractAction& action);
    void readShareTexts();
    void registerCommands();

    IQuestWorld* _world;
    std::vector<std::unique_ptr<pugi::xml_document>> _scripts;
    pugi::xml_document _dialogElements;
    std::map<int, ShareText> _chapterShareText;
    rt::LifeToken _life;
    bool _commands = false;
};

}  // namespace qlm::quest
