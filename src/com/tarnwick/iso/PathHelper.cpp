/*
 * Chooses the frame of a road view from which of its four sides hold a matching road.
 * updatePathStates handles the helper's own view first and then each counting neighbour, since a
 * road placed beside them can change their shape too. Both steps use countingNeighbors, whose
 * result is indexed by N, E, S and W. The helper keeps a reference to the layer view, which must
 * outlive it.
 */
#include "com/tarnwick/iso/PathHelper.h"

#include <algorithm>
#include <cmath>

#include "com/tarnwick/iso/IsoLayerView.h"
#include "com/tarnwick/iso/IsoTileTypes.h"
#include "com/tarnwick/iso/IsoTileView.h"

namespace tarnwick::iso {

namespace {
bool isRoad(const IsoTileInfo& info) {
    return info.belongsToSubgroup(IsoTileSubgroups::PATH) ||
           info.belongsToSubgroup(IsoTileSubgroups::INTERPATH);
}
// The order of the subgroups does not matter: equal list sizes plus every one of mine found in the
// other.
bool sameKind(const IsoTileInfo& mine, const IsoTileInfo& other) {
    if (mine.subgroups().size() != other.subgroups().size()) return false;
    return std::all_of(mine.subgroups().begin(), mine.subgroups().end(),
                       [&](const auto& s) { return other.belongsToSubgroup(s); });
}
}  // namespace

std::vector<std::shared_ptr<IsoTileView>> PathHelper::countingNeighbors(const IsoTileView& view) const {
    auto neighbours = _layer.getTileViewNeighbors(view.model()->x(), view.model()->z());
    // Rejected neighbours are emptied in place, not erased, because callers read the side from the
    // index.
    for (auto& n : neighbours)
        if (n && (!isRoad(*n->model()->info()) || !sameKind(*view.model()->info(), *n->model()->info())))
            n.reset();
    return neighbours;
}

void PathHelper::updatePathStates() {
    if (!_view) return;
    _view->stopAnimation();
    updatePathState(_view);
    updateNeighboringPathStates(_view);
}

void PathHelper::updateNeighboringPathStates(const std::shared_ptr<IsoTileView>&) {
    if (!_view) return;
    for (const auto& n : countingNeighbors(*_view))
        if (n) updatePathState(n);
}

void PathHelper::updatePathState(const std::shared_ptr<IsoTileView>& view) {
    // A view with INTERPATH among its subgroups keeps the frame it has, as does one without a
    // container.
    if (!view || view->model()->info()->belongsToSubgroup(IsoTileSubgroups::INTERPATH) || !view->container())
        return;
    auto n = countingNeighbors(*view);
    bool has[4] = {n[N] != nullptr, n[E] != nullptr, n[S] != nullptr, n[W] != nullptr};
    int count = has[N] + has[E] + has[S] + has[W];
    auto& c = *view->container();
    // Removes any horizontal mirroring; the frames are chosen by direction, and a mirrored
    // container would swap their sides.
    c.setScaleX(std::abs(c.scaleX()));
    // Stays in force when all four sides are joined, as no branch below handles a count of 4.
    int frame = IsoPathStates::CROSS;
    if (count == 3) {
        // With three neighbours the T is named for the side opposite the gap: nothing to the north
        // gives T_S.
        frame = !has[N]   ? IsoPathStates::T_S
                : !has[E] ? IsoPathStates::T_W
                : !has[S] ? IsoPathStates::T_N
                          : IsoPathStates::T_E;
    } else if (count == 2) {
        // Opposite sides are tested first, then the corners; of the six possible pairs only north
        // with west is left for the last branch.
        if (has[N] && has[S])
            frame = IsoPathStates::STRAIGHT_NS;
        else if (has[E] && has[W])
            frame = IsoPathStates::STRAIGHT_WE;
        else if (has[N] && has[E])
            frame = IsoPathStates::TURN_NE;
        else if (has[E] && has[S])
            frame = IsoPathStates::TURN_SE;
        else if (has[S] && has[W])
            frame = IsoPathStates::TURN_SW;
        else
            frame = IsoPathStates::TURN_NW;
    } else if (count == 1) {
        frame = has[N]   ? IsoPathStates::END_S
                : has[E] ? IsoPathStates::END_E
                : has[S] ? IsoPathStates::END_N
                         : IsoPathStates::END_W;
    } else if (count == 0) {
        view->setCurrentFrame(IsoPathStates::STAND_ALONE);
        // Reading the frame back shows whether the view accepted STAND_ALONE; if it did not, the
        // lone piece is drawn as a crossing.
        if (view->currentFrame() == IsoPathStates::STAND_ALONE) return;
        frame = IsoPathStates::CROSS;
    }
    view->setCurrentFrame(frame);
}

}  // namespace tarnwick::iso
