// The request to show (SELECT_SCENE: through the entry screen) or play (PLAY_SCENE: straight to
// play) one hidden-object scene in a game mode. The realms map sends it on itself, without
// bubbling; the root keeps the event of the current scene and hands it to the screens.
#pragma once

#include <any>
#include <memory>
#include <string>
#include <string_view>

#include "qlm/data/Scene.h"
#include "runtime/events/Event.h"

namespace qlm::popups::events {

class SceneSelectEvent : public rt::Event {
public:
    static constexpr std::string_view SELECT_SCENE = "SceneSelectEvent:SELECT_SCENE";
    static constexpr std::string_view PLAY_SCENE = "SceneSelectEvent:PLAY_SCENE";

    SceneSelectEvent(std::string_view type, data::Scene scene, std::string gameMode, bool bubbles = false,
                     std::any data = false)
        : rt::Event(std::string(type), bubbles, std::move(data)),
          _scene(std::move(scene)),
          _gameMode(std::move(gameMode)) {}

    std::unique_ptr<rt::Event> clone() const override {
        return std::make_unique<SceneSelectEvent>(type(), _scene, _gameMode, bubbles());
    }

    const data::Scene& scene() const { return _scene; }
    const std::string& gameMode() const { return _gameMode; }

private:
    data::Scene _scene;
    std::string _gameMode;
};

}  // namespace qlm::popups::events
