// The loader's local download cache. Copies are named by the versioned path, so a new version of
// an asset is a new file and an old copy is never served for a new version.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace pugi {
class xml_document;
}
namespace rt {
class Bitmap;
}

namespace tarnwick::loading {

// What the download queue produced for a path: a decoded image, raw bytes, an XML document, or a
// text (a JSON document).
using CacheContent = std::variant<std::shared_ptr<const rt::Bitmap>, std::vector<std::uint8_t>,
                                  std::shared_ptr<const pugi::xml_document>, std::string>;

class ICacheManager {
public:
    virtual ~ICacheManager() = default;
    // The address of a stored copy of the path, or none.
    virtual std::optional<std::string> checkForLocal(const std::string& path) = 0;
    // Stores the content under the path; a path already stored stays untouched.
    virtual void cacheLocal(const CacheContent& content, const std::string& path) = 0;
    virtual void deleteLocal(const std::string& path) = 0;
    virtual void clearCache() = 0;
};

}  // namespace tarnwick::loading
