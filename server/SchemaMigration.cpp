#include "SchemaMigration.h"

#include <sqlite3.h>

#include <chrono>
#include <stdexcept>
#include <thread>

namespace qlmserver {

namespace {

int run(sqlite3* db, const char* sql, std::string* error) {
    char* err = nullptr;
    int rc = sqlite3_exec(db, sql, nullptr, nullptr, &err);
    if (rc != SQLITE_OK && error) *error = err ? err : sqlite3_errstr(rc);
    sqlite3_free(err);
    return rc;
}

int userVersion(sqlite3* db) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA user_version;", -1, &st, nullptr) != SQLITE_OK) return -1;
    int v = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int(st, 0) : -1;
    sqlite3_finalize(st);
    return v;
}

// Waits long for another server's lock while it lives.
struct LongWait {
    sqlite3* db;
    explicit LongWait(sqlite3* d) : db(d) { sqlite3_busy_timeout(db, MIGRATION_WAIT_MS); }
    ~LongWait() { sqlite3_busy_timeout(db, SQLITE_BUSY_WAIT_MS); }
    LongWait(const LongWait&) = delete;
    LongWait& operator=(const LongWait&) = delete;
};

std::string fileOf(sqlite3* db) {
    const char* file = sqlite3_db_filename(db, "main");
    return file && *file ? file : "";
}

// Runs a statement that takes the database's lock. Another server opening the same fresh folder
// can make SQLite answer "busy" at once, without waiting on the busy handler (a switch of the
// journal mode, or a lock that would deadlock); such an answer is retried until the long wait is
// over, and then is what it gives.
int runWaiting(sqlite3* db, const char* sql, std::string* error) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(MIGRATION_WAIT_MS);
    for (;;) {
        int rc = run(db, sql, error);
        if ((rc != SQLITE_BUSY && rc != SQLITE_LOCKED) || std::chrono::steady_clock::now() >= until)
            return rc;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

[[noreturn]] void inUse(const std::string& owner, const std::string& where) {
    throw std::runtime_error(owner + " the data folder is in use: " + where + " stayed locked for " +
                             std::to_string(MIGRATION_WAIT_MS / 1000) +
                             " s (is another server starting on it?)");
}

}  // namespace

void useWriteAheadLog(sqlite3* db, const std::string& owner) {
    std::string where = fileOf(db);
    if (where.empty()) return;
    LongWait wait(db);
    std::string error;
    int rc = runWaiting(db, "PRAGMA journal_mode=WAL;", &error);
    if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED) inUse(owner, where);
    if (rc != SQLITE_OK || run(db, "PRAGMA synchronous=NORMAL;", &error) != SQLITE_OK)
        throw std::runtime_error(owner + " " + error + " in: write-ahead log for " + where);
}

void migrateSchema(sqlite3* db, const std::string& owner, int latest, const std::function<void(int)>& step) {
    std::string where = fileOf(db);
    if (where.empty()) where = "(in memory)";
    LongWait wait(db);
    for (;;) {
        std::string error;
        int rc = runWaiting(db, "BEGIN IMMEDIATE;", &error);
        if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED) inUse(owner, where);
        if (rc != SQLITE_OK) throw std::runtime_error(owner + " " + error + " in: BEGIN IMMEDIATE");
        int version = userVersion(db);
        if (version < 0 || version >= latest) {
            run(db, "ROLLBACK;", nullptr);
            if (version < 0) throw std::runtime_error(owner + " cannot read the schema version of " + where);
            if (version > latest)
                throw std::runtime_error(owner + " schema version " + std::to_string(version) +
                                         " is newer than this server");
            return;
        }
        try {
            step(version);
            std::string set = "PRAGMA user_version = " + std::to_string(version + 1) + ";";
            if (run(db, set.c_str(), &error) != SQLITE_OK || run(db, "COMMIT;", &error) != SQLITE_OK)
                throw std::runtime_error(error);
        } catch (const std::exception& e) {
            run(db, "ROLLBACK;", nullptr);
            throw std::runtime_error(owner + " migration " + std::to_string(version + 1) + ": " + e.what());
        }
    }
}

}  // namespace qlmserver
