/*
 * Sits at the front of a chain of tile factories: town objects are handled here, other tiles go on
 * to _next. The object type decides the route, and the reading, writing, model and view functions
 * each test it for themselves. A model comes first, from XML or from makeTileModel; a view is then
 * built around it and positioned by placeView. The construction movie stands outside this chain,
 * since static functions derive it from the footprint alone.
 */
#include "qlm/iso/QLMIsoTileFactory.h"

#include <algorithm>
#include <chrono>

#include "com/tarnwick/iso/IsoConfig.h"
#include "com/tarnwick/iso/IsoTileLibrary.h"
#include "com/tarnwick/iso/IsoTileTypes.h"
#include "com/tarnwick/iso/IsoTileView.h"
#include "com/tarnwick/iso/TileAssetProvider.h"
#include "qlm/iso/QLMIsoObjectTile.h"
#include "qlm/iso/QLMIsoObjectTileInfo.h"
#include "qlm/iso/QLMIsoObjectTileView.h"
#include "qlm/iso/QLMIsoTileSubgroups.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/TextureAtlas.h"

namespace qlm::iso {

using tarnwick::iso::IsoTile;
using tarnwick::iso::IsoTileInfo;
using tarnwick::iso::IsoTileTypes;
using tarnwick::iso::IsoTileView;

// Whatever replaces this must be callable: makeTileModel calls it untested, and an empty
// std::function throws.
std::function<double()> QLMIsoTileFactory::Now = [] {
    using namespace std::chrono;
    return static_cast<double>(duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count());
};

// A null next is replaced by the engine's plain factory, which is why the other methods can
// forward to _next without checking it.
QLMIsoTileFactory::QLMIsoTileFactory(std::shared_ptr<tarnwick::iso::AbstractTileFactory> next)
    : AbstractTileFactory(next ? std::move(next) : std::make_shared<tarnwick::iso::IsoTileFactory>()) {}

bool QLMIsoTileFactory::isObject(const IsoTile& tile) {
    return tile.info() && tile.info()->typeId() == IsoTileTypes::OBJECT;
}

std::shared_ptr<IsoTile> QLMIsoTileFactory::getTileFromXml(const std::string& typeId,
                                                           const pugi::xml_node& element) {
    auto& library = tarnwick::iso::IsoTileLibrary::instance();
    std::string id = element.attribute("id").as_string();
    // The catalogue entry behind the element's id picks the route, not the typeId argument. Asking
    // hasTileInfo first sends an id the library lacks to the next factory instead of looking it
    // up.
    if (library.hasTileInfo(id) && library.getTileInfo(id)->typeId() == IsoTileTypes::OBJECT)
        return QLMIsoObjectTile::parse(element);
    return _next->getTileFromXml(typeId, element);
}

pugi::xml_node QLMIsoTileFactory::getXmlFromTile(const IsoTile& tile, pugi::xml_node parent) {
    if (auto* object = dynamic_cast<const QLMIsoObjectTile*>(&tile); object && isObject(tile))
        return QLMIsoObjectTile::toXml(*object, parent);
    return _next->getXmlFromTile(tile, parent);
}

std::shared_ptr<IsoTileInfo> QLMIsoTileFactory::getTileInfo(const std::string& typeId,
                                                            const pugi::xml_node& element) {
    if (typeId == IsoTileTypes::OBJECT) return QLMIsoObjectTileInfo::Parse(typeId, element);
    return _next->getTileInfo(typeId, element);
}

std::shared_ptr<IsoTile> QLMIsoTileFactory::makeTileModel(int x, int z, std::shared_ptr<IsoTileInfo> info,
                                                          const IsoTile* templateTile) {
    if (!info || info->typeId() != IsoTileTypes::OBJECT)
        return _next->makeTileModel(x, z, std::move(info), templateTile);
    // Stays empty for objects outside these two subgroups, and also when the template is not a
    // QLMIsoObjectTile. A template's time is copied even if empty, so remaking a tile never
    // restarts its age.
    std::optional<rt::Date> created;
    if (info->belongsToSubgroup(QLMIsoTileSubgroups::BEACON) ||
        info->belongsToSubgroup(QLMIsoTileSubgroups::ATTRACTION)) {
        if (!templateTile)
            created = rt::Date{Now()};
        else if (auto* object = dynamic_cast<const QLMIsoObjectTile*>(templateTile))
            created = object->timeCreated;
    }
    bool flipped = templateTile && templateTile->flipped();
    return std::make_shared<QLMIsoObjectTile>(x, z, std::move(info), flipped, created, true);
}

// Isometric projection: a step in x moves half a tile right and half a tile down, a step in z half
// left and half down. Cell (3, 1) lands at 2 half widths across and 4 half heights down.
void QLMIsoTileFactory::placeView(IsoTileView& view, const IsoTile& tile) {
    auto& c = tarnwick::iso::IsoConfig::instance();
    double hw = c.tileWidth() / 2.0, hh = c.tileHeight() / 2.0;
    view.setPosition(static_cast<float>((tile.x() - tile.z()) * hw),
                     static_cast<float>((tile.x() + tile.z()) * hh));
}

std::shared_ptr<IsoTileView> QLMIsoTileFactory::makeTileViewFromModel(std::shared_ptr<IsoTile> tile,
                                                                      double zoom, bool inStore) {
    // The cast makes a second pointer and leaves tile intact, so the fallback can still move it
    // on. A null tile also ends up there.
    auto object = std::dynamic_pointer_cast<QLMIsoObjectTile>(tile);
    if (!object || !isObject(*object)) return _next->makeTileViewFromModel(std::move(tile), zoom, inStore);
    auto view = std::make_shared<QLMIsoObjectTileView>(object);
    placeView(*view, *object);
    return view;
}

std::shared_ptr<IsoTileView> MobileQLMIsoTileFactory::makeTileViewFromModel(std::shared_ptr<IsoTile> tile,
                                                                            double zoom, bool inStore) {
    auto object = std::dynamic_pointer_cast<QLMIsoObjectTile>(tile);
    if (!object || !isObject(*object)) return _next->makeTileViewFromModel(std::move(tile), zoom, inStore);
    auto view = std::make_shared<MobileQLMIsoObjectTileView>(object, inStore);
    placeView(*view, *object);
    return view;
}

std::string QLMIsoTileFactory::buildAssetName(int width, int depth) {
    // Sorting the sides lets both orientations share one name, and sides above 3 use the size 3
    // art: 4 by 2 and 2 by 4 both give Const2x3.
    int small = std::min({width, depth, 3}), large = std::min(std::max(width, depth), 3);
    return "Const" + std::to_string(small) + "x" + std::to_string(large);
}

std::shared_ptr<rt::MovieClip> QLMIsoTileFactory::getBuildAsset(int width, int depth) {
    std::string name = buildAssetName(width, depth);
    std::vector<std::shared_ptr<rt::Texture>> frames;
    if (auto atlas = tarnwick::iso::TileAssetProvider::instance().getAsset(name))
        frames = atlas->getTextures(name);
    if (frames.empty()) return nullptr;
    auto movie = std::make_shared<rt::MovieClip>(std::move(frames));
    // The shared art is drawn for the orientation that is not wider than deep; a 2 by 1 footprint
    // shows Const1x2 with its x scale negated.
    if (width > depth) movie->setScaleX(-movie->scaleX());
    return movie;
}

}  // namespace qlm::iso
