/*
 * Builds the six bars into one frame, scales them once for the device and slides one bottom bar
 * out while another slides in. The constructor adds the bars, scales them, anchors them to the
 * stage and then refreshes them. After that `setMode` drives the changes: it picks the bars
 * through `barOf`, moves them with two tweens on the stage's juggler and anchors them again when
 * the slides end. Disposal empties the bar pointers, so calls that can come later test for null or
 * for a disposed HUD first.
 */
#include "qlm/iso/IsoHUD.h"

#include <algorithm>

#include "com/tarnwick/conf/PellSettings.h"
#include "qlm/ui/EnchantmentProgressBar.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/Stage.h"
#include "runtime/tween/Juggler.h"
#include "runtime/tween/Tween.h"

namespace qlm::iso {

namespace {
// The cast is to a reference, so a wrapper whose asset is not a container throws std::bad_cast
// here.
rt::DisplayObjectContainer& containerOf(const tarnwick::core::AnimMovieWrapper& w) {
    return dynamic_cast<rt::DisplayObjectContainer&>(*w.asset());
}
}  // namespace

IsoHUD::IsoHUD(rt::Stage& stage, double viewPortWidth)
    : AnimMovieWrapper(std::make_shared<rt::Sprite>()), _stage(stage) {
    auto& frame = containerOf(*this);
    _bottom = std::make_shared<IsoHUDBottom>();
    _build = std::make_shared<IsoHUDBuildBar>();
    _visit = std::make_shared<IsoHUDVisitBar>();
    _topCenter = std::make_shared<IsoHUDTopCenter>();
    _topLeft = std::make_shared<IsoHUDTopLeft>();
    _topRight = std::make_shared<IsoHUDTopRight>();
    // Names are paired with bars by position, so this list must keep the order that `bars()`
    // returns.
    const char* names[] = {"bottom", "buildBar", "visitBar", "topCenter", "topLeft", "topRight"};
    int i = 0;
    for (const auto& bar : bars()) {
        bar->asset()->setName(names[i++]);
        frame.addChild(bar->asset());
    }
    _build->asset()->setVisible(false);
    _visit->asset()->setVisible(false);
    // Scaling comes before anchoring because it also sets the offsets of the top centre and top
    // right bars, which `reposition` then adds to the anchor point.
    scaleHUD(viewPortWidth);
    for (const auto& bar : bars()) reanchor(*bar);
    refresh();
}

// The order matters to the constructor, which names the bars by it. After disposal the list still
// has six entries, all null.
std::vector<std::shared_ptr<IsoHUDBar>> IsoHUD::bars() const {
    return {_bottom, _build, _visit, _topCenter, _topLeft, _topRight};
}

std::vector<tarnwick::fluid::FluidObject*> IsoHUD::bottomParts() const {
    return _bottom ? _bottom->parts() : std::vector<tarnwick::fluid::FluidObject*>{};
}

// Fits the bars to the view port but never enlarges them for it: the ratio is capped at 1. With
// bars 1000 wide, a view port of 800 and a `uiScale` of 1, the ratio is 0.8 and the scale 0.8 *
// 0.8 = 0.64; with a view port of 1200 the ratio stays 1 and the scale is 0.8. A width of zero
// also gives the ratio 1, which avoids the division. The width has to be read before the loop
// below changes it.
void IsoHUD::scaleHUD(double viewPortWidth) {
    double width = asset()->getBounds(asset().get()).width;
    _builtWidth = width;
    double ui = tarnwick::conf::PellSettings::uiScale;
    double s = width > 0 ? std::min(1.0, viewPortWidth / width) : 1.0;
    s *= ui * 0.8;
    _scale = s;
    auto f = static_cast<float>(s);
    std::vector<rt::DisplayObject*> scaled{_visit->asset().get(), _build->asset().get(),
                                           _topCenter->asset().get(), _topLeft->asset().get(),
                                           _topRight->asset().get()};
    // The home bar is scaled through its three parts, not as a whole: its container stays at scale
    // 1, so the parts' anchor positions remain in screen units.
    for (auto* part : bottomParts()) scaled.push_back(part);
    for (auto* bar : scaled) {
        bar->setScaleX(f);
        bar->setScaleY(f);
    }
    _topCenter->fluid()->setOffsetY(static_cast<float>(IsoHUDTopCenter::FLUID_OFFSET_Y * ui));
    _topLeft->sizeRewardClipRect();
    // This bar is shifted left by its own width. The width is measured in the parent's coordinates
    // and so includes the scale, which is why this must follow the loop above.
    auto& right = *_topRight->asset();
    _topRight->fluid()->setOffsetX(-right.getBounds(right.parent()).width +
                                   static_cast<float>(IsoHUDTopRight::FLUID_OFFSET_X * ui));
}

// Any mode other than build or visit gets the home bar.
std::shared_ptr<IsoHUDBar> IsoHUD::barOf(std::string_view mode) const {
    if (mode == BUILD_MODE) return _build;
    if (mode == VISIT_MODE) return _visit;
    return _bottom;
}

void IsoHUD::reanchor(IsoHUDBar& bar) const {
    bar.reposition(_stage.stageWidth(), _stage.stageHeight());
}

// Swaps the bottom bars. The outgoing bar slides 200 down from its anchor and is then hidden; the
// incoming one starts 200 below its anchor and slides up to it. Asking for the current mode, or
// calling on a disposed HUD, changes nothing.
void IsoHUD::setMode(const std::string& mode) {
    if (mode == _mode || isDisposed()) return;
    std::string old = _mode;
    _mode = mode;
    // Earlier slides are finished before new ones start. On a quick change there and back, the bar
    // coming in is the one still sliding out, and two tweens would otherwise move the same bar,
    // the older one hiding it at its end.
    if (_showTween) _showTween->jumpToEnd();
    if (_hideTween) _hideTween->jumpToEnd();

    auto out = barOf(old);
    if (old == VISIT_MODE) {
        _topLeft->asset()->setVisible(true);
        _topRight->asset()->setVisible(true);
        _topCenter->home();
    }
    // Anchoring first gives the slide a known start: a bar anchored at y 768 goes to 968.
    reanchor(*out);
    std::weak_ptr<IsoHUDBar> outWeak = out;
    std::weak_ptr<IsoHUD> self = weak_from_this();
    _hideTween = std::make_shared<rt::Tween>(out->asset(), SLIDE_SECONDS);
    _hideTween->animate(out->asset().get(), &rt::DisplayObject::y, &rt::DisplayObject::setY,
                        out->asset()->y() + static_cast<float>(SLIDE_DISTANCE));
    // Makes the end step of a slide. It holds the HUD and the bar weakly, since either may be gone
    // when the tween completes. The outgoing bar is hidden before it is put back at its anchor, so
    // it does not flash up there.
    auto reanchorLater = [self](const std::weak_ptr<IsoHUDBar>& weak, bool hide) {
        return [self, weak, hide] {
            auto hud = self.lock();
            auto bar = weak.lock();
            if (!hud || !bar || hud->isDisposed() || bar->isDisposed()) return;
            if (hide) bar->asset()->setVisible(false);
            hud->reanchor(*bar);
        };
    };
    _hideTween->setOnComplete(reanchorLater(outWeak, true));

    auto in = barOf(mode);
    if (mode == VISIT_MODE) {
        _topLeft->asset()->setVisible(false);
        _topRight->asset()->setVisible(false);
        _topCenter->visit();
    }
    in->asset()->setVisible(true);
    reanchor(*in);
    // The tween's target is computed after this shift, so subtracting the same distance leads back
    // to the anchor: 768 becomes 968, and the target is 768 again.
    in->asset()->setY(in->asset()->y() + static_cast<float>(SLIDE_DISTANCE));
    _showTween = std::make_shared<rt::Tween>(in->asset(), SLIDE_SECONDS);
    _showTween->animate(in->asset().get(), &rt::DisplayObject::y, &rt::DisplayObject::setY,
                        in->asset()->y() - static_cast<float>(SLIDE_DISTANCE));
    _showTween->setOnComplete(reanchorLater(std::weak_ptr<IsoHUDBar>(in), false));
    _stage.juggler().add(_hideTween);
    _stage.juggler().add(_showTween);
    if (_topLeft) _topLeft->refreshNotifyIcon();
}

void IsoHUD::buildBarPathMode() {
    if (_build) _build->pathMode();
}

void IsoHUD::buildBarSelectionMode() {
    if (_build) _build->selectionMode();
}

void IsoHUD::buildBarMoveMode() {
    if (_build) _build->moveMode();
}

void IsoHUD::buildBarConstructionMode() {
    if (_build) _build->constructionMode();
}

// The range is set before the progress, so that the appeal is set against the new limits and not
// those of the town visited before.
void IsoHUD::showVisitAppeal(int minimum, int maximum, int appeal) {
    auto* bar = _topCenter ? _topCenter->enchantProgressBar() : nullptr;
    if (!bar) return;
    bar->setMinValue(minimum);
    bar->setMaxValue(maximum);
    bar->setProgress(appeal, true);
}

TownFlyOffHooks IsoHUD::flyOffHooks(std::shared_ptr<rt::DisplayObjectContainer> popupLayer) {
    TownFlyOffHooks hooks;
    std::weak_ptr<IsoHUD> self = weak_from_this();
    // When the HUD or its build bar is gone, `arrived` is called at once, so that whatever waits
    // for the flight to end still goes on.
    hooks.tweenRealmUp = [self](std::function<void()> arrived) {
        auto hud = self.lock();
        if (hud && hud->_build && !hud->isDisposed())
            hud->_build->tweenRealmUp(std::move(arrived));
        else if (arrived)
            arrived();
    };
    // Gives the button's bounds in stage coordinates, or an empty rectangle while the button is
    // missing or not on the stage.
    hooks.realmsButtonBounds = [self]() -> rt::Rect {
        auto hud = self.lock();
        if (!hud || !hud->_build || !hud->_build->realmsMapBtn) return {};
        auto* button = hud->_build->realmsMapBtn->realmsBtn();
        if (!button || !button->asset() || !button->asset()->stage()) return {};
        return button->asset()->getBounds(button->asset()->stage());
    };
    hooks.popupLayer = std::move(popupLayer);
    return hooks;
}

// The bars are used here without null tests, so the check for a disposed HUD has to come first.
// The build and visit bars take no part.
void IsoHUD::refresh() {
    if (isDisposed()) return;
    _bottom->refresh();
    _topCenter->refresh();
    _topLeft->refresh();
    _topRight->refresh();
}

void IsoHUD::disableButtons() {
    for (const auto& bar : bars())
        if (bar) bar->disableButtons();
}

void IsoHUD::enableButtons() {
    for (const auto& bar : bars())
        if (bar) bar->enableButtons();
}

// The first bar that knows the name wins; the visit, top centre and top right bars are not asked.
std::shared_ptr<rt::DisplayObject> IsoHUD::getButton(const std::string& name) const {
    for (const std::shared_ptr<IsoHUDBar>& bar :
         {std::shared_ptr<IsoHUDBar>(_topLeft), std::shared_ptr<IsoHUDBar>(_bottom),
          std::shared_ptr<IsoHUDBar>(_build)})
        if (bar)
            if (auto b = bar->getButton(name)) return b;
    return nullptr;
}

// The slides are dropped before the bars are disposed, because each tween was made on a bar's
// display object and would go on moving it.
void IsoHUD::onDispose() {
    if (_showTween) _showTween->rewindAndDrop();
    if (_hideTween) _hideTween->rewindAndDrop();
    _showTween.reset();
    _hideTween.reset();
    for (const auto& bar : bars())
        if (bar) bar->dispose();
    _bottom.reset();
    _build.reset();
    _visit.reset();
    _topCenter.reset();
    _topLeft.reset();
    _topRight.reset();
}

}  // namespace qlm::iso
