#include "qlm/iso/IsoHUD.h"

#include <algorithm>

#include "com/tarnwick/conf/PellSettings.h"
#include "runtime/display/Quad.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/Stage.h"
#include "runtime/tween/Juggler.h"
#include "runtime/tween/Tween.h"

namespace qlm::iso {

namespace {
rt::DisplayObjectContainer& containerOf(const tarnwick::core::AnimMovieWrapper& w) {
    return dynamic_cast<rt::DisplayObjectContainer&>(*w.asset());
}
}  // namespace

IsoHUDBar::IsoHUDBar(double ax, double ay, double ox, double oy, double width, double height)
    : AnimMovieWrapper(std::make_shared<rt::Sprite>()), anchorX(ax), anchorY(ay), offsetX(ox), offsetY(oy) {
    if (width > 0 && height > 0)
        containerOf(*this).addChild(
            std::make_shared<rt::Quad>(static_cast<float>(width), static_cast<float>(height), 0x202020));
}

void IsoHUDBar::reposition(double stageWidth, double stageHeight) {
    asset()->setX(static_cast<float>(anchorX * stageWidth + offsetX));
    asset()->setY(static_cast<float>(anchorY * stageHeight + offsetY));
}

std::shared_ptr<rt::DisplayObject> IsoHUDBar::getButton(const std::string& name) const {
    auto it = _buttons.find(name);
    return it == _buttons.end() ? nullptr : it->second;
}

void IsoHUDBar::addButton(const std::string& name, std::shared_ptr<rt::DisplayObject> button) {
    containerOf(*this).addChild(button);
    _buttons[name] = std::move(button);
}

IsoHUD::IsoHUD(rt::Stage& stage, double viewPortWidth)
    : AnimMovieWrapper(std::make_shared<rt::Sprite>()), _stage(stage) {
    auto& frame = containerOf(*this);
    _bottom = std::make_shared<IsoHUDBar>(0, 0, 0, 0, 0, 0);
    for (auto [ax, ox] : {std::pair{0.5, -150.0}, std::pair{0.0, 0.0}, std::pair{1.0, -200.0}}) {
        auto part = std::make_shared<IsoHUDBar>(ax, 1, ox, -100, ax == 0.5 ? 300 : 200, 100);
        containerOf(*_bottom).addChild(part->asset());
        _bottomParts.push_back(part);
    }
    _bottomParts[0]->addButton("mapBtn", std::make_shared<rt::Quad>(60, 60, 0x3050a0));
    _bottomParts[0]->addButton("BuildBtn", std::make_shared<rt::Quad>(60, 60, 0x30a050));
    _build = std::make_shared<IsoHUDBar>(0.5, 1, -250, -100, 500, 100);
    _build->addButton("doneBtn", std::make_shared<rt::Quad>(60, 60, 0xa05030));
    _visit = std::make_shared<IsoHUDBar>(0.5, 1, -150, -100, 300, 100);
    _topCenter = std::make_shared<IsoHUDBar>(0.5, 0, -150, 0, 300, 80);
    _topLeft = std::make_shared<IsoHUDBar>(0, 0, 0, 0, 250, 80);
    _topLeft->addButton("questBtn", std::make_shared<rt::Quad>(60, 60, 0xa0a030));
    _topRight = std::make_shared<IsoHUDBar>(1, 0, -250, 0, 250, 80);
    for (const auto& bar : {_bottom, _build, _visit, _topCenter, _topLeft, _topRight})
        frame.addChild(bar->asset());
    _build->asset()->setVisible(false);
    _visit->asset()->setVisible(false);
    scaleHUD(viewPortWidth);
    for (const auto& bar : {_build, _visit, _topCenter, _topLeft, _topRight}) reanchor(*bar);
    for (const auto& part : _bottomParts) reanchor(*part);
}

void IsoHUD::scaleHUD(double viewPortWidth) {
    double width = asset()->getBounds(asset().get()).width;
    double s = width > 0 ? std::min(1.0, viewPortWidth / width) : 1.0;
    s *= tarnwick::conf::PellSettings::uiScale * 0.8;
    _scale = s;
    auto f = static_cast<float>(s);
    std::vector<std::shared_ptr<IsoHUDBar>> scaled{_visit, _build, _topCenter, _topLeft, _topRight};
    scaled.insert(scaled.end(), _bottomParts.begin(), _bottomParts.end());
    for (const auto& bar : scaled) {
        bar->asset()->setScaleX(f);
        bar->asset()->setScaleY(f);
    }
    _topCenter->offsetY = TOP_CENTER_FLUID_OFFSET_Y * tarnwick::conf::PellSettings::uiScale;
}

std::shared_ptr<IsoHUDBar> IsoHUD::barOf(std::string_view mode) const {
    if (mode == BUILD_MODE) return _build;
    if (mode == VISIT_MODE) return _visit;
    return _bottom;
}

void IsoHUD::reanchor(IsoHUDBar& bar) const {
    if (&bar == _bottom.get()) {
        bar.asset()->setX(0);
        bar.asset()->setY(0);
        for (const auto& part : _bottomParts) part->reposition(_stage.stageWidth(), _stage.stageHeight());
        return;
    }
    bar.reposition(_stage.stageWidth(), _stage.stageHeight());
}

void IsoHUD::setMode(const std::string& mode) {
    if (mode == _mode || isDisposed()) return;
    std::string old = _mode;
    _mode = mode;
    if (_showTween) _showTween->jumpToEnd();
    if (_hideTween) _hideTween->jumpToEnd();

    auto out = barOf(old);
    if (old == VISIT_MODE) {
        _topLeft->asset()->setVisible(true);
        _topRight->asset()->setVisible(true);
    }
    reanchor(*out);
    std::weak_ptr<IsoHUDBar> outWeak = out;
    std::weak_ptr<IsoHUD> self = weak_from_this();
    _hideTween = std::make_shared<rt::Tween>(out->asset(), SLIDE_SECONDS);
    _hideTween->animate(out->asset().get(), &rt::DisplayObject::y, &rt::DisplayObject::setY,
                        out->asset()->y() + static_cast<float>(SLIDE_DISTANCE));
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
    }
    in->asset()->setVisible(true);
    reanchor(*in);
    in->asset()->setY(in->asset()->y() + static_cast<float>(SLIDE_DISTANCE));
    _showTween = std::make_shared<rt::Tween>(in->asset(), SLIDE_SECONDS);
    _showTween->animate(in->asset().get(), &rt::DisplayObject::y, &rt::DisplayObject::setY,
                        in->asset()->y() - static_cast<float>(SLIDE_DISTANCE));
    _showTween->setOnComplete(reanchorLater(std::weak_ptr<IsoHUDBar>(in), false));
    _stage.juggler().add(_hideTween);
    _stage.juggler().add(_showTween);
}

void IsoHUD::refresh() {
    for (const auto& bar : {_bottom, _topCenter, _topLeft, _topRight})
        if (bar) bar->refresh();
}

void IsoHUD::disableButtons() {
    for (const auto& bar : {_topRight, _topLeft, _topCenter, _bottom, _build, _visit})
        if (bar) bar->disableButtons();
}

void IsoHUD::enableButtons() {
    for (const auto& bar : {_topRight, _topLeft, _topCenter, _bottom, _build, _visit})
        if (bar) bar->enableButtons();
}

std::shared_ptr<rt::DisplayObject> IsoHUD::getButton(const std::string& name) const {
    if (_topLeft)
        if (auto b = _topLeft->getButton(name)) return b;
    for (const auto& part : _bottomParts)
        if (auto b = part->getButton(name)) return b;
    if (_build) return _build->getButton(name);
    return nullptr;
}

void IsoHUD::dispose() {
    if (_showTween) _showTween->rewindAndDrop();
    if (_hideTween) _hideTween->rewindAndDrop();
    _showTween.reset();
    _hideTween.reset();
    for (auto* bar : {&_bottom, &_topCenter, &_topLeft, &_topRight, &_build, &_visit}) {
        if (*bar) (*bar)->dispose();
        bar->reset();
    }
    for (auto& part : _bottomParts) part->dispose();
    _bottomParts.clear();
    AnimMovieWrapper::dispose();
}

}  // namespace qlm::iso
