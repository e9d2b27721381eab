// The one zoom state of the process, read by every isometric view and changed by pinch, the mouse
// wheel (the runtime's one wheel source: the stage's wheel events) and the HUD's buttons. A change
// moves the engine's world view so that the focus stays put, scales its layer views and raises
// CHANGE_ZOOM.
#pragma once

#include <optional>
#include <vector>

#include "com/tarnwick/core/Singleton.h"
#include "com/tarnwick/iso/IsoBaseController.h"
#include "runtime/display/Point.h"
#include "runtime/events/Subscription.h"

namespace tarnwick::iso {

class IsoTileView;

class IsoZoomController : public core::Singleton<IsoZoomController>, public IsoBaseController {
public:
    static double ZOOM_SCALE_MIN;
    static double ZOOM_SCALE_MAX;
    static constexpr double WHEEL_STEP = 0.2;

    IsoZoomController()
        : Singleton("[Error : IsoZoomController] Can not instantiate singleton class IsoZoomController.") {}

    // Zoom back to the configured default; the engine is the one to follow from now on.
    void init(IsoEngine* engine);
    // Forgets the engine when it is the one followed.
    void release(const IsoEngine* engine);
    double limitZoom(double z) const;
    void setZoom(double z, std::optional<rt::Point> focus = std::nullopt);
    void setAndLimitZoom(double z);
    void resetZoom() { setZoom(1); }
    void updateTileZoom(const std::vector<IsoTileView*>& views) const;

    double currentZoom() const { return _currentZoom; }
    double formerZoom() const { return _formerZoom; }
    bool enabled() const { return _enabled; }
    void setEnabled(bool on) { _enabled = on; }
    IsoEngine* engine() const { return _engine; }

private:
    double _currentZoom = 1, _formerZoom = 1;
    bool _enabled = true;
    rt::Subscription _wheel;
};

}  // namespace tarnwick::iso
