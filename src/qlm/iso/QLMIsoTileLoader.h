// Reads the town's two tile files into the tile catalogue: the tile file's types and tiles
// (described by the tile factory) with its default tile, and the town objects of the object file,
// each a town object description.
#pragma once

namespace pugi {
class xml_node;
}

namespace qlm::iso {

struct QLMIsoTileLoader {
    // The root element of the tile file (`IsoTiles`).
    static void loadIsoTiles(const pugi::xml_node& root);
    // One `TileType` element whose `IsoTile` children are town objects.
    static void loadTileTypeNode(const pugi::xml_node& type);
};

}  // namespace qlm::iso
