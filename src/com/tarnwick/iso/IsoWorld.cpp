/*
 * Holds the world's model: an ordered list of layers, each found by type id, and the set of owned
 * cells. Tiles go in through addTile, which routes them to the layer of their type and keeps
 * terrain and objects consistent. Borders are derived data, rebuilt from the terrain by
 * addTerrainBorders, so call it again after the terrain changes. Parsing starts from the
 * constructor's standard layers and replaces the terrain and object ones in place.
 */
#include "com/tarnwick/iso/IsoWorld.h"

#include "com/tarnwick/core/SingletonRegistry.h"
#include "com/tarnwick/iso/BorderHelper.h"
#include "com/tarnwick/iso/ITileModelFactory.h"
#include "com/tarnwick/iso/IsoTileLibrary.h"
#include "com/tarnwick/iso/IsoTileTypes.h"
#include "com/tarnwick/iso/IsoXml.h"

namespace tarnwick::iso {

// Can be changed at run time and is read at each one-argument addExpansion call; blocks already
// granted keep their size.
int IsoWorld::EXPANSION_SIZE = 4;

namespace {
// Registers a reset so that a changed block size returns to 4 with the other static state.
const bool registered = [] {
    core::SingletonRegistry::add("IsoWorld", [] { IsoWorld::EXPANSION_SIZE = 4; });
    return true;
}();
}  // namespace

// The order of this list is the drawing order, so moving an entry changes what covers what.
IsoWorld::IsoWorld(int width, int depth) : _width(width), _depth(depth) {
    for (auto t : {IsoTileTypes::TERRAIN, IsoTileTypes::BORDER, IsoTileTypes::TOP_BORDER,
                   IsoTileTypes::OBJECT, IsoTileTypes::OVERLAY})
        _layers.push_back(std::make_shared<IsoLayer>(std::string(t)));
}

std::shared_ptr<IsoWorld> IsoWorld::parse(const pugi::xml_node& element) {
    auto world = std::make_shared<IsoWorld>(xml::intAttr(element, "width"), xml::intAttr(element, "depth"));
    for (auto child : element.children("IsoLayer")) world->addLayer(IsoLayer::parse(child));
    return world;
}

pugi::xml_node IsoWorld::toXml(const IsoWorld& world, pugi::xml_node parent) {
    auto e = parent.append_child("IsoWorld");
    e.append_attribute("width") = world.width();
    e.append_attribute("depth") = world.depth();
    for (const auto& layer : world.layers())
        if (layer->typeId() != IsoTileTypes::BORDER) IsoLayer::toXml(*layer, e);
    return e;
}

// The block extends towards smaller x and z: corner (7, 7) with size 4 owns 4 to 7 on both axes.
// Overlapping blocks are harmless because the cells form a set, and a size of 0 or less adds
// nothing. Cells are not checked against the world's width and depth.
void IsoWorld::addExpansion(IsoCell corner, int size) {
    for (int i = 0; i < size; ++i)
        for (int j = 0; j < size; ++j) _owned.insert(cellKey(corner.x - i, corner.z - j));
}

bool IsoWorld::isOwned(int x, int z) const {
    return _owned.count(cellKey(x, z)) > 0;
}

// The description is looked up once, before any tile is made, so an unknown id throws with the
// terrain untouched. Tiles go straight to the layer, bypassing addTile and its removal of objects.
void IsoWorld::createUniformWorld(const std::string& tileId) {
    auto info = IsoTileLibrary::instance().getTileInfo(tileId);
    auto* terrain = getLayer(IsoTileTypes::TERRAIN);
    auto& factory = ITileModelFactory::current();
    for (int x = 0; x < _width; ++x)
        for (int z = 0; z < _depth; ++z) terrain->addTile(factory.makeTileModel(x, z, info));
}

// A terrain or object layer takes over the slot of the existing one, which preserves the drawing
// order; other types are appended. A raw pointer from getLayer to the replaced layer may dangle
// afterwards.
void IsoWorld::addLayer(std::shared_ptr<IsoLayer> layer) {
    if (layer->typeId() == IsoTileTypes::TERRAIN || layer->typeId() == IsoTileTypes::OBJECT) {
        for (auto& l : _layers)
            if (l->typeId() == layer->typeId()) {
                l = std::move(layer);
                return;
            }
    }
    _layers.push_back(std::move(layer));
}

void IsoWorld::addTile(std::shared_ptr<IsoTile> tile) {
    auto* layer = getLayer(tile->typeId());
    // A type without a layer gets a new one at the end of the list, so it draws above the existing
    // layers.
    if (!layer) {
        _layers.push_back(std::make_shared<IsoLayer>(tile->typeId()));
        layer = _layers.back().get();
    }
    layer->addTile(tile);
    if (tile->typeId() == IsoTileTypes::TERRAIN) {
        // New terrain clears the object on its cell unless the tile is an IsoTerrainTile with a
        // placement. IsoWorldView::addTileView applies the same rule to the views.
        auto* terrain = dynamic_cast<IsoTerrainTile*>(tile.get());
        if (!terrain || !terrain->placement()) removeObjectTile(*tile);
    }
}

// Unlike addTile, a missing layer is an error here.
void IsoWorld::removeTile(const IsoTile& tile) {
    auto* layer = getLayer(tile.typeId());
    if (!layer) throw std::invalid_argument(std::string(IsoLayer::NOT_FOUND));
    layer->removeTile(tile);
}

// The argument serves only for its coordinates, so a terrain tile can be passed; an empty cell is
// left as it is.
void IsoWorld::removeObjectTile(const IsoTile& at) {
    auto* objects = getLayer(IsoTileTypes::OBJECT);
    if (!objects) return;
    if (auto object = objects->getTileByCoords(at.x(), at.z())) objects->removeTile(*object);
}

void IsoWorld::addTerrainBorders(const std::vector<std::string>& borderIds) {
    auto* back = getLayer(IsoTileTypes::BORDER);
    auto* front = getLayer(IsoTileTypes::TOP_BORDER);
    auto* terrain = getLayer(IsoTileTypes::TERRAIN);
    // Checked before clearing, so the existing borders survive when one of the three layers is
    // missing.
    if (!back || !front || !terrain) return;
    back->clearTiles();
    front->clearTiles();
    BorderHelper().placeBorders(borderIds, *back, *front, *terrain);
}

// Returns the first match without ownership, or null; callers must check. Use getLayerShared to
// hold a layer beyond a possible addLayer.
IsoLayer* IsoWorld::getLayer(std::string_view typeId) const {
    for (const auto& l : _layers)
        if (l->typeId() == typeId) return l.get();
    return nullptr;
}

std::shared_ptr<IsoLayer> IsoWorld::getLayerShared(std::string_view typeId) const {
    for (const auto& l : _layers)
        if (l->typeId() == typeId) return l;
    return nullptr;
}

bool IsoWorld::hasObjectAt(int x, int z) const {
    auto* objects = getLayer(IsoTileTypes::OBJECT);
    if (!objects) return false;
    // The first object found on the cell settles the answer, and later ones are not consulted.
    for (const auto& t : objects->tiles())
        if (t->isOnCoordinate(x, z)) return !t->info()->belongsToSubgroup(IsoTileSubgroups::FLAIR);
    return false;
}

}  // namespace tarnwick::iso
