// Raised by the game-server link for every answer ("OPERATION_RESPONDED", before it is examined; also
// for a call the link gives up without one, before its caller hears of it) and every re-send
// ("OPERATION_REATTEMPTED", with the operation it re-sends as the old one). Does not bubble.
#pragma once

#include <memory>
#include <string_view>

#include "qlm/services/DatabaseOperation.h"
#include "runtime/events/Event.h"

namespace qlm::events {

class DatabaseOperationEvent : public rt::Event {
public:
    static constexpr std::string_view OPERATION_RESPONDED = "OPERATION_RESPONDED";
    static constexpr std::string_view OPERATION_REATTEMPTED = "OPERATION_REATTEMPTED";

    DatabaseOperationEvent(std::string_view type, services::DatabaseOperationPtr current,
                           services::DatabaseOperationPtr old, int32_t retriesLeft)
        : rt::Event(std::string(type)),
          currentOperation(std::move(current)),
          oldOperation(std::move(old)),
          numberOfRetriesLeft(retriesLeft) {}

    services::DatabaseOperationPtr currentOperation;
    services::DatabaseOperationPtr oldOperation;
    int32_t numberOfRetriesLeft;

    std::unique_ptr<rt::Event> clone() const override {
        return std::make_unique<DatabaseOperationEvent>(type(), currentOperation, oldOperation,
                                                        numberOfRetriesLeft);
    }
};

}  // namespace qlm::events
