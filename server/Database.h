// The server's state: one SQLite file in the data folder, created on first start and brought up to
// date by numbered migrations (each runs once, in order, in its own transaction; the schema version is
// SQLite's user_version). Thread-safe: one connection behind a mutex.
#pragma once

#include <mutex>
#include <string>
#include <vector>

struct sqlite3;

namespace qlmserver {

class Database {
public:
    explicit Database(const std::string& dataDir);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    int schemaVersion();
    void logCall(const std::string& destination, const std::string& operation);
    struct LoggedCall {
        std::string destination, operation;
    };
    std::vector<LoggedCall> calls();
    void clearCalls();

    static int latestVersion();

private:
    void migrate();
    void exec(const std::string& sql);

    std::mutex _mutex;
    sqlite3* _db = nullptr;
};

}  // namespace qlmserver
