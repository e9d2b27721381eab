// The numbered migrations of one SQLite file, safe against another server starting on the same data
// folder at the same time. Each step runs in a write transaction taken at once (BEGIN IMMEDIATE), and
// the schema version (SQLite's user_version) is read inside it: of two servers, the second waits for
// the first's step and then finds it done. A server that cannot have the file within MIGRATION_WAIT_MS
// says the data folder is in use.
#pragma once

#include <functional>
#include <string>

struct sqlite3;

namespace qlmserver {

// How long a statement waits for another connection's write lock.
inline constexpr int SQLITE_BUSY_WAIT_MS = 2000;
// How long a start waits for another server's migration of the same file.
inline constexpr int MIGRATION_WAIT_MS = 60000;

// Brings `db` from its version up to `latest`, calling `step(v)` to go from v to v + 1 inside the
// transaction (it may throw; that step is then rolled back). `owner` names the store in errors
// ("[GameStore]"). Throws when the file is newer than `latest` or stays locked.
void migrateSchema(sqlite3* db, const std::string& owner, int latest, const std::function<void(int)>& step);

// Puts the file in write-ahead-log mode (kept in the file) with synchronous=NORMAL on this connection:
// a commit then writes the log without waiting for the disk, and a crash of the server loses no
// committed transaction (a power loss may lose the last ones). Waits for another server as
// migrateSchema does. Nothing for a database in memory.
void useWriteAheadLog(sqlite3* db, const std::string& owner);

}  // namespace qlmserver
