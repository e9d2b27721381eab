// A trial town for the isometric engine's end-to-end test and benchmarks: the catalogue filled from
// the sample tile files, the compiled sheets as the tile asset provider's atlases, and a 63 x 63
// world of owned ground with a few thousand objects scattered on free cells, the same for every
// run.
#pragma once

#include <pugixml.hpp>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <span>
#include <string>
#include <vector>

#include "com/tarnwick/conf/PellSettings.h"
#include "com/tarnwick/core/SingletonRegistry.h"
#include "com/tarnwick/iso/IsoConfig.h"
#include "com/tarnwick/iso/IsoEngine.h"
#include "com/tarnwick/iso/IsoTileLibrary.h"
#include "com/tarnwick/iso/IsoTileTypes.h"
#include "com/tarnwick/iso/IsoWorld.h"
#include "com/tarnwick/iso/TileAssetProvider.h"
#include "com/tarnwick/iso/TileFactory.h"
#include "runtime/display/Texture.h"
#include "runtime/display/TextureAtlas.h"
#include "runtime/io/ImageCodec.h"

namespace qlmtest::iso {

// The sheets of the big device profiles, in the configuration's order.
inline const std::vector<std::string> TOWN_SHEETS = {"commonAssets", "commonAssets2"};

// The tile types of the tile file, then the town's objects (their description read as the
// engine's own object description).
inline void fillCatalogue(const pugi::xml_node& isoTiles, const pugi::xml_node& isoObjects) {
    using namespace tarnwick::iso;
    auto& lib = IsoTileLibrary::instance();
    auto& factory = IsoEngine::tileFactory();
    for (auto type : isoTiles.children("TileType")) {
        lib.addTypeInfo(std::make_shared<IsoTypeInfo>(type.attribute("id").as_string(),
                                                      type.attribute("source").as_string()));
        for (auto tile : type.children("IsoTile"))
            lib.addTileInfo(factory.getTileInfo(type.attribute("id").as_string(), tile));
    }
    lib.setDefaultTile(lib.getTileInfo(isoTiles.attribute("defaultTile").as_string()));
    lib.addTypeInfo(std::make_shared<IsoTypeInfo>("object", isoObjects.attribute("source").as_string()));
    for (auto tile : isoObjects.children("IsoTile")) {
        std::vector<std::string> groups;
        std::string list = tile.attribute("subgroups").as_string();
        for (size_t start = 0; start <= list.size();) {
            size_t comma = list.find(',', start);
            if (comma == std::string::npos) comma = list.size();
            groups.push_back(list.substr(start, comma - start));
            start = comma + 1;
        }
        lib.addTileInfo(std::make_shared<IsoObjectTileInfo>(
            "object", tile.attribute("internalId").as_string(), tile.attribute("displayName").as_string(),
            tile.attribute("width").as_int(), tile.attribute("depth").as_int(), groups));
    }
}

// A file of the build's compiled content by its logical path, read through the asset map.
inline std::string compiledContentFile(const std::filesystem::path& contentRoot, const std::string& logical) {
    auto read = [](const std::filesystem::path& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    auto map = nlohmann::json::parse(read(contentRoot / "asset_map.json"));
    return read(contentRoot / map.at(logical).get<std::string>());
}

inline pugi::xml_document compiledContentXml(const std::filesystem::path& contentRoot,
                                             const std::string& logical) {
    pugi::xml_document doc;
    doc.load_string(compiledContentFile(contentRoot, logical).c_str());
    return doc;
}

// The compiled content's sheets by id.
inline std::shared_ptr<rt::TextureAtlas> compiledSheet(const std::filesystem::path& contentRoot,
                                                       const std::string& id) {
    std::string png = compiledContentFile(contentRoot, "art/iso/" + id + ".png");
    std::string xml = compiledContentFile(contentRoot, "art/iso/" + id + ".xml");
    auto bitmap = rt::ImageCodec::decode(std::span(reinterpret_cast<const uint8_t*>(png.data()), png.size()));
    return std::make_shared<rt::TextureAtlas>(rt::Texture::fromBitmap(std::move(bitmap)), xml);
}

// The town's content from the compiled content, on a fresh process state: the engine's
// configuration, the catalogue, and the sheets as the tile asset provider's atlases (each sheet read
// once for the process); culling on, as in the game.
inline void loadTownContent(const std::filesystem::path& contentRoot) {
    using namespace tarnwick::iso;
    tarnwick::core::SingletonRegistry::resetAll();
    auto config = compiledContentXml(contentRoot, "xml/isoconfig.xml");
    IsoConfig::instance().loadConfig(config.document_element());
    auto tiles = compiledContentXml(contentRoot, "xml/isotiles.xml");
    auto objects = compiledContentXml(contentRoot, "xml/iso_objects.xml");
    fillCatalogue(tiles.document_element(), objects.document_element());
    TileAssetProvider::AtlasMaps = TOWN_SHEETS;
    static std::map<std::string, std::shared_ptr<rt::TextureAtlas>> sheets;
    for (const auto& id : TOWN_SHEETS)
        if (!sheets.count(id)) sheets[id] = compiledSheet(contentRoot, id);
    TileAssetProvider::setAtlasSource([](const std::string& id, bool) { return sheets.at(id); });
    tarnwick::conf::PellSettings::cull = true;
}

// 63 x 63 cells of owned, placeable ground with `objects` objects where they fit, from every
// object of the catalogue but the land expansion and the scenery.
inline std::shared_ptr<tarnwick::iso::IsoWorld> buildTrialTown(int objects, uint32_t seed = 2026) {
    using namespace tarnwick::iso;
    const int size = 63;
    auto world = std::make_shared<IsoWorld>(size, size);
    auto& lib = IsoTileLibrary::instance();
    auto ground = lib.getTileInfo("DarkGray");
    for (int x = 0; x < size; ++x)
        for (int z = 0; z < size; ++z) {
            auto t = std::make_shared<IsoTerrainTile>(x, z, ground);
            t->setPlacement(true);
            world->getLayer(IsoTileTypes::TERRAIN)->addTile(t);
        }
    world->addExpansion({size - 1, size - 1}, size);
    std::vector<std::shared_ptr<IsoTileInfo>> kinds;
    for (const auto& info : lib.getObjects())
        if (info->tileId() != "Expansion" && !info->belongsToSubgroup(IsoTileSubgroups::GENERIC))
            kinds.push_back(info);
    uint32_t state = seed;
    auto next = [&state](uint32_t n) {
        state = state * 1664525u + 1013904223u;
        return (state >> 8) % n;
    };
    std::vector<bool> taken(size * size);
    int placed = 0;
    for (int attempt = 0; placed < objects && attempt < objects * 20; ++attempt) {
        // Small objects far more often than buildings, as in a played town.
        auto info = kinds[next(static_cast<uint32_t>(kinds.size()))];
        if (info->width() * info->depth() > 1 && next(4) != 0) continue;
        auto tile = std::make_shared<IsoTile>(static_cast<int>(next(size)), static_cast<int>(next(size)),
                                              info, next(2) == 1);
        auto fp = tile->footprint();
        bool free = fp.allCells([&](int x, int z) { return x >= 0 && z >= 0 && !taken[x * size + z]; });
        if (!free) continue;
        fp.forEachCell([&](int x, int z) { taken[x * size + z] = true; });
        world->addTile(tile);
        ++placed;
    }
    return world;
}

}  // namespace qlmtest::iso
