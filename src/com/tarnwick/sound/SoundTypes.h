// The kinds of sound, by which sounds are muted and unmuted. ALL stands for every kind in
// mute, unmute and isMuted.
#pragma once

#include <string_view>

namespace tarnwick::sound {

struct SoundTypes {
    static constexpr std::string_view SFX = "SFX";
    static constexpr std::string_view MUSIC = "MUSIC";
    static constexpr std::string_view ALL = "ALL";
};

}  // namespace tarnwick::sound
