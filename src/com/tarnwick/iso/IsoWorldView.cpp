/*
 * Shows a world as a stack of layer views and hides what lies outside the visible area. Display
 * objects are filed by the corners of their rectangle in a sparse grid of buckets, through
 * addToCullBucket. As the world scrolls, localCull compares the new window of buckets with the
 * last one and switches only the strips that differ. In contrast, fullCull tests the children of
 * the layers directly and records the window from which the next localCull continues. An object
 * that moves must be filed again, because its buckets are not updated by themselves.
 */
#include "com/tarnwick/iso/IsoWorldView.h"

#include <algorithm>
#include <tuple>

#include "com/tarnwick/iso/IsoLayerView.h"
#include "com/tarnwick/iso/IsoTileView.h"
#include "com/tarnwick/iso/IsoZoomController.h"

namespace tarnwick::iso {

IsoWorldView::IsoWorldView(std::shared_ptr<IsoWorld> model) : _model(std::move(model)) {}

IsoWorldView::~IsoWorldView() = default;

// The layer goes into the list used for lookup by type and also becomes a display child, so the
// order of these calls sets the drawing order.
void IsoWorldView::addLayerView(const std::shared_ptr<IsoLayerView>& layerView) {
    _layerViews.push_back(layerView);
    addChild(layerView);
}

// The caller picks the layer view, which should be the one for the tile's type. Passing false for
// sort leaves the objects unsorted, so the caller must then sort the layer itself.
void IsoWorldView::addTileView(const std::shared_ptr<IsoTileView>& view, IsoLayerView& layerView, bool sort) {
    layerView.addTileView(view);
    const auto& tile = *view->model();
    if (tile.typeId() == IsoTileTypes::TERRAIN) {
        // Matches IsoWorld::addTile: terrain without a placement removes the object view on its
        // cell, so that model and view agree.
        auto* terrain = dynamic_cast<const IsoTerrainTile*>(&tile);
        if (!terrain || !terrain->placement()) removeObjectTileView(tile);
    }
    if (tile.typeId() == IsoTileTypes::OBJECT && sort) layerView.sortTilesByY();
}

void IsoWorldView::removeObjectTileView(const IsoTile& tile) {
    auto* objects = getLayerView(IsoTileTypes::OBJECT);
    if (!objects) return;
    if (auto v = objects->getTileViewByCoords(tile.x(), tile.z())) objects->removeTileView(*v);
}

IsoLayerView* IsoWorldView::getLayerView(std::string_view typeId) const {
    for (const auto& l : _layerViews)
        if (l->model()->typeId() == typeId) return l.get();
    return nullptr;
}

void IsoWorldView::addToCullBucket(const std::shared_ptr<rt::DisplayObject>& object,
                                   std::optional<rt::Rect> area) {
    if (!object) return;
    // Filing again replaces the earlier entry, so an object is listed at one set of corners only.
    removeFromCullBucket(*object);
    // Without an area the bounds are taken in the parent's space, so a given area must use that
    // space too.
    rt::Rect r = area ? *area : object->getBounds(object->parent());
    std::array<IsoBucketIndex, 4> corners{bucketOf(r.x, r.y), bucketOf(r.right(), r.bottom()),
                                          bucketOf(r.right(), r.y), bucketOf(r.x, r.bottom())};
    // Weak references let a removed view be destroyed while still listed; expired ones are skipped
    // when visibility changes. An object that fits inside one bucket appears in all four of its
    // lists.
    std::weak_ptr<rt::DisplayObject> weak = object;
    _cullBuckets[corners[0].column][corners[0].row].tl.push_back(weak);
    _cullBuckets[corners[1].column][corners[1].row].br.push_back(weak);
    _cullBuckets[corners[2].column][corners[2].row].tr.push_back(weak);
    _cullBuckets[corners[3].column][corners[3].row].bl.push_back(weak);
    _entries[object.get()] = corners;
}

// Uses the corners remembered at filing time, not the current bounds, since the object may have
// moved since. Expired references met in the same lists are dropped along the way. An object that
// was never filed is ignored.
void IsoWorldView::removeFromCullBucket(const rt::DisplayObject& object) {
    auto it = _entries.find(&object);
    if (it == _entries.end()) return;
    auto drop = [&](std::vector<std::weak_ptr<rt::DisplayObject>>& list) {
        list.erase(std::remove_if(list.begin(), list.end(),
                                  [&](const auto& w) {
                                      auto p = w.lock();
                                      return !p || p.get() == &object;
                                  }),
                   list.end());
    };
    const auto& c = it->second;
    drop(_cullBuckets[c[0].column][c[0].row].tl);
    drop(_cullBuckets[c[1].column][c[1].row].br);
    drop(_cullBuckets[c[2].column][c[2].row].tr);
    drop(_cullBuckets[c[3].column][c[3].row].bl);
    // Must come last, because c refers into this entry.
    _entries.erase(it);
}

// Searches with find rather than the index operator, which would create empty buckets; null means
// nothing was ever filed there.
const IsoCullingBucket* IsoWorldView::bucket(IsoBucketIndex index) const {
    auto col = _cullBuckets.find(index.column);
    if (col == _cullBuckets.end()) return nullptr;
    auto row = col->second.find(index.row);
    return row == col->second.end() ? nullptr : &row->second;
}

// Both ranges include their ends. Iterating from lower_bound visits only buckets that exist, so a
// wide range over empty land costs little. The direction names the side of the objects that is
// looked up: LEFT takes those whose left corners lie in the range.
void IsoWorldView::changeVisibilityRange(int c0, int c1, int r0, int r1, DirectionEnum direction,
                                         bool visible) {
    auto set = [visible](std::vector<std::weak_ptr<rt::DisplayObject>>& list) {
        for (const auto& w : list)
            if (auto p = w.lock()) p->setVisible(visible);
    };
    for (auto col = _cullBuckets.lower_bound(c0); col != _cullBuckets.end() && col->first <= c1; ++col) {
        for (auto row = col->second.lower_bound(r0); row != col->second.end() && row->first <= r1; ++row) {
            auto& b = row->second;
            switch (direction) {
                case DirectionEnum::LEFT:
                    set(b.tl), set(b.bl);
                    break;
                case DirectionEnum::RIGHT:
                    set(b.tr), set(b.br);
                    break;
                case DirectionEnum::UP:
                    set(b.tr), set(b.tl);
                    break;
                case DirectionEnum::DOWN:
                    set(b.br), set(b.bl);
                    break;
            }
        }
    }
}

std::pair<IsoBucketIndex, IsoBucketIndex> IsoWorldView::window(double W, double H) const {
    double z = IsoZoomController::instance().currentZoom();
    const double B = BUCKET_SIZE;
    // The position is negated because scrolling right moves the world left. At zoom 1 with x at
    // -2.5 buckets and a view 4 buckets wide, sx is 2 - 1 = 1 and nx is 4 + 2 = 6, giving columns
    // 1 to 7 for a visible span of 2.5 to 6.5.
    int sx = static_cast<int>(-x() / B / z) - 1, sy = static_cast<int>(-y() / B / z) - 1;
    int nx = static_cast<int>(W / B / z) + 2, ny = static_cast<int>(H / B / z) + 2;
    return {{sx, sy}, {sx + nx, sy + ny}};
}

// Updates visibility from the difference between the last window and the new one. Strips being
// shown span the new window on the other axis, and strips being hidden span the old one.
void IsoWorldView::localCull(double W, double H) {
    auto [first, last] = window(W, H);
    int sx = first.column, sy = first.row, nx = last.column - sx, ny = last.row - sy;
    int lx = _lastBucket.column, ly = _lastBucket.row, ex = _lastMaxBucket.column, ey = _lastMaxBucket.row;
    // If the columns go from 1 to 7 to 2 to 8, this shows objects whose left corners are in
    // columns 7 to 8. The matching hide step takes those whose right corners are in 1 to 2, so a
    // wide object reaching further right stays visible.
    if (sx + nx > ex) changeVisibilityRange(ex, sx + nx, sy, sy + ny, DirectionEnum::LEFT, true);
    if (sx < lx) changeVisibilityRange(sx, lx, sy, sy + ny, DirectionEnum::RIGHT, true);
    if (sy + ny > ey) changeVisibilityRange(sx, sx + nx, ey, sy + ny, DirectionEnum::UP, true);
    if (sy < ly) changeVisibilityRange(sx, sx + nx, sy, ly, DirectionEnum::DOWN, true);
    if (sx > lx) changeVisibilityRange(lx, sx, ly, ey, DirectionEnum::RIGHT, false);
    if (sx + nx < ex) changeVisibilityRange(sx + nx, ex, ly, ey, DirectionEnum::LEFT, false);
    if (sy > ly) changeVisibilityRange(lx, ex, ly, sy, DirectionEnum::DOWN, false);
    if (sy + ny < ey) changeVisibilityRange(lx, ex, sy + ny, ey, DirectionEnum::UP, false);
    _lastBucket = {sx, sy};
    _lastMaxBucket = {sx + nx, sy + ny};
}

// Needs no earlier window and also covers children that were never filed in a bucket, at the cost
// of visiting every child of each layer.
void IsoWorldView::fullCull(double W, double H) {
    double z = IsoZoomController::instance().currentZoom();
    float m = static_cast<float>(BUCKET_SIZE * z);
    for (const auto& layer : _layerViews) {
        for (const auto& child : layer->children()) {
            rt::Rect b = child->getBounds(layer.get());
            rt::Point tl = layer->localToGlobal({b.x, b.y}),
                      br = layer->localToGlobal({b.right(), b.bottom()});
            // Corners are compared on the stage with a margin of one bucket at the current zoom.
            // In a view 800 wide, a child whose left edge is at 900 is hidden only if the margin
            // is below 100.
            bool hidden = br.x + m < 0 || br.y + m < 0 || tl.x - m > W || tl.y - m > H;
            child->setVisible(!hidden);
        }
    }
    // The next local cull starts from the window that this one decided for, so that it only
    // touches the strips that enter or leave it.
    std::tie(_lastBucket, _lastMaxBucket) = window(W, H);
}

// Returns the first view whose tile covers the cell, or null when there is none or no object layer
// exists.
std::shared_ptr<IsoTileView> IsoWorldView::getObjectAt(int x, int z) const {
    auto* objects = getLayerView(IsoTileTypes::OBJECT);
    if (!objects) return nullptr;
    for (const auto& v : objects->tileViews())
        if (v->model()->isOnCoordinate(x, z)) return v;
    return nullptr;
}

void IsoWorldView::startAnimations() {
    for (const auto& l : _layerViews) l->startAnimations();
}
void IsoWorldView::stopAnimations() {
    for (const auto& l : _layerViews) l->stopAnimations();
}
void IsoWorldView::reloadTextures() {
    for (const auto& l : _layerViews) l->reloadTextures();
}

}  // namespace tarnwick::iso
