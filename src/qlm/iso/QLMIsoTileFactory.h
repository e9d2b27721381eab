// The town's tile factory: makes, reads and writes town objects ("object" type) and passes every
// other kind of tile to the next factory (the engine's plain one). The touch build's factory makes
// the touch form of the object view, which has a still store form.
#pragma once

#include <functional>
#include <memory>

#include "com/tarnwick/iso/TileFactory.h"

namespace rt {
class MovieClip;
}

namespace qlm::iso {

class QLMIsoTileFactory : public tarnwick::iso::AbstractTileFactory {
public:
    explicit QLMIsoTileFactory(std::shared_ptr<tarnwick::iso::AbstractTileFactory> next);

    // Where a new beacon's or attraction's creation time comes from, in ms since 1970 (the wall
    // clock by default; tests set their own).
    static std::function<double()> Now;

    std::shared_ptr<tarnwick::iso::IsoTile> getTileFromXml(const std::string& typeId,
                                                           const pugi::xml_node& element) override;
    pugi::xml_node getXmlFromTile(const tarnwick::iso::IsoTile& tile, pugi::xml_node parent) override;
    std::shared_ptr<tarnwick::iso::IsoTileInfo> getTileInfo(const std::string& typeId,
                                                            const pugi::xml_node& element) override;
    // Objects take the flip of the template; beacons and attractions take its creation time, or
    // now when there is no template.
    std::shared_ptr<tarnwick::iso::IsoTile> makeTileModel(
        int x, int z, std::shared_ptr<tarnwick::iso::IsoTileInfo> info,
        const tarnwick::iso::IsoTile* templateTile = nullptr) override;
    // Objects: a view at the cell's position in layer space, unscaled, whatever the zoom.
    std::shared_ptr<tarnwick::iso::IsoTileView> makeTileViewFromModel(
        std::shared_ptr<tarnwick::iso::IsoTile> tile, double zoom, bool inStore = false) override;

    // The construction-site movie of a footprint: "Const" + min(w, d, 3) + "x" + min(max(w, d), 3),
    // mirrored when wider than deep. Its frames are every texture of that name in the tile atlas;
    // none when the atlas has no such texture.
    static std::shared_ptr<rt::MovieClip> getBuildAsset(int width, int depth);
    static std::string buildAssetName(int width, int depth);

protected:
    static bool isObject(const tarnwick::iso::IsoTile& tile);
    static void placeView(tarnwick::iso::IsoTileView& view, const tarnwick::iso::IsoTile& tile);
};

class MobileQLMIsoTileFactory : public QLMIsoTileFactory {
public:
    using QLMIsoTileFactory::QLMIsoTileFactory;
    std::shared_ptr<tarnwick::iso::IsoTileView> makeTileViewFromModel(
        std::shared_ptr<tarnwick::iso::IsoTile> tile, double zoom, bool inStore = false) override;
};

}  // namespace qlm::iso
