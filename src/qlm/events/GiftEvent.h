// A gift to a friend was sent (after the server's time came back) or failed.
#pragma once

#include <string_view>

namespace qlm::events {

struct GiftEvent {
    static constexpr std::string_view GIFT_SENT = "GiftEvent:GIFT_SENT";
    static constexpr std::string_view GIFT_FAILED = "GiftEvent:GIFT_FAILED";
};

}  // namespace qlm::events
