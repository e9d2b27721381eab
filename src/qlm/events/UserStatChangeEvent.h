// A change of one of the player's figures, with the old and the new value. `fade` asks listeners to
// fade the change in (only the appeal count sets it).
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "runtime/events/Event.h"

namespace qlm::events {

class UserStatChangeEvent : public rt::Event {
public:
    static constexpr std::string_view XP_CHANGE = "UserStatChangeEvent:XP_CHANGE";
    static constexpr std::string_view ENERGY_CHANGE = "UserStatChangeEvent:ENERGY_CHANGE";
    static constexpr std::string_view GOLD_CHANGE = "UserStatChangeEvent:GOLD_CHANGE";
    static constexpr std::string_view ROSES_CHANGE = "UserStatChangeEvent:ROSES_CHANGE";
    static constexpr std::string_view PEARLS_CHANGE = "UserStatChangeEvent:PEARLS_CHANGE";
    static constexpr std::string_view MAX_APPEAL_CHANGE = "UserStatChangeEvent:MAX_APPEAL_CHANGE";
    static constexpr std::string_view APPEAL_CHANGE = "UserStatChangeEvent:APPEAL_CHANGE";

    UserStatChangeEvent(std::string_view type, double oldValue, double newValue, bool fade = false)
        : rt::Event(std::string(type)), oldValue(oldValue), newValue(newValue), fade(fade) {}

    double oldValue;
    double newValue;
    bool fade;

    std::unique_ptr<rt::Event> clone() const override {
        return std::make_unique<UserStatChangeEvent>(type(), oldValue, newValue, fade);
    }
};

}  // namespace qlm::events
