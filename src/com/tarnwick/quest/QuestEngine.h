// The generic quest engine: every action of the story by id (in load order), the enabled and the
// completed lists, the trigger rule, and the publication of the whole state on the quest bus
// whenever it changes.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <pugixml.hpp>

#include "com/tarnwick/quest/AbstractAction.h"
#include "com/tarnwick/quest/ActionResolver.h"
#include "runtime/events/Subscription.h"

namespace tarnwick::quest {

class ActionEvent;
class QuestEngine;

class IQuestDisplay {
public:
    virtual ~IQuestDisplay() = default;
    virtual void updateQuestDisplay(QuestEngine& engine) = 0;
};

class QuestEngine {
public:
    using ActionPtr = std::shared_ptr<AbstractAction>;
    using ActionList = std::vector<ActionPtr>;

    // The display is accepted and not kept.
    explicit QuestEngine(std::unique_ptr<IActionResolver> resolver, IQuestDisplay* display = nullptr);
    virtual ~QuestEngine();
    QuestEngine(const QuestEngine&) = delete;
    QuestEngine& operator=(const QuestEngine&) = delete;

    void enableListeners();
    virtual void enableActions();
    void saveQuestState() { publish(); }
    virtual void loadSavedState(const pugi::xml_node& document);
    ActionList enabledQuests() const;
    const ActionList& completedQuests() const { return _completedActions; }
    ActionList seenQuests() const;
    const ActionList& enabledActions() const { return _enabledActions; }
    // The top-level quests in load order.
    const ActionList& actions() const { return _actions; }
    // Every action in load order.
    ActionList allActions() const;
    AbstractAction* getAction(std::string_view id) const;
    ActionPtr getActionPtr(std::string_view id) const;
    const IActionResolver* actionResolver() const { return _actionResolver.get(); }
    virtual void dispose();

protected:
    bool triggersCompleted(const AbstractAction& action) const;
    void handleActionProgress(const ActionEvent& event);
    virtual void handleActionComplete(const ActionEvent& event);
    void forceActionComplete(AbstractAction& action);
    void updateCompletionLists(AbstractAction& action);
    void publish();
    // Puts the action in the map; an id loaded twice keeps the later action in the earlier place.
    void putAction(ActionPtr action);
    void addQuest(ActionPtr quest) { _actions.push_back(std::move(quest)); }
    static bool holds(const ActionList& list, const AbstractAction& action);
    static void remove(ActionList& list, const AbstractAction& action);
    void appendEnabled(const ActionPtr& action) {
        if (!holds(_enabledActions, *action)) _enabledActions.push_back(action);
    }

    ActionList _enabledActions;
    ActionList _completedActions;

private:
    void enableAction(const ActionPtr& action);

    std::unique_ptr<IActionResolver> _actionResolver;
    std::unordered_map<std::string, ActionPtr> _actionMap;
    std::vector<std::string> _order;
    ActionList _actions;
    rt::Subscription _progressListener, _completeListener;
};

}  // namespace tarnwick::quest
