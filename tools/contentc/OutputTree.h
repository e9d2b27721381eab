#pragma once

// The folder a content server serves. Every file is written under its versioned path: the logical
// path with the first 10 hex digits of the content's MD5 put before the extension
// ("xml/levels.xml" -> "xml/levels_0123456789.xml"; archive suffixes stay whole:
// "art/ui/Hud_atf.zip" -> "art/ui/Hud_0123456789_atf.zip"). finish() writes the asset map of
// logical to versioned paths as "asset_map.json" and, versioned itself, "asset_map_<hash>.json".
//
// The folder is emptied first, but only when it is empty already or carries the marker file this
// class leaves behind, so a wrong OUT argument never wipes someone else's folder.

#include <filesystem>
#include <map>
#include <string>
#include <string_view>

namespace contentc {

class OutputTree {
public:
    static constexpr std::string_view MARKER = ".quillmere-content";
    static constexpr std::string_view ASSET_MAP = "asset_map.json";

    explicit OutputTree(std::filesystem::path root);

    // Writes the bytes under the versioned form of the logical path and returns that path.
    // A logical path given twice is an error.
    std::string add(const std::string& logicalPath, std::string_view bytes);

    bool has(const std::string& logicalPath) const { return _map.count(logicalPath) != 0; }
    const std::map<std::string, std::string>& assetMap() const { return _map; }

    // Writes the asset maps; returns the versioned path of the map.
    std::string finish();

    static std::string versionedPath(const std::string& logicalPath, std::string_view bytes);

private:
    void writeFile(const std::string& relative, std::string_view bytes);

    std::filesystem::path _root;
    std::map<std::string, std::string> _map;
};

}  // namespace contentc
