// The texture atlas that holds the art of a tile id. The map is built from the atlases named in
// `AtlasMaps`, in order: a texture name with an underscore enters under the part before it (the
// later atlas wins); any other name enters under itself less a trailing four-digit frame number
// (the earlier atlas wins). Ids that no atlas names get the atlas of "Windmill".
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "com/tarnwick/core/Singleton.h"

namespace rt {
class TextureAtlas;
}

namespace tarnwick::iso {

class TileAssetProvider : public core::Singleton<TileAssetProvider> {
public:
    static constexpr std::string_view FALLBACK = "Windmill";
    // The atlas ids the map is built from; set by the shell from the configuration's sheets.
    static std::vector<std::string> AtlasMaps;
    // Where atlases come from: (id, fresh) gives the atlas of an id, fetched anew when `fresh`;
    // none when it is not loaded. The asset loader by default.
    using AtlasSource = std::function<std::shared_ptr<rt::TextureAtlas>(const std::string& id, bool fresh)>;
    static void setAtlasSource(AtlasSource source);

    TileAssetProvider()
        : Singleton("[TileAssetProvider : Error] Can not instantiate singleton TileAssetProvider.") {}

    std::shared_ptr<rt::TextureAtlas> getAsset(const std::string& tileId, bool flipped = false);
    void loadAtlasMap(const std::vector<std::string>& ids);
    // An atlas that is not loaded is traced and left out of the map.
    void loadAtlasMapById(const std::string& id);
    // Takes freshly loaded atlases in the place of the old ones, which are disposed.
    void reloadAtlasMap();
    void dispose();

    bool hasMap() const { return _built; }
    // The map's keys and the atlas of an id, for callers that inspect the map.
    std::shared_ptr<rt::TextureAtlas> atlasForKey(const std::string& key) const;
    std::shared_ptr<rt::TextureAtlas> atlasById(const std::string& id) const;
    std::vector<std::string> keys() const;

private:
    bool _built = false;
    std::unordered_map<std::string, std::shared_ptr<rt::TextureAtlas>> _atlasById;
    std::unordered_map<std::string, std::shared_ptr<rt::TextureAtlas>> _atlasMap;
};

}  // namespace tarnwick::iso
