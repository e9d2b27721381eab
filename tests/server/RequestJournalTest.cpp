// The server's journal of answers on a manual clock: a repeat is answered without acting, per
// player, a reused id refused, and what it keeps bounded and expiring.
#include "RequestJournal.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <filesystem>
#include <optional>

#include "support/TempFolder.h"

namespace qlmserver {
namespace {

using rt::Value;

// The journal reads its time from now, so a test ages answers by adding milliseconds to it. The
// counter goes up with each call acted on through acts, across all journals a test opens.
class RequestJournalTest : public ::testing::Test {
protected:
    // Replaces the fixture's journal. The old one is destroyed before the new one opens, so
    // calling this twice on one folder plays a server restart; a reference from an earlier call is
    // no longer valid afterwards.
    RequestJournal& journal(RequestJournal::Limits limits = {}, const std::string& dir = "") {
        _journal.reset();
        _journal.emplace(
            dir, [this] { return now; }, limits);
        return *_journal;
    }

    // Runs one call through the journal; true when it was acted on.
    bool acts(const std::string& player, const std::string& id, Value arg = Value(1),
              const std::string& op = "purchaseItem") {
        bool acted = false;
        // The action runs inside once, so acted is settled when once returns and stays false when
        // a kept answer was given. Exceptions such as Reused pass through to the caller. A test
        // must have called journal() first.
        _journal->once(player, id, op, {arg}, [&] {
            acted = true;
            ++counter;
            return Value::object({{"count", Value(counter)}});
        });
        return acted;
    }

    double now = 1'000'000;
    int counter = 0;
    std::optional<RequestJournal> _journal;
};

TEST_F(RequestJournalTest, ARepeatGetsTheFirstAnswerWithoutActing) {
    auto& j = journal();
    Value status = Value::object("ErrorCodeCase");
    status.set("_errorCode", "NONE");
    Value answer = Value::object({{"error", status},
                                  {"when", Value(rt::Date{1700000000000.0})},
                                  {"data", Value::array({1, "two", 3.5})}});
    int acted = 0;
    auto act = [&] {
        ++acted;
        return answer;
    };
    // Starts as true so that the first call has to write false, which shows that once sets the
    // flag both ways.
    bool repeated = true;
    Value first = j.once("7", "req-1", "buyAndPlaceTownTile", {"cottage", 1, 2}, act, &repeated);
    EXPECT_FALSE(repeated);
    for (int i = 0; i < 3; ++i) {
        Value again = j.once("7", "req-1", "buyAndPlaceTownTile", {"cottage", 1, 2}, act, &repeated);
        EXPECT_TRUE(repeated);
        EXPECT_EQ(again, first);
    }
    EXPECT_EQ(acted, 1);
    EXPECT_EQ(first, answer);
    EXPECT_EQ(j.size("7"), 1u);
}

TEST_F(RequestJournalTest, IdsArePerPlayerAndAReusedIdIsRefused) {
    journal();
    EXPECT_TRUE(acts("7", "req-1"));
    EXPECT_TRUE(acts("8", "req-1")) << "another player's id of the same text is another call";
    EXPECT_FALSE(acts("8", "req-1"));
    // An id stands for one operation with one set of arguments. Answering a different call from
    // the kept answer would be wrong, so it throws, and the kept answer stays as it was.
    EXPECT_THROW(acts("7", "req-1", Value(2)), RequestJournal::Reused) << "other arguments";
    EXPECT_THROW(acts("7", "req-1", Value(1), "sellItem"), RequestJournal::Reused) << "another operation";
    EXPECT_FALSE(acts("7", "req-1")) << "the kept answer still stands";
}

TEST_F(RequestJournalTest, ACallThatThrowsKeepsNothing) {
    auto& j = journal();
    // Only a finished call is kept. An id whose action threw stays free, so the client can send it
    // again and have it acted on.
    EXPECT_THROW(j.once("7", "req-1", "sellItem", {}, []() -> Value { throw std::runtime_error("busy"); }),
                 std::runtime_error);
    EXPECT_EQ(j.size(), 0u);
    EXPECT_TRUE(acts("7", "req-1")) << "not acted on before, so acted on now";
}

TEST_F(RequestJournalTest, AnswersExpire) {
    RequestJournal::Limits limits;
    limits.ttlMs = 60000;
    auto& j = journal(limits);
    EXPECT_TRUE(acts("7", "old"));
    now += 30000;
    EXPECT_TRUE(acts("7", "newer"));
    // "old" is now 60000 ms old, exactly the limit, and counts as expired; "newer" is 30000 ms old
    // and stays.
    now += 30000;
    EXPECT_EQ(j.size("7"), 1u) << "the first is a minute old";
    EXPECT_TRUE(acts("7", "old")) << "an expired id is a new call";
    EXPECT_FALSE(acts("7", "newer"));
}

TEST_F(RequestJournalTest, EachPlayerKeepsHisNewestAnswersAndTheWholeIsBounded) {
    RequestJournal::Limits limits;
    limits.perPlayer = 3;
    limits.total = 5;
    auto& j = journal(limits);
    EXPECT_TRUE(acts("8", "b-1"));
    // Each new answer gets a time of its own, so which one is the oldest is never in doubt.
    now += 1;
    EXPECT_TRUE(acts("8", "b-2"));
    for (int i = 1; i <= 4; ++i) {
        now += 1;
        EXPECT_TRUE(acts("7", "a-" + std::to_string(i)));
    }
    // a-4 was the fourth answer under a bound of 3, so a-1 went and a-2 to a-4 stayed. With b-1
    // and b-2 that makes 5, just the total allowed.
    EXPECT_EQ(j.size("7"), 3u);
    EXPECT_EQ(j.size("8"), 2u) << "one player's calls do not push out another's";
    EXPECT_FALSE(acts("7", "a-4"));
    EXPECT_FALSE(acts("8", "b-1"));
    now += 1;
    // The sixth answer in all exceeds the total of 5. Player 8 holds the oldest and loses one,
    // though he is within his own bound.
    EXPECT_TRUE(acts("9", "c-1"));
    EXPECT_EQ(j.size(), 5u);
    EXPECT_EQ(j.size("8"), 1u) << "in all, the oldest go first";
    EXPECT_TRUE(acts("7", "a-1")) << "the oldest of a player's is gone";
}

TEST_F(RequestJournalTest, AnAnswerTooLargeToKeepRefusesItsRepeat) {
    RequestJournal::Limits limits;
    limits.answerBytes = 32;
    auto& j = journal(limits);
    std::string big(100, 'x');
    // The 100 characters exceed the 32 bytes allowed, yet this first call still succeeds. The
    // journal remembers the id without its answer, so a repeat can be neither answered nor acted
    // on and has to throw.
    j.once("7", "req-1", "visitFriend", {5}, [&] { return Value(big); });
    EXPECT_THROW(j.once("7", "req-1", "visitFriend", {5}, [&] { return Value(big); }),
                 RequestJournal::AnswerNotKept)
        << "refused, never acted on twice";
}

TEST_F(RequestJournalTest, TheJournalOutlivesTheServer) {
    qlmtest::TempFolder dir;
    journal({}, dir.path().string());
    EXPECT_TRUE(acts("7", "req-1"));
    // Opens a second journal on the same folder after the first is closed, so the repeat below can
    // only be answered from what was stored there.
    journal({}, dir.path().string());
    EXPECT_FALSE(acts("7", "req-1"));
    EXPECT_EQ(_journal->size(), 1u);
}

// A call costs one commit that waits for no disk: the file keeps a write-ahead log.
TEST_F(RequestJournalTest, TheJournalFileKeepsAWriteAheadLog) {
    qlmtest::TempFolder dir;
    journal({}, dir.path().string());
    EXPECT_TRUE(acts("7", "req-1"));
    sqlite3* db = nullptr;
    // Write-ahead logging is a lasting property of an SQLite file, so a separate connection can
    // read the mode the journal set.
    ASSERT_EQ(sqlite3_open((dir.path() / RequestJournal::FILE_NAME).string().c_str(), &db), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA journal_mode;", -1, &st, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    // Compared before the statement is finalized, since SQLite frees the column's text then.
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), "wal");
    sqlite3_finalize(st);
    sqlite3_close(db);
}

// Two servers on one data folder: while one acts on a call, the other does not act on the same
// call (it fails, and the client's retry then gets the first answer); a player's pruning in batches
// keeps him within his bound.
TEST_F(RequestJournalTest, AServerBesideOnTheSameFolderDoesNotActOnACallBeingActedOn) {
    qlmtest::TempFolder dir;
    auto& first = journal({}, dir.path().string());
    RequestJournal beside(dir.path().string(), [this] { return now; });
    int acted = 0;
    auto act = [&] {
        ++acted;
        return Value(acted);
    };
    // The second journal is called from inside the first one's action, the moment when the call is
    // under way but has no kept answer yet. Had it acted as well, the shared count would be 2 and
    // the checks below would fail.
    first.once("7", "req-1", "purchaseItem", {1}, [&] {
        EXPECT_ANY_THROW(beside.once("7", "req-1", "purchaseItem", {1}, act)) << "waits, then fails";
        return act();
    });
    bool repeated = false;
    EXPECT_EQ(beside.once("7", "req-1", "purchaseItem", {1}, act, &repeated).asInt(), 1);
    EXPECT_TRUE(repeated);
    EXPECT_EQ(acted, 1);
}

TEST_F(RequestJournalTest, APlayerBeyondHisBoundLosesHisOldestInABatchAndStaysWithinIt) {
    RequestJournal::Limits limits;
    limits.perPlayer = 16;
    auto& j = journal(limits);
    for (int i = 1; i <= 40; ++i) {
        now += 1;
        ASSERT_TRUE(acts("7", "r-" + std::to_string(i)));
        // Checked after each call, since pruning in batches must not let the count pass the bound
        // even for a moment between batches.
        ASSERT_LE(j.size("7"), 16u) << "after call " << i;
    }
    // Down to 14 at the 17th call, the 20th, ..., the 38th.
    EXPECT_EQ(j.size("7"), 16u);
    // The 38th call left r-25 to r-38, and r-39 and r-40 filled the 16 places again, so r-25 is
    // the oldest still kept. r-24 is tried last because it is acted on as a new call, which would
    // prune the player once more.
    EXPECT_FALSE(acts("7", "r-40"));
    EXPECT_FALSE(acts("7", "r-25")) << "the newest are kept";
    EXPECT_TRUE(acts("7", "r-24"));
}

}  // namespace
}  // namespace qlmserver
