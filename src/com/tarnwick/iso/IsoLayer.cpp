/*
 * Keeps a layer's tile list and its cell index in step, and reads and writes the layer as XML
 * through the current tile model factory. Tiles enter by addTile, which replaces at an occupied
 * anchor, or by storeTile, which appends. When several listed tiles share an anchor, the index
 * names just one of them.
 */
#include "com/tarnwick/iso/IsoLayer.h"

#include <algorithm>
#include <stdexcept>

#include "com/tarnwick/iso/ITileModelFactory.h"

namespace tarnwick::iso {

// A missing id attribute gives an empty type id, not an error. Tiles are stored in document order,
// so of two at one cell both stay listed and the later one is indexed.
std::shared_ptr<IsoLayer> IsoLayer::parse(const pugi::xml_node& element) {
    auto layer = std::make_shared<IsoLayer>(element.attribute("id").as_string());
    auto& factory = ITileModelFactory::current();
    for (auto child : element.children("IsoTile"))
        layer->storeTile(factory.getTileFromXml(layer->typeId(), child));
    return layer;
}

pugi::xml_node IsoLayer::toXml(const IsoLayer& layer, pugi::xml_node parent) {
    auto e = parent.append_child("IsoLayer");
    e.append_attribute("id") = layer.typeId().c_str();
    auto& factory = ITileModelFactory::current();
    for (const auto& t : layer.tiles()) factory.getXmlFromTile(*t, e);
    return e;
}

// The replacement takes the old tile's place in the list, so the order of the others is kept. The
// search is linear in the number of tiles.
void IsoLayer::addTile(std::shared_ptr<IsoTile> tile) {
    for (auto& t : _tiles) {
        if (t->x() == tile->x() && t->z() == tile->z()) {
            t = tile;
            _index[cellKey(tile->x(), tile->z())] = std::move(tile);
            return;
        }
    }
    storeTile(std::move(tile));
}

void IsoLayer::storeTile(std::shared_ptr<IsoTile> tile) {
    // The index takes its copy first; the move on the next line leaves the pointer empty.
    _index[cellKey(tile->x(), tile->z())] = tile;
    _tiles.push_back(std::move(tile));
}

// Matches by identity, not by cell. The tile's coordinates are read after the list and the index
// have let go of it, so the caller must hold its own reference, and the coordinates must still be
// those it was stored under.
void IsoLayer::removeTile(const IsoTile& tile) {
    auto it = std::find_if(_tiles.begin(), _tiles.end(), [&](const auto& t) { return t.get() == &tile; });
    if (it == _tiles.end()) throw std::invalid_argument(std::string(NOT_FOUND));
    _tiles.erase(it);
    auto key = cellKey(tile.x(), tile.z());
    auto idx = _index.find(key);
    // A tile hidden by a later one at its cell is not the indexed one, and removing it leaves the
    // entry alone.
    if (idx != _index.end() && idx->second.get() == &tile) {
        _index.erase(idx);
        // A parsed layer may hold a second tile at the same cell; it takes the cell again.
        for (auto r = _tiles.rbegin(); r != _tiles.rend(); ++r)
            if ((*r)->x() == tile.x() && (*r)->z() == tile.z()) {
                _index[key] = *r;
                break;
            }
    }
}

std::shared_ptr<IsoTile> IsoLayer::getTileByCoords(int x, int z) const {
    auto it = _index.find(cellKey(x, z));
    return it == _index.end() ? nullptr : it->second;
}

void IsoLayer::clearTiles() {
    _tiles.clear();
    _index.clear();
}

}  // namespace tarnwick::iso
