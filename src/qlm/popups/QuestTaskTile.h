// One task row of the quest details on the town HUD library's "QuestTaskTile": what the task asks,
// how far the player has come, the check of a finished task, and the skip and go buttons of an
// open one. Go takes the player where the task is done, through a request to the root.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "qlm/QLMAssetWrapper.h"
#include "qlm/ui/QLMTextField.h"
#include "qlm/ui/ScaledTextButton.h"

namespace qlm::quest {
class QLMAction;
}

namespace qlm::popups {

class QuestDetailsPopup;

class QuestTaskTile : public QLMAssetWrapper {
public:
    static constexpr std::string_view SYMBOL = "QuestTaskTile";

    // The task and the popup outlive the row.
    QuestTaskTile(quest::QLMAction& task, QuestDetailsPopup& details);
    ~QuestTaskTile() override;

    quest::QLMAction& questAction() const { return *_task; }
    void onSkipClick();
    void onGoClick();
    void disableButtons();
    void enableButtons();
    void onDispose() override;

    ui::QLMTextField* statusTxt() const { return _statusTxt.get(); }
    ui::QLMTextField* taskTxt() const { return _taskTxt.get(); }
    ui::ScaledTextButton* skipBtn() const { return _skipBtn.get(); }
    ui::ScaledTextButton* goBtn() const { return _goBtn.get(); }
    // Whether the go button still answers.
    bool goAnswers() const { return _goAnswers; }

private:
    // Routes the go request; true when the button keeps answering afterwards.
    bool route();
    void raise(std::string_view type, std::optional<std::string> sceneID = std::nullopt,
               std::optional<std::string> isoID = std::nullopt);

    quest::QLMAction* _task;
    QuestDetailsPopup* _details;
    std::shared_ptr<ui::QLMTextField> _statusTxt, _taskTxt;
    std::unique_ptr<ui::ScaledTextButton> _skipBtn, _goBtn;
    bool _goAnswers = true;
};

}  // namespace qlm::popups
