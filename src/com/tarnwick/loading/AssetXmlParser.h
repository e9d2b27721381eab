// Reads the asset manifest file: one element per asset, named by its type word, with the
// attributes id, path, tag (tags separated by commas; a blank beside a comma is part of the tag),
// keepBitmap, bundle and target. An entry whose target differs from the device profile's target
// is skipped, so one manifest serves every device class. Entries are registered in document
// order; an unknown type word throws the manifest's invalid-type error.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace pugi {
class xml_node;
}

namespace tarnwick::loading {

class AssetManifest;

class AssetXmlParser {
public:
    struct Registration {
        std::string id;
        std::string path;
        std::string type;
        std::optional<std::vector<std::string>> tags;
        bool keepBitmap = false;
        bool bundle = false;
    };
    using Register = std::function<void(const Registration&)>;

    // Hands every entry meant for this device to `add` (the loader's registration).
    static void parseManifest(const pugi::xml_node& manifest, const Register& add);
    static void parseManifest(const pugi::xml_node& manifest, AssetManifest& into);
};

}  // namespace tarnwick::loading
