/*
 * Loads the chapter scripts into quests, tasks and intro dialogues, decides which are open, and
 * brings the saved state into line with the server. loadScript has to run before a restore,
 * because loadSavedState looks bought tasks and completed quests up by id among the loaded
 * actions. enableActions then opens what the triggers allow and publishes the result. Completed
 * quests are reported through sendCompleteQuest, whose answer may come late and is checked against
 * the engine's life token. These paths share the enabled and completed lists, and an action filed
 * as completed has to leave the enabled one.
 */
#include "qlm/quest/QLMQuestEngine.h"

#include <algorithm>
#include <regex>
#include <set>
#include <stdexcept>

#include "com/tarnwick/debug/Console.h"
#include "com/tarnwick/debug/TraceLog.h"
#include "com/tarnwick/quest/QuestSerializer.h"
#include "com/tarnwick/utils/Localization.h"
#include "qlm/QLMConfig.h"
#include "qlm/quest/QuestWorld.h"

namespace qlm::quest {

using tarnwick::debug::Console;
using tarnwick::debug::TraceLog;
using tarnwick::quest::AbstractAction;

namespace {
// Whether completing the quest calls the server: every quest but one whose reward is "none" or
// the empty text.
bool callsServer(const QLMQuestAction& quest) {
    // An absent type counts as a server quest, the same rule QLMQuestAction::transientEffect
    // follows. If the two differed, a restore would resend quests that were never meant for the
    // server, or miss some that were.
    const auto& type = quest.rewardType();
    return !type || (!type->empty() && *type != "none");
}

// Pads to two digits to match the asset names: 3 gives "CHAPTER_03" and 12 gives "CHAPTER_12".
std::string chapterKey(int chapter) {
    return chapter < 10 ? "CHAPTER_0" + std::to_string(chapter) : "CHAPTER_" + std::to_string(chapter);
}
}  // namespace

// The world is kept as a plain pointer, so it has to outlive the engine. No chapter is loaded yet;
// that waits for loadScript.
QLMQuestEngine::QLMQuestEngine(std::unique_ptr<tarnwick::quest::IActionResolver> resolver, IQuestWorld& world)
    : QuestEngine(std::move(resolver)), _world(&world) {
    registerCommands();
    readShareTexts();
}

QLMQuestEngine::~QLMQuestEngine() {
    // Asks whether a console exists before touching it, and unregisters names only if this engine
    // registered them.
    if (_commands && Console::exists())
        for (const char* name : {"eq", "cq", "give"}) Console::instance().unregisterCommand(name);
}

void QLMQuestEngine::registerCommands() {
    if (!QLMConfig::DEBUG_MODE) return;
    auto life = _life.weak();
    // Wraps a command so that it does nothing once the life token has ended; the console may still
    // hold the command after dispose.
    auto guarded = [life, engine = this](auto fn) {
        return [life, engine, fn](const std::string& id) {
            if (life) fn(*engine, id);
        };
    };
    auto& console = Console::instance();
    console.registerCommand(
        "eq", guarded([](QLMQuestEngine& e, const std::string& id) { e.enableByCompletingTriggers(id); }),
        "Enable quest by recursively completing its triggers.");
    console.registerCommand("cq",
                            guarded([](QLMQuestEngine& e, const std::string& id) { e.cheatComplete(id); }),
                            "Complete quest and recursively complete its triggers.");
    console.registerCommand(
        "give",
        [life, engine = this] {
            if (life) engine->cheatComplete("complete_c1s4");
        },
        "Completes first quest that gives you a landmark as a reward.");
    _commands = true;
}

void QLMQuestEngine::readShareTexts() {
    const auto* shares = _world->xmlAsset("SHARE_TEXT_XML");
    if (!shares) return;
    static const std::regex pattern("Chapter_(\\d+)_Complete");
    for (auto share : shares->document_element().children("Share")) {
        std::string name = share.attribute("name").value();
        std::smatch match;
        if (!std::regex_search(name, match, pattern)) continue;
        std::string digits = match[1].str();
        // Six digits, at most 999999, fit an int; a much longer number would make std::stoi throw.
        // "Chapter_12_Complete" is stored under 12, and a repeated chapter replaces the earlier
        // text.
        if (digits.size() > 6) continue;
        _chapterShareText[std::stoi(digits)] = {share.child("Title").text().get(),
                                                share.child("Body").text().get(),
                                                share.child("Image").text().get()};
    }
}

// A missing script throws instead of being skipped, since triggers refer to quests by id and a gap
// would leave later quests waiting for ids that do not exist.
void QLMQuestEngine::loadScript() {
    for (int n = 1; n <= _world->numChapters(); ++n) {
        std::string key = chapterKey(n);
        TraceLog::write("loading chapter: " + key);
        const auto* script = _world->xmlAsset(key);
        if (!script)
            throw std::runtime_error("[QLMQuestEngine] The chapter script " + key + " is not loaded.");
        loadChapter(*script, n);
    }
    const auto* holiday = _world->xmlAsset("CHAPTER_XMAS");
    if (!holiday) throw std::runtime_error("[QLMQuestEngine] The chapter script CHAPTER_XMAS is not loaded.");
    loadChapter(*holiday, HOLIDAY_CHAPTER);
}

void QLMQuestEngine::loadChapter(const pugi::xml_document& script, int chapter) {
    // The actions keep nodes that point into their document, so the engine holds its own copy of
    // the script for as long as they need it.
    auto& copy = *_scripts.emplace_back(std::make_unique<pugi::xml_document>());
    copy.reset(script);
    for (auto element : copy.child("chapter").children("quest")) {
        auto quest = std::make_shared<QLMQuestAction>(*this, element, chapter);
        putAction(quest);
        addQuest(quest);
        for (auto taskElement : element.children("action")) {
            std::string type = taskElement.attribute("type").value();
            const auto* factory = actionResolver()->resolveActionReference(type);
            if (!factory) throw std::runtime_error("[QuestEngine : Error] Class not found for type: " + type);
            auto task = (*factory)(*this, taskElement);
            quest->addChildAction(task);
            putAction(task);
        }
        // Quests without an intro text get no dialogue action, and getQuestIntroByID then returns
        // null for them.
        if (quest->intro() && !quest->intro()->empty()) {
            // The element is made in a document the engine keeps, because the dialogue action
            // holds on to the node after this block ends.
            auto holder = _dialogElements.append_child("action");
            holder.append_attribute("id") = quest->getDialogId().c_str();
            model::QLMDialog dialog(quest->getDialogId(), quest->character(), quest->title(),
                                    *quest->intro());
            auto intro =
                std::make_shared<QLMDialogAction>(*this, holder, std::move(dialog), !quest->visible());
            // Sharing the quest's trigger list makes quest and intro ready at the same moment. It
            // has to follow construction, because the QLMAction constructor clears the triggers.
            intro->setTriggers(quest->sharedTriggers());
            putAction(intro);
        }
    }
}

void QLMQuestEngine::enableAction(const ActionPtr& action) {
    TraceLog::write("in QLMQuestEngine.enableAction    enabling: " + action->id());
    // Listed before it is enabled, so that code run from enable() already finds the action in the
    // list.
    appendEnabled(action);
    action->enable();
}

void QLMQuestEngine::enableActions() {
    // This pass opens quests and dialogues whose triggers are completed. Plain tasks are passed
    // over, because they open together with their quest.
    for (auto& action : allActions()) {
        if (!triggersCompleted(*action) || action->enabled() || action->completed()) continue;
        if (auto* quest = dynamic_cast<QLMQuestAction*>(action.get())) {
            enableAction(action);
            quest->setActivatedTimestamp(_world->nowMs());
            for (const auto& task : quest->children())
                // A task done already stays out of the enabled list.
                if (!task->completed()) enableAction(task);
        } else if (dynamic_cast<QLMDialogAction*>(action.get())) {
            enableAction(action);
        }
    }
    // Picks up quests that are in the list while their own flag or a task's is not set, as after
    // enableQuestById. The walk uses a copy because enabling appends to the live list.
    auto enabled = _enabledActions;
    for (const auto& action : enabled) {
        auto* quest = dynamic_cast<QLMQuestAction*>(action.get());
        if (!quest) continue;
        for (const auto& task : quest->children()) {
            if (!quest->enabled() && !quest->completed()) enableAction(action);
            if (!task->enabled() && !task->completed()) {
                appendEnabled(task);
                task->enable();
            }
        }
    }
    publish();
}

void QLMQuestEngine::loadSavedStateText(const std::string& text) {
    std::string reason;
    auto document = tarnwick::quest::QuestSerializer::parse(text, &reason);
    if (!document) {
        TraceLog::write("[QLMQuestEngine] The saved quest state is unreadable (" + reason +
                        "); starting from the server's lists.");
        // An empty document still goes through the full restore, so bought tasks and the server's
        // completed quests are applied even when the save is lost.
        document = std::make_unique<pugi::xml_document>();
    }
    loadSavedState(*document);
}

void QLMQuestEngine::loadSavedState(const pugi::xml_node& document) {
    // The saved state goes in first; the steps below correct it from the world's lists and rely on
    // the completed flags it has set.
    QuestEngine::loadSavedState(document);
    for (const auto& id : _world->boughtQuestActions()) {
        auto* task = dynamic_cast<QLMAction*>(getAction(id));
        if (!task || dynamic_cast<QLMDialogAction*>(task) || task->completed()) continue;
        // A task bought with roses may be missing from the save, so it is completed again here.
        // The check two lines down avoids a double entry if executing it has already filed it as
        // completed.
        task->execute();
        remove(_enabledActions, *task);
        if (auto ptr = getActionPtr(id); !holds(_completedActions, *ptr)) _completedActions.push_back(ptr);
    }
    auto serverList = _world->completedQuestsAtLoginTime();
    for (const auto& id : serverList) {
        auto quest = getActionPtr(id);
        auto* story = dynamic_cast<QLMQuestAction*>(quest.get());
        if (!story || holds(_completedActions, *quest)) continue;
        TraceLog::write(id + " completed on server but not in client..correcting the issue");
        // The server paid this quest; only what holds while it is completed is applied here.
        _completedActions.push_back(quest);
        story->persistentEffect();
        story->setCompleted(true);
        remove(_enabledActions, *quest);
        // The tasks leave the enabled list as well; otherwise they would stay open under a quest
        // that is already done.
        for (const auto& task : story->children()) remove(_enabledActions, *task);
    }
    // Whatever completed during the restore (before the engine listens) leaves the enabled list,
    // so that the first published state records it as completed.
    for (const auto& action : ActionList(_enabledActions)) {
        if (!action->completed()) continue;
        remove(_enabledActions, *action);
        if (!holds(_completedActions, *action)) _completedActions.push_back(action);
    }
    // A quest the story completed and the server does not hold: its "completeQuest" never
    // arrived, so it is sent again and, once accepted, paid as a claim pays it.
    std::set<std::string> onServer(serverList.begin(), serverList.end());
    for (const auto& action : ActionList(_completedActions)) {
        auto* quest = dynamic_cast<QLMQuestAction*>(action.get());
        if (quest && callsServer(*quest) && !onServer.count(quest->id()))
            sendCompleteQuest(quest->id(), true);
    }
}

// With payOnSuccess the reward waits for the server's yes, as for a quest resent by the restore.
// Without it the caller has paid already, and just the staffing data of a landmark reward is taken
// from the answer.
void QLMQuestEngine::sendCompleteQuest(const std::string& questId, bool payOnSuccess) {
    struct Answer {
        rt::LifeToken::Weak life;
        QLMQuestEngine* engine;
    };
    Answer to{_life.weak(), this};
    _world->completeQuest(
        questId, [to, questId, payOnSuccess](const std::string& error, const rt::Value& data2) {
            // The answer may come after the engine's life has ended, so the token is tested before
            // the engine pointer is used. An error other than "NONE" pays nothing; the restore
            // resends the quest if the server still lacks it.
            if (!to.life || error != "NONE") return;
            auto* quest = to.engine->getQuestByID(questId);
            if (!quest) return;
            if (payOnSuccess)
                quest->payLocally(data2);
            else if (quest->rewardType() && *quest->rewardType() == RewardTypes::ISO && !data2.isNullish())
                to.engine->world().addStaffingRequirement(data2);
        });
}

QLMQuestAction* QLMQuestEngine::getQuestByID(std::string_view id) const {
    return dynamic_cast<QLMQuestAction*>(getAction(id));
}

QLMDialogAction* QLMQuestEngine::getQuestIntroByID(std::string_view id) const {
    // Has to build the same id as QLMQuestAction::getDialogId: quest "q1" has the intro
    // "q1_intro".
    return dynamic_cast<QLMDialogAction*>(getAction(std::string(id) + "_intro"));
}

std::optional<std::string> QLMQuestEngine::getQuestTitle(std::string_view id) const {
    auto* quest = getQuestByID(id);
    if (!quest) return std::nullopt;
    return quest->title();
}

std::vector<QLMQuestAction*> QLMQuestEngine::getQuestsForChapter(int chapter) const {
    std::vector<QLMQuestAction*> out;
    for (const auto& action : actions())
        if (auto* quest = dynamic_cast<QLMQuestAction*>(action.get()); quest && quest->chapter() == chapter)
            out.push_back(quest);
    return out;
}

// Together with getNumReadyToComplete this splits the quests needing attention: one counts as
// waiting before its intro is seen and as ready after it, so no quest is in both numbers.
int QLMQuestEngine::getNumIntrosWaiting() const {
    int n = 0;
    for (const auto& action : enabledQuests())
        if (auto* quest = dynamic_cast<QLMQuestAction*>(action.get()); quest && !quest->hasIntroBeenSeen())
            ++n;
    return n;
}

int QLMQuestEngine::getNumReadyToComplete() const {
    int n = 0;
    for (const auto& action : enabledQuests())
        if (auto* quest = dynamic_cast<QLMQuestAction*>(action.get());
            quest && quest->hasIntroBeenSeen() && !quest->hasActiveActions())
            ++n;
    return n;
}

std::optional<std::string> QLMQuestEngine::getCurrentCharacter() const {
    auto quests = enabledQuests();
    // Walks from the end of the list, so the last enabled quest that is new or claimable names the
    // character.
    for (auto it = quests.rbegin(); it != quests.rend(); ++it) {
        auto* quest = dynamic_cast<QLMQuestAction*>(it->get());
        if (quest && (!quest->hasIntroBeenSeen() || !quest->hasActiveActions())) return quest->character();
    }
    return std::nullopt;
}

// The finale is recognised by "finale" in its id. The first one with a landmark reward and a
// non-empty value wins; otherwise the result is the empty text.
std::string QLMQuestEngine::getIsoTileRewardForChapter(int chapter) const {
    for (auto* quest : getQuestsForChapter(chapter)) {
        if (quest->id().find("finale") == std::string::npos) continue;
        std::string type = quest->rewardType().value_or("");
        if (type == RewardTypes::ISO) {
            if (quest->rewardValue() && !quest->rewardValue()->empty()) return *quest->rewardValue();
        } else {
            TraceLog::write("The finale doesn't award a beacon? That's probably wrong. - " + type);
        }
    }
    TraceLog::write("getIsoTileRewardForChapter(" + std::to_string(chapter) + ") failed.");
    return "";
}

std::pair<int, int> QLMQuestEngine::getQuestCompletionPercentage(int chapter) const {
    auto quests = getQuestsForChapter(chapter);
    int done =
        static_cast<int>(std::count_if(quests.begin(), quests.end(), [](auto* q) { return q->completed(); }));
    // Returns two counts, not a percentage: three quests done of eight give {3, 8}.
    return {done, static_cast<int>(quests.size())};
}

// With five chapters, the first of 1 to 4 that has open quests is returned; if none has, the
// answer is 5 without a test. A chapter without quests gives {0, 0} and counts as done.
int QLMQuestEngine::getCurrentChapter() const {
    int last = _world->numChapters();
    for (int n = 1; n < last; ++n) {
        auto [done, total] = getQuestCompletionPercentage(n);
        if (done < total) return n;
    }
    return last;
}

std::vector<QLMQuestAction*> QLMQuestEngine::notEnabledOnCurrentChapter() const {
    std::vector<QLMQuestAction*> out;
    for (auto* quest : getQuestsForChapter(getCurrentChapter()))
        if (!quest->enabled() && !quest->completed() && !holds(_enabledActions, *quest)) out.push_back(quest);
    return out;
}

int QLMQuestEngine::getQuestLevelDepth(const QLMQuestAction& quest) const {
    // Depth along triggers within the quest's chapter or later ones; a cycle ends the walk.
    std::set<const QLMQuestAction*> path;
    std::function<int(const QLMQuestAction&)> depth = [&](const QLMQuestAction& q) -> int {
        if (!path.insert(&q).second) return 1;
        bool earlier = q.triggers().empty();
        if (!earlier) {
            earlier = false;
            for (const auto& id : q.triggers()) {
                if (id == "none") {
                    earlier = true;
                    break;
                }
                auto* t = getQuestByID(id);
                if (!t) continue;
                if (t->chapter() >= q.chapter()) break;
            }
        }
        int best = 1;
        if (!earlier)
            for (const auto& id : q.triggers())
                if (auto* t = getQuestByID(id)) best = std::max(best, 1 + depth(*t));
        // Taken off the path again, so two branches that meet in one quest both get its full depth
        // and just a real loop takes the early return.
        path.erase(&q);
        return best;
    };
    return depth(quest);
}

void QLMQuestEngine::enableQuestById(const std::string& id) {
    auto quest = getActionPtr(id);
    if (!dynamic_cast<QLMQuestAction*>(quest.get())) return;
    // Opens the quest and its intro whatever their triggers say. The closing enableActions call
    // then finds the quest listed and opens its tasks.
    enableAction(quest);
    if (auto intro = getActionPtr(id + "_intro")) enableAction(intro);
    enableActions();
}

void QLMQuestEngine::resetAllQuestProgress() {
    _enabledActions.clear();
    _completedActions.clear();
    publish();
    // The empty document takes the same corrections as a login, so quests the server listed as
    // completed are filed as completed again.
    loadSavedState(pugi::xml_document());
}

void QLMQuestEngine::cheatCompleteAction(AbstractAction& action) {
    // This test ends repeated work: an action reached through several triggers has its effects
    // applied once.
    if (action.completed()) return;
    action.persistentEffect();
    action.disable();
    action.setCompleted(true);
    if (auto* quest = dynamic_cast<QLMQuestAction*>(&action)) {
        quest->cheatTransientEffect();
        completeDialogForQuestAction(*quest);
    }
    updateCompletionLists(action);
}

// Prerequisites go first. If q3 needs q2 and q2 needs q1, the order is q2's tasks, q1's tasks, q1,
// q2, q3.
void QLMQuestEngine::completeRecursively(AbstractAction& action) {
    if (action.completed()) return;
    for (const auto& id : AbstractAction::TriggerList(action.triggers())) {
        auto* trigger = getAction(id);
        if (!trigger) {
            TraceLog::write("[QLMQuestEngine] No action for the trigger " + id);
            continue;
        }
        if (trigger->completed()) continue;
        if (auto* quest = dynamic_cast<QLMQuestAction*>(trigger))
            for (const auto& task : quest->children()) cheatCompleteAction(*task);
        completeRecursively(*trigger);
    }
    cheatCompleteAction(action);
}

void QLMQuestEngine::cheatComplete(const std::string& id) {
    auto* action = getAction(id);
    if (!action) {
        TraceLog::write("[QLMQuestEngine] No action with the id " + id);
        return;
    }
    completeRecursively(*action);
    enableActions();
}

void QLMQuestEngine::enableByCompletingTriggers(const std::string& id) {
    auto* action = getAction(id);
    if (!action) {
        TraceLog::write("[QLMQuestEngine] No action with the id " + id);
        return;
    }
    // Completes what the action waits for but not the action itself, which enableActions can then
    // open.
    for (const auto& trigger : AbstractAction::TriggerList(action->triggers()))
        if (auto* t = getAction(trigger)) completeRecursively(*t);
    enableActions();
}

void QLMQuestEngine::completeDialogForQuestAction(QLMQuestAction& quest) {
    if (auto* intro = getQuestIntroByID(quest.id())) cheatCompleteAction(*intro);
}

void QLMQuestEngine::shareChapterComplete(int chapter) {
    if (_world->socialId().empty()) {
        // The share is dropped here, not queued: after logging in, the player has to ask again.
        _world->requestSocialLogin();
        return;
    }
    auto it = _chapterShareText.find(chapter);
    if (it == _chapterShareText.end()) {
        TraceLog::write("[QLMQuestEngine] Could not find chapter share text for chapter " +
                        std::to_string(chapter));
        return;
    }
    auto& loc = tarnwick::utils::Localization::instance();
    tarnwick::core::Props params{{"username", _world->displayName()}, {"chapter", chapter}};
    _world->publishFeed(loc.getString(it->second.title, params), loc.getString(it->second.body, params),
                        _world->iconImageUrl(it->second.image));
    _world->trackShare(chapter);
}

void QLMQuestEngine::dispose() {
    // Ended before the base is torn down, so that late server answers and console commands find
    // the token dead and leave the engine alone.
    _life.end();
    QuestEngine::dispose();
}

}  // namespace qlm::quest
