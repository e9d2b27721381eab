// The details of one quest over the quest log, on the town HUD library's "QuestDetailsUI": its
// character, title, description, reward and progress, and a row for each task. The log reads the
// fast-claim flag when the popup closes.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <functional>

#include "qlm/popups/QuestListPopup.h"
#include "qlm/popups/QuestTaskTile.h"
#include "qlm/ui/GenericSmallPopup.h"
#include "qlm/ui/QLMButton.h"
#include "qlm/ui/QLMPopup.h"
#include "qlm/ui/QLMTextField.h"

namespace qlm::quest {
class QLMQuestEngine;
class QLMQuestAction;
}  // namespace qlm::quest

namespace qlm::popups {

class IRewardNames;

// What a task row's go button asks of the game around the quest screens.
class QuestDetailsHost : public QuestScreenHost {
public:
    // Whether the scene that a task names (its internal id, any case) is unlocked; none for no scene.
    virtual std::optional<bool> sceneUnlocked(const std::string& sceneId) = 0;
    // Offers a locked scene for roses over the details popup; once bought, the task's route to it.
    virtual void offerScene(const std::string& sceneId, const std::string& taskId,
                            QuestDetailsPopup& details) = 0;
    // A beacon of that type stands in the town.
    virtual bool beaconStands(const std::string& typeId) = 0;
    // Finishes the standing beacon's build when it is fully staffed, else shows its staffing popup.
    virtual void finishOrStaffBeacon(const std::string& typeId) = 0;
    virtual bool hasSocialId() = 0;
    // The offer to connect a social-network account.
    virtual void offerSocialLogin() = 0;
    // The popup manager's current popup (the quest log) loses its buttons.
    virtual void disableCurrentPopup() = 0;
    // The player's roses.
    virtual int roses() = 0;
    // Calls the game server's "buyQuestAction" for the task; `answer` gets the answer's code.
    virtual void buyQuestAction(const std::string& taskId,
                                std::function<void(const std::string& code)> answer) = 0;
    // The player-state manager takes a bought task's price from the roses.
    virtual void takeSkipPrice(int price) = 0;
    // The analytics of a skip sent to the server.
    virtual void trackSkip(const std::string& taskId, int price) = 0;
    // The roses list over the popup manager's current popup (the quest log), which waits for it.
    virtual void showRoses() = 0;
};

// The confirmation of a skip: the task's text, and its price in roses when the script gives one.
class BuyQuestSkipPopup : public ui::GenericSmallPopup {
public:
    explicit BuyQuestSkipPopup(quest::QLMAction& task);
    quest::QLMAction& task() const { return *_task; }
    int cost() const { return _cost; }

private:
    quest::QLMAction* _task;
    int _cost;
};

class QuestDetailsPopup : public ui::QLMPopup {
public:
    static constexpr std::string_view SYMBOL = "QuestDetailsUI";
    static constexpr float FILL_WIDTH = 277;
    static constexpr float ROW_X = 242, ROW_Y = 182, ROW_STEP = 85;

    // The engine, the names and the host outlive the popup.
    QuestDetailsPopup(quest::QLMQuestEngine& engine, const IRewardNames& names, QuestDetailsHost& host);
    ~QuestDetailsPopup() override;

    // Fills the popup for the quest; false for an unknown quest.
    bool initialize(const std::string& questId);
    void askAboutSkip(quest::QLMAction& task);
    void processSkipChoice(const BuyQuestSkipPopup& confirmation);
    void closeAndReopenQuestList() { close(); }
    void disableButtons() override;
    void enableButtons() override;
    tarnwick::ui::AnimButton* getButton(std::string_view name) override;
    void onDispose() override;

    quest::QLMQuestAction* quest() const { return _quest; }
    bool fastClaim() const { return _fastClaim; }
    QuestDetailsHost& host() const { return *_host; }
    const std::vector<std::shared_ptr<QuestTaskTile>>& rows() const { return _rows; }
    ui::QLMButton* closeBtn() const { return _closeBtn.get(); }
    ui::QLMTextField* descriptionTxt() const { return _descriptionTxt.get(); }
    ui::QLMTextField* rewardTxt() const { return _rewardTxt.get(); }
    ui::QLMTextField* chapterTxt() const { return _chapterTxt.get(); }
    ui::QLMTextField* titleTxt() const { return _titleTxt.get(); }
    const std::shared_ptr<rt::DisplayObject>& fill() const { return _fill; }

private:
    void makeTaskRows();
    void drawFill();
    void onSkipBought(const std::string& taskId, const std::string& code);

    quest::QLMQuestEngine* _engine;
    const IRewardNames* _names;
    QuestDetailsHost* _host;
    quest::QLMQuestAction* _quest = nullptr;
    bool _fastClaim = false;
    std::unique_ptr<ui::QLMButton> _closeBtn;
    std::shared_ptr<ui::QLMTextField> _descriptionTxt, _rewardTxt, _chapterTxt, _titleTxt;
    std::shared_ptr<rt::DisplayObject> _fill, _fadeLayer;
    std::vector<std::shared_ptr<QuestTaskTile>> _rows;
    rt::Subscription _arrival, _skipClosed;
    std::shared_ptr<BuyQuestSkipPopup> _skipPopup;
};

}  // namespace qlm::popups
