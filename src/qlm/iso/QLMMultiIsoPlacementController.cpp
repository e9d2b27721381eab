/*
 * Keeps three parallel lists, the infos to place, their ghost views and, for a move, the source
 * views, in which index i means the same piece. A setter fills the infos and sources,
 * beginPlacement makes the ghosts, and input then reaches updateFromPoint or flip, which change
 * only the ghosts' models and positions. confirmPlacement turns the ghosts into tiles and
 * announces them as events, leaving the world itself to the listeners. mirrorFirst runs after
 * changes to the lists to keep the base's fields in step.
 */
#include "qlm/iso/QLMMultiIsoPlacementController.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "com/tarnwick/iso/IsoConfig.h"
#include "com/tarnwick/iso/IsoEngine.h"
#include "com/tarnwick/iso/IsoEvents.h"
#include "com/tarnwick/iso/IsoLayerView.h"
#include "com/tarnwick/iso/IsoTileTypes.h"
#include "com/tarnwick/iso/IsoTileView.h"
#include "com/tarnwick/iso/IsoWorldView.h"
#include "com/tarnwick/iso/IsoZoomController.h"
#include "com/tarnwick/iso/TileFactory.h"
#include "com/tarnwick/ui/UiLibraries.h"
#include "runtime/display/Sprite.h"
#include "runtime/render/ColorMatrixFilter.h"

namespace qlm::iso {

using tarnwick::iso::IsoCell;
using tarnwick::iso::IsoEngine;
using tarnwick::iso::IsoTile;
using tarnwick::iso::IsoTileEvent;
using tarnwick::iso::IsoTileInfo;
using tarnwick::iso::IsoTileView;

QLMMultiIsoPlacementController::QLMMultiIsoPlacementController(IsoEngine& engine)
    : IsoPlacementController(engine) {}

// An empty or absent list gives null here, so the base's fields don't keep a piece that the group
// has already dropped.
void QLMMultiIsoPlacementController::mirrorFirst() {
    _tileToPlaceInfo = _tilesToPlaceInfo.empty() ? nullptr : _tilesToPlaceInfo.front();
    _tileToPlaceView = _tilesToPlaceViews.empty() ? nullptr : _tilesToPlaceViews.front();
    _originalTile = _originalTiles && !_originalTiles->empty() ? _originalTiles->front() : nullptr;
}

// A null info leaves the group empty, and beginPlacement then shows nothing. A null moving view
// leaves _originalTiles unset, which is what marks a new placement as opposed to a move.
void QLMMultiIsoPlacementController::setPlacementTile(std::shared_ptr<IsoTileInfo> info,
                                                      std::shared_ptr<IsoTileView> moving, bool single) {
    _tilesToPlaceInfo.clear();
    if (info) _tilesToPlaceInfo.push_back(std::move(info));
    if (moving)
        _originalTiles = std::vector<std::shared_ptr<IsoTileView>>{std::move(moving)};
    else
        _originalTiles.reset();
    _singlePlacement = single;
    _placementTileIdx = 0;
    mirrorFirst();
}

void QLMMultiIsoPlacementController::setPlacementTiles(
    std::vector<std::shared_ptr<IsoTileInfo>> infos,
    std::optional<std::vector<std::shared_ptr<IsoTileView>>> moving, int anchorIndex, bool single) {
    _tilesToPlaceInfo = std::move(infos);
    _originalTiles = std::move(moving);
    _placementTileIdx = anchorIndex;
    // Runs before the range check so that the base's fields match the stored lists even when the
    // check throws. An empty group throws too, even with the default anchor 0, since 0 >= 0.
    mirrorFirst();
    if (anchorIndex < 0 || static_cast<size_t>(anchorIndex) >= _tilesToPlaceInfo.size())
        throw std::out_of_range(std::string(IDX_OUT_OF_RANGE));
    _singlePlacement = single;
}

// Null when the world view is gone. The result doesn't own the layer, so use it at once and don't
// store it.
tarnwick::iso::IsoLayerView* QLMMultiIsoPlacementController::layerOf(std::string_view typeId) const {
    auto wv = _worldViewLayer.lock();
    return wv ? wv->getLayerView(typeId) : nullptr;
}

// Null as long as no ghosts are shown, even with a valid index; callers take that as nothing to
// do.
std::shared_ptr<IsoTileView> QLMMultiIsoPlacementController::anchorView() const {
    if (_placementTileIdx < 0 || static_cast<size_t>(_placementTileIdx) >= _tilesToPlaceViews.size())
        return nullptr;
    return _tilesToPlaceViews[static_cast<size_t>(_placementTileIdx)];
}

void QLMMultiIsoPlacementController::beginPlacement(int x, int z) {
    // Clears the ghosts of an earlier start first, so a second call doesn't leave two sets in the
    // layers. The infos stay, as they are needed below.
    removePlacementTileView();
    if (_worldViewLayer.expired() || _tilesToPlaceInfo.empty()) return;
    startPlacementListeners();
    auto& factory = IsoEngine::tileFactory();
    bool group = _tilesToPlaceInfo.size() > 1;
    for (size_t i = 0; i < _tilesToPlaceInfo.size(); ++i) {
        std::shared_ptr<IsoTileView> source =
            _originalTiles && i < _originalTiles->size() ? (*_originalTiles)[i] : nullptr;
        // A moved piece starts from a clone of its source's model, while x and z serve only new
        // pieces. New pieces of a group therefore all start in the same cell.
        auto tile = source ? source->model()->clone() : factory.makeTileModel(x, z, _tilesToPlaceInfo[i]);
        auto ghost = tile ? factory.makeTileViewFromModel(tile, 1) : nullptr;
        auto* layer = tile ? layerOf(tile->typeId()) : nullptr;
        if (!ghost || !layer) {
            // Every piece has its ghost or none has: the lists stay in step.
            removePlacementTileView();
            return;
        }
        ghost->setAlpha(GHOST_ALPHA);
        // Pieces of a group go without arrows of their own because the four shared arrows below
        // frame the whole group.
        if (group)
            ghost->gridNoArrows();
        else
            ghost->grid();
        ghost->stopAnimation();
        layer->addChild(ghost);
        _tilesToPlaceViews.push_back(ghost);
    }
    if (group) {
        auto* layer = layerOf(_tilesToPlaceInfo.front()->typeId());
        auto make = [&](std::string_view name) {
            auto arrow = tarnwick::ui::UiLibraries::create(ARROW_LIBRARY, name);
            // An empty sprite takes the place of missing art, because placeArrows dereferences all
            // four arrows after testing only one.
            if (!arrow) arrow = std::make_shared<rt::Sprite>();
            arrow->setName(std::string(name));
            arrow->setTouchable(false);
            if (layer) layer->addChild(arrow);
            return arrow;
        };
        _neArrow = make("IsoMoveArrow_NE");
        _swArrow = make("IsoMoveArrow_SW");
        _nwArrow = make("IsoMoveArrow_NW");
        _seArrow = make("IsoMoveArrow_SE");
        placeArrows();
    }
    if (_originalTiles) _startPlace = true;
    // The ghost list was empty at the last mirroring, so the base's view field is set again now
    // that the first ghost exists.
    mirrorFirst();
}

std::vector<std::shared_ptr<rt::DisplayObject>> QLMMultiIsoPlacementController::arrows() const {
    std::vector<std::shared_ptr<rt::DisplayObject>> out;
    for (const auto& a : {_neArrow, _swArrow, _nwArrow, _seArrow})
        if (a) out.push_back(a);
    return out;
}

void QLMMultiIsoPlacementController::placeArrows() {
    // Testing one arrow is enough: the four are made together and removed together.
    if (_tilesToPlaceViews.empty() || !_neArrow) return;
    int minX = _tilesToPlaceViews.front()->model()->x(), maxX = minX;
    int minZ = _tilesToPlaceViews.front()->model()->z(), maxZ = minZ;
    for (const auto& g : _tilesToPlaceViews) {
        minX = std::min(minX, g->model()->x());
        maxX = std::max(maxX, g->model()->x());
        minZ = std::min(minZ, g->model()->z());
        maxZ = std::max(maxZ, g->model()->z());
    }
    // Dividing by 2.0 keeps half cells. Four pieces at x 4 to 7 and z 10 give midX 5.5 and midZ
    // 10, so the SE arrow goes to (7, 10), NW to (4, 10), and both SW and NE to (5.5, 10).
    double midX = (minX + maxX) / 2.0, midZ = (minZ + maxZ) / 2.0;
    auto& config = tarnwick::iso::IsoConfig::instance();
    double hw = config.tileWidth() / 2.0, hh = config.tileHeight() / 2.0;
    // Layer space: the engine's screen position of the cell without the zoom.
    auto put = [&](rt::DisplayObject& arrow, double x, double z) {
        arrow.setPosition(static_cast<float>(hw * (x - z)), static_cast<float>(hh * (x + z)));
    };
    // On screen x grows to the right and down, z to the left and down, so the largest x is the
    // south-east side and the largest z the south-west one.
    put(*_seArrow, maxX, midZ);
    put(*_nwArrow, minX, midZ);
    put(*_swArrow, midX, maxZ);
    put(*_neArrow, midX, minZ);
}

void QLMMultiIsoPlacementController::removeArrows() {
    // Goes through pointers to the fields, not copies, so that reset empties the fields themselves
    // and placeArrows does nothing until a new group makes arrows.
    for (auto* a : {&_neArrow, &_swArrow, &_nwArrow, &_seArrow}) {
        if (*a) (*a)->removeFromParent(true);
        a->reset();
    }
}

void QLMMultiIsoPlacementController::updateFromPoint(IsoCell cell) {
    auto anchor = anchorView();
    if (!anchor) return;
    // Copied before the loop, because the loop moves the anchor too. With the anchor at (5, 5), a
    // piece at (6, 5) and the target (10, 8), the piece goes to (11, 8); reading the moved anchor
    // instead would give 10 + (6 - 10) = 6 and leave the piece behind.
    int ax = anchor->model()->x(), az = anchor->model()->z();
    float zoom = static_cast<float>(tarnwick::iso::IsoZoomController::instance().currentZoom());
    for (const auto& ghost : _tilesToPlaceViews) {
        auto& m = *ghost->model();
        m.setX(cell.x + (m.x() - ax));
        m.setZ(cell.z + (m.z() - az));
        rt::Point p = _engineRef.getTilePosition({m.x(), m.z()});
        // Dividing by the zoom gives the same layer space that placeArrows works in.
        ghost->setPosition(p.x / zoom, p.y / zoom);
    }
    // The first piece's type decides for the whole group whether validity is shown.
    if (_tilesToPlaceViews.front()->model()->typeId() == tarnwick::iso::IsoTileTypes::OBJECT)
        addValidationTiles();
    if (_tilesToPlaceViews.size() >= 2) placeArrows();
}

void QLMMultiIsoPlacementController::onZoomChanged() {
    // Moves the group onto the cell it already holds: the models stay as they are and only the
    // positions are worked out again for the new zoom.
    if (auto anchor = anchorView()) updateFromPoint({anchor->model()->x(), anchor->model()->z()});
}

void QLMMultiIsoPlacementController::flip() {
    auto anchor = anchorView();
    if (!anchor) return;
    int ax = anchor->model()->x(), az = anchor->model()->z();
    for (const auto& ghost : _tilesToPlaceViews) {
        auto& m = *ghost->model();
        // Both offsets are read before either setter runs. With the anchor at (5, 5), a piece at
        // (7, 5) goes to (5, 3), then (3, 5), (5, 7) and back to (7, 5) after four turns. The
        // anchor has offset (0, 0) and keeps its cell.
        int dx = m.x() - ax, dz = m.z() - az;
        if (!m.info()->belongsToSubgroup(tarnwick::iso::IsoTileSubgroups::PATH)) ghost->flip();
        m.setX(ax + dz);
        m.setZ(az - dx);
    }
    // The anchor's cell is unchanged, so this only refreshes screen positions, validity and arrows
    // for the turned shape.
    updateFromPoint({ax, az});
}

void QLMMultiIsoPlacementController::addValidationTiles() {
    for (const auto& ghost : _tilesToPlaceViews) {
        bool valid =
            ghost->model()->footprint().allCells([&](int x, int z) { return allowsPlacement(x, z); });
        // The filter doubles as the ghost's last verdict: set means invalid. A ghost whose state
        // hasn't changed is left alone, so no new filter is made on each move. An override of
        // applyInvalidToTile must therefore set a filter, and one of applyValidToTile must remove
        // it.
        if (!valid) {
            if (!ghost->filter()) applyInvalidToTile(*ghost);
        } else if (ghost->filter()) {
            applyValidToTile(*ghost);
        }
    }
}

void QLMMultiIsoPlacementController::applyInvalidToTile(IsoTileView& view) {
    view.setFilter(std::make_shared<rt::ColorMatrixFilter>(rt::ColorMatrixFilter::saturation(-1)));
}

void QLMMultiIsoPlacementController::applyValidToTile(IsoTileView& view) {
    view.setFilter(nullptr);
}

void QLMMultiIsoPlacementController::confirmPlacement() {
    if (_tilesToPlaceViews.empty()) return;
    // A listener of a commit may replace the world, and this controller with it.
    auto keepAlive = weak_from_this().lock();
    struct Commit {
        std::shared_ptr<IsoTile> tile;
        std::optional<IsoCell> from;
    };
    // Two passes: the first builds and checks every tile without sending a placement event, the
    // second announces them. One invalid piece thus returns with nothing committed and the ghosts
    // still up.
    std::vector<Commit> commits;
    for (size_t i = 0; i < _tilesToPlaceViews.size(); ++i) {
        const auto& ghost = _tilesToPlaceViews[i];
        std::shared_ptr<IsoTileView> source =
            _originalTiles && i < _originalTiles->size() ? (*_originalTiles)[i] : nullptr;
        Commit c;
        if (source) {
            // The source's model stays untouched and gives the old cell; the clone carries the new
            // one.
            c.tile = getTileModelClone(*source->model());
            c.from = IsoCell{source->model()->x(), source->model()->z()};
        } else if (!_singlePlacement) {
            // A repeating placement commits a clone, because the ghost stays up to place the next
            // copy.
            c.tile = getTileModelClone(*ghost->model());
        } else {
            // A single placement needs the ghost no longer, so its own model becomes the placed
            // tile.
            c.tile = ghost->model();
        }
        c.tile->setX(ghost->model()->x());
        c.tile->setZ(ghost->model()->z());
        c.tile->setFlipped(ghost->model()->flipped());
        if (!placementIsValid(*c.tile)) {
            if (placedOutsideTown(*c.tile)) {
                IsoTileEvent unowned(IsoTileEvent::PLACED_ON_UNOWNED_LAND);
                dispatchEvent(unowned);
            }
            return;
        }
        commits.push_back(std::move(c));
    }
    // Read before the events go out, since a listener may end the placement and so reset
    // _originalTiles.
    bool moves = _originalTiles && !_originalTiles->empty();
    for (const auto& c : commits) {
        // A listener may end the placement, as the town canvas does after a last copy; the commits
        // still waiting are then not sent.
        if (!inPlacement()) break;
        sweepFlair(*c.tile);
        if (c.from) {
            IsoTileEvent moved(IsoTileEvent::TILE_MOVED, c.tile, c.from);
            dispatchEvent(moved);
        } else {
            IsoTileEvent placed(IsoTileEvent::TILE_PLACED, c.tile);
            dispatchEvent(placed);
        }
    }
    // A move ends here whatever the single flag says; new tiles with the flag off stay in
    // placement for another copy.
    if (inPlacement() && (moves || _singlePlacement)) endPlacement();
}

void QLMMultiIsoPlacementController::cancelPlacement(bool restore) {
    if (restore && _originalTiles) {
        // Loops over a copy, so the member may change while cancelMove runs.
        auto sources = *_originalTiles;
        for (const auto& v : sources) _engineRef.cancelMove(v);
    }
    endPlacement();
}

void QLMMultiIsoPlacementController::endPlacement() {
    // Carried across the base's call so that the flag is the same afterwards, whatever the base
    // does with it.
    bool single = _singlePlacement;
    IsoPlacementController::endPlacement();
    _singlePlacement = single;
    _tilesToPlaceInfo.clear();
    _originalTiles.reset();
    mirrorFirst();
}

void QLMMultiIsoPlacementController::removePlacementTileView() {
    removeArrows();
    // The list is emptied before the ghosts are torn down, so inPlacement() is already false
    // during the teardown. The clear is needed because a moved-from vector isn't guaranteed to be
    // empty.
    auto ghosts = std::move(_tilesToPlaceViews);
    _tilesToPlaceViews.clear();
    for (const auto& ghost : ghosts) {
        ghost->ungrid();
        ghost->removeFromParent();
        ghost->disposeArt();
    }
    mirrorFirst();
}

// Only forgets the ghosts and infos: unlike removePlacementTileView, it neither takes the ghosts
// off their layers nor disposes their art.
void QLMMultiIsoPlacementController::clearPlacementTileView() {
    _tilesToPlaceViews.clear();
    _tilesToPlaceInfo.clear();
    mirrorFirst();
}

void QLMMultiIsoPlacementController::playCantPlaceAnim() {
    for (const auto& ghost : _tilesToPlaceViews) shake(ghost);
}

void QLMMultiIsoPlacementController::dispose() {
    removePlacementTileView();
    _tilesToPlaceInfo.clear();
    _originalTiles.reset();
    mirrorFirst();
    IsoPlacementController::dispose();
}

}  // namespace qlm::iso
