// The conversation popup: plays a quest's intro (while the quest is open) or its outro (once it is
// claimed) page by page, with the speaker in one of four expressions and the speaker's voice; the
// outro's last page shows the reward. Built on the town HUD library's "QuestConversation".
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "qlm/popups/QuestConversationPages.h"
#include "qlm/ui/QLMButton.h"
#include "qlm/ui/QLMPopup.h"
#include "qlm/ui/QLMTextField.h"
#include "qlm/ui/ScaledTextButton.h"

namespace qlm::quest {
class QLMQuestEngine;
class QLMQuestAction;
}  // namespace qlm::quest

namespace qlm::popups {

class IRewardNames;

class QuestConversationPopup : public ui::QLMPopup {
public:
    static constexpr std::string_view LIBRARY = "ISO_HUD";
    static constexpr std::string_view SYMBOL = "QuestConversation";

    // The engine and the names outlive the popup.
    QuestConversationPopup(quest::QLMQuestEngine& engine, const IRewardNames& names);
    ~QuestConversationPopup() override;

    // Prepares the quest's conversation and shows its first page; false (and nothing to show) for
    // an unknown quest or one without this conversation.
    bool initialize(const std::string& questId);
    void nextPage();
    void displayPage(size_t index);
    void displayCharacterFrame(const std::string& character, int expression);
    void onDispose() override;

    bool playsIntro() const { return _intro; }
    size_t currentPage() const { return _current; }
    size_t pageCount() const { return _pages.size(); }
    ui::QLMButton* closeBtn() const { return _closeBtn.get(); }
    ui::ScaledTextButton* nextBtn() const { return _nextBtn.get(); }
    ui::QLMTextField* contentTxt() const { return _contentTxt.get(); }
    ui::QLMTextField* titleTxt() const { return _titleTxt.get(); }
    ui::QLMTextField* rewardTxt() const { return _rewardTxt.get(); }
    const std::shared_ptr<rt::DisplayObject>& characters() const { return _characters; }
    const std::shared_ptr<rt::DisplayObject>& rewardFrame() const { return _rewardFrame; }
    // The voices played, in order (a voice that is not registered is skipped).
    const std::vector<std::string>& voicesPlayed() const { return _voices; }

private:
    void showOnly(const std::string& character);

    quest::QLMQuestEngine* _engine;
    const IRewardNames* _names;
    quest::QLMQuestAction* _quest = nullptr;
    bool _intro = true;
    std::vector<ConversationPage> _pages;
    size_t _current = 0;
    std::unique_ptr<ui::QLMButton> _closeBtn;
    std::unique_ptr<ui::ScaledTextButton> _nextBtn;
    std::shared_ptr<ui::QLMTextField> _contentTxt, _titleTxt, _rewardTxt;
    std::shared_ptr<rt::DisplayObject> _characters, _rewardFrame, _fadeLayer;
    std::vector<std::string> _voices;
};

}  // namespace qlm::popups
