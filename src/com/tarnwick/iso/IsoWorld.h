// A world: fixed width and depth, layers in drawing order (a new world has "terrain", "border",
// "topBorder", "object", "overlay"), and owned land that grows by square blocks of EXPANSION_SIZE
// cells whose corner with the largest x and z is the point given.
#pragma once

#include <pugixml.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "com/tarnwick/iso/IsoLayer.h"

namespace tarnwick::iso {

struct IsoCell {
    int x = 0, z = 0;
    bool operator==(const IsoCell&) const = default;
};

// Two corners of a rectangle of cells, both inside it.
struct IsoRectangle {
    IsoCell startPoint, endPoint;
};

class IsoWorld {
public:
    static int EXPANSION_SIZE;

    IsoWorld(int width, int depth);

    static std::shared_ptr<IsoWorld> parse(const pugi::xml_node& element);
    // Appends the world's element to `parent`; border layers are not written.
    static pugi::xml_node toXml(const IsoWorld& world, pugi::xml_node parent);

    void addExpansion(IsoCell corner) { addExpansion(corner, EXPANSION_SIZE); }
    // A block of another side (the local server's land plots).
    void addExpansion(IsoCell corner, int size);
    bool isOwned(int x, int z) const;
    void createUniformWorld(const std::string& tileId);
    void addLayer(std::shared_ptr<IsoLayer> layer);
    void addTile(std::shared_ptr<IsoTile> tile);
    void removeTile(const IsoTile& tile);
    void removeObjectTile(const IsoTile& at);
    // Rebuilds the border pieces from the terrain: the border layer and "topBorder" are emptied and
    // refilled (back edges into the border layer, front edges into "topBorder"); objects stay.
    void addTerrainBorders(const std::vector<std::string>& borderIds);
    IsoLayer* getLayer(std::string_view typeId) const;
    std::shared_ptr<IsoLayer> getLayerShared(std::string_view typeId) const;
    // True when the first object covering the cell is no flair.
    bool hasObjectAt(int x, int z) const;

    int width() const { return _width; }
    int depth() const { return _depth; }
    std::vector<std::shared_ptr<IsoLayer>>& layers() { return _layers; }
    const std::vector<std::shared_ptr<IsoLayer>>& layers() const { return _layers; }

private:
    int _width, _depth;
    std::vector<std::shared_ptr<IsoLayer>> _layers;
    std::unordered_set<int64_t> _owned;
};

}  // namespace tarnwick::iso
