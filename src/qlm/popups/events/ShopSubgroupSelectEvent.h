// A tab of the shop's menu touched: carries the tab's subgroup word. Raised on the menu.
#pragma once

#include <any>
#include <memory>
#include <string>
#include <string_view>

#include "runtime/events/Event.h"

namespace qlm::popups::events {

class ShopSubgroupSelectEvent : public rt::Event {
public:
    static constexpr std::string_view SUBGROUP_CLICK = "ShopSubgroupSelectEvent:SUBGROUP_CLICK";

    ShopSubgroupSelectEvent(std::string_view type, std::string subgroupName, bool bubbles = false,
                            std::any data = {})
        : rt::Event(std::string(type), bubbles, std::move(data)), _subgroupName(std::move(subgroupName)) {}

    std::unique_ptr<rt::Event> clone() const override {
        return std::make_unique<ShopSubgroupSelectEvent>(type(), _subgroupName, bubbles());
    }

    const std::string& subgroupName() const { return _subgroupName; }

private:
    std::string _subgroupName;
};

}  // namespace qlm::popups::events
