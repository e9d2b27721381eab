// A small catalogue for the isometric tests: the shipped tile types plus objects of chosen
// footprints and subgroups.
#pragma once

#include <pugixml.hpp>

#include <memory>
#include <string>
#include <vector>

#include "com/tarnwick/iso/IsoConfig.h"
#include "com/tarnwick/iso/IsoTileLibrary.h"
#include "com/tarnwick/iso/IsoTileTypes.h"

namespace qlmtest::iso {

// The pixel values expected in the tests depend on these sizes. With 100 x 50 tiles a step along x
// moves 50 right and 25 down, a step along z 50 left and 25 down; the camera limits follow from
// the 63 cells.
inline const char* const SHIPPED_CONFIG = R"(<isoconfig>
  <bgcolor color="#176668"/>
  <zoom levels="0.5, 1" default="1"/>
  <tilesize width="100" height="50"/>
  <townsize width="63" depth="63"/>
</isoconfig>)";

// The document ends with this function, so loadConfig has to take what it needs during the call.
inline void loadShippedConfig() {
    pugi::xml_document doc;
    doc.load_string(SHIPPED_CONFIG);
    tarnwick::iso::IsoConfig::instance().loadConfig(doc.document_element());
}

// Types "placement", "terrain", "border", "object" with PlacementValid/Invalid, Gray, DarkGray,
// GrassBorder and no objects yet.
inline void addBaseTypes() {
    using namespace tarnwick::iso;
    auto& lib = IsoTileLibrary::instance();
    // Types go in before tiles, because addTileInfo throws for a type it doesn't know.
    for (auto t : {IsoTileTypes::PLACEMENT, IsoTileTypes::TERRAIN, IsoTileTypes::BORDER, IsoTileTypes::OBJECT,
                   IsoTileTypes::DECOR})
        lib.addTypeInfo(std::make_shared<IsoTypeInfo>(std::string(t), "TERRAIN_SWF"));
    lib.addTileInfo(std::make_shared<IsoTileInfo>("placement", "PlacementValid"));
    lib.addTileInfo(std::make_shared<IsoTileInfo>("placement", "PlacementInvalid"));
    lib.addTileInfo(std::make_shared<IsoTileInfo>("terrain", "Gray"));
    lib.addTileInfo(std::make_shared<IsoTileInfo>("terrain", "DarkGray"));
    lib.addTileInfo(std::make_shared<IsoTileInfo>("decor", "Grass"));
    lib.addTileInfo(std::make_shared<IsoBorderTileInfo>("border", "GrassBorder",
                                                        std::vector<std::string>{"Grass", "Grass"}));
}

// Needs addBaseTypes() first, for the "object" type. Returns the very pointer the library holds,
// so tests can compare by identity. Repeating an id is allowed and adds a second entry.
inline std::shared_ptr<tarnwick::iso::IsoTileInfo> addObject(const std::string& id, int w, int d,
                                                             std::vector<std::string> subgroups = {}) {
    auto info =
        std::make_shared<tarnwick::iso::IsoObjectTileInfo>("object", id, id, w, d, std::move(subgroups));
    tarnwick::iso::IsoTileLibrary::instance().addTileInfo(info);
    return info;
}

}  // namespace qlmtest::iso
