// The one application-wide channel for settings events (GameConfigEvent). Screens that need the
// native display out of full screen dispatch FULLSCREEN_TOGGLE; the game root listens.
#pragma once

#include "com/tarnwick/conf/GameConfigEvent.h"
#include "com/tarnwick/core/Singleton.h"
#include "runtime/events/EventDispatcher.h"

namespace tarnwick::conf {

class GameConfigDispatcher : public core::Singleton<GameConfigDispatcher>, public rt::EventDispatcher {
public:
    GameConfigDispatcher();
};

}  // namespace tarnwick::conf
