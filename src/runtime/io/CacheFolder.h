#pragma once

// The download cache: `<base>/<product>/<version>/`, by default under the user's cache folder as
// `quillmere/<app version>/`. On first use, when the version folder is missing, the whole product
// folder (older versions' caches) is deleted and the version folder created. Every path a caller
// gives is relative to the version folder, names an entry inside it and is confined to it: an
// empty path, an absolute path, a ".." component, a backslash, a NUL, a drive prefix ("C:"), a
// path that names no entry ("." or one ending in "/"), a name longer than a file system holds
// (255 bytes) and one that a symlink inside the folder leads out of it throw `CachePathError`. Removing a
// symlink removes the link itself. Writes are atomic (temporary file, then rename). Other failures (disk
// full, permissions) throw `std::runtime_error`; reads are bounded in size.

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
    // True for a relative path that names an entry below its base without leaving it (the file
    // system is not looked at).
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
    // "file:" address of a path inside the folder, percent-encoded (see FileUrl).
    std::string fileUrl(std::string_view relative);
    // Deletes the product folder with every version in it; the next use starts afresh.
    void clear();

private:
    // `resolve`, checking the last component as the file system resolves it when `followLast`,
    // else only the folder it is in.
    std::filesystem::path confined(std::string_view relative, bool followLast);

    std::filesystem::path _base;
    std::filesystem::path _product;
    std::filesystem::path _root;
    std::filesystem::path _realRoot;  // the version folder with its own symlinks resolved
    bool _ready = false;
};

}  // namespace rt
