/*
 * Caller paths pass through a check of their text and then a check of where the file system really
 * leads, and only then are they read, written, listed or deleted. Both checks meet in `confined`,
 * which calls `root` first; that call prepares the version folder once and records its real
 * location for the comparison. `clear` drops the ready flag, so the next access builds the folder
 * again.
 */
#include "runtime/io/CacheFolder.h"

#include "runtime/io/AtomicFile.h"
#include "runtime/io/FileUrl.h"
#include "runtime/io/UserFolders.h"

#include <algorithm>
#include <system_error>

namespace rt {

namespace fs = std::filesystem;

namespace {

// Throws when `ok` is false or `ec` is set. Callers that pass true rely on the error code alone.
void require(bool ok, const std::string& what, const std::error_code& ec) {
    if (!ok || ec) throw std::runtime_error("[CacheFolder] " + what + (ec ? ": " + ec.message() : ""));
}

// The longest name a file system holds in one component (NAME_MAX on Linux and most others).
constexpr size_t MAX_NAME_BYTES = 255;

bool isSafeComponent(std::string_view part) {
    return !part.empty() && part != "." && part != ".." && part.size() <= MAX_NAME_BYTES;
}

}  // namespace

// Both names must be single components, because `root` and `clear` delete the product folder
// recursively: a ".." or a slash here would aim that deletion at another folder. Nothing on disk
// is touched yet.
CacheFolder::CacheFolder(fs::path base, std::string product, std::string version) : _base(std::move(base)) {
    if (!isSafeComponent(product) || product.find('/') != std::string::npos || !isSafeRelativePath(product))
        throw CachePathError("[CacheFolder] bad product name \"" + product + "\"");
    if (!isSafeComponent(version) || version.find('/') != std::string::npos || !isSafeRelativePath(version))
        throw CachePathError("[CacheFolder] bad version name \"" + version + "\"");
    _product = _base / product;
    _root = _product / version;
}

CacheFolder CacheFolder::forUser(std::string product, std::string version) {
    return CacheFolder(UserFolders::cacheHome(), std::move(product), std::move(version));
}

const fs::path& CacheFolder::root() {
    if (_ready) return _root;
    std::error_code ec;
    if (!fs::is_directory(_root, ec)) {
        // A failure to delete the old versions is forgiven: the code is cleared, and only creating
        // the new folder has to succeed.
        fs::remove_all(_product, ec);
        ec.clear();
        bool made = fs::create_directories(_root, ec);
        // `create_directories` returns false when the folder already exists, hence the second
        // test.
        require(made || fs::is_directory(_root), "cannot create " + _root.string(), ec);
    }
    std::error_code ec2;
    // The base may itself be reached through symlinks, so `confined` needs the resolved form to
    // compare resolved paths with.
    _realRoot = fs::canonical(_root, ec2);
    require(true, "cannot resolve " + _root.string(), ec2);
    _ready = true;
    return _root;
}

bool CacheFolder::isSafeRelativePath(std::string_view relative) {
    if (relative.empty() || relative.front() == '/') return false;
    if (relative.find('\\') != std::string_view::npos || relative.find('\0') != std::string_view::npos)
        return false;
    if (relative.size() >= 2 && relative[1] == ':') return false;
    std::string_view last;
    size_t start = 0;
    // With `<=` a trailing slash yields one more, empty component: for "art/" `start` becomes 4,
    // equal to the size, `last` is empty and the path is refused. Empty or "." components earlier
    // on, as in "a//b" or "./a", are accepted.
    while (start <= relative.size()) {
        size_t end = relative.find('/', start);
        if (end == std::string_view::npos) end = relative.size();
        last = relative.substr(start, end - start);
        if (last == ".." || last.size() > MAX_NAME_BYTES) return false;
        start = end + 1;
    }
    // The path must end in a name: "." or "art/" would stand for a folder, even the whole cache.
    return isSafeComponent(last);
}

fs::path CacheFolder::resolve(std::string_view relative) {
    return confined(relative, true);
}

fs::path CacheFolder::confined(std::string_view relative, bool followLast) {
    if (!isSafeRelativePath(relative))
        throw CachePathError("[CacheFolder] path \"" + std::string(relative) + "\" leaves the cache folder");
    fs::path full = root();
    size_t start = 0;
    while (start <= relative.size()) {
        size_t end = relative.find('/', start);
        if (end == std::string_view::npos) end = relative.size();
        std::string_view part = relative.substr(start, end - start);
        // Skipping empty and "." parts gives "a//b" and "a/./b" the same path.
        if (!part.empty() && part != ".") full /= std::string(part);
        start = end + 1;
    }
    // A symlink planted in the folder must not lead out of it: the path as the file system
    // resolves it has to stay below the folder as well.
    std::error_code ec;
    // The weak form resolves the part that exists and appends the rest, so a file about to be
    // created can be checked too. Without `followLast` only the parent is resolved, which lets
    // `remove` delete a link whose destination lies outside.
    fs::path real = fs::weakly_canonical(followLast ? full : full.parent_path(), ec);
    require(true, "cannot resolve \"" + std::string(relative) + "\"", ec);
    fs::path inside = real.lexically_relative(_realRoot);
    // With a real root of /c/p/1, a path resolving to /c/p/2/x becomes "../2/x" and is refused,
    // while /c/p/1/a/x becomes "a/x" and passes.
    if (inside.empty() || *inside.begin() == "..")
        throw CachePathError("[CacheFolder] path \"" + std::string(relative) +
                             "\" leads out of the cache folder");
    return full;
}

// File system errors count as absent, but a path that fails the checks still throws.
bool CacheFolder::exists(std::string_view relative) {
    std::error_code ec;
    return fs::exists(resolve(relative), ec);
}

void CacheFolder::write(std::string_view relative, const std::vector<uint8_t>& bytes) {
    fs::path target = resolve(relative);
    std::error_code ec;
    fs::create_directories(target.parent_path(), ec);
    require(true, "cannot create " + target.parent_path().string(), ec);
    AtomicFile::write(target, bytes);
}

void CacheFolder::writeText(std::string_view relative, std::string_view text) {
    write(relative, std::vector<uint8_t>(text.begin(), text.end()));
}

std::vector<uint8_t> CacheFolder::read(std::string_view relative, size_t maxBytes) {
    return AtomicFile::read(resolve(relative), maxBytes);
}

bool CacheFolder::remove(std::string_view relative) {
    // A symlink at the end is deleted itself, not followed.
    fs::path target = confined(relative, false);
    std::error_code ec;
    auto removed = fs::remove_all(target, ec);
    // Must come before the count is used: on error `remove_all` returns the largest unsigned
    // value, which would pass for something deleted. A missing target is no error and gives 0, so
    // false.
    require(true, "cannot delete " + target.string(), ec);
    return removed > 0;
}

void CacheFolder::makeFolders(std::string_view relative) {
    fs::path target = resolve(relative);
    std::error_code ec;
    fs::create_directories(target, ec);
    require(fs::is_directory(target), "cannot create " + target.string(), ec);
}

std::vector<std::string> CacheFolder::list(std::string_view relative) {
    // The empty string means the root only here; `resolve` would refuse it.
    fs::path folder = relative.empty() ? root() : resolve(relative);
    std::vector<std::string> names;
    std::error_code ec;
    // A folder that is missing or cannot be opened gives an empty list, not an exception.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::string name = it->path().filename().string();
        if (it->is_directory(ec)) name += "/";
        names.push_back(std::move(name));
    }
    // Directory order is unspecified. The slash takes part in the sort, so "art-1" comes before
    // "art/".
    std::sort(names.begin(), names.end());
    return names;
}

std::string CacheFolder::fileUrl(std::string_view relative) {
    return FileUrl::fromPath(resolve(relative));
}

void CacheFolder::clear() {
    std::error_code ec;
    fs::remove_all(_product, ec);
    require(true, "cannot delete " + _product.string(), ec);
    _ready = false;
}

}  // namespace rt
