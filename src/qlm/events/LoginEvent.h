// The newspaper's announcement on the player-state manager that it showed the daily rewards, with
// the player's count of consecutive days.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "runtime/events/Event.h"

namespace qlm::events {

class LoginEvent : public rt::Event {
public:
    static constexpr std::string_view LOGIN = "LoginEvent:LOGIN";

    explicit LoginEvent(int currentDailyStatus)
        : rt::Event(std::string(LOGIN)), currentDailyStatus(currentDailyStatus) {}
    int currentDailyStatus;

    std::unique_ptr<rt::Event> clone() const override {
        return std::make_unique<LoginEvent>(currentDailyStatus);
    }
};

}  // namespace qlm::events
