/*
 * Stores downloaded content as files and hands back their URLs. The operations that take a path
 * first pass it through `safe`, then run the file work in a try block that turns a failure into a
 * logged warning, so callers go on as if nothing were cached. `store` picks the file format from
 * the type the content holds and leaves an existing file as it is, so changed content needs a new
 * path or a delete first.
 */
#include "qlm/AndroidCacheManager.h"

#include <pugixml.hpp>
#include <sstream>

#include "qlm/QLMConfig.h"
#include "runtime/io/ImageCodec.h"
#include "runtime/render/Bitmap.h"

namespace qlm {

// `version` is copied for both arguments: their evaluation order is unspecified, so moving it into
// one could leave the other empty.
AndroidCacheManager::AndroidCacheManager(std::filesystem::path deviceCache, std::string version)
    : AndroidCacheManager(rt::CacheFolder(std::move(deviceCache), PRODUCT_FOLDER, version), version) {}

AndroidCacheManager::AndroidCacheManager(rt::CacheFolder folder, std::string version)
    : _folder(std::move(folder)), _version(std::move(version)) {}

AndroidCacheManager AndroidCacheManager::forDevice(std::string version) {
    return AndroidCacheManager(rt::CacheFolder::forUser(PRODUCT_FOLDER, version), version);
}

// `operation` is only the verb of the warning: "read" with "../a" logs "Refused to read a path
// outside the cache: ../a".
bool AndroidCacheManager::safe(const std::string& path, const char* operation) const {
    if (rt::CacheFolder::isSafeRelativePath(path)) return true;
    QLMConfig::traceString(std::string("[AndroidCacheManager : Warning] Refused to ") + operation +
                           " a path outside the cache: " + path);
    return false;
}

std::optional<std::string> AndroidCacheManager::checkForLocal(const std::string& path) {
    if (!safe(path, "read")) return std::nullopt;
    try {
        // A missing file, a refused path and a failed lookup all give the same empty result, which
        // the caller can treat as "not cached".
        if (!_folder.exists(path)) return std::nullopt;
        return _folder.fileUrl(path);
    } catch (const std::exception& e) {
        QLMConfig::traceString(std::string("[AndroidCacheManager : Warning] ") + e.what());
        return std::nullopt;
    }
}

void AndroidCacheManager::cacheLocal(const tarnwick::loading::CacheContent& content,
                                     const std::string& path) {
    if (!safe(path, "write")) return;
    // Caching is a saving, not a duty: a full disk or an unwritable folder only costs a download
    // at the next start.
    try {
        store(content, path);
    } catch (const std::exception& e) {
        QLMConfig::traceString(std::string("[AndroidCacheManager : Warning] Could not cache ") + path + ": " +
                               e.what());
    }
}

void AndroidCacheManager::store(const tarnwick::loading::CacheContent& content, const std::string& path) {
    // The first copy wins: a second call for the same path with other content writes nothing.
    if (_folder.exists(path)) return;
    if (auto bitmap = std::get_if<std::shared_ptr<const rt::Bitmap>>(&content)) {
        // The content can hold a null pointer, which must be caught before the double dereference
        // below.
        if (!*bitmap) return;
        _folder.write(path, rt::ImageCodec::encodePng(**bitmap));
    } else if (auto bytes = std::get_if<std::vector<std::uint8_t>>(&content)) {
        _folder.write(path, *bytes);
    } else if (auto xml = std::get_if<std::shared_ptr<const pugi::xml_document>>(&content)) {
        if (!*xml) return;
        // The document is serialised in memory first, so the folder receives the complete text in
        // a single write.
        std::ostringstream text;
        (*xml)->save(text, "  ", pugi::format_default, pugi::encoding_utf8);
        _folder.writeText(path, text.str());
    } else if (auto text = std::get_if<std::string>(&content)) {
        // A text (a JSON document such as the asset map) is stored as its UTF-8 bytes; an empty one
        // is what a failed download hands over, never a document worth keeping.
        if (text->empty()) {
            QLMConfig::traceString("[AndroidCacheManager : Warning] Not caching an empty text for " + path);
            return;
        }
        _folder.writeText(path, *text);
    }
}

void AndroidCacheManager::deleteLocal(const std::string& path) {
    if (!safe(path, "delete")) return;
    try {
        // Once the file is gone, `store` accepts the path again, as it skips only paths that
        // exist.
        _folder.remove(path);
    } catch (const std::exception& e) {
        QLMConfig::traceString(std::string("[AndroidCacheManager : Warning] ") + e.what());
    }
}

void AndroidCacheManager::clearCache() {
    _folder.clear();
}

}  // namespace qlm
