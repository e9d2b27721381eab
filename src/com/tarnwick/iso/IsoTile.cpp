/*
 * Copies tile models and converts them to and from XML. Copies share the description and duplicate
 * the rest, and each subclass overrides clone to carry its extra state. Reading goes through the
 * tile library, so the catalogue must be filled before any tile is parsed.
 */
#include "com/tarnwick/iso/IsoTile.h"

#include "com/tarnwick/iso/IsoTileLibrary.h"
#include "com/tarnwick/iso/IsoXml.h"

namespace tarnwick::iso {

IsoTile::IsoTile(int x, int z, std::shared_ptr<IsoTileInfo> info, bool flipped)
    : _x(x), _z(z), _info(std::move(info)), _flipped(flipped) {}

std::shared_ptr<IsoTile> IsoTile::clone() const {
    return std::make_shared<IsoTile>(_x, _z, _info, _flipped);
}

std::shared_ptr<IsoTile> IsoTile::parse(const pugi::xml_node& element) {
    auto info = IsoTileLibrary::instance().getTileInfo(element.attribute("id").as_string());
    // A missing flipped attribute reads as false, which is why toXml can leave it out for
    // unflipped tiles.
    return std::make_shared<IsoTile>(xml::intAttr(element, "x"), xml::intAttr(element, "z"), std::move(info),
                                     element.attribute("flipped").as_bool());
}

pugi::xml_node IsoTile::toXml(const IsoTile& tile, pugi::xml_node parent) {
    auto e = parent.append_child("IsoTile");
    e.append_attribute("x") = tile.x();
    e.append_attribute("z") = tile.z();
    e.append_attribute("id") = tile.info()->tileId().c_str();
    if (tile.flipped()) e.append_attribute("flipped") = "true";
    return e;
}

// The base clone would yield a plain IsoTile and lose both the terrain type and the placement
// mark.
std::shared_ptr<IsoTile> IsoTerrainTile::clone() const {
    auto t = std::make_shared<IsoTerrainTile>(x(), z(), info(), flipped());
    t->setPlacement(_placement);
    return t;
}

// The placement mark is not read from the element; it starts false until setPlacement is called.
std::shared_ptr<IsoTerrainTile> IsoTerrainTile::parse(const pugi::xml_node& element) {
    auto info = IsoTileLibrary::instance().getTileInfo(element.attribute("id").as_string());
    return std::make_shared<IsoTerrainTile>(xml::intAttr(element, "x"), xml::intAttr(element, "z"),
                                            std::move(info), element.attribute("flipped").as_bool());
}

std::shared_ptr<IsoTile> IsoBorderTile::clone() const {
    auto t = std::make_shared<IsoBorderTile>(x(), z(), info(), flipped());
    t->borders() = _borders;
    return t;
}

}  // namespace tarnwick::iso
