#include "qlm/iso/QLMIsoTileFactory.h"

#include "com/tarnwick/iso/IsoTileTypes.h"
#include "com/tarnwick/iso/IsoTileView.h"
#include "qlm/iso/QLMIsoObjectTile.h"

namespace qlm::iso {

using tarnwick::iso::IsoTile;
using tarnwick::iso::IsoTileInfo;

QLMIsoTileFactory::QLMIsoTileFactory(std::shared_ptr<tarnwick::iso::AbstractTileFactory> next)
    : AbstractTileFactory(next ? std::move(next) : std::make_shared<tarnwick::iso::IsoTileFactory>()) {}

std::shared_ptr<IsoTile> QLMIsoTileFactory::getTileFromXml(const std::string& typeId,
                                                           const pugi::xml_node& element) {
    return _next->getTileFromXml(typeId, element);
}

pugi::xml_node QLMIsoTileFactory::getXmlFromTile(const IsoTile& tile, pugi::xml_node parent) {
    return _next->getXmlFromTile(tile, parent);
}

std::shared_ptr<IsoTileInfo> QLMIsoTileFactory::getTileInfo(const std::string& typeId,
                                                            const pugi::xml_node& element) {
    return _next->getTileInfo(typeId, element);
}

std::shared_ptr<IsoTile> QLMIsoTileFactory::makeTileModel(int x, int z, std::shared_ptr<IsoTileInfo> info,
                                                          const IsoTile* templateTile) {
    if (!info || info->typeId() != tarnwick::iso::IsoTileTypes::OBJECT)
        return _next->makeTileModel(x, z, std::move(info), templateTile);
    return std::make_shared<QLMIsoObjectTile>(x, z, std::move(info), templateTile && templateTile->flipped());
}

std::shared_ptr<tarnwick::iso::IsoTileView> QLMIsoTileFactory::makeTileViewFromModel(
    std::shared_ptr<IsoTile> tile, double zoom, bool icon) {
    return _next->makeTileViewFromModel(std::move(tile), zoom, icon);
}

}  // namespace qlm::iso
