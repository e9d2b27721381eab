#include "runtime/io/UserFolders.h"

#include <cstdlib>

namespace rt {

namespace fs = std::filesystem;

namespace {

fs::path fromEnv(const char* xdgName, const char* homeSuffix) {
    if (const char* xdg = std::getenv(xdgName); xdg != nullptr && xdg[0] == '/') return fs::path(xdg);
    if (const char* home = std::getenv("HOME"); home != nullptr && home[0] == '/')
        return fs::path(home) / homeSuffix;
    return fs::temp_directory_path();
}

}  // namespace

fs::path UserFolders::dataHome() {
    return fromEnv("XDG_DATA_HOME", ".local/share");
}
fs::path UserFolders::cacheHome() {
    return fromEnv("XDG_CACHE_HOME", ".cache");
}

}  // namespace rt
