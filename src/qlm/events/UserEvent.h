// Plain announcements of the player-state manager.
#pragma once

#include <string_view>

namespace qlm::events {

struct UserEvent {
    static constexpr std::string_view LEVEL_UP = "UserEvent:LEVEL_UP";
    // A town purchase that the server completed, and an item the player sold.
    static constexpr std::string_view SUCCESSFUL_BUY = "successfulBuy";
    static constexpr std::string_view ITEM_SOLD = "ITEM_SOLD";
    // A move, flip or store that the server refused was put back in the model; the data is the
    // town-tile record's id (a double), so the town can show the object where the server has it.
    static constexpr std::string_view TILE_RESTORED = "UserEvent:TILE_RESTORED";
};

}  // namespace qlm::events
