// Tile factories form a chain: each handles the kinds of tile it knows and passes every other
// request to the next. IsoTileFactory ends every chain and handles everything: its views stand at
// the cell's position at the zoom asked for and carry that zoom as their scale (the engine asks for
// zoom 1, layer space, since its layer views carry the zoom).
#pragma once

#include <memory>

#include "com/tarnwick/iso/ITileModelFactory.h"
#include "runtime/events/EventDispatcher.h"

namespace rt {
class Texture;
}

namespace tarnwick::iso {

class IsoTileView;

class AbstractTileFactory : public rt::EventDispatcher, public ITileModelFactory {
public:
    explicit AbstractTileFactory(std::shared_ptr<AbstractTileFactory> next = nullptr)
        : _next(std::move(next)) {}

    std::shared_ptr<IsoTile> getTileFromXml(const std::string&, const pugi::xml_node&) override {
        return nullptr;
    }
    pugi::xml_node getXmlFromTile(const IsoTile&, pugi::xml_node) override { return {}; }
    std::shared_ptr<IsoTileInfo> getTileInfo(const std::string&, const pugi::xml_node&) override {
        return nullptr;
    }
    std::shared_ptr<IsoTile> makeTileModel(int, int, std::shared_ptr<IsoTileInfo>,
                                           const IsoTile* = nullptr) override {
        return nullptr;
    }
    virtual std::shared_ptr<IsoTileView> makeTileViewFromModel(std::shared_ptr<IsoTile>, double /*zoom*/,
                                                               bool /*icon*/ = false) {
        return nullptr;
    }
    // The texture of the description's tile id from the asset loader.
    virtual std::shared_ptr<rt::Texture> getTileTextureAsset(const IsoTileInfo& info);

protected:
    std::shared_ptr<AbstractTileFactory> _next;
};

class IsoTileFactory : public AbstractTileFactory {
public:
    IsoTileFactory() = default;
    std::shared_ptr<IsoTile> getTileFromXml(const std::string& typeId,
                                            const pugi::xml_node& element) override {
        return _models.getTileFromXml(typeId, element);
    }
    pugi::xml_node getXmlFromTile(const IsoTile& tile, pugi::xml_node parent) override {
        return _models.getXmlFromTile(tile, parent);
    }
    std::shared_ptr<IsoTileInfo> getTileInfo(const std::string& typeId,
                                             const pugi::xml_node& element) override {
        return _models.getTileInfo(typeId, element);
    }
    std::shared_ptr<IsoTile> makeTileModel(int x, int z, std::shared_ptr<IsoTileInfo> info,
                                           const IsoTile* templateTile = nullptr) override {
        return _models.makeTileModel(x, z, std::move(info), templateTile);
    }
    std::shared_ptr<IsoTileView> makeTileViewFromModel(std::shared_ptr<IsoTile> tile, double zoom,
                                                       bool icon = false) override;

private:
    IsoTileModelFactory _models;
};

}  // namespace tarnwick::iso
