// Plain announcements of the player-state manager.
#pragma once

#include <string_view>

namespace qlm::events {

struct UserEvent {
    static constexpr std::string_view LEVEL_UP = "UserEvent:LEVEL_UP";
    // A town purchase that the server completed, and an item the player sold.
    static constexpr std::string_view SUCCESSFUL_BUY = "successfulBuy";
    static constexpr std::string_view ITEM_SOLD = "ITEM_SOLD";
};

}  // namespace qlm::events
