// A town object placed by purchase, as the quests hear it.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "com/tarnwick/iso/IsoTile.h"
#include "runtime/events/Event.h"

namespace qlm::iso {

class PlaceEvent : public rt::Event {
public:
    static constexpr std::string_view PLACE_COMPLETE = "BuildEvent:PLACE_COMPLETE";
    static constexpr std::string_view PLACE_WATER_ON_LAND = "PlaceEvent:ATTEMPTED_WATER_ON_LAND_PLACEMENT";

    PlaceEvent(std::string type, std::shared_ptr<tarnwick::iso::IsoTile> tile, bool bubbles = false,
               bool /*cancelable: the display list's events cannot be cancelled*/ = false)
        : rt::Event(std::move(type), bubbles), _tile(std::move(tile)) {}
    std::unique_ptr<rt::Event> clone() const override {
        return std::make_unique<PlaceEvent>(type(), _tile, bubbles());
    }
    const std::shared_ptr<tarnwick::iso::IsoTile>& tile() const { return _tile; }

private:
    std::shared_ptr<tarnwick::iso::IsoTile> _tile;
};

}  // namespace qlm::iso
