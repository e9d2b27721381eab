#include "RequestJournal.h"

#include <openssl/sha.h>
#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <filesystem>

#include "SchemaMigration.h"
#include "runtime/amf/AmfCodec.h"

namespace qlmserver {

namespace {

constexpr int SCHEMA_VERSION = 1;

}  // namespace

namespace journal_detail {

// One of the journal's prepared statements in use, its values bound by position; reset for its next
// use on the way out.
class Statement {
public:
    Statement(sqlite3* db, sqlite3_stmt* st) : _db(db), _st(st) {}
    ~Statement() {
        sqlite3_reset(_st);
        sqlite3_clear_bindings(_st);
    }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    Statement& bind(const std::string& text) {
        sqlite3_bind_text(_st, ++_index, text.data(), int(text.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Statement& bind(double v) {
        sqlite3_bind_double(_st, ++_index, v);
        return *this;
    }
    Statement& bind(int64_t v) {
        sqlite3_bind_int64(_st, ++_index, v);
        return *this;
    }
    Statement& bindBlob(const rt::Bytes* bytes) {
        if (bytes)
            sqlite3_bind_blob(_st, ++_index, bytes->data(), int(bytes->size()), SQLITE_TRANSIENT);
        else
            sqlite3_bind_null(_st, ++_index);
        return *this;
    }
    // Steps without throwing (a rollback on the way out of a failure).
    void stepQuietly() { sqlite3_step(_st); }
    // True while a row is there.
    bool step() {
        int rc = sqlite3_step(_st);
        if (rc == SQLITE_ROW) return true;
        if (rc != SQLITE_DONE)
            throw std::runtime_error(std::string("[RequestJournal] ") + sqlite3_errmsg(_db));
        return false;
    }
    std::string text(int col) const {
        auto* p = reinterpret_cast<const char*>(sqlite3_column_text(_st, col));
        return p ? std::string(p, size_t(sqlite3_column_bytes(_st, col))) : std::string();
    }
    bool isNull(int col) const { return sqlite3_column_type(_st, col) == SQLITE_NULL; }
    rt::Bytes blob(int col) const {
        auto* p = static_cast<const uint8_t*>(sqlite3_column_blob(_st, col));
        return p ? rt::Bytes(p, p + sqlite3_column_bytes(_st, col)) : rt::Bytes();
    }
    int64_t integer(int col) const { return sqlite3_column_int64(_st, col); }

private:
    sqlite3* _db;
    sqlite3_stmt* _st;
    int _index = 0;
};

}  // namespace journal_detail

using journal_detail::Statement;

namespace {

// What tells one call from another under the same request id: the operation and its arguments.
std::string fingerprint(const std::string& operation, const std::vector<rt::Value>& arguments) {
    rt::Bytes data(operation.begin(), operation.end());
    data.push_back(0);
    rt::Bytes args = rt::AmfCodec::encode(rt::Value::array(arguments));
    data.insert(data.end(), args.begin(), args.end());
    unsigned char out[SHA256_DIGEST_LENGTH];
    SHA256(data.data(), data.size(), out);
    static const char* digits = "0123456789abcdef";
    std::string hex;
    for (unsigned char c : out) {
        hex += digits[c >> 4];
        hex += digits[c & 15];
    }
    return hex;
}

}  // namespace

RequestJournal::RequestJournal(const std::string& dataDir, Clock clock, Limits limits)
    : _clock(std::move(clock)), _limits(limits) {
    std::string path = ":memory:";
    if (!dataDir.empty()) {
        std::filesystem::create_directories(dataDir);
        path = (std::filesystem::path(dataDir) / FILE_NAME).string();
    }
    if (sqlite3_open_v2(path.c_str(), &_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
        SQLITE_OK) {
        std::string msg = _db ? sqlite3_errmsg(_db) : "out of memory";
        sqlite3_close(_db);
        throw std::runtime_error("[RequestJournal] cannot open " + path + ": " + msg);
    }
    sqlite3_busy_timeout(_db, SQLITE_BUSY_WAIT_MS);
    try {
        useWriteAheadLog(_db, "[RequestJournal]");
        migrateSchema(_db, "[RequestJournal]", SCHEMA_VERSION, [this](int) {
            exec(
                "CREATE TABLE answers (player TEXT NOT NULL, request_id TEXT NOT NULL, fingerprint TEXT NOT "
                "NULL, answer BLOB, at_ms REAL NOT NULL, PRIMARY KEY (player, request_id));");
            exec("CREATE INDEX answers_by_age ON answers (at_ms);");
            exec("CREATE INDEX answers_by_player_age ON answers (player, at_ms);");
        });
        sweep(now());
    } catch (...) {
        for (auto& [sql, st] : _prepared) sqlite3_finalize(st);
        sqlite3_close(_db);
        throw;
    }
}

RequestJournal::~RequestJournal() {
    for (auto& [sql, st] : _prepared) sqlite3_finalize(st);
    sqlite3_close(_db);
}

RequestJournal::Transaction::Transaction(RequestJournal& journal) : _journal(journal) {
    _journal.statement("BEGIN IMMEDIATE;").step();
}

RequestJournal::Transaction::~Transaction() {
    if (!_done) _journal.statement("ROLLBACK;").stepQuietly();
}

void RequestJournal::Transaction::commit() {
    _journal.statement("COMMIT;").step();
    _done = true;
}

Statement RequestJournal::statement(const char* sql) {
    sqlite3_stmt*& st = _prepared[sql];
    if (!st && sqlite3_prepare_v3(_db, sql, -1, SQLITE_PREPARE_PERSISTENT, &st, nullptr) != SQLITE_OK) {
        st = nullptr;
        throw std::runtime_error(std::string("[RequestJournal] ") + sqlite3_errmsg(_db) + " in: " + sql);
    }
    return Statement(_db, st);
}

double RequestJournal::now() const {
    if (_clock) return _clock();
    return double(std::chrono::duration_cast<std::chrono::milliseconds>(
                      std::chrono::system_clock::now().time_since_epoch())
                      .count());
}

void RequestJournal::exec(const char* sql) {
    char* err = nullptr;
    if (sqlite3_exec(_db, sql, nullptr, nullptr, &err) != SQLITE_OK) {
        std::string msg = err ? err : "?";
        sqlite3_free(err);
        throw std::runtime_error("[RequestJournal] " + msg + " in: " + sql);
    }
}

rt::Value RequestJournal::once(const std::string& player, const std::string& requestId,
                               const std::string& operation, const std::vector<rt::Value>& arguments,
                               const std::function<rt::Value()>& act, bool* repeated) {
    std::lock_guard lock(_mutex);
    if (repeated) *repeated = false;
    std::string print = fingerprint(operation, arguments);
    double at = now();
    // The look-up, the act and the answer kept in one transaction, taken for writing at once: one
    // commit a call, and a server beside this one on the same data folder cannot act on the same
    // call meanwhile.
    Transaction transaction(*this);
    {
        Statement find = statement(
            "SELECT fingerprint, answer FROM answers WHERE player = ? AND request_id = ? AND at_ms > ?;");
        find.bind(player).bind(requestId).bind(at - _limits.ttlMs);
        if (find.step()) {
            if (find.text(0) != print) throw Reused("request id " + requestId + " was used for another call");
            if (find.isNull(1))
                throw AnswerNotKept("the answer to request " + requestId + " could not be kept");
            if (repeated) *repeated = true;
            rt::Bytes kept = find.blob(1);
            return rt::AmfCodec::decode(kept);
        }
    }
    rt::Value answer = act();
    // Acted on: from here the call is kept, with its answer when that can be had and is not too large.
    rt::Bytes bytes;
    bool keepAnswer = true;
    try {
        bytes = rt::AmfCodec::encode(answer);
    } catch (const std::exception&) {
        keepAnswer = false;
    }
    keepAnswer = keepAnswer && bytes.size() <= _limits.answerBytes;
    try {
        Statement stale = statement("DELETE FROM answers WHERE player = ? AND request_id = ?;");
        stale.bind(player).bind(requestId).step();
        int64_t dropped = int64_t(sqlite3_changes(_db));
        {
            Statement keep = statement(
                "INSERT INTO answers (player, request_id, fingerprint, answer, at_ms) VALUES (?, "
                "?, ?, ?, ?);");
            keep.bind(player).bind(requestId).bind(print).bindBlob(keepAnswer ? &bytes : nullptr);
            keep.bind(at).step();
        }
        _rows += 1 - dropped;
        prune(player, at);
        transaction.commit();
    } catch (const std::exception& e) {
        // The call was acted on, so its answer goes out all the same; only a repeat would act again.
        std::fprintf(stderr, "[RequestJournal] the answer to %s was not kept: %s\n", operation.c_str(),
                     e.what());
        _recount = true;
    }
    return answer;
}

void RequestJournal::prune(const std::string& player, double at) {
    // The player's oldest beyond the bound (his answers are few: counted on his index), and a batch
    // more, so that the deleting (the pages it writes) comes once in so many calls, not every call.
    Statement count = statement("SELECT count(*) FROM answers WHERE player = ?;");
    count.bind(player);
    int64_t mine = count.step() ? count.integer(0) : 0;
    if (mine > _limits.perPlayer) {
        Statement oldest = statement(
            "DELETE FROM answers WHERE rowid IN (SELECT rowid FROM answers WHERE player = ? "
            "ORDER BY at_ms, rowid LIMIT ?);");
        oldest.bind(player).bind(mine - _limits.perPlayer + _limits.perPlayer / PRUNE_BATCH).step();
        _rows -= int64_t(sqlite3_changes(_db));
    }
    // Expired answers are never answered from, so they go in batches, every SWEEP_EVERY calls.
    if (_recount || ++_sinceSweep >= SWEEP_EVERY) sweep(at);
    // The oldest of all beyond the bound, counted without reading the table, with a batch more.
    if (_rows > _limits.total) {
        Statement oldest = statement(
            "DELETE FROM answers WHERE rowid IN (SELECT rowid FROM answers ORDER BY at_ms, "
            "rowid LIMIT ?);");
        oldest.bind(_rows - _limits.total + _limits.total / PRUNE_BATCH).step();
        _rows -= int64_t(sqlite3_changes(_db));
    }
}

void RequestJournal::sweep(double at) {
    Statement expired = statement("DELETE FROM answers WHERE at_ms <= ?;");
    expired.bind(at - _limits.ttlMs).step();
    // Counted afresh: another server on the same data folder may have added its own.
    Statement count = statement("SELECT count(*) FROM answers;");
    _rows = count.step() ? count.integer(0) : 0;
    _sinceSweep = 0;
    _recount = false;
}

size_t RequestJournal::size(const std::string& player) {
    std::lock_guard lock(_mutex);
    Statement count = statement("SELECT count(*) FROM answers WHERE player = ? AND at_ms > ?;");
    count.bind(player).bind(now() - _limits.ttlMs);
    return count.step() ? size_t(count.integer(0)) : 0;
}

size_t RequestJournal::size() {
    std::lock_guard lock(_mutex);
    Statement count = statement("SELECT count(*) FROM answers WHERE at_ms > ?;");
    count.bind(now() - _limits.ttlMs);
    return count.step() ? size_t(count.integer(0)) : 0;
}

}  // namespace qlmserver
