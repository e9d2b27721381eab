// The frame of the town's heads-up display: the six bars, which bottom bar is on screen in each
// mode of the town (home "iso", "build", "visit"), the slide between them, one scaling for the
// device, and refresh, enable, disable and button look-ups passed on to the bars. The bars ask the
// root for screens with `IsoHUDEvent`, which bubbles up to the frame.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "com/tarnwick/core/AnimMovieWrapper.h"
#include "qlm/iso/IsoHUDBottom.h"
#include "qlm/iso/IsoHUDBuildBar.h"
#include "qlm/iso/IsoHUDEvent.h"
#include "qlm/iso/IsoHUDTopCenter.h"
#include "qlm/iso/IsoHUDTopLeft.h"
#include "qlm/iso/IsoHUDTopRight.h"
#include "qlm/iso/IsoHUDVisitBar.h"
#include "qlm/iso/QLMIsoEngine.h"

namespace rt {
class Stage;
class Tween;
class DisplayObject;
}  // namespace rt

namespace qlm::iso {

// Make it with std::make_shared: the ends of its slides reach it through a weak reference.
class IsoHUD : public tarnwick::core::AnimMovieWrapper,
               public TownHud,
               public std::enable_shared_from_this<IsoHUD> {
public:
    static constexpr std::string_view ISO_MODE = "iso";
    static constexpr std::string_view BUILD_MODE = "build";
    static constexpr std::string_view VISIT_MODE = "visit";
    static constexpr double SLIDE_SECONDS = 0.75;
    static constexpr double SLIDE_DISTANCE = 200;
    static constexpr double TOP_CENTER_FLUID_OFFSET_Y = -25;

    // `viewPortWidth` is the display's; the stage gives the bars their anchors and the slides
    // their clock.
    IsoHUD(rt::Stage& stage, double viewPortWidth);

    std::string mode() const override { return _mode; }
    void setMode(const std::string& mode) override;

    const std::shared_ptr<IsoHUDTopLeft>& topLeft() const { return _topLeft; }
    const std::shared_ptr<IsoHUDTopCenter>& topCenter() const { return _topCenter; }
    const std::shared_ptr<IsoHUDTopRight>& topRight() const { return _topRight; }
    // The home bottom bar: a container at (0, 0) of three anchored parts.
    const std::shared_ptr<IsoHUDBottom>& bottom() const { return _bottom; }
    std::vector<tarnwick::fluid::FluidObject*> bottomParts() const;
    const std::shared_ptr<IsoHUDBuildBar>& buildHUDBottom() const { return _build; }
    const std::shared_ptr<IsoHUDVisitBar>& visitHUDBottom() const { return _visit; }
    void buildBarPathMode() override;
    void buildBarSelectionMode() override;
    void buildBarMoveMode() override;
    void buildBarConstructionMode() override;
    void showVisitAppeal(int minimum, int maximum, int appeal) override;
    // What the town engine needs to fly a finished building's appeal to the build bar's map
    // button; the hooks hold the HUD weakly.
    TownFlyOffHooks flyOffHooks(std::shared_ptr<rt::DisplayObjectContainer> popupLayer);
    // The scale the bars got for the device.
    double scale() const { return _scale; }
    // The width of the bars together, as built, before any scaling or placing.
    double builtWidth() const { return _builtWidth; }

    void refresh();
    void disableButtons();
    void enableButtons();
    // The top left's, then the home bottom bar's, then the build bar's.
    std::shared_ptr<rt::DisplayObject> getButton(const std::string& name) const;
    void onDispose() override;

private:
    std::shared_ptr<IsoHUDBar> barOf(std::string_view mode) const;
    std::vector<std::shared_ptr<IsoHUDBar>> bars() const;
    void reanchor(IsoHUDBar& bar) const;
    void scaleHUD(double viewPortWidth);

    rt::Stage& _stage;
    std::shared_ptr<IsoHUDBottom> _bottom;
    std::shared_ptr<IsoHUDBuildBar> _build;
    std::shared_ptr<IsoHUDVisitBar> _visit;
    std::shared_ptr<IsoHUDTopCenter> _topCenter;
    std::shared_ptr<IsoHUDTopLeft> _topLeft;
    std::shared_ptr<IsoHUDTopRight> _topRight;
    std::string _mode{ISO_MODE};
    std::shared_ptr<rt::Tween> _showTween, _hideTween;
    double _scale = 1;
    double _builtWidth = 0;
};

}  // namespace qlm::iso
