// Road pieces join up by themselves: a road view's frame is picked from the road views anchored on
// its four sides whose subgroup lists match its own, and its neighbours' frames are picked again.
#pragma once

#include <memory>
#include <vector>

namespace tarnwick::iso {

class IsoLayerView;
class IsoTileView;

class PathHelper {
public:
    static constexpr int N = 0, E = 1, S = 2, W = 3;

    PathHelper(std::shared_ptr<IsoTileView> view, IsoLayerView& objectLayer)
        : _view(std::move(view)), _layer(objectLayer) {}

    void updatePathStates();
    // The frames of the neighbours of the view this helper was made for (the argument is unused).
    void updateNeighboringPathStates(const std::shared_ptr<IsoTileView>& view = nullptr);
    void updatePathState(const std::shared_ptr<IsoTileView>& view);

    // The four side neighbours of a view that count as its road neighbours (empty where none).
    std::vector<std::shared_ptr<IsoTileView>> countingNeighbors(const IsoTileView& view) const;

private:
    std::shared_ptr<IsoTileView> _view;
    IsoLayerView& _layer;
};

}  // namespace tarnwick::iso
