// The view of one layer: its tile views indexed by anchor cell and kept in depth order (after a
// sort the back first), among whatever other display objects callers put into it (the placement
// ghost, effects). While culling is on, tile views enter the world view's culling buckets with the
// rectangle of their art in layer space, and leave them when they leave the layer.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "com/tarnwick/iso/IsoLayer.h"
#include "runtime/display/Sprite.h"
#include "runtime/events/EventDispatcher.h"

namespace tarnwick::iso {

class IsoTileView;
class IsoWorldView;

class IsoLayerView : public rt::Sprite {
public:
    IsoLayerView(std::shared_ptr<IsoLayer> model, IsoWorldView* world);

    // Adds the view on top (or at `index`); a view already registered at its cell leaves the layer
    // (not disposed) and the new one takes its drawing place.
    void addTileView(const std::shared_ptr<IsoTileView>& view, int index = -1);
    void sortTilesByY();
    void removeTileView(const IsoTileView& view);
    void addTileListeners(const std::string& type, rt::Listener listener);
    void removeTileListeners(const std::string& type);
    // N, E, S, W; an empty entry where a cell has no view.
    std::vector<std::shared_ptr<IsoTileView>> getTileViewNeighbors(int x, int z) const;
    std::shared_ptr<IsoTileView> getTileViewByCoords(int x, int z) const;
    std::vector<std::shared_ptr<IsoTileView>> getTileViewBlock(int x1, int x2, int z1, int z2) const;
    void disableMouseInteraction();
    void enableMouseInteraction();
    void clearTiles();
    void startAnimations();
    void stopAnimations();
    void reloadTextures();
    // The child index of the first view (in depth order) standing below y; the index of the last
    // view when none does; the number of children for a layer without tile views.
    int getClosestYIndex(float y) const;

    const std::shared_ptr<IsoLayer>& model() const { return _model; }
    const std::vector<std::shared_ptr<IsoTileView>>& tileViews() const { return _tileViews; }

    // The rectangle a tile view is culled by, in layer space.
    rt::Rect cullArea(const IsoTileView& view) const;

private:
    void leave(const IsoTileView& view);

    IsoWorldView* _world;
    std::shared_ptr<IsoLayer> _model;
    std::vector<std::shared_ptr<IsoTileView>> _tileViews;
    std::unordered_map<int64_t, std::shared_ptr<IsoTileView>> _coordIndex;
    std::unordered_map<std::string, rt::Listener> _listenerMap;
    std::unordered_map<const IsoTileView*, std::vector<rt::Subscription>> _tileSubs;
};

}  // namespace tarnwick::iso
