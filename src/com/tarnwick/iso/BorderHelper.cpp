/*
 * Walks the terrain once and compares each placeable cell with its four neighbours. Where an edge
 * is found, every border id yields up to two tiles on that cell, one per layer.
 */
#include "com/tarnwick/iso/BorderHelper.h"

#include "com/tarnwick/iso/ITileModelFactory.h"
#include "com/tarnwick/iso/IsoLayer.h"
#include "com/tarnwick/iso/IsoTileLibrary.h"

namespace tarnwick::iso {

void BorderHelper::placeBorders(const std::vector<std::string>& borderIds, IsoLayer& back, IsoLayer& front,
                                const IsoLayer& terrain) const {
    auto placeable = [](const IsoTile* t) {
        auto* g = dynamic_cast<const IsoTerrainTile*>(t);
        return g && g->placement();
    };
    auto& factory = ITileModelFactory::current();
    // The terrain's list is copied: the layers written may not be the terrain, but stay safe if so.
    auto tiles = terrain.tiles();
    for (const auto& t : tiles) {
        if (!placeable(t.get())) continue;
        // A missing neighbour is no edge, so the outer rim of the map gets no border.
        auto edge = [&](int dx, int dz) {
            auto n = terrain.getTileByCoords(t->x() + dx, t->z() + dz);
            return n && !placeable(n.get());
        };
        bool n = edge(0, -1), e = edge(1, 0), s = edge(0, 1), w = edge(-1, 0);
        for (const auto& id : borderIds) {
            auto info = IsoTileLibrary::instance().getTileInfo(id);
            // Flags run N, E, S, W. A cell with blocked ground to the north and east gets {true,
            // false, false, false} in back and {false, true, false, false} in front, for each id.
            auto make = [&](std::vector<bool> flags) {
                auto tile = factory.makeTileModel(t->x(), t->z(), info);
                if (auto* b = dynamic_cast<IsoBorderTile*>(tile.get())) b->borders() = std::move(flags);
                return tile;
            };
            if (n || w) back.addTile(make({n, false, false, w}));
            if (s || e) front.addTile(make({false, e, s, false}));
        }
    }
}

}  // namespace tarnwick::iso
