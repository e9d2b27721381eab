// Fills the tile catalogue from the tile files: each `TileType` element adds its type and parses
// its `IsoTile` children through the town's factory chain; the root's `defaultTile` names the
// catalogue's default. The catalogue's errors stop a malformed file.
#pragma once

#include <pugixml.hpp>

namespace qlm::iso {

class QLMIsoTileLoader {
public:
    static void loadIsoTiles(const pugi::xml_node& root);
    static void loadTileTypeNode(const pugi::xml_node& node);
};

}  // namespace qlm::iso
