/*
 * Turns a catalogue id into a town object view and fits it to a placeholder on another screen.
 * makeIconView builds the view through the installed tile factory and yields null when it cannot,
 * which the constructor and the later operations accept. The constructor scales and inserts the
 * view; callers may then change the scale and must recentre afterwards, because centring reads the
 * current size. Two small adapters offer the result to the popup code, one wrapping the whole icon
 * and the other just the view.
 */
#include "qlm/iso/QLMIsoTileIcon.h"

#include <algorithm>
#include <stdexcept>

#include "com/tarnwick/iso/IsoConfig.h"
#include "com/tarnwick/iso/IsoEngine.h"
#include "com/tarnwick/iso/IsoTileLibrary.h"
#include "com/tarnwick/iso/IsoTileView.h"
#include "com/tarnwick/iso/TileFactory.h"
#include "qlm/iso/QLMIsoTileFactory.h"
#include "qlm/iso/QLMIsoTileSubgroups.h"
#include "qlm/popups/ScreenNeighbours.h"
#include "qlm/popups/components/TownObjectIcon.h"
#include "runtime/display/DisplayObjectContainer.h"
#include "runtime/display/Sprite.h"

namespace qlm::iso {

using tarnwick::iso::IsoTileView;

std::shared_ptr<IsoTileView> QLMIsoTileIcon::makeIconView(const std::string& objectId) {
    // Only the town's factory makes town objects: no picture before the town engine exists.
    if (objectId.empty() || !tarnwick::iso::IsoEngine::hasTileFactory() ||
        !dynamic_cast<QLMIsoTileFactory*>(&tarnwick::iso::IsoEngine::tileFactory()))
        return nullptr;
    std::shared_ptr<tarnwick::iso::IsoTileInfo> info;
    try {
        info = tarnwick::iso::IsoTileLibrary::instance().getTileInfo(objectId);
    } catch (const std::exception&) {
        return nullptr;  // an object the catalogue does not know has no picture
    }
    if (!info) return nullptr;
    auto& factory = tarnwick::iso::IsoEngine::tileFactory();
    // No template is given, so the model is unflipped, and a beacon or attraction counts as
    // created now.
    auto model = factory.makeTileModel(0, 0, info);
    if (!model) return nullptr;
    auto view = factory.makeTileViewFromModel(model, 1, true);
    if (view && info->belongsToSubgroup(QLMIsoTileSubgroups::PATH)) view->stopAnimation();
    return view;
}

QLMIsoTileIcon::QLMIsoTileIcon(std::shared_ptr<rt::DisplayObject> placeholder, const std::string& objectId,
                               bool hidePlaceholder)
    : QLMAssetWrapper(std::move(placeholder)), _view(makeIconView(objectId)) {
    if (!_view) return;
    auto& holder = *_asset;
    // Dividing by the concatenated scale takes out the scaling of the parents, so view and
    // placeholder compare in their own units. The drawn height counts double: with scales of 1, a
    // view 120 across and 80 drawn has a fit of max(120, 160) = 160, and a placeholder 80 wide
    // gives a scale of 0.5. A fit of zero keeps scale 1, avoiding a division by zero.
    float drawn = static_cast<float>(_view->getHeight());
    float across = _view->width() / _view->concatenatedScaleX();
    float tall = drawn / (_view->concatenatedScaleY() / 2);
    float fit = std::max(across, tall);
    float s = fit > 0 ? (holder.width() / holder.concatenatedScaleX()) / fit : 1.0f;
    _view->setScaleX(s);
    _view->setScaleY(s);
    // Index plus one draws the view directly over the placeholder. Without a parent the view is
    // still scaled and kept, but joins no display list.
    if (auto* parent = holder.parent()) parent->addChildAt(_view, parent->getChildIndex(&holder) + 1);
    if (hidePlaceholder) holder.setVisible(false);
    if (const auto& inner = _view->container()) inner->setPosition(0, 0);
    _view->setX(holder.x() + _view->width() / 2);
    _view->setY(holder.y() + drawn);
}

void QLMIsoTileIcon::addScale(float extra) {
    if (!_view) return;
    _view->setScaleX(_view->scaleX() + extra);
    _view->setScaleY(_view->scaleY() + extra);
}

void QLMIsoTileIcon::fixScaling() {
    if (!_view || !_asset) return;
    // A view without art never grows: stop rather than loop.
    if (_view->width() <= 0 && _view->height() <= 0) return;
    // Growth ends as soon as one axis reaches the limit, so a view already that large on either
    // axis is left alone. For a 100 by 100 placeholder, a 120 by 60 view stops near 150 by 75.
    while (_view->width() < 1.5f * _asset->width() && _view->height() < 1.5f * _asset->height())
        addScale(0.05f);
}

void QLMIsoTileIcon::reCenterAsset() {
    if (!_view || !_asset) return;
    float drawn = static_cast<float>(_view->getHeight());
    float tile = static_cast<float>(tarnwick::iso::IsoConfig::instance().tileHeight());
    // Both coordinates are computed afresh from the placeholder, so repeated calls do not drift.
    // With a drawn height of 100, a tile height of 40 and a scale of 0.5, the last term moves the
    // view down by 60 * 0.5 / 2 = 15.
    _view->setX(_asset->x() - _view->width() / 2);
    _view->setY(_asset->y() - _view->height() / 2 + (drawn - tile) * _view->scaleY() / 2);
}

namespace {

// The popup components' placeholder icon: enlarged, untouchable, centred.
class PlaceholderIcon : public popups::components::TownObjectIcon {
public:
    explicit PlaceholderIcon(std::unique_ptr<QLMIsoTileIcon> icon) : _icon(std::move(icon)) {}
    void dispose() override {
        if (_icon) _icon->dispose();
    }
    std::shared_ptr<rt::DisplayObject> picture() const override {
        return _icon ? _icon->isoAsset() : nullptr;
    }

private:
    std::unique_ptr<QLMIsoTileIcon> _icon;
};

// The screens' catalogue icon: the bare view, placed by the screen.
class CatalogueIcon : public popups::TownObjectIcon {
public:
    explicit CatalogueIcon(std::shared_ptr<IsoTileView> view) : _view(std::move(view)) {}
    std::shared_ptr<rt::DisplayObject> display() override { return _view; }
    void reloadTextures() override {
        // The view may have been disposed along with its parent while this icon still holds it.
        if (_view && !_view->isDisposed()) _view->reloadTextures();
    }
    void dispose() override {
        // Detaches and disposes the view, then drops the pointer, so display returns null
        // afterwards and a second dispose does nothing.
        if (_view) _view->removeFromParent(true);
        _view.reset();
    }

private:
    std::shared_ptr<IsoTileView> _view;
};

}  // namespace

void QLMIsoTileIcon::installStandIns() {
    auto& maker = popups::components::TownObjectIcon::maker();
    // Fills the slot only when empty, so an earlier maker wins and repeated calls change nothing.
    // The factory is looked up per request, so this can run before the town engine exists.
    if (!maker)
        maker = [](const std::string& id, const std::shared_ptr<rt::DisplayObject>& placeholder,
                   float extraScale) -> std::unique_ptr<popups::components::TownObjectIcon> {
            if (!placeholder) return nullptr;
            auto icon = std::make_unique<QLMIsoTileIcon>(placeholder, id, false);
            if (!icon->isoAsset()) return nullptr;
            // Scaling has to precede reCenterAsset, which uses the scaled size.
            icon->addScale(extraScale);
            icon->isoAsset()->setTouchable(false);
            icon->reCenterAsset();
            return std::make_unique<PlaceholderIcon>(std::move(icon));
        };
    auto& hook = popups::ScreenNeighbours::instance().hooks.townObjectIcon;
    if (!hook)
        hook = [](const data::TownObjectInfo& object) -> std::unique_ptr<popups::TownObjectIcon> {
            auto view = makeIconView(object.id);
            if (!view) return nullptr;
            return std::make_unique<CatalogueIcon>(std::move(view));
        };
}

}  // namespace qlm::iso
