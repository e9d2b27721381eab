// The cheat operations of development mode: range checks that leave the state alone, the account
// operations, and their refusal by a server started without development mode.
#include <gtest/gtest.h>

#include "../GameServerFixture.h"

namespace qlmtest {
namespace {

using rt::Value;

class DebugOperationsTest : public GameServerFixture {};

TEST_F(DebugOperationsTest, OutOfRangeCheatsAreRefusedWithTheStateKept) {
    link();
    double me = signIn();
    // The bytes taken here are the yardstick for the whole table: each refusal below is compared
    // with this one snapshot, so a change let through by an early row would show up in the later
    // rows too.
    rt::Bytes before = stateOf(me);
    struct Case {
        const char* name;
        const char* operation;
        std::vector<Value> args;
        const char* code;
    } refused[] = {
        {"an item no catalogue holds", "cheatGiveItems", {"nothing", 3}, "NO_SUCH_ITEM"},
        {"a hint the game does not sell", "cheatGiveItems", {"bubbleHint", 3}, "NO_SUCH_ITEM"},
        {"a count beyond the figures", "cheatGiveItems", {"Deed", 5e9}, "UNKNOWN"},
        {"a clock shift beyond the figures", "cheatTime", {-5e9}, "UNKNOWN"},
        {"negative gold", "updateUser", {0, 50, -1, 10, false, false}, "UNKNOWN"},
        {"ink above the maximum", "updateUser", {0, 51, 100, 10, false, false}, "UNKNOWN"},
        {"no such player to load", "loadUser", {987654}, "WRONG_USER"},
    };
    // EXPECT rather than ASSERT lets the remaining rows run after a failure, and the trace names
    // the row that failed.
    for (auto& c : refused) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(codeOf(call(c.operation, c.args)), c.code);
        EXPECT_EQ(stateOf(me), before) << "a refusal changed the player";
    }

    // Counts stay within 0 .. the figures' maximum, however often they are given.
    for (int i = 0; i < 3; ++i) ASSERT_EQ(codeOf(call("cheatGiveItems", {"Deed", 1e9})), "NONE");
    // The first 1e9 reaches the maximum; the next two are answered NONE as well but add nothing.
    // Contrast the 5e9 above, which is refused outright.
    EXPECT_EQ(held(figures(me), "Deed"), 1000000000);
    ASSERT_EQ(codeOf(call("cheatGiveItems", {"Deed", -1e9})), "NONE");
    // The first subtraction already brings the count to 0, so this one shows that a further one
    // succeeds without going negative.
    ASSERT_EQ(codeOf(call("cheatGiveItems", {"Deed", -1e9})), "NONE");
    EXPECT_EQ(held(figures(me), "Deed"), 0);

    // The player's clock moves at most its range in all.
    for (int i = 0; i < 10; ++i) ASSERT_EQ(codeOf(call("cheatTime", {1e9})), "NONE") << i;
    // Ten shifts of 1e9 seconds, 1e10 in all, have been accepted, so the snapshot must be taken
    // after them. Unlike the item count, the eleventh shift is refused, not cut down to the limit.
    rt::Bytes shifted = stateOf(me);
    EXPECT_EQ(codeOf(call("cheatTime", {1e9})), "UNKNOWN");
    EXPECT_EQ(stateOf(me), shifted);
}

TEST_F(DebugOperationsTest, SaveNamesThePlayerAndLoadTakesOverAnother) {
    link();
    double other = signIn("acct-other", "", "Bea Other");
    // Signed in last, so this is the player the session acts for, and the id saveUser must name.
    double me = signIn();
    Answer saved = call("saveUser");
    ASSERT_EQ(codeOf(saved), "NONE");
    // The cast to an integer matters: std::to_string on a double would append six decimals and
    // never match the id.
    EXPECT_EQ(saved.result.get("data").toString(), std::to_string(static_cast<int64_t>(me)));

    ASSERT_EQ(codeOf(call("loadUser", {std::to_string(static_cast<int64_t>(other))})), "NONE");
    // updateUser carries no player id; its third argument is gold, so where the 4321 lands tells
    // which player the session now acts for.
    ASSERT_EQ(codeOf(call("updateUser", {0, 50, 4321, 10, false, false})), "NONE");
    EXPECT_EQ(figures(other).gameCurrency, 4321) << "the client now plays the loaded player";
    EXPECT_NE(figures(me).gameCurrency, 4321);
}

TEST_F(DebugOperationsTest, WithoutDevelopmentModeEveryCheatIsRefusedAndTheStateKept) {
    link();
    double other = signIn("acct-other", "", "Bea Other");
    double me = signIn();
    rt::Bytes mine = stateOf(me), theirs = stateOf(other);
    std::string otherId = std::to_string(static_cast<int64_t>(other));

    _server->stop();
    auto o = qlmtest::serverOptions();
    o.binary = binaryDir() + "/server/quillmere-server";
    o.args = {"--data", (_dir / "data").string(), "--content", (_dir / "content").string()};
    _server = qlmtest::startServer(o);
    // The restarted server has its own base URL, so the client's channel must be pointed at it
    // before any call.
    _endpoint->setChannels({{"qlm-amf", _server->baseUrl() + "/qlm-service/amf"}});
    struct Case {
        const char* operation;
        std::vector<Value> args;
    } cheats[] = {
        {"updateUser", {5000, 50, 99999, 999, false, false}},
        {"cheatTime", {86400}},
        {"cheatGiveItems", {"Deed", 50}},
        {"saveUser", {}},
        {"loadUser", {otherId}},
        {"deleteUser", {}},
    };
    for (auto& c : cheats) {
        SCOPED_TRACE(c.operation);
        Answer a = call(c.operation, c.args);
        // The exact code is left open; what counts is that no cheat succeeds and, below, that no
        // data comes back.
        EXPECT_NE(codeOf(a), "NONE");
        EXPECT_TRUE(a.result.get("data").isNullish()) << "no answer of the operation itself";
    }
    EXPECT_TRUE(call("getCurrentTime").result.isDate()) << "the game's own operations still answer";

    // Back in development mode, to read what the refused calls left.
    _server->stop();
    // Both snapshots were taken from a development server, and the data directory is the same
    // throughout, so the comparison covers whatever the refused calls stored.
    startServer();
    connectControl();
    EXPECT_EQ(stateOf(me), mine);
    EXPECT_EQ(stateOf(other), theirs);
}

}  // namespace
}  // namespace qlmtest
