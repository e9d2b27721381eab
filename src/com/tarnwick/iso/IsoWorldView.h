// The drawn world: one layer view per layer of the model in drawing order, and the culling buckets,
// a sparse grid of 50-pixel squares of layer space in which every culled object is entered by its
// four corners, so that a camera movement decides again only for the objects whose corners lie in
// the strips that enter or leave the screen.
#pragma once

#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

#include "com/tarnwick/iso/IsoTileTypes.h"
#include "com/tarnwick/iso/IsoWorld.h"
#include "runtime/display/Rect.h"
#include "runtime/display/Sprite.h"

namespace tarnwick::iso {

class IsoLayerView;
class IsoTileView;

// The objects whose top-left, bottom-right, top-right or bottom-left corner lies in one bucket.
struct IsoCullingBucket {
    std::vector<std::weak_ptr<rt::DisplayObject>> tl, br, tr, bl;
};

struct IsoBucketIndex {
    int column = 0, row = 0;
    bool operator==(const IsoBucketIndex&) const = default;
};

// Limits offered to derived engines.
class IsoViewBoundaries {
public:
    IsoViewBoundaries(double xNeg, double xPos, double yNeg, double yPos)
        : _xNeg(xNeg), _xPos(xPos), _yNeg(yNeg), _yPos(yPos) {}
    double xNeg() const { return _xNeg; }
    double xPos() const { return _xPos; }
    double yNeg() const { return _yNeg; }
    double yPos() const { return _yPos; }

private:
    double _xNeg, _xPos, _yNeg, _yPos;
};

class IsoWorldView : public rt::Sprite {
public:
    static constexpr int BUCKET_SIZE = 50;

    explicit IsoWorldView(std::shared_ptr<IsoWorld> model);
    ~IsoWorldView() override;

    void addLayerView(const std::shared_ptr<IsoLayerView>& layerView);
    void addTileView(const std::shared_ptr<IsoTileView>& view, IsoLayerView& layerView, bool sort = true);
    IsoLayerView* getLayerView(std::string_view typeId) const;
    IsoLayerView* getLayer(std::string_view typeId) const { return getLayerView(typeId); }
    const std::shared_ptr<IsoWorld>& model() const { return _model; }
    const std::vector<std::shared_ptr<IsoLayerView>>& layerViews() const { return _layerViews; }

    // Enters the object by the corners of `area` (its bounds in its parent when none is given).
    void addToCullBucket(const std::shared_ptr<rt::DisplayObject>& object, std::optional<rt::Rect> area = {});
    void removeFromCullBucket(const rt::DisplayObject& object);
    bool isInCullBuckets(const rt::DisplayObject& object) const { return _entries.count(&object) > 0; }
    // Shows and hides what the strips entering and leaving the window hold (W, H: screen size).
    void localCull(double screenWidth, double screenHeight);
    // Decides for every child of every layer by its bounds on the screen, and makes the window of
    // the current position the local cull's last window.
    void fullCull(double screenWidth, double screenHeight);
    std::shared_ptr<IsoTileView> getObjectAt(int x, int z) const;
    void startAnimations();
    void stopAnimations();
    void reloadTextures();

    static IsoBucketIndex bucketOf(float px, float py) {
        return {static_cast<int>(px / BUCKET_SIZE), static_cast<int>(py / BUCKET_SIZE)};
    }
    const IsoCullingBucket* bucket(IsoBucketIndex index) const;
    IsoBucketIndex lastBucket() const { return _lastBucket; }
    IsoBucketIndex lastMaxBucket() const { return _lastMaxBucket; }

private:
    void removeObjectTileView(const IsoTile& tile);
    // The local cull's window at the current position: the first and the last bucket.
    std::pair<IsoBucketIndex, IsoBucketIndex> window(double screenWidth, double screenHeight) const;
    void changeVisibilityRange(int c0, int c1, int r0, int r1, DirectionEnum direction, bool visible);

    std::shared_ptr<IsoWorld> _model;
    std::vector<std::shared_ptr<IsoLayerView>> _layerViews;
    std::map<int, std::map<int, IsoCullingBucket>> _cullBuckets;
    std::unordered_map<const rt::DisplayObject*, std::array<IsoBucketIndex, 4>> _entries;
    IsoBucketIndex _lastBucket, _lastMaxBucket;
};

}  // namespace tarnwick::iso
