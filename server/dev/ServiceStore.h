// The device-service stand-ins' state in SQLite: "quillmere-services.sqlite" in the data folder, or an
// in-memory store without one. Numbered migrations bring the schema up to date, each once, in order,
// in its own transaction (the version is SQLite's user_version). Values are always bound parameters,
// never spliced into statement text. Thread-safe: one connection behind a mutex.
#pragma once

#include <mutex>
#include <optional>
#include <string>
#include <vector>

struct sqlite3;

namespace qlmserver::dev {

class ServiceStore {
public:
    using Row = std::vector<std::optional<std::string>>;  // nullopt for SQL NULL

    explicit ServiceStore(const std::string& dataDir);
    ~ServiceStore();
    ServiceStore(const ServiceStore&) = delete;
    ServiceStore& operator=(const ServiceStore&) = delete;

    std::vector<Row> query(const std::string& sql, const std::vector<std::string>& params = {});
    int64_t exec(const std::string& sql, const std::vector<std::string>& params = {});  // last row id
    int schemaVersion();
    static int latestVersion();

private:
    void migrate();
    void run(const std::string& sql);

    std::mutex _mutex;
    sqlite3* _db = nullptr;
};

}  // namespace qlmserver::dev
