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
#include <memory>
#include <nlohmann/json.hpp>
#include <span>
#include <string>
#include <vector>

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

// The compiled content's sheets by id, read from the build's content folder through its asset map.
inline std::shared_ptr<rt::TextureAtlas> compiledSheet(const std::filesystem::path& contentRoot,
                                                       const std::string& id) {
    auto read = [](const std::filesystem::path& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    auto map = nlohmann::json::parse(read(contentRoot / "asset_map.json"));
    std::string png = read(contentRoot / map.at("art/iso/" + id + ".png").get<std::string>());
    std::string xml = read(contentRoot / map.at("art/iso/" + id + ".xml").get<std::string>());
    auto bitmap = rt::ImageCodec::decode(std::span(reinterpret_cast<const uint8_t*>(png.data()), png.size()));
    return std::make_shared<rt::TextureAtlas>(rt::Texture::fromBitmap(std::move(bitmap)), xml);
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
