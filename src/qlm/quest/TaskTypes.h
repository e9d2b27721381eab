// The task types of the chapter scripts. While enabled a task hears one game event (on the quest
// bus or on the player-state manager), counts or checks what it tells, and completes when its
// target is met. Counting tasks save their count and report each step with ACTION_PROGRESS.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "qlm/quest/QLMAction.h"
#include "runtime/events/EventDispatcher.h"

namespace qlm::quest {

// A task that listens to one event type while enabled.
class ListeningTask : public QLMAction {
public:
    using QLMAction::QLMAction;

protected:
    void listen(rt::EventDispatcher& source, std::string_view type, std::function<void(rt::Event&)> handler);
    void onDisable() override { _listener.cancel(); }
    void raiseProgress();
    // The localised "NUM_OF_TOTAL" with the two numbers.
    static std::string numOfTotal(double num, double total);

private:
    rt::Subscription _listener;
};

// Counts finished buildings; the base of the two build types, not a type of the scripts.
class BuildAction : public ListeningTask {
public:
    BuildAction(tarnwick::quest::QuestEngine& engine, pugi::xml_node xml,
                std::string_view eventType = "BuildEvent:BUILD_COMPLETE");
    int builtCount() const { return _builtCount; }
    std::string getProgress() const override { return std::to_string(_builtCount); }
    void setProgress(const std::string& text) override;
    std::string getProgressString() const override { return numOfTotal(_builtCount, value()); }

protected:
    void onEnable() override;
    virtual bool counts(const rt::Event& event) const;
    virtual void checkCompletion() { execute(); }
    bool targetMet() const { return _builtCount >= value(); }

    int _builtCount = 0;

private:
    std::string _eventType;
};

class BuildSubgroupAction : public BuildAction {
public:
    using BuildAction::BuildAction;

protected:
    bool counts(const rt::Event& event) const override;
    void checkCompletion() override;
};

class BuildTileAction : public BuildAction {
public:
    using BuildAction::BuildAction;

protected:
    void onEnable() override;
    bool counts(const rt::Event& event) const override;
    void checkCompletion() override;
    // The player's objects of the type that count when nothing was saved.
    virtual int existing(const std::string& typeId) const;
    virtual bool landmarkExists(const std::string& typeId) const;
    virtual bool completesWithoutObject() const { return true; }
};

class PlaceTileAction : public BuildTileAction {
public:
    PlaceTileAction(tarnwick::quest::QuestEngine& engine, pugi::xml_node xml);

protected:
    void onEnable() override;
    int existing(const std::string& typeId) const override;
    bool landmarkExists(const std::string& typeId) const override;
    bool completesWithoutObject() const override { return false; }
};

class WinVersusChallengeAction : public ListeningTask {
public:
    using ListeningTask::ListeningTask;
    std::string getProgress() const override { return std::to_string(_winCount); }
    void setProgress(const std::string& text) override;
    std::string getProgressString() const override { return numOfTotal(_winCount, value()); }

protected:
    void onEnable() override;

private:
    int _winCount = 0;
};

class ChapterMasteryAction : public ListeningTask {
public:
    ChapterMasteryAction(tarnwick::quest::QuestEngine& engine, pugi::xml_node xml);
    std::string getProgressString() const override;

protected:
    void onEnable() override;

private:
    int sum() const;
    void check();
    int _requiredLevel;
    int _chapter;
};

class SceneMasteryAction : public ListeningTask {
public:
    SceneMasteryAction(tarnwick::quest::QuestEngine& engine, pugi::xml_node xml);
    std::string getProgressString() const override;
    bool hasScene() const { return !_scene.empty(); }

protected:
    void onEnable() override;

private:
    int level() const;
    void check();
    std::string _scene;
    int _levelRequired;
};

// Completes on the end (or the start) of a game of the scene named by `object`, in any mode.
class CompleteSceneAction : public ListeningTask {
public:
    CompleteSceneAction(tarnwick::quest::QuestEngine& engine, pugi::xml_node xml,
                        std::string_view eventType = "HiddenObjectGameEvent:GAME_COMPLETE")
        : ListeningTask(engine, xml), _eventType(eventType) {}
    bool isHOGAction() const override { return true; }

protected:
    void onEnable() override;

private:
    std::string _eventType;
};

class StartSceneAction : public CompleteSceneAction {
public:
    StartSceneAction(tarnwick::quest::QuestEngine& engine, pugi::xml_node xml)
        : CompleteSceneAction(engine, xml, "HiddenObjectGameEvent:GAME_STARTED") {}
};

class ReturnUserAction : public ListeningTask {
public:
    using ListeningTask::ListeningTask;
    std::string getProgressString() const override { return numOfTotal(_daysSeen, value()); }

protected:
    void onEnable() override;

private:
    void check();
    int _daysSeen = 0;
};

// Hears the player's highest appeal on the player-state manager.
class AppealValueAction : public ListeningTask {
public:
    using ListeningTask::ListeningTask;
    std::string getProgressString() const override { return numOfTotal(_appeal, value()); }

protected:
    void onEnable() override;

private:
    double _appeal = 0;
};

class MoneyValueAction : public ListeningTask {
public:
    using ListeningTask::ListeningTask;

protected:
    void onEnable() override;
};

class VisitNeighborAction : public ListeningTask {
public:
    using ListeningTask::ListeningTask;
    std::string getProgress() const override;
    void setProgress(const std::string& text) override;
    std::string getProgressString() const override { return numOfTotal(double(_visited.size()), value()); }
    const std::vector<std::string>& visited() const { return _visited; }

protected:
    void onEnable() override;

private:
    std::vector<std::string> _visited;
};

class TutorialAction : public ListeningTask {
public:
    using ListeningTask::ListeningTask;

protected:
    void onEnable() override;
};

class ExpandGridAction : public ListeningTask {
public:
    using ListeningTask::ListeningTask;

protected:
    void onEnable() override;
};

}  // namespace qlm::quest
