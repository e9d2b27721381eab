/*
 * Runs quest task types through a table of cases and compares the outcome with what each row
 * expects. For a row, the fake world is prepared, a chapter with the single task "t" is written as
 * XML and loaded, a saved count is restored if there is one, and events are then raised on the
 * quest bus or on the player. Completion, progress text, saved text and the recorded events are
 * checked afterwards. Separate tests cover the names the resolver knows and the defaults of absent
 * fields.
 */
#include "qlm/quest/TaskTypes.h"

#include <gtest/gtest.h>

#include <functional>

#include "qlm/events/LoginEvent.h"
#include "qlm/events/StatChangeEvent.h"
#include "qlm/events/UserStatChangeEvent.h"
#include "qlm/quest/QuestBusEvents.h"
#include "qlm/quest/QuestTestSupport.h"

namespace {

using namespace qlm::quest;
using qlmtest::FakeQuestWorld;

// Rows fill this aggregate by position, so a field added or moved in the middle shifts the meaning
// of the values after it in each row.
struct TaskCase {
    const char* name;
    const char* type;
    const char* value;                            // nullptr: no value child
    const char* object;                           // nullptr: no object child
    std::function<void(FakeQuestWorld&)> before;  // the world at enable
    const char* restored;                         // saved progress restored before enable
    // Bus events go through the fixture's raise, while stat and login events go to the player held
    // by the world, so a row gets both.
    std::function<void(qlmtest::QuestFixture&, FakeQuestWorld&)> act;  // the events raised
    bool completed;
    const char* progressText;  // what the task row shows
    const char* saved;         // what the saved state holds
    // Counts from the moment the engine is built, not just during act, so events published while
    // the task is enabled are part of the number.
    int progressEvents;
};

class TaskTypesTest : public qlmtest::QuestFixture, public ::testing::WithParamInterface<TaskCase> {
protected:
    // Builds the chapter, restores the state and starts listening, in the order sampleEngine uses.
    // The returned task belongs to the engine and is valid only until the next makeEngine or
    // TearDown. The cast to a reference throws if "t" is of another class.
    QLMAction& loadTask(const TaskCase& c) {
        // A null value or object leaves the child element out altogether, which is not the same as
        // an empty element. The texts are inserted without escaping, so rows must not use XML
        // special characters.
        std::string task = std::string("<action id=\"t\" type=\"") + c.type + "\">" +
                           (c.value ? std::string("<value>") + c.value + "</value>" : "") +
                           (c.object ? std::string("<object>") + c.object + "</object>" : "") + "</action>";
        std::string chapter = "<chapter><quest id=\"q\"><title>OK</title><reward_type>none</reward_type>" +
                              task + "</quest></chapter>";
        world.setXml("T", chapter);
        auto& e = makeEngine();
        e.loadChapter(*world.xmlAsset("T"), 1);
        std::string state = "";
        // A restored row lists both the quest and its task as enabled and gives progress to the
        // task alone. Without a saved count the state text stays empty.
        if (c.restored)
            state = std::string(
                        "<SavedState><Completed/><Enabled><Action id='q'/><Action id='t'/></Enabled>"
                        "<Progress><Action id='t' progress='") +
                    c.restored + "'/></Progress></SavedState>";
        e.loadSavedStateText(state);
        e.enableListeners();
        return dynamic_cast<QLMAction&>(*e.getAction("t"));
    }
};

// The event lives on the stack for the length of the dispatch, so a listener must not keep a
// reference to it. The same goes for the helpers below.
void build(qlmtest::QuestFixture& f, const char* type, std::vector<std::string> subgroups = {}) {
    BuildEvent e(BuildEvent::BUILD_COMPLETE, type, std::move(subgroups));
    f.raise(e);
}
void place(qlmtest::QuestFixture& f, const char* type) {
    BuildEvent e(BuildEvent::PLACE_COMPLETE, type, {});
    f.raise(e);
}
void game(qlmtest::QuestFixture& f, std::string_view type, const char* scene, const char* mode = "find") {
    HiddenObjectGameEvent e(type, scene, mode);
    f.raise(e);
}
void visit(qlmtest::QuestFixture& f, const char* id) {
    VisitNeighborEvent e(id);
    f.raise(e);
}
// The level is written to the world before the event goes out, because the event names the scene
// but does not carry the level. Raised the other way round, a task would read the old level.
void mastery(qlmtest::QuestFixture& f, FakeQuestWorld& w, const char* scene, int level) {
    w.mastery[scene] = level;
    qlm::events::SceneMasteryChangeEvent e(100, scene);
    f.raise(e);
}
// Takes an rvalue so that a row can pass a temporary. The event goes to the player's own
// dispatcher and not to the quest bus.
void player(FakeQuestWorld& w, rt::Event&& e) {
    w.player.dispatchEvent(e);
}

// The test calls before and act without checking them, and an empty std::function would throw, so
// rows with nothing to do pass these instead of nullptr.
auto nothing = [](FakeQuestWorld&) {};
auto quiet = [](qlmtest::QuestFixture&, FakeQuestWorld&) {};

TEST_P(TaskTypesTest, CountsItsEventsAndCompletesAtItsTarget) {
    const auto& c = GetParam();
    // The world has to be ready before the task is loaded and enabled, since some tasks take their
    // starting figure from it.
    c.before(world);
    auto& task = loadTask(c);
    // Tasks whose target is already met must be complete by the time this returns. Rows such as
    // MoneyHeldAtEnable rely on it, as their act raises nothing.
    engine->enableActions();
    c.act(*this, world);
    EXPECT_EQ(task.completed(), c.completed);
    EXPECT_EQ(task.getProgressString(), c.progressText);
    // Shown and saved progress are separate. Scene mastery shows "1 of 2" but saves nothing, and
    // neighbour visits show "2 of 3" but save the ids.
    EXPECT_EQ(task.getProgress(), c.saved);
    // The entry is compared whole, id included, so events of the surrounding quest "q" are not
    // counted.
    EXPECT_EQ(std::count(events.begin(), events.end(), "ACTION_PROGRESS t"), c.progressEvents);
    EXPECT_EQ(std::count(events.begin(), events.end(), "ACTION_COMPLETE t"), c.completed ? 1 : 0);
    // A completed task no longer listens.
    if (c.completed) {
        EXPECT_FALSE(task.enabled());
    }
}

// Two pairs of rows are easy to misread. A tile task restored at 2 of 2 completes without an
// event, while a versus task restored at 2 waits for another win and ends at "3 of 2". Row names
// become test names, so they must be unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, TaskTypesTest,
    ::testing::Values(
        TaskCase{"PlainTaskNeverCompletesByItself", "QLMAction", "1", nullptr, nothing, nullptr,
                 [](auto& f, auto&) { build(f, "bakery"); }, false, "", "", 0},
        TaskCase{"SubgroupCountsItsSubgroupOnly", "BuildSubgroupAction", "2", "decoration", nothing, nullptr,
                 [](auto& f, auto&) {
                     // The bakery carries only "building" and is passed over, so the oak tree
                     // alone makes it 1 of 2.
                     build(f, "bakery", {"building"});
                     build(f, "oakTree", {"decoration"});
                 },
                 false, "1 of 2", "1", 0},
        TaskCase{"SubgroupCompletesAtTarget", "BuildSubgroupAction", "2", "decoration", nothing, nullptr,
                 [](auto& f, auto&) {
                     build(f, "oakTree", {"decoration"});
                     // A build with several subgroups counts once if one of them is the task's
                     // object, so this is the second of two.
                     build(f, "fountain", {"decoration", "water"});
                 },
                 true, "2 of 2", "2", 0},
        TaskCase{"TileSeedsFromBuiltObjects", "BuildTileAction", "3", "bakery",
                 [](auto& w) { w.built["bakery"] = 3; }, nullptr, quiet, true, "3 of 3", "3", 0},
        TaskCase{"TileCountsMatchingTypeWithProgress", "BuildTileAction", "3", "bakery",
                 [](auto& w) { w.built["bakery"] = 1; }, nullptr,
                 [](auto& f, auto&) {
                     // The world starts the count at 1, the cottage is of another type and the
                     // bakery adds one, giving 2 of 3.
                     build(f, "cottage");
                     build(f, "bakery");
                 },
                 false, "2 of 3", "2", 2},
        TaskCase{"TileWithoutObjectCompletesAtOnce", "BuildTileAction", "3", nullptr, nothing, nullptr, quiet, true,
                 "0 of 3", "0", 0},
        TaskCase{"TileOfALandmarkCompletesWithOne", "BuildTileAction", "3", "teapotHouse",
                 [](auto& w) {
                     // For a landmark, one built object is enough whatever the value says. The
                     // task completes without counting, so the text stays at "0 of 3".
                     w.beacons.insert("teapotHouse");
                     w.built["teapotHouse"] = 1;
                 },
                 nullptr, quiet, true, "0 of 3", "0", 0},
        TaskCase{"RestoredCountIsNotReseeded", "BuildTileAction", "3", "bakery",
                 [](auto& w) { w.built["bakery"] = 5; }, "2",
                 [](auto& f, auto&) { build(f, "bakery"); }, true, "3 of 3", "3", 2},
        TaskCase{"RestoredCountAtTargetCompletesAtRestore", "BuildTileAction", "2", "bakery", nothing, "2", quiet,
                 true, "2 of 2", "2", 0},
        TaskCase{"PlaceCountsShopPlacementsNotBuilds", "PlaceTileAction", "2", "bench",
                 [](auto& w) { w.placed["bench"] = 0; }, nullptr,
                 [](auto& f, auto&) {
                     // The build event for the bench must not count; only the placement takes the
                     // task from 0 to 1.
                     build(f, "bench");
                     place(f, "bench");
                 },
                 false, "1 of 2", "1", 2},
        TaskCase{"PlaceOfAPlacedLandmarkCompletes", "PlaceTileAction", "2", "teapotHouse",
                 [](auto& w) {
                     // The landmark rule again, this time read from the placed objects and not the
                     // built ones.
                     w.beacons.insert("teapotHouse");
                     w.placed["teapotHouse"] = 1;
                 },
                 nullptr, quiet, true, "0 of 2", "0", 0},
        TaskCase{"VersusRestoredAtTargetWaitsForTheNextWin", "WinVersusChallengeAction", "2", nullptr, nothing, "2",
                 [](auto& f, auto&) { f.raise(VersusEvent::VERSUS_WIN); }, true, "3 of 2", "3", 0},
        TaskCase{"VersusCountsWins", "WinVersusChallengeAction", "2", nullptr, nothing, nullptr,
                 [](auto& f, auto&) { f.raise(VersusEvent::VERSUS_WIN); }, false, "1 of 2", "1", 1},
        TaskCase{"VersusRestoredOneWinShortCompletesWithTheNextWin", "WinVersusChallengeAction", "2", nullptr,
                 nothing, "1", [](auto& f, auto&) { f.raise(VersusEvent::VERSUS_WIN); }, true, "2 of 2", "2", 0},
        TaskCase{"ChapterMasterySumsTheChapter", "ChapterMasteryAction", "3", "1",
                 [](auto& w) {
                     // The task's object is "1", so only scnA and scnB belong to its sum.
                     w.chapterScenes[1] = {"scnA", "scnB"};
                     w.chapterScenes[2] = {"scnC"};
                     w.mastery["scnA"] = 1;
                 },
                 nullptr,
                 [](auto& f, auto& w) {
                     // The 5 of scnC stays out because that scene is in chapter 2. The 1 already
                     // held in scnA plus 2 for scnB give 3 of 3.
                     mastery(f, w, "scnC", 5);
                     mastery(f, w, "scnB", 2);
                 },
                 true, "3 of 3", "", 0},
        TaskCase{"SceneMasteryOfItsSceneOnly", "SceneMasteryAction", "2", "scnA", nothing, nullptr,
                 [](auto& f, auto& w) {
                     // Level 4 would meet the target of 2 if the scene were ignored. Only scnA's
                     // level 1 shows.
                     mastery(f, w, "scnB", 4);
                     mastery(f, w, "scnA", 1);
                 },
                 false, "1 of 2", "", 0},
        TaskCase{"SceneMasteryMetAtEnable", "SceneMasteryAction", "2", "scnA", [](auto& w) { w.mastery["scnA"] = 2; },
                 nullptr, quiet, true, "2 of 2", "", 0},
        TaskCase{"CompleteSceneInAnyModeExactName", "CompleteSceneAction", "1", "scnA", nothing, nullptr,
                 [](auto& f, auto&) {
                     // Only the third event is both a completion and spelled exactly like the
                     // object. It is played in versus mode, which makes no difference to the task.
                     game(f, HiddenObjectGameEvent::GAME_COMPLETE, "SCNA");
                     game(f, HiddenObjectGameEvent::GAME_STARTED, "scnA");
                     game(f, HiddenObjectGameEvent::GAME_COMPLETE, "scnA", "versus");
                 },
                 true, "", "", 0},
        TaskCase{"StartSceneOnTheStart", "StartSceneAction", "1", "scnA", nothing, nullptr,
                 [](auto& f, auto&) { game(f, HiddenObjectGameEvent::GAME_STARTED, "scnA"); }, true, "", "", 0},
        TaskCase{"ReturnUserTakesTheStreak", "ReturnUserAction", "3", nullptr, [](auto& w) { w.days = 2; }, nullptr,
                 quiet, false, "2 of 3", "", 0},
        TaskCase{"ReturnUserOnTheLoginEvent", "ReturnUserAction", "3", nullptr, nothing, nullptr,
                 [](auto&, auto& w) { player(w, qlm::events::LoginEvent(3)); }, true, "3 of 3", "", 0},
        TaskCase{"AppealHearsTheHighestAppeal", "AppealValueAction", "300", nullptr,
                 [](auto& w) { w.appeal = 100; }, nullptr,
                 [](auto&, auto& w) {
                     // The row leaves w.appeal at 100, so the 300 in the progress text is the new
                     // value carried by the event.
                     player(w, qlm::events::UserStatChangeEvent(qlm::events::UserStatChangeEvent::MAX_APPEAL_CHANGE,
                                                                100, 300));
                 },
                 true, "300 of 300", "", 0},
        TaskCase{"MoneyHeldAtEnable", "MoneyValueAction", "500", nullptr, [](auto& w) { w.goldAmount = 600; },
                 nullptr, quiet, true, "", "", 0},
        TaskCase{"MoneyOnAGoldChange", "MoneyValueAction", "500", nullptr, nothing, nullptr,
                 [](auto&, auto& w) {
                     using qlm::events::UserStatChangeEvent;
                     // 400 is below the target and 500 equals it, so reaching the value exactly is
                     // enough.
                     player(w, UserStatChangeEvent(UserStatChangeEvent::GOLD_CHANGE, 0, 400));
                     player(w, UserStatChangeEvent(UserStatChangeEvent::GOLD_CHANGE, 400, 500));
                 },
                 true, "", "", 0},
        TaskCase{"VisitCountsDistinctNeighbours", "VisitNeighborAction", "3", nullptr, nothing, nullptr,
                 [](auto& f, auto&) {
                     // The repeated id counts once. These twenty-digit ids differ only in the last
                     // digit, and a double would round both to the same number, so they have to
                     // stay text.
                     visit(f, "12345678901234567891");
                     visit(f, "12345678901234567891");
                     visit(f, "12345678901234567892");
                 },
                 false, "2 of 3", "12345678901234567891,12345678901234567892", 2},
        TaskCase{"VisitOfOneNeighbourStillReportsOthers", "VisitNeighborAction", "1", "77", nothing, nullptr,
                 [](auto& f, auto&) {
                     // A visit to someone else leaves the count at 0 but still publishes the one
                     // progress event. The visit to 77 completes the task.
                     visit(f, "78");
                     visit(f, "77");
                 },
                 true, "1 of 1", "77", 1},
        TaskCase{"VisitRestoredCompletesOnAThirdNeighbour", "VisitNeighborAction", "3", nullptr, nothing, "5,6",
                 [](auto& f, auto&) {
                     // Neighbour 5 is already among the restored ids and adds nothing; 7 is the
                     // third distinct one.
                     visit(f, "5");
                     visit(f, "7");
                 },
                 true, "3 of 3", "5,6,7", 0},
        TaskCase{"TutorialOnItsEvent", "TutorialAction", "1", nullptr, nothing, nullptr,
                 [](auto& f, auto&) { f.raise(TutorialQuestEvent::TUTORIAL_COMPLETE); }, true, "", "", 0},
        TaskCase{"ExpansionOnTheFirstPurchase", "ExpandGridAction", "1", nullptr, nothing, nullptr,
                 [](auto& f, auto&) { f.raise(ExpansionEvent::EXPANSION_BOUGHT); }, true, "", "", 0},
        TaskCase{"WithoutValueNoCountCompletes", "WinVersusChallengeAction", nullptr, nullptr, nothing, nullptr,
                 [](auto& f, auto&) { f.raise(VersusEvent::VERSUS_WIN); }, false, "1 of NaN", "1", 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TaskTypesTest, TheChainKnowsExactlyTheScriptNames) {
    QLMActionResolver resolver;
    for (const char* name :
         {"AppealValueAction", "BuildSubgroupAction", "BuildTileAction", "WinVersusChallengeAction",
          "ChapterMasteryAction", "CompleteSceneAction", "ExpandGridAction", "MoneyValueAction",
          "PlaceTileAction", "SceneMasteryAction", "StartSceneAction", "QLMAction", "TutorialAction",
          "VisitNeighborAction", "ReturnUserAction", "AutomaticAction", "ValueAction", "AbstractAction"}) {
        SCOPED_TRACE(name);
        EXPECT_NE(resolver.resolveActionReference(name), nullptr);
    }
    // An unknown name yields null and not an exception.
    EXPECT_EQ(resolver.resolveActionReference("BuildAction"), nullptr);
}

TEST_F(TaskTypesTest, TaskFieldsDefaultWhenAbsent) {
    // This test has no parameter, so the case is written out by hand. Only the type matters here,
    // since value and object are left out.
    auto& task = loadTask({"", "QLMAction", nullptr, nullptr, nothing, nullptr, quiet, false, "", "", 0});
    EXPECT_EQ(task.premiumCost(), 0);
    // NaN compares false with every number, so a count never reaches a missing value. The row
    // showing "1 of NaN" depends on this.
    EXPECT_TRUE(std::isnan(task.value()));
    EXPECT_FALSE(task.object());
    EXPECT_TRUE(task.triggers().empty());
}

}  // namespace
