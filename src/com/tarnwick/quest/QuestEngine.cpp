/*
 * Reacts to action events on the quest bus by moving actions between the enabled and completed
 * lists, enabling those whose triggers are now met and publishing a fresh state document. The bus
 * is shared, so both handlers drop events that name another engine. Actions must be in the map
 * before loadSavedState, which looks saved ids up there. Loading lists actions as enabled without
 * starting them; a later enableActions does that once their triggers are complete.
 */
#include "com/tarnwick/quest/QuestEngine.h"

#include <algorithm>

#include "com/tarnwick/debug/TraceLog.h"
#include "com/tarnwick/quest/QuestDispatcher.h"
#include "com/tarnwick/quest/QuestEvents.h"
#include "com/tarnwick/quest/QuestSerializer.h"

namespace tarnwick::quest {

using debug::TraceLog;

QuestEngine::QuestEngine(std::unique_ptr<IActionResolver> resolver, IQuestDisplay*)
    : _actionResolver(std::move(resolver)) {}

QuestEngine::~QuestEngine() {
    // Actions may outlive the engine in a test's hands; none keeps listening for it.
    for (auto& action : allActions())
        if (action->enabled()) action->disable();
}

// Compares object identity, not id, so a replaced action and its successor with the same id count
// as two different actions.
bool QuestEngine::holds(const ActionList& list, const AbstractAction& action) {
    return std::any_of(list.begin(), list.end(), [&](const ActionPtr& a) { return a.get() == &action; });
}

void QuestEngine::remove(ActionList& list, const AbstractAction& action) {
    list.erase(
        std::remove_if(list.begin(), list.end(), [&](const ActionPtr& a) { return a.get() == &action; }),
        list.end());
}

void QuestEngine::putAction(ActionPtr action) {
    auto [it, fresh] = _actionMap.insert_or_assign(action->id(), action);
    // The id enters the order once. Loading A, B and then A again leaves the order A, B, with the
    // second A object in the map.
    if (fresh) _order.push_back(action->id());
}

// The returned pointer does not own the action. It stays valid while the map or another holder
// keeps the action; an unknown id gives null.
AbstractAction* QuestEngine::getAction(std::string_view id) const {
    return getActionPtr(id).get();
}

QuestEngine::ActionPtr QuestEngine::getActionPtr(std::string_view id) const {
    auto it = _actionMap.find(std::string(id));
    return it == _actionMap.end() ? nullptr : it->second;
}

// Returns a copy whose shared pointers keep the actions alive, so callers can change the map or
// the lists while walking it.
QuestEngine::ActionList QuestEngine::allActions() const {
    ActionList out;
    out.reserve(_order.size());
    for (const auto& id : _order)
        if (auto it = _actionMap.find(id); it != _actionMap.end()) out.push_back(it->second);
    return out;
}

// The static casts rely on whatever is dispatched under these two type names being an ActionEvent.
void QuestEngine::enableListeners() {
    auto& bus = QuestDispatcher::instance();
    _progressListener =
        bus.addEventListener(ActionEvent::ACTION_PROGRESS, this, "engine",
                             [this](rt::Event& e) { handleActionProgress(static_cast<ActionEvent&>(e)); });
    _completeListener =
        bus.addEventListener(ActionEvent::ACTION_COMPLETE, this, "engine",
                             [this](rt::Event& e) { handleActionComplete(static_cast<ActionEvent&>(e)); });
}

// An action without triggers passes at once. A trigger id that is not in the map counts as unmet,
// so the action stays locked and the error is logged again whenever the check reaches that id.
bool QuestEngine::triggersCompleted(const AbstractAction& action) const {
    for (const auto& id : action.triggers()) {
        auto* trigger = getAction(id);
        if (!trigger) {
            TraceLog::write("ERROR in QuestEngine.triggersCompleted():  Quest does not exist for id: " + id);
            return false;
        }
        if (!trigger->completed()) return false;
    }
    return true;
}

void QuestEngine::enableAction(const ActionPtr& action) {
    if (!action->enabled() && !action->completed()) {
        // Listed before enable() runs, so anything enable() raises synchronously already finds the
        // action in the enabled list.
        appendEnabled(action);
        action->enable();
    } else {
        TraceLog::write("[Warning : QuestEngine] Action was already enabled and will not be enabled again.");
    }
}

void QuestEngine::enableActions() {
    for (auto& action : allActions())
        if (triggersCompleted(*action) && !action->enabled()) enableAction(action);
    // One publication after the whole pass, even when nothing new was enabled.
    publish();
}

void QuestEngine::publish() {
    // The event holds the document by shared pointer, so a listener may keep the state after this
    // local event is gone.
    QuestStateEvent event(QuestSerializer::seralize(_enabledActions, _completedActions));
    QuestDispatcher::instance().dispatchEvent(event);
}

void QuestEngine::handleActionProgress(const ActionEvent& event) {
    if (event.engine != this) return;
    publish();
}

void QuestEngine::handleActionComplete(const ActionEvent& event) {
    if (event.engine != this || !event.action) return;
    forceActionComplete(*event.action);
}

// The lists are updated first so that the state enableActions publishes already shows the
// completion. Dependents unlock through the action's own completed flag, which is not set here: it
// must be true before this call.
void QuestEngine::forceActionComplete(AbstractAction& action) {
    updateCompletionLists(action);
    enableActions();
}

void QuestEngine::updateCompletionLists(AbstractAction& action) {
    remove(_enabledActions, action);
    // Joins the completed list only if the map still resolves the id to this very object. An
    // action replaced by a later load just leaves the enabled list.
    if (auto ptr = getActionPtr(action.id()); ptr && ptr.get() == &action) _completedActions.push_back(ptr);
}

void QuestEngine::loadSavedState(const pugi::xml_node& document) {
    // Accepts either a whole document or its root element; for a document, the first element child
    // is taken as the root.
    auto root = document;
    if (document.type() == pugi::node_document)
        root = document.find_child([](pugi::xml_node n) { return n.type() == pugi::node_element; });
    bool hasElements =
        root && root.find_child([](pugi::xml_node n) { return n.type() == pugi::node_element; });
    // A missing root, or one without child elements, leaves both lists as they were.
    if (!hasElements) return;
    // Completed entries go first because the enabled loop skips actions already completed; an id
    // saved in both sections ends up completed.
    for (auto entry : root.child("Completed").children("Action")) {
        auto action = getActionPtr(entry.attribute("id").value());
        if (!action) continue;
        if (!holds(_completedActions, *action)) _completedActions.push_back(action);
        action->persistentEffect();
        action->setCompleted(true);
    }
    auto progress = root.child("Progress");
    for (auto entry : root.child("Enabled").children("Action")) {
        std::string id = entry.attribute("id").value();
        auto action = getActionPtr(id);
        if (!action || action->completed()) continue;
        // Restores the list entry without calling enable(), so the action's enabled flag stays
        // false and enableActions can still pick it up.
        appendEnabled(action);
        auto saved = progress.find_child_by_attribute("Action", "id", id.c_str());
        if (saved) action->setProgress(saved.attribute("progress").value());
    }
}

QuestEngine::ActionList QuestEngine::enabledQuests() const {
    ActionList out;
    for (const auto& a : _enabledActions)
        if (a->isQuest()) out.push_back(a);
    return out;
}

QuestEngine::ActionList QuestEngine::seenQuests() const {
    ActionList out = enabledQuests();
    for (const auto& a : _completedActions)
        if (a->isQuest()) out.push_back(a);
    return out;
}

void QuestEngine::dispose() {
    // Taken before the map is cleared: the last loop needs it to disable actions that were in
    // neither the enabled list nor the top-level quests.
    auto all = allActions();
    _actionMap.clear();
    _order.clear();
    for (auto& a : _enabledActions) a->disable();
    _enabledActions.clear();
    for (auto& q : _actions)
        if (q->enabled()) q->disable();
    _actions.clear();
    _completedActions.clear();
    _actionResolver.reset();
    _progressListener.cancel();
    _completeListener.cancel();
    for (auto& a : all)
        if (a->enabled()) a->disable();
}

}  // namespace tarnwick::quest
