/*
 * Keeps the views of one layer in three linked places: the display children, a list in depth order
 * after sorting, and an index by anchor cell. A view may be listed while its parent is something
 * else, so child operations first check the parent. addTileView joins a view to all three,
 * subscribes the listeners registered at that time and, with culling on, enters it in the world
 * view's cull buckets; removeTileView undoes this. Additions go to the end of the list, so
 * sortTilesByY has to run before list order means depth.
 */
#include "com/tarnwick/iso/IsoLayerView.h"

#include <algorithm>

#include "com/tarnwick/conf/PellSettings.h"
#include "com/tarnwick/iso/IsoTileView.h"
#include "com/tarnwick/iso/IsoWorldView.h"

namespace tarnwick::iso {

namespace {
int64_t keyOf(const IsoTileView& v) {
    return cellKey(v.model()->x(), v.model()->z());
}
}  // namespace

IsoLayerView::IsoLayerView(std::shared_ptr<IsoLayer> model, IsoWorldView* world)
    : _world(world), _model(std::move(model)) {}

rt::Rect IsoLayerView::cullArea(const IsoTileView& view) const {
    if (view.parent() == this) return view.getBounds(this);
    return view.getBounds(view.parent());
}

// Used when another view takes over the cell. The cell index is left untouched because addTileView
// overwrites the entry right afterwards.
void IsoLayerView::leave(const IsoTileView& view) {
    if (conf::PellSettings::cull && _world) _world->removeFromCullBucket(view);
    if (view.parent() == this) removeChild(const_cast<IsoTileView*>(&view));
    auto it =
        std::find_if(_tileViews.begin(), _tileViews.end(), [&](const auto& v) { return v.get() == &view; });
    if (it != _tileViews.end()) _tileViews.erase(it);
    _tileSubs.erase(&view);
}

void IsoLayerView::addTileView(const std::shared_ptr<IsoTileView>& view, int index) {
    // Taken out first, so that the index is counted among the other children. A negative index, or
    // one beyond their number, appends.
    if (view->parent() == this) removeChild(view.get());
    if (index < 0 || index > numChildren())
        addChild(view);
    else
        addChildAt(view, index);
    auto key = keyOf(*view);
    auto it = _coordIndex.find(key);
    // A view in the list is registered at its cell, which does not change while it is here.
    bool already = it != _coordIndex.end() && it->second == view;
    if (it != _coordIndex.end() && !already) {
        auto earlier = it->second;
        // The newcomer inherits the drawing position, overriding the requested index. With the
        // earlier view at 4 and the new one appended at 9, the new one moves to 4, the earlier
        // slides to 5 and is then removed.
        if (earlier->parent() == this) setChildIndex(view.get(), getChildIndex(earlier.get()));
        leave(*earlier);
    }
    if (!already) _tileViews.push_back(view);
    _coordIndex[key] = view;
    view->reloadTextures();
    for (const auto& [type, listener] : _listenerMap)
        _tileSubs[view.get()].push_back(view->addEventListener(type, listener));
    // Done last, when the view is a child of this layer, so the area is measured in layer space.
    if (conf::PellSettings::cull && _world) _world->addToCullBucket(view, cullArea(*view));
}

// Orders by depth, then y, then x, and full ties keep their former order. The children are then
// brought into line with the list.
void IsoLayerView::sortTilesByY() {
    std::stable_sort(_tileViews.begin(), _tileViews.end(), [](const auto& a, const auto& b) {
        float da = a->depthY(), db = b->depthY();
        if (da != db) return da < db;
        if (a->y() != b->y()) return a->y() < b->y();
        return a->x() < b->x();
    });
    // Equal counts are taken to mean that the children are exactly the listed views, so one sort
    // by rank is enough, and it is skipped if they already stand in order.
    if (static_cast<size_t>(numChildren()) == _tileViews.size()) {
        std::unordered_map<const rt::DisplayObject*, size_t> rank;
        for (size_t i = 0; i < _tileViews.size(); ++i) rank[_tileViews[i].get()] = i;
        bool ordered = true;
        for (int i = 0; i < numChildren() && ordered; ++i)
            ordered = rank[getChildAt(i).get()] == static_cast<size_t>(i);
        if (!ordered)
            sortChildren(
                [&](const rt::DisplayObject& a, const rt::DisplayObject& b) { return rank[&a] < rank[&b]; });
        return;
    }
    // Otherwise views are placed one by one from the back, with targets capped at the last child.
    // For a list A, B, C with B outside the layer and children C, A: C goes to min(2, 1) = 1, B is
    // skipped, and A already stands at 0.
    for (int i = static_cast<int>(_tileViews.size()) - 1; i >= 0; --i) {
        auto* v = _tileViews[static_cast<size_t>(i)].get();
        if (v->parent() != this) continue;
        int target = std::min(i, numChildren() - 1);
        if (getChildIndex(v) != target) setChildIndex(v, target);
    }
}

void IsoLayerView::removeTileView(const IsoTileView& view) {
    if (conf::PellSettings::cull && _world) _world->removeFromCullBucket(view);
    if (view.parent() == this) removeChild(const_cast<IsoTileView*>(&view));
    auto it =
        std::find_if(_tileViews.begin(), _tileViews.end(), [&](const auto& v) { return v.get() == &view; });
    if (it != _tileViews.end()) _tileViews.erase(it);
    // The key comes from the model's present cell, so remove the view before moving its model, or
    // the old entry stays behind. The identity check spares an entry that now belongs to another
    // view.
    auto idx = _coordIndex.find(keyOf(view));
    if (idx != _coordIndex.end() && idx->second.get() == &view) _coordIndex.erase(idx);
    _tileSubs.erase(&view);
}

void IsoLayerView::addTileListeners(const std::string& type, rt::Listener listener) {
    // Drops the former listener of this type from the views already here; overwriting the map
    // entry alone would leave them subscribed to it.
    removeTileListeners(type);
    _listenerMap[type] = std::move(listener);
}

void IsoLayerView::removeTileListeners(const std::string& type) {
    _listenerMap.erase(type);
    // Every tile's subscriptions are rebuilt from the listeners left.
    for (auto& [view, subs] : _tileSubs) subs.clear();
    for (const auto& v : _tileViews)
        for (const auto& [t, listener] : _listenerMap)
            _tileSubs[v.get()].push_back(v->addEventListener(t, listener));
}

// Always four entries, null where no view is anchored. On screen they run clockwise from the upper
// right: upper right, lower right, lower left, upper left.
std::vector<std::shared_ptr<IsoTileView>> IsoLayerView::getTileViewNeighbors(int x, int z) const {
    return {getTileViewByCoords(x, z - 1), getTileViewByCoords(x + 1, z), getTileViewByCoords(x, z + 1),
            getTileViewByCoords(x - 1, z)};
}

std::shared_ptr<IsoTileView> IsoLayerView::getTileViewByCoords(int x, int z) const {
    auto it = _coordIndex.find(cellKey(x, z));
    return it == _coordIndex.end() ? nullptr : it->second;
}

// Both ranges are inclusive and empty cells give null, so positions stay predictable: x 2..3 and z
// 5..6 yield (2,5), (2,6), (3,5), (3,6). A reversed range yields nothing.
std::vector<std::shared_ptr<IsoTileView>> IsoLayerView::getTileViewBlock(int x1, int x2, int z1,
                                                                         int z2) const {
    std::vector<std::shared_ptr<IsoTileView>> out;
    for (int x = x1; x <= x2; ++x)
        for (int z = z1; z <= z2; ++z) out.push_back(getTileViewByCoords(x, z));
    return out;
}

// Touches just the views listed now; one added later keeps its own setting.
void IsoLayerView::disableMouseInteraction() {
    for (const auto& v : _tileViews) v->setTouchable(false);
}
void IsoLayerView::enableMouseInteraction() {
    for (const auto& v : _tileViews) v->setTouchable(true);
}

void IsoLayerView::clearTiles() {
    // The local list keeps the views alive during teardown while the layer already answers as
    // empty. Their subscriptions go before the art is disposed of; the listener map stays, so
    // views added later are subscribed again.
    auto views = std::move(_tileViews);
    _tileViews.clear();
    _coordIndex.clear();
    _tileSubs.clear();
    for (const auto& v : views) {
        if (conf::PellSettings::cull && _world) _world->removeFromCullBucket(*v);
        v->disposeArt();
        if (v->parent() == this) removeChild(v.get());
    }
}

void IsoLayerView::startAnimations() {
    for (const auto& v : _tileViews) v->startAnimation();
}
void IsoLayerView::stopAnimations() {
    for (const auto& v : _tileViews) v->stopAnimation();
}
void IsoLayerView::reloadTextures() {
    for (const auto& v : _tileViews) v->reloadTextures();
}

// Answers the child index of the first view in list order whose y is greater, which relies on a
// sorted list. If there is none, it is the index of the last listed view, or the child count when
// that view is outside the layer.
int IsoLayerView::getClosestYIndex(float y) const {
    if (_tileViews.empty()) return numChildren();
    for (const auto& v : _tileViews)
        if (v->y() > y && v->parent() == this) return getChildIndex(v.get());
    const auto& last = _tileViews.back();
    return last->parent() == this ? getChildIndex(last.get()) : numChildren();
}

}  // namespace tarnwick::iso
