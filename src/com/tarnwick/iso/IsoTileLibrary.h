// The catalogue of tile types and descriptions, keyed by id (compared exactly), with a store of
// per-id offsets offered to loaders.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "com/tarnwick/core/Singleton.h"
#include "com/tarnwick/iso/IsoTileInfo.h"

namespace tarnwick::iso {

struct IsoOffset {
    double x = 0, y = 0;
};

class IsoTileLibrary : public core::Singleton<IsoTileLibrary> {
public:
    static constexpr std::string_view SINGLETON_ERROR =
        "[IsoTileLibrary : Error] Can not insantiate singleton IsoTileLibrary.";
    static constexpr std::string_view TYPE_NOT_FOUND = "[IsoTileLibrary : Error] Type not found for typeId: ";
    static constexpr std::string_view TILE_NOT_FOUND =
        "[IsoTileLibrary : Error] Tile info not found for id: ";
    static constexpr std::string_view NO_TYPE_INFO =
        "[IsoTileLibrary : Error] No type info specified for iso tile type: ";

    IsoTileLibrary() : Singleton(std::string(SINGLETON_ERROR)) {}

    // A later type of the same id takes the place of the earlier one (with its own, empty list).
    void addTypeInfo(std::shared_ptr<IsoTypeInfo> type);
    // Appends to its type's list and stores under its id; throws std::invalid_argument
    // (NO_TYPE_INFO) when its type was not added.
    void addTileInfo(std::shared_ptr<IsoTileInfo> info);
    // Throw std::out_of_range with TYPE_NOT_FOUND / TILE_NOT_FOUND.
    IsoTypeInfo& getTileType(const std::string& typeId) const;
    std::shared_ptr<IsoTileInfo> getTileInfo(const std::string& tileId) const;
    bool hasTileInfo(const std::string& tileId) const;
    // Every description with a readable property of that name equal to the value (numbers compared
    // as numbers).
    std::vector<std::shared_ptr<IsoTileInfo>> getInfoThatMatchesProperty(std::string_view name,
                                                                         std::string_view value) const;
    std::vector<std::shared_ptr<IsoTileInfo>> getObjects() const;
    std::vector<std::shared_ptr<IsoTileInfo>> getObjectSubgroup(
        std::string_view subgroup, const std::vector<std::string>& excluded = {}) const;
    std::vector<std::string> placeableGroupNames() const { return {"terrain", "object"}; }
    std::vector<std::string> typeNames() const;

    const std::shared_ptr<IsoTileInfo>& defaultTile() const { return _defaultTile; }
    void setDefaultTile(std::shared_ptr<IsoTileInfo> info) { _defaultTile = std::move(info); }

    void addTileOffset(const std::string& tileId, double x, double y) { _offsetMap[tileId] = {x, y}; }
    IsoOffset getTileOffset(const std::string& tileId) const;

private:
    std::unordered_map<std::string, std::shared_ptr<IsoTypeInfo>> _typeMap;
    std::unordered_map<std::string, std::shared_ptr<IsoTileInfo>> _tileMap;
    std::unordered_map<std::string, IsoOffset> _offsetMap;
    std::shared_ptr<IsoTileInfo> _defaultTile;
};

}  // namespace tarnwick::iso
