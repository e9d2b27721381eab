// The model half of a tile factory: tiles from and to XML, descriptions from the tile files and new
// tile models. The world and layer models make and parse tiles through `current()`, the factory
// chain the engine set (the engine's own factory when none was set).
#pragma once

#include <pugixml.hpp>

#include <memory>
#include <string>

#include "com/tarnwick/iso/IsoTile.h"

namespace tarnwick::iso {

class ITileModelFactory {
public:
    virtual ~ITileModelFactory() = default;
    virtual std::shared_ptr<IsoTile> getTileFromXml(const std::string& typeId,
                                                    const pugi::xml_node& element) = 0;
    virtual pugi::xml_node getXmlFromTile(const IsoTile& tile, pugi::xml_node parent) = 0;
    virtual std::shared_ptr<IsoTileInfo> getTileInfo(const std::string& typeId,
                                                     const pugi::xml_node& element) = 0;
    virtual std::shared_ptr<IsoTile> makeTileModel(int x, int z, std::shared_ptr<IsoTileInfo> info,
                                                   const IsoTile* templateTile = nullptr) = 0;

    static ITileModelFactory& current();
    static void setCurrent(std::shared_ptr<ITileModelFactory> factory);
};

// What the engine's own factory does with models; the end of every chain.
class IsoTileModelFactory : public ITileModelFactory {
public:
    std::shared_ptr<IsoTile> getTileFromXml(const std::string& typeId,
                                            const pugi::xml_node& element) override;
    pugi::xml_node getXmlFromTile(const IsoTile& tile, pugi::xml_node parent) override;
    std::shared_ptr<IsoTileInfo> getTileInfo(const std::string& typeId,
                                             const pugi::xml_node& element) override;
    std::shared_ptr<IsoTile> makeTileModel(int x, int z, std::shared_ptr<IsoTileInfo> info,
                                           const IsoTile* templateTile = nullptr) override;
};

}  // namespace tarnwick::iso
