// A new value of a figure that quest tasks follow; the base of the mastery change.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "runtime/events/Event.h"

namespace qlm::events {

class StatChangeEvent : public rt::Event {
public:
    static constexpr std::string_view APPEAL_CHANGE = "StatChangeEvent:APPEAL_CHANGE";

    StatChangeEvent(std::string_view type, double newValue)
        : rt::Event(std::string(type)), newValue(newValue) {}
    double newValue;

    std::unique_ptr<rt::Event> clone() const override {
        return std::make_unique<StatChangeEvent>(type(), newValue);
    }
};

// The best score of a scene after a completion, sent on the quest bus.
class SceneMasteryChangeEvent : public StatChangeEvent {
public:
    static constexpr std::string_view MASTERY_CHANGE = "SceneMasteryChangeEvent:MASTERY_CHANGE";

    SceneMasteryChangeEvent(double newValue, std::string sceneName)
        : StatChangeEvent(MASTERY_CHANGE, newValue), sceneName(std::move(sceneName)) {}
    std::string sceneName;

    std::unique_ptr<rt::Event> clone() const override {
        return std::make_unique<SceneMasteryChangeEvent>(newValue, sceneName);
    }
};

}  // namespace qlm::events
