/*
 * Keeps one shared entry per registration in three indexes, by id, by path and by tag, so that a
 * lookup by id or path searches a map and not a list. Lookups that find nothing return a null
 * entry or an empty list and do not throw.
 */
#include "com/tarnwick/loading/AssetManifest.h"

namespace tarnwick::loading {

AssetManifest::Entry AssetManifest::addAssetInfo(const std::string& id, const std::string& path,
                                                 const std::string& type,
                                                 const std::optional<std::vector<std::string>>& tags,
                                                 bool keepBitmap, bool bundle) {
    // Made before any index is touched, so a throwing AssetInfo leaves the manifest as it was.
    auto entry = std::make_shared<const AssetInfo>(id, path, type, bundle);
    if (tags) {
        for (const auto& tag : *tags) _byTag[tag].push_back(entry);
    }
    if (keepBitmap) _keepBitmap.insert(id);
    _byId[id] = entry;
    _byPath[path] = entry;
    return entry;
}

AssetManifest::Entry AssetManifest::find(const std::string& id) const {
    auto it = _byId.find(id);
    return it == _byId.end() ? nullptr : it->second;
}

AssetManifest::Entry AssetManifest::findByPath(const std::string& path) const {
    auto it = _byPath.find(path);
    return it == _byPath.end() ? nullptr : it->second;
}

// The reference points into the manifest: adding to the tag can move its elements, and clear ends
// its life.
const std::vector<AssetManifest::Entry>& AssetManifest::tagged(const std::string& tag) const {
    // Static, because the returned reference must outlive the call.
    static const std::vector<Entry> none;
    auto it = _byTag.find(tag);
    return it == _byTag.end() ? none : it->second;
}

std::vector<AssetManifest::Entry> AssetManifest::getAssetsOfType(const std::string& type) const {
    std::vector<Entry> out;
    for (const auto& [id, e] : _byId) {
        if (e->type() == type) out.push_back(e);
    }
    return out;
}

std::vector<AssetManifest::Entry> AssetManifest::entries() const {
    std::vector<Entry> out;
    for (const auto& [id, e] : _byId) out.push_back(e);
    return out;
}

void AssetManifest::clear() {
    _byId.clear();
    _byPath.clear();
    _byTag.clear();
    _keepBitmap.clear();
}

std::vector<std::string> AssetManifest::tagsOf(const std::string& id) const {
    std::vector<std::string> tags;
    for (const auto& [tag, entries] : _byTag)
        for (const auto& entry : entries)
            if (entry->id() == id) {
                tags.push_back(tag);
                // One match is enough, so an id registered twice under a tag gives that tag once.
                break;
            }
    return tags;
}

}  // namespace tarnwick::loading
