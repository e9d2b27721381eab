/*
 * Checks that a store holding social ids as numbers is converted when the server starts. The test
 * builds a real player record through the game's own calls, then, during a restart, rewrites its
 * ids as numbers directly in the SQLite file and lowers the schema version. After signing in again
 * it reads the ids back through ordinary operations.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "../GameServerFixture.h"
#include "qlm/persist/StaffingRequirement.h"

namespace qlmtest {
namespace {

using namespace qlm::persist;
using nlohmann::json;
using rt::Value;

class GameStoreTest : public GameServerFixture {
protected:
    // Runs `sql` on the server's store file (the server stopped), with `state` bound as ?1.
    void onStore(const std::string& sql, const std::string& state = {}) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open((_dir / "data" / "quillmere-game.sqlite").c_str(), &db), SQLITE_OK);
        sqlite3_stmt* st = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
        if (!state.empty()) sqlite3_bind_text(st, 1, state.c_str(), -1, SQLITE_TRANSIENT);
        while (sqlite3_step(st) == SQLITE_ROW)
            _read = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        sqlite3_finalize(st);
        sqlite3_close(db);
    }
    // First column of the last row read, copied because SQLite's own text lasts only until the
    // next step or finalize. Statements without rows leave it as it was.
    std::string _read;
};

// A store written when social ids were kept as real numbers: on the next start they become text,
// exactly where the message of a staffing request names the friend, else as far as the number held.
TEST_F(GameStoreTest, SocialIdsStoredAsNumbersBecomeText) {
    link();
    double pal = signIn("acct-f", "9007199254740993", "Fay Friend");
    double me = signIn("acct-m", "1001", "Mo Player");
    control("befriend", {me, pal});
    earnTheFirstLandmark(me);
    call("buyAndPlaceTownTile", {"teapotHouse", land(2), land(2), false, false});
    auto req = rt::fromValue<StaffingRequirement>(call("getStaffingRequirements").result.get("data").at(0));
    ASSERT_EQ(codeOf(call("sendHelpRequest", {req.id, 1, Value::array({"9007199254740993"})})), "NONE");

    restartServer([&] {
        onStore("SELECT state FROM users WHERE social_id = '1001';");
        json u = json::parse(_read);
        // Whole days since the epoch, the fraction cut off: 90000000 ms gives day 1. The literal
        // 9007199254740993.0 is 2^53 + 1, which a double cannot hold, so it is stored as
        // 9007199254740992.
        u["gifted"] = {{"day", static_cast<int>(u["lastAccessMs"].get<double>() / 86400000.0)},
                       {"ids", json::array({9007199254740993.0, 1002.0})}};
        u["deedsAsked"] = u["gifted"];
        // Only the receivers become numbers; the rest of each request keeps its text, from which
        // the exact id can be recovered.
        for (auto& r : u["staffing"])
            for (auto& h : r["helpRequests"])
                for (auto& a : h["responses"]) a["receiver"] = 9007199254740993.0;
        onStore("UPDATE users SET state = ?1 WHERE social_id = '1001';", u.dump());
        // Marks the file as the older layout, so that the next start converts it.
        onStore("PRAGMA user_version = 2;");
    });
    link();
    signIn("acct-m", "1001", "Mo Player");
    Value asText = Value::array({Value("9007199254740992"), Value("1002")});
    EXPECT_EQ(call("getFriendsAlreadyGifted").result.get("data"), asText) << "as far as the number held";
    EXPECT_EQ(call("getFriendsAlreadyRequestedDeeds").result.get("data"), asText);
    auto migrated =
        rt::fromValue<StaffingRequirement>(call("getStaffingRequirements").result.get("data").at(0));
    ASSERT_EQ(migrated.helpRequests.size(), 1u);
    EXPECT_EQ(migrated.helpRequests[0].messageCenterResponses.at(0).receiverId, "9007199254740993")
        << "exactly, from the request's message";
}

}  // namespace
}  // namespace qlmtest
