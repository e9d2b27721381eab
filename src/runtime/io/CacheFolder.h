#pragma once

// The download cache: `<base>/<product>/<version>/`, by default under the user's cache folder as
// `quillmere/<app version>/`. On first use, when the version folder is missing, the whole product
// folder (older versions' caches) is deleted and the version folder created. Every path a caller
// gives is relative to the version folder and is confined to it: an empty path, an absolute path, a
// ".." component, a backslash, a NUL or a drive prefix ("C:") throws `CachePathError`. Writes are
// atomic (temporary file, then rename). Other failures (disk full, permissions) throw
// `std::runtime_error`; reads are bounded in size.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace rt {

class CachePathError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

class CacheFolder {
public:
    static constexpr size_t DEFAULT_MAX_READ_BYTES = size_t{256} << 20;

    CacheFolder(std::filesystem::path base, std::string product, std::string version);
    // Under the user's cache folder.
    static CacheFolder forUser(std::string product, std::string version);

    // The version folder; created (and older versions removed) on first use.
    const std::filesystem::path& root();
    const std::filesystem::path& productFolder() const { return _product; }

    // The absolute path of `relative` inside the folder; throws `CachePathError` for a path that
    // would leave it.
    std::filesystem::path resolve(std::string_view relative);
    static bool isSafeRelativePath(std::string_view relative);

    bool exists(std::string_view relative);
    void write(std::string_view relative, const std::vector<uint8_t>& bytes);
    void writeText(std::string_view relative, std::string_view text);
    std::vector<uint8_t> read(std::string_view relative, size_t maxBytes = DEFAULT_MAX_READ_BYTES);
    // Deletes a file or a whole folder; true when something was there.
    bool remove(std::string_view relative);
    void makeFolders(std::string_view relative);
    // Names directly inside a folder ("" is the root), sorted; folders end in "/".
    std::vector<std::string> list(std::string_view relative = "");
    // "file:" address of a path inside the folder (see FileUrl).
    std::string fileUrl(std::string_view relative);
    // Deletes the product folder with every version in it; the next use starts afresh.
    void clear();

private:
    std::filesystem::path _base;
    std::filesystem::path _product;
    std::filesystem::path _root;
    bool _ready = false;
};

}  // namespace rt
