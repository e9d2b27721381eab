// Border pieces from the terrain: along every edge between placeable and non-placeable ground a
// border tile goes on the placeable cell, back edges (N, W) into one layer and front edges (S, E)
// into another. The caller empties the layers first.
#pragma once

#include <string>
#include <vector>

namespace tarnwick::iso {

class IsoLayer;

class BorderHelper {
public:
    void placeBorders(const std::vector<std::string>& borderIds, IsoLayer& back, IsoLayer& front,
                      const IsoLayer& terrain) const;
};

}  // namespace tarnwick::iso
