// The manifest side of the asset loader: every asset the game knows, by id, by logical path and
// by tag group. A later registration under an id replaces the earlier entry; the last
// registration of a path wins the path index; a tag lists its entries in registration order (an
// asset registered twice under one tag is listed twice). Registering never downloads anything.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "com/tarnwick/loading/AssetInfo.h"

namespace tarnwick::loading {

class AssetManifest {
public:
    using Entry = std::shared_ptr<const AssetInfo>;

    // Builds the entry (throwing as AssetInfo does, with nothing registered) and indexes it.
    Entry addAssetInfo(const std::string& id, const std::string& path, const std::string& type,
                       const std::optional<std::vector<std::string>>& tags = std::nullopt,
                       bool keepBitmap = false, bool bundle = false);

    bool isAssetInManifest(const std::string& id) const { return _byId.count(id) > 0; }
    Entry find(const std::string& id) const;
    Entry findByPath(const std::string& path) const;
    // The tag's entries in registration order; empty for a tag that no entry carries.
    const std::vector<Entry>& tagged(const std::string& tag) const;
    // Every entry of the type, in id order.
    std::vector<Entry> getAssetsOfType(const std::string& type) const;
    // The tags whose groups list the id, in tag order.
    std::vector<std::string> tagsOf(const std::string& id) const;
    bool keepsBitmap(const std::string& id) const { return _keepBitmap.count(id) > 0; }
    // Every entry, in id order.
    std::vector<Entry> entries() const;

    // Forgets everything.
    void clear();

private:
    std::map<std::string, Entry> _byId;
    std::map<std::string, Entry> _byPath;
    std::map<std::string, std::vector<Entry>> _byTag;
    std::set<std::string> _keepBitmap;
};

}  // namespace tarnwick::loading
