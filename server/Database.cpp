/*
 * Keeps the log of calls in SQLite. The constructor opens the file, turns on write-ahead logging
 * and migrates the schema before any other method can run. Afterwards the public instance methods
 * take the mutex themselves, while the private helpers leave locking to their caller.
 */
#include "Database.h"

#include <sqlite3.h>

#include <filesystem>
#include <stdexcept>

#include "SchemaMigration.h"

namespace qlmserver {

namespace {

// Numbered migrations: entry N brings the schema from version N to N + 1. Append only.
const std::vector<std::string>& migrations() {
    // A new file has version 0, so entry 0 takes it to 1 and entry 1 to 2. A changed entry would
    // not reach databases already past it.
    static const std::vector<std::string> list = {
        "CREATE TABLE server_info (key TEXT PRIMARY KEY, value TEXT NOT NULL);",
        "CREATE TABLE call_log (id INTEGER PRIMARY KEY AUTOINCREMENT, destination TEXT NOT NULL, "
        "operation TEXT NOT NULL, at TEXT NOT NULL DEFAULT (strftime('%Y-%m-%dT%H:%M:%fZ', 'now')));",
    };
    return list;
}

}  // namespace

int Database::latestVersion() {
    return int(migrations().size());
}

Database::Database(const std::string& dataDir) {
    std::filesystem::create_directories(dataDir);
    std::string path = (std::filesystem::path(dataDir) / "quillmere-server.sqlite").string();
    if (sqlite3_open_v2(path.c_str(), &_db,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                        nullptr) != SQLITE_OK) {
        // A failed open can still yield a handle, which holds the message and must be closed here,
        // since the destructor does not run when a constructor throws. The message is copied
        // before closing frees it.
        std::string msg = _db ? sqlite3_errmsg(_db) : "out of memory";
        sqlite3_close(_db);
        throw std::runtime_error("[Database] cannot open " + path + ": " + msg);
    }
    // Set first, so that the steps below wait for a lock held by another connection.
    sqlite3_busy_timeout(_db, SQLITE_BUSY_WAIT_MS);
    useWriteAheadLog(_db, "[Database]");
    migrate();
}

Database::~Database() {
    sqlite3_close(_db);
}

// Must not lock: `clearCalls` already holds the mutex, which is not recursive.
void Database::exec(const std::string& sql) {
    char* err = nullptr;
    if (sqlite3_exec(_db, sql.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
        std::string msg = err ? err : "?";
        sqlite3_free(err);
        throw std::runtime_error("[Database] " + msg + " in: " + sql);
    }
}

int Database::schemaVersion() {
    std::lock_guard lock(_mutex);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(_db, "PRAGMA user_version;", -1, &st, nullptr);
    int v = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int(st, 0) : 0;
    sqlite3_finalize(st);
    return v;
}

void Database::migrate() {
    const auto& list = migrations();
    // `v` is the version being left, and so the index of the entry to run.
    migrateSchema(_db, "[Database]", int(list.size()), [&](int v) { exec(list[size_t(v)]); });
}

void Database::logCall(const std::string& destination, const std::string& operation) {
    std::lock_guard lock(_mutex);
    sqlite3_stmt* st = nullptr;
    // The columns left out, `id` and `at`, are filled in by SQLite.
    sqlite3_prepare_v2(_db, "INSERT INTO call_log (destination, operation) VALUES (?, ?);", -1, &st, nullptr);
    sqlite3_bind_text(st, 1, destination.c_str(), int(destination.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(st, 2, operation.c_str(), int(operation.size()), SQLITE_TRANSIENT);
    sqlite3_step(st);
    sqlite3_finalize(st);
}

std::vector<Database::LoggedCall> Database::calls() {
    std::lock_guard lock(_mutex);
    std::vector<LoggedCall> out;
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(_db, "SELECT destination, operation FROM call_log ORDER BY id;", -1, &st, nullptr);
    // Column text is valid only until the next step, so each row is copied into strings at once.
    while (sqlite3_step(st) == SQLITE_ROW)
        out.push_back({reinterpret_cast<const char*>(sqlite3_column_text(st, 0)),
                       reinterpret_cast<const char*>(sqlite3_column_text(st, 1))});
    sqlite3_finalize(st);
    return out;
}

void Database::clearCalls() {
    std::lock_guard lock(_mutex);
    // AUTOINCREMENT keeps counting after the delete, so ids are not reused.
    exec("DELETE FROM call_log;");
}

}  // namespace qlmserver
