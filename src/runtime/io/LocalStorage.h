#pragma once

// Local key-value storage: named objects, each a map from keys to JSON values, kept in one JSON file
// (by default `<user data folder>/quillmere/storage.json`). The file reads
//     {"format": 1, "objects": {"<object>": {"<key>": <value>, ...}, ...}}
// Changes stay in memory until `flush()`, which rewrites the whole file atomically (temporary file,
// then rename; the file readable and writable by its user alone), so a crash leaves either the old or the new
// file, never half of one. A file that is not such a document (bad JSON, wrong shape, too large) is renamed
// aside to "<file>.corrupt-N" and the store starts empty; `recoveredFile()` names the copy kept. Neither a
// corrupt file nor a failed write throws: `flush()` reports failure and `lastError()` says why. What the
// objects hold is the caller's business.

#include "runtime/amf/Value.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rt {

class LocalStorage {
public:
    static constexpr size_t MAX_FILE_BYTES = size_t{16} << 20;

    explicit LocalStorage(std::filesystem::path file);
    static std::filesystem::path defaultFile();

    const std::filesystem::path& file() const { return _file; }

    bool hasObject(std::string_view object) const;
    std::optional<nlohmann::json> get(std::string_view object, std::string_view key) const;
    void set(std::string_view object, std::string_view key, nlohmann::json value);
    // The same through dynamic values (converted as Json converts them); undefined when absent.
    Value getValue(std::string_view object, std::string_view key) const;
    void setValue(std::string_view object, std::string_view key, const Value& value);
    // True when the key was there.
    bool remove(std::string_view object, std::string_view key);
    std::vector<std::string> keys(std::string_view object) const;
    void clearObject(std::string_view object);

    // Writes the store to disk; false (and `lastError()`) when that failed.
    bool flush();
    bool dirty() const { return _dirty; }
    const std::string& lastError() const { return _lastError; }

    // Set when the file found at load was corrupt and kept aside under this name.
    const std::optional<std::filesystem::path>& recoveredFile() const { return _recovered; }

private:
    void load();
    void keepAside(const std::string& why);

    std::filesystem::path _file;
    nlohmann::json _objects = nlohmann::json::object();
    bool _dirty = false;
    std::string _lastError;
    std::optional<std::filesystem::path> _recovered;
};

}  // namespace rt
