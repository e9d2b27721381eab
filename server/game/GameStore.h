// The game server's state in SQLite: one file in the data folder ("quillmere-game.sqlite"), or an
// in-memory store without one. Numbered migrations bring the schema up to date, each once, in order,
// in its own transaction (the version is SQLite's user_version). Statements take their values as bound
// parameters, never spliced into the text. Not thread-safe by itself: the game service serialises.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace qlmserver::game {

using SqlValue = std::variant<std::nullptr_t, int64_t, double, std::string>;
using SqlRow = std::vector<SqlValue>;

class GameStore;

// One step of a store's schema: statements, and a change of the stored data beside them (or none).
struct StoreMigration {
    std::string sql;
    std::function<void(GameStore&)> data;
};

class GameStore {
public:
    explicit GameStore(const std::string& dataDir);
    // Another store on the same terms: its own file in the data folder and its own migrations (entry
    // N brings the schema from version N to N + 1).
    GameStore(const std::string& dataDir, const std::string& fileName,
              const std::vector<StoreMigration>& migrations);
    ~GameStore();
    GameStore(const GameStore&) = delete;
    GameStore& operator=(const GameStore&) = delete;

    std::vector<SqlRow> query(const std::string& sql, const std::vector<SqlValue>& params = {});
    int64_t exec(const std::string& sql, const std::vector<SqlValue>& params = {});  // last insert row id
    void begin() { exec("BEGIN;"); }
    void commit() { exec("COMMIT;"); }
    void rollback() { exec("ROLLBACK;"); }
    int schemaVersion();

    static int64_t asInt(const SqlValue& v);
    static std::string asText(const SqlValue& v);
    static bool isNull(const SqlValue& v) { return std::holds_alternative<std::nullptr_t>(v); }

private:
    void open(const std::string& dataDir, const std::string& fileName);
    void migrate(const std::vector<StoreMigration>& migrations);

    sqlite3* _db = nullptr;
};

}  // namespace qlmserver::game
