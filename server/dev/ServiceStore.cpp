/*
 * Keeps one SQLite connection open for the store's lifetime and brings its schema up to date
 * before the constructor returns, so callers meet only the newest tables. Callers' statements go
 * through query or exec, which take the mutex, prepare, bind, step and finalize before letting go
 * of it. Migration scripts take another path, through run, because they hold several statements
 * each and execute while migrate already holds that mutex. SQLite failures surface as
 * std::runtime_error carrying the library's message.
 */
#include "dev/ServiceStore.h"

#include <sqlite3.h>

#include <filesystem>
#include <stdexcept>

#include "SchemaMigration.h"

namespace qlmserver::dev {

namespace {

// Entry N brings the schema from version N to N + 1. Append only.
const std::vector<std::string>& migrations() {
    // The position in the list is the version, so a new entry goes last: a database at version 3
    // runs list[3] and list[4] and ends at 5, and would never see an entry inserted earlier.
    // Explicit ids also move AUTOINCREMENT on, so once the test users exist the next new user gets
    // 100000000000000004 or higher. Friendship is stored as two rows, one for each direction.
    static const std::vector<std::string> list = {
        // The social network: its users, the access tokens issued to them (only a digest is kept) and
        // what was posted to the graph.
        "CREATE TABLE social_users (id INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT NOT NULL);"
        "CREATE TABLE social_tokens (token_digest TEXT PRIMARY KEY, user_id INTEGER NOT NULL, "
        "permissions TEXT NOT NULL);"
        "CREATE TABLE graph_requests (id INTEGER PRIMARY KEY AUTOINCREMENT, user_id INTEGER NOT NULL, "
        "method TEXT NOT NULL, node TEXT NOT NULL, params TEXT NOT NULL, "
        "at TEXT NOT NULL DEFAULT (strftime('%Y-%m-%dT%H:%M:%fZ', 'now')));",
        // The stores: purchases signed for Google Play (a digest of the purchase token) and Amazon
        // receipts issued.
        "CREATE TABLE google_purchases (order_id TEXT PRIMARY KEY, package_name TEXT NOT NULL, "
        "product_id TEXT NOT NULL, purchase_time INTEGER NOT NULL, token_digest TEXT NOT NULL, "
        "signed_data_digest TEXT NOT NULL);"
        "CREATE TABLE amazon_receipts (receipt_id TEXT PRIMARY KEY, user_id TEXT NOT NULL, sku TEXT NOT "
        "NULL, purchase_ms INTEGER NOT NULL);",
        // Test users of the social network, with social ids beyond 2^53, pictures, friends and the
        // statuses of the permissions they answered (a JSON object of permission to status).
        "ALTER TABLE social_users ADD COLUMN picture TEXT NOT NULL DEFAULT '';"
        "ALTER TABLE social_users ADD COLUMN statuses TEXT NOT NULL DEFAULT '{}';"
        "CREATE TABLE social_friends (user_id INTEGER NOT NULL, friend_id INTEGER NOT NULL, "
        "PRIMARY KEY (user_id, friend_id));"
        "INSERT INTO social_users (id, name, picture, statuses) VALUES "
        "(100000000000000001, 'Ada Tester', '/dev/social/pictures/ada.png', '{}'),"
        "(100000000000000002, 'Ben Tester', '/dev/social/pictures/ben.png', '{}'),"
        "(100000000000000003, 'Cleo Tester', '/dev/social/pictures/cleo.png', "
        "'{\"publish_actions\": \"declined\"}');"
        "INSERT INTO social_friends (user_id, friend_id) VALUES "
        "(100000000000000001, 100000000000000002), (100000000000000002, 100000000000000001),"
        "(100000000000000001, 100000000000000003), (100000000000000003, 100000000000000001);",
        // Amazon receipts the client reported fulfilled, and how ("FULFILLED", "UNAVAILABLE").
        "ALTER TABLE amazon_receipts ADD COLUMN fulfilment TEXT;",
        // Codes the partner-offer stand-in handed out for watched promotions, by the platform user.
        "CREATE TABLE partner_codes (code TEXT PRIMARY KEY, user_id TEXT NOT NULL, at INTEGER NOT NULL);",
    };
    return list;
}

// Finalizes on every way out, exceptions included; finalizing a null pointer does nothing, so a
// failed prepare is covered. Declare it after the lock guard, so that it is destroyed while the
// mutex is still held.
struct Statement {
    sqlite3_stmt* st = nullptr;
    ~Statement() { sqlite3_finalize(st); }
};

}  // namespace

int ServiceStore::latestVersion() {
    return int(migrations().size());
}

ServiceStore::ServiceStore(const std::string& dataDir) {
    // An in-memory database lives exactly as long as its connection, so this state ends with the
    // store.
    std::string path = ":memory:";
    if (!dataDir.empty()) {
        std::filesystem::create_directories(dataDir);
        path = (std::filesystem::path(dataDir) / "quillmere-services.sqlite").string();
    }
    if (sqlite3_open_v2(path.c_str(), &_db,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                        nullptr) != SQLITE_OK) {
        // SQLite usually hands back a handle even when opening fails, and it must still be closed.
        // The message belongs to that handle, so it is copied first.
        std::string msg = _db ? sqlite3_errmsg(_db) : "out of memory";
        sqlite3_close(_db);
        throw std::runtime_error("[ServiceStore] cannot open " + path + ": " + msg);
    }
    // Set before migrating, so that the migrations too wait for a lock held by another connection.
    sqlite3_busy_timeout(_db, SQLITE_BUSY_WAIT_MS);
    migrate();
}

ServiceStore::~ServiceStore() {
    sqlite3_close(_db);
}

// Takes no lock itself: migrate holds the non-recursive mutex around it, and calling query or exec
// from here would deadlock. sqlite3_exec runs every statement in the text, where a prepare would
// compile only the first.
void ServiceStore::run(const std::string& sql) {
    char* err = nullptr;
    if (sqlite3_exec(_db, sql.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
        std::string msg = err ? err : "?";
        sqlite3_free(err);
        throw std::runtime_error("[ServiceStore] " + msg);
    }
}

int ServiceStore::schemaVersion() {
    auto rows = query("PRAGMA user_version;");
    return rows.empty() || !rows[0][0] ? 0 : std::stoi(*rows[0][0]);
}

void ServiceStore::migrate() {
    const auto& list = migrations();
    std::lock_guard lock(_mutex);
    migrateSchema(_db, "[ServiceStore]", int(list.size()), [&](int v) { run(list[size_t(v)]); });
}

std::vector<ServiceStore::Row> ServiceStore::query(const std::string& sql,
                                                   const std::vector<std::string>& params) {
    std::lock_guard lock(_mutex);
    Statement s;
    if (sqlite3_prepare_v2(_db, sql.c_str(), -1, &s.st, nullptr) != SQLITE_OK)
        throw std::runtime_error(std::string("[ServiceStore] ") + sqlite3_errmsg(_db));
    // SQLite numbers parameters from 1, so params[0] fills the first "?". Everything is bound as
    // text; comparing with or storing into an INTEGER column converts it, so "42" matches the
    // integer 42.
    for (size_t i = 0; i < params.size(); ++i)
        sqlite3_bind_text(s.st, int(i + 1), params[i].c_str(), int(params[i].size()), SQLITE_TRANSIENT);
    std::vector<Row> rows;
    int rc;
    while ((rc = sqlite3_step(s.st)) == SQLITE_ROW) {
        Row row;
        for (int c = 0; c < sqlite3_column_count(s.st); ++c) {
            // The type is read before the text, since fetching text may convert the value. NULL
            // stays distinct from an empty string, and integers arrive as decimal text, which
            // keeps ids above 2^53 exact.
            if (sqlite3_column_type(s.st, c) == SQLITE_NULL)
                row.emplace_back(std::nullopt);
            else
                row.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(s.st, c)));
        }
        rows.push_back(std::move(row));
    }
    // An error partway through discards the rows gathered so far instead of returning a partial
    // result.
    if (rc != SQLITE_DONE) throw std::runtime_error(std::string("[ServiceStore] ") + sqlite3_errmsg(_db));
    return rows;
}

int64_t ServiceStore::exec(const std::string& sql, const std::vector<std::string>& params) {
    std::lock_guard lock(_mutex);
    Statement s;
    if (sqlite3_prepare_v2(_db, sql.c_str(), -1, &s.st, nullptr) != SQLITE_OK)
        throw std::runtime_error(std::string("[ServiceStore] ") + sqlite3_errmsg(_db));
    for (size_t i = 0; i < params.size(); ++i)
        sqlite3_bind_text(s.st, int(i + 1), params[i].c_str(), int(params[i].size()), SQLITE_TRANSIENT);
    // A statement that yields a row counts as a failure here, so SELECTs belong in query.
    if (sqlite3_step(s.st) != SQLITE_DONE)
        throw std::runtime_error(std::string("[ServiceStore] ") + sqlite3_errmsg(_db));
    // Read under the same lock as the step, so another thread's insert cannot replace it. After an
    // UPDATE or DELETE it is still the id of an earlier insert, or 0 if there was none.
    return sqlite3_last_insert_rowid(_db);
}

}  // namespace qlmserver::dev
