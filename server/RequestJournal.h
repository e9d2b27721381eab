// The answers to state-changing calls, kept per player and request id, so that a call re-sent after
// its answer was lost (the same player, the same request id) gets the answer it got the first time
// instead of being acted on again. A repeat must be the same call: a request id used before for
// another operation or other arguments is refused with Reused.
//
// Kept in SQLite, in the table "answers" of "quillmere-journal.sqlite" in the data folder (in memory
// without one; a write-ahead log with synchronous=NORMAL on disk, one transaction and commit a call,
// the statements prepared once). Bounded and expiring (Limits): an answer is kept for a day of the
// journal's clock, at most 256 per player (the oldest go first, so one player cannot push out
// another's) and 100000 in all; a player beyond his bound, or the journal beyond its own, loses his
// oldest down to an eighth below it, so that the pruning comes in batches. An answer larger than 256 KiB (or
// one that cannot be encoded) is not kept, only the fact that the call was acted on: a repeat of it is
// refused with AnswerNotKept rather than acted on twice.
//
// Thread-safe. `once` holds the journal (and its file, for writing) while it acts, so two copies of
// one call arriving together, at this server or at another on the same data folder, cannot both act;
// every journaled call waits for the one before it.
#pragma once

#include <functional>
#include <mutex>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

#include "runtime/amf/Value.h"

struct sqlite3;
struct sqlite3_stmt;

namespace qlmserver {

namespace journal_detail {
class Statement;
}

// How long and how many answers a journal keeps.
struct RequestJournalLimits {
    double ttlMs = 24 * 3600 * 1000.0;
    int perPlayer = 256;
    int total = 100000;
    size_t answerBytes = size_t(256) << 10;
};

class RequestJournal {
public:
    static constexpr const char* FILE_NAME = "quillmere-journal.sqlite";

    using Limits = RequestJournalLimits;

    // Milliseconds; the system clock when none is given.
    using Clock = std::function<double()>;

    struct Reused : std::runtime_error {
        using std::runtime_error::runtime_error;
    };
    struct AnswerNotKept : std::runtime_error {
        using std::runtime_error::runtime_error;
    };

    explicit RequestJournal(const std::string& dataDir, Clock clock = {}, Limits limits = {});
    ~RequestJournal();
    RequestJournal(const RequestJournal&) = delete;
    RequestJournal& operator=(const RequestJournal&) = delete;

    // The answer to this call: for a repeat the one kept (and `repeated` set), else what `act`
    // answers, which is kept. An exception from `act` passes through and nothing is kept: the call
    // was not acted on.
    rt::Value once(const std::string& player, const std::string& requestId, const std::string& operation,
                   const std::vector<rt::Value>& arguments, const std::function<rt::Value()>& act,
                   bool* repeated = nullptr);

    // Unexpired answers kept for a player, and in all.
    size_t size(const std::string& player);
    size_t size();

private:
    double now() const;
    void exec(const char* sql);
    // The statement of `sql` (a literal), prepared once and kept.
    journal_detail::Statement statement(const char* sql);
    void prune(const std::string& player, double now);
    void sweep(double now);  // drops the expired answers and counts the rest

    // Expired answers are dropped once in this many calls (and at the start).
    static constexpr int SWEEP_EVERY = 256;
    // Beyond a bound, the oldest go down to the bound less this part of it.
    static constexpr int PRUNE_BATCH = 8;

    // A write transaction, rolled back unless committed.
    class Transaction {
    public:
        explicit Transaction(RequestJournal& journal);
        ~Transaction();
        Transaction(const Transaction&) = delete;
        Transaction& operator=(const Transaction&) = delete;
        void commit();

    private:
        RequestJournal& _journal;
        bool _done = false;
    };

    Clock _clock;
    Limits _limits;
    std::mutex _mutex;
    sqlite3* _db = nullptr;
    std::unordered_map<const char*, sqlite3_stmt*> _prepared;
    int64_t _rows = 0;      // answers in the table, expired or not
    bool _recount = false;  // after a failed write: counted again at the next call
    int _sinceSweep = 0;
};

}  // namespace qlmserver
