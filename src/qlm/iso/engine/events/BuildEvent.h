// Construction news between the town's objects: a countdown that ended, a completion asked for or
// done, a completion bought for roses, the add-staff button. The timer panel raises its bought
// completion without a tile view; the object view then raises its own, with itself.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "runtime/events/Event.h"

namespace tarnwick::iso {
class IsoTileView;
}

namespace qlm::iso::engine::events {

class BuildEvent : public rt::Event {
public:
    static constexpr std::string_view BUILD_TIMER_DONE = "BuildEvent:BUILD_TIMER_DONE";
    static constexpr std::string_view BUILD_COMPLETE = "BuildEvent:BUILD_COMPLETE";
    static constexpr std::string_view BUILD_COMPLETE_CLICK = "BuildEvent:BUILD_COMPLETE_CLICK";
    static constexpr std::string_view BUY_BUILD_COMPLETE = "BuildEvent:BUY_BUILD_COMPLETE";
    static constexpr std::string_view STAFFING_CLICK = "BuildEvent:STAFFING_CLICK";

    BuildEvent(std::string type, std::shared_ptr<tarnwick::iso::IsoTileView> tileView, bool bubbles = false,
               bool /*cancelable: the display list's events cannot be cancelled*/ = false)
        : rt::Event(std::move(type), bubbles), _tileView(std::move(tileView)) {}
    std::unique_ptr<rt::Event> clone() const override {
        return std::make_unique<BuildEvent>(type(), _tileView, bubbles());
    }
    const std::shared_ptr<tarnwick::iso::IsoTileView>& tileView() const { return _tileView; }

private:
    std::shared_ptr<tarnwick::iso::IsoTileView> _tileView;
};

}  // namespace qlm::iso::engine::events
