// The one application-wide channel for settings events (GameConfigEvent). Screens that need the
// native display out of full screen dispatch FULLSCREEN_TOGGLE; the game root listens.
#pragma once

#include "com/tarnwick/conf/GameConfigEvent.h"
#include "com/tarnwick/core/Dispatcher.h"
#include "com/tarnwick/core/Singleton.h"

namespace tarnwick::conf {

class GameConfigDispatcher : public core::Singleton<GameConfigDispatcher>,
                             public core::Dispatcher<GameConfigEvent> {
public:
    GameConfigDispatcher();
};

}  // namespace tarnwick::conf
