// A quest of the story: its tasks, the texts the quest screens show, and its reward. It never
// completes by itself: the player claims it once every task is done, and the claim pays the
// reward on the local model and tells the server with "completeQuest".
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "com/tarnwick/quest/AbstractAction.h"
#include "com/tarnwick/quest/QuestEvents.h"
#include "qlm/model/QLMDialog.h"
#include "qlm/quest/QLMAction.h"
#include "runtime/amf/Value.h"

namespace qlm::quest {

class IQuestWorld;

struct RewardTypes {
    static constexpr std::string_view XP = "xp";
    static constexpr std::string_view MONEY = "money";
    static constexpr std::string_view ISO = "iso";
    static constexpr std::string_view ITEM = "item";
};

class QLMQuestAction : public tarnwick::quest::QuestAction {
public:
    QLMQuestAction(tarnwick::quest::QuestEngine& engine, pugi::xml_node xml, int chapter);

    bool isTopLevelQuest() const;
    void cheatTransientEffect();
    // Completes the quest when every task is done; false (and a log line) otherwise.
    bool tryToClaimReward();
    bool hasIntroBeenSeen() const;
    void persistentEffect() override;
    bool containsTrigger(std::string_view id) const { return hasTrigger(id); }
    std::string getDialogId() const { return id() + "_intro"; }
    // Some task is not completed.
    bool hasActiveActions() const;

    const std::string& title() const { return _title; }
    int priority() const { return _priority; }
    bool visible() const { return _visible; }
    const std::string& character() const { return _character; }
    const std::string& icon() const { return _icon; }
    const std::optional<std::string>& intro() const { return _intro; }
    const std::optional<std::string>& outro() const { return _outro; }
    int chapter() const { return _chapter; }
    bool isHOGQuest() const { return _icon == "quest_hog"; }
    const std::optional<std::string>& rewardType() const { return _rewardType; }
    const std::optional<std::string>& rewardValue() const { return _rewardValue; }
    const std::optional<std::string>& rewardQuantity() const { return _rewardQuantity; }
    const std::optional<double>& activatedTimestamp() const { return _activatedTimestamp; }
    void setActivatedTimestamp(std::optional<double> ms) { _activatedTimestamp = ms; }
    // The tasks as the game's task type.
    std::vector<QLMAction*> tasks() const;

    // Every "{key}" replaced by the key's localised text in one pass from left to right; the
    // substituted text is not scanned again and an unmatched brace stays as it stands.
    static std::string replaceText(const std::string& text);
    static std::optional<std::string> replaceText(const std::optional<std::string>& text);

    // Pays the reward on the local model only (a quest the server took without the local payment).
    void payLocally(const rt::Value& data2);

protected:
    void transientEffect(bool noServerCall) override;
    void handleActionComplete(const tarnwick::quest::ActionEvent& event) override;

private:
    IQuestWorld& world() const;

    std::string _title;
    int _priority = 0;
    bool _visible = true;
    std::string _character, _icon;
    std::optional<std::string> _intro, _outro;
    int _chapter;
    std::optional<std::string> _rewardType, _rewardValue, _rewardQuantity;
    std::optional<double> _activatedTimestamp;
    bool _ready = true;
};

// The intro dialogue of a quest, completed by the quest log when the player first opens the quest.
class QLMDialogAction : public QLMAction {
public:
    // The element is an empty `action` whose id is the dialogue's id (the caller keeps it alive).
    QLMDialogAction(tarnwick::quest::QuestEngine& engine, pugi::xml_node element, model::QLMDialog dialog,
                    bool automatic);
    const model::QLMDialog& dialog() const { return _dialog; }
    bool automatic() const { return _automatic; }
    void setTriggers(std::shared_ptr<TriggerList> triggers) { setTriggerList(std::move(triggers)); }
    // Whether the (presenting nothing) show step has run.
    bool shown() const { return _shown; }

protected:
    void onEnable() override;
    void onDisable() override { _wait.cancel(); }

private:
    model::QLMDialog _dialog;
    bool _automatic;
    bool _shown = false;
    rt::Subscription _wait;
};

// A task was bought with roses: raised on the bus just before the task is executed.
class QLMQuestEvent : public rt::Event {
public:
    static constexpr std::string_view PURCHASE_QUEST = "QLMQuestEvent:PURCHASE_QUEST";
    explicit QLMQuestEvent(QLMAction* action) : rt::Event(std::string(PURCHASE_QUEST)), action(action) {}
    QLMAction* action;
    std::unique_ptr<rt::Event> clone() const override { return std::make_unique<QLMQuestEvent>(action); }
};

}  // namespace qlm::quest
