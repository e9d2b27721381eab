// A tab of the friends screen was chosen (pressed, or set by the screen); the tab menu raises it on
// itself without bubbling.
#pragma once

#include <any>
#include <memory>
#include <string>
#include <string_view>

#include "runtime/events/Event.h"

namespace qlm::popups::events {

class FriendsSubgroupSelectEvent : public rt::Event {
public:
    static constexpr std::string_view FRIENDS_CLICK = "FriendsSubgroupSelectEvent:FRIENDS_CLICK";
    static constexpr std::string_view MESSAGES_CLICK = "FriendsSubgroupSelectEvent:MESSAGES_CLICK";
    static constexpr std::string_view GIFT_CLICK = "FriendsSubgroupSelectEvent:GIFT_CLICK";

    explicit FriendsSubgroupSelectEvent(std::string_view type, bool bubbles = false, std::any data = {})
        : rt::Event(std::string(type), bubbles, std::move(data)) {}

    std::unique_ptr<rt::Event> clone() const override {
        return std::make_unique<FriendsSubgroupSelectEvent>(type(), bubbles(), data());
    }
};

}  // namespace qlm::popups::events
