#include "GameStore.h"

#include <cmath>
#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "SchemaMigration.h"

namespace qlmserver::game {

namespace {

using json = nlohmann::json;

// A social id that an older server kept as a real number, as text: its digits as far as the number
// held them (an id above 2^53 had lost its last digits already).
std::string idText(const json& v) {
    if (v.is_string()) return v.get<std::string>();
    if (v.is_number_integer()) return std::to_string(v.get<int64_t>());
    double d = v.is_number() ? v.get<double>() : 0;
    if (!std::isfinite(d) || std::abs(d) >= 9.2e18) return "0";
    return std::to_string(static_cast<int64_t>(d));
}

// Social ids in the players' stored state become text: the friends gifted or asked today, and the
// friends asked for staff (exactly, from the social id of the player the request's message went to,
// where there is one).
void socialIdsAsText(GameStore& store) {
    for (auto& row : store.query("SELECT id, state FROM users;")) {
        json u = json::parse(GameStore::asText(row[1]), nullptr, false);
        if (!u.is_object()) continue;
        for (const char* key : {"gifted", "deedsAsked"})
            if (u.contains(key) && u[key].is_object() && u[key]["ids"].is_array())
                for (auto& id : u[key]["ids"]) id = idText(id);
        if (u.contains("staffing") && u["staffing"].is_array())
            for (auto& r : u["staffing"])
                for (auto& h : r["helpRequests"])
                    for (auto& a : h["responses"]) {
                        if (a["receiver"].is_string()) continue;
                        auto exact = store.query(
                            "SELECT u.social_id FROM messages m JOIN users u ON u.id = m.receiver_id WHERE "
                            "m.id = ? AND u.social_id IS NOT NULL;",
                            {a.value("messageId", int64_t(0))});
                        a["receiver"] =
                            exact.empty() ? idText(a["receiver"]) : GameStore::asText(exact[0][0]);
                    }
        store.exec("UPDATE users SET state = ? WHERE id = ?;", {u.dump(), row[0]});
    }
}

using Migration = StoreMigration;

// Entry N brings the schema from version N to N + 1. Append only.
const std::vector<Migration>& migrations() {
    static const std::vector<Migration> list = {
        // Players: the whole state of one player as a JSON document; social and test ids to find them.
        {"CREATE TABLE users (id INTEGER PRIMARY KEY AUTOINCREMENT, social_id TEXT UNIQUE, test_id TEXT "
         "UNIQUE, "
         "platform_id TEXT UNIQUE, state TEXT NOT NULL);"
         // Sessions issued by the platform side: only a digest of the key is kept.
         "CREATE TABLE sessions (key_digest TEXT PRIMARY KEY, nonce_digest TEXT NOT NULL, platform_id TEXT "
         "NOT NULL, "
         "social_id TEXT, display_name TEXT, used INTEGER NOT NULL DEFAULT 0);"
         // Which remoting client is signed in as which player.
         "CREATE TABLE bindings (client_id TEXT PRIMARY KEY, user_id INTEGER NOT NULL);"
         "CREATE TABLE messages (id INTEGER PRIMARY KEY AUTOINCREMENT, sender_id INTEGER NOT NULL, "
         "receiver_id INTEGER NOT NULL, created_ms REAL NOT NULL, responded_ms REAL, response INTEGER NOT "
         "NULL "
         "DEFAULT 0, type TEXT NOT NULL, entity TEXT NOT NULL DEFAULT '{}');"
         "CREATE TABLE counters (name TEXT PRIMARY KEY, value INTEGER NOT NULL);"
         // What redeemed share requests granted a player and store purchases not yet redeemed.
         "CREATE TABLE share_credits (user_id INTEGER NOT NULL, currency TEXT NOT NULL, amount INTEGER NOT "
         "NULL, "
         "PRIMARY KEY (user_id, currency));"
         "CREATE TABLE purchase_tokens (token_digest TEXT PRIMARY KEY, user_id INTEGER NOT NULL, item_id "
         "TEXT "
         "NOT "
         "NULL, redeemed INTEGER NOT NULL DEFAULT 0);"
         "CREATE TABLE sales (item_id TEXT PRIMARY KEY, sale_cost INTEGER NOT NULL);"
         "CREATE TABLE client_errors (id INTEGER PRIMARY KEY AUTOINCREMENT, user_id INTEGER, report TEXT NOT "
         "NULL);",
         {}},
        // Remoting clients whose player signed in on another client since.
        {"CREATE TABLE displaced (client_id TEXT PRIMARY KEY);", {}},
        // Social ids kept as real numbers in the players' state become text.
        {"", socialIdsAsText},
    };
    return list;
}

void bind(sqlite3_stmt* st, const std::vector<SqlValue>& params) {
    for (size_t i = 0; i < params.size(); ++i) {
        int at = static_cast<int>(i + 1);
        std::visit(
            [&](auto& v) {
                using T = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<T, std::nullptr_t>)
                    sqlite3_bind_null(st, at);
                else if constexpr (std::is_same_v<T, int64_t>)
                    sqlite3_bind_int64(st, at, v);
                else if constexpr (std::is_same_v<T, double>)
                    sqlite3_bind_double(st, at, v);
                else
                    sqlite3_bind_text(st, at, v.c_str(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
            },
            params[i]);
    }
}

}  // namespace

GameStore::GameStore(const std::string& dataDir)
    : GameStore(dataDir, "quillmere-game.sqlite", migrations()) {}

GameStore::GameStore(const std::string& dataDir, const std::string& fileName,
                     const std::vector<StoreMigration>& list) {
    open(dataDir, fileName);
    migrate(list);
}

void GameStore::open(const std::string& dataDir, const std::string& fileName) {
    std::string path = ":memory:";
    if (!dataDir.empty()) {
        std::filesystem::create_directories(dataDir);
        path = (std::filesystem::path(dataDir) / fileName).string();
    }
    if (sqlite3_open_v2(path.c_str(), &_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
        SQLITE_OK) {
        std::string msg = _db ? sqlite3_errmsg(_db) : "out of memory";
        sqlite3_close(_db);
        throw std::runtime_error("[GameStore] cannot open " + path + ": " + msg);
    }
    sqlite3_busy_timeout(_db, SQLITE_BUSY_WAIT_MS);
}

GameStore::~GameStore() {
    sqlite3_close(_db);
}

std::vector<SqlRow> GameStore::query(const std::string& sql, const std::vector<SqlValue>& params) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(_db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK)
        throw std::runtime_error("[GameStore] " + std::string(sqlite3_errmsg(_db)) + " in: " + sql);
    bind(st, params);
    std::vector<SqlRow> rows;
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        SqlRow row;
        for (int c = 0; c < sqlite3_column_count(st); ++c) {
            switch (sqlite3_column_type(st, c)) {
                case SQLITE_NULL:
                    row.emplace_back(nullptr);
                    break;
                case SQLITE_INTEGER:
                    row.emplace_back(static_cast<int64_t>(sqlite3_column_int64(st, c)));
                    break;
                case SQLITE_FLOAT:
                    row.emplace_back(sqlite3_column_double(st, c));
                    break;
                default:
                    row.emplace_back(std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, c)),
                                                 static_cast<size_t>(sqlite3_column_bytes(st, c))));
            }
        }
        rows.push_back(std::move(row));
    }
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE)
        throw std::runtime_error("[GameStore] " + std::string(sqlite3_errmsg(_db)) + " in: " + sql);
    return rows;
}

int64_t GameStore::exec(const std::string& sql, const std::vector<SqlValue>& params) {
    query(sql, params);
    return sqlite3_last_insert_rowid(_db);
}

int GameStore::schemaVersion() {
    auto rows = query("PRAGMA user_version;");
    return rows.empty() ? 0 : static_cast<int>(asInt(rows[0][0]));
}

void GameStore::migrate(const std::vector<StoreMigration>& list) {
    migrateSchema(_db, "[GameStore]", static_cast<int>(list.size()), [&](int v) {
        const Migration& m = list[static_cast<size_t>(v)];
        char* err = nullptr;
        if (!m.sql.empty() && sqlite3_exec(_db, m.sql.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
            std::string msg = err ? err : "?";
            sqlite3_free(err);
            throw std::runtime_error(msg);
        }
        if (m.data) m.data(*this);
    });
}

int64_t GameStore::asInt(const SqlValue& v) {
    if (auto* i = std::get_if<int64_t>(&v)) return *i;
    if (auto* d = std::get_if<double>(&v)) return static_cast<int64_t>(*d);
    if (auto* s = std::get_if<std::string>(&v)) try {
            return std::stoll(*s);
        } catch (...) {
        }
    return 0;
}

std::string GameStore::asText(const SqlValue& v) {
    if (auto* s = std::get_if<std::string>(&v)) return *s;
    if (auto* i = std::get_if<int64_t>(&v)) return std::to_string(*i);
    if (auto* d = std::get_if<double>(&v)) return std::to_string(*d);
    return {};
}

}  // namespace qlmserver::game
