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
#include "qlm/iso/QLMIsoEngine.h"
#include "runtime/events/Event.h"

namespace rt {
class Stage;
class Tween;
class DisplayObject;
}  // namespace rt

namespace qlm::iso {

class IsoHUDEvent : public rt::Event {
public:
    static constexpr std::string_view QUEST_CLICK = "IsoHUDEvent:QUEST_CLICK";
    static constexpr std::string_view HOME_CLICK = "IsoHUDEvent:HOME_CLICK";
    static constexpr std::string_view REALMS_CLICK = "IsoHUDEvent:REALMS_CLICK";
    static constexpr std::string_view SHOP_CLICK = "IsoHUDEvent:SHOP_CLICK";
    static constexpr std::string_view INVENTORY_CLICK = "IsoHUDEvent:INVENTORY_CLICK";
    static constexpr std::string_view FRIENDS_CLICK = "IsoHUDEvent:FRIENDS_CLICK";

    IsoHUDEvent(std::string type, bool bubbles = false, bool flag = false,
                std::optional<std::string> isoID = {})
        : rt::Event(std::move(type), bubbles), flag(flag), isoID(std::move(isoID)) {}
    std::unique_ptr<rt::Event> clone() const override {
        return std::make_unique<IsoHUDEvent>(type(), bubbles(), flag, isoID);
    }
    bool flag;
    std::optional<std::string> isoID;
};

// One bar of the HUD as the frame sees it: placed at anchor x stage size + offset, with named
// buttons. The bars' own contents come with their own classes; this one records what the frame
// passes on.
class IsoHUDBar : public tarnwick::core::AnimMovieWrapper {
public:
    IsoHUDBar(double anchorX, double anchorY, double offsetX, double offsetY, double width, double height);
    virtual void reposition(double stageWidth, double stageHeight);
    virtual void refresh() { ++refreshes; }
    virtual void enableButtons() { ++enables; }
    virtual void disableButtons() { ++disables; }
    std::shared_ptr<rt::DisplayObject> getButton(const std::string& name) const;
    void addButton(const std::string& name, std::shared_ptr<rt::DisplayObject> button);
    rt::DisplayObject& display() const { return *asset(); }

    double anchorX, anchorY, offsetX, offsetY;
    int refreshes = 0, enables = 0, disables = 0;

private:
    std::map<std::string, std::shared_ptr<rt::DisplayObject>> _buttons;
};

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

    const std::shared_ptr<IsoHUDBar>& topLeft() const { return _topLeft; }
    const std::shared_ptr<IsoHUDBar>& topCenter() const { return _topCenter; }
    const std::shared_ptr<IsoHUDBar>& topRight() const { return _topRight; }
    // The home bottom bar: a container at (0, 0) of three anchored parts.
    const std::shared_ptr<IsoHUDBar>& bottom() const { return _bottom; }
    const std::vector<std::shared_ptr<IsoHUDBar>>& bottomParts() const { return _bottomParts; }
    const std::shared_ptr<IsoHUDBar>& buildHUDBottom() const { return _build; }
    const std::shared_ptr<IsoHUDBar>& visitHUDBottom() const { return _visit; }
    // The scale the bars got for the device.
    double scale() const { return _scale; }

    void refresh();
    void disableButtons();
    void enableButtons();
    // The top left's, then the home bottom bar's, then the build bar's.
    std::shared_ptr<rt::DisplayObject> getButton(const std::string& name) const;
    void dispose() override;

private:
    std::shared_ptr<IsoHUDBar> barOf(std::string_view mode) const;
    void reanchor(IsoHUDBar& bar) const;
    void scaleHUD(double viewPortWidth);

    rt::Stage& _stage;
    std::shared_ptr<IsoHUDBar> _bottom, _build, _visit, _topCenter, _topLeft, _topRight;
    std::vector<std::shared_ptr<IsoHUDBar>> _bottomParts;
    std::string _mode{ISO_MODE};
    std::shared_ptr<rt::Tween> _showTween, _hideTween;
    double _scale = 1;
};

}  // namespace qlm::iso
