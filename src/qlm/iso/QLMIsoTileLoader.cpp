/*
 * Walks the XML so that each type is registered before the tiles that name it, and looks up the
 * default last, once the tiles read here are in the shared library.
 */
#include "qlm/iso/QLMIsoTileLoader.h"

#include "com/tarnwick/iso/IsoTileLibrary.h"
#include "qlm/iso/QLMIsoTileFactory.h"

namespace qlm::iso {

void QLMIsoTileLoader::loadIsoTiles(const pugi::xml_node& root) {
    for (auto type : root.children("TileType")) loadTileTypeNode(type);
    auto& library = tarnwick::iso::IsoTileLibrary::instance();
    library.setDefaultTile(library.getTileInfo(root.attribute("defaultTile").as_string()));
}

// Also takes a document whose root is itself one type node, which is how the town canvas loads its
// objects.
void QLMIsoTileLoader::loadTileTypeNode(const pugi::xml_node& node) {
    auto& library = tarnwick::iso::IsoTileLibrary::instance();
    std::string typeId = node.attribute("id").as_string();
    library.addTypeInfo(
        std::make_shared<tarnwick::iso::IsoTypeInfo>(typeId, node.attribute("source").as_string()));
    QLMIsoTileFactory factory(std::make_shared<tarnwick::iso::IsoTileFactory>());
    for (auto tile : node.children("IsoTile")) library.addTileInfo(factory.getTileInfo(typeId, tile));
}

}  // namespace qlm::iso
