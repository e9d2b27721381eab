/*
 * Turns game events into quest task progress. Each task subscribes a handler in onEnable() through
 * listen(), on the quest bus or on the player-state dispatcher, and the handler filters the event,
 * updates a count or rereads the world, and calls execute() once the target is met. Several tasks
 * also test the present state while enabling, so a target reached beforehand completes at once
 * without a further event. Counted tasks restore their saved text through setProgress().
 */
#include "qlm/quest/TaskTypes.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "com/tarnwick/debug/TraceLog.h"
#include "com/tarnwick/quest/QuestDispatcher.h"
#include "com/tarnwick/quest/QuestEvents.h"
#include "com/tarnwick/utils/Localization.h"
#include "qlm/events/LoginEvent.h"
#include "qlm/events/StatChangeEvent.h"
#include "qlm/events/UserStatChangeEvent.h"
#include "qlm/quest/QuestBusEvents.h"
#include "qlm/quest/QuestWorld.h"

namespace qlm::quest {

using tarnwick::debug::TraceLog;
using tarnwick::quest::ActionEvent;
using tarnwick::quest::QuestDispatcher;

namespace {
rt::EventDispatcher& bus() {
    return QuestDispatcher::instance();
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// A whole count from saved text; anything else counts as nothing saved.
int savedCount(const std::string& text) {
    // At most nine digits are accepted, so the largest value, 999999999, fits an int and std::stoi
    // cannot throw. "12" gives 12; "-3", "1.5" and empty text give 0.
    if (text.empty() || text.size() > 9 || !std::all_of(text.begin(), text.end(), isDigit)) return 0;
    return std::stoi(text);
}

// The integer part of a target; a missing target is one no count reaches.
int wholeTarget(double value) {
    // A missing target arrives as NaN. Converting NaN or a double beyond int's range is undefined,
    // so both become the largest int. A fractional target is cut: 2.7 gives 2.
    if (std::isnan(value) || value > 1e9) return std::numeric_limits<int>::max();
    return static_cast<int>(value);
}

// A neighbour id in one form: decimal digits without leading zeros (ids are text end to end).
std::string neighbourKey(std::string id) {
    size_t nz = id.find_first_not_of('0');
    // Only all-digit ids are rewritten: "007" becomes "7" and "000" becomes "0", while an id with
    // any other character, or an empty one, is returned unchanged. Two spellings of one id thus
    // compare equal.
    if (!id.empty() && std::all_of(id.begin(), id.end(), isDigit))
        return nz == std::string::npos ? "0" : id.substr(nz);
    return id;
}
}  // namespace

void ListeningTask::listen(rt::EventDispatcher& source, std::string_view type,
                           std::function<void(rt::Event&)> handler) {
    // The task holds one listener handle, so a second call overwrites the first.
    _listener = source.addEventListener(type, this, "task", std::move(handler));
}

void ListeningTask::raiseProgress() {
    raiseOnBus(ActionEvent::ACTION_PROGRESS);
}

std::string ListeningTask::numOfTotal(double num, double total) {
    return tarnwick::utils::Localization::instance().getString("NUM_OF_TOTAL",
                                                               {{"num", num}, {"total", total}});
}

BuildAction::BuildAction(tarnwick::quest::QuestEngine& engine, pugi::xml_node xml, std::string_view eventType)
    : ListeningTask(engine, xml), _eventType(eventType) {}

void BuildAction::onEnable() {
    // counts() and checkCompletion() are virtual: subclasses decide which events add to the count
    // and what happens after each addition.
    listen(bus(), _eventType, [this](rt::Event& e) {
        if (!counts(e)) return;
        ++_builtCount;
        checkCompletion();
    });
}

bool BuildAction::counts(const rt::Event&) const {
    return true;
}

// A restored count that already meets the target completes the task here, without waiting for
// another event.
void BuildAction::setProgress(const std::string& text) {
    _builtCount = savedCount(text);
    checkCompletion();
}

bool BuildSubgroupAction::counts(const rt::Event& event) const {
    auto* build = dynamic_cast<const BuildEvent*>(&event);
    // Without an object there is no subgroup to match, so no event counts.
    if (!build || !object()) return false;
    return std::find(build->subgroups.begin(), build->subgroups.end(), *object()) != build->subgroups.end();
}

void BuildSubgroupAction::checkCompletion() {
    if (targetMet()) execute();
}

bool BuildTileAction::counts(const rt::Event& event) const {
    auto* build = dynamic_cast<const BuildEvent*>(&event);
    return build && object() && build->objectType == *object();
}

void BuildTileAction::checkCompletion() {
    if (targetMet())
        execute();
    else
        raiseProgress();
}

int BuildTileAction::existing(const std::string& typeId) const {
    return world().builtObjectCount(typeId);
}
bool BuildTileAction::landmarkExists(const std::string& typeId) const {
    return world().builtObjectCount(typeId) > 0;
}

// Subscribes first, then looks at what the town already holds, which can complete the task during
// enabling.
void BuildTileAction::onEnable() {
    BuildAction::onEnable();
    if (!object()) {
        // counts() rejects every event when there is no object, so such a task can complete only
        // here.
        if (completesWithoutObject()) execute();
        return;
    }
    const std::string& type = *object();
    if (!world().isKnownObjectType(type)) {
        TraceLog::write("[" + typeName() + " : Error] No town object of type " + type + " for task " + id());
        return;
    }
    // One beacon already in the town completes the task whatever its target number.
    if (world().isBeacon(type) && landmarkExists(type)) {
        execute();
        return;
    }
    // Existing objects are added only when no progress is held, since saved progress may already
    // include them. With a target of 3, no saved count and 2 objects standing, the count starts at
    // 2 and one more event completes it; a saved 2 stays 2 instead of becoming 4.
    if (_builtCount == 0) _builtCount += existing(type);
    checkCompletion();
}

PlaceTileAction::PlaceTileAction(tarnwick::quest::QuestEngine& engine, pugi::xml_node xml)
    : BuildTileAction(engine, xml, "BuildEvent:PLACE_COMPLETE") {}

void PlaceTileAction::onEnable() {
    TraceLog::write("Enabling a place action with id: " + id());
    BuildTileAction::onEnable();
}

// Replaces the built count with the placed count, so the starting figure matches the
// PLACE_COMPLETE events this task hears.
int PlaceTileAction::existing(const std::string& typeId) const {
    return world().placedObjectCount(typeId);
}
bool PlaceTileAction::landmarkExists(const std::string& typeId) const {
    return world().placedObjectCount(typeId) > 0;
}

void WinVersusChallengeAction::setProgress(const std::string& text) {
    _winCount = savedCount(text);
}

void WinVersusChallengeAction::onEnable() {
    listen(bus(), VersusEvent::VERSUS_WIN, [this](rt::Event&) {
        ++_winCount;
        // A missing target is NaN, and comparing with NaN is false, so the task then only reports
        // progress.
        if (_winCount >= value())
            execute();
        else
            raiseProgress();
    });
}

ChapterMasteryAction::ChapterMasteryAction(tarnwick::quest::QuestEngine& engine, pugi::xml_node xml)
    : ListeningTask(engine, xml), _requiredLevel(wholeTarget(value())), _chapter(0) {
    // Text that is not a plain number gives chapter 0, and a number over 1000 gives 1000.
    if (object()) _chapter = static_cast<int>(std::clamp(savedCount(*object()), 0, 1000));
}

// Adds up the levels afresh on each call and stores nothing: scenes at levels 2, 1 and 0 give 3.
int ChapterMasteryAction::sum() const {
    int total = 0;
    for (const auto& scene : world().standardScenesOfChapter(_chapter))
        total += world().sceneMasteryLevel(scene);
    return total;
}

std::string ChapterMasteryAction::getProgressString() const {
    return numOfTotal(sum(), _requiredLevel);
}

void ChapterMasteryAction::check() {
    if (sum() >= _requiredLevel) execute();
}

void ChapterMasteryAction::onEnable() {
    listen(bus(), events::SceneMasteryChangeEvent::MASTERY_CHANGE, [this](rt::Event& e) {
        // The event only prompts a recount. The new level is read from the world, so the world
        // must hold it before the event is raised.
        auto* change = dynamic_cast<events::SceneMasteryChangeEvent*>(&e);
        if (change && world().sceneChapter(change->sceneName) == _chapter) check();
    });
    check();
}

SceneMasteryAction::SceneMasteryAction(tarnwick::quest::QuestEngine& engine, pugi::xml_node xml)
    : ListeningTask(engine, xml), _levelRequired(wholeTarget(value())) {
    // An unknown scene leaves _scene empty, which level() reports as 0 and check() never
    // completes.
    if (object() && world().isKnownScene(*object())) _scene = *object();
}

int SceneMasteryAction::level() const {
    return _scene.empty() ? 0 : world().sceneMasteryLevel(_scene);
}

std::string SceneMasteryAction::getProgressString() const {
    return numOfTotal(level(), _levelRequired);
}

void SceneMasteryAction::check() {
    // The empty test matters for a required level of 0, which an unknown scene's level of 0 would
    // otherwise meet.
    if (!_scene.empty() && level() >= _levelRequired) execute();
}

void SceneMasteryAction::onEnable() {
    listen(bus(), events::SceneMasteryChangeEvent::MASTERY_CHANGE, [this](rt::Event& e) {
        auto* change = dynamic_cast<events::SceneMasteryChangeEvent*>(&e);
        if (change && change->sceneName == _scene) check();
    });
    check();
}

void CompleteSceneAction::onEnable() {
    listen(bus(), _eventType, [this](rt::Event& e) {
        auto* game = dynamic_cast<HiddenObjectGameEvent*>(&e);
        // The game mode is not looked at: the scene name alone decides, and a task without an
        // object ignores every game.
        if (game && object() && game->sceneName == *object()) execute();
    });
}

void ReturnUserAction::check() {
    if (_daysSeen >= value()) execute();
}

void ReturnUserAction::onEnable() {
    listen(world().playerEvents(), events::LoginEvent::LOGIN, [this](rt::Event& e) {
        if (auto* login = dynamic_cast<events::LoginEvent*>(&e)) _daysSeen = login->currentDailyStatus;
        check();
    });
    // A zero from the world does not overwrite the days already held.
    if (int days = world().consecutiveDays(); days != 0) _daysSeen = days;
    check();
}

void AppealValueAction::onEnable() {
    listen(world().playerEvents(), events::UserStatChangeEvent::MAX_APPEAL_CHANGE, [this](rt::Event& e) {
        auto* change = dynamic_cast<events::UserStatChangeEvent*>(&e);
        if (!change) return;
        // Later changes take the figure from the event itself; the world is asked only once, while
        // enabling.
        _appeal = change->newValue;
        if (_appeal >= value()) execute();
    });
    _appeal = world().maxAppeal();
    if (_appeal >= value()) execute();
}

void MoneyValueAction::onEnable() {
    listen(world().playerEvents(), events::UserStatChangeEvent::GOLD_CHANGE, [this](rt::Event& e) {
        auto* change = dynamic_cast<events::UserStatChangeEvent*>(&e);
        // Compares the gold balance, not the gold earned since enabling: with a target of 500, a
        // change from 480 to 510 completes the task.
        if (change && change->newValue >= value()) execute();
    });
    if (world().gold() >= value()) execute();
}

// Writes the visited ids joined by commas, the form setProgress() reads back.
std::string VisitNeighborAction::getProgress() const {
    std::string out;
    for (const auto& id : _visited) out += (out.empty() ? "" : ",") + id;
    return out;
}

void VisitNeighborAction::setProgress(const std::string& text) {
    _visited.clear();
    // Splits at commas, skips empty pieces and drops repeats after normalising: "007,7,,12"
    // restores "7" and "12". Empty text leaves the list empty.
    for (size_t start = 0; start <= text.size();) {
        size_t comma = text.find(',', start);
        std::string piece =
            text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        if (!piece.empty()) {
            std::string key = neighbourKey(piece);
            if (std::find(_visited.begin(), _visited.end(), key) == _visited.end()) _visited.push_back(key);
        }
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
}

void VisitNeighborAction::onEnable() {
    listen(bus(), VisitNeighborEvent::VISIT_NEIGHBOR, [this](rt::Event& e) {
        auto* visit = dynamic_cast<VisitNeighborEvent*>(&e);
        if (!visit) return;
        std::string key = neighbourKey(visit->neighborId);
        // A repeat visit changes nothing and raises no progress, so the list size counts distinct
        // neighbours.
        if (std::find(_visited.begin(), _visited.end(), key) != _visited.end()) return;
        // With an object set, only that neighbour is added; without one, any new neighbour is.
        if (!object() || neighbourKey(*object()) == key) _visited.push_back(key);
        if (static_cast<double>(_visited.size()) == value())
            execute();
        else
            raiseProgress();
    });
}

void TutorialAction::onEnable() {
    listen(bus(), TutorialQuestEvent::TUTORIAL_COMPLETE, [this](rt::Event&) {
        world().track("Tutorial", "Tutorial Quest Finished", "");
        execute();
    });
}

// The first expansion bought after enabling completes the task; neither object nor target is
// consulted.
void ExpandGridAction::onEnable() {
    listen(bus(), ExpansionEvent::EXPANSION_BOUGHT, [this](rt::Event&) { execute(); });
}

}  // namespace qlm::quest
