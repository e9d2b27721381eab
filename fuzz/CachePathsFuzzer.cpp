// Feeds untrusted relative paths (from asset maps and server answers) to the cache folder and the
// device cache manager. A path is refused (CachePathError, or nothing found) or resolves to a place
// inside the cache folder; never anywhere else.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "FuzzSupport.h"
#include "qlm/AndroidCacheManager.h"
#include "runtime/io/CacheFolder.h"
#include "runtime/io/FileUrl.h"
#include "runtime/io/ZipArchive.h"

namespace {

bool inside(const std::filesystem::path& root, const std::filesystem::path& p) {
    auto r = root.lexically_normal().string(), q = p.lexically_normal().string();
    if (q == r) return true;
    return q.size() > r.size() && q.compare(0, r.size(), r) == 0 && (r.back() == '/' || q[r.size()] == '/');
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static rt::CacheFolder folder(qlmfuzz::scratchFolder() / "cache", "quillmere", "1.0");
    static qlm::AndroidCacheManager device(qlmfuzz::scratchFolder() / "device", "1.0");
    std::string path(reinterpret_cast<const char*>(data), size);
    (void)rt::ZipArchive::isSafeEntryName(path);
    (void)rt::FileUrl::isFileUrl(path);
    (void)rt::FileUrl::toPath(path, folder.root());
    bool safe = rt::CacheFolder::isSafeRelativePath(path);
    try {
        std::filesystem::path resolved = folder.resolve(path);
        if (!safe || !inside(folder.root(), resolved)) std::abort();
        (void)folder.exists(path);
    } catch (const rt::CachePathError&) {
        if (safe) std::abort();
    }
    (void)device.checkForLocal(path);
    device.deleteLocal(path);
    return 0;
}
