// Tile models: a cell (the anchor of the footprint), a shared description and a flip state. A
// tile's cell must not change while it is in a layer, which keys it by that cell.
//
// The XML form is <IsoTile x z id [flipped="true"]>; reading, any `flipped` attribute flips.
#pragma once

#include <pugixml.hpp>

#include <memory>
#include <string>
#include <vector>

#include "com/tarnwick/iso/IsoFootprint.h"
#include "com/tarnwick/iso/IsoTileInfo.h"

namespace tarnwick::iso {

class IsoTile {
public:
    IsoTile(int x, int z, std::shared_ptr<IsoTileInfo> info, bool flipped = false);
    virtual ~IsoTile() = default;

    int x() const { return _x; }
    void setX(int v) { _x = v; }
    int z() const { return _z; }
    void setZ(int v) { _z = v; }
    bool flipped() const { return _flipped; }
    void setFlipped(bool v) { _flipped = v; }
    const std::shared_ptr<IsoTileInfo>& info() const { return _info; }
    const std::string& typeId() const { return _info->typeId(); }

    IsoFootprint footprint() const {
        return IsoFootprint::of(_x, _z, _info->width(), _info->depth(), _flipped);
    }
    bool isOnCoordinate(int x, int z) const { return footprint().covers(x, z); }

    virtual std::shared_ptr<IsoTile> clone() const;

    // The description comes from the catalogue by `id` (its error for an unknown id).
    static std::shared_ptr<IsoTile> parse(const pugi::xml_node& element);
    // Appends the element of the tile to `parent`.
    static pugi::xml_node toXml(const IsoTile& tile, pugi::xml_node parent);

private:
    int _x, _z;
    std::shared_ptr<IsoTileInfo> _info;
    bool _flipped;
};

// Ground; `placement` marks a cell that objects may stand on.
class IsoTerrainTile : public IsoTile {
public:
    using IsoTile::IsoTile;
    bool placement() const { return _placement; }
    void setPlacement(bool v) { _placement = v; }
    std::shared_ptr<IsoTile> clone() const override;
    static std::shared_ptr<IsoTerrainTile> parse(const pugi::xml_node& element);

private:
    bool _placement = false;
};

// A border piece: one flag per edge, in the order N, E, S, W.
class IsoBorderTile : public IsoTile {
public:
    using IsoTile::IsoTile;
    std::vector<bool>& borders() { return _borders; }
    const std::vector<bool>& borders() const { return _borders; }
    std::shared_ptr<IsoTile> clone() const override;

private:
    std::vector<bool> _borders;
};

// Cell keys: x and z in decimal joined by "_" (the cell (12, -3) is "12_-3").
struct CoordinateKey {
    static std::string createKey(int x, int z) { return std::to_string(x) + "_" + std::to_string(z); }
};

}  // namespace tarnwick::iso
