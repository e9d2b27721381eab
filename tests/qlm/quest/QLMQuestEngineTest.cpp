/*
 * Tests the quest engine from loading scripts through enabling, claiming and restoring to console
 * commands, and also covers intro dialogues, key replacement in texts and the paging of dialogs.
 * Most cases get an engine from sampleEngine, often with a saved state built by state(), call
 * enableActions, and compare the engine's lists with what the fake world recorded. A claim runs
 * from finishTasks through tryToClaimReward to a held server call, which answerCalls releases.
 * Lists of bought tasks and server completions are set before the engine is made when the load has
 * to act on them.
 */
#include "qlm/quest/QLMQuestEngine.h"

#include <gtest/gtest.h>

#include "com/tarnwick/core/FrameTicker.h"
#include "com/tarnwick/debug/Console.h"
#include "qlm/quest/QuestBusEvents.h"
#include "qlm/quest/QuestTestSupport.h"

namespace {

using namespace qlm::quest;
using Reward = qlmtest::FakeQuestWorld::Reward;

class QLMQuestEngineTest : public qlmtest::QuestFixture {
protected:
    // Dereferences the lookup directly, so the id must belong to a quest that has been loaded.
    QLMQuestAction& quest(const std::string& id) { return *engine->getQuestByID(id); }
    // Completes every task of the quest by hand.
    void finishTasks(const std::string& id) {
        // A task may be complete before this runs, as when the gold it asks for is already held;
        // such a task is not executed a second time.
        for (auto* task : quest(id).tasks())
            if (!task->completed()) task->execute();
    }
    // Builds a saved state from comma-separated ids: "c1s2,c1s2_play" gives two Action elements in
    // that order. The progress argument is inserted as it stands, so it must already be XML.
    static std::string state(const std::string& completed, const std::string& enabled,
                             const std::string& progress = "") {
        auto list = [](const std::string& ids) {
            std::string out;
            // An empty id list skips the loop and gives an empty element. Otherwise the break
            // after the last id ends it: for "a,b" the first pass takes "a" and moves start to 2,
            // and the second finds no comma, takes "b" and stops.
            for (size_t start = 0; !ids.empty();) {
                size_t comma = ids.find(',', start);
                out += "<Action id=\"" +
                       ids.substr(start, comma == std::string::npos ? std::string::npos : comma - start) +
                       "\"/>";
                if (comma == std::string::npos) break;
                start = comma + 1;
            }
            return out;
        };
        return "<SavedState><Completed>" + list(completed) + "</Completed><Enabled>" + list(enabled) +
               "</Enabled><Progress>" + progress + "</Progress></SavedState>";
    }
    // Asks the engine's own list, not the action's completed flag. The two are kept separately, so
    // cases check both.
    bool completedListHolds(const std::string& id) {
        auto list = ids(engine->completedQuests());
        return std::find(list.begin(), list.end(), id) != list.end();
    }
    bool enabledListHolds(const std::string& id) {
        auto list = ids(engine->enabledActions());
        return std::find(list.begin(), list.end(), id) != list.end();
    }
};

TEST_F(QLMQuestEngineTest, LoadsEveryChapterInScriptOrderWithIntroDialogues) {
    auto& e = sampleEngine();
    EXPECT_EQ(e.actions().front()->id(), "c1_tutorial_1");
    EXPECT_EQ(quest("c1_tutorial_1").title(), "A Tumble Down the Hole");
    EXPECT_EQ(quest("xmas_gift").chapter(), QLMQuestEngine::HOLIDAY_CHAPTER);
    EXPECT_FALSE(quest("xmas_gift").visible());
    EXPECT_EQ(e.getQuestIntroByID("xmas_gift"), nullptr);
    ASSERT_NE(e.getQuestIntroByID("c1intro"), nullptr);
    // Compares addresses: the intro uses the quest's own trigger list, not an equal copy.
    EXPECT_EQ(&e.getQuestIntroByID("c1intro")->triggers(), &quest("c1intro").triggers());
    // The intro text is put together from a speaker marker, the localized string under the quest's
    // intro key, and the button marker with its label.
    EXPECT_EQ(quest("c1intro").intro(),
              "[WhiteRabbit-1]" + tarnwick::utils::Localization::instance().getString("Q_c1intro_INTRO") +
                  "[buttonText]OK");
    for (int n = 1; n <= 10; ++n) {
        SCOPED_TRACE(n);
        EXPECT_FALSE(e.getQuestsForChapter(n).empty());
        EXPECT_FALSE(e.getIsoTileRewardForChapter(n).empty());
    }
    EXPECT_EQ(e.getIsoTileRewardForChapter(1), "teapotHouse");
}

TEST_F(QLMQuestEngineTest, AScriptWithAnUnknownTypeStopsTheLoad) {
    world.setXml("T", "<chapter><quest id='q'><action id='a' type='BuildAction'/></quest></chapter>");
    auto& e = makeEngine();
    // The exception is caught by hand because its message is compared too. FAIL ends the case if
    // nothing was thrown.
    try {
        e.loadChapter(*world.xmlAsset("T"), 1);
        FAIL();
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "[QuestEngine : Error] Class not found for type: BuildAction");
    }
    // The world still reports ten chapters, but xmlAsset now returns null for every key, and
    // loadScript must throw rather than load nothing.
    world.xml.clear();
    EXPECT_THROW(makeEngine().loadScript(), std::runtime_error);
}

TEST_F(QLMQuestEngineTest, TheFirstPassEnablesUntriggeredQuestsWithTasksAndIntro) {
    auto& e = sampleEngine();
    e.enableActions();
    // The order matters: the quest comes first, then its task, then its intro.
    EXPECT_EQ(ids(e.enabledActions()),
              (std::vector<std::string>{"c1_tutorial_1", "c1_tutorial_1_a", "c1_tutorial_1_intro"}));
    // The time comes from the fake world's clock, which stands at 1000.
    EXPECT_EQ(quest("c1_tutorial_1").activatedTimestamp(), 1000);
    EXPECT_FALSE(quest("xmas_gift").enabled());
    EXPECT_EQ(e.getNumIntrosWaiting(), 1);
    EXPECT_EQ(e.getCurrentCharacter(), "WhiteRabbit");
    EXPECT_EQ(e.getCurrentChapter(), 1);
    // The result is a pair of counts, not a percentage: none of chapter 1's eight quests is
    // completed. One of them is enabled, which leaves the seven expected on the next line.
    EXPECT_EQ(e.getQuestCompletionPercentage(1), (std::pair<int, int>{0, 8}));
    EXPECT_EQ(e.notEnabledOnCurrentChapter().size(), 7u);
}

TEST_F(QLMQuestEngineTest, HudQueriesFollowIntrosAndOpenTasks) {
    auto& e = sampleEngine();
    e.enableActions();
    // Executing the intro stands for the player having read it, so it no longer waits. With the
    // task still open there is nothing to collect either, and no character is offered.
    e.getQuestIntroByID("c1_tutorial_1")->execute();
    EXPECT_EQ(e.getNumIntrosWaiting(), 0);
    EXPECT_EQ(e.getNumReadyToComplete(), 0);
    EXPECT_EQ(e.getCurrentCharacter(), std::nullopt);
    finishTasks("c1_tutorial_1");
    // With the intro seen and every task done the quest is ready to complete, and its character is
    // offered again.
    EXPECT_EQ(e.getNumReadyToComplete(), 1);
    EXPECT_EQ(e.getCurrentCharacter(), "WhiteRabbit");
    EXPECT_TRUE(completedListHolds("c1_tutorial_1_intro"));
}

// One quest and what claiming it must leave in the world. The called flag covers both the server
// call and the analytics event, which are expected together or not at all; staffing is the number
// of requirements added once the server has answered.
struct ClaimCase {
    const char* name;
    const char* quest;
    std::vector<Reward> rewards;
    bool called;
    std::vector<std::string> unlocked;
    int staffing;
};

class QLMQuestEngineClaimTest : public QLMQuestEngineTest, public ::testing::WithParamInterface<ClaimCase> {};

TEST_P(QLMQuestEngineClaimTest, AClaimPaysTheRewardOnceAndTellsTheServer) {
    const auto& c = GetParam();
    auto& e = sampleEngine();
    world.goldAmount = 1000;  // the holiday quest's task is held already
    e.enableByCompletingTriggers(c.quest);
    // Completing the triggers may not be enough to enable a quest, so one that is still closed is
    // enabled directly.
    if (!quest(c.quest).enabled()) e.enableQuestById(c.quest);
    // Completing the triggers can itself pay, call and unlock. The records are emptied here so
    // that the exact comparisons below see this claim alone, and the held answers are dropped so
    // that answerCalls releases only its own.
    world.rewards.clear();
    world.calls.clear();
    world.pending.clear();
    world.tracked.clear();
    world.unlocked.clear();
    finishTasks(c.quest);
    ASSERT_TRUE(quest(c.quest).tryToClaimReward());
    // The second claim is refused while the server's answer is still held, so the refusal does not
    // depend on the reply.
    EXPECT_FALSE(quest(c.quest).tryToClaimReward());
    // The reward is paid at the claim, before any answer arrives. The same comparison after
    // answerCalls shows that acceptance does not pay again.
    EXPECT_EQ(world.rewards, c.rewards);
    EXPECT_EQ(world.calls, c.called ? std::vector<std::string>{c.quest} : std::vector<std::string>{});
    EXPECT_EQ(world.tracked, c.called
                                 ? std::vector<std::string>{std::string("Game/Quest Complete/") + c.quest}
                                 : std::vector<std::string>{});
    EXPECT_EQ(world.unlocked, c.unlocked);
    // The answer carries a value besides "NONE". Only the landmark case is expected to turn it
    // into a staffing requirement.
    world.answerCalls("NONE", rt::Value(std::string("requirement")));
    EXPECT_EQ(world.staffingAdded, c.staffing);
    EXPECT_EQ(world.rewards, c.rewards);
    EXPECT_TRUE(completedListHolds(c.quest));
    EXPECT_FALSE(enabledListHolds(c.quest));
    // The closing tag is part of the searched text, so the quest must be the last entry of the
    // completed list in the newest saved state.
    EXPECT_NE(states.back().find(std::string("<Action id=\"") + c.quest + "\"/></Completed>"),
              std::string::npos);
}

// The landmark case is the one that also expects an unlock and a staffing requirement, and the
// holiday quest expects no reward, call or event. The name field becomes the test's suffix, which
// must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, QLMQuestEngineClaimTest,
    ::testing::Values(
        ClaimCase{"Experience", "c1_tutorial_1", {{"xp", "20", "0"}}, true, {}, 0},
        ClaimCase{"Gold", "c1s2", {{"money", "200", "0"}}, true, {}, 0},
        ClaimCase{"Item", "c1build", {{"item", "Energy10", "1"}}, true, {}, 0},
        ClaimCase{"Landmark", "complete_c1s4", {{"iso", "teapotHouse", "0"}}, true, {"teapotHouse"}, 1},
        ClaimCase{"None", "xmas_gift", {}, false, {}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// A refused claim must leave nothing behind except the traced line: no reward, no server call and
// no completed flag.
TEST_F(QLMQuestEngineTest, AQuestWithAnOpenTaskIsNotClaimedAfterALoad) {
    // Restored as enabled with its task open: no completion has been heard since the load.
    auto& e = sampleEngine(state("", "c1s2,c1s2_play"));
    e.enableActions();
    EXPECT_FALSE(quest("c1s2").tryToClaimReward());
    EXPECT_TRUE(tracedLine("Tried to claim a quest that wasn't done yet? It was quest c1s2"));
    EXPECT_TRUE(world.rewards.empty());
    EXPECT_TRUE(world.calls.empty());
    EXPECT_FALSE(quest("c1s2").completed());
}

TEST_F(QLMQuestEngineTest, ATaskCompletedDuringTheRestoreIsRecordedAsCompleted) {
    // The task is saved as enabled, but its saved progress of 2 already meets its goal. It
    // therefore completes while the state is being restored and must change lists before
    // enableActions runs.
    std::string saved = state("c1_tutorial_1,c1intro,c1s2", "c1build,c1build_decorate",
                              "<Action id=\"c1build_decorate\" progress=\"2\"/>");
    auto& e = sampleEngine(saved);
    EXPECT_TRUE(completedListHolds("c1build_decorate"));
    EXPECT_FALSE(enabledListHolds("c1build_decorate"));
    e.enableActions();
    EXPECT_NE(states.back().find("<Action id=\"c1build_decorate\"/></Completed>"), std::string::npos);
    EXPECT_EQ(e.getNumReadyToComplete(), 0);  // the intro has not been seen
    // The next login restores it as completed: it does not complete again.
    std::string next = states.back();
    // The first engine is destroyed before the next is made, and the event record is emptied so
    // that the count below covers the second load alone.
    engine.reset();
    events.clear();
    sampleEngine(next).enableActions();
    EXPECT_EQ(std::count(events.begin(), events.end(), "ACTION_COMPLETE c1build_decorate"), 0);
    EXPECT_TRUE(quest("c1build").enabled());
}

TEST_F(QLMQuestEngineTest, ATaskBoughtOnTheServerCompletesAtLoad) {
    // The second id matches no task; the load has to pass over it and still complete the first.
    world.bought = {"c1s2_play", "no_such_task"};
    auto& e = sampleEngine(state("c1_tutorial_1,c1intro", "c1s2,c1s2_play"));
    EXPECT_TRUE(quest("c1s2").tasks()[0]->completed());
    EXPECT_TRUE(completedListHolds("c1s2_play"));
    e.enableActions();
    // A bought task counts towards the claim just like one completed in play.
    EXPECT_TRUE(quest("c1s2").tryToClaimReward());
}

TEST_F(QLMQuestEngineTest, AQuestCompletedOnTheServerIsNotPaidAgain) {
    world.serverCompleted = {"c1_tutorial_1", "complete_c1s4"};
    // The saved state still has the quest and its task open, but the server's list wins: the quest
    // becomes completed and both leave the enabled list, without a reward, a call or an event. The
    // other server entry is absent from the saved state and still unlocks its landmark.
    auto& e = sampleEngine(state("", "c1_tutorial_1,c1_tutorial_1_a"));
    EXPECT_TRUE(quest("c1_tutorial_1").completed());
    EXPECT_TRUE(completedListHolds("c1_tutorial_1"));
    EXPECT_FALSE(enabledListHolds("c1_tutorial_1"));
    EXPECT_FALSE(enabledListHolds("c1_tutorial_1_a"));
    EXPECT_TRUE(world.rewards.empty());
    EXPECT_TRUE(world.calls.empty());
    EXPECT_TRUE(world.tracked.empty());
    // Its lasting effect holds: the landmark is unlocked.
    EXPECT_EQ(world.unlocked, std::vector<std::string>{"teapotHouse"});
    e.enableActions();
    // The quest completed by the server counts as a trigger, so the story goes on from it.
    EXPECT_TRUE(quest("c1intro").enabled());
}

TEST_F(QLMQuestEngineTest, AStoryCompletionTheServerLacksIsSentAgainAndPaidOnAcceptance) {
    sampleEngine(state("c1_tutorial_1,c1intro,c1s2,xmas_gift", ""));
    world.serverCompleted = {};
    // Three of the four saved completions are sent again, in their saved order. The holiday quest
    // is left out, as it makes no server call when claimed either.
    EXPECT_EQ(world.calls, (std::vector<std::string>{"c1_tutorial_1", "c1intro", "c1s2"}));
    EXPECT_TRUE(world.rewards.empty());
    // The held calls are taken out so that they can be answered one at a time with different
    // results. Index 2 is c1s2, whose 200 money is paid on "NONE"; index 0 gets an error, so the
    // reward count stays at 1.
    auto held = std::move(world.pending);
    world.pending = {held[2]};
    world.answerCalls("NONE");
    EXPECT_EQ(world.rewards, (std::vector<Reward>{{"money", "200", "0"}}));
    world.pending = {held[0]};
    world.answerCalls("SERVER_ERROR");
    EXPECT_EQ(world.rewards.size(), 1u);
    // Known to the server: nothing is sent.
    engine.reset();
    // The world outlives the engine, so calls recorded for the first one would otherwise still be
    // listed.
    world.calls.clear();
    world.serverCompleted = {"c1_tutorial_1", "c1intro", "c1s2"};
    sampleEngine(state("c1_tutorial_1,c1intro,c1s2", ""));
    EXPECT_TRUE(world.calls.empty());
}

TEST_F(QLMQuestEngineTest, AnAnswerAfterTheEngineIsGoneIsDropped) {
    sampleEngine(state("c1s2", ""));
    // The world still holds the answer callback after the dispose. Running it must not pay the
    // reward that acceptance would have brought.
    engine->dispose();
    world.answerCalls("NONE");
    EXPECT_TRUE(world.rewards.empty());
}

TEST_F(QLMQuestEngineTest, AnUnreadableStateStartsFromTheServerLists) {
    world.serverCompleted = {"c1_tutorial_1"};
    // With no usable saved state, the first quest can only be completed through the server's list,
    // and that in turn opens c1intro. The problem must leave at least one traced line.
    auto& e = sampleEngine("<!DOCTYPE SavedState [<!ENTITY x 'y'>]><SavedState>&x;</SavedState>");
    e.enableActions();
    EXPECT_TRUE(quest("c1_tutorial_1").completed());
    EXPECT_TRUE(quest("c1intro").enabled());
    EXPECT_FALSE(traced().empty());
}

TEST_F(QLMQuestEngineTest, ConsoleCheatsCompleteTriggersRecursively) {
    auto& e = sampleEngine();
    e.enableActions();
    auto& console = tarnwick::debug::Console::instance();
    // Completes the quest together with everything before it: the trigger quests, their tasks and
    // the intro dialogues. Server calls follow for the quests alone, earliest trigger first, and
    // unlike a claim the cheat records no analytics events.
    console.runLine("cq c1s2");
    for (const char* id :
         {"c1_tutorial_1", "c1_tutorial_1_a", "c1intro", "c1intro_play", "c1s2", "c1s2_intro"}) {
        SCOPED_TRACE(id);
        EXPECT_TRUE(e.getAction(id)->completed());
        EXPECT_TRUE(completedListHolds(id));
    }
    EXPECT_EQ(world.calls, (std::vector<std::string>{"c1_tutorial_1", "c1intro", "c1s2"}));
    EXPECT_TRUE(world.tracked.empty());
    EXPECT_TRUE(quest("c1build").enabled());
    console.runLine("give");
    EXPECT_TRUE(quest("complete_c1s4").completed());
    EXPECT_EQ(world.unlocked, std::vector<std::string>{"teapotHouse"});
    // Unlike "cq", this completes only the triggers, here c1finale, and leaves the named quest
    // enabled.
    console.runLine("eq c1wrap");
    EXPECT_TRUE(quest("c1finale").completed());
    EXPECT_TRUE(quest("c1wrap").enabled());
    console.runLine("cq nothing");
    EXPECT_TRUE(tracedLine("[QLMQuestEngine] No action with the id nothing"));
    // The console is a shared instance that outlives the engine, so the engine has to take its
    // commands out when it goes.
    engine.reset();
    console.runLine("give");  // the engine is gone: the command went with it
    EXPECT_FALSE(console.hasCommand("give"));
}

TEST_F(QLMQuestEngineTest, TheChapterShareNeedsASocialIdAndItsText) {
    auto& e = sampleEngine();
    // Without a social id the share asks for a login and publishes nothing, which is why the later
    // count of feeds is 1 and not 2.
    e.shareChapterComplete(1);
    EXPECT_EQ(world.socialLoginRequests, 1);
    // Twenty-one digits do not fit a 64-bit integer, so the id works only as text.
    world.social = "123456789012345678901";
    e.shareChapterComplete(1);
    ASSERT_EQ(world.feeds.size(), 1u);
    EXPECT_NE(world.feeds[0].find("http://static/icons/chapter1.png"), std::string::npos);
    EXPECT_EQ(world.tracked.back(), "Social/Social Share/Chapter 1 Complete");
    e.shareChapterComplete(99);
    EXPECT_TRUE(tracedLine("[QLMQuestEngine] Could not find chapter share text for chapter 99"));
}

TEST_F(QLMQuestEngineTest, IntroDialoguesRunTheirShowStepOnTheirCue) {
    // The hand-driven ticker is installed before the engine is made, so the delay of the automatic
    // intro runs on the steps given below.
    auto ticker = std::make_shared<tarnwick::core::ManualFrameTicker>();
    tarnwick::core::FrameTicker::setCurrent(ticker);
    world.setXml("T",
                 "<chapter><quest id='hidden' visible='no'><intro>[A-1]hi</intro></quest>"
                 "<quest id='shown'><intro>[A-1]hi</intro></quest></chapter>");
    auto& e = makeEngine();
    e.loadChapter(*world.xmlAsset("T"), 1);
    e.enableListeners();
    e.enableActions();
    auto* automatic = e.getQuestIntroByID("hidden");
    auto* waiting = e.getQuestIntroByID("shown");
    ASSERT_TRUE(automatic && waiting);
    EXPECT_TRUE(automatic->automatic());
    // The hidden quest's intro shows by itself once the ticker has advanced 2000 in total: at 1999
    // it must still wait, and one more step shows it.
    ticker->advance(1999);
    EXPECT_FALSE(automatic->shown());
    ticker->advance(1);
    EXPECT_TRUE(automatic->shown());
    // The event carries another intro's id, so the waiting one must ignore it and react only to
    // its own, raised next.
    QuestHUDEvent other("hidden_intro");
    raise(other);
    EXPECT_FALSE(waiting->shown());
    QuestHUDEvent own("shown_intro");
    raise(own);
    EXPECT_TRUE(waiting->shown());
    // Neither completes by being shown: the quest log completes them.
    EXPECT_FALSE(waiting->completed());
    // The engine goes first, while the ticker it ran on is still current. The current ticker is
    // global, so it is then reset to keep it out of later cases.
    engine.reset();
    tarnwick::core::FrameTicker::setCurrent(nullptr);
}

struct BraceCase {
    const char* name;
    const char* text;
    const char* expected;
};

class QLMQuestActionBraceTest : public qlmtest::QuestFixture,
                                public ::testing::WithParamInterface<BraceCase> {};

TEST_P(QLMQuestActionBraceTest, ReplacesKeysInOnePass) {
    // OK is "OK"; a key the strings lack gives the key itself.
    EXPECT_EQ(QLMQuestAction::replaceText(std::string(GetParam().text)), GetParam().expected);
}

// Braces without a partner stay as text: "a {OK" comes back unchanged, and in "} {OK}" the leading
// close brace is kept while the pair after it is replaced.
INSTANTIATE_TEST_SUITE_P(Cases, QLMQuestActionBraceTest,
                         ::testing::Values(BraceCase{"Plain", "no keys", "no keys"},
                                           BraceCase{"Two", "[A-1]{OK}[buttonText]{CONTINUE}",
                                                     "[A-1]OK[buttonText]Continue"},
                                           BraceCase{"OpenWithoutClose", "a {OK", "a {OK"},
                                           BraceCase{"CloseBeforeOpen", "} {OK}", "} OK"},
                                           BraceCase{"SecondOpenUnclosed", "{OK} and {", "OK and {"},
                                           BraceCase{"NestedOpen", "{{OK}", "{OK"},
                                           BraceCase{"UnknownKey", "{NO_SUCH_KEY_X}", "NO_SUCH_KEY_X"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(QLMDialogTest, SplitsPagesAndReadsMarkers) {
    // Slashes separate the pages, giving "[3]Hello]rest", "plain" and
    // "[Hatter-1]Tea[buttonText]OK". In a page with a marker the text is what lies between the
    // first and second closing bracket, so "rest" is dropped and the third page ends in
    // "[buttonText". A page without brackets is all text.
    qlm::model::QLMDialog dialog("q_intro", "Hatter", "T", "[3]Hello]rest/plain/[Hatter-1]Tea[buttonText]OK");
    auto first = dialog.getNextLine();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->emote(), 3);
    EXPECT_EQ(first->text(), "Hello");
    EXPECT_EQ(dialog.getNextLine()->text(), "plain");
    auto third = dialog.getNextLine();
    // The marker "Hatter-1" is not a plain number like the first page's 3, so the emote is 0.
    EXPECT_EQ(third->emote(), 0);
    EXPECT_EQ(third->text(), "Tea[buttonText");
    // Past the last page the result is empty, which is how a caller learns that the dialog has
    // ended.
    EXPECT_FALSE(dialog.getNextLine());
}

}  // namespace
