// The requests of the town HUD's buttons to the game root: a type, whether it bubbles, a flag and
// the id of the town object concerned (may be absent).
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "runtime/events/Event.h"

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

}  // namespace qlm::iso
