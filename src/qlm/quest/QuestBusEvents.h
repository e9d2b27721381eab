// The game events that quest tasks hear on the quest bus, with what the raisers tell.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/events/Event.h"

namespace qlm::quest {

// A town object finished (BUILD_COMPLETE) or placed from the shop (PLACE_COMPLETE).
class BuildEvent : public rt::Event {
public:
    static constexpr std::string_view BUILD_COMPLETE = "BuildEvent:BUILD_COMPLETE";
    static constexpr std::string_view PLACE_COMPLETE = "BuildEvent:PLACE_COMPLETE";
    BuildEvent(std::string_view type, std::string objectType, std::vector<std::string> subgroups)
        : rt::Event(std::string(type)), objectType(std::move(objectType)), subgroups(std::move(subgroups)) {}
    std::string objectType;
    std::vector<std::string> subgroups;
    std::unique_ptr<rt::Event> clone() const override {
        return std::make_unique<BuildEvent>(type(), objectType, subgroups);
    }
};

class HiddenObjectGameEvent : public rt::Event {
public:
    static constexpr std::string_view GAME_STARTED = "HiddenObjectGameEvent:GAME_STARTED";
    static constexpr std::string_view GAME_COMPLETE = "HiddenObjectGameEvent:GAME_COMPLETE";
    HiddenObjectGameEvent(std::string_view type, std::string sceneName, std::string gameMode)
        : rt::Event(std::string(type)), sceneName(std::move(sceneName)), gameMode(std::move(gameMode)) {}
    std::string sceneName;
    std::string gameMode;
    std::unique_ptr<rt::Event> clone() const override {
        return std::make_unique<HiddenObjectGameEvent>(type(), sceneName, gameMode);
    }
};

// A friend's town has loaded; the id is text (social ids exceed what a double holds).
class VisitNeighborEvent : public rt::Event {
public:
    static constexpr std::string_view VISIT_NEIGHBOR = "VisitNeighborEvent:VISIT_NEIGHBOR";
    explicit VisitNeighborEvent(std::string neighborId)
        : rt::Event(std::string(VISIT_NEIGHBOR)), neighborId(std::move(neighborId)) {}
    std::string neighborId;
    std::unique_ptr<rt::Event> clone() const override {
        return std::make_unique<VisitNeighborEvent>(neighborId);
    }
};

struct VersusEvent {
    static constexpr std::string_view VERSUS_WIN = "VersusEvent:VERSUS_WIN";
};
struct ExpansionEvent {
    static constexpr std::string_view EXPANSION_BOUGHT = "ExpansionEvent:EXPANSION_BOUGHT";
};
struct TutorialQuestEvent {
    static constexpr std::string_view TUTORIAL_COMPLETE = "TutorialEvent:TUTORIAL_COMPLETE";
};

// The quest HUD's request to show a quest's intro dialogue.
class QuestHUDEvent : public rt::Event {
public:
    static constexpr std::string_view SHOW_QUEST_DIALOG = "QuestHUDEvent:SHOW_QUEST_DIALOG";
    explicit QuestHUDEvent(std::string dialogId)
        : rt::Event(std::string(SHOW_QUEST_DIALOG)), dialogId(std::move(dialogId)) {}
    std::string dialogId;
    std::unique_ptr<rt::Event> clone() const override { return std::make_unique<QuestHUDEvent>(dialogId); }
};

}  // namespace qlm::quest
