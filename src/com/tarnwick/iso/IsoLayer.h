// One layer of tiles of one type: the tiles in order and an index by anchor cell. Every indexed
// tile is in the list; `addTile` keeps one tile per anchor, `storeTile` (and so `parse`) appends.
#pragma once

#include <pugixml.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "com/tarnwick/iso/IsoTile.h"

namespace tarnwick::iso {

inline int64_t cellKey(int x, int z) {
    return (static_cast<int64_t>(x) << 32) ^ static_cast<int64_t>(static_cast<uint32_t>(z));
}

class IsoLayer {
public:
    static constexpr std::string_view NOT_FOUND = "[IsoLayer : Error] Tile not found.";

    explicit IsoLayer(std::string typeId) : _typeId(std::move(typeId)) {}

    static std::shared_ptr<IsoLayer> parse(const pugi::xml_node& element);
    static pugi::xml_node toXml(const IsoLayer& layer, pugi::xml_node parent);

    void addTile(std::shared_ptr<IsoTile> tile);
    void storeTile(std::shared_ptr<IsoTile> tile);
    // Throws std::invalid_argument (NOT_FOUND) for a tile that is not in the list.
    void removeTile(const IsoTile& tile);
    // The tile anchored at the cell, or none.
    std::shared_ptr<IsoTile> getTileByCoords(int x, int z) const;
    void clearTiles();

    const std::string& typeId() const { return _typeId; }
    const std::vector<std::shared_ptr<IsoTile>>& tiles() const { return _tiles; }

private:
    std::string _typeId;
    std::vector<std::shared_ptr<IsoTile>> _tiles;
    std::unordered_map<int64_t, std::shared_ptr<IsoTile>> _index;
};

}  // namespace tarnwick::iso
