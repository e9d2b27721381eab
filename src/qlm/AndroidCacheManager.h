// The device's download cache: "quillmere/" + the application's version under the device's cache
// folder. The first use after an update of the application deletes the whole "quillmere" folder
// (older versions' copies) and creates the version folder.
//
// A cached file is the asset's versioned path taken as a path inside the folder. A path that
// would leave the folder (absolute, with "..", a backslash or a drive prefix) is refused: nothing
// is read, written or deleted for it and a warning is logged. Files are written under a
// temporary name and renamed, so an interrupted write never leaves a truncated copy behind.
// Images are stored as PNG, raw bytes unchanged, XML documents and texts (the JSON asset maps) as
// UTF-8 text; an empty text is not stored. No content ever goes to the log, only paths. File-system
// failures are logged and cost only a download at the next start.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "com/tarnwick/loading/ICacheManager.h"
#include "runtime/io/CacheFolder.h"

namespace qlm {

class AndroidCacheManager : public tarnwick::loading::ICacheManager {
public:
    static constexpr const char* PRODUCT_FOLDER = "quillmere";

    // `deviceCache` is the device's cache folder for the application.
    AndroidCacheManager(std::filesystem::path deviceCache, std::string version);
    // Under the user's cache folder.
    static AndroidCacheManager forDevice(std::string version);

    std::optional<std::string> checkForLocal(const std::string& path) override;
    void cacheLocal(const tarnwick::loading::CacheContent& content, const std::string& path) override;
    void deleteLocal(const std::string& path) override;
    void clearCache() override;
    void clearOldCacheDirectories() { clearCache(); }

    // The folder of this version, created on first use.
    const std::filesystem::path& cacheDirectory() { return _folder.root(); }
    const std::string& version() const { return _version; }

private:
    explicit AndroidCacheManager(rt::CacheFolder folder, std::string version);
    bool safe(const std::string& path, const char* operation) const;
    void store(const tarnwick::loading::CacheContent& content, const std::string& path);

    rt::CacheFolder _folder;
    std::string _version;
};

}  // namespace qlm
