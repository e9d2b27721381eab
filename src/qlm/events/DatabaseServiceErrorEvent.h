// A failed game-server exchange that others must act on: an expired session (raised by the link with
// the session-expired code) or a town purchase or placement that brought back no town tile (raised by
// the player-state manager with the server's message). Carries the operation.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "qlm/services/DatabaseOperation.h"
#include "runtime/events/Event.h"

namespace qlm::events {

class DatabaseServiceErrorEvent : public rt::Event {
public:
    static constexpr std::string_view SESSION_EXPIRED = "DatabaseServiceErrorEvent:SESSION_EXPIRED";
    static constexpr std::string_view TILE_PURCHASE_ERROR = "DatabaseServiceErrorEvent:TILE_PURCHASE_ERROR";
    static constexpr std::string_view TILE_PLACEMENT_ERROR = "DatabaseServiceErrorEvent:TILE_PLACEMENT_ERROR";

    DatabaseServiceErrorEvent(std::string_view type, std::string error,
                              services::DatabaseOperationPtr operation)
        : rt::Event(std::string(type)), error(std::move(error)), operation(std::move(operation)) {}

    std::string error;
    services::DatabaseOperationPtr operation;

    std::unique_ptr<rt::Event> clone() const override {
        return std::make_unique<DatabaseServiceErrorEvent>(type(), error, operation);
    }
};

}  // namespace qlm::events
