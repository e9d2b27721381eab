// One entry of the asset manifest: the id every caller names the asset by, its logical path
// (the key of the asset map), its type word and whether it ships inside the application (then it
// is read from its path unchanged, never mapped, prefixed or cached). Immutable once made.
#pragma once

#include <string>

namespace tarnwick::loading {

class AssetInfo {
public:
    // An empty id or a type outside AssetTypes::VALID_TYPES throws std::invalid_argument.
    AssetInfo(std::string id, std::string path, std::string type, bool bundle = false);

    const std::string& id() const { return _id; }
    const std::string& path() const { return _path; }
    const std::string& type() const { return _type; }
    bool bundle() const { return _bundle; }

private:
    std::string _id;
    std::string _path;
    std::string _type;
    bool _bundle;
};

}  // namespace tarnwick::loading
