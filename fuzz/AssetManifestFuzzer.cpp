// Feeds untrusted loader descriptions to the asset loader's readers. The first byte picks: the asset
// manifest (XML, every entry registered and looked up again), or the asset map (JSON, logical path
// to versioned path; the loader keeps only string values and deletes only paths that stay inside the
// cache folder). Refusals may only be XmlError, JsonError and the manifest's std::invalid_argument.
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string_view>

#include "com/tarnwick/loading/AssetManifest.h"
#include "com/tarnwick/loading/AssetXmlParser.h"
#include "runtime/io/CacheFolder.h"
#include "runtime/io/Json.h"
#include "runtime/io/XmlDocument.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    try {
        if (data[0] & 1) {
            nlohmann::json map = rt::Json::parse(text, "asset_map.json");
            if (!map.is_object()) return 0;
            for (auto& [path, versioned] : map.items()) {
                if (!versioned.is_string()) continue;
                (void)rt::CacheFolder::isSafeRelativePath(versioned.get<std::string>());
                (void)rt::CacheFolder::isSafeRelativePath(path);
            }
        } else {
            rt::XmlDocument doc = rt::XmlDocument::parse(text, "manifest.xml");
            tarnwick::loading::AssetManifest manifest;
            tarnwick::loading::AssetXmlParser::parseManifest(doc.root(), manifest);
            for (const auto& entry : manifest.entries()) {
                if (!manifest.isAssetInManifest(entry->id())) std::abort();
                (void)manifest.findByPath(entry->path());
                for (const auto& tag : manifest.tagsOf(entry->id())) (void)manifest.tagged(tag);
                (void)manifest.getAssetsOfType(entry->type());
            }
        }
    } catch (const rt::XmlError&) {
    } catch (const rt::JsonError&) {
    } catch (const std::invalid_argument&) {
    }
    return 0;
}
