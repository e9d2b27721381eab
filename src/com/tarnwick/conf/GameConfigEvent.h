// A settings event of the application-wide settings channel; it carries no data.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "runtime/events/Event.h"

namespace tarnwick::conf {

class GameConfigEvent : public rt::Event {
public:
    static constexpr std::string_view SFX_TOGGLE = "GameConfigEvent:SFX_TOGGLE";
    static constexpr std::string_view MUSIC_TOGGLE = "GameConfigEvent:MUSIC_TOGGLE";
    static constexpr std::string_view ANIMATION_TOGGLE = "GameConfigEvent:ANIMATION_TOGGLE";
    static constexpr std::string_view FULLSCREEN_TOGGLE = "GameConfigEvent:FULLSCREEN_TOGGLE";
    static constexpr std::string_view FULLSCREEN_SWAPPED = "GameConfigEvent:FULLSCREEN_SWAPPED";

    explicit GameConfigEvent(std::string_view type, bool bubbles = false, bool cancelable = false)
        : rt::Event(std::string(type), bubbles), _cancelable(cancelable) {}
    bool cancelable() const { return _cancelable; }
    std::unique_ptr<rt::Event> clone() const override {
        return std::make_unique<GameConfigEvent>(type(), bubbles(), _cancelable);
    }

private:
    bool _cancelable;
};

}  // namespace tarnwick::conf
