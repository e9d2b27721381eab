/*
 * Answers which atlas holds a tile's art through two maps, one from atlas id to atlas and one from
 * texture-name key to atlas. The key map is filled on the first getAsset call unless a load came
 * earlier, so AtlasMaps has to be set before then. A reload swaps atlases inside both maps and
 * keeps the keys; dispose empties them, and the next getAsset builds them again.
 */
#include "com/tarnwick/iso/TileAssetProvider.h"

#include <cctype>

#include "com/tarnwick/core/SingletonRegistry.h"
#include "com/tarnwick/loading/GlobalLoader.h"
#include "com/tarnwick/utils/DataUtils.h"
#include "runtime/display/TextureAtlas.h"

namespace tarnwick::iso {

std::vector<std::string> TileAssetProvider::AtlasMaps;

namespace {
TileAssetProvider::AtlasSource& source() {
    // A function-local static is constructed on first use, so the source can be reached whatever
    // the order of static initialisation.
    static TileAssetProvider::AtlasSource s;
    return s;
}
const bool registered = [] {
    core::SingletonRegistry::add("TileAssetProvider.statics", [] {
        TileAssetProvider::AtlasMaps.clear();
        source() = nullptr;
    });
    return true;
}();

std::shared_ptr<rt::TextureAtlas> fetch(const std::string& id, bool fresh) {
    // A source that has been set replaces the loader entirely: when it returns none, the loader is
    // not asked.
    if (source()) return source()(id, fresh);
    auto& loader = loading::GlobalLoader::instance();
    return fresh ? loader.reinitializeTextureAtlas(id) : loader.getTextureAtlas(id);
}

bool lastFourAreDigits(const std::string& name) {
    if (name.size() < 4) return false;
    for (size_t i = name.size() - 4; i < name.size(); ++i)
        if (!std::isdigit(static_cast<unsigned char>(name[i]))) return false;
    return true;
}
}  // namespace

void TileAssetProvider::setAtlasSource(AtlasSource s) {
    source() = std::move(s);
}

std::shared_ptr<rt::TextureAtlas> TileAssetProvider::getAsset(const std::string& tileId, bool flipped) {
    if (!_built) loadAtlasMap(AtlasMaps);
    if (flipped)
        if (auto it = _atlasMap.find(tileId + "_flip"); it != _atlasMap.end()) return it->second;
    if (auto it = _atlasMap.find(tileId); it != _atlasMap.end()) return it->second;
    if (auto it = _atlasMap.find(std::string(FALLBACK)); it != _atlasMap.end()) return it->second;
    return nullptr;
}

void TileAssetProvider::loadAtlasMap(const std::vector<std::string>& ids) {
    _atlasById.clear();
    _atlasMap.clear();
    _built = true;
    for (const auto& id : ids) loadAtlasMapById(id);
}

void TileAssetProvider::loadAtlasMapById(const std::string& id) {
    // Counts as a build even for a single id, so getAsset will not load the AtlasMaps list by
    // itself afterwards.
    _built = true;
    auto atlas = fetch(id, false);
    if (!atlas) {
        utils::DataUtils::traceString("[TileAssetProvider : Error] Atlas not loaded: " + id);
        return;
    }
    _atlasById[id] = atlas;
    for (const auto& name : atlas->getTextureNames()) {
        if (auto underscore = name.find('_'); underscore != std::string::npos) {
            // Cut at the first underscore, so "Barn_red_0001" enters as "Barn". Assignment
            // replaces an existing entry, whereas the emplace below leaves one alone.
            _atlasMap[name.substr(0, underscore)] = atlas;
            continue;
        }
        // "Barn0012" enters as "Barn", while "Barn12" has too few digits and stays whole.
        std::string key = lastFourAreDigits(name) ? name.substr(0, name.size() - 4) : name;
        _atlasMap.emplace(key, atlas);
    }
}

void TileAssetProvider::reloadAtlasMap() {
    if (!_built) return;
    for (const auto& id : AtlasMaps) {
        auto fresh = fetch(id, true);
        // A failed fetch leaves the old atlas in use.
        if (!fresh) continue;
        auto old = _atlasById.count(id) ? _atlasById[id] : nullptr;
        _atlasById[id] = fresh;
        if (!old || old == fresh) continue;
        // Matched by atlas, not by name, so keys won by another atlas stay with it. Texture names
        // are not read again here. Every key must point to the fresh atlas before the old texture
        // is disposed below, or getAsset could hand out an atlas whose texture is gone.
        for (auto& [key, atlas] : _atlasMap)
            if (atlas == old) atlas = fresh;
        // Skipped when both atlases share one texture, since disposing it would break the fresh
        // one too.
        if (old->texture() && old->texture() != fresh->texture()) old->texture()->dispose();
    }
}

void TileAssetProvider::dispose() {
    // Only the references are dropped; no texture is disposed here.
    _atlasById.clear();
    _atlasMap.clear();
    _built = false;
}

std::shared_ptr<rt::TextureAtlas> TileAssetProvider::atlasForKey(const std::string& key) const {
    auto it = _atlasMap.find(key);
    return it == _atlasMap.end() ? nullptr : it->second;
}

std::shared_ptr<rt::TextureAtlas> TileAssetProvider::atlasById(const std::string& id) const {
    auto it = _atlasById.find(id);
    return it == _atlasById.end() ? nullptr : it->second;
}

std::vector<std::string> TileAssetProvider::keys() const {
    std::vector<std::string> out;
    for (const auto& [k, v] : _atlasMap) out.push_back(k);
    return out;
}

}  // namespace tarnwick::iso
