// One row of the quest log on the town HUD library's "QuestTileTemplate": the quest's title, its
// status, the new banner, the reward button and the row button over the whole row, the quest
// giver's icon, and the locked overlay for a quest of the chapter that is not open yet. The row's
// counts and texts are those of the moment it was made.
#pragma once

#include <functional>
#include <memory>

#include "qlm/QLMAssetWrapper.h"
#include "qlm/popups/QuestLogRows.h"
#include "qlm/ui/QLMButton.h"
#include "qlm/ui/QLMTextField.h"
#include "qlm/ui/ScaledTextButton.h"

namespace qlm::quest {
class QLMQuestAction;
}

namespace qlm::popups {

class QuestListTile : public QLMAssetWrapper {
public:
    static constexpr std::string_view SYMBOL = "QuestTileTemplate";
    using Handler = std::function<void(QuestListTile&)>;

    // The quest outlives the row; `enabled` says whether the quest is open (else the row is locked).
    QuestListTile(quest::QLMQuestAction& quest, bool enabled);
    ~QuestListTile() override;

    void setOnClickListener(Handler handler) { _onClick = std::move(handler); }
    void setOnClaimListener(Handler handler) { _onClaim = std::move(handler); }
    quest::QLMQuestAction& questAction() const { return *_quest; }
    int numActions() const { return _state.numActions; }
    int numDoneActions() const { return _state.numDoneActions; }
    const QuestRowState& state() const { return _state; }
    ui::QLMButton* questRollover() const { return _rollover.get(); }
    ui::ScaledTextButton* rewardButton() const { return _reward.get(); }
    ui::QLMTextField* statusTxt() const { return _statusTxt.get(); }
    ui::QLMTextField* titleTxt() const { return _titleTxt.get(); }
    void disableButtons();
    void enableButtons();
    void onDispose() override;

private:
    quest::QLMQuestAction* _quest;
    QuestRowState _state;
    Handler _onClick, _onClaim;
    std::unique_ptr<ui::QLMButton> _rollover, _arrow;
    std::unique_ptr<ui::ScaledTextButton> _reward;
    std::shared_ptr<ui::QLMTextField> _titleTxt, _statusTxt;
};

}  // namespace qlm::popups
