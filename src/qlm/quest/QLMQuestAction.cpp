/*
 * Builds a quest from its script element and carries it from open tasks to a paid reward. Finished
 * tasks refresh the ready flag, tryToClaimReward tests it and executes the quest, and the effects
 * then pay the local model and call the server. One-time payments are kept apart from the lasting
 * landmark unlock, because a restore applies the second without the first. The intro dialogue is a
 * separate action that waits for its show step, by timer or by bus event.
 */
#include "qlm/quest/QLMQuestAction.h"

#include "com/tarnwick/core/FrameTicker.h"
#include "com/tarnwick/debug/TraceLog.h"
#include "com/tarnwick/quest/QuestDispatcher.h"
#include "com/tarnwick/utils/Localization.h"
#include "qlm/quest/QLMQuestEngine.h"
#include "qlm/quest/QuestBusEvents.h"
#include "qlm/quest/QuestWorld.h"

namespace qlm::quest {

using tarnwick::debug::TraceLog;
using tarnwick::utils::Localization;

namespace {
std::optional<std::string> childText(pugi::xml_node xml, const char* name) {
    auto child = xml.child(name);
    if (!child) return std::nullopt;
    return std::string(child.text().get());
}
}  // namespace

QLMQuestAction::QLMQuestAction(tarnwick::quest::QuestEngine& engine, pugi::xml_node xml, int chapter)
    : QuestAction(engine, xml), _chapter(chapter) {
    _title = Localization::instance().getString(xml.child("title").text().get());
    _priority = xml.attribute("priority").as_int(0);
    // Quests are visible unless the attribute is exactly "no"; a missing attribute reads as the
    // empty text and so leaves the quest visible.
    _visible = std::string_view(xml.attribute("visible").value()) != "no";
    _character = xml.child("character").text().get();
    _icon = xml.child("icon").text().get();
    _intro = replaceText(childText(xml, "intro"));
    _outro = replaceText(childText(xml, "outro"));
    // Splits the list at commas and drops empty pieces: "q1,,q2" adds q1 and q2. Spaces are not
    // trimmed, so one after a comma would become part of the id.
    if (auto list = xml.child("triggers")) {
        std::string text = list.text().get();
        for (size_t start = 0;;) {
            size_t comma = text.find(',', start);
            std::string piece =
                text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
            if (!piece.empty()) addTrigger(piece);
            if (comma == std::string::npos) break;
            start = comma + 1;
        }
    }
    _rewardType = childText(xml, "reward_type");
    _rewardValue = childText(xml, "reward_value");
    _rewardQuantity = childText(xml, "reward_quantity");
}

// With "Hi {a} and {b", the first pass copies "Hi ", looks up the key "a" and moves to position 6;
// the second brace has no partner, so the loop ends and " and {b" is copied as the tail.
std::string QLMQuestAction::replaceText(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    size_t pos = 0;
    while (pos < text.size()) {
        size_t open = text.find('{', pos);
        if (open == std::string::npos) break;
        size_t close = text.find('}', open + 1);
        if (close == std::string::npos) break;
        out.append(text, pos, open - pos);
        out += Localization::instance().getString(std::string_view(text).substr(open + 1, close - open - 1));
        pos = close + 1;
    }
    out.append(text, pos, std::string::npos);
    return out;
}

std::optional<std::string> QLMQuestAction::replaceText(const std::optional<std::string>& text) {
    if (!text) return std::nullopt;
    return replaceText(*text);
}

IQuestWorld& QLMQuestAction::world() const {
    return dynamic_cast<QLMQuestEngine&>(questEngine()).world();
}

// An absent reward type counts as no top-level quest here, although the effects below treat it as
// a reward worth reporting to the server.
bool QLMQuestAction::isTopLevelQuest() const {
    return _rewardType.value_or("") != "none" && !_rewardType.value_or("").empty();
}

std::vector<QLMAction*> QLMQuestAction::tasks() const {
    std::vector<QLMAction*> out;
    for (const auto& child : children())
        if (auto* task = dynamic_cast<QLMAction*>(child.get())) out.push_back(task);
    return out;
}

bool QLMQuestAction::hasActiveActions() const {
    for (const auto& child : children())
        if (!child->completed()) return true;
    return false;
}

void QLMQuestAction::handleActionComplete(const tarnwick::quest::ActionEvent&) {
    _ready = !hasActiveActions();
}

bool QLMQuestAction::tryToClaimReward() {
    // Readiness is tested again here: a quest loaded with open tasks heard no completion yet.
    if (!completed() && _ready && !hasActiveActions()) {
        execute();
        return true;
    }
    TraceLog::write("Tried to claim a quest that wasn't done yet? It was quest " + id());
    return false;
}

// Also false for a quest that has no intro action, since the lookup by id then finds nothing.
bool QLMQuestAction::hasIntroBeenSeen() const {
    auto* intro = dynamic_cast<QLMQuestEngine&>(questEngine()).getQuestIntroByID(id());
    return intro && intro->completed();
}

// The local payment comes before the server call, which therefore passes false for payOnSuccess: a
// successful answer must not pay the same reward twice.
void QLMQuestAction::transientEffect(bool noServerCall) {
    if (_rewardType && (_rewardType->empty() || *_rewardType == "none")) return;
    // An absent reward type grants nothing but still counts as a reward.
    if (_rewardType)
        world().grantReward(*_rewardType, _rewardValue.value_or(""), _rewardQuantity.value_or(""));
    world().track("Game", "Quest Complete", id());
    if (!noServerCall) dynamic_cast<QLMQuestEngine&>(questEngine()).sendCompleteQuest(id(), false);
}

// Pays and reports like a claim but leaves out the tracking, so completions forced by a cheat are
// not counted as the player's.
void QLMQuestAction::cheatTransientEffect() {
    if (_rewardType && (_rewardType->empty() || *_rewardType == "none")) return;
    if (_rewardType)
        world().grantReward(*_rewardType, _rewardValue.value_or(""), _rewardQuantity.value_or(""));
    dynamic_cast<QLMQuestEngine&>(questEngine()).sendCompleteQuest(id(), false);
}

// Runs from the server's answer to a resent quest, so it must not send "completeQuest" again.
void QLMQuestAction::payLocally(const rt::Value& data2) {
    if (_rewardType && (_rewardType->empty() || *_rewardType == "none")) return;
    if (_rewardType)
        world().grantReward(*_rewardType, _rewardValue.value_or(""), _rewardQuantity.value_or(""));
    if (_rewardType && *_rewardType == RewardTypes::ISO && !data2.isNull())
        world().addStaffingRequirement(data2);
}

// A restore calls this for quests the server already paid, so nothing that grants money or items
// belongs here.
void QLMQuestAction::persistentEffect() {
    if (_rewardType && *_rewardType == RewardTypes::ISO && _rewardValue)
        world().unlockLandmark(*_rewardValue);
}

QLMDialogAction::QLMDialogAction(tarnwick::quest::QuestEngine& engine, pugi::xml_node element,
                                 model::QLMDialog dialog, bool automatic)
    : QLMAction(engine, element), _dialog(std::move(dialog)), _automatic(automatic) {}

// Showing does not complete the dialogue; it sets the shown flag alone. Both branches keep their
// subscription in _wait, so that onDisable can cancel whichever one is pending.
void QLMDialogAction::onEnable() {
    if (_automatic) {
        auto& ticker = tarnwick::core::FrameTicker::current();
        // Due two seconds from now: enabled at 5000 ms, the first frame at or after 7000 ms marks
        // it shown.
        double due = ticker.nowMs() + 2000;
        _wait = ticker.onFrame([this, due, &ticker] {
            if (ticker.nowMs() < due) return;
            _shown = true;
            _wait.cancel();
        });
        return;
    }
    _wait = tarnwick::quest::QuestDispatcher::instance().addEventListener(
        QuestHUDEvent::SHOW_QUEST_DIALOG, this, "dialog", [this](rt::Event& e) {
            auto* show = dynamic_cast<QuestHUDEvent*>(&e);
            // The bus carries the requests for all dialogues, so one meant for another id is
            // ignored and the wait goes on.
            if (!show || show->dialogId != id()) return;
            _wait.cancel();
            _shown = true;
        });
}

}  // namespace qlm::quest
