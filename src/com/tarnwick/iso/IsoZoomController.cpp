/*
 * Holds the current and former zoom and applies each change to the followed engine's world view.
 * Wheel steps and setAndLimitZoom pass through limitZoom and end in setZoom, which moves the world
 * view, scales its layer views and then raises the event. init must supply an engine before a
 * change can reach a view; without one, only the stored zoom changes and the event is raised.
 */
#include "com/tarnwick/iso/IsoZoomController.h"

#include <cmath>

#include "com/tarnwick/core/SingletonRegistry.h"
#include "com/tarnwick/iso/IsoConfig.h"
#include "com/tarnwick/iso/IsoEngine.h"
#include "com/tarnwick/iso/IsoEvents.h"
#include "com/tarnwick/iso/IsoLayerView.h"
#include "com/tarnwick/iso/IsoTileView.h"
#include "com/tarnwick/iso/IsoWorldView.h"
#include "runtime/display/Stage.h"
#include "runtime/events/WheelEvent.h"

namespace tarnwick::iso {

double IsoZoomController::ZOOM_SCALE_MIN = 0.4;
double IsoZoomController::ZOOM_SCALE_MAX = 1;

namespace {
const bool registered = [] {
    core::SingletonRegistry::add("IsoZoomController.limits", [] {
        IsoZoomController::ZOOM_SCALE_MIN = 0.4;
        IsoZoomController::ZOOM_SCALE_MAX = 1;
    });
    return true;
}();
}  // namespace

void IsoZoomController::init(IsoEngine* engine) {
    // Assigned directly, so starting on an engine raises no CHANGE_ZOOM and moves no view.
    _currentZoom = _formerZoom = IsoConfig::instance().defaultZoom();
    _engine = engine;
    _wheel = {};
    if (engine)
        _wheel = engine->stage().addEventListener(rt::WheelEvent::MOUSE_WHEEL, [this](rt::Event& e) {
            auto& wheel = static_cast<rt::WheelEvent&>(e);
            double step = wheel.delta() > 0 ? WHEEL_STEP : -WHEEL_STEP;
            setZoom(limitZoom(_currentZoom + step), wheel.global());
        });
}

void IsoZoomController::release(const IsoEngine* engine) {
    // A late release from an engine that has already been replaced must not detach its successor.
    if (_engine != engine) return;
    _engine = nullptr;
    _wheel = {};
}

double IsoZoomController::limitZoom(double z) const {
    if (z > ZOOM_SCALE_MAX) return ZOOM_SCALE_MAX;
    if (z < ZOOM_SCALE_MIN) return ZOOM_SCALE_MIN;
    return z;
}

// Does not limit z itself; callers that need the range apply limitZoom first. An unchanged zoom
// returns early, leaving the former zoom as it was and raising no event.
void IsoZoomController::setZoom(double z, std::optional<rt::Point> focus) {
    if (z == _currentZoom) return;
    _formerZoom = _currentZoom;
    _currentZoom = z;
    if (_engine && _engine->worldView()) {
        auto& wv = *_engine->worldView();
        double ratio = z / _formerZoom;
        double x = wv.x() * ratio, y = wv.y() * ratio;
        if (focus) {
            double W = _engine->screenWidth(), H = _engine->screenHeight();
            // W cancels out, leaving x * ratio + focus.x * (1 - ratio). With x = 100, focus.x =
            // 400 and zoom going from 1 to 0.8, x becomes 80 + 80 = 160; the layer point 300 under
            // the focus is then drawn at 160 + 300 * 0.8 = 400, where it was before.
            x += (W * _formerZoom - W * z) * (focus->x / W) / _formerZoom;
            y += (H * _formerZoom - H * z) * (focus->y / H) / _formerZoom;
        }
        wv.setPosition(static_cast<float>(x), static_cast<float>(y));
        for (const auto& layer : wv.layerViews()) layer->setScale(static_cast<float>(z));
    }
    // Raised last, so listeners already see the new zoom, position and layer scales.
    IsoZoomEvent event(IsoZoomEvent::CHANGE_ZOOM);
    dispatchEvent(event);
}

void IsoZoomController::setAndLimitZoom(double z) {
    std::optional<rt::Point> focus;
    if (_engine)
        focus = rt::Point{static_cast<float>(_engine->screenWidth() / 2),
                          static_cast<float>(_engine->screenHeight() / 2)};
    setZoom(limitZoom(z), focus);
}

void IsoZoomController::updateTileZoom(const std::vector<IsoTileView*>& views) const {
    auto& c = IsoConfig::instance();
    for (auto* v : views) {
        v->setScale(static_cast<float>(_currentZoom));
        const auto& t = *v->model();
        v->setPosition(static_cast<float>(c.tileWidth() / 2.0 * _currentZoom * (t.x() - t.z())),
                       static_cast<float>(c.tileHeight() / 2.0 * _currentZoom * (t.x() + t.z())));
    }
}

}  // namespace tarnwick::iso
