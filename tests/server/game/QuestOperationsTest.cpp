#include <gtest/gtest.h>

#include <functional>

#include "../GameServerFixture.h"

namespace qlmtest {
namespace {

using namespace qlm::persist;

class QuestOperationsTest : public GameServerFixture {};

// The client takes a skipped task's rose price itself; the server takes the same price, from the
// quest script, once.
TEST_F(QuestOperationsTest, ASkippedQuestTaskCostsItsScriptsRosePriceOnce) {
    link();
    double me = signIn();
    call("updateUser", {0, 50, 1000, 7, false, false});
    rt::Bytes before = stateOf(me);
    EXPECT_EQ(codeOf(call("buyQuestAction", {"no_such_task"})), "NO_SUCH_ITEM");
    EXPECT_EQ(stateOf(me), before);
    ASSERT_EQ(codeOf(call("buyQuestAction", {"c3intro_play"})), "NONE");
    ASSERT_EQ(codeOf(call("buyQuestAction", {"c3intro_play"})), "NONE");
    RemoteUser after = figures(me);
    EXPECT_EQ(after.premiumCurrency, 7 - 5);
    EXPECT_EQ(after.questActions, std::vector<std::string>{"c3intro_play"});
    EXPECT_EQ(codeOf(call("buyQuestAction", {"c3s2_play"})), "INSUFFICIENT_MONEY");
    EXPECT_EQ(figures(me).premiumCurrency, 2);
}

// The server pays a completed quest from its own script copy, once, and only after its triggers.
TEST_F(QuestOperationsTest, ACompletedQuestIsPaidFromTheScriptOnce) {
    link();
    double me = signIn();
    call("completeTutorial");
    call("updateUser", {0, 50, 1000, 100, false, false});
    // The tasks of chapter 1 bought, so that only the triggers and the rewards are at stake here.
    for (const char* task : {"c1intro_play", "c1s2_play", "c1build_decorate", "c1s3_play", "c1s3_croquet",
                             "complete_c1s4_build"})
        ASSERT_EQ(codeOf(call("buyQuestAction", {task})), "NONE") << task;
    RemoteUser start = figures(me);
    struct Refusal {
        const char* quest;
        const char* code;
    };
    for (auto [quest, code] : {Refusal{"no_such_quest", "NO_SUCH_ITEM"}, Refusal{"c1intro", "UNKNOWN"}}) {
        SCOPED_TRACE(quest);
        rt::Bytes before = stateOf(me);
        EXPECT_EQ(codeOf(call("completeQuest", {quest})), code);
        EXPECT_EQ(stateOf(me), before);
    }
    ASSERT_EQ(codeOf(call("completeQuest", {"c1_tutorial_1"})), "NONE");
    ASSERT_EQ(codeOf(call("completeQuest", {"c1_tutorial_1"})), "NONE");
    EXPECT_EQ(figures(me).xp, start.xp + 20);
    ASSERT_EQ(codeOf(call("completeQuest", {"c1intro"})), "NONE");
    ASSERT_EQ(codeOf(call("completeQuest", {"c1s2"})), "NONE");
    EXPECT_EQ(figures(me).gameCurrency, start.gameCurrency + 200);
    ASSERT_EQ(codeOf(call("completeQuest", {"c1build"})), "NONE");
    EXPECT_EQ(held(figures(me), "Energy10"), held(start, "Energy10") + 1);
    ASSERT_EQ(codeOf(call("completeQuest", {"c1s3"})), "NONE");
    Answer landmark = call("completeQuest", {"complete_c1s4"});
    ASSERT_EQ(codeOf(landmark), "NONE");
    EXPECT_FALSE(landmark.result.get("data2").isNullish());
    EXPECT_EQ(figures(me).completedQuests, (std::vector<std::string>{"c1_tutorial_1", "c1intro", "c1s2",
                                                                     "c1build", "c1s3", "complete_c1s4"}));
    EXPECT_TRUE(call("completeQuest", {"complete_c1s4"}).result.get("data2").isNullish());
}

// A quest pays only once each of its tasks is done or bought: what the record shows is read from it,
// what only play shows is counted from the server's log since the quest became active.
TEST_F(QuestOperationsTest, AQuestPaysOnlyWhenEachOfItsTasksIsDoneOrBought) {
    link();
    double me = signIn();
    call("updateUser", {0, 50, 1000, 100, false, false});
    auto play = [&](const char* scene) {
        ASSERT_EQ(codeOf(call("startScene", {scene})), "NONE");
        control("advanceClock", {2000.0});
        ASSERT_EQ(codeOf(call("completeScene", {scene, 10, 20, 1300})), "NONE");
    };
    auto buyStatue = [&](int x) {
        ASSERT_EQ(codeOf(call("buyAndPlaceTownTile", {"statue", x, land(4), false, true})), "NONE");
    };
    struct Step {
        const char* name;
        std::function<void()> done;  // what the player does before asking
        const char* quest;
        const char* code;
    } steps[] = {
        {"the tutorial's task before its scene", [] {}, "c1_tutorial_1", "UNKNOWN"},
        {"a play of the scene before its quest was active", [&] { play("scnrabbithole"); }, "c1intro",
         "UNKNOWN"},
        {"the tutorial's task after its scene", [] {}, "c1_tutorial_1", "NONE"},
        {"the scene not played since", [] {}, "c1intro", "UNKNOWN"},
        {"the scene played since", [&] { play("scnrabbithole"); }, "c1intro", "NONE"},
        {"a locked scene's task", [] {}, "c1s2", "UNKNOWN"},
        {"that task bought", [&] { call("buyQuestAction", {"c1s2_play"}); }, "c1s2", "NONE"},
        {"one decoration of two built", [&] { buyStatue(land(1)); }, "c1build", "UNKNOWN"},
        {"the second one built", [&] { buyStatue(land(2)); }, "c1build", "NONE"},
        {"one task of two bought", [&] { call("buyQuestAction", {"c1s3_play"}); }, "c1s3", "UNKNOWN"},
        {"both bought", [&] { call("buyQuestAction", {"c1s3_croquet"}); }, "c1s3", "NONE"},
        {"a bakery never built", [] {}, "complete_c1s4", "UNKNOWN"},
    };
    for (auto& s : steps) {
        SCOPED_TRACE(s.name);
        s.done();
        rt::Bytes before = stateOf(me);
        EXPECT_EQ(codeOf(call("completeQuest", {s.quest})), s.code);
        if (std::string(s.code) != "NONE") {
            EXPECT_EQ(stateOf(me), before) << "a refusal changed the player";
        }
    }
}

// Experience from a quest that reaches a level brings that level's rewards, as on the client.
TEST_F(QuestOperationsTest, AQuestsExperienceReachingALevelPaysTheLevelsRewards) {
    link();
    double me = signIn();
    call("updateUser", {190, 50, 1000, 7, false, false});
    call("completeTutorial");
    RemoteUser start = figures(me);
    ASSERT_EQ(codeOf(call("completeQuest", {"c1_tutorial_1"})), "NONE");
    RemoteUser after = figures(me);
    EXPECT_EQ(after.xp, 210) << "the fixture needs a level at 200 experience";
    EXPECT_EQ(after.premiumCurrency, start.premiumCurrency + 1);
    EXPECT_EQ(held(after, "magnifyingGlassHint"), held(start, "magnifyingGlassHint") + 2);
}

TEST_F(QuestOperationsTest, TheStoredQuestStateIsBoundedAndHandedBackAtLogin) {
    link();
    double me = signIn();
    rt::Bytes before = stateOf(me);
    EXPECT_EQ(codeOf(call("updateStoryProgress", {std::string(1024 * 1024 + 1, 'x')})), "STRING_TOO_LONG");
    EXPECT_EQ(stateOf(me), before);
    ASSERT_EQ(codeOf(call("updateStoryProgress", {"<SavedState/>"})), "NONE");
    auto user = figures(me);
    ASSERT_TRUE(user.story);
    EXPECT_EQ(user.story->storyXml, "<SavedState/>");
}

// The daily claim keeps the streak by server days and pays the table's row with the sun gems the
// client's strip shows: one on days 2 and 3, two from day 4 on, day 5's row beyond the fifth day.
TEST_F(QuestOperationsTest, TheDailyClaimKeepsTheStreakByServerDays) {
    link();
    double me = signIn();
    struct Step {
        const char* name;
        int daysLater;  // server days moved on before the step
        bool can;
        int index;
        const char* code;  // of the claim
        int gold, gems;    // paid by it
    };
    const Step steps[] = {
        {"first day", 0, true, 0, "NONE", 50, 0},
        {"the same day again", 0, false, 1, "FREE_ENERGY_LIMIT_EXCEEDED", 0, 0},
        {"next day", 1, true, 1, "NONE", 100, 1},
        {"day 3", 1, true, 2, "NONE", 150, 1},
        {"day 4", 1, true, 3, "NONE", 200, 2},
        {"day 5", 1, true, 4, "NONE", 300, 2},
        {"day 6 pays day 5", 1, true, 5, "NONE", 300, 2},
        {"a missed day starts again", 2, true, 0, "NONE", 50, 0},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        if (s.daysLater) call("cheatTime", {s.daysLater * 86400});
        Answer can = call("canRedeemNextConsecutiveDay");
        EXPECT_EQ(can.result.get("data1").toBool(), s.can);
        EXPECT_EQ(can.result.get("data2").toInt(), s.index);
        RemoteUser before = figures(me);
        EXPECT_EQ(codeOf(call("redeemNextConsecutiveDay")), s.code);
        RemoteUser after = figures(me);
        EXPECT_EQ(after.gameCurrency - before.gameCurrency, s.gold);
        EXPECT_EQ(held(after, "Deed") - held(before, "Deed"), s.gems);
    }
}

}  // namespace
}  // namespace qlmtest
