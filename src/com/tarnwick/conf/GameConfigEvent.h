// A settings event of the application-wide settings channel; it carries no data.
#pragma once

#include <string>
#include <string_view>

namespace tarnwick::conf {

struct GameConfigEvent {
    static constexpr std::string_view SFX_TOGGLE = "GameConfigEvent:SFX_TOGGLE";
    static constexpr std::string_view MUSIC_TOGGLE = "GameConfigEvent:MUSIC_TOGGLE";
    static constexpr std::string_view ANIMATION_TOGGLE = "GameConfigEvent:ANIMATION_TOGGLE";
    static constexpr std::string_view FULLSCREEN_TOGGLE = "GameConfigEvent:FULLSCREEN_TOGGLE";
    static constexpr std::string_view FULLSCREEN_SWAPPED = "GameConfigEvent:FULLSCREEN_SWAPPED";

    std::string type;
    bool bubbles = false;
    bool cancelable = false;
};

}  // namespace tarnwick::conf
