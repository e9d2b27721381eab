#include "qlm/iso/QLMIsoTileLoader.h"

#include <pugixml.hpp>

#include "com/tarnwick/iso/IsoEngine.h"
#include "com/tarnwick/iso/IsoTileLibrary.h"
#include "com/tarnwick/iso/TileFactory.h"
#include "qlm/iso/QLMIsoObjectTileInfo.h"

namespace qlm::iso {

using tarnwick::iso::IsoTileLibrary;
using tarnwick::iso::IsoTypeInfo;

void QLMIsoTileLoader::loadIsoTiles(const pugi::xml_node& root) {
    auto& library = IsoTileLibrary::instance();
    auto& factory = tarnwick::iso::IsoEngine::tileFactory();
    for (auto type : root.children("TileType")) {
        std::string typeId = type.attribute("id").as_string();
        library.addTypeInfo(std::make_shared<IsoTypeInfo>(typeId, type.attribute("source").as_string()));
        for (auto tile : type.children("IsoTile"))
            if (auto info = factory.getTileInfo(typeId, tile)) library.addTileInfo(info);
    }
    std::string fallback = root.attribute("defaultTile").as_string();
    if (!fallback.empty() && library.hasTileInfo(fallback))
        library.setDefaultTile(library.getTileInfo(fallback));
}

void QLMIsoTileLoader::loadTileTypeNode(const pugi::xml_node& type) {
    auto& library = IsoTileLibrary::instance();
    std::string typeId = type.attribute("id").as_string();
    library.addTypeInfo(std::make_shared<IsoTypeInfo>(typeId, type.attribute("source").as_string()));
    for (auto tile : type.children("IsoTile"))
        if (auto info = QLMIsoObjectTileInfo::Parse(typeId, tile)) library.addTileInfo(info);
}

}  // namespace qlm::iso
