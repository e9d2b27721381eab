// The town's tile factory, chained in front of the isometric engine's default one: object tiles
// are town objects (with their construction and staffing flags); every other kind of tile, and
// every view, is made by the next factory.
#pragma once

#include <memory>

#include "com/tarnwick/iso/TileFactory.h"

namespace qlm::iso {

class QLMIsoTileFactory : public tarnwick::iso::AbstractTileFactory {
public:
    explicit QLMIsoTileFactory(std::shared_ptr<tarnwick::iso::AbstractTileFactory> next);

    std::shared_ptr<tarnwick::iso::IsoTile> getTileFromXml(const std::string& typeId,
                                                           const pugi::xml_node& element) override;
    pugi::xml_node getXmlFromTile(const tarnwick::iso::IsoTile& tile, pugi::xml_node parent) override;
    std::shared_ptr<tarnwick::iso::IsoTileInfo> getTileInfo(const std::string& typeId,
                                                            const pugi::xml_node& element) override;
    std::shared_ptr<tarnwick::iso::IsoTile> makeTileModel(
        int x, int z, std::shared_ptr<tarnwick::iso::IsoTileInfo> info,
        const tarnwick::iso::IsoTile* templateTile = nullptr) override;
    std::shared_ptr<tarnwick::iso::IsoTileView> makeTileViewFromModel(
        std::shared_ptr<tarnwick::iso::IsoTile> tile, double zoom, bool icon = false) override;
};

}  // namespace qlm::iso
