// Scene plays against quillmere-server: a completion needs its start and a score within the scene's
// maximum, and grants no more than the server reckons for the play from its own records; power-ups
// are consumed from the stored count and their packs bought in the currency they are priced in.
#include <gtest/gtest.h>

#include <map>

#include "../GameServerFixture.h"

namespace qlmtest {
namespace {

using namespace qlm::persist;
using rt::Value;

class SceneOperationsTest : public GameServerFixture {
protected:
    // A player past the tutorial, whose plays of its scene pay as any other.
    double signInPastTheTutorial(const std::string& account = "acct-1", const std::string& socialId = "",
                                 const std::string& name = "Ada Lovelace") {
        double id = signIn(account, socialId, name);
        call("completeTutorial");
        return id;
    }
    // A start, and the server's clock moved on by a play's length.
    std::string start(const std::string& scene, double playMs = 2000) {
        std::string code = codeOf(call("startScene", {scene}));
        control("advanceClock", {playMs});
        return code;
    }
    double sumPoints(const RemoteUser& u, const std::string& scene) {
        for (auto& m : u.sceneMasteries)
            for (auto& s : m.scenes)
                if (s.item && s.item->internalId.rfind(scene, 0) == 0) return m.sumPoints;
        return 0;
    }
};

TEST_F(SceneOperationsTest, ACompletionIsTakenOnlyAfterItsStartAndWithinTheServersReckoning) {
    link();
    double me = signInPastTheTutorial();
    call("updateUser", {0, 100, 1000, 20, false, false});
    EXPECT_EQ(codeOf(call("completeScene", {"scnrabbithole", 150, 300, 7800})), "SCENE_NOT_STARTED");
    ASSERT_EQ(start("scnrabbithole"), "NONE");
    rt::Bytes before = stateOf(me);
    EXPECT_EQ(codeOf(call("completeScene", {"scnrabbithole", 150, 300, 9999999})), "POINTS_OVER_SCENE_MAX")
        << "the win command's score is over the scene's maximum";
    EXPECT_EQ(stateOf(me), before);
    struct Case {
        const char* name;
        int xp, gold;
        double score;
        int grantedXp, grantedGold;
    } asked[] = {
        {"gold and experience above 300 at no mastery and no level", 999, 999, 7800, 150, 300},
        {"the play as the client reckons it, one level gained", 150, 301, 20000, 150, 301},
        {"less than the reckoning", 10, 20, 100, 10, 20},
        {"the scene's maximum score, two more levels", 151, 303, 101400, 151, 303},
    };
    for (auto& c : asked) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(start("scnrabbithole"), "NONE");
        RemoteUser start = figures(me);
        ASSERT_EQ(codeOf(call("completeScene", {"scnrabbithole", c.xp, c.gold, c.score})), "NONE");
        RemoteUser after = figures(me);
        EXPECT_EQ(after.gameCurrency - start.gameCurrency, c.grantedGold);
        EXPECT_EQ(after.xp - start.xp, c.grantedXp);
        EXPECT_EQ(sumPoints(after, "scnrabbithole") - sumPoints(start, "scnrabbithole"), c.score);
        EXPECT_EQ(codeOf(call("completeScene", {"scnrabbithole", 150, 300, 7800})), "SCENE_NOT_STARTED")
            << "one start, one completion";
    }
    RemoteUser after = figures(me);
    // Leaving early: three zeros, nothing granted, however soon.
    ASSERT_EQ(codeOf(call("startScene", {"scnrabbithole"})), "NONE");
    ASSERT_EQ(codeOf(call("completeScene", {"scnrabbithole", 0, 0, 0})), "NONE");
    EXPECT_EQ(figures(me).gameCurrency, after.gameCurrency);
}

// A play is over at the soonest when its first find's flight has landed, 1.75 s after its start;
// the server's clock runs on in real time under the test's moves, so no row stands just below that.
TEST_F(SceneOperationsTest, ACompletionSoonerThanAPlayCanEndIsRefused) {
    link();
    double me = signInPastTheTutorial();
    struct Case {
        const char* name;
        double playMs;
        const char* code;
    } cases[] = {
        {"at once", 0, "POINTS_OVER_SCENE_MAX"},
        {"after one second", 1000, "POINTS_OVER_SCENE_MAX"},
        {"after the first flight's landing", 1750, "NONE"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(start("scnrabbithole", c.playMs), "NONE");
        rt::Bytes before = stateOf(me);
        EXPECT_EQ(codeOf(call("completeScene", {"scnrabbithole", 150, 300, 101400})), c.code);
        if (std::string(c.code) != "NONE") {
            EXPECT_EQ(stateOf(me), before);
        }
    }
}

// Only a scene open to the player starts: reached by the town's highest appeal or bought.
TEST_F(SceneOperationsTest, ALockedSceneDoesNotStart) {
    link();
    double me = signInPastTheTutorial();
    call("updateUser", {0, 50, 1000, 45, false, false});
    rt::Bytes before = stateOf(me);
    EXPECT_EQ(codeOf(call("startScene", {"scnfrogpond"})), "NO_SUCH_SCENE") << "a chapter-7 scene";
    EXPECT_EQ(codeOf(call("startScene", {"scnteaparty"})), "NO_SUCH_SCENE") << "appeal 75 of 0";
    EXPECT_EQ(stateOf(me), before) << "a refused start took ink";
    EXPECT_EQ(codeOf(call("completeScene", {"scnfrogpond", 150, 300, 7800})), "SCENE_NOT_STARTED");
    ASSERT_EQ(codeOf(call("buyScene", {"scnfrogpond"})), "NONE");
    EXPECT_EQ(codeOf(call("startScene", {"scnfrogpond"})), "NONE") << "bought";
    EXPECT_EQ(codeOf(call("startScene", {"scnrabbithole"})), "NONE") << "appeal 0";
}

// The tutorial plays its scene twice; started again before it is complete, its plays pay nothing
// more, and once it is complete the scene pays as any other.
TEST_F(SceneOperationsTest, TheTutorialsPlaysPayOncePerPlayer) {
    link();
    double me = signIn();
    call("updateUser", {0, 50, 1000, 10, false, false});
    struct Case {
        const char* name;
        bool tutorialComplete;
        bool paid;
    } plays[] = {
        {"the tutorial's first play", false, true},
        {"its second play", false, true},
        {"the first play again, the tutorial started anew", false, false},
        {"after the tutorial", true, true},
    };
    for (auto& p : plays) {
        SCOPED_TRACE(p.name);
        if (p.tutorialComplete) call("completeTutorial");
        ASSERT_EQ(start("scnrabbithole"), "NONE");
        RemoteUser before = figures(me);
        ASSERT_EQ(codeOf(call("completeScene", {"scnrabbithole", 150, 300, 7800})), "NONE");
        RemoteUser after = figures(me);
        EXPECT_EQ(after.gameCurrency - before.gameCurrency, p.paid ? 300 : 0);
        EXPECT_EQ(after.xp - before.xp, p.paid ? 150 : 0);
        EXPECT_EQ(sumPoints(after, "scnrabbithole") - sumPoints(before, "scnrabbithole"), p.paid ? 7800 : 0);
    }
}

TEST_F(SceneOperationsTest, TheFriendsBoardHoldsThePlayersOwnMasteryAndTheFriends) {
    link();
    double pal = signIn("acct-f", "2002", "Fay Friend");
    ASSERT_EQ(start("scnrabbithole"), "NONE");
    ASSERT_EQ(codeOf(call("completeScene", {"scnrabbithole", 10, 20, 4000})), "NONE");
    double me = signIn("acct-m", "1001", "Mo Player");
    control("befriend", {me, pal});
    ASSERT_EQ(start("scnrabbithole"), "NONE");
    ASSERT_EQ(codeOf(call("completeScene", {"scnrabbithole", 10, 20, 900})), "NONE");
    std::map<double, double> points;
    for (auto& v :
         call("getSceneMasteriesOfFriendsByScene", {"scnrabbithole"}).result.get("data").listItems()) {
        auto m = rt::fromValue<SceneMastery>(v);
        points[m.userId] = m.points;
    }
    EXPECT_EQ(points, (std::map<double, double>{{me, 900}, {pal, 4000}}));
}

TEST_F(SceneOperationsTest, PowerUpsAreConsumedFromTheStoreAndTheirPacksBoughtInRoses) {
    link();
    double me = signIn();
    call("updateUser", {0, 20, 1000, 5, false, false});
    EXPECT_EQ(codeOf(call("purchaseItem", {"pack_multiplier_5", true})), "INSUFFICIENT_MONEY")
        << "6 roses, 5 held";
    EXPECT_EQ(held(figures(me), "multiplierHint"), 0);
    EXPECT_EQ(codeOf(call("consumeItem", {"multiplierHint"})), "NO_SUCH_ITEM");
    call("updateUser", {0, 20, 1000, 6, false, false});
    ASSERT_EQ(codeOf(call("purchaseItem", {"pack_multiplier_5", true})), "NONE");
    RemoteUser bought = figures(me);
    EXPECT_EQ(bought.premiumCurrency, 0);
    EXPECT_EQ(bought.gameCurrency, 1000);
    EXPECT_EQ(held(bought, "multiplierHint"), 5);
    ASSERT_EQ(codeOf(call("consumeItem", {"multiplierHint"})), "NONE");
    EXPECT_EQ(held(figures(me), "multiplierHint"), 4);
}

TEST_F(SceneOperationsTest, TheFirstStartLeftShortOfTheScenesInkFillsTheInkOnce) {
    link();
    double me = signIn();
    // A start that leaves enough ink for another play earns nothing.
    call("updateUser", {0, 30, 1000, 20, false, false});
    ASSERT_EQ(codeOf(call("startScene", {"scnrabbithole"})), "NONE");
    EXPECT_EQ(figures(me).energy, 20);
    EXPECT_FALSE(figures(me).hasGottenFreeEnergy);
    // 15 - 10 leaves 5, below the scene's 10: the inkwell is filled.
    call("updateUser", {0, 15, 1000, 20, false, false});
    ASSERT_EQ(codeOf(call("startScene", {"scnrabbithole"})), "NONE");
    RemoteUser refilled = figures(me);
    EXPECT_EQ(refilled.energy, 50);
    EXPECT_TRUE(refilled.hasGottenFreeEnergy);
    call("updateUser", {0, 15, 1000, 20, false, false});
    ASSERT_EQ(codeOf(call("startScene", {"scnrabbithole"})), "NONE");
    EXPECT_EQ(figures(me).energy, 5) << "once per player";
}

TEST_F(SceneOperationsTest, OnlyALockedSceneIsSoldAndOnlyToAPlayerWhoCanPay) {
    link();
    double me = signIn();
    // scnteaparty: appeal 75, 15 roses; scnrabbithole: appeal 0, open to everyone.
    struct Case {
        const char* name;
        const char* scene;
        int roses;
        const char* code;
    };
    const Case cases[] = {
        {"one rose short", "scnteaparty", 14, "INSUFFICIENT_MONEY"},
        {"the exact price", "scnteaparty", 15, "NONE"},
        {"already bought", "scnteaparty", 100, "NO_SUCH_SCENE"},
        {"reached by the town's appeal", "scnrabbithole", 100, "NO_SUCH_SCENE"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        call("updateUser", {0, 20, 1000, c.roses, false, false});
        RemoteUser before = figures(me);
        EXPECT_EQ(codeOf(call("buyScene", {c.scene})), c.code);
        RemoteUser after = figures(me);
        bool bought = std::string(c.code) == "NONE";
        EXPECT_EQ(after.premiumCurrency, bought ? 0 : c.roses);
        EXPECT_EQ(after.boughtScenes.size(), before.boughtScenes.size() + (bought ? 1 : 0));
    }
}

TEST_F(SceneOperationsTest, APlayerRecordCarriesThePlatformReward) {
    link();
    double me = signIn();
    EXPECT_FALSE(figures(me).platformRefillReceived);
    control("seedTown", {me, Value::array(), Value::array(), Value::array(), Value::object(),
                         Value::object({{"platformRefillReceived", true}})});
    EXPECT_TRUE(figures(me).platformRefillReceived);
}

}  // namespace
}  // namespace qlmtest
