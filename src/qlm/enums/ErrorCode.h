// The status codes of the game server's answers; each code's value is its own name. "NONE" is
// success; the three session-expired codes end the session; every other code is an error.
#pragma once

#include <array>
#include <string_view>

namespace qlm::enums {

// Codes are compared as text, so the spelling and case of each value must match the server's.
struct ErrorCode {
    static constexpr std::string_view NONE = "NONE";
    static constexpr std::string_view UNKNOWN = "UNKNOWN";
    // This code and the next two are the ones isSessionExpired accepts; a further session-expired
    // code must be added there too, or it passes as an ordinary error.
    static constexpr std::string_view SESSION_EXPIRED_NO_USER_OBJECT = "SESSION_EXPIRED_NO_USER_OBJECT";
    static constexpr std::string_view SESSION_EXPIRED_NO_SESSION_VARIABLES =
        "SESSION_EXPIRED_NO_SESSION_VARIABLES";
    static constexpr std::string_view SESSION_EXPIRED_LOGGED_IN_ELSEWHERE =
        "SESSION_EXPIRED_LOGGED_IN_ELSEWHERE";
    static constexpr std::string_view LOGIN_ERROR = "LOGIN_ERROR";
    static constexpr std::string_view WRONG_USER = "WRONG_USER";
    static constexpr std::string_view INSUFFICIENT_MONEY = "INSUFFICIENT_MONEY";
    static constexpr std::string_view NO_SUCH_ITEM = "NO_SUCH_ITEM";
    static constexpr std::string_view INSUFFICIENT_LEVEL = "INSUFFICIENT_LEVEL";
    static constexpr std::string_view ITEM_ALREADY_PLACED_THERE = "ITEM_ALREADY_PLACED_THERE";
    static constexpr std::string_view STRING_TOO_LONG = "STRING_TOO_LONG";
    static constexpr std::string_view BAD_PLACEMENT = "BAD_PLACEMENT";
    static constexpr std::string_view BAD_EXPANSION_TILES = "BAD_EXPANSION_TILES";
    static constexpr std::string_view INSUFFICIENT_ENERGY = "INSUFFICIENT_ENERGY";
    static constexpr std::string_view NO_SUCH_SCENE = "NO_SUCH_SCENE";
    static constexpr std::string_view SCENE_NOT_STARTED = "SCENE_NOT_STARTED";
    static constexpr std::string_view POINTS_OVER_SCENE_MAX = "POINTS_OVER_SCENE_MAX";
    static constexpr std::string_view TOKEN_NOT_VALID = "TOKEN_NOT_VALID";
    static constexpr std::string_view FREE_ENERGY_LIMIT_EXCEEDED = "FREE_ENERGY_LIMIT_EXCEEDED";

    // The size is written by hand, so a new code needs an entry here and a larger count. Too small
    // a count fails to compile; too large a one leaves empty views at the end.
    static constexpr std::array<std::string_view, 20> ALL = {
        NONE,
        UNKNOWN,
        SESSION_EXPIRED_NO_USER_OBJECT,
        SESSION_EXPIRED_NO_SESSION_VARIABLES,
        SESSION_EXPIRED_LOGGED_IN_ELSEWHERE,
        LOGIN_ERROR,
        WRONG_USER,
        INSUFFICIENT_MONEY,
        NO_SUCH_ITEM,
        INSUFFICIENT_LEVEL,
        ITEM_ALREADY_PLACED_THERE,
        STRING_TOO_LONG,
        BAD_PLACEMENT,
        BAD_EXPANSION_TILES,
        INSUFFICIENT_ENERGY,
        NO_SUCH_SCENE,
        SCENE_NOT_STARTED,
        POINTS_OVER_SCENE_MAX,
        TOKEN_NOT_VALID,
        FREE_ENERGY_LIMIT_EXCEEDED,
    };

    // Matches the whole text exactly: NONE, UNKNOWN and an empty text give false.
    static bool isSessionExpired(std::string_view code);

    // The localisation keys of the session-lost popup for a session-expired code on a build.
    struct SessionLostKeys {
        // Views of string literals, so they stay valid for the whole run.
        std::string_view title, body, button;
    };
    // Does not check the code itself, so ask isSessionExpired first. The platform matters only for
    // a login elsewhere, where the exact word "IOS" picks the iOS body; "ios" gets the general
    // one.
    static SessionLostKeys sessionLostKeys(std::string_view code, std::string_view platform);
};

}  // namespace qlm::enums
