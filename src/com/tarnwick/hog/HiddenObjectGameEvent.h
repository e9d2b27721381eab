// The play's own events: started, complete, a misclick (with where it hit, in the picture's
// pixels) and the misclick limit reached.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "runtime/display/Point.h"
#include "runtime/events/Event.h"

namespace tarnwick::hog {

// The fields added here are set once by the constructor and only read afterwards, so one listener
// cannot change them for the next.
class HiddenObjectGameEvent : public rt::Event {
public:
    // These strings are the keys for addEventListener(); the prefix keeps them apart from the
    // types of HiddenObjectEvent.
    static constexpr std::string_view GAME_STARTED = "HiddenObjectGameEvent:GAME_STARTED";
    static constexpr std::string_view GAME_COMPLETE = "HiddenObjectGameEvent:GAME_COMPLETE";
    static constexpr std::string_view MISCLICK = "HiddenObjectGameEvent:MISCLICK";
    static constexpr std::string_view MISCLICKS_EXCEEDED = "HiddenObjectGameEvent:MISCLICKS_EXCEEDED";

    // The type is not checked against the constants, and the location is optional for each of
    // them, so test clickLocation() before reading it.
    HiddenObjectGameEvent(std::string_view type, std::optional<std::string> gameMode, std::string sceneName,
                          std::optional<rt::Point> clickLocation = std::nullopt, bool bubbles = false)
        : rt::Event(std::string(type), bubbles),
          _gameMode(std::move(gameMode)),
          _sceneName(std::move(sceneName)),
          _clickLocation(clickLocation) {}

    const std::optional<std::string>& gameMode() const { return _gameMode; }
    const std::string& sceneName() const { return _sceneName; }
    const std::optional<rt::Point>& clickLocation() const { return _clickLocation; }
    // Relays send copies on, and listeners cast with static_cast, so the copy must be of this
    // class. A new field has to be handed over here too.
    std::unique_ptr<rt::Event> clone() const override {
        return std::make_unique<HiddenObjectGameEvent>(type(), _gameMode, _sceneName, _clickLocation,
                                                       bubbles());
    }

private:
    std::optional<std::string> _gameMode;
    std::string _sceneName;
    std::optional<rt::Point> _clickLocation;
};

}  // namespace tarnwick::hog
