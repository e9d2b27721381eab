/*
 * Looks up tile textures by tile id and builds tile views placed on the isometric diamond, sized
 * by the configured tile width and height.
 */
#include "com/tarnwick/iso/TileFactory.h"

#include "com/tarnwick/iso/IsoConfig.h"
#include "com/tarnwick/iso/IsoTileView.h"
#include "com/tarnwick/loading/GlobalLoader.h"

namespace tarnwick::iso {

std::shared_ptr<rt::Texture> AbstractTileFactory::getTileTextureAsset(const IsoTileInfo& info) {
    return loading::GlobalLoader::instance().getTexture(info.tileId());
}

std::shared_ptr<IsoTileView> IsoTileFactory::makeTileViewFromModel(std::shared_ptr<IsoTile> tile, double zoom,
                                                                   bool) {
    auto& c = IsoConfig::instance();
    double hw = c.tileWidth() / 2.0 * zoom, hh = c.tileHeight() / 2.0 * zoom;
    auto view = std::make_shared<IsoTileView>(tile);
    // x grows to the lower right and z to the lower left: cell (3, 1) stands at (2 * hw, 4 * hh).
    view->setPosition(static_cast<float>(tile->x() * hw - tile->z() * hw),
                      static_cast<float>(tile->x() * hh + tile->z() * hh));
    view->setScale(static_cast<float>(zoom));
    return view;
}

}  // namespace tarnwick::iso
